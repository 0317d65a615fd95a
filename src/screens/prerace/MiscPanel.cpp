#include "screens/prerace/MiscPanel.h"

#include "engine/core/SceneObject.h"
#include "game/controller/Game.h"
#include "game/rounds/MiscObjectRound.h"
#include "race/objects/RoundRunmatObject.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void MiscPanel::Activate() {
    UIGameStateBehaviour::Activate();
    const auto* round = dynamic_cast<const MiscObjectRound*>(Game::instance->currentRound.get());
    for (std::size_t i = 0; i < pickButtons.size(); ++i) {
        const bool shown = round && i < round->currentObjects.size();
        pickButtons[i]->gameObject().SetActive(shown);
        if (!shown) continue;
        const RoundRunmatObject& object = *round->currentObjects[i];
        pickButtons[i]->SetLabelText(object.displayName.empty() ? object.gameObject().name()
                                                                : object.displayName);
    }
}

void MiscPanel::Pick(int index) {
    auto* round = dynamic_cast<MiscObjectRound*>(Game::instance->currentRound.get());
    if (!round || index < 0 || static_cast<std::size_t>(index) >= round->currentObjects.size())
        return;
    round->userObject = round->currentObjects[static_cast<std::size_t>(index)];
    round->RegisterObjectsWithCamera();
    Game::instance->SetGameState(GameState::MiscRace);
}

}  // namespace runmat
