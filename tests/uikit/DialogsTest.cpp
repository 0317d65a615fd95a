/*
 * Exercises showing, hiding and closing dialogs through the GameShared root, and popups hosted
 * inside a PopUpDialog frame. SetUp registers builder functions under template paths, and the
 * tests ask the root for a path and get back a live dialog or popup. The root's dialogs map, keyed
 * by dialog ID, is the shared state most checks come back to. Closing and destroying are separate
 * steps: an object marked for destruction remains until a frame has run, so tests hold it in a
 * Ref, advance a frame and then test the Ref.
 */
#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "support/LogCapture.h"
#include "uikit/dialogs/ConfirmationPopup.h"
#include "uikit/dialogs/GameShared.h"

namespace {

using runmat::PopUpDialog;

// The byDestroy flag selects both the closing mode and the ID, so one class can stand in the
// root's map twice, as "Test" and as "Hiding".
class TestDialog : public runmat::UIDialog {
  public:
    bool byDestroy = true;
    int closedHooks = 0;
    bool IsCloseByDestroy() override { return byDestroy; }
    std::string GetDialogID() override { return byDestroy ? "Test" : "Hiding"; }
    void OnClosed() override { ++closedHooks; }
};

// A popup asking for half the screen in each direction, whose closable flag lets a test refuse
// closing and later permit it.
class TestPopup : public runmat::UIPopup {
  public:
    bool closable = true;
    bool CanBeClosed() override { return closable; }
    float width() override { return 0.5f; }
    float height() override { return 0.5f; }
    std::string GetTitleText() override { return "Hello"; }
    std::string GetPopupID() override { return "TestPopup"; }
};

class DialogsTest : public uikittest::UikitFixture {
  protected:
    void SetUp() override {
        UikitFixture::SetUp();
        auto& r = world.resources();
        // Creates a child that fills its parent. The cast to RectTransform holds because the
        // object is created with that transform type.
        auto node = [](eng::World& w, const std::string& name, eng::Transform* parent) {
            auto* o = w.CreateObjectWith<eng::RectTransform>(name, parent);
            static_cast<eng::RectTransform&>(o->transform()).Stretch();
            return o;
        };
        // Returns a builder that holds copies of node and byDestroy. The builders run after SetUp
        // has returned, so capturing these locals by reference would leave them dangling.
        auto dialog = [node](bool byDestroy) {
            return [node, byDestroy](eng::World& w, eng::Transform* parent) {
                auto* o = node(w, "Dialog", parent);
                // Set while the template is being built, because the ID depends on it: a later
                // change would make the dialog answer to a different ID.
                o->AddComponent<TestDialog>()->byDestroy = byDestroy;
                return o;
            };
        };
        r.RegisterTemplate("Dialogs/Test", dialog(true));
        r.RegisterTemplate("Dialogs/Hiding", dialog(false));
        // Builds the frame by hand and wires each part into the dialog's fields. BehindPopup is
        // created before Frame and is therefore an earlier sibling, which keeps the frame's own
        // controls on top of that full-size button.
        r.RegisterTemplate("Dialogs/PopupDialog", [node](eng::World& w, eng::Transform* parent) {
            auto* o = node(w, "PopupDialog", parent);
            auto* d = o->AddComponent<PopUpDialog>();
            auto* darkener = node(w, "Darkener", &o->transform());
            darkener->AddComponent<eng::Image>();
            d->bgDarkener = darkener;
            auto* behind = node(w, "BehindPopup", &o->transform());
            behind->AddComponent<eng::Image>();
            d->btnBehindPopup = behind->AddComponent<eng::Button>();
            auto* frame = node(w, "Frame", &o->transform());
            d->popupFrame = &static_cast<eng::RectTransform&>(frame->transform());
            frame->AddComponent<eng::Image>();
            d->popupBackground = frame->AddComponent<eng::Button>();
            auto* content = node(w, "Content", &frame->transform());
            d->popupParent = &static_cast<eng::RectTransform&>(content->transform());
            auto* title = node(w, "Title", &frame->transform());
            d->titleText = title->AddComponent<eng::Text>();
            // The title stretches over the whole frame and comes after Content, so as a raycast
            // target it would take clicks meant for the popup below it.
            d->titleText->raycastTarget = false;
            // Created directly instead of through node, since a stretched close button would cover
            // the frame; both anchors sit in the top right corner.
            auto* close = w.CreateObjectWith<eng::RectTransform>("Close", &frame->transform());
            static_cast<eng::RectTransform&>(close->transform()).SetAnchors({1, 1}, {1, 1});
            close->AddComponent<eng::Image>();
            d->closeButton = close->AddComponent<runmat::CustomButton>();
            return o;
        });
        r.RegisterTemplate("Popups/Test", [node](eng::World& w, eng::Transform* parent) {
            auto* o = node(w, "TestPopup", parent);
            o->AddComponent<TestPopup>();
            return o;
        });
        r.RegisterTemplate(
            "Popups/ConfirmationPopup", [node](eng::World& w, eng::Transform* parent) {
                auto* o = node(w, "ConfirmationPopup", parent);
                auto* p = o->AddComponent<runmat::ConfirmationPopup>();
                auto* q = node(w, "Question", &o->transform());
                p->questionText = q->AddComponent<eng::Text>();
                p->questionText->raycastTarget = false;
                // Builds both buttons alike, with Confirm at x 150 and Cancel at x -150, and
                // stores each in its matching popup field. The object names matter, because
                // ClickObject looks buttons up by name.
                for (const char* name : {"Confirm", "Cancel"}) {
                    auto* b = w.CreateObjectWith<eng::RectTransform>(name, &o->transform());
                    static_cast<eng::RectTransform&>(b->transform())
                        .SetAnchoredPosition(
                            {std::string(name) == "Confirm" ? 150.0f : -150.0f, -300.0f});
                    b->AddComponent<eng::Image>();
                    auto* button = b->AddComponent<runmat::CustomButton>();
                    (std::string(name) == "Confirm" ? p->btnConfirm : p->btnCancel) = button;
                }
                return o;
            });
        auto* rootObject = Node("Root");
        auto* huds = Node("Dialogs", &RT(rootObject));
        RT(huds).Stretch();
        RT(rootObject).Stretch();
        // The root needs both references before a test shows its first dialog: dialogHuds is the
        // container set up for dialogs, and canvasRectTransform is the fixture's canvas.
        root = Add<runmat::GameShared>(rootObject);
        root->dialogHuds = huds;
        root->canvasRectTransform = &Root();
    }
    runmat::GameShared* root = nullptr;
};

// The second request returns the same instance and makes it active, but does not run its callback
// again, so shown stays at 1. The dialog also keeps sibling index 0 and is not raised above the
// other one.
TEST_F(DialogsTest, ShowingALiveDialogAgainOnlyReactivatesIt) {
    int shown = 0;
    auto* a = root->ShowDialog<TestDialog>("Dialogs/Test", [&](TestDialog*) { ++shown; });
    auto* h = root->ShowDialog<TestDialog>("Dialogs/Hiding");
    EXPECT_EQ(h->transform().GetSiblingIndex(), 1);  // newest on top
    a->Hide();
    auto* again = root->ShowDialog<TestDialog>("Dialogs/Test", [&](TestDialog*) { ++shown; });
    EXPECT_EQ(again, a);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 0);
}

