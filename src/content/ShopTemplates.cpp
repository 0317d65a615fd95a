/*
 * Builds the shop screens in code as trees of UI nodes and registers each builder under a template
 * path. A builder gets a world and a parent, makes its root there, adds the components, stores
 * pointers to the child parts in the screen's component and returns the root. Rectangles are given
 * as anchor fractions of the parent, with y counted upwards, so a child follows its parent's size.
 * Repeated parts are named by path instead of being built here, except in the car selection popup,
 * which instantiates a car card while it is being built and so needs that template registered by
 * then.
 */
#include "content/ShopTemplates.h"

#include <string>

#include "content/CardTemplates.h"
#include "content/DialogCard.h"
#include "content/Palette.h"
#include "content/UiBuild.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "screens/prerace/CarDisplayElement.h"
#include "screens/shop/CarPurchaseDialog.h"
#include "screens/shop/CarSelectionPopup.h"
#include "screens/shop/CarShop.h"
#include "screens/shop/CarShopGroup.h"
#include "screens/shop/CarShopOptions.h"
#include "screens/shop/CarStatUI.h"
#include "screens/shop/TrackDisplay.h"
#include "screens/shop/TrackShop.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/GraphicChanger.h"

namespace runmat::content {

namespace {

namespace pal = palette;
using eng::Vec2;
using UI = UiBuild;

// Makes a picture that keeps its proportions within the given anchors. It takes no raycasts, so a
// tap on an icon inside a button or tile goes to the control beneath it.
eng::SceneObject* Icon(eng::World& w, const char* name, eng::Transform* parent, Vec2 min, Vec2 max,
                       const char* sprite) {
    eng::SceneObject* o = UI::Node(w, name, parent, min, max);
    eng::Image* image = UI::AddImage(w, o, sprite, pal::White);
    image->SetPreserveAspect(true);
    image->raycastTarget = false;
    return o;
}

// A vertical scrolling area of the card: a clipping window and the content
// rectangle the cards are laid out in (returned).
eng::RectTransform* ScrollArea(eng::World& w, eng::Transform* parent, Vec2 min, Vec2 max) {
    eng::SceneObject* viewport = UI::Node(w, "Viewport", parent, min, max);
    // The image has no sprite; it gives the window a graphic of its own, so a drag can start in
    // the gaps between cards as well as on them.
    UI::AddImage(w, viewport, nullptr, eng::Color(0.0f));
    viewport->AddComponent<eng::RectMask2D>();
    // Both anchors lie on the window's top edge, so the content takes the window's width and has
    // no height of its own. With the pivot also at the top, the height set by the fitter extends
    // downwards and the first row stays in place as cards are added.
    eng::SceneObject* content = UI::Node(w, "Content", &viewport->transform(), {0, 1}, {1, 1});
    UI::Rect(content).SetPivot({0.5f, 1.0f});
    auto* fitter = content->AddComponent<eng::ContentSizeFitter>();
    // The height comes from the layout group that the caller adds to the returned content. Without
    // such a group the fitter has no rows to measure.
    fitter->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = viewport->AddComponent<eng::ScrollRect>();
    scroll->content = &UI::Rect(content);
    scroll->horizontal = false;
    // Clamped stops the list at its ends, with no elastic overshoot.
    scroll->movementType = eng::ScrollRect::MovementType::Clamped;
    return &UI::Rect(content);
}

// The tile's look: the skin, the name, and either the price or "Owned".
TrackDisplay* BuildTrackTileInto(eng::World& w, eng::SceneObject* root) {
    // Fills a root that the caller has already placed and sized, so the same look serves both the
    // grid tiles and the larger track-in-use display.
    UI::AddImage(w, root, "Sprites/PanelDark", pal::White);
    auto* tile = root->AddComponent<TrackDisplay>();
    tile->button = root->AddComponent<CustomButton>();
    eng::SceneObject* skin =
        UI::Node(w, "Skin", &root->transform(), {0.07f, 0.36f}, {0.93f, 0.93f});
    tile->trackImage = skin->AddComponent<eng::RawImage>();
    tile->trackImage->raycastTarget = false;
    // Takes the texture's full width but only 0.6 of its height, so the skin is cropped to a wide
    // strip instead of being squashed into the tile.
    tile->trackImage->uvRect = {0.0f, 0.0f, 1.0f, 0.6f};
    tile->nameText = UI::Label(w, "Name", &root->transform(), {0.05f, 0.2f}, {0.95f, 0.36f}, 44,
                               pal::White, true);

    // The price and owned nodes share one strip, and inside the price the coin pair and the video
    // pair share one rectangle. They are told apart only by which objects are active, so the two
    // changers below must cover all of them.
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

    // Active means paid with coins, inactive means unlocked by watching a video. Both pairs are
    // children of the price node, so hiding that node hides whichever pair is chosen.
    tile->purchaseMethodChanger = root->AddComponent<GraphicChanger>();
    tile->purchaseMethodChanger->objectsOnWhenActive = {coin, &tile->costText->gameObject()};
    tile->purchaseMethodChanger->objectsOffWhenActive = {video, &watch->gameObject()};
    // Active means owned. This is a second GraphicChanger on the same object, so use the tile's
    // two pointers to tell them apart; a lookup by type can't.
    tile->graphicChanger = root->AddComponent<GraphicChanger>();
    tile->graphicChanger->objectsOnWhenActive = {owned};
    tile->graphicChanger->objectsOffWhenActive = {price};
    return tile;
}

// The root is anchored to a single point, so the size delta is its whole size: 300 by 330, the
// same as the grid cell in BuildTrackShop. Change the two together.
eng::SceneObject* BuildTrackTile(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Node(w, "TrackTile", parent, {0, 1}, {0, 1});
    UI::Rect(root).SetSizeDelta({300, 330});
    BuildTrackTileInto(w, root);
    return root;
}

// Three columns of this cell with gaps of 24 need 3 * 300 + 2 * 24 = 948 units of width, which
// limits how far the cells or the column count can grow.
constexpr Vec2 kShopCardCell{300, 280};
// The preview of the purchase dialog looks down on the car's front quarter.
constexpr float kBigPreviewScale = 150.0f;
constexpr eng::Vec3 kBigPreviewAngles{24.0f, 215.0f, 0.0f};

// Lays out car cards for both the shop's groups and the selection popup. The grid sets the size of
// its children, so a card's own size has no effect here.
eng::GridLayoutGroup* CardGrid(eng::SceneObject* o, int columns) {
    auto* grid = o->AddComponent<eng::GridLayoutGroup>();
    grid->SetCellSize(kShopCardCell);
    grid->SetSpacing({24, 24});
    grid->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
    grid->childAlignment = eng::TextAnchor::UpperCenter;
    return grid;
}

// Stacks children at their preferred heights. Height isn't force-expanded, so spare room stays
// empty instead of stretching the rows, and the preferred heights add up to a total that an outer
// column or fitter can use.
eng::VerticalLayoutGroup* Column(eng::SceneObject* o, float spacing) {
    auto* column = o->AddComponent<eng::VerticalLayoutGroup>();
    column->spacing = spacing;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandHeight = false;
    return column;
}

// One titled section of the car shop. Its height follows from its cards: four cards in three
// columns make two rows, 2 * 280 + 24 = 584, and with the title's 80 and the spacing of 8 the
// group asks for 672. The shop's outer column adds up these heights to get the scroll length.
eng::SceneObject* BuildCarGroup(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Node(w, "CarGroup", parent, {0, 1}, {1, 1});
    auto* group = root->AddComponent<CarShopGroup>();
    Column(root, 8);
    group->title = UI::Label(w, "Title", &root->transform(), {0, 0}, {1, 1}, 56, pal::Ink, true);
    // The layout element fixes the title's row at 80 units, whatever height the text itself would
    // ask for.
    group->title->gameObject().AddComponent<eng::LayoutElement>()->preferredHeight = 80;
    eng::SceneObject* cards = UI::Node(w, "Cards", &root->transform(), {0, 0}, {1, 1});
    CardGrid(cards, 3);
    group->elementParent = &UI::Rect(cards);
    return root;
}

// The box of an owned card: Info and Select, and a small close button.
CarShopOptions* BuildOptions(eng::World& w, eng::Transform* parent, eng::RectTransform& area) {
    // Anchored to the middle of the parent with a fixed size of 500 by 220, so it doesn't scale
    // with the card.
    eng::SceneObject* box = UI::Node(w, "CarOptions", parent, {0.5f, 0.5f}, {0.5f, 0.5f});
    UI::Rect(box).SetSizeDelta({500, 220});
    UI::AddImage(w, box, "Sprites/PanelDark", pal::White);
    auto* options = box->AddComponent<CarShopOptions>();
    options->buttonBox = &UI::Rect(box);
    // The caller passes the rectangle of the same node the box is parented to, so the box's
    // position and this area share one coordinate space.
    options->parent = &area;
    options->infoButton = UI::MakeButton(w, "CarInfoButton", &box->transform(), {0.04f, 0.1f},
                                         {0.48f, 0.75f}, "Sprites/ButtonSecondary", "Info");
    options->selectButton = UI::MakeButton(w, "CarSelectButton", &box->transform(), {0.52f, 0.1f},
                                           {0.96f, 0.75f}, "Sprites/ButtonPrimary", "Select");
    eng::SceneObject* close = UI::Node(w, "CarOptionsClose", &box->transform(), {1, 1}, {1, 1});
    UI::Rect(close).SetSizeDelta({96, 96});
    UI::AddImage(w, close, "Sprites/ButtonRound", pal::White);
    Icon(w, "Cross", &close->transform(), {0.2f, 0.2f}, {0.8f, 0.8f}, "Sprites/Cross");
    options->closeButton = close->AddComponent<CustomButton>();
    return options;
}

// The background is created before the card so that it is drawn behind it. On the card, from the
// top, come the team title, the team row, the scrolling list and the close button; their anchor
// bands don't overlap, so moving one means checking its neighbours.
eng::SceneObject* BuildCarShop(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "CarShop", parent);
    auto* shop = root->AddComponent<CarShop>();
    eng::SceneObject* bg = UI::Stretched(w, "Background", &root->transform());
    shop->bgImage = UI::AddImage(w, bg, nullptr, pal::Hex(0x2A2342));
    eng::SceneObject* card = DialogCard(w, root, "Car shop");

