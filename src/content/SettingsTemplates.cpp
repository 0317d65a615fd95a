/*
 * Builds the settings, video loading, username and chat interfaces in code, along with the menu's
 * side bar and free-coins button. The dialogs, popups and chat rows are registered as templates
 * and built on demand by path, while the side bar and coin button are built directly by their
 * caller. In both cases the builder lays out child objects by anchor fractions of their parent and
 * then hands pointers to them to the component that drives them. The chat is built in two stages:
 * its dialog holds an empty list and the path of the row template that fills it.
 */
#include "content/SettingsTemplates.h"

#include <string>

#include "content/DialogCard.h"
#include "content/Palette.h"
#include "content/SpriteSet.h"
#include "content/UiBuild.h"
#include "engine/core/World.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/settings/ChatDialog.h"
#include "screens/settings/FakeChatElement.h"
#include "screens/settings/FakeChatUI.h"
#include "screens/settings/FreeCoinsButton.h"
#include "screens/settings/LoadingDialog.h"
#include "screens/settings/MenuSideBar.h"
#include "screens/settings/SettingsPopup.h"
#include "screens/settings/UIOption.h"
#include "screens/settings/UsernamePopup.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/SpriteOverrider.h"
#include "uikit/buttons/ToggleButton.h"

namespace runmat::content {

namespace {

namespace pal = palette;
using eng::Vec2;
using UI = UiBuild;

// Row height in canvas units. BuildChatRow applies it and the chat list's layout leaves it alone,
// so this value alone decides how tall a message is.
constexpr float kChatRowHeight = 150.0f;
constexpr const char* kChatNames[] = {"SpeedyGonzo", "BeltQueen", "vanlife88", "Turbo_Tina",
                                      "Mr Bumper",   "Skidmark",  "LaneLord",  "CoinCollector",
                                      "NitroNina",   "gg_wheels"};

// One switch row: the state icon, the option's name and an On/Off toggle.
UIOption* BuildOption(eng::World& w, eng::Transform* parent, const std::string& name,
                      const std::string& label, float minY, float maxY) {
    eng::SceneObject* row = UI::Node(w, name, parent, {0.0f, minY}, {1.0f, maxY});
    auto* option = row->AddComponent<UIOption>();

    eng::SceneObject* icon = UI::Node(w, "Icon", &row->transform(), {0.0f, 0.5f}, {0.0f, 0.5f});
    // The anchors meet at one point on the row's left edge, so the size delta is the icon's full
    // size. Centred 70 from that edge, it covers 15 to 125.
    UI::Rect(icon).SetSizeDelta({110, 110});
    UI::Rect(icon).SetAnchoredPosition({70, 0});
    eng::Image* iconImage = UI::AddImage(w, icon, "Sprites/Tick", pal::Primary);
    iconImage->SetPreserveAspect(true);
    auto* overrider = icon->AddComponent<SpriteOverrider>();
    overrider->image = iconImage;
    // The image itself holds the tick; the cross is what the overrider puts in its place, so the
    // option can change its state icon without loading a sprite.
    overrider->overrideSprite = LoadSprite(w, "Sprites/Cross");
    option->iconOverrider = overrider;

    UI::Label(w, "Name", &row->transform(), {0.0f, 0.0f}, {0.6f, 1.0f}, 56, pal::Ink, true)
        ->SetText(label);

    // Two views swapped by the toggle: a green "On" and a grey "Off", both
    // named after the option so either is the switch a player presses.
    CustomButton* on = UI::MakeButton(w, name + "Toggle", &row->transform(), {0.6f, 0.05f},
                                      {1.0f, 0.95f}, "Sprites/ButtonPrimary", "On");
    CustomButton* off = UI::MakeButton(w, name + "Toggle", &row->transform(), {0.6f, 0.05f},
                                       {1.0f, 0.95f}, "Sprites/ButtonDisabled", "Off");
    off->buttonLabel()->SetColor(pal::Ink);
    auto* toggle = row->AddComponent<ToggleButton>();
    // In this mode the toggle works on whole objects. The two buttons fill the same rectangle, so
    // just one of them may be visible at a time: "On" when selected, "Off" when not.
    toggle->toggleButtonMode = ToggleButtonMode::SceneObject;
    toggle->selectedView = &UI::Rect(&on->gameObject());
    toggle->deselectedView = &UI::Rect(&off->gameObject());
    option->optionToggle = toggle;
    return option;
}

// Adds no backdrop or card of its own and simply fills its parent. The bands run from top to
// bottom: sound 0.96 to 0.68, music 0.64 to 0.36, button 0.28 to 0.02. Another option row means
// dividing the height anew.
eng::SceneObject* BuildSettingsPopup(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "SettingsPopup", parent);
    auto* popup = root->AddComponent<SettingsPopup>();
    popup->soundOption = BuildOption(w, &root->transform(), "SoundOption", "Sound", 0.68f, 0.96f);
    popup->musicOption = BuildOption(w, &root->transform(), "MusicOption", "Music", 0.36f, 0.64f);
    popup->closeButton = UI::MakeButton(w, "SettingsCloseButton", &root->transform(), {0.2f, 0.02f},
                                        {0.8f, 0.28f}, "Sprites/ButtonPrimary", "Done");
    return root;
}

eng::SceneObject* BuildLoading(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "LoadingDialog", parent);
    // The darkener goes on the root, so it covers the whole parent and not just the card.
    UI::AddImage(w, root, nullptr, pal::Darkener);
    root->AddComponent<LoadingDialog>();
    eng::SceneObject* card =
        UI::Node(w, "Card", &root->transform(), {0.15f, 0.42f}, {0.85f, 0.58f});
    UI::AddImage(w, card, "Sprites/Panel", pal::White);
    eng::SceneObject* icon = UI::Node(w, "Icon", &card->transform(), {0.06f, 0.2f}, {0.26f, 0.8f});
    UI::AddImage(w, icon, "Sprites/Video", pal::White)->SetPreserveAspect(true);
    UI::Label(w, "Text", &card->transform(), {0.28f, 0.1f}, {0.95f, 0.9f}, 64, pal::Ink, true)
        ->SetText("Loading video...");
    return root;
}

