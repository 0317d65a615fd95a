#pragma once
// The simulated chat: while enabled, made-up users post configured messages
// at random intervals. A new row goes to the bottom of a vertical list; rows
// pushed above the visible window go back to a pool and are reused, never
// destroyed.

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"
#include "screens/settings/FakeChatSettings.h"

namespace eng {
class RectTransform;
}

namespace runmat {

class FakeChatElement;

class FakeChatUI : public eng::Behaviour {
  public:
    // Scene-editor fields.
    eng::RectTransform* messageElementParent = nullptr;
    eng::RectTransform* maskTransform = nullptr;
    std::string chatElementTemplate;
    // Seconds: x the shortest, y the longest wait between two messages.
    eng::Vec2 timeBetweenMessages{1.5f, 4.0f};
    FakeChatSettings settings;

    FakeChatElement* GetNewElement();
    void ReturnElementToPool(FakeChatElement* element);
    // Posts one message now (the routine's step after its wait).
    void PostMessage();

    const std::vector<FakeChatElement*>& allElements() const { return allElements_; }
    std::size_t pooledCount() const { return pooledElements_.size(); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    eng::Routine MessageLoop();
    void RecycleRowsAboveMask();

    std::deque<FakeChatElement*> pooledElements_;
    std::vector<FakeChatElement*> allElements_;
    std::vector<std::string> randomMessages_;
    eng::RoutineHandle routine_;
};

}  // namespace runmat
