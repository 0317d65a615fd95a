#include "content/SoundSet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "content/MusicLoop.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace runmat::content {

namespace {

constexpr int kRate = 22050;
using eng::Mathf;
constexpr float kMusicGroupDb = 19.0f;

// A mono clip whose samples f(t) makes, in order, when they are first needed,
// kept within -1..1.
std::shared_ptr<eng::AudioClip> Synth(const std::string& name, float seconds,
                                      std::function<float(float)> f) {
    const int frames = static_cast<int>(seconds * kRate);
    return std::make_shared<eng::AudioClip>(
        name, frames, 1, kRate, [f = std::move(f)](std::span<float> out, std::size_t first) {
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = std::clamp(f(static_cast<float>(first + i) / kRate), -1.0f, 1.0f);
        });
}

float Envelope(float t, float attack, float decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// A repeatable noise source (a small LCG), so the sounds are the same every run.
struct Noise {
    std::uint32_t state = 12345;
    float operator()() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// One engine firing: a sharp pulse that dies away within the cycle, with the
// cycle's mean taken out so the loop has no offset. phase is in [0, 1).
float Firing(float phase) {
    constexpr float kDecay = 7.0f;
    const float mean = (1.0f - std::exp(-kDecay)) / kDecay;
    return std::exp(-kDecay * phase) - mean;
}

// The engine's idle loop: firing pulses at 40 Hz with a softer 20 Hz beat
// (an uneven four-cylinder) over a filtered rumble. Every periodic part has
// a whole number of cycles in the clip and the rumble's ends are cross-faded,
// so the loop joins without a click at any pitch.
std::shared_ptr<eng::AudioClip> EngineLoop() {
    constexpr float kSeconds = 1.0f;
    constexpr int kFade = kRate / 20;
    constexpr int kFrames = static_cast<int>(kSeconds * kRate);
    // The rumble's cross-fade needs samples from past the clip's end, so it is
    // made whole, with the first slice.
    auto rumble = std::make_shared<std::vector<float>>();
    return std::make_shared<eng::AudioClip>(
        "EngineLoop", kFrames, 1, kRate, [rumble](std::span<float> out, std::size_t first) {
            if (rumble->empty()) {
                rumble->resize(static_cast<std::size_t>(kFrames + kFade));
                Noise noise;
                float low = 0.0f;
                for (float& r : *rumble) {
                    low += 0.08f * (noise() - low);
                    r = low;
                }
            }
            for (std::size_t k = 0; k < out.size(); ++k) {
                const std::size_t i = first + k;
                const float t = static_cast<float>(i) / kRate;
                float r = (*rumble)[i];
                if (i < kFade) {
                    const float w = static_cast<float>(i) / kFade;
                    r = r * w + (*rumble)[static_cast<std::size_t>(kFrames) + i] * (1.0f - w);
                }
                const float fire = Firing(std::fmod(40.0f * t, 1.0f));
                const float beat = Firing(std::fmod(20.0f * t, 1.0f));
                const float wobble = 1.0f + 0.08f * std::sin(Mathf::TAU * 5.0f * t);
                const float tone = 0.18f * std::sin(Mathf::TAU * 80.0f * t) +
                                   0.08f * std::sin(Mathf::TAU * 120.0f * t);
                out[k] = std::clamp((0.42f * fire + 0.2f * beat + tone + 0.9f * r) * wobble, -1.0f,
                                    1.0f);
            }
        });
}

// A blip of the throttle at the start: the firing rate sweeps up from idle
// and falls back.
std::shared_ptr<eng::AudioClip> EngineRev() {
    auto phase = std::make_shared<float>(0.0f);
    return Synth("EngineRev", 0.8f, [phase](float t) {
        const float rise = std::sin(eng::Mathf::PI * std::min(t / 0.8f, 1.0f));
        const float rate = 40.0f + 75.0f * rise;
        *phase = std::fmod(*phase + rate / kRate, 1.0f);
        return (0.5f * Firing(*phase) + 0.2f * std::sin(Mathf::TAU * *phase * 2.0f)) *
               Envelope(t, 0.03f, 0.35f) * 1.4f;
    });
}

const std::map<std::string, std::function<std::shared_ptr<eng::AudioClip>()>>& ClipFactories() {
    static const std::map<std::string, std::function<std::shared_ptr<eng::AudioClip>()>> f = {
        {"cha-ching",
         [] {
             auto noise = std::make_shared<Noise>();
             return Synth("cha-ching", 0.9f, [noise](float t) {
                 float cha = t < 0.12f ? (*noise)() * Envelope(t, 0.002f, 0.03f) * 0.5f : 0.0f;
                 float ting = 0.0f;
                 if (t >= 0.12f) {
                     float u = t - 0.12f;
                     ting = (std::sin(Mathf::TAU * 1568.0f * u) +
                             0.6f * std::sin(Mathf::TAU * 2093.0f * u) +
                             0.3f * std::sin(Mathf::TAU * 3136.0f * u)) *
                            Envelope(u, 0.003f, 0.25f) * 0.35f;
                 }
                 return cha + ting;
             });
         }},
        {"CurrencyCounter",
         [] {
             // One tick; the number source loops it while a counter runs.
             return Synth("CurrencyCounter", 0.08f, [](float t) {
                 return std::sin(Mathf::TAU * 2400.0f * t) * Envelope(t, 0.001f, 0.012f) * 0.4f;
             });
         }},
        {"Click",
         [] {
             return Synth("Click", 0.05f, [](float t) {
                 return std::sin(Mathf::TAU * 1000.0f * t * (1.0f - t * 6.0f)) *
                        Envelope(t, 0.001f, 0.01f) * 0.5f;
             });
         }},
        {"Whoosh",
         [] {
             auto noise = std::make_shared<Noise>();
             auto low = std::make_shared<float>(0.0f);
             return Synth("Whoosh", 0.45f, [noise, low](float t) {
                 // Noise through a one-pole low-pass whose cut-off sweeps up then down.
                 float sweep = std::sin(eng::Mathf::PI * t / 0.45f);
                 float k = 0.02f + 0.25f * sweep;
                 *low += k * ((*noise)() - *low);
                 return *low * sweep * 1.1f;
             });
         }},
        {"CountdownBeep",
         [] {
             return Synth("CountdownBeep", 0.18f, [](float t) {
                 return std::sin(Mathf::TAU * 880.0f * t) * Envelope(t, 0.004f, 0.08f) * 0.45f;
             });
         }},
        {"EngineLoop", EngineLoop},
        {"Hit",
         [] {
             // Two bodies knocking: a low thump under a short click.
             auto noise = std::make_shared<Noise>();
             return Synth("Hit", 0.3f, [noise](float t) {
                 const float thump =
                     std::sin(Mathf::TAU * (95.0f - 60.0f * t) * t) * Envelope(t, 0.002f, 0.07f);
                 const float click = (*noise)() * Envelope(t, 0.0005f, 0.008f);
                 return 0.6f * thump + 0.35f * click;
             });
         }},
        {"Crash",
         [] {
             // A car landing off the belt: a burst of noise and metal ringing.
             auto noise = std::make_shared<Noise>();
             auto low = std::make_shared<float>(0.0f);
             return Synth("Crash", 1.0f, [noise, low](float t) {
                 *low += 0.3f * ((*noise)() - *low);
                 const float burst = *low * Envelope(t, 0.003f, 0.18f);
                 const float ring =
                     (std::sin(Mathf::TAU * 523.0f * t) + 0.7f * std::sin(Mathf::TAU * 787.0f * t) +
                      0.5f * std::sin(Mathf::TAU * 1231.0f * t)) *
                     Envelope(t, 0.002f, 0.35f);
                 return 1.1f * burst + 0.12f * ring;
             });
         }},
        {"EngineRev", EngineRev},
        {"Fall",
         [] {
             // A car tipping over the belt's end: a clunk as its wheels drop off
             // the edge, then the body scraping over the roller, sagging in pitch.
             auto noise = std::make_shared<Noise>();
             auto low = std::make_shared<float>(0.0f);
             auto lower = std::make_shared<float>(0.0f);
             auto phase = std::make_shared<float>(0.0f);
             return Synth("Fall", 0.7f, [noise, low, lower, phase](float t) {
                 const float clunk =
                     std::sin(Mathf::TAU * (140.0f - 90.0f * t) * t) * Envelope(t, 0.002f, 0.06f);
                 const float n = (*noise)();
                 *low += 0.5f * (n - *low);
                 *lower += 0.08f * (n - *lower);
                 const float grit = *low - *lower;  // the middle of the noise
                 *phase = std::fmod(*phase + (620.0f - 300.0f * t) / kRate, 1.0f);
                 const float squeal =
                     std::sin(Mathf::TAU * *phase) + 0.4f * std::sin(3.0f * Mathf::TAU * *phase);
                 const float scrape = (1.4f * grit + 0.12f * squeal) * Envelope(t, 0.03f, 0.22f);
                 return 0.42f * clunk + 0.49f * scrape;
             });
         }},
        {"Skid",
         [] {
             // Tyres dragged sideways: a warbling squeal that sags in pitch over the hiss of
             // scrubbed rubber. Short, because a car may skid every 0.6 seconds.
             constexpr float kSeconds = 0.45f;
             auto noise = std::make_shared<Noise>();
             auto low = std::make_shared<float>(0.0f);
             auto phase = std::make_shared<float>(0.0f);
             return Synth("Skid", kSeconds, [noise, low, phase](float t) {
                 const float pitch =
                     1250.0f - 250.0f * t + 70.0f * std::sin(Mathf::TAU * 23.0f * t);
                 *phase = std::fmod(*phase + pitch / kRate, 1.0f);
                 const float squeal =
                     std::sin(Mathf::TAU * *phase) + 0.3f * std::sin(2.0f * Mathf::TAU * *phase);
                 const float n = (*noise)();
                 *low += 0.35f * (n - *low);
                 const float hiss = n - *low;
                 const float fade =
                     std::min(t / 0.03f, 1.0f) * std::clamp((kSeconds - t) / 0.15f, 0.0f, 1.0f);
                 return (0.4f * squeal + 0.2f * hiss) * fade;
             });
         }},
        {"Countdown",
         [] {
             // The whole countdown in one clip: a beep on each of 3, 2, 1 and
             // a higher, longer one on "GO!".
             return Synth("Countdown", 3.6f, [](float t) {
                 const float beat = t - std::floor(t);
                 if (t < 3.0f)
                     return std::sin(Mathf::TAU * 880.0f * beat) * Envelope(beat, 0.004f, 0.08f) *
                            0.45f;
                 const float u = t - 3.0f;
                 return (std::sin(Mathf::TAU * 1320.0f * u) +
                         0.4f * std::sin(Mathf::TAU * 2640.0f * u)) *
                        Envelope(u, 0.004f, 0.2f) * 0.35f;
             });
         }},
        {"Win",
         [] {
             // A bright rising arpeggio (C, E, G, C).
             return Synth("Win", 0.9f, [](float t) {
                 static constexpr float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
                 const int i = std::min(3, static_cast<int>(t / 0.14f));
                 const float u = t - i * 0.14f;
                 return (std::sin(Mathf::TAU * notes[i] * u) +
                         0.3f * std::sin(Mathf::TAU * 2 * notes[i] * u)) *
                        Envelope(u, 0.004f, i == 3 ? 0.3f : 0.1f) * 0.35f;
             });
         }},
        {"Lose",
         [] {
             // Two soft falling notes.
             return Synth("Lose", 0.8f, [](float t) {
                 const float f = t < 0.3f ? 392.0f : 311.13f;
                 const float u = t < 0.3f ? t : t - 0.3f;
                 return std::sin(Mathf::TAU * f * u) * Envelope(u, 0.01f, 0.22f) * 0.35f;
             });
         }},
        {"Trophy",
         [] {
             // A sparkle: high partials ringing out.
             return Synth("Trophy", 0.7f, [](float t) {
                 return (std::sin(Mathf::TAU * 2093.0f * t) +
                         0.5f * std::sin(Mathf::TAU * 3136.0f * t) +
                         0.25f * std::sin(Mathf::TAU * 4186.0f * t)) *
                        Envelope(t, 0.002f, 0.25f) * 0.25f;
             });
         }},
        {"Music", MusicLoop::Clip},
        {"CountdownGo",
         [] {
             return Synth("CountdownGo", 0.5f, [](float t) {
                 return (std::sin(Mathf::TAU * 1320.0f * t) +
                         0.4f * std::sin(Mathf::TAU * 2640.0f * t)) *
                        Envelope(t, 0.004f, 0.2f) * 0.35f;
             });
         }},
    };
    return f;
}

}  // namespace

const std::vector<std::string>& SoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, f] : ClipFactories())
            out.push_back(name);
        return out;
    }();
    return names;
}

void RegisterSoundSet(eng::World& world) {
    for (const auto& [name, factory] : ClipFactories())
        world.resources().RegisterFactory<eng::AudioClip>("Audio/" + name, factory);
    world.resources().RegisterFactory<eng::AudioMixer>("Audio/Mixer", [] {
        auto mixer = std::make_shared<eng::AudioMixer>("GameMixer");
        auto music = mixer->CreateGroup("Music");
        // The music player plays at a volume of 0.1; this lifts the loop to
        // about -18 dB RMS, under the effects' -12.
        music->volumeDb = kMusicGroupDb;
        mixer->ExposeParameter("MusicVolume", music);
        mixer->ExposeParameter("SoundsVolume", mixer->CreateGroup("Sounds"));
        return mixer;
    });
}

}  // namespace runmat::content
