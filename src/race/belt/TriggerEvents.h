#pragma once
// A trigger volume that re-publishes the engine's enter, stay (every physics
// step) and exit callbacks as events carrying the other collider. The events
// lose their subscribers when the component is destroyed.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace runmat {

class TriggerEvents : public eng::Behaviour {
  public:
    eng::Event<eng::Collider&> TriggerEnterEvent;
    eng::Event<eng::Collider&> TriggerExitEvent;
    eng::Event<eng::Collider&> TriggerStayEvent;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnDestroy() override;
};

}  // namespace runmat
