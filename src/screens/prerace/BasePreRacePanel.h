/*
 * Turns a list of round objects into cards and tracks which are picked, oldest first. A subclass's
 * Activate calls the base one and then SetupBetButtons, which makes the cards and has the subclass
 * fill each through SetupDisplay. Card presses come back through OnDisplaySelected, and the
 * continue button leads to the subclass's StartRace. displays and selectedElements hold plain
 * pointers to the same cards, so both are emptied together.
 */
#pragma once
// The set-up screen where the player picks maxSelectable of the round's
// objects (cars for a bet race, objects for a bonus race) from cards: a
// press toggles a card, a pick past the limit drops the oldest pick, and
// "Go" starts the race only with exactly maxSelectable cards picked. The
// cards live from the panel's activation to its deactivation.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "game/controller/UIGameStateBehaviour.h"
#include "game/rounds/BaseRound.h"
#include "screens/prerace/CardGrid.h"
#include "screens/prerace/DisplayElement.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

class DynamicGridLayout;

template <class T>
class BasePreRacePanel : public UIGameStateBehaviour {
  public:
    // Scene-editor fields.
    eng::RectTransform* displayParent = nullptr;
    std::string displayElementTemplate;
    CustomButton* continueButton = nullptr;
    eng::Text* selectTitle = nullptr;
    eng::Text* winnings = nullptr;
    std::vector<DynamicGridLayout*> gridLayouts;

    std::vector<DisplayElement*> selectedElements;
    std::vector<DisplayElement*> displays;

    // Sets the title, the limit on picks and the count needed to start, so an override changes all
    // three.
    virtual int maxSelectable() const { return 1; }
    // Called once the card is in displays and has its press handler. Implementations store the
    // element in associatedObject, which StartRace reads back from the picked cards.
    virtual void SetupDisplay(T& element, DisplayElement& display) = 0;
    virtual void StartRace() = 0;

    void Start() override {
        if (!continueButton) return;
        continueButton->SetLabelText("Go");
        continueButton->onClick.RemoveAllListeners();
        continueButton->onClick.AddListener([this] {
            if (static_cast<int>(selectedElements.size()) == maxSelectable()) StartRace();
        });
    }

    void Activate() override {
        UIGameStateBehaviour::Activate();
        // Nothing is picked yet, so the button stays off until OnDisplaySelected reaches the full
        // count.
        if (continueButton) continueButton->SetInteractable(false);
        if (selectTitle)
            selectTitle->SetText("Select " + std::to_string(maxSelectable()) +
                                 (maxSelectable() == 1 ? " Car" : " Cars"));
        const BaseRound* round = Game::instance->currentRound.get();
        if (winnings && round) winnings->SetText(std::to_string(round->winReward));
    }

    void Deactivate() override {
        UIGameStateBehaviour::Deactivate();
        CardGrid::DestroyAll(world(), displays);
        // The picks point at the cards just destroyed and would dangle if kept for the next
        // activation.
        selectedElements.clear();
    }

    void SetupBetButtons(const std::vector<T*>& list) {
        for (T* element : list) {
            if (!element || !displayParent) continue;
            auto* card =
                CardGrid::Make<DisplayElement>(world(), displayElementTemplate, *displayParent);
            card->onClick.Add([this](DisplayElement* d) { OnDisplaySelected(*d); });
            displays.push_back(card);
            SetupDisplay(*element, *card);
        }
        StartRoutine(CardGrid::FixGrids(gridLayouts));
    }

    // With a limit of 3 and A, B, C picked, pressing D deselects A and leaves B, C, D; pressing B
    // instead removes just B. The emptiness test keeps front() valid even if a subclass sets the
    // limit to 0.
    void OnDisplaySelected(DisplayElement& card) {
        auto it = std::find(selectedElements.begin(), selectedElements.end(), &card);
        if (it != selectedElements.end()) {
            Deselect(card);
            selectedElements.erase(it);
            return;
        }
        if (static_cast<int>(selectedElements.size()) >= maxSelectable() &&
            !selectedElements.empty()) {
            Deselect(*selectedElements.front());
            selectedElements.erase(selectedElements.begin());
        }
        selectedElements.push_back(&card);
        card.PlaySelectedAnimation();
        card.SetSelected(true);
        card.SetPlayerMark(true);
        if (continueButton)
            continueButton->SetInteractable(static_cast<int>(selectedElements.size()) ==
                                            maxSelectable());
    }

  private:
    // Reverses what a pick switches on; the caller still has to take the card out of
    // selectedElements.
    static void Deselect(DisplayElement& card) {
        card.StopSelectedAnimation();
        card.SetSelected(false);
        card.SetPlayerMark(false);
    }
};

}  // namespace runmat
