#include "content/ShopTemplates.h"

#include <string>

#include "content/Palette.h"
#include "content/UiBuild.h"
#include "engine/core/World.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "screens/shop/TrackDisplay.h"
#include "screens/shop/TrackShop.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/GraphicChanger.h"

namespace runmat::content {

namespace {

namespace pal = palette;
using eng::Vec2;
using UI = UiBuild;

eng::SceneObject* Icon(eng::World& w, const char* name, eng::Transform* parent, Vec2 min, Vec2 max,
                       const char* sprite) {
    eng::SceneObject* o = UI::Node(w, name, parent, min, max);
    eng::Image* image = UI::AddImage(w, o, sprite, pal::White);
    image->SetPreserveAspect(true);
    image->raycastTarget = false;
    return o;
}

// A full-screen dialog: the darkened backdrop and a rounded card below the
// top bar, with a title.
eng::SceneObject* DialogCard(eng::World& w, eng::SceneObject* root, const std::string& title) {
    UI::AddImage(w, root, nullptr, pal::Darkener);
    eng::SceneObject* card =
        UI::Node(w, "Card", &root->transform(), {0.03f, 0.05f}, {0.97f, 0.88f});
    UI::AddImage(w, card, "Sprites/Panel", pal::White);
    UI::Label(w, "Title", &card->transform(), {0.05f, 0.93f}, {0.95f, 0.99f}, 72, pal::Ink, true)
        ->SetText(title);
    return card;
}

// A vertical scrolling area of the card: a clipping window and the content
// rectangle the cards are laid out in (returned).
eng::RectTransform* ScrollArea(eng::World& w, eng::Transform* parent, Vec2 min, Vec2 max) {
    eng::SceneObject* viewport = UI::Node(w, "Viewport", parent, min, max);
    UI::AddImage(w, viewport, nullptr, eng::Color(0.0f));
    viewport->AddComponent<eng::RectMask2D>();
    eng::SceneObject* content = UI::Node(w, "Content", &viewport->transform(), {0, 1}, {1, 1});
    UI::Rect(content).SetPivot({0.5f, 1.0f});
    auto* fitter = content->AddComponent<eng::ContentSizeFitter>();
    fitter->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = viewport->AddComponent<eng::ScrollRect>();
    scroll->content = &UI::Rect(content);
    scroll->horizontal = false;
    scroll->movementType = eng::ScrollRect::MovementType::Clamped;
    return &UI::Rect(content);
}

// The tile's look: the skin, the name, and either the price or "Owned".
TrackDisplay* BuildTrackTileInto(eng::World& w, eng::SceneObject* root) {
    UI::AddImage(w, root, "Sprites/PanelDark", pal::White);
    auto* tile = root->AddComponent<TrackDisplay>();
    tile->button = root->AddComponent<CustomButton>();
    eng::SceneObject* skin =
        UI::Node(w, "Skin", &root->transform(), {0.07f, 0.36f}, {0.93f, 0.93f});
    tile->trackImage = skin->AddComponent<eng::RawImage>();
    tile->trackImage->raycastTarget = false;
    tile->trackImage->uvRect = {0.0f, 0.0f, 1.0f, 0.6f};
    tile->nameText = UI::Label(w, "Name", &root->transform(), {0.05f, 0.2f}, {0.95f, 0.36f}, 44,
                               pal::White, true);

    eng::SceneObject* price =
        UI::Node(w, "Price", &root->transform(), {0.05f, 0.03f}, {0.95f, 0.2f});
    eng::SceneObject* coin =
        Icon(w, "CoinIcon", &price->transform(), {0.05f, 0}, {0.3f, 1}, "Sprites/Coin");
    tile->costText =
        UI::Label(w, "Cost", &price->transform(), {0.3f, 0}, {1, 1}, 44, pal::Gold, true);
    eng::SceneObject* video =
        Icon(w, "VideoIcon", &price->transform(), {0.05f, 0}, {0.3f, 1}, "Sprites/Video");
    eng::Text* watch =
        UI::Label(w, "Watch", &price->transform(), {0.3f, 0}, {1, 1}, 44, pal::White, true);
    watch->SetText("Watch");

    eng::SceneObject* owned =
        UI::Node(w, "Owned", &root->transform(), {0.05f, 0.03f}, {0.95f, 0.2f});
    Icon(w, "Tick", &owned->transform(), {0.05f, 0}, {0.3f, 1}, "Sprites/Tick");
    UI::Label(w, "Label", &owned->transform(), {0.3f, 0}, {1, 1}, 44, pal::Primary, true)
        ->SetText("Owned");

    tile->purchaseMethodChanger = root->AddComponent<GraphicChanger>();
    tile->purchaseMethodChanger->objectsOnWhenActive = {coin, &tile->costText->gameObject()};
    tile->purchaseMethodChanger->objectsOffWhenActive = {video, &watch->gameObject()};
    tile->graphicChanger = root->AddComponent<GraphicChanger>();
    tile->graphicChanger->objectsOnWhenActive = {owned};
    tile->graphicChanger->objectsOffWhenActive = {price};
    return tile;
}

eng::SceneObject* BuildTrackTile(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Node(w, "TrackTile", parent, {0, 1}, {0, 1});
    UI::Rect(root).SetSizeDelta({300, 330});
    BuildTrackTileInto(w, root);
    return root;
}

eng::SceneObject* BuildTrackShop(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "TrackShop", parent);
    auto* shop = root->AddComponent<TrackShop>();
    eng::SceneObject* card = DialogCard(w, root, "Paint shop");

    eng::SceneObject* inUse =
        UI::Node(w, "TrackInUse", &card->transform(), {0.2f, 0.72f}, {0.8f, 0.92f});
    shop->playerTrackDisplay = BuildTrackTileInto(w, inUse);
    // The track in use needs no price or owned mark.
    TrackDisplay* inUseTile = shop->playerTrackDisplay;
    inUseTile->button->SetInteractable(false);
    for (const auto& o : inUseTile->graphicChanger->objectsOnWhenActive)
        o->SetActive(false);
    for (const auto& o : inUseTile->graphicChanger->objectsOffWhenActive)
        o->SetActive(false);
    inUseTile->graphicChanger = nullptr;
    inUseTile->purchaseMethodChanger = nullptr;

    eng::RectTransform* content = ScrollArea(w, &card->transform(), {0.02f, 0.13f}, {0.98f, 0.71f});
    auto* grid = content->gameObject().AddComponent<eng::GridLayoutGroup>();
    grid->SetCellSize({300, 330});
    grid->SetSpacing({24, 24});
    grid->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = eng::TextAnchor::UpperCenter;
    grid->SetPadding({0, 0, 12, 12});
    shop->trackDisplayParent = content;
    shop->trackDisplayTemplate = kTrackTilePath;
    shop->closeButton =
        UI::MakeButton(w, "TrackShopCloseButton", &card->transform(), {0.25f, 0.02f},
                       {0.75f, 0.11f}, "Sprites/ButtonDanger", "Close");
    return root;
}

}  // namespace

void RegisterShopTemplates(eng::World& world) {
    world.resources().RegisterTemplate(kTrackTilePath, BuildTrackTile);
    world.resources().RegisterTemplate(TrackShop::Path, BuildTrackShop);
}

}  // namespace runmat::content
