#pragma once
// The synthesised sound set registered under "Audio/": "cha-ching",
// "CurrencyCounter", "Click", "Whoosh", "CountdownBeep", "CountdownGo",
// the cars' "EngineLoop" (a seamless loop), "EngineRev", "Hit", "Fall" (over
// the belt's end), "Crash" (the landing) and "Skid" (a random steer's tyre
// squeal), "Countdown", "Win", "Lose", "Trophy", the "Music" loop
// (content/MusicLoop), plus the game's
// mixer ("Audio/Mixer": Music and Sounds groups, exposed as "MusicVolume"
// and "SoundsVolume").

#include <string>
#include <vector>

namespace eng {
class World;
}

namespace runmat::content {

const std::vector<std::string>& SoundNames();
void RegisterSoundSet(eng::World& world);

}  // namespace runmat::content
