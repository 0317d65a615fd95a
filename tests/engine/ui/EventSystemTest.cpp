/*
 * Drives the UI event system with pointer and key input and watches which button reacts. The
 * fixture supplies the canvas, the nodes and Screen(), which turns canvas positions measured from
 * the centre into screen positions. A click is a raycast to the topmost target, a press and a
 * release, and the tests put something in the way at each stage: overlaps, overlays, groups,
 * masks, a release elsewhere and disabled buttons. Most count clicks through a listener on the
 * button.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask2D.h"

namespace {

using eng::Vec2;

class EventSystemTest : public uitest::UiFixture {
  protected:
    eng::Button* MakeButton(const std::string& name, eng::Transform* parent, Vec2 pos,
                            int* clicks) {
        // The image gives the button its 200 x 100 area for raycasts; pos is the centre of that
        // area.
        auto* img = ImageNode(name, parent, pos, {200, 100});
        eng::World::BuildScope scope(world);
        auto* b = img->gameObject().AddComponent<eng::Button>();
        // The listener keeps the pointer, so the counter has to outlive every click on the button.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(EventSystemTest, ClickGoesToTheTopmostTarget) {
    int below = 0, above = 0;
    MakeButton("Below", nullptr, {0, 0}, &below);
    MakeButton("Above", nullptr, {50, 0}, &above);
    // Below covers x from -100 to 100 and Above from -50 to 150, so both lie under x = 40 and the
    // one added later wins. At x = -80 there is just Below.
    events().Click(Screen({40, 0}));
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    events().Click(Screen({-80, 0}));
    EXPECT_EQ(below, 1);
}

TEST_F(EventSystemTest, ClickObjectFindsAButtonByName) {
    int clicks = 0;
    auto* panel = Node("Panel", nullptr, {0, 300}, {500, 500});
    MakeButton("Ok", &panel->transform(), {0, 0}, &clicks);
    EXPECT_TRUE(events().ClickObject("Ok"));
    // A path with the parent's name finds the same button as the bare name.
    EXPECT_TRUE(events().ClickObject("Panel/Ok"));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(events().ClickObject("Missing"));
}

TEST_F(EventSystemTest, ClickObjectReportsAClickBlockedByAnOverlay) {
    int clicks = 0;
    MakeButton("Ok", nullptr, {0, 0}, &clicks);
    auto* overlay = ImageNode("Overlay", nullptr, {0, 0}, {1080, 1920});
    // ClickObject doesn't call the button directly. It succeeds only if the pointer would really
    // reach the object, so a test using it notices a covered button.
    EXPECT_FALSE(events().ClickObject("Ok"));
    EXPECT_EQ(clicks, 0);
    // The overlay is still in front, but raycasts now pass through it.
    overlay->raycastTarget = false;
    EXPECT_TRUE(events().ClickObject("Ok"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, CanvasGroupsCombineForRaycastsAndInteraction) {
    int clicks = 0;
    auto* outer = Node("Outer", nullptr, {0, 0}, {1080, 1920});
    auto* inner = Node("Inner", &outer->transform(), {0, 0}, {1080, 1920});
    MakeButton("Ok", &inner->transform(), {0, 0}, &clicks);
    eng::CanvasGroup* group = nullptr;
    {
        eng::World::BuildScope scope(world);
        group = outer->AddComponent<eng::CanvasGroup>();
        inner->AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
    }
    group->SetAlpha(0.5f);
    // Alpha multiplies up the chain of groups: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectiveAlpha(*world.Find("Canvas/Outer/Inner/Ok")), 0.25f);
    // Set on the outer group alone; it still reaches the button through the inner group, which
    // allows interaction.
    group->interactable = false;
    events().Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    group->blocksRaycasts = false;
    // With blocksRaycasts off the group's content isn't hit at all, whereas interactable above
    // stops the click from taking effect.
    EXPECT_EQ(events().Raycast(Screen({0, 0})), nullptr);
}

TEST_F(EventSystemTest, MasksClipRaycasts) {
    int clicks = 0;
    auto* view = Node("View", nullptr, {0, 0}, {100, 100});
    {
        eng::World::BuildScope scope(world);
        view->AddComponent<eng::RectMask2D>();
    }
    MakeButton("Wide", &view->transform(), {0, 0}, &clicks);  // 200 wide, half clipped
    // x = 80 is inside the button, which reaches to 100, but outside the view, which ends at 50.
    events().Click(Screen({80, 0}));
    EXPECT_EQ(clicks, 0);
    events().Click(Screen({30, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ReleaseOutsideThePressedButtonDoesNotClick) {
    int clicks = 0;
    auto* b = MakeButton("Ok", nullptr, {0, 0}, &clicks);
    events().PointerDown(Screen({0, 0}));
    EXPECT_EQ(b->currentSelectionState(), eng::SelectionState::Pressed);
    // The release is far outside the button. It must end the pressed state all the same, or the
    // button would stay stuck in it.
    events().PointerUp(Screen({400, 400}));
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(b->currentSelectionState(), eng::SelectionState::Pressed);
}

TEST_F(EventSystemTest, DisabledButtonShowsDisabledAndIgnoresClicks) {
    int clicks = 0;
    auto* b = MakeButton("Ok", nullptr, {0, 0}, &clicks);
    b->SetInteractable(false);
    events().Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->currentSelectionState(), eng::SelectionState::Disabled);
}

TEST_F(EventSystemTest, EventTriggerFiresForADisabledButton) {
    int clicks = 0, downs = 0, ups = 0;
    auto* b = MakeButton("Ok", nullptr, {0, 0}, &clicks);
    // The trigger sits on the same object as the button but doesn't depend on the button being
    // interactable.
    b->SetInteractable(false);
    eng::EventTrigger* trigger = nullptr;
    {
        eng::World::BuildScope scope(world);
        trigger = b->gameObject().AddComponent<eng::EventTrigger>();
    }
    // EntryFor hands out the entry for one event type, so press and release are counted apart.
    trigger->EntryFor(eng::EventTriggerType::PointerDown)
        .callback.AddListener([&](eng::PointerEventData&) { ++downs; });
    trigger->EntryFor(eng::EventTriggerType::PointerUp)
        .callback.AddListener([&](eng::PointerEventData&) { ++ups; });
    events().Click(Screen({0, 0}));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, EscapeReleaseIsSeenOnlyInItsFrame) {
    // Starts a frame first, so that the key release falls inside it; the next step must clear it.
    world.Step(1.0 / 60.0);
    events().KeyUp(eng::UIKey::Escape);
    EXPECT_TRUE(events().WasKeyReleasedThisFrame(eng::UIKey::Escape));
    world.Step(1.0 / 60.0);
    EXPECT_FALSE(events().WasKeyReleasedThisFrame(eng::UIKey::Escape));
}

}  // namespace
