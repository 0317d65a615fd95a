/*
 * Keeps one function-local static record behind all the accessors, so the race code shares a
 * single set of pointers, clips and round-number source. Setters replace one field at a time;
 * Reset returns the getters to their unset answers.
 */
#include "race/context/RaceContext.h"

#include "race/belt/Runmat.h"

namespace runmat {

namespace {
struct State {
    eng::Ref<Runmat> runmat;
    const GameConfig* config = nullptr;
    RaceAudio* audio = nullptr;
    RaceSounds sounds;
    std::function<int()> roundNumber;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

Runmat* RaceContext::runmat() {
    return state().runmat.get();
}
void RaceContext::SetRunmat(Runmat* runmat) {
    state().runmat = runmat;
}
const GameConfig* RaceContext::config() {
    return state().config;
}
void RaceContext::SetConfig(const GameConfig* config) {
    state().config = config;
}
RaceAudio* RaceContext::audio() {
    return state().audio;
}
void RaceContext::SetAudio(RaceAudio* audio) {
    state().audio = audio;
}
RaceSounds& RaceContext::sounds() {
    return state().sounds;
}
// Car and RunmatObject rely on the null test here: after a true answer they use audio() without
// testing it again.
bool RaceContext::SoundOn() {
    return state().audio && state().audio->SoundOn();
}
int RaceContext::roundNumber() {
    return state().roundNumber ? state().roundNumber() : 0;
}
void RaceContext::SetRoundNumberSource(std::function<int()> source) {
    state().roundNumber = std::move(source);
}
// Assigns in place, so a reference taken earlier from sounds() stays valid and then sees empty
// clips.
void RaceContext::Reset() {
    state() = State{};
}

}  // namespace runmat
