/*
 * Keeps volumes in decibels and turns them into linear gain when EffectiveGain walks from a group
 * to the root. The mixer creates its master first and never removes a group, which keeps master()
 * valid as the front entry. Exposed parameters are named links to groups, so SetFloat changes the
 * group's own volume.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace eng {

float AudioMixerGroup::EffectiveGain() const {
    // A group at -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01; one at -80 dB or below
    // silences everything beneath it.
    float g = AudioMixer::DbToLinear(volumeDb);
    for (auto p = parent_; p; p = p->parent())
        g *= AudioMixer::DbToLinear(p->volumeDb);
    return g;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::CreateGroup(const std::string& name,
                                                         std::shared_ptr<AudioMixerGroup> parent) {
    auto g = std::make_shared<AudioMixerGroup>(name, parent ? std::move(parent) : master());
    groups_.push_back(g);
    return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) const {
    for (const auto& g : groups_) {
        if (g->name() == name) return g;
    }
    return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(
    const std::string& prefix) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (const auto& g : groups_) {
        if (g->name().starts_with(prefix)) out.push_back(g);
    }
    return out;
}

void AudioMixer::ExposeParameter(const std::string& parameter,
                                 std::shared_ptr<AudioMixerGroup> group) {
    exposed_[parameter] = std::move(group);
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end() || !it->second || std::isnan(decibels)) return false;
    // Capped at +20 dB, a gain of 10, so GetFloat may return less than was set.
    it->second->volumeDb = std::min(decibels, 20.0f);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end() || !it->second) return false;
    decibels = it->second->volumeDb;
    return true;
}

// The parameter stays exposed and its group goes to 0 dB, a gain of 1.
bool AudioMixer::ClearFloat(const std::string& parameter) {
    return SetFloat(parameter, 0.0f);
}

float AudioMixer::DbToLinear(float decibels) {
    if (decibels <= -80.0f) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::LinearToDb(float gain) {
    // 20 * log10(0.0001) is -80, so the floor meets the curve there, and zero or negative gains
    // never reach the logarithm.
    if (gain <= 0.0001f) return -80.0f;
    return 20.0f * std::log10(gain);
}

}  // namespace eng
