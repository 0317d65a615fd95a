#include "screens/race/RaceEndDialog.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"

namespace runmat {

void RaceEndDialog::Init(bool userWon, int winnings) {
    userWon_ = userWon;
    winnings_ = winnings;
    if (titleText) titleText->SetText(userWon ? "You win!" : "You lose");
    if (coinsText) coinsText->SetText(fmt::format("+{} coins", winnings));
}

}  // namespace runmat
