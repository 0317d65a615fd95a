/*
 * Looks clips up in a map first and goes to the resources only on a miss, or in bulk through
 * RefreshCache. Without resources, cached clips are still served but nothing new is loaded.
 */
#include "uikit/audio/AudioClipPool.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"

namespace runmat {

std::shared_ptr<eng::AudioClip> AudioClipPool::GetAudioClip(const std::string& clipName) {
    if (clipName.empty()) return nullptr;
    if (auto it = audioClips.find(clipName); it != audioClips.end()) return it->second;
    if (!resources_) return nullptr;
    auto clip = resources_->Load<eng::AudioClip>("Audio/" + clipName);
    if (clip) audioClips[clipName] = clip;
    return clip;
}

void AudioClipPool::RefreshCache(const std::vector<std::string>& paths) {
    if (!resources_) return;
    for (const auto& folder : paths) {
        // The closing slash keeps a folder "UI" from also matching paths that begin with
        // "UIExtra".
        std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
        for (const auto& path : resources_->PathsOf<eng::AudioClip>(prefix)) {
            // A clip whose name is already cached replaces the earlier entry.
            if (auto clip = resources_->Load<eng::AudioClip>(path)) audioClips[clip->name()] = clip;
        }
    }
}

void AudioClipPool::UnloadAudio(const std::string& audioName) {
    // Drops only the cache's share; other holders keep the clip alive.
    if (!audioName.empty()) audioClips.erase(audioName);
}

}  // namespace runmat
