#pragma once
// Starts the install-attribution SDK once at start-up with the game's key
// (a build setting). Nothing else in the game calls it. Static state.

namespace runmat {

class Analytics {
  public:
    static void Init();
    static void Reset();
};

}  // namespace runmat