    UI::Label(w, "TeamTitle", &card->transform(), {0.05f, 0.87f}, {0.95f, 0.92f}, 48, pal::InkSoft,
              true)
        ->SetText("Your team: tap one, then a car below to swap");
    eng::SceneObject* team =
        UI::Node(w, "Team", &card->transform(), {0.02f, 0.72f}, {0.98f, 0.87f});
    // The row sets the width and height of its cards, so the same card template that fills 300 by
    // 280 cells in the list also fits this shorter strip.
    auto* row = team->AddComponent<eng::HorizontalLayoutGroup>();
    row->spacing = 12;
    row->childControlWidth = true;
    row->childControlHeight = true;
    shop->teamSelectionParent = &UI::Rect(team);

    eng::RectTransform* content = ScrollArea(w, &card->transform(), {0.02f, 0.13f}, {0.98f, 0.71f});
    Column(&content->gameObject(), 24);
    // Sections are parented to the scroll content, and that same rectangle is handed over as the
    // layout to work with, since the column and the fitter both sit on it.
    shop->sectionParent = content;
    shop->layoutGroup = content;
    // ScrollArea returns only the content; the clipping window is its direct parent.
    shop->viewport = content->transform().parent()
                         ? &static_cast<eng::RectTransform&>(*content->transform().parent())
                         : nullptr;
    shop->carGroupTemplate = kCarGroupPath;
    shop->carDisplayTemplate = kCarCardPath;
    shop->teamcarDisplayTemplate = kCarCardPath;
    shop->closeButton = UI::MakeButton(w, "CarShopCloseButton", &card->transform(), {0.25f, 0.02f},
                                       {0.75f, 0.11f}, "Sprites/ButtonDanger", "Close");
    // Built last, so the box is drawn over the team row and the list.
    shop->carOptions = BuildOptions(w, &card->transform(), UI::Rect(card));
    return root;
}

// A horizontal bar filled from the left, with its name.
eng::Image* StatBar(eng::World& w, eng::Transform* parent, const char* name, float minY,
                    float maxY) {
    UI::Label(w, std::string(name) + "Label", parent, {0.04f, minY}, {0.36f, maxY}, 44, pal::Ink,
              true)
        ->SetText(name);
    // The bar is inset by 0.01 at the top and bottom of its band: a band of 0.68 to 0.98 gives a
    // bar from 0.69 to 0.97. The label keeps the full band.
    eng::SceneObject* track = UI::Node(w, std::string(name) + "Bar", parent, {0.38f, minY + 0.01f},
                                       {0.96f, maxY - 0.01f});
    UI::AddImage(w, track, "Sprites/PanelDark", pal::White);
    // The offsets leave a 6-unit rim of the dark panel visible around the fill.
    eng::SceneObject* fill =
        UI::Node(w, "Fill", &track->transform(), {0, 0}, {1, 1}, {6, 6}, {-6, -6});
    eng::Image* bar = UI::AddImage(w, fill, nullptr, pal::Gold);
    // With a Filled image the bar's length is set by its fill amount, so the rectangle stays fixed
    // while the value changes. The caller gets the image to drive it.
    bar->SetType(eng::ImageType::Filled);
    bar->fillMethod = eng::FillMethod::Horizontal;
    bar->raycastTarget = false;
    return bar;
}

// The card is divided from the top into name, car stage, stats, cost, the buy or video button, and
// the refusal button.
eng::SceneObject* BuildCarPurchaseDialog(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "CarPurchaseDialog", parent);
    UI::AddImage(w, root, nullptr, pal::Darkener);
    auto* dialog = root->AddComponent<CarPurchaseDialog>();
    eng::SceneObject* card =
        UI::Node(w, "Card", &root->transform(), {0.06f, 0.14f}, {0.94f, 0.84f});
    UI::AddImage(w, card, "Sprites/Panel", pal::White);
    dialog->nameText =
        UI::Label(w, "Name", &card->transform(), {0.05f, 0.9f}, {0.95f, 0.98f}, 72, pal::Ink, true);

