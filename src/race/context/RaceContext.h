#pragma once
// What the race components take from the game controller: the belt, the
// configuration, the audio and its clips, and the save's round number. The
// game controller (or a test, or the race harness) fills it at start-up and
// clears it at teardown; the race code reads it, never owns it. Main thread.

#include <functional>

#include "engine/core/Ref.h"
#include "race/context/RaceAudio.h"

namespace runmat {

struct GameConfig;
class Runmat;

class RaceContext {
  public:
    static Runmat* runmat();
    static void SetRunmat(Runmat* runmat);

    // nullptr until set.
    static const GameConfig* config();
    static void SetConfig(const GameConfig* config);

    // nullptr: silent.
    static RaceAudio* audio();
    static void SetAudio(RaceAudio* audio);
    static RaceSounds& sounds();
    // Whether sound plays (false without audio).
    static bool SoundOn();

    // The save's roundNumber; 0 until a source is set.
    static int roundNumber();
    static void SetRoundNumberSource(std::function<int()> source);

    static void Reset();
};

}  // namespace runmat
