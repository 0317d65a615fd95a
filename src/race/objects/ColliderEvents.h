#pragma once
// Re-publishes the engine's OnCollisionEnter of its object as an event; the
// event loses its subscribers when the component is destroyed.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/physics/Collision.h"

namespace runmat {

class ColliderEvents : public eng::Behaviour {
  public:
    eng::Event<const eng::Collision&> CollisionEnterEvent;

    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnDestroy() override;
};

}  // namespace runmat
