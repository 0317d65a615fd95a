/*
 * Forwards each trigger callback to its matching event without filtering or keeping state, so
 * subscribers must decide for themselves which colliders matter; destruction clears all three
 * events.
 */
#include "race/belt/TriggerEvents.h"

namespace runmat {

void TriggerEvents::OnTriggerEnter(eng::Collider& other) {
    TriggerEnterEvent.Raise(other);
}

void TriggerEvents::OnTriggerStay(eng::Collider& other) {
    TriggerStayEvent.Raise(other);
}

void TriggerEvents::OnTriggerExit(eng::Collider& other) {
    TriggerExitEvent.Raise(other);
}

void TriggerEvents::OnDestroy() {
    TriggerEnterEvent.Clear();
    TriggerExitEvent.Clear();
    TriggerStayEvent.Clear();
}

}  // namespace runmat
