#pragma once
// Cache of sound clips by name, loaded from the resources under "Audio/".
// A name that loads nothing is not cached, so a later call tries again.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
class Resources;
}  // namespace eng

namespace runmat {

class AudioClipPool {
  public:
    explicit AudioClipPool(const eng::Resources* resources = nullptr) : resources_(resources) {}
    void SetResources(const eng::Resources* resources) { resources_ = resources; }

    std::shared_ptr<eng::AudioClip> GetAudioClip(const std::string& clipName);
    // Loads every clip under each resource folder, stored by the clip's own name.
    void RefreshCache(const std::vector<std::string>& paths);
    void UnloadAudio(const std::string& audioName);
    void Clear() { audioClips.clear(); }

    std::map<std::string, std::shared_ptr<eng::AudioClip>> audioClips;

  private:
    const eng::Resources* resources_;
};

}  // namespace runmat
