#pragma once
// A mixer: a tree of groups (the root is "Master"), each with a volume in
// decibels, and parameters exposed by name that set a group's volume
// ("SoundsVolume" -> the sounds group). Sources routed to a group play at
// the product of the linear gains from their group up to the root;
// -80 dB or less is silence. Shared as an asset by the sources using it.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioMixer;

class AudioMixerGroup {
  public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
        : name_(std::move(name)), parent_(std::move(parent)) {}
    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
    float volumeDb = 0.0f;
    // Product of every gain from this group up to the root.
    float EffectiveGain() const;

  private:
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
};

class AudioMixer {
  public:
    explicit AudioMixer(std::string name = "Mixer");

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
    // A new group under parent (the master when none).
    std::shared_ptr<AudioMixerGroup> CreateGroup(const std::string& name,
                                                 std::shared_ptr<AudioMixerGroup> parent = {});
    std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name) const;
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(
        const std::string& prefix) const;

    void ExposeParameter(const std::string& parameter, std::shared_ptr<AudioMixerGroup> group);
    // False for a parameter that is not exposed (or a value that is not a number).
    bool SetFloat(const std::string& parameter, float decibels);
    bool GetFloat(const std::string& parameter, float& decibels) const;
    bool ClearFloat(const std::string& parameter);

    static float DbToLinear(float decibels);
    static float LinearToDb(float gain);

  private:
    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>> exposed_;
};

}  // namespace eng
