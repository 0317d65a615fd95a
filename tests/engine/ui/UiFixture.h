#pragma once
// A world with one root canvas on a 1080x1920 screen (scale factor 1, so
// canvas units are screen pixels) and helpers to add UI nodes under it.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace uitest {

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::UISystem::Get(world).SetScreenSize({1080.0f, 1920.0f});
        eng::World::BuildScope scope(world);
        canvasObject = world.CreateObjectWith<eng::RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<eng::Canvas>();
    }

    void TearDown() override { eng::Screen::Reset(); }

    eng::RectTransform& Root() {
        return static_cast<eng::RectTransform&>(canvasObject->transform());
    }

    // A node centred at `pos` (canvas units from the canvas centre).
    eng::SceneObject* Node(const std::string& name, eng::Transform* parent, eng::Vec2 pos,
                           eng::Vec2 size) {
        eng::World::BuildScope scope(world);
        auto* o = world.CreateObjectWith<eng::RectTransform>(name, parent ? parent : &Root());
        auto& rt = static_cast<eng::RectTransform&>(o->transform());
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return o;
    }
    eng::Image* ImageNode(const std::string& name, eng::Transform* parent, eng::Vec2 pos,
                          eng::Vec2 size) {
        eng::SceneObject* o = Node(name, parent, pos, size);
        eng::World::BuildScope scope(world);
        return o->AddComponent<eng::Image>();
    }
    static eng::RectTransform& RT(eng::SceneObject* o) {
        return static_cast<eng::RectTransform&>(o->transform());
    }
    // Screen point of a canvas position (canvas centre at 540, 960).
    static eng::Vec2 Screen(eng::Vec2 canvasPos) { return canvasPos + eng::Vec2(540.0f, 960.0f); }
    eng::EventSystem& events() { return eng::EventSystem::Get(world); }

    eng::World world;
    eng::SceneObject* canvasObject = nullptr;
    eng::Canvas* canvas = nullptr;
};

}  // namespace uitest