eng::SceneObject* BuildUsernamePopup(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "UsernamePopup", parent);
    auto* popup = root->AddComponent<UsernamePopup>();
    eng::SceneObject* field =
        UI::Node(w, "NameField", &root->transform(), {0.02f, 0.66f}, {0.98f, 0.98f});
    UI::AddImage(w, field, "Sprites/PanelDark", pal::White);
    popup->nameField = field->AddComponent<eng::InputField>();
    eng::Text* text = UI::Label(w, "Text", &field->transform(), {0.05f, 0.0f}, {0.95f, 1.0f}, 60,
                                pal::White, true);
    // The input field draws nothing by itself; it needs this label to show what is typed.
    popup->nameField->textComponent = text;
    popup->messageText = UI::Label(w, "Message", &root->transform(), {0.02f, 0.4f}, {0.98f, 0.64f},
                                   40, pal::DangerDark, true);
    popup->okButton = UI::MakeButton(w, "ConfirmNameButton", &root->transform(), {0.2f, 0.02f},
                                     {0.8f, 0.36f}, "Sprites/ButtonPrimary", "OK");
    // The raw pointer is good for as long as the button can be pressed, because the button is a
    // descendant of the object that holds the popup.
    popup->okButton->onClick.AddListener([popup] { popup->Confirm(); });
    return root;
}