    eng::SceneObject* stage =
        UI::Node(w, "Stage", &card->transform(), {0.05f, 0.52f}, {0.95f, 0.89f});
    dialog->rarityBgImage = UI::AddImage(w, stage, "Sprites/PanelDark", pal::White);
    stage->AddComponent<eng::RectMask2D>();
    // Both anchors meet at one point, halfway across and 0.3 of the way up the stage, which
    // becomes the origin for the car placed under it.
    eng::SceneObject* carParent =
        UI::Node(w, "CarParent", &stage->transform(), {0.5f, 0.3f}, {0.5f, 0.3f});
    // Scale and rotation are set on the parent, so a car attached there inherits them and needs no
    // preview settings of its own.
    carParent->transform().SetLocalScale(eng::Vec3(kBigPreviewScale));
    carParent->transform().SetLocalEulerAngles(kBigPreviewAngles);
    dialog->carParent = &UI::Rect(carParent);

    eng::SceneObject* stats =
        UI::Node(w, "Stats", &card->transform(), {0.0f, 0.27f}, {1.0f, 0.51f});
    auto* statUI = stats->AddComponent<CarStatUI>();
    // The three bars split the panel into bands of 0.30 with gaps of 0.03 between them.
    statUI->gripBar = StatBar(w, &stats->transform(), "Grip", 0.68f, 0.98f);
    statUI->controlBar = StatBar(w, &stats->transform(), "Control", 0.35f, 0.65f);
    statUI->stabilityBar = StatBar(w, &stats->transform(), "Stability", 0.02f, 0.32f);
    dialog->statUI = statUI;

