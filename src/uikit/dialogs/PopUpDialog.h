/*
 * Declares the frame's scene references, state and opening calls. The typed templates turn T into
 * a type check and an untyped callback, so the opening logic itself can stay out of the header.
 * State falls into two phases: pendingOpen_ while a recorded request waits, and currentPopup once
 * its popup is in place. A caller that opens immediately on a new frame should run
 * InitDependencies first if the faders are wanted.
 */
#pragma once
// The popup frame dialog ("PopupDialog"): sizes a frame to its popup's share
// of the screen, shows the popup's title, a close button, a darkening layer,
// an optional background picture and the popup's decorations, and closes
// when its popup closes. Popups opened within 0.3 s of the frame's creation
// wait out the rest of that guard (the frame's own opening animation), with
// the frame prepared and the content faded in afterwards. With an animator,
// Close plays the closing animation, whose end event calls CloseImmediate.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/dialogs/UIDialog.h"
#include "uikit/dialogs/UIPopup.h"
#include "uikit/layout/GUIFader.h"

namespace runmat {

class PopUpDialog : public UIDialog, public eng::IAnimationEventReceiver {
  public:
    // GameShared looks up the open frame under this id, so every frame of this class shares one
    // slot in the root's dialogs.
    static constexpr const char* PopupDialogID = "PopupDialog";
    // The animator's bool parameter; Close sets it to false to start the closing animation.
    static constexpr const char* OpenCloseAnimKey = "open";
    static constexpr float popupFadeInTime = 0.15f;
    static constexpr float PopupOpeningDelayTime = 0.3f;

    // Scene references.
    eng::Ref<eng::RectTransform> popupParent;
    // Its anchors are rewritten for each popup; without it, sizing is skipped entirely.
    eng::Ref<eng::RectTransform> popupFrame;
    eng::Ref<eng::RectTransform> belowPopupAreaRoot;
    eng::Ref<eng::RectTransform> abovePopupAreaRoot;
    // These two parents take the popup's outer decorations and each get a fader, as popupParent
    // does.
    eng::Ref<eng::RectTransform> belowPopupObjectParent;
    eng::Ref<eng::RectTransform> abovePopupObjectParent;
    eng::Ref<eng::RectTransform> titleObjectParent;
    eng::Ref<eng::Text> titleText;
    eng::Ref<eng::Button> closeButton;
    eng::Ref<eng::Button> btnBehindPopup;
    eng::Ref<eng::Button> popupBackground;
    eng::Ref<eng::RectTransform> childPopupDialogParent;
    // Optional: when null, Close falls straight through to CloseImmediate.
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::SceneObject> bgDarkener;
    eng::Ref<eng::SceneObject> backgroundImageParent;
    eng::Ref<eng::Image> backgroundImage;
    eng::Ref<eng::AspectRatioFitter> backgroundAspectFitter;

    // The share of free height below the frame, from 0 at the bottom to 1 at the top, used when a
    // popup gives a negative centre.
    float verticalPopupCenter = 0.4f;
    // Built once by InitDependencies, which treats an empty list as not yet built.
    std::vector<eng::Ref<GUIFader>> faders;
    eng::Ref<UIPopup> currentPopup;
    std::vector<std::function<void(UIPopup*)>> onOpenedCallbacks;
    // World time in seconds, set in Awake.
    double timeDialogOpened = 0.0;

    bool isPopupOpen() const { return static_cast<bool>(currentPopup); }
    // Covers openings by path only, as those made from a template pointer are not recorded.
    bool isPopupOpening() const { return static_cast<bool>(pendingOpen_); }
    bool isClosing() const { return isClosing_; }
    std::string currentPopupId() { return currentPopup ? currentPopup->GetPopupID() : ""; }
    bool hasChildPopup() const { return static_cast<bool>(m_ChildPopup); }
    bool isChild() const { return isChild_; }
    PopUpDialog* childPopup() const { return m_ChildPopup.get(); }

    // Makes CloseImmediate destroy the frame instead of hiding it.
    bool IsCloseByDestroy() override { return true; }
    std::string GetDialogID() override { return PopupDialogID; }
    void Close() override;

