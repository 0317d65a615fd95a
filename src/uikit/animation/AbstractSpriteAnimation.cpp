/*
 * Plays named sprite clips through one routine at a time, drawing by way of the virtual render and
 * on/off methods. Awake builds the name index that GetClip searches, so it must run before Play.
 * StartClip replaces the running routine with one for the new clip; a routine that ends by itself
 * asks PlayNextInQueue for the next clip.
 */
#include "uikit/animation/AbstractSpriteAnimation.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"

namespace runmat {

namespace {
std::string Lower(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

void AbstractSpriteAnimation::Awake() {
    clipsByName_.clear();
    // If two names differ only in case, the later clip wins. The stored indices go stale if clips
    // is reordered afterwards.
    for (std::size_t i = 0; i < clips.size(); ++i)
        clipsByName_[Lower(clips[i].name)] = static_cast<int>(i);
}

SpriteAnimationClip* AbstractSpriteAnimation::GetClip(const std::string& clipName) {
    auto it = clipsByName_.find(Lower(clipName));
    return it == clipsByName_.end() ? nullptr : &clips[it->second];
}

SpriteAnimationClip* AbstractSpriteAnimation::GetClipByIndex(int i) {
    return i >= 0 && i < static_cast<int>(clips.size()) ? &clips[i] : nullptr;
}

bool AbstractSpriteAnimation::HasAnimation(const std::string& name) const {
    return clipsByName_.count(Lower(name)) > 0;
}

bool AbstractSpriteAnimation::IsPlaying(const std::string& name) const {
    return currentClip_ && Lower(currentClip_->name) == Lower(name);
}

void AbstractSpriteAnimation::StartClip(SpriteAnimationClip* clip) {
    if (animRoutine_) StopRoutine(animRoutine_);
    animRoutine_ = {};
    currentClip_ = clip;
    animRoutine_ = StartRoutine(RunSpriteAnimation());
}

void AbstractSpriteAnimation::Play(const std::string& clipName) {
    if (clipName.empty()) return;
    SpriteAnimationClip* clip = GetClip(clipName);
    if (!clip) return;
    StartClip(clip);
}

void AbstractSpriteAnimation::Play(int clipIndex) {
    if (SpriteAnimationClip* clip = GetClipByIndex(clipIndex)) Play(clip->name);
}

void AbstractSpriteAnimation::Stop() {
    if (animRoutine_) StopRoutine(animRoutine_);
    animRoutine_ = {};
    currentClip_ = nullptr;
    RenderToNull();
}

// Steps over names without a clip. With loopQueue a finished queue of three entries goes from
// position 3 back to 0; without it nothing starts.
void AbstractSpriteAnimation::PlayNextInQueue() {
    if (queuePosition >= static_cast<int>(animationQueue.size())) {
        if (!loopQueue) return;
        queuePosition = 0;
    }
    if (animationQueue.empty()) return;
    while (queuePosition < static_cast<int>(animationQueue.size())) {
        SpriteAnimationClip* clip = GetClip(animationQueue[queuePosition]);
        ++queuePosition;
        if (clip) {
            StartClip(clip);
            return;
        }
    }
}

float AbstractSpriteAnimation::totalQueueTime() {
    float total = 0.0f;
    if (currentClip_)
        total = currentClip_->length();
    else if (playAutomatically) {
        if (SpriteAnimationClip* d = GetDefaultClip()) total = d->length();
    }
    for (const auto& name : animationQueue) {
        if (SpriteAnimationClip* c = GetClip(name)) total += c->length();
    }
    return total;
}

// The default clip goes first and the queue follows once it ends; with no default clip the queue
// starts at its front.
void AbstractSpriteAnimation::AutoPlay() {
    if (!playAutomatically) return;
    SpriteAnimationClip* d = GetDefaultClip();
    if (d && currentClip_ != d) {
        Play(defaultClipName);
        return;
    }
    if (!animationQueue.empty() && !IsPlaying(animationQueue.front())) {
        queuePosition = 0;
        PlayNextInQueue();
    }
}

void AbstractSpriteAnimation::Start() {
    AutoPlay();
}

void AbstractSpriteAnimation::OnEnable() {
    if (started_) AutoPlay();
    started_ = true;
}

eng::Routine AbstractSpriteAnimation::RunSpriteAnimation() {
    TurnOn();
    double start = world().time().time;
    SpriteAnimationClip* clip = currentClip_;
    while (true) {
        float elapsed = static_cast<float>(world().time().time - start);
        RenderSprite(clip->GetSpriteAtTime(elapsed));
        // Worked out before the wait, so the last frame still gets its time on screen. A length of
        // 2 at speed 4 ends at 0.5 seconds; modes other than these two run until stopped.
        bool finished =
            (clip->wrapMode == WrapMode::ClampForever || clip->wrapMode == WrapMode::Once) &&
            elapsed >= clip->length() / clip->speed();
        onFrameChanged.Invoke();
        co_await eng::Wait(std::max(clip->TimeToNextFrame(elapsed), 0.0f));
        if (finished) break;
    }
    if (clip->wrapMode == WrapMode::Once) TurnOff();
    currentClip_ = nullptr;
    // Cleared before the queue moves on, so that StartClip does not stop the routine it is being
    // called from.
    animRoutine_ = {};
    PlayNextInQueue();
}

}  // namespace runmat
