#include "content/MusicLoop.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/math/Mathf.h"

namespace runmat::content {

namespace {

using eng::Mathf;

float Midi(int note) {
    return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f);
}

// A rise over `attack`, an exponential fall, and a 10 ms fade to silence at
// `tail`: no step in the wave at either end of a note.
float Envelope(float u, float attack, float decay, float tail) {
    const float shape = u < attack ? u / attack : std::exp(-(u - attack) / decay);
    return shape * std::clamp((tail - u) / 0.01f, 0.0f, 1.0f);
}

// Repeatable white noise in -1..1 for sample n of the note with `seed`.
float Hash(unsigned seed, unsigned n) {
    unsigned x = seed * 0x9E3779B9u ^ (n + 0x7F4A7C15u) * 0x85EBCA6Bu;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

float Tone(float f, float u, float second, float third) {
    return std::sin(Mathf::TAU * f * u) + second * std::sin(2.0f * Mathf::TAU * f * u) +
           third * std::sin(3.0f * Mathf::TAU * f * u);
}

float Play(const MusicLoop::Note& n, float u) {
    const float tail = n.steps * MusicLoop::StepSeconds();
    if (u >= tail) return 0.0f;
    const unsigned k = static_cast<unsigned>(u * MusicLoop::kRate);
    switch (n.voice) {
        case MusicLoop::Voice::Kick: {
            // A sine that drops from 150 Hz to 50 Hz: the phase is the integral.
            const float phase = 50.0f * u + 100.0f * 0.03f * (1.0f - std::exp(-u / 0.03f));
            return std::sin(Mathf::TAU * phase) * Envelope(u, 0.002f, 0.13f, tail);
        }
        case MusicLoop::Voice::Snare: {
            const float noise = Hash(n.seed, k) - 0.6f * Hash(n.seed, k + 1);
            return 0.55f * noise * Envelope(u, 0.001f, 0.07f, tail) +
                   0.45f * std::sin(Mathf::TAU * 185.0f * u) * Envelope(u, 0.001f, 0.05f, tail);
        }
        case MusicLoop::Voice::Hat:
            // Differenced noise: the hiss without its low end.
            return 0.5f * (Hash(n.seed, k) - Hash(n.seed, k + 1)) *
                   Envelope(u, 0.0005f, 0.018f, tail);
        case MusicLoop::Voice::Bass:
            // Its second and third harmonics carry it on a small speaker.
            return Tone(n.frequency, u, 0.5f, 0.25f) * Envelope(u, 0.004f, 0.16f, tail);
        case MusicLoop::Voice::Pad: {
            // Two slightly detuned voices, swelling in and fading before the next chord.
            const float swell =
                std::min(u / 0.25f, 1.0f) * std::clamp((tail - u) / 0.2f, 0.0f, 1.0f);
            return 0.5f * swell *
                   (Tone(n.frequency * 1.003f, u, 0.2f, 0.0f) +
                    Tone(n.frequency * 0.997f, u, 0.2f, 0.0f));
        }
        case MusicLoop::Voice::Lead: {
            const float vibrato =
                0.004f * std::min(u / 0.3f, 1.0f) * std::sin(Mathf::TAU * 5.0f * u);
            const float f = n.frequency * (1.0f + vibrato);
            const float hold = 0.55f + 0.45f * std::exp(-u / 0.12f);
            return Tone(f, u, 0.3f, 0.12f) * hold * Envelope(u, 0.012f, 10.0f, tail);
        }
    }
    return 0.0f;
}

struct Phrase {
    int step;
    int note;
    int steps;
};

// Two four-bar melodies over C-G-Am-F, on the C major pentatonic scale.
constexpr std::array kMelodyA{
    Phrase{0, 76, 2},  Phrase{2, 79, 2},  Phrase{4, 76, 2},  Phrase{6, 74, 2},  Phrase{8, 72, 5},
    Phrase{14, 74, 2}, Phrase{16, 74, 4}, Phrase{20, 72, 2}, Phrase{22, 74, 2}, Phrase{24, 79, 6},
    Phrase{32, 76, 2}, Phrase{34, 72, 2}, Phrase{36, 69, 4}, Phrase{40, 72, 2}, Phrase{42, 76, 2},
    Phrase{44, 81, 4}, Phrase{48, 79, 4}, Phrase{52, 76, 2}, Phrase{54, 74, 2}, Phrase{56, 72, 7},
};
constexpr std::array kMelodyB{
    Phrase{0, 84, 6},  Phrase{6, 81, 2},  Phrase{8, 79, 4},  Phrase{12, 76, 4}, Phrase{16, 79, 6},
    Phrase{22, 76, 2}, Phrase{24, 74, 7}, Phrase{32, 76, 6}, Phrase{38, 79, 2}, Phrase{40, 81, 4},
    Phrase{44, 84, 4}, Phrase{48, 81, 6}, Phrase{54, 79, 2}, Phrase{56, 77, 4}, Phrase{60, 76, 4},
};

struct Chord {
    int root;
    std::array<int, 3> triad;
};
constexpr std::array kChords{
    Chord{48, {60, 64, 67}},  // C
    Chord{43, {59, 62, 67}},  // G
    Chord{45, {57, 60, 64}},  // Am
    Chord{41, {57, 60, 65}},  // F
};

// The bass's sixteenth-note figure in a bar: step, octave up.
constexpr std::array<std::pair<int, bool>, 7> kBassFigure{
    {{0, false}, {3, false}, {6, true}, {8, false}, {10, false}, {11, false}, {14, true}}};

}  // namespace

MusicLoop::MusicLoop() : starts_(kSteps) {
    unsigned seed = 1;
    auto drum = [&](int step, Voice v, float steps, float level) {
        Add(step, {v, 0.0f, steps, level, seed++});
    };
    for (int bar = 0; bar < kBars; ++bar) {
        const int at = bar * kStepsPerBar;
        const Chord& chord = kChords[static_cast<std::size_t>(bar % 4)];
        const bool last = bar == kBars - 1;
        drum(at, Voice::Kick, 4, 0.5f);
        drum(at + 8, Voice::Kick, 4, 0.5f);
        if (bar % 2 == 1) drum(at + 11, Voice::Kick, 4, 0.3f);
        drum(at + 4, Voice::Snare, 3, 0.45f);
        drum(at + 12, Voice::Snare, 3, 0.45f);
        if (last) {  // a roll that leads back into the first bar
            drum(at + 13, Voice::Snare, 1, 0.3f);
            drum(at + 14, Voice::Snare, 1, 0.4f);
            drum(at + 15, Voice::Snare, 1, 0.5f);
        }
        for (int s = 0; s < kStepsPerBar; s += bar >= 8 ? 1 : 2)
            drum(at + s, Voice::Hat, 1, s % 4 == 2 ? 0.45f : s % 2 == 0 ? 0.25f : 0.15f);
        for (auto [s, up] : kBassFigure)
            Add(at + s, {Voice::Bass, Midi(chord.root + (up ? 12 : 0)), 2, 0.3f, 0});
        for (int n : chord.triad)
            Add(at, {Voice::Pad, Midi(n), static_cast<float>(kStepsPerBar), 0.12f, 0});
    }
    // The lead comes in at bar 4: A, B, then A again.
    auto melody = [&](auto& phrase, int fromBar) {
        for (const Phrase& p : phrase)
            Add(fromBar * kStepsPerBar + p.step,
                {Voice::Lead, Midi(p.note), static_cast<float>(p.steps), 0.22f, 0});
    };
    melody(kMelodyA, 4);
    melody(kMelodyB, 8);
    melody(kMelodyA, 12);
}

void MusicLoop::Add(int step, Note note) {
    starts_[static_cast<std::size_t>(step % kSteps)].push_back(note);
    longestSteps_ = std::max(longestSteps_, static_cast<int>(std::ceil(note.steps)));
}

std::size_t MusicLoop::Frames() {
    return static_cast<std::size_t>(std::lround(kSteps * StepSeconds() * kRate));
}

float MusicLoop::Sample(std::size_t frame) const {
    const double t = static_cast<double>(frame % Frames()) / kRate;
    const double step = StepSeconds();
    const int now = static_cast<int>(t / step);
    float mix = 0.0f;
    // Every note still sounding started within the longest note's length;
    // before the first step those are the loop's last notes, ringing over.
    for (int back = 0; back <= longestSteps_; ++back) {
        int s = now - back;
        double start = s * step;
        if (s < 0) {
            s += kSteps;
            start -= kSteps * step;
        }
        const float u = static_cast<float>(t - start);
        for (const Note& n : starts_[static_cast<std::size_t>(s)])
            mix += n.level * Play(n, u);
    }
    // A soft ceiling instead of a hard clip.
    return 0.95f * std::tanh(mix / 0.95f);
}

void MusicLoop::Render(std::span<float> out, std::size_t first) const {
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = Sample(first + i);
}

std::shared_ptr<eng::AudioClip> MusicLoop::Clip() {
    // The arrangement is made with the first slice, not at registration.
    auto loop = std::make_shared<std::unique_ptr<MusicLoop>>();
    return std::make_shared<eng::AudioClip>("Music", static_cast<int>(Frames()), 1, kRate,
                                            [loop](std::span<float> out, std::size_t first) {
                                                if (!*loop) *loop = std::make_unique<MusicLoop>();
                                                (*loop)->Render(out, first);
                                            });
}

}  // namespace runmat::content
