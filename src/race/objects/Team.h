#pragma once
// A car's side in team races.

namespace runmat {

enum class Team { Player = 0, Computer = 1 };

}  // namespace runmat
