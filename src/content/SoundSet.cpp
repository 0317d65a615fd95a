#include "content/SoundSet.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace runmat::content {

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 2.0f * eng::Mathf::PI;

// Fills a mono clip sample by sample from f(t) and keeps it within -1..1.
std::shared_ptr<eng::AudioClip> Synth(const std::string& name, float seconds,
                                      const std::function<float(float)>& f) {
    int frames = static_cast<int>(seconds * kRate);
    auto clip = std::make_shared<eng::AudioClip>(name, frames, 1, kRate);
    for (int i = 0; i < frames; ++i)
        clip->data()[i] = std::clamp(f(static_cast<float>(i) / kRate), -1.0f, 1.0f);
    return clip;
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

const std::map<std::string, std::function<std::shared_ptr<eng::AudioClip>()>>& Factories() {
    static const std::map<std::string, std::function<std::shared_ptr<eng::AudioClip>()>> f = {
        {"cha-ching",
         [] {
             auto noise = std::make_shared<Noise>();
             return Synth("cha-ching", 0.9f, [noise](float t) {
                 float cha = t < 0.12f ? (*noise)() * Envelope(t, 0.002f, 0.03f) * 0.5f : 0.0f;
                 float ting = 0.0f;
                 if (t >= 0.12f) {
                     float u = t - 0.12f;
                     ting = (std::sin(kTau * 1568.0f * u) + 0.6f * std::sin(kTau * 2093.0f * u) +
                             0.3f * std::sin(kTau * 3136.0f * u)) *
                            Envelope(u, 0.003f, 0.25f) * 0.35f;
                 }
                 return cha + ting;
             });
         }},
        {"CurrencyCounter",
         [] {
             // One tick; the number source loops it while a counter runs.
             return Synth("CurrencyCounter", 0.08f, [](float t) {
                 return std::sin(kTau * 2400.0f * t) * Envelope(t, 0.001f, 0.012f) * 0.4f;
             });
         }},
        {"Click",
         [] {
             return Synth("Click", 0.05f, [](float t) {
                 return std::sin(kTau * 1000.0f * t * (1.0f - t * 6.0f)) *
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
                 return *low * sweep * 1.6f;
             });
         }},
        {"CountdownBeep",
         [] {
             return Synth("CountdownBeep", 0.18f, [](float t) {
                 return std::sin(kTau * 880.0f * t) * Envelope(t, 0.004f, 0.08f) * 0.45f;
             });
         }},
        {"CountdownGo",
         [] {
             return Synth("CountdownGo", 0.5f, [](float t) {
                 return (std::sin(kTau * 1320.0f * t) + 0.4f * std::sin(kTau * 2640.0f * t)) *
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
        for (const auto& [name, f] : Factories())
            out.push_back(name);
        return out;
    }();
    return names;
}

void RegisterSoundSet(eng::World& world) {
    for (const auto& [name, factory] : Factories())
        world.resources().RegisterFactory<eng::AudioClip>("Audio/" + name, factory);
    world.resources().RegisterFactory<eng::AudioMixer>("Audio/Mixer", [] {
        auto mixer = std::make_shared<eng::AudioMixer>("GameMixer");
        mixer->ExposeParameter("MusicVolume", mixer->CreateGroup("Music"));
        mixer->ExposeParameter("SoundsVolume", mixer->CreateGroup("Sounds"));
        return mixer;
    });
}

}  // namespace runmat::content
