/*
 * Runs the life of a popup frame: it clones a popup from its template, fits the frame around it,
 * moves its decorations into place and closes along with it. Requests that come too early go
 * through a routine that prepares the frame, waits, and then uses the same immediate opening path
 * as the others. The frame and its popup are tied by a close action: closing the popup runs that
 * action, which closes the frame. Replacing a popup must therefore undo the tie first.
 */
#include "uikit/dialogs/PopUpDialog.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "uikit/dialogs/GameShared.h"

namespace runmat {

// The time taken here is what the opening guard is measured from, so early requests depend on
// Awake having run.
void PopUpDialog::Awake() {
    BindHandlers();
    timeDialogOpened = world().time().time;
    isClosing_ = false;
}

void PopUpDialog::OnDestroy() {
    isClosing_ = true;
    UIDialog::OnDestroy();
}

void PopUpDialog::BindHandlers() {
    if (closeButton) closeButton->onClick.AddListener(this, [this] { OnCloseClicked(); });
    if (btnBehindPopup)
        btnBehindPopup->onClick.AddListener(this, [this] { OnBehindPopupClicked(); });
    if (popupBackground)
        popupBackground->onClick.AddListener(this, [this] { OnPopupBackgroundClicked(); });
}

// Removes every listener on the three buttons, including ones added by other code, and
// RestoreUserClose brings back just the frame's own.
void PopUpDialog::DisableUserClose() {
    for (auto* b : {closeButton.get(), btnBehindPopup.get(), popupBackground.get()}) {
        if (b) b->onClick.RemoveAllListeners();
    }
}

void PopUpDialog::RestoreUserClose() {
    // Clearing first keeps repeated calls from binding a handler twice, which would run it twice
    // per click.
    DisableUserClose();
    BindHandlers();
}

// With an animator this only starts the closing; the object stays until the animation event
// arrives, and isClosing reports true in between.
void PopUpDialog::Close() {
    if (!animator) {
        CloseImmediate();
        return;
    }
    animator->SetBool(OpenCloseAnimKey, false);
    isClosing_ = true;
}

void PopUpDialog::OnAnimationEvent(const std::string& functionName) {
    if (functionName == "CloseImmediate") CloseImmediate();
}

void PopUpDialog::InitDependencies() {
    // A filled list means the canvas groups and faders were already added, so a second call must
    // not add another set.
    if (!faders.empty()) return;
    for (auto* parent :
         {popupParent.get(), abovePopupObjectParent.get(), belowPopupObjectParent.get()}) {
        if (!parent) continue;
        eng::SceneObject& o = parent->gameObject();
        auto* group = o.AddComponent<eng::CanvasGroup>();
        auto* fader = o.AddComponent<GUIFader>();
        fader->canvasGroup = group;
        fader->SetDefaultFadeTime(popupFadeInTime);
        faders.emplace_back(fader);
    }
}

UIPopup* PopUpDialog::ResolveTemplate(const std::string& path) {
    eng::SceneObject* proto = GameShared::templatePool().LoadTemplate(world(), path);
    return proto ? proto->GetComponent<UIPopup>() : nullptr;
}

UIPopup* PopUpDialog::OpenPopupImmediate(const std::string& popupPath, bool withoutBackground) {
    UIPopup* tpl = ResolveTemplate(popupPath);
    if (!tpl) throw std::runtime_error("no popup template at \"" + popupPath + "\"");
    return OpenPopupImmediate(tpl, withoutBackground);
}

void PopUpDialog::MoveInto(const std::vector<eng::Ref<eng::RectTransform>>& objects,
                           eng::RectTransform& parent) {
    for (const auto& o : objects) {
        if (!o) continue;
        o->gameObject().SetActive(true);
        // Passing false drops the old world position, and Stretch then fits the object to its new
        // parent.
        o->SetParent(&parent, false);
        o->Stretch();
    }
}

// Returns null when the template, the parent or the clone's popup component is missing. The
// current popup is replaced only after the new clone has proved usable, so such a failure leaves
// it in place.
UIPopup* PopUpDialog::OpenPopupImmediate(UIPopup* popupTemplate, bool withoutBackground) {
    if (bgDarkener) {
        if (withoutBackground)
            bgDarkener->SetActive(false);
        else if (!bgDarkener->activeSelf())
            bgDarkener->SetActive(true);
    }
    if (!popupTemplate || !popupParent) return nullptr;
    eng::SceneObject* clone =
        world().Instantiate(popupTemplate->gameObject(), &popupParent->transform());
    UIPopup* popup = clone ? clone->GetComponent<UIPopup>() : nullptr;
    if (!popup) return nullptr;

    if (eng::Ref<UIPopup> old = currentPopup) {
        // The frame's own action has to go before Close runs the rest, or replacing the popup
        // would close the whole frame.
        old->RemoveCloseAction(closeActionId_);
        old->Close();
        // A close action may already have destroyed the old popup, hence the second test.
        if (old) world().Destroy(&old->gameObject());
        currentPopup.Reset();
        // Decorations were moved out of the old popup when it opened, so destroying the popup does
        // not remove them and these parents must be emptied separately.
        for (auto* parent : {titleObjectParent.get(), belowPopupObjectParent.get(),
                             abovePopupObjectParent.get()}) {
            if (!parent) continue;
            for (eng::Transform* child : parent->children())
                world().Destroy(&child->gameObject());
        }
    }

    closeActionId_ = popup->AddCloseAction([self = eng::Ref<PopUpDialog>(this)] {
        if (self) self->OnClosedFromWithinPopup();
    });
    currentPopup = popup;
    popup->transform().SetParent(&popupParent->transform(), false);
    popup->SetUpdateTitleCallback([self = eng::Ref<PopUpDialog>(this)] {
        if (self) self->UpdateTitle();
    });

    // A negative centre means the popup has no preference, so the base value of -1 selects the
    // frame's 0.4 while 0 is a real choice that puts the frame at the bottom.
    float center =
        popup->verticalPopupCenter() >= 0.0f ? popup->verticalPopupCenter() : verticalPopupCenter;
    SetPopupSize(popup->width(), popup->height(), center);
    if (titleText) titleText->SetText(popup->GetTitleText());
    SetBackgroundImage(popup);

    if (closeButton) closeButton->gameObject().SetActive(popup->HasCloseButton());
    if (btnBehindPopup) btnBehindPopup->SetInteractable(popup->CloseOnClickBehindPopup());

    if (titleObjectParent && !popup->titleObjects.empty())
        MoveInto(popup->titleObjects, *titleObjectParent);
    // Decorations with no parent in this frame are destroyed, since they would otherwise stay
    // inside the popup's own panel.
    auto place = [&](const std::vector<eng::Ref<eng::RectTransform>>& objects,
                     const eng::Ref<eng::RectTransform>& parent) {
        if (parent) {
            MoveInto(objects, *parent);
            return;
        }
        for (const auto& o : objects) {
            if (o) world().Destroy(&o->gameObject());
        }
    };
    place(popup->belowPopupObjects, belowPopupObjectParent);
    place(popup->abovePopupObjects, abovePopupObjectParent);
    return popup;
}

// Converts a height given in the space of popupFrame's parent into the space that
// abovePopupAreaRoot is anchored in, one ancestor at a time. For an ancestor anchored from 0.2 to
// 0.8, a y of 0.25 becomes 0.2 + 0.25 * 0.6 = 0.35. Only anchors are counted, not pixel offsets,
// and the climb ends at this dialog or at a node that is not a RectTransform.
float PopUpDialog::WalkUp(float y) {
    eng::Transform* stop = abovePopupAreaRoot ? abovePopupAreaRoot->parent() : nullptr;
    for (eng::Transform* node = popupFrame->parent(); node && node != stop && node != &transform();
         node = node->parent()) {
        auto* rt = dynamic_cast<eng::RectTransform*>(node);
        if (!rt) break;
        y = eng::Mathf::LerpUnclamped(rt->anchorMin().y, rt->anchorMax().y, y);
    }
    return y;
}

void PopUpDialog::SetPopupSize(float width, float height, float c) {
    if (!popupFrame) return;
    float m = (1.0f - width) * 0.5f;
    popupFrame->SetAnchors({m, (1.0f - height) * c},
                           {1.0f - m, 1.0f - (1.0f - height) * (1.0f - c)});
    // The lower area ends where the frame begins and the upper one starts where it ends, so
    // decorations keep clear of the popup at each size.
    if (belowPopupAreaRoot) {
        eng::Vec2 max = belowPopupAreaRoot->anchorMax();
        max.y = WalkUp(popupFrame->anchorMin().y);
        belowPopupAreaRoot->SetAnchorMax(max);
    }
    if (abovePopupAreaRoot) {
        eng::Vec2 min = abovePopupAreaRoot->anchorMin();
        min.y = WalkUp(popupFrame->anchorMax().y);
        abovePopupAreaRoot->SetAnchorMin(min);
    }
}

void PopUpDialog::SetBackgroundImage(UIPopup* popup) {
    bool has = popup && popup->backgroundImage;
    if (backgroundImageParent) backgroundImageParent->SetActive(has);
    if (has && backgroundImage) {
        backgroundImage->SetSprite(popup->backgroundImage);
        eng::Vec2 size = popup->backgroundImage->size();
        // The height test avoids a division by zero for an empty picture.
        if (backgroundAspectFitter && size.y > 0.0f)
            backgroundAspectFitter->SetAspectRatio(size.x / size.y);
    }
    // Masked graphics are moved even when the popup has no picture of its own.
    if (!popup || !backgroundImage) return;
    for (const auto& g : popup->maskedBackgroundGraphics) {
        if (g) g->transform().SetParent(&backgroundImage->transform(), false);
    }
}

void PopUpDialog::UpdateTitle() {
    if (currentPopup && titleText) titleText->SetText(currentPopup->GetTitleText());
}

// Null only clears the link; a former child keeps its parent transform and its child flag.
void PopUpDialog::SetPopupAsChild(PopUpDialog* child) {
    m_ChildPopup = child;
    if (!child) return;
    if (childPopupDialogParent)
        child->transform().SetParent(&childPopupDialogParent->transform(), false);
    child->isChild_ = true;
}

void PopUpDialog::CloseChildren() {
    if (m_ChildPopup) m_ChildPopup->Close();
}

// Runs the action at once if a popup is present; otherwise it is queued for OpenPopupDelayed to
// run.
void PopUpDialog::GetPopupWhenOpened(std::function<void(UIPopup*)> action) {
    if (currentPopup) {
        if (action) action(currentPopup.get());
        return;
    }
    onOpenedCallbacks.push_back(std::move(action));
}

void PopUpDialog::OnClosedFromWithinPopup() {
    Close();
}

void PopUpDialog::OpenPopupByPath(const std::string& path, TypeCheck isT, Callback cb) {
    double elapsed = world().time().time - timeDialogOpened;
    if (elapsed < PopupOpeningDelayTime) {
        // The newest request by path wins, so two waiting routines cannot open popups one after
        // the other.
        if (pendingOpen_) StopRoutine(pendingOpen_);
        // Resolving before the wait lets a bad path throw to the caller rather than inside the
        // routine.
        UIPopup* tpl = ResolveTemplate(path);
        if (!tpl) throw std::runtime_error("no popup template at \"" + path + "\"");
        pendingOpen_ =
            StartRoutine(OpenPopupDelayed(tpl, static_cast<float>(PopupOpeningDelayTime - elapsed),
                                          std::move(isT), std::move(cb), true));
        return;
    }
    UIPopup* popup = OpenPopupImmediate(path, false);
    if (cb) cb(isT(popup) ? popup : nullptr);
}

void PopUpDialog::OpenPopupByTemplate(UIPopup* tpl, TypeCheck isT, Callback cb) {
    double elapsed = world().time().time - timeDialogOpened;
    if (elapsed < PopupOpeningDelayTime) {
        // This routine is not recorded, so isPopupOpening stays unaffected and a later request by
        // path does not stop it.
        StartRoutine(OpenPopupDelayed(tpl, static_cast<float>(PopupOpeningDelayTime - elapsed),
                                      std::move(isT), std::move(cb), false));
        return;
    }
    UIPopup* popup = OpenPopupImmediate(tpl, false);
    if (cb) cb(isT(popup) ? popup : nullptr);
}

eng::Routine PopUpDialog::OpenPopupDelayed(eng::Ref<UIPopup> tpl, float delayTime, TypeCheck isT,
                                           Callback cb, bool recorded) {
    // The template alone supplies the size and button settings, so the frame can animate open in
    // its final shape before the popup exists.
    if (tpl) {
        if (closeButton) closeButton->gameObject().SetActive(tpl->HasCloseButton());
        if (btnBehindPopup) btnBehindPopup->SetInteractable(tpl->CloseOnClickBehindPopup());
        float c =
            tpl->verticalPopupCenter() >= 0.0f ? tpl->verticalPopupCenter() : verticalPopupCenter;
        SetPopupSize(tpl->width(), tpl->height(), c);
    }
    if (titleText) titleText->SetText("");
    for (auto& f : faders) {
        // Zero time hides the content at once, so that it can fade in later.
        if (f) f->SetVisible(false, 0.0f);
    }
    if (backgroundImageParent) backgroundImageParent->SetActive(false);

    co_await eng::Wait(delayTime);
    co_await eng::NextFrame();

    UIPopup* popup = OpenPopupImmediate(tpl.get(), false);
    if (!isT(popup)) {
        // The caller returned long ago, so a wrong type is logged and its callback is not called.
        eng::Log::Exception("the opened popup is not of the requested type");
        if (recorded) pendingOpen_ = {};
        co_return;
    }
    if (cb) cb(popup);
    // The list is emptied before the calls, so an action that queues another one does not change
    // the vector being walked.
    auto callbacks = std::move(onOpenedCallbacks);
    onOpenedCallbacks.clear();
    for (auto& action : callbacks) {
        if (action) action(popup);
    }
    // The callbacks may have set up the popup since it was opened, so the title and picture are
    // read again.
    if (titleText) titleText->SetText(popup->GetTitleText());
    SetBackgroundImage(popup);
    co_await eng::NextFrame();
    co_await eng::NextFrame();
    for (auto& f : faders) {
        if (f) f->SetVisible(true);
    }
    if (recorded) pendingOpen_ = {};
}

void PopUpDialog::OnCloseClicked() {
    if (currentPopup) {
        if (!currentPopup->CanBeClosed()) return;
        currentPopup->Close();
    }
    // While a recorded opening is still waiting and no popup is shown, the click is ignored; an
    // idle empty frame closes.
    if (isPopupOpen() || !isPopupOpening()) Close();
}

void PopUpDialog::OnBehindPopupClicked() {
    if (currentPopup) currentPopup->OnBehindPopupClicked();
}

void PopUpDialog::OnPopupBackgroundClicked() {
    if (currentPopup) currentPopup->OnBackgroundClicked();
}

}  // namespace runmat
