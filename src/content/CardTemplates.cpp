/*
 * Assembles the car card, the object card and the floating name label out of UI nodes, and makes
 * the rarity backgrounds. RegisterCardTemplates registers one builder per path; both card builders
 * start with BuildCardBase, which adds the shared parts and fills in the card component's
 * pointers, and the car card then adds its shop details on top. Positions are mostly fractions of
 * the parent, so the parts follow the card's size. RaritySprites stands apart and depends only on
 * the configuration.
 */
#include "content/CardTemplates.h"

#include <cstdlib>
#include <string>

#include "content/Palette.h"
#include "content/SpriteSet.h"
#include "content/UiBuild.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "messages/config/GameConfig.h"
#include "screens/prerace/CarDisplayElement.h"
#include "screens/race/NameDisplay.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/GraphicChanger.h"
#include "uikit/buttons/SpriteOverrider.h"

namespace runmat::content {

namespace {

namespace pal = palette;
using eng::Vec2;
using UI = UiBuild;

// Canvas units per belt unit of the preview at the reference card width:
// a car about 4.5 units long fills most of a 326-unit card.
constexpr float kPreviewScale = 120.0f;
// The preview looks down on the object from the front quarter.
constexpr eng::Vec3 kPreviewAngles{24.0f, 215.0f, 0.0f};

// Card is the component to add: CarDisplayElement or DisplayElement here. Any other type must have
// the members assigned below, such as button, altBGOverrider and objectParent. The root gets its
// background image here, so callers must not add one first.
template <class Card>
Card* BuildCardBase(eng::World& w, eng::SceneObject* root) {
    eng::Image* bg = UI::AddImage(w, root, "Sprites/Panel", pal::White);
    auto* button = root->AddComponent<CustomButton>();
    button->SetTargetGraphic(bg);
    // The card's look is its own (tick, border, cross); no tint on hover.
    button->transition = eng::Selectable::Transition::None;
    auto* card = root->AddComponent<Card>();
    card->button = button;
    auto* alt = root->AddComponent<SpriteOverrider>();
    alt->image = bg;
    alt->overrideSprite = LoadSprite(w, "Sprites/PanelDark");
    card->altBGOverrider = alt;

    // The window is inset by 10 units on each side, 306 by 280 on a 326 by 300 card, and its mask
    // clips the previewed object to it. Tick, cross and badge are children of the root instead, so
    // they are not clipped.
    eng::SceneObject* window =
        UI::Node(w, "Preview", &root->transform(), {0, 0}, {1, 1}, {10, 10}, {-10, -10});
    window->AddComponent<eng::RectMask2D>();
    card->sizeReferenceTransform = &UI::Rect(root);
    eng::SceneObject* parent =
        UI::Node(w, "ObjectParent", &window->transform(), {0.5f, 0.42f}, {0.5f, 0.42f});
    parent->transform().SetLocalScale(eng::Vec3(kPreviewScale));
    parent->transform().SetLocalEulerAngles(kPreviewAngles);
    card->objectParent = &UI::Rect(parent);

    eng::SceneObject* tick =
        UI::Node(w, "Tick", &root->transform(), {0.66f, 0.66f}, {0.98f, 0.98f});
    // Takes no raycasts, so the disc does not come between the pointer and the card's button.
    UI::AddImage(w, tick, "Sprites/ButtonRound", pal::Primary)->raycastTarget = false;
    UI::Icon(w, "Mark", &tick->transform(), {0.1f, 0.1f}, {0.9f, 0.9f}, "Sprites/Tick")
        ->SetColor(pal::White);
    card->tickImage = tick;

    eng::SceneObject* cross =
        UI::Node(w, "Cross", &root->transform(), {0.2f, 0.15f}, {0.8f, 0.85f});
    UI::Icon(w, "Disc", &cross->transform(), {0, 0}, {1, 1}, "Sprites/ButtonRound");
    UI::Icon(w, "X", &cross->transform(), {0.15f, 0.15f}, {0.85f, 0.85f}, "Sprites/Cross");
    card->crossImage = cross;

    card->playerBadge = UI::PlayerBadge(w, &root->transform(), {0.02f, 0.76f}, {0.8f, 0.98f});
    return card;
}

eng::SceneObject* BuildCarCard(eng::World& w, eng::Transform* parent) {
    // Both anchors are the parent's lower left corner, so the offsets give a fixed size of 326 by
    // 300.
    eng::SceneObject* root = UI::Node(w, "CarCard", parent, {0, 0}, {0, 0}, {0, 0}, {326, 300});
    auto* card = BuildCardBase<CarDisplayElement>(w, root);
    card->previewScale = 1.0f;
    // Relies on BuildCardBase having added the background image to the root already.
    card->bgImage = root->GetComponent<eng::Image>();

    // Shop details, hidden on the race screens' car-only cards.
    eng::SceneObject* cost = UI::Node(w, "Cost", &root->transform(), {0.1f, 0.02f}, {0.9f, 0.22f});
    UI::AddImage(w, cost, "Sprites/PanelDark", pal::White)->raycastTarget = false;
    card->costArea = &UI::Rect(cost);
    card->costText = UI::Label(w, "Price", &cost->transform(), {0.3f, 0}, {0.95f, 1}, UI::kBody,
                               pal::Gold, true);
    eng::Image* coin =
        UI::Icon(w, "Coin", &cost->transform(), {0.04f, 0.1f}, {0.28f, 0.9f}, "Sprites/Coin");
    eng::Image* video =
        UI::Icon(w, "Video", &cost->transform(), {0.04f, 0.1f}, {0.28f, 0.9f}, "Sprites/Video");
    // Coin and video icons fill the same spot. The changer swaps them: active shows the coin and
    // hides the video, inactive the reverse.
    auto* costChanger = root->AddComponent<GraphicChanger>();
    costChanger->graphicsOnWhenActive.push_back(coin);
    costChanger->graphicsOffWhenActive.push_back(video);
    card->costChanger = costChanger;

    eng::SceneObject* lock = UI::Node(w, "Lock", &root->transform(), {0.3f, 0.3f}, {0.7f, 0.7f});
    UI::Icon(w, "Padlock", &lock->transform(), {0, 0.25f}, {1, 1}, "Sprites/Lock");
    card->levelUnlockText =
        UI::Label(w, "Level", &lock->transform(), {0, 0}, {1, 0.3f}, UI::kBody, pal::White, true);

    // Shares the strip at the card's foot with Cost, so the two would overlap if both were active.
    eng::SceneObject* owned =
        UI::Node(w, "Owned", &root->transform(), {0.1f, 0.02f}, {0.9f, 0.22f});
    UI::Label(w, "Text", &owned->transform(), {0, 0}, {1, 1}, UI::kBody, pal::Ink, true)
        ->SetText("Owned");
    card->ownedIndicator = owned;
    eng::SceneObject* inTeam =
        UI::Node(w, "InTeam", &root->transform(), {0.02f, 0.74f}, {0.5f, 0.98f});
    UI::AddImage(w, inTeam, "Sprites/ButtonPrimary", pal::White)->raycastTarget = false;
    UI::Label(w, "Text", &inTeam->transform(), {0, 0}, {1, 1}, UI::kBody, pal::White, true)
        ->SetText("Team");
    card->inTeamIndicator = inTeam;
    return root;
}

eng::SceneObject* BuildObjectCard(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Node(w, "ObjectCard", parent, {0, 0}, {0, 0}, {0, 0}, {326, 300});
    BuildCardBase<DisplayElement>(w, root);
    return root;
}

eng::SceneObject* BuildNameLabel(eng::World& w, eng::Transform* parent) {
    // The label is 190 by 72 units and centred sideways on its anchor point, with 6 units reaching
    // below it.
    eng::SceneObject* root = UI::Node(w, "NameLabel", parent, {0, 0}, {0, 0}, {-95, -6}, {95, 66});
    auto* label = root->AddComponent<NameDisplay>();
    label->canvasGroup = root->AddComponent<eng::CanvasGroup>();
    // Covers the whole label, so it does not swallow clicks meant for what lies behind it.
    label->canvasGroup->blocksRaycasts = false;
    eng::SceneObject* plate = UI::Node(w, "Plate", &root->transform(), {0.1f, 0.3f}, {0.9f, 1});
    UI::AddImage(w, plate, "Sprites/PanelDark", pal::Hex(0xFFFFFF, 0.85f))->raycastTarget = false;
    label->nameText = UI::Label(w, "Name", &plate->transform(), {0.05f, 0}, {0.95f, 1}, UI::kBody,
                                pal::White, true);
    label->arrowImg =
        UI::Icon(w, "Arrow", &root->transform(), {0.4f, 0}, {0.6f, 0.3f}, "Sprites/ArrowRight");
    // A turn of -90 degrees about z makes the right-pointing arrow point down.
    label->arrowImg->transform().SetLocalEulerAngles({0, 0, -90});
    // The negative anchor centres the star on the label's left edge. Its box is 76 by about 65
    // units, so keeping the aspect stops the star from being stretched.
    eng::SceneObject* star = UI::Node(w, "Star", &root->transform(), {-0.2f, 0.2f}, {0.2f, 1.1f});
    UI::AddImage(w, star, "Sprites/Star", pal::White)->SetPreserveAspect(true);
    label->star = star;
    return root;
}

eng::Color ParseColour(const std::string& hex) {
    // Accepts "#RRGGBB" only at its full length of seven, so short forms such as "#FFF" get the
    // cream colour.
    if (hex.size() != 7 || hex[0] != '#') return pal::PanelCream;
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(hex.c_str() + 1, &end, 16);
    // A stray character ends the parse early: "#12G456" stops at the G, so end is not at the
    // terminator and the fallback is used.
    if (!end || *end != '\0') return pal::PanelCream;
    return pal::Hex(static_cast<unsigned>(rgb));
}

}  // namespace

void RegisterCardTemplates(eng::World& world) {
    world.resources().RegisterTemplate(kCarCardPath, BuildCarCard);
    world.resources().RegisterTemplate(kObjectCardPath, BuildObjectCard);
    world.resources().RegisterTemplate(kNameLabelPath, BuildNameLabel);
}

std::vector<std::shared_ptr<eng::Sprite>> RaritySprites(const GameConfig& config) {
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    if (!config.root) return sprites;
    // The sprite's number is the count so far, giving Rarity0, Rarity1 and so on. A broken colour
    // still adds a sprite, which keeps later entries at their own rarity's index.
    for (const std::string& hex : config.root->rarityColours)
        sprites.push_back(PanelSprite("Rarity" + std::to_string(sprites.size()), ParseColour(hex)));
    return sprites;
}

}  // namespace runmat::content
