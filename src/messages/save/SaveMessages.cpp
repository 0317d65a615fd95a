// The codec of every save message class, instantiated here once; the headers declare
// the instantiations extern, so no other file compiles them again.

#include "messages/codec/MessageBaseImpl.h"
#include "messages/save/PlayerSave.h"
#include "messages/save/RaceReward.h"
#include "messages/save/TournamentInfo.h"
#include "messages/save/TournamentRaceInfo.h"

namespace runmat {

template class MessageBase<PlayerSave>;
template class MessageBase<TournamentInfo>;
template class MessageBase<RaceReward>;
template class MessageBase<TournamentRaceInfo>;

}  // namespace runmat
