/*
 * Builds the object trees of the popup frame and of the confirmation popup, and registers both
 * builders as templates. Each builder creates its nodes under a given parent, stores pointers to
 * them in the dialog component's fields and returns the root. The popup's animation finds its
 * target by the node name "Frame" and fades it through the CanvasGroup there, so the builder and
 * PopupAnimator must agree on both. All popups share one animator controller.
 */
#include "content/ToolkitTemplates.h"

#include <memory>

#include "content/Palette.h"
#include "content/SpriteSet.h"
#include "content/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "uikit/buttons/ButtonTransitionAsset.h"
#include "uikit/dialogs/ConfirmationPopup.h"
#include "uikit/dialogs/PopUpDialog.h"

namespace runmat::content {

namespace {

namespace pal = palette;
using eng::RectTransform;
using eng::Vec2;

RectTransform& Rect(eng::SceneObject* o) {
    return UiBuild::Rect(o);
}
eng::SceneObject* Node(eng::World& w, const char* name, eng::Transform* parent, Vec2 min, Vec2 max,
                       Vec2 offsetMin = Vec2(0.0f), Vec2 offsetMax = Vec2(0.0f)) {
    return UiBuild::Node(w, name, parent, min, max, offsetMin, offsetMax);
}
eng::SceneObject* Stretched(eng::World& w, const char* name, eng::Transform* parent) {
    return UiBuild::Stretched(w, name, parent);
}
eng::Image* AddImage(eng::World& w, eng::SceneObject* o, const char* sprite, eng::Color color) {
    return UiBuild::AddImage(w, o, sprite, color);
}
eng::Text* AddText(eng::SceneObject* o, int size, eng::Color color, bool bold) {
    return UiBuild::AddText(o, size, color, bold);
}
// A null label is passed on as an empty string.
CustomButton* MakeButton(eng::World& w, const char* name, eng::Transform* parent, Vec2 min,
                         Vec2 max, const char* sprite, const char* label) {
    return UiBuild::MakeButton(w, name, parent, min, max, sprite, label ? label : "");
}

// Opens with a quick scale-and-fade of the frame; closing plays it backwards
// and ends with an event that closes the dialog at once.
std::shared_ptr<eng::AnimatorController> PopupAnimator() {
    // Made on first use and shared from then on. That works because the setters below receive the
    // object to change and capture nothing of a particular dialog.
    static const std::shared_ptr<eng::AnimatorController> controller = [] {
        // Makes one clip that drives scale and alpha of the "Frame" child over the same length.
        // Renaming that node in BuildPopupDialog would leave both bindings without their target.
        auto frameLook = [](float fromScale, float toScale, float fromAlpha, float toAlpha,
                            float length) {
            auto clip = std::make_shared<eng::AnimatorClip>();
            clip->length = length;
            clip->bindings.push_back({"Frame",
                                      eng::Curve::EaseInOut(0.0f, fromScale, length, toScale),
                                      [](eng::SceneObject& o, float v) {
                                          o.transform().SetLocalScale({v, v, 1.0f});
                                      }});
            clip->bindings.push_back({"Frame", eng::Curve::Linear(0.0f, fromAlpha, length, toAlpha),
                                      [](eng::SceneObject& o, float v) {
                                          // A frame without a CanvasGroup still scales but does
                                          // not fade.
                                          if (auto* g = o.GetComponent<eng::CanvasGroup>())
                                              g->SetAlpha(v);
                                      }});
            return clip;
        };
        auto c = std::make_shared<eng::AnimatorController>();
        // The flag starts at 1, that is true, so a new dialog stays in its open state until the
        // flag is cleared.
        c->parameters = {{PopUpDialog::OpenCloseAnimKey, eng::AnimatorParameterType::Bool, 1.0f}};
        auto open = frameLook(0.85f, 1.0f, 0.0f, 1.0f, 0.2f);
        open->name = "Open";
        // The opening's values in reverse, in 0.15 instead of 0.2 seconds.
        auto close = frameLook(1.0f, 0.85f, 1.0f, 0.0f, 0.15f);
        close->name = "Closing";
        // The event time equals the clip's length, so the frame has faded out when it fires.
        // Change both together: an earlier event would cut the fade short, and a later one would
        // lie past the clip's end.
        close->events.push_back({0.15f, "CloseImmediate"});
        c->states = {{"Open", open}, {"Closing", close}};
        // IfNot takes this transition when the flag is false. There is no way back from "Closing",
        // so setting the flag again does not reopen the dialog through this controller.
        c->transitions = {{"Open",
                           "Closing",
                           {{PopUpDialog::OpenCloseAnimKey, eng::AnimatorCondition::Mode::IfNot}}}};
        return c;
    }();
    return controller;
}

// The children are added from back to front: darkener, tap area, side areas, frame, and last the
// place for child popups. Keep that order when adding nodes.
eng::SceneObject* BuildPopupDialog(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = Stretched(w, "PopupDialog", parent);
    auto* d = root->AddComponent<PopUpDialog>();

    eng::SceneObject* darkener = Stretched(w, "Darkener", &root->transform());
    AddImage(w, darkener, nullptr, pal::Darkener);
    d->bgDarkener = darkener;

    eng::SceneObject* behind = Stretched(w, "BehindPopup", &root->transform());
    // The colour is zero, so nothing shows; the image is there to give the button behind the frame
    // an area.
    AddImage(w, behind, nullptr, eng::Color(0.0f));
    d->btnBehindPopup = behind->AddComponent<eng::Button>();

    eng::SceneObject* areas = Stretched(w, "Areas", &root->transform());
    // The areas end where the frame begins, at 0.24 and 0.64 of the height, so these anchors and
    // the frame's must change together. On a 1000 unit high parent the frame takes 240 to 640.
    eng::SceneObject* below = Node(w, "BelowArea", &areas->transform(), {0, 0}, {1, 0.24f});
    eng::SceneObject* above = Node(w, "AboveArea", &areas->transform(), {0, 0.64f}, {1, 1});
    d->belowPopupAreaRoot = &Rect(below);
    d->abovePopupAreaRoot = &Rect(above);
    d->belowPopupObjectParent = &Rect(Stretched(w, "BelowObjects", &below->transform()));
    d->abovePopupObjectParent = &Rect(Stretched(w, "AboveObjects", &above->transform()));

    eng::SceneObject* frame = Node(w, "Frame", &root->transform(), {0.1f, 0.24f}, {0.9f, 0.64f});
    // Needed by the animation, which sets the alpha of the whole frame through this group.
    frame->AddComponent<eng::CanvasGroup>();
    AddImage(w, frame, "Sprites/Panel", pal::White);
    d->popupFrame = &Rect(frame);
    d->popupBackground = frame->AddComponent<eng::Button>();

    eng::SceneObject* bgParent =
        Node(w, "BackgroundImageParent", &frame->transform(), {0, 0}, {1, 1}, {8, 12}, {-8, -8});
    // The picture below envelops its parent, so it can be larger than the parent in one direction;
    // the mask cuts off what sticks out.
    bgParent->AddComponent<eng::RectMask2D>();
    d->backgroundImageParent = bgParent;
    eng::SceneObject* bg = Stretched(w, "BackgroundImage", &bgParent->transform());
    d->backgroundImage = AddImage(w, bg, nullptr, pal::White);
    // Taps on the picture should reach the frame's own button.
    d->backgroundImage->raycastTarget = false;
    d->backgroundAspectFitter = bg->AddComponent<eng::AspectRatioFitter>();
    d->backgroundAspectFitter->SetAspectMode(eng::AspectRatioFitter::AspectMode::EnvelopeParent);
    // Hidden at first, since the image has no sprite yet.
    bgParent->SetActive(false);

    // Content keeps 32 units from the sides and bottom and 140 from the top. The title area ends
    // 130 below the top, which leaves 10 units between them.
    d->popupParent =
        &Rect(Node(w, "PopupParent", &frame->transform(), {0, 0}, {1, 1}, {32, 32}, {-32, -140}));

    eng::SceneObject* titleArea =
        Node(w, "TitleArea", &frame->transform(), {0, 1}, {1, 1}, {120, -130}, {-120, -20});
    d->titleText = AddText(titleArea, 64, pal::Ink, true);
    d->titleObjectParent = &Rect(Stretched(w, "TitleObjects", &titleArea->transform()));

    // Both anchors are the frame's top right corner, so the button does not stretch with the frame
    // and needs the explicit size below.
    eng::SceneObject* close = Node(w, "CloseButton", &frame->transform(), {1, 1}, {1, 1});
    Rect(close).SetSizeDelta({110, 110});
    Rect(close).SetAnchoredPosition({-30, -30});
    AddImage(w, close, "Sprites/ButtonRound", pal::White);
    auto* closeButton = close->AddComponent<CustomButton>();
    eng::SceneObject* cross =
        Node(w, "Cross", &close->transform(), {0, 0}, {1, 1}, {18, 18}, {-18, -18});
    AddImage(w, cross, "Sprites/Cross", pal::White)->raycastTarget = false;
    // The lambda is called on the spot and its result stored: while pressed, the button's scale
    // factor is 0.9, so 110 units look like 99.
    close->AddComponent<ButtonTransitionAsset>()->pressedState = [] {
        auto s = std::make_shared<ButtonTransitionStateAsset>();
        s->scaleFactor = 0.9f;
        return s;
    }();
    d->closeButton = closeButton;

    d->childPopupDialogParent = &Rect(Stretched(w, "ChildPopups", &root->transform()));

    auto* animator = root->AddComponent<eng::Animator>();
    animator->controller = PopupAnimator();
    d->animator = animator;
    return root;
}

// Fills its parent and has no frame or close button of its own. The question takes the upper part
// from 0.35, the two buttons share the strip from 0.04 to 0.28, and a gap of 0.06 of the width
// separates them.
eng::SceneObject* BuildConfirmationPopup(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = Stretched(w, "ConfirmationPopup", parent);
    auto* p = root->AddComponent<ConfirmationPopup>();
    eng::SceneObject* question =
        Node(w, "Question", &root->transform(), {0.05f, 0.35f}, {0.95f, 0.95f});
    p->questionText = AddText(question, 56, pal::Ink, false);
    p->btnCancel = MakeButton(w, "CancelButton", &root->transform(), {0.04f, 0.04f}, {0.47f, 0.28f},
                              "Sprites/ButtonDanger", "Cancel");
    p->btnConfirm = MakeButton(w, "ConfirmButton", &root->transform(), {0.53f, 0.04f},
                               {0.96f, 0.28f}, "Sprites/ButtonPrimary", "OK");
    return root;
}

}  // namespace

// Hands over the builder functions only. The second path comes from the ConfirmationPopup class,
// so code that opens the popup can use the same constant.
void RegisterToolkitTemplates(eng::World& world) {
    world.resources().RegisterTemplate("Dialogs/PopupDialog", BuildPopupDialog);
    world.resources().RegisterTemplate(ConfirmationPopup::Path, BuildConfirmationPopup);
}

}  // namespace runmat::content
