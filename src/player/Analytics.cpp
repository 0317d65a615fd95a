#include "player/Analytics.h"

namespace runmat {

void Analytics::Init() {}

void Analytics::Reset() {}

}  // namespace runmat
