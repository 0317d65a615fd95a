#pragma once
// The result of a race: won or lost and the coins it pays, with one button
// to go on. Shown again (re-initialised) when the result changes while open.

#include <string>

#include "uikit/dialogs/UIDialog.h"

namespace eng {
class Text;
}

namespace runmat {

class CustomButton;

class RaceEndDialog : public UIDialog {
  public:
    static constexpr const char* Path = "Dialogs/RaceEndDialog";
    static constexpr const char* Id = "RaceEndDialog";

    eng::Text* titleText = nullptr;
    eng::Text* coinsText = nullptr;
    CustomButton* continueButton = nullptr;

    void Init(bool userWon, int winnings);
    bool userWon() const { return userWon_; }
    int winnings() const { return winnings_; }

    bool IsCloseByDestroy() override { return true; }
    std::string GetDialogID() override { return Id; }

  private:
    bool userWon_ = false;
    int winnings_ = 0;
};

}  // namespace runmat