eng::SceneObject* BuildChatRow(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Node(w, "ChatRow", parent, {0, 1}, {1, 1});
    // The anchors span the parent's width but have no height between them, so the size delta adds
    // nothing to the width and supplies the full 150 of height.
    UI::Rect(root).SetSizeDelta({0, kChatRowHeight});
    auto* row = root->AddComponent<FakeChatElement>();
    row->rectTransform = &UI::Rect(root);
    // The offsets keep 150 free on the left for the avatar and 8 above and below, leaving a bubble
    // 134 high. The avatar, 120 wide and centred at 66, ends at 126, so 24 remain between the two.
    eng::SceneObject* bubble =
        UI::Node(w, "Bubble", &root->transform(), {0, 0}, {1, 1}, {150, 8}, {0, -8});
    UI::AddImage(w, bubble, "Sprites/Panel", pal::White);
    eng::SceneObject* avatar = UI::Node(w, "Avatar", &root->transform(), {0, 0.5f}, {0, 0.5f});
    UI::Rect(avatar).SetSizeDelta({120, 120});
    UI::Rect(avatar).SetAnchoredPosition({66, 0});
    row->profileImg = UI::AddImage(w, avatar, "Sprites/ButtonDisabled", pal::Secondary);
    row->initialText =
        UI::Label(w, "Initial", &avatar->transform(), {0, 0}, {1, 1}, 64, pal::White, true);
    row->nameText = UI::Label(w, "Name", &bubble->transform(), {0.04f, 0.55f}, {0.96f, 0.95f}, 40,
                              pal::SecondaryDark, true);
    row->nameText->SetAlignment(eng::TextAnchor::MiddleLeft);
    row->messageText = UI::Label(w, "Message", &bubble->transform(), {0.04f, 0.05f}, {0.96f, 0.58f},
                                 44, pal::Ink, false);
    row->messageText->SetAlignment(eng::TextAnchor::MiddleLeft);
    return root;
}

eng::SceneObject* BuildChatDialog(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "ChatDialog", parent);
    auto* dialog = root->AddComponent<ChatDialog>();
    eng::SceneObject* card = DialogCard(w, root, "Live chat");

    eng::SceneObject* mask =
        UI::Node(w, "ChatWindow", &card->transform(), {0.03f, 0.14f}, {0.97f, 0.9f});
    UI::AddImage(w, mask, "Sprites/PanelDark", pal::White);
    mask->AddComponent<eng::RectMask2D>();
    // The rows recycle once above the window's top edge, where its pivot sits.
    UI::Rect(mask).SetPivot({0.5f, 1.0f});
    // Anchors and pivot both sit on the window's bottom edge, so the list grows upwards from there
    // as rows are added. Older messages are pushed towards the top, where the mask cuts them off.
    // With the pivot at the top, the list would grow down and out of sight.
    eng::SceneObject* list = UI::Node(w, "Messages", &mask->transform(), {0, 0}, {1, 0});
    UI::Rect(list).SetPivot({0.5f, 0.0f});
    auto* layout = list->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = 12.0f;
    layout->childForceExpandHeight = false;
    layout->childControlWidth = true;
    // Rows keep the height they were built with; only their width is fitted to the list.
    layout->childControlHeight = false;
    layout->childAlignment = eng::TextAnchor::LowerCenter;
    layout->SetPadding({16, 16, 16, 16});
    // The list starts with no height, and the fitter sets it from the layout's content. Three rows
    // give 3 * 150 + 2 * 12 of spacing + 32 of padding = 506.
    auto* fitter = list->AddComponent<eng::ContentSizeFitter>();
    fitter->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;

    auto* chat = mask->AddComponent<FakeChatUI>();
    chat->messageElementParent = &UI::Rect(list);
    chat->maskTransform = &UI::Rect(mask);
    // Rows are named by path and not built here, so the row template has to be registered before
    // the chat creates its first message.
    chat->chatElementTemplate = kChatRowPath;
    chat->timeBetweenMessages = {0.8f, 2.5f};
    // The users differ only in name; they share one picture.
    for (const char* name : kChatNames)
        chat->settings.users.push_back({LoadSprite(w, "Sprites/ButtonDisabled"), name});
    dialog->chat = chat;
    dialog->closeButton = UI::MakeButton(w, "ChatCloseButton", &card->transform(), {0.25f, 0.02f},
                                         {0.75f, 0.11f}, "Sprites/ButtonDanger", "Close");
    return root;
}

}  // namespace