    void InitDependencies();
    // The path form throws when no popup template is found; the pointer form returns null for a
    // null template.
    UIPopup* OpenPopupImmediate(const std::string& popupPath, bool withoutBackground);
    UIPopup* OpenPopupImmediate(UIPopup* popupTemplate, bool withoutBackground);

    // If the popup is not a T, an immediate opening calls back with null, while a delayed one logs
    // the error and makes no call.
    template <class T>
    void OpenPopup(const std::string& path, std::function<void(T*)> onPopupOpened = {}) {
        OpenPopupByPath(path, IsA<T>(), Typed(std::move(onPopupOpened)));
    }
    template <class T>
    void OpenPopup(UIPopup* popupTemplate, std::function<void(T*)> onPopupOpened = {}) {
        OpenPopupByTemplate(popupTemplate, IsA<T>(), Typed(std::move(onPopupOpened)));
    }
    template <class T>
    void OpenTutorialPopup(const std::string& path, std::function<void(T*)> onPopupOpened = {}) {
        // The listeners go before the opening starts, so the user cannot close the frame during
        // the wait either. They stay off until RestoreUserClose.
        DisableUserClose();
        OpenPopup<T>(path, std::move(onPopupOpened));
    }
    template <class T>
    T* OpenTutorialPopupImmediate(const std::string& path) {
        DisableUserClose();
        // A popup of another type yields null here but remains open in the frame.
        return dynamic_cast<T*>(OpenPopupImmediate(path, false));
    }

    void DisableUserClose();
    void RestoreUserClose();
    void SetPopupSize(float width, float height, float verticalCenter);
    void SetBackgroundImage(UIPopup* newPopup);
    void UpdateTitle();
    void SetPopupAsChild(PopUpDialog* child);
    void CloseChildren();
    UIPopup* GetCurrentPopup() const { return currentPopup.get(); }
    void GetPopupWhenOpened(std::function<void(UIPopup*)> action);
    void OnClosedFromWithinPopup();

    void OnCloseClicked();
    void OnBehindPopupClicked();
    void OnPopupBackgroundClicked();

    void OnAnimationEvent(const std::string& functionName) override;
    void Awake() override;
    void OnDestroy() override;

  private:
    using TypeCheck = std::function<bool(UIPopup*)>;
    using Callback = std::function<void(UIPopup*)>;
    // A null popup also fails this check, so a failed opening is handled like a wrong type.
    template <class T>
    static TypeCheck IsA() {
        return [](UIPopup* p) { return dynamic_cast<T*>(p) != nullptr; };
    }
    template <class T>
    static Callback Typed(std::function<void(T*)> cb) {
        // An empty callback must stay empty: wrapped, it would pass the callers' null test and
        // then throw when called.
        if (!cb) return {};
        return [cb = std::move(cb)](UIPopup* p) { cb(dynamic_cast<T*>(p)); };
    }
    void OpenPopupByPath(const std::string& path, TypeCheck isT, Callback cb);
    void OpenPopupByTemplate(UIPopup* popupTemplate, TypeCheck isT, Callback cb);
    // The arguments are taken by value because the routine outlives the call that starts it.
    eng::Routine OpenPopupDelayed(eng::Ref<UIPopup> popupTemplate, float delayTime, TypeCheck isT,
                                  Callback cb, bool recorded);
    UIPopup* ResolveTemplate(const std::string& path);
    void BindHandlers();
    void MoveInto(const std::vector<eng::Ref<eng::RectTransform>>& objects,
                  eng::RectTransform& parent);
    float WalkUp(float y);

    eng::RoutineHandle pendingOpen_;
    bool isClosing_ = false;
    bool isChild_ = false;
    eng::Ref<PopUpDialog> m_ChildPopup;
    // Identifies the frame's action on the current popup so that a replacement can remove it. Real
    // ids start at 1, so 0 matches none.
    UIPopup::ActionId closeActionId_ = 0;
};

}  // namespace runmat
