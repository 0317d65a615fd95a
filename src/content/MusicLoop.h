#pragma once
// The game's music ("Audio/Music"): 16 bars at 120 bpm (32 s) of drums, bass,
// a soft chord pad and a pentatonic lead over C-G-Am-F, made by our own
// synthesis. Each sample is a pure function of its index, with the tails of
// the last notes wrapping round to the start, so the loop joins seamlessly,
// any slice of it can be made on any thread, and every run sounds the same.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace eng {
class AudioClip;
}

namespace runmat::content {

class MusicLoop {
  public:
    static constexpr int kRate = 22050;
    static constexpr float kBpm = 120.0f;
    static constexpr int kBars = 16;
    static constexpr int kStepsPerBar = 16;  // sixteenth notes
    static constexpr int kSteps = kBars * kStepsPerBar;

    MusicLoop();
    static float StepSeconds() { return 60.0f / kBpm / 4.0f; }
    static std::size_t Frames();
    // The samples from frame `first` on, within -1..1.
    void Render(std::span<float> out, std::size_t first) const;
    // The loop as a clip that synthesises itself when first needed.
    static std::shared_ptr<eng::AudioClip> Clip();

    enum class Voice { Kick, Snare, Hat, Bass, Pad, Lead };
    struct Note {
        Voice voice;
        float frequency;
        float steps;  // how long it sounds, in steps
        float level;
        unsigned seed;  // the note's own noise
    };

  private:
    void Add(int step, Note note);
    float Sample(std::size_t frame) const;

    // The notes that start on each step.
    std::vector<std::vector<Note>> starts_;
    int longestSteps_ = 1;
};

}  // namespace runmat::content