// Although IsCloseByDestroy returns false here, Close still raises Closed with the ID, runs
// OnClosed once and removes the map entry at once; the object itself goes a frame later.
TEST_F(DialogsTest, AHidingDialogIsStillDestroyedAndForgottenByTheRoot) {
    auto* d = root->ShowDialog<TestDialog>("Dialogs/Hiding");
    std::string closedId;
    d->Closed.Add([&](const std::string& id) { closedId = id; });
    d->Close();
    EXPECT_EQ(closedId, "Hiding");
    EXPECT_EQ(d->closedHooks, 1);
    EXPECT_EQ(root->dialogs.count("Hiding"), 0u);
    eng::Ref<TestDialog> ref(d);
    Frames(1);
    EXPECT_FALSE(ref);
}

// The dialog hidden beforehand survives CloseAll while the visible one is destroyed, yet the map
// ends up empty, so the root no longer tracks the survivor.
TEST_F(DialogsTest, CloseAllLeavesHiddenDialogsButForgetsEveryone) {
    auto* a = root->ShowDialog<TestDialog>("Dialogs/Test");
    auto* h = root->ShowDialog<TestDialog>("Dialogs/Hiding");
    eng::Ref<TestDialog> ra(a), rh(h);
    h->Hide();
    root->CloseAll();
    Frames(1);
    EXPECT_FALSE(ra);
    EXPECT_TRUE(rh);
    EXPECT_TRUE(root->dialogs.empty());
}