    eng::SceneObject* cost = UI::Node(w, "Cost", &card->transform(), {0.25f, 0.2f}, {0.75f, 0.27f});
    eng::SceneObject* coin =
        Icon(w, "Coin", &cost->transform(), {0.0f, 0}, {0.25f, 1}, "Sprites/Coin");
    dialog->costText =
        UI::Label(w, "Amount", &cost->transform(), {0.25f, 0}, {1, 1}, 64, pal::GoldDark, true);
    // This is the whole cost strip, while the changer below switches only the coin and the amount
    // inside it.
    dialog->costDisplay = cost;

    dialog->purchaseButton = UI::MakeButton(w, "CarBuyButton", &card->transform(), {0.08f, 0.105f},
                                            {0.92f, 0.195f}, "Sprites/ButtonPrimary", "Buy");
    // Occupies exactly the buy button's rectangle. Just one of the two should be active, because
    // this one is created later and would cover the other.
    dialog->watchAdButton =
        UI::MakeButton(w, "CarWatchAdButton", &card->transform(), {0.08f, 0.105f}, {0.92f, 0.195f},
                       "Sprites/ButtonSecondary", "Watch a video");
    Icon(w, "Video", &dialog->watchAdButton->transform(), {0.03f, 0.15f}, {0.16f, 0.85f},
         "Sprites/Video");
    dialog->cancelButton = UI::MakeButton(w, "CarNoThanksButton", &card->transform(), {0.2f, 0.01f},
                                          {0.8f, 0.095f}, "Sprites/ButtonDanger", "No Thanks");
    auto* changer = card->AddComponent<GraphicChanger>();
    // Active shows the coin purchase: buy button, coin and amount. Inactive shows the video button
    // instead.
    changer->objectsOnWhenActive = {&dialog->purchaseButton->gameObject(), coin,
                                    &dialog->costText->gameObject()};
    changer->objectsOffWhenActive = {&dialog->watchAdButton->gameObject()};
    dialog->costChanger = changer;
    return root;
}

