/*
 * Builds a timed full-screen advert on its own root canvas and runs it to its end. Open creates
 * the objects and stores settings and callbacks before Build lays out the card, countdown and
 * hidden close button. Update then adds up elapsed_, which decides when the button appears and
 * when the reward callback runs, once. Close works only after the skip time, and closing before
 * the countdown ends runs the closed callback without the reward.
 */
#include "engine/platform/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

// The cast back to RectTransform holds because the object was created with one as its transform.
RectTransform& Node(World& world, const char* name, Transform& parent, Vec2 anchorMin,
                    Vec2 anchorMax, Vec2 size = {0.0f, 0.0f}) {
    SceneObject* o = world.CreateObjectWith<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(o->transform());
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta(size);
    return rect;
}

Image& AddImage(RectTransform& rect, const std::shared_ptr<Sprite>& sprite, Color color) {
    auto* image = rect.gameObject().AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    return *image;
}

Text& AddText(RectTransform& rect, const std::string& text, int size) {
    auto* label = rect.gameObject().AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color(1.0f));
    label->raycastTarget = false;
    return *label;
}

}  // namespace

AdOverlay* AdOverlay::Open(World& world, const SimulatedAdSettings& settings,
                           std::function<void()> onRewardEarned, std::function<void()> onClosed) {
    World::BuildScope scope(world);
    SceneObject* root = world.CreateObjectWith<RectTransform>(ObjectName);
    root->AddComponent<Canvas>()->sortingOrder = SortingOrder;
    auto* overlay = root->AddComponent<AdOverlay>();
    // Build reads the sprites, title and duration from settings_, so the settings must be stored
    // before it runs.
    overlay->settings_ = settings;
    overlay->onRewardEarned_ = std::move(onRewardEarned);
    overlay->onClosed_ = std::move(onClosed);
    overlay->Build();
    return overlay;
}

void AdOverlay::Build() {
    World& w = world();
    Transform& root = transform();
    // The backdrop takes every pointer, so nothing below the advert can be pressed.
    AddImage(Node(w, "Backdrop", root, {0, 0}, {1, 1}), settings_.backdropSprite,
             Color(0.05f, 0.05f, 0.1f, 0.96f));
    RectTransform& card = Node(w, "Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {820.0f, 1100.0f});
    AddImage(card, settings_.cardSprite, Color(1.0f)).raycastTarget = false;
    card_ = &card;
    AddImage(Node(w, "Icon", card, {0.5f, 0.6f}, {0.5f, 0.6f}, {360.0f, 360.0f}),
             settings_.iconSprite, Color(1.0f))
        .raycastTarget = false;
    AddText(Node(w, "Title", card, {0.0f, 0.82f}, {1.0f, 0.95f}), settings_.title, 72);
    countdown_ = &AddText(Node(w, "Countdown", card, {0.0f, 0.1f}, {1.0f, 0.3f}), "", 96);
    // The button hangs from the root, not the card, so the card's pulse does not move or scale it.
    RectTransform& close = Node(w, CloseButtonName, root, {1, 1}, {1, 1}, {140.0f, 140.0f});
    close.SetAnchoredPosition({-100.0f, -100.0f});
    AddImage(close, settings_.closeSprite, Color(1.0f));
    close.gameObject().AddComponent<Button>()->onClick.AddListener(this, [this] { Close(); });
    closeButton_ = &close.gameObject();
    close.gameObject().SetActive(false);
    countdown_->SetText(std::to_string(static_cast<int>(std::ceil(remainingSeconds()))));
}

double AdOverlay::remainingSeconds() const {
    return std::max(0.0, settings_.advertSeconds - elapsed_);
}

void AdOverlay::Update() {
    if (closed_) return;
    // Unscaled time keeps the countdown running while the game's own time is slowed or stopped.
    elapsed_ += world().time().unscaledDeltaTime;
    if (card_) {
        // The scale swings between 0.96 and 1.04, one swing taking about 2.1 seconds (2 pi / 3).
        const float pulse = 1.0f + 0.04f * static_cast<float>(std::sin(elapsed_ * 3.0));
        card_->SetLocalScale(Vec3(pulse, pulse, 1.0f));
    }
    // This comes before the reward branch, which returns early, so the button can still appear in
    // the frame that earns the reward.
    if (closeButton_ && canClose() && !closeButton_->activeSelf()) closeButton_->SetActive(true);
    if (!rewardEarned_ && elapsed_ >= settings_.advertSeconds) {
        rewardEarned_ = true;
        if (countdown_) countdown_->SetText("Reward earned!");
        // The flag is already set and nothing is touched after the callback, so the callback may
        // itself call Close.
        if (onRewardEarned_) onRewardEarned_();
        return;
    }
    // Rounding up shows 4.2 seconds left as 5, so the text does not reach 0 while time remains.
    if (!rewardEarned_ && countdown_)
        countdown_->SetText(std::to_string(static_cast<int>(std::ceil(remainingSeconds()))));
}

// closed_ is set before the callback, so a second Close from inside it does nothing.
void AdOverlay::Close() {
    if (closed_ || !canClose()) return;
    closed_ = true;
    world().Destroy(&gameObject());
    if (onClosed_) onClosed_();
}

}  // namespace eng
