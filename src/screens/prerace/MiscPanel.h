#pragma once
// The bonus race's set-up screen (the MiscPreRace state's panel): a card per
// object on the belt; the player picks one and stakes it with "Go".

#include "race/objects/RoundRunmatObject.h"
#include "screens/prerace/BasePreRacePanel.h"

namespace runmat {

class MiscObjectRound;

class MiscPanel : public BasePreRacePanel<RoundRunmatObject> {
  public:
    MiscObjectRound* miscRound = nullptr;

    void Activate() override;
    void SetupDisplay(RoundRunmatObject& object, DisplayElement& display) override;
    void StartRace() override;
};

}  // namespace runmat
