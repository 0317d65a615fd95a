/*
 * Passes each play or stop request on to two lists of players, skipping empty references.
 * Automatic play starts from Start the first time and from OnEnable on later activations; both go
 * through AutoPlay, which calls Play at once or by way of a delayed routine. A forced speed is
 * written into the clip just before it is played by default or by name.
 */
#include "uikit/animation/TransformAnimationPlayer.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace runmat {

// One playing entry in either list is enough, and with both lists empty the answer is false.
bool TransformAnimationPlayer::isPlaying() const {
    for (const auto& a : animations) {
        if (a && a->isPlaying()) return true;
    }
    for (const auto& s : spriteAnimations) {
        if (s && s->isPlaying()) return true;
    }
    return false;
}

void TransformAnimationPlayer::Play() {
    for (auto& a : animations) {
        if (!a) continue;
        if (useSpeedOverride) {
            if (SimpleAnimationState* d = a->GetDefaultClip()) d->SetSpeed(speedOverride);
        }
        a->Play();
    }
    for (auto& s : spriteAnimations) {
        if (!s) continue;
        if (useSpeedOverride) {
            // This overwrites the clip's own speed, and nothing in this class restores it, so
            // switching useSpeedOverride off later leaves the last forced speed in the clip.
            if (SpriteAnimationClip* d = s->GetDefaultClip()) d->SetSpeed(speedOverride);
        }
        s->Play(s->defaultClipName);
    }
}

void TransformAnimationPlayer::Play(const std::string& clipName) {
    for (auto& a : animations) {
        if (!a) continue;
        // Only players that own a clip of this name are started. The others are left as they are,
        // so a clip they are already playing goes on.
        if (SimpleAnimationState* c = a->GetClip(clipName)) {
            if (useSpeedOverride) c->SetSpeed(speedOverride);
            a->Play(clipName);
        }
    }
    for (auto& s : spriteAnimations) {
        if (!s) continue;
        if (SpriteAnimationClip* c = s->GetClip(clipName)) {
            if (useSpeedOverride) c->SetSpeed(speedOverride);
            s->Play(clipName);
        }
    }
}

void TransformAnimationPlayer::Play(int clipIndex) {
    for (auto& a : animations) {
        if (a) a->Play(clipIndex);
    }
    for (auto& s : spriteAnimations) {
        if (s) s->Play(clipIndex);
    }
}

void TransformAnimationPlayer::Stop() {
    for (auto& a : animations) {
        if (a) a->Stop();
    }
    for (auto& s : spriteAnimations) {
        if (s) s->Stop();
    }
}

// Finds the longest duration at this index over both lists, ignoring players without such a clip;
// 0 means that none has one. With a speed override of 1.5, a clip of length 3 counts as 2 seconds.
float TransformAnimationPlayer::GetMaxLength(int clipIndex) {
    float best = 0.0f;
    for (auto& a : animations) {
        if (!a) continue;
        SimpleAnimationState* c = a->GetClip(clipIndex);
        if (!c) continue;
        best = std::max(best,
                        useSpeedOverride ? c->length() / speedOverride : c->length() / c->speed());
    }
    for (auto& s : spriteAnimations) {
        if (!s) continue;
        SpriteAnimationClip* c = s->GetClipByIndex(clipIndex);
        if (!c) continue;
        best = std::max(best, useSpeedOverride ? c->length() / speedOverride : c->length());
    }
    return best;
}

void TransformAnimationPlayer::AutoPlay() {
    if (!playAutomatically) return;
    if (!randomStartDelay) {
        Play();
        return;
    }
    StartRoutine(DelayedPlay(eng::Random::Range(randomStartDelayMin, randomStartDelayMax)));
}

eng::Routine TransformAnimationPlayer::DelayedPlay(float seconds) {
    // The routine gives up control here, so AutoPlay returns before anything has started to play.
    co_await eng::Wait(seconds);
    Play();
}

void TransformAnimationPlayer::Start() {
    AutoPlay();
}

void TransformAnimationPlayer::OnEnable() {
    // OnEnable comes before Start on the first activation, so that time it only sets the flag and
    // leaves playing to Start. Later activations have no Start and play from here. Without the
    // flag the first activation would call AutoPlay twice.
    if (started_) AutoPlay();
    started_ = true;
}

}  // namespace runmat
