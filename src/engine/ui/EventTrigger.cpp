#include "engine/ui/EventTrigger.h"

namespace eng {

EventTrigger::Entry& EventTrigger::EntryFor(EventTriggerType type) {
    for (auto& entry : triggers) {
        if (entry.eventID == type) return entry;
    }
    triggers.push_back({type, {}});
    return triggers.back();
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& e) {
    // Entries may be added by a listener; walk by index.
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) continue;
        auto list = triggers[i].callback;
        list.Invoke(e);
    }
}

}  // namespace eng
