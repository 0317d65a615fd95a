/*
 * Gives each test its own world and canvas, and builds nodes under that canvas unless a parent is
 * passed. Objects and components are made inside a BuildScope; Frames and Seconds then drive the
 * world by hand, so time passes only when a test asks for it.
 */
#pragma once
// A world with a 1080x1920 root canvas (canvas units are screen pixels) and
// helpers to build UI nodes and step frames of 1/60 s.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace uikittest {

class UikitFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::UISystem::Get(world).SetScreenSize({1080.0f, 1920.0f});
        eng::World::BuildScope scope(world);
        canvasObject = world.CreateObjectWith<eng::RectTransform>("Canvas");
        canvasObject->AddComponent<eng::Canvas>();
    }
    // Objects go while the derived fixture's members (that listeners write
    // to) still exist.
    void TearDown() override {
        // Works on a copy of the list, since destroying objects changes the world's roots, and
        // goes backwards so that later roots go first.
        auto roots = world.roots();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            world.DestroyImmediate(&(*it)->gameObject());
        // Screen state is static and would otherwise carry over into the next test.
        eng::Screen::Reset();
    }

    eng::RectTransform& Root() {
        return static_cast<eng::RectTransform&>(canvasObject->transform());
    }
    static eng::RectTransform& RT(eng::SceneObject* o) {
        // The cast is unchecked: the object must have been created with a RectTransform, as Node
        // does.
        return static_cast<eng::RectTransform&>(o->transform());
    }

    eng::SceneObject* Node(const std::string& name, eng::Transform* parent = nullptr,
                           eng::Vec2 pos = {0, 0}, eng::Vec2 size = {200, 100}) {
        eng::World::BuildScope scope(world);
        auto* o = world.CreateObjectWith<eng::RectTransform>(name, parent ? parent : &Root());
        RT(o).SetSizeDelta(size);
        RT(o).SetAnchoredPosition(pos);
        return o;
    }
    template <class T>
    T* Add(eng::SceneObject* o) {
        eng::World::BuildScope scope(world);
        return o->AddComponent<T>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0 / 60.0);
    }
    // Rounds to the nearest frame, so 0.3 s gives 18 frames even if the product falls just short
    // of 18.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Canvas positions count from the centre, so (0, 0) becomes (540, 960); this holds only for
    // the screen size set in SetUp.
    static eng::Vec2 Screen(eng::Vec2 canvasPos) { return canvasPos + eng::Vec2(540.0f, 960.0f); }
    eng::EventSystem& events() { return eng::EventSystem::Get(world); }

    eng::World world;
    eng::SceneObject* canvasObject = nullptr;
};

}  // namespace uikittest
