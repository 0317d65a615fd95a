/*
 * Ties a panel's visibility to its state by switching the whole scene object on and off.
 */
#include "game/controller/UIGameStateBehaviour.h"

#include "engine/core/SceneObject.h"

namespace runmat {

void UIGameStateBehaviour::Activate() {
    GameStateBehaviour::Activate();
    gameObject().SetActive(true);
}

void UIGameStateBehaviour::Deactivate() {
    GameStateBehaviour::Deactivate();
    gameObject().SetActive(false);
}

}  // namespace runmat
