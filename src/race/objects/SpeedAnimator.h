#pragma once
// The animator surface a belt object drives: one float parameter by id.
// An adapter over the engine's Animator implements it in the content layer.

#include <string_view>

namespace runmat {

class SpeedAnimator {
  public:
    virtual ~SpeedAnimator() = default;
    virtual int StringToHash(std::string_view name) const = 0;
    virtual void SetFloat(int id, float value) = 0;
};

}  // namespace runmat