eng::SceneObject* BuildCarSelectionPopup(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "CarSelectionPopup", parent);
    auto* popup = root->AddComponent<CarSelectionPopup>();
    eng::SceneObject* big =
        UI::Node(w, "Chosen", &root->transform(), {0.25f, 0.66f}, {0.75f, 1.0f});
    // Instantiate can return null, in which case the popup is still built, but without a large
    // card and without setting selectedCarDisplay.
    eng::SceneObject* bigCard = w.Instantiate(kCarCardPath, &big->transform());
    if (bigCard) {
        // Anchors at the parent's corners with zero offsets stretch the card over the whole area,
        // replacing the size its template gave it.
        UI::Rect(bigCard).SetAnchors({0, 0}, {1, 1});
        UI::Rect(bigCard).SetOffsetMin({0, 0});
        UI::Rect(bigCard).SetOffsetMax({0, 0});
        popup->selectedCarDisplay = bigCard->GetComponent<CarDisplayElement>();
        // The large card only shows the chosen car, so its button is switched off and taps on it
        // do nothing.
        if (auto* b = bigCard->GetComponent<eng::Button>()) b->SetInteractable(false);
    }
    eng::RectTransform* content = ScrollArea(w, &root->transform(), {0.0f, 0.13f}, {1.0f, 0.64f});
    CardGrid(&content->gameObject(), 3)->SetPadding({0, 0, 12, 12});
    popup->carDisplayParent = content;
    // Relies on ScrollArea making the content a direct child of the clipping window.
    popup->carViewportArea = &static_cast<eng::RectTransform&>(*content->transform().parent());
    popup->carDisplayTemplate = kCarCardPath;
    popup->confirmButton =
        UI::MakeButton(w, "ConfirmCarsButton", &root->transform(), {0.2f, 0.0f}, {0.8f, 0.11f},
                       "Sprites/ButtonPrimary", "Race with these");
    return root;
}

// Shows the track in use at the top and the grid of tiles below. The top display is an ordinary
// tile stripped of its purchase parts.
eng::SceneObject* BuildTrackShop(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "TrackShop", parent);
    auto* shop = root->AddComponent<TrackShop>();
    eng::SceneObject* card = DialogCard(w, root, "Paint shop");

    eng::SceneObject* inUse =
        UI::Node(w, "TrackInUse", &card->transform(), {0.2f, 0.72f}, {0.8f, 0.92f});
    shop->playerTrackDisplay = BuildTrackTileInto(w, inUse);
    // The track in use needs no price or owned mark.
    TrackDisplay* inUseTile = shop->playerTrackDisplay;
    // The tile in use can't be pressed. Both of the changer's lists are then switched off, which
    // hides the owned mark and the price together; the coin and video pairs go with the price node
    // that holds them.
    inUseTile->button->SetInteractable(false);
    for (const auto& o : inUseTile->graphicChanger->objectsOnWhenActive)
        o->SetActive(false);
    for (const auto& o : inUseTile->graphicChanger->objectsOffWhenActive)
        o->SetActive(false);
    // Cleared only after the loops above, which read their lists through this pointer. The
    // components stay on the object, but the tile no longer has a way to reach them and bring the
    // hidden parts back.
    inUseTile->graphicChanger = nullptr;
    inUseTile->purchaseMethodChanger = nullptr;

    eng::RectTransform* content = ScrollArea(w, &card->transform(), {0.02f, 0.13f}, {0.98f, 0.71f});
    auto* grid = content->gameObject().AddComponent<eng::GridLayoutGroup>();
    // Seven tiles in three columns make three rows, 3 * 330 + 2 * 24 = 1038 units before padding,
    // and the fitter gives the content that height so it can scroll.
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

// Hands over the builders without running them, so the order of these calls doesn't matter. The
// paths must be the same constants the screens store as template names, such as kTrackTilePath in
// the track shop and kCarGroupPath in the car shop.
void RegisterShopTemplates(eng::World& world) {
    world.resources().RegisterTemplate(kTrackTilePath, BuildTrackTile);
    world.resources().RegisterTemplate(TrackShop::Path, BuildTrackShop);
    world.resources().RegisterTemplate(kCarGroupPath, BuildCarGroup);
    world.resources().RegisterTemplate(CarShop::Path, BuildCarShop);
    world.resources().RegisterTemplate(CarPurchaseDialog::Path, BuildCarPurchaseDialog);
    world.resources().RegisterTemplate(CarSelectionPopup::Path, BuildCarSelectionPopup);
}

}  // namespace runmat::content
