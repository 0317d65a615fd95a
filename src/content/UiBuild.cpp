/*
 * Assembles UI objects from a few layers: Node creates an anchored rectangle, AddImage and AddText
 * put a graphic on it, and the other builders combine these into buttons, panels, icons and
 * badges. The class keeps no state; each call adds objects under the given parent and returns a
 * raw pointer for further setup. Creation order matters among siblings, since later ones are drawn
 * over earlier ones. Decorative graphics turn raycastTarget off so that presses reach what lies
 * beneath.
 */
#include "content/UiBuild.h"

#include <memory>

#include "content/Palette.h"
#include "content/SpriteSet.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "uikit/buttons/ButtonTransitionAsset.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/layout/SafeAreaSetter.h"

namespace runmat::content {

namespace pal = palette;
using eng::RectTransform;
using eng::Vec2;

// The cast is unchecked: the object must have been created with a RectTransform, as Node does.
RectTransform& UiBuild::Rect(eng::SceneObject* o) {
    return static_cast<RectTransform&>(o->transform());
}

eng::SceneObject* UiBuild::Node(eng::World& w, const std::string& name, eng::Transform* parent,
                                Vec2 min, Vec2 max, Vec2 offsetMin, Vec2 offsetMax) {
    eng::SceneObject* o = w.CreateObjectWith<RectTransform>(name, parent);
    RectTransform& rt = Rect(o);
    // Anchors come first, then the rectangle is collapsed onto them, and the offsets last move its
    // corners from there. Offsets of {16, 10} and {-16, -6} inset it by 16 at the sides, 10 at the
    // bottom and 6 at the top.
    rt.SetAnchors(min, max);
    rt.SetSizeDelta(Vec2(0.0f));
    rt.SetAnchoredPosition(Vec2(0.0f));
    rt.SetOffsetMin(offsetMin);
    rt.SetOffsetMax(offsetMax);
    return o;
}

eng::SceneObject* UiBuild::Stretched(eng::World& w, const std::string& name,
                                     eng::Transform* parent) {
    return Node(w, name, parent, Vec2(0.0f), Vec2(1.0f));
}

eng::Image* UiBuild::AddImage(eng::World& w, eng::SceneObject* o, const char* sprite,
                              eng::Color color) {
    auto* img = o->AddComponent<eng::Image>();
    // A null sprite name leaves the image with just its colour.
    if (sprite) {
        img->SetSprite(LoadSprite(w, sprite));
        // Slicing keeps the corners of a bordered sprite unstretched at any size. A sprite that is
        // null or has no border keeps the image's default type.
        if (img->sprite() && img->sprite()->HasBorder()) img->SetType(eng::ImageType::Sliced);
    }
    img->SetColor(color);
    return img;
}

eng::Text* UiBuild::AddText(eng::SceneObject* o, int size, eng::Color color, bool bold) {
    auto* t = o->AddComponent<eng::Text>();
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetFontStyle(bold ? eng::FontStyle::Bold : eng::FontStyle::Normal);
    t->SetAlignment(eng::TextAnchor::MiddleCenter);
    // The size is an upper limit: a long text at 52 may shrink as far as 18 to fit its rectangle.
    // Callers with small rectangles can lower the minimum afterwards, as PlayerBadge does.
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(18);
    t->SetResizeTextMaxSize(size);
    // Otherwise a label would catch the presses meant for the button under it.
    t->raycastTarget = false;
    return t;
}

CustomButton* UiBuild::MakeButton(eng::World& w, const std::string& name, eng::Transform* parent,
                                  Vec2 min, Vec2 max, const char* sprite,
                                  const std::string& label) {
    eng::SceneObject* o = Node(w, name, parent, min, max);
    AddImage(w, o, sprite, pal::White);
    auto* button = o->AddComponent<CustomButton>();
    // An empty label creates no text child and leaves m_ButtonLabel unset, so callers must not
    // count on it.
    if (!label.empty()) {
        eng::SceneObject* text =
            Node(w, "Label", &o->transform(), Vec2(0.0f), Vec2(1.0f), {16, 10}, {-16, -6});
        button->m_ButtonLabel = AddText(text, 52, pal::White, true);
        button->m_ButtonLabel->SetText(label);
    }
    // Each button gets its own state assets, so changing one button's look leaves the others
    // alone. A press shrinks it to 94%, and OutBack overshoots slightly before settling.
    auto pressed = std::make_shared<ButtonTransitionStateAsset>();
    pressed->scaleFactor = 0.94f;
    pressed->color = eng::Color(0.92f, 0.92f, 0.92f, 1.0f);
    pressed->easeFromScaleMode = eng::Ease::OutBack;
    auto disabled = std::make_shared<ButtonTransitionStateAsset>();
    disabled->color = pal::Disabled;
    disabled->textColor = pal::White;
    auto* look = o->AddComponent<ButtonTransitionAsset>();
    look->pressedState = pressed;
    look->disabledState = disabled;
    // The same asset as disabledState, so a press on a disabled button changes nothing and an edit
    // to one shows in both.
    look->disabledPressedState = disabled;
    return button;
}

eng::Text* UiBuild::Label(eng::World& w, const std::string& name, eng::Transform* parent, Vec2 min,
                          Vec2 max, int size, eng::Color color, bool bold) {
    return AddText(Node(w, name, parent, min, max), size, color, bold);
}

eng::SceneObject* UiBuild::ShadowedPanel(eng::World& w, const std::string& name,
                                         eng::Transform* parent, Vec2 min, Vec2 max,
                                         const char* sprite) {
    // The offsets widen the shadow by 10 on each side and shift its centre by (-22 - 2) / 2 = -12.
    // Only the panel is returned, and as a sibling the shadow doesn't follow when the panel is
    // later moved or hidden.
    eng::SceneObject* shadow = Node(w, name + "Shadow", parent, min, max, {-10, -22}, {10, -2});
    AddImage(w, shadow, "Sprites/Shadow", eng::Color(1.0f, 1.0f, 1.0f, 0.3f))->raycastTarget =
        false;
    eng::SceneObject* panel = Node(w, name, parent, min, max);
    AddImage(w, panel, sprite, pal::White);
    return panel;
}

eng::Text* UiBuild::Title(eng::World& w, const std::string& name, eng::Transform* parent, Vec2 min,
                          Vec2 max, const std::string& text) {
    eng::Text* t = Label(w, name, parent, min, max, kTitle, pal::Ink, true);
    t->SetText(text);
    return t;
}

eng::Image* UiBuild::Icon(eng::World& w, const std::string& name, eng::Transform* parent, Vec2 min,
                          Vec2 max, const char* sprite) {
    eng::Image* img = AddImage(w, Node(w, name, parent, min, max), sprite, pal::White);
    img->SetPreserveAspect(true);
    img->raycastTarget = false;
    return img;
}

eng::SceneObject* UiBuild::SafeArea(eng::World& w, const std::string& name,
                                    eng::Transform* parent) {
    eng::SceneObject* o = Stretched(w, name, parent);
    // The setter is pointed at the rectangle of its own object, so children placed under this node
    // follow the fitted area.
    o->AddComponent<SafeAreaSetter>()->panel = &Rect(o);
    return o;
}

eng::SceneObject* UiBuild::PlayerBadge(eng::World& w, eng::Transform* parent, Vec2 min, Vec2 max) {
    eng::SceneObject* badge = Node(w, "YouBadge", parent, min, max);
    eng::SceneObject* ribbon = Node(w, "Ribbon", &badge->transform(), {0.25f, 0.1f}, {1, 0.9f});
    AddImage(w, ribbon, "Sprites/ButtonSecondary", pal::White)->raycastTarget = false;
    // The text starts at 0.25 + 0.22 * 0.75 = 0.415 of the badge's width, near the star's right
    // limit of 0.45, so the star hardly covers it.
    eng::Text* you =
        Label(w, "You", &ribbon->transform(), {0.22f, 0}, {1, 1}, kBody, pal::White, true);
    you->SetText("YOU");
    // Badges can be too small for the usual minimum of 18.
    you->SetResizeTextMinSize(8);
    // Added after the ribbon so that the star lies over the ribbon's left end.
    Icon(w, "Star", &badge->transform(), {0, 0}, {0.45f, 1}, "Sprites/Star");
    return badge;
}

}  // namespace runmat::content
