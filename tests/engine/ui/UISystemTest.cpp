// The canvas update rebuilds exactly the graphics that are live now: ones
// added, activated or re-parented after earlier frames, and never one that
// was destroyed since (ASan reports a touch of a freed one).

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace uitest {
namespace {

class UISystemGraphics : public UiFixture {
  protected:
    void Update() { eng::UISystem::Get(world).UpdateCanvases(); }
};

TEST_F(UISystemGraphics, GraphicsAddedOrSwitchedOnAfterEarlierFramesAreRebuilt) {
    eng::Image* first = ImageNode("First", nullptr, {0, 0}, {100, 100});
    Update();
    ASSERT_FALSE(first->verticesDirty());

    eng::Image* added = ImageNode("Added", nullptr, {10, 0}, {50, 50});
    eng::SceneObject* parked = Node("Parked", nullptr, {0, 0}, {10, 10});
    parked->SetActive(false);
    eng::Image* underParked = ImageNode("UnderParked", &parked->transform(), {0, 0}, {5, 5});
    Update();
    EXPECT_FALSE(added->verticesDirty());
    EXPECT_TRUE(underParked->verticesDirty()) << "an inactive branch is not drawn or rebuilt";

    parked->SetActive(true);
    Update();
    EXPECT_FALSE(underParked->verticesDirty());

    // Moved under a second root canvas: still rebuilt from there.
    eng::SceneObject* other = world.CreateObjectWith<eng::RectTransform>("Other");
    other->AddComponent<eng::Canvas>();
    added->transform().SetParent(&other->transform());
    added->SetVerticesDirty();
    Update();
    EXPECT_FALSE(added->verticesDirty());
}

TEST_F(UISystemGraphics, ADestroyedGraphicIsNotTouchedAgain) {
    eng::Image* kept = ImageNode("Kept", nullptr, {0, 0}, {100, 100});
    eng::Image* gone = ImageNode("Gone", nullptr, {0, 0}, {100, 100});
    eng::Image* goneComponent = ImageNode("GoneComponent", nullptr, {0, 0}, {100, 100});
    Update();

    world.Destroy(&gone->gameObject());
    world.Destroy(goneComponent);
    world.Step(0.02);
    kept->SetVerticesDirty();
    Update();
    EXPECT_FALSE(kept->verticesDirty());
}

}  // namespace
}  // namespace uitest
