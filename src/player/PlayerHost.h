#pragma once
// What the player services need from the game controller: the dialog root,
// the top bar's coin animation and the tournament race hand-over. The game
// controller implements it; tests use a fake. Main thread only.

#include "messages/save/TournamentRaceInfo.h"
#include "uikit/dialogs/GameShared.h"

namespace runmat {

class PlayerHost {
  public:
    virtual ~PlayerHost() = default;
    // The dialog root. Routines of the services (the advert's loading wait) run on it.
    virtual GameShared& DialogRoot() = 0;
    // The top bar's coin animation for a gain.
    virtual void UpdatePlayerMoney(int gained) = 0;
    // Keeps a copy of *race as the tournament race to play (nullptr: none), then enters PreRace.
    virtual void StartRaceAsTournament(const TournamentRaceInfo* race) = 0;
    // The tournament race being played, nullptr when none.
    virtual const TournamentRaceInfo* NextTournamentRace() const = 0;
};

}  // namespace runmat
