#pragma once
// Scene-wired pointer callbacks on any UI object: each entry pairs a pointer
// event type with a listener list. Fires whatever the state of a Selectable
// on the same object (a disabled button still reports presses here).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ListenerList.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };

class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
  public:
    struct Entry {
        EventTriggerType eventID;
        ListenerList<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // The entry for a type, added when missing.
    Entry& EntryFor(EventTriggerType type);

    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }

  private:
    void Fire(EventTriggerType type, PointerEventData& e);
};

}  // namespace eng
