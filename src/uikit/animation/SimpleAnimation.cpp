/*
 * Runs clips by name and writes their pose to the object each frame. Awake builds one state per
 * clip, Play picks the current one, and ApplyAnimation, called by Play, Rewind and Update, lets
 * the state advance its time and write its tracks. Once the normalised time passes 1,
 * ApplyAnimation calls Stop, which resets the pose and raises the end event.
 */
#include "uikit/animation/SimpleAnimation.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace runmat {

void SimpleAnimationState::SetTime(float value) {
    totalTime = value;
    EvaluateTime();
}

void SimpleAnimationState::SetNormalizedTime(float value) {
    totalTime = clip_->length * value;
    EvaluateTime();
}

// Length 2 and total 2.5 give 1.5 for PingPong, 0.5 for Loop and 2 for ClampForever. The default
// branch, which also takes Once, lets the time run past the length; that is what ends a clip in
// ApplyAnimation.
void SimpleAnimationState::EvaluateTime() {
    float L = clip_->length;
    switch (clip_->wrapMode) {
        case WrapMode::PingPong:
            m_Time = eng::Mathf::PingPong(totalTime, L);
            break;
        case WrapMode::Loop:
            m_Time = eng::Mathf::Repeat(totalTime, L);
            break;
        case WrapMode::ClampForever:
            m_Time = std::min(totalTime, L);
            break;
        default:
            m_Time = totalTime;
            break;
    }
}

void SimpleAnimationState::UpdateAnimation(eng::Transform& target, eng::CanvasGroup* group,
                                           float dt, double gameTime) {
    // Play and Update may both get here in one frame; the second call must not add dt again. A
    // changed totalTime, as after a rewind, still gets through.
    if (totalTime == animTimeAtLastUpdate && gameTime == gameTimeAtLastUpadate) return;
    totalTime += dt * m_Speed;
    EvaluateTime();
    const SimpleAnimationClip& c = *clip_;
    if (auto* rt = dynamic_cast<eng::RectTransform*>(&target)) {
        if (c.positionTrack.HasKeys()) rt->SetAnchoredPosition3D(c.GetPosition(m_Time));
    } else if (c.positionTrack.HasKeys()) {
        target.SetLocalPosition(c.GetPosition(m_Time));
    }
    if (c.rotationTrack.HasKeys()) target.SetLocalRotation(c.GetRotation(m_Time));
    if (c.scaleTrack.HasKeys()) target.SetLocalScale(c.GetScale(m_Time));
    if (group && c.opacityTrack.HasKeys()) group->SetAlpha(c.GetOpacity(m_Time));
    animTimeAtLastUpdate = totalTime;
    gameTimeAtLastUpadate = gameTime;
}

void SimpleAnimation::Awake() {
    if (!canvasGroup) canvasGroup = GetComponent<eng::CanvasGroup>();
    animationStates.clear();
    for (const auto& clip : clips) {
        if (!clip) continue;
        // States are found by name, so a second clip of that name would replace the first.
        if (animationStates.count(clip->name))
            throw std::invalid_argument("two clips named \"" + clip->name +
                                        "\" in one SimpleAnimation");
        animationStates[clip->name] = std::make_unique<SimpleAnimationState>(clip);
    }
}

SimpleAnimationState* SimpleAnimation::GetClip(const std::string& clipName) {
    auto it = animationStates.find(clipName);
    return it == animationStates.end() ? nullptr : it->second.get();
}

SimpleAnimationState* SimpleAnimation::GetClip(int clipIndex) {
    if (clipIndex < 0 || clipIndex >= static_cast<int>(clips.size()) || !clips[clipIndex])
        return nullptr;
    return GetClip(clips[clipIndex]->name);
}

void SimpleAnimation::Play(int clipIndex) {
    if (clipIndex < 0 || clipIndex >= static_cast<int>(clips.size())) return;
    if (!clips[clipIndex]) {
        eng::Log::Error("SimpleAnimation failed to play a clip as it was null");
        return;
    }
    Play(clips[clipIndex]->name);
}

void SimpleAnimation::Play(const std::string& clipName) {
    SimpleAnimationState* state = GetClip(clipName);
    if (!state) return;
    // Playing the current clip again midway carries on from where it is; another clip, or one that
    // has reached its end, starts from 0.
    if (clipName != currentClipName || state->normalizedTime() >= 1.0f) {
        state->totalTime = 0.0f;
        state->EvaluateTime();
    }
    currentClipName = clipName;
    ApplyAnimation();
}

void SimpleAnimation::Stop() {
    if (currentClipName.empty()) return;
    ResetState();
    // Cleared before the event, so a listener sees the player idle and can start another clip
    // without it being undone here.
    currentClipName.clear();
    onAnimationEnd.Raise();
}

void SimpleAnimation::Rewind(const std::string& clipName) {
    SimpleAnimationState* state = GetClip(clipName);
    if (!state) return;
    state->totalTime = 0.0f;
    state->EvaluateTime();
    ApplyAnimation();
}

void SimpleAnimation::Rewind() {
    if (!currentClipName.empty()) Rewind(currentClipName);
}

// Goes to fixed neutral values, not to the pose the object had before playing.
void SimpleAnimation::ResetState() {
    if (auto* rt = dynamic_cast<eng::RectTransform*>(&transform()))
        rt->SetAnchoredPosition3D(eng::Vec3(0.0f));
    else
        transform().SetLocalPosition(eng::Vec3(0.0f));
    transform().SetLocalRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().SetLocalScale(eng::Vec3(1.0f));
    if (canvasGroup) canvasGroup->SetAlpha(1.0f);
}

void SimpleAnimation::ApplyAnimation() {
    SimpleAnimationState* state = GetCurrentClip();
    if (!state) return;
    state->UpdateAnimation(transform(), canvasGroup.get(), world().time().deltaTime,
                           world().time().time);
    // ClampForever stops at exactly 1 and so keeps its last pose.
    if (state->normalizedTime() > 1.0f) Stop();
}

void SimpleAnimation::AutoPlay() {
    if (isPlaying() || !playAutomatically) return;
    Play(defaultClipIndex);
    // Set after Play, which rewinds to 0. The value is a fraction: 0.25 of a 4 second clip is 1
    // second.
    if (SimpleAnimationState* state = GetCurrentClip())
        state->SetNormalizedTime(startAtRandomTime ? eng::Random::Value() : startTime);
}

void SimpleAnimation::OnEnable() {
    // The first enable comes before Start, which plays then.
    if (started_) AutoPlay();
    started_ = true;
}

}  // namespace runmat