// The corners are fractions of the parent, so the caller decides the place and size. The component
// sits on the button's own object and the two share its lifetime.
FreeCoinsButton* BuildFreeCoinsButton(eng::World& w, eng::Transform* parent, float minX, float minY,
                                      float maxX, float maxY) {
    CustomButton* button =
        UI::MakeButton(w, "FreeCoinsButton", parent, {minX, minY}, {maxX, maxY},
                       "Sprites/ButtonSecondary", FreeCoinsButton::freeCoinsActive);
    if (eng::Text* label = button->buttonLabel()) label->SetResizeTextMaxSize(44);
    auto* free = button->gameObject().AddComponent<FreeCoinsButton>();
    free->freeCoinsButton = button;
    return free;
}

MenuSideBar* BuildMenuSideBar(eng::World& w, eng::Transform* menuRoot) {
    eng::SceneObject* root = UI::Stretched(w, "MenuSideBar", menuRoot);
    auto* bar = root->AddComponent<MenuSideBar>();
    // The bar gets its own stretched object, so it needs this pointer to reach the menu it belongs
    // to.
    bar->menuRoot = &menuRoot->gameObject();
    struct Entry {
        const char* name;
        const char* label;
        const char* sprite;
        float minX;
        int row;
        void (MenuSideBar::*open)();
    };
    constexpr const char* kSprite = "Sprites/ButtonSecondary";
    // One line per button: object name, label, sprite, left edge, row from the top, and the method
    // a press calls. A new button needs a line here and a free place in the grid.
    const Entry entries[] = {
        {"CarsButton", "Cars", kSprite, 0.03f, 0, &MenuSideBar::OpenCarShop},
        {"TrackShopButton", "Paint", kSprite, 0.03f, 1, &MenuSideBar::OpenTrackShop},
        {"SettingsButton", "Options", kSprite, 0.73f, 0, &MenuSideBar::OpenSettings},
        {"ChatButton", "Chat", kSprite, 0.73f, 1, &MenuSideBar::OpenChat},
    };
    for (const Entry& e : entries) {
        // Rows above the menu's card, 144 px high on the reference canvas.
        const float top = 0.875f - 0.085f * static_cast<float>(e.row);
        // Row 0 spans 0.8 to 0.875 of the height and row 1 spans 0.715 to 0.79, which leaves a gap
        // of 0.01. The columns run from 0.03 to 0.27 and from 0.73 to 0.97.
        CustomButton* b = UI::MakeButton(w, e.name, &root->transform(), {e.minX, top - 0.075f},
                                         {e.minX + 0.24f, top}, e.sprite, e.label);
        if (eng::Text* label = b->buttonLabel()) label->SetResizeTextMaxSize(46);
        // The method pointer is copied into the closure. The entries array is local and gone once
        // this function returns, so capturing e by reference would leave the button reading dead
        // memory when pressed.
        b->onClick.AddListener(bar, [bar, open = e.open] { (bar->*open)(); });
    }
    // Fills the space between the two columns on the level of row 0, with 0.02 to spare on either
    // side.
    BuildFreeCoinsButton(w, &root->transform(), 0.29f, 0.8f, 0.71f, 0.875f);
    return bar;
}

void RegisterSettingsTemplates(eng::World& world) {
    auto& resources = world.resources();
    resources.RegisterTemplate(SettingsPopup::Path, BuildSettingsPopup);
    resources.RegisterTemplate(LoadingDialog::Path, BuildLoading);
    resources.RegisterTemplate(UsernamePopup::Path, BuildUsernamePopup);
    resources.RegisterTemplate(ChatDialog::Path, BuildChatDialog);
    // The chat row is no dialog and has no class path, so this constant is the link: the chat
    // dialog hands the same one to its chat component.
    resources.RegisterTemplate(kChatRowPath, BuildChatRow);
}

}  // namespace runmat::content
