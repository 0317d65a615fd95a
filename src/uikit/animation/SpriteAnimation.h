/*
 * Gives AbstractSpriteAnimation its output through two thin subclasses, one writing frames to a
 * SpriteRenderer and the other to a UI Image. Each settles its component in Awake and then hands
 * over to the base, whose protected hooks are overridden here to show, clear, hide or reveal the
 * picture. When no component is found, the hooks do nothing.
 */
#pragma once
// Flip-book animation on the object's sprite renderer, and on its UI image.

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "uikit/animation/AbstractSpriteAnimation.h"

namespace runmat {

class SpriteAnimation : public AbstractSpriteAnimation {
  public:
    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    void Awake() override {
        // A reference assigned beforehand wins over the lookup. This runs before the base Awake so
        // that a hook called from there already has its target.
        if (!spriteRenderer) spriteRenderer = GetComponent<eng::SpriteRenderer>();
        AbstractSpriteAnimation::Awake();
    }

  protected:
    void RenderSprite(const std::shared_ptr<eng::Sprite>& s) override {
        if (spriteRenderer) spriteRenderer->sprite = s;
    }
    void RenderToNull() override { RenderSprite(nullptr); }
    void TurnOff() override {
        if (spriteRenderer) spriteRenderer->SetEnabled(false);
    }
    void TurnOn() override {
        if (spriteRenderer) spriteRenderer->SetEnabled(true);
    }
};

class UISpriteAnimation : public AbstractSpriteAnimation {
  public:
    eng::Ref<eng::Image> image;
    void Awake() override {
        if (!image) image = GetComponent<eng::Image>();
        AbstractSpriteAnimation::Awake();
    }

  protected:
    void RenderSprite(const std::shared_ptr<eng::Sprite>& s) override {
        if (image) image->SetSprite(s);
    }
    // Clears the picture but leaves the Image enabled, whereas TurnOff disables the component and
    // leaves its sprite in place.
    void RenderToNull() override { RenderSprite(nullptr); }
    void TurnOff() override {
        if (image) image->SetEnabled(false);
    }
    void TurnOn() override {
        if (image) image->SetEnabled(true);
    }
};

}  // namespace runmat
