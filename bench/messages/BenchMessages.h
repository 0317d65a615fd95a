// The messages the codec benchmark works on: a GameConfig of 200 presets with a full root
// and a well-played PlayerSave, in our classes and copied into the generated classes.
#pragma once

#include "messages/config/GameConfig.h"
#include "messages/save/PlayerSave.h"
#include "runmat_bench.pb.h"

namespace runmat::bench {

class BenchMessages {
  public:
    static GameConfig Config(int presets);
    static PlayerSave Save();
    static runmat_bench::GameConfig ToGenerated(const GameConfig& config);
    static runmat_bench::PlayerSave ToGenerated(const PlayerSave& save);
};

}  // namespace runmat::bench
