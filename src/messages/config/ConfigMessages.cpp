// The codec of every configuration message class, instantiated here once; the headers declare
// the instantiations extern, so no other file compiles them again.

#include "messages/codec/MessageBaseImpl.h"
#include "messages/config/CarConfig.h"
#include "messages/config/CarLayoutChance.h"
#include "messages/config/ConfigCarPreset.h"
#include "messages/config/ConfigTrack.h"
#include "messages/config/GameConfig.h"
#include "messages/config/Range.h"
#include "messages/config/RootConfig.h"
#include "messages/config/TournamentTeam.h"

namespace runmat {

template class MessageBase<Range>;
template class MessageBase<CarConfig>;
template class MessageBase<RootConfig>;
template class MessageBase<CarLayoutChance>;
template class MessageBase<ConfigCarPreset>;
template class MessageBase<TournamentTeam>;
template class MessageBase<ConfigTrack>;
template class MessageBase<GameConfig>;

}  // namespace runmat