TEST_F(DialogsTest, MissingTemplateIsAnErrorAndRegistersNothing) {
    EXPECT_THROW(root->ShowDialog<TestDialog>("Dialogs/Nope"), std::runtime_error);
    // Asking twice checks that the remembered failure throws as well, rather than returning null
    // the second time.
    EXPECT_THROW(root->ShowDialog<TestDialog>("Dialogs/Nope"), std::runtime_error);
    EXPECT_TRUE(root->dialogs.empty());
    // The pool keeps an entry for the failed path, marked none; at() would throw if there were no
    // entry.
    EXPECT_TRUE(root->GetTemplatePool().templates().at("Dialogs/Nope").none);
}

TEST_F(DialogsTest, ConfirmationFrameGetsItsShareOfTheScreen) {
    auto* p =
        root->ShowPopupImmediate<runmat::ConfirmationPopup>(runmat::ConfirmationPopup::Path, false);
    ASSERT_NE(p, nullptr);
    auto* dialog = root->GetDialog<PopUpDialog>("PopupDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NEAR(dialog->popupFrame->anchorMin().x, 0.1f, 1e-6f);
    EXPECT_NEAR(dialog->popupFrame->anchorMax().x, 0.9f, 1e-6f);
    EXPECT_NEAR(dialog->popupFrame->anchorMin().y, 0.24f, 1e-6f);
    EXPECT_NEAR(dialog->popupFrame->anchorMax().y, 0.64f, 1e-6f);
    EXPECT_FALSE(dialog->closeButton->gameObject().activeSelf());
    EXPECT_FALSE(dialog->btnBehindPopup->interactable());
}

TEST_F(DialogsTest, ANewPopupDiscardsTheOldFrameWithoutItsCloseActions) {
    auto* first =
        root->ShowPopupImmediate<runmat::ConfirmationPopup>(runmat::ConfirmationPopup::Path, false);
    int confirmed = 0;
    first->Init(
        "Sure?", "Yes", "No", [&] { ++confirmed; }, nullptr);
    // A Ref is needed because a raw pointer could not be tested once the frame is destroyed.
    eng::Ref<PopUpDialog> oldFrame(root->GetDialog<PopUpDialog>("PopupDialog"));
    auto* second = root->ShowPopupImmediate<TestPopup>("Popups/Test", false);
    ASSERT_NE(second, nullptr);
    Frames(1);
    EXPECT_FALSE(oldFrame);
    EXPECT_EQ(confirmed, 0);
    // The same ID now maps to a new frame, which holds the second popup.
    EXPECT_EQ(root->GetDialog<PopUpDialog>("PopupDialog")->currentPopupId(), "TestPopup");
}

// Clicks Cancel and checks the order of events: the frame is already marked for destruction when
// the callback runs, but can still be read until the next frame.
TEST_F(DialogsTest, ConfirmingDestroysTheFrameThenCallsBack) {
    auto* p =
        root->ShowPopupImmediate<runmat::ConfirmationPopup>(runmat::ConfirmationPopup::Path, false);
    eng::Ref<PopUpDialog> frame(root->GetDialog<PopUpDialog>("PopupDialog"));
    bool frameGoingWhenCalled = false;
    int cancelled = 0;
    p->Init("Buy?", "Buy", "Cancel", nullptr, [&] {
        ++cancelled;
        frameGoingWhenCalled = frame->gameObject().destroyRequested();
    });
    Frames(1);
    EXPECT_TRUE(events().ClickObject("Cancel"));
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(frameGoingWhenCalled);
    Frames(1);
    EXPECT_FALSE(frame);
}

// With no buttons the question takes the height from 0.05 to 0.95. Calling InitOneButton on the
// same popup afterwards must leave Cancel hidden.
TEST_F(DialogsTest, InitNoButtonHidesBothAndStretchesTheQuestion) {
    auto* p =
        root->ShowPopupImmediate<runmat::ConfirmationPopup>(runmat::ConfirmationPopup::Path, false);
    p->InitNoButton("Wait...", nullptr);
    EXPECT_FALSE(p->btnConfirm->gameObject().activeSelf());
    EXPECT_FALSE(p->btnCancel->gameObject().activeSelf());
    auto& q = static_cast<eng::RectTransform&>(p->questionText->transform());
    EXPECT_FLOAT_EQ(q.anchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(q.anchorMax().y, 0.95f);
    p->InitOneButton("One", "Ok", nullptr);
    EXPECT_FALSE(p->btnCancel->gameObject().activeSelf());
}

// An open requested 0.1 s after the frame appears is delayed. It is still pending at 0.28 s and
// done four frames later, and the title stays empty until then.
TEST_F(DialogsTest, OpenPopupWithinTheGuardWaitsAndASecondOpenReplacesTheFirst) {
    auto* frame = root->ShowDialog<PopUpDialog>("Dialogs/PopupDialog");
    frame->InitDependencies();
    Seconds(0.1);
    int opened = 0;
    frame->OpenPopup<TestPopup>("Popups/Test", [&](TestPopup*) { opened += 1; });
    EXPECT_TRUE(frame->isPopupOpening());
    // The callbacks add 1 and 10 so the sum tells which ran: 10 means only the second, 11 would
    // mean both.
    frame->OpenPopup<TestPopup>("Popups/Test", [&](TestPopup*) { opened += 10; });
    EXPECT_EQ(frame->titleText->text(), "");
    Seconds(0.18);
    EXPECT_FALSE(frame->isPopupOpen());
    Frames(4);
    EXPECT_TRUE(frame->isPopupOpen());
    EXPECT_EQ(opened, 10);
    EXPECT_EQ(frame->titleText->text(), "Hello");
    Seconds(0.3);
    EXPECT_FALSE(frame->isPopupOpening());
    EXPECT_FLOAT_EQ(frame->faders[0]->canvasGroup->alpha(), 1.0f);
}

// Calls the close handler directly while the popup is still waiting to open; the frame must
// neither vanish nor start closing.
TEST_F(DialogsTest, CloseButtonDoesNothingWhileADelayedOpenIsPending) {
    auto* frame = root->ShowDialog<PopUpDialog>("Dialogs/PopupDialog");
    eng::Ref<PopUpDialog> ref(frame);
    frame->OpenPopup<TestPopup>("Popups/Test");
    frame->OnCloseClicked();
    Frames(1);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(ref->isClosing());
}

TEST_F(DialogsTest, APopupThatCannotBeClosedKeepsItsFrame) {
    auto* popup = root->ShowPopupImmediate<TestPopup>("Popups/Test", false);
    popup->closable = false;
    eng::Ref<PopUpDialog> frame(root->GetDialog<PopUpDialog>("PopupDialog"));
    Frames(1);
    // The true result shows that the click found its button, so the frame's survival is down to
    // CanBeClosed and not to a missed click.
    EXPECT_TRUE(events().ClickObject("Close"));
    events().Click(Screen({0, 900}));  // behind the frame
    Frames(1);
    EXPECT_TRUE(frame);
    popup->closable = true;
    events().Click(Screen({0, 900}));
    Frames(1);
    EXPECT_FALSE(frame);
}

// An exception from one close action is caught and logged with its message, the next action still
// runs, and the list is empty afterwards.
TEST_F(DialogsTest, AFailingCloseActionIsLoggedAndTheRestStillRun) {
    auto* popup = root->ShowPopupImmediate<TestPopup>("Popups/Test", false);
    int ran = 0;
    popup->AddCloseAction([] { throw std::runtime_error("boom"); });
    popup->AddCloseAction([&] { ++ran; });
    // Must exist before Close runs, or the logged error would not be captured.
    testsupport::LogCapture log;
    popup->Close();
    EXPECT_TRUE(log.Contains("Popup close error: boom"));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(popup->OnClosedActions.empty());
}

}  // namespace
