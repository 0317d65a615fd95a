#pragma once
// Routes pointer (mouse and touch), keyboard and text input to the UI. A
// pointer goes to the topmost raycast target under it: canvases by sorting
// order, then drawing order inside a canvas (later draws on top), skipping
// graphics that are disabled, not raycast targets, under a CanvasGroup that
// does not block raycasts, or clipped away by a mask. Handlers are looked up
// on the hit object and its ancestors (EventHandlers.h). Events are delivered
// synchronously when injected: the platform injects real input, tests inject
// their own (ClickObject clicks an object found by name, as a player would).

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class Graphic;
class World;

class EventSystem : public WorldSystem {
  public:
    explicit EventSystem(World& world) : world_(world) {}
    static EventSystem& Get(World& world);

    // Pixels a pressed pointer must move before a drag begins.
    float dragThreshold = 10.0f;

    // Raycast targets under a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 screen) const;
    SceneObject* Raycast(Vec2 screen) const;

    void PointerDown(Vec2 screen, int pointerId = -1);
    void PointerMove(Vec2 screen, int pointerId = -1);
    void PointerUp(Vec2 screen, int pointerId = -1);
    // Down and up at one point.
    void Click(Vec2 screen, int pointerId = -1);
    // A press and release from `from` to `to` in `steps` moves.
    void Drag(Vec2 from, Vec2 to, int steps = 5, int pointerId = -1);

    // The screen point at the centre of an active object's rectangle.
    static std::optional<Vec2> ScreenCenter(const SceneObject& object);
    // Finds the active UI object with this name (a '/' path from any canvas
    // object also works) and clicks the centre of its rectangle. True when
    // the click's press landed on that object or inside it.
    bool ClickObject(std::string_view name);
    SceneObject* FindUIObject(std::string_view name) const;

    void KeyDown(UIKey key);
    void KeyUp(UIKey key);
    void TextInput(const std::string& utf8);
    bool WasKeyReleasedThisFrame(UIKey key) const;

    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(SceneObject* object);

    // Objects hit by a pointer that is pressed now (for tests and tools).
    bool IsPointerPressed(int pointerId = -1) const;

  private:
    struct Pointer {
        PointerEventData data;
        Ref<SceneObject> enter, press, rawPress, drag;
        bool pressed = false;
    };
    void UpdateHover(Pointer& p, SceneObject* hit);
    PointerEventData& Sync(Pointer& p);

    World& world_;
    std::map<int, Pointer> pointers_;
    Ref<SceneObject> selected_;
    std::map<UIKey, std::int64_t> releasedFrame_;
};

}  // namespace eng
