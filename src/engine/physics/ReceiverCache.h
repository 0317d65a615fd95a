#pragma once
// The behaviours of one object that physics callbacks go to, kept between
// steps and rebuilt when the object's components change (a handle died or
// the component count moved), so a callback costs no casts. Owned by the
// collider or body whose object it serves. The physics components
// themselves (colliders, bodies) take no callbacks and are left out.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {

class ReceiverCache {
  public:
    // Checked again only after the world's structure moved (a component
    // came or went somewhere).
    const std::vector<Ref<Behaviour>>& Get(SceneObject& object);
    // False once a send found that no behaviour of the last Get's list
    // overrides the callback; true again when the list is rebuilt.
    bool MayHandle(Behaviour::Callback callback) const { return (unhandled_ & Bit(callback)) == 0; }
    void MarkUnhandled(Behaviour::Callback callback) { unhandled_ |= Bit(callback); }
    // Known without a look at the list: a send of the callback to `object`
    // reaches nobody, and the world's structure (`structure`) has not moved
    // since the list was checked.
    bool Silent(const SceneObject& object, std::uint64_t structure,
                Behaviour::Callback callback) const {
        return structure == structure_ && checked_ == &object && !MayHandle(callback);
    }

  private:
    static std::uint8_t Bit(Behaviour::Callback callback) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(callback));
    }
    void Rebuild(SceneObject& object);

    Ref<SceneObject> object_;
    std::size_t count_ = 0;
    std::uint64_t structure_ = 0;           // the world's structure version when last checked
    const SceneObject* checked_ = nullptr;  // the object then
    std::vector<Ref<Behaviour>> behaviours_;
    std::uint8_t unhandled_ = 0;
};

}  // namespace eng
