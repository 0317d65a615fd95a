#pragma once
// One row of the simulated chat: the poster's picture (tinted per name, with
// the initial on it), name and message.
// Rows are pooled by FakeChatUI and refilled on reuse.

#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace runmat {

struct FakeUser;

class FakeChatElement : public eng::Behaviour {
  public:
    // Scene-editor fields.
    eng::RectTransform* rectTransform = nullptr;
    eng::Image* profileImg = nullptr;
    eng::Text* nameText = nullptr;
    eng::Text* messageText = nullptr;
    // The poster's initial over the picture (or none).
    eng::Text* initialText = nullptr;

    void Init(const FakeUser& user, const std::string& message);
};

}  // namespace runmat
