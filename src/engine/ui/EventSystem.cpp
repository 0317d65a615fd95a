/*
 * Turns raw pointer and key input into handler calls on scene objects. Pointer input is raycast to
 * the topmost graphic, then FindHandler climbs from it to the object that takes each kind of
 * event, and Execute calls every receiving handler there. Each pointer id has a record that
 * carries hover, press and drag from PointerDown through PointerMove to PointerUp. Keys and text
 * skip the raycast and go to the selected object. Click, Drag and ClickObject play the same paths
 * from code.
 */
#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {

// Disabled or inactive behaviours are passed over; components that are not behaviours have no such
// switch and receive everything.
bool Receives(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

// The nearest object, from `o` upwards, with an enabled component of type T.
template <class T>
SceneObject* FindHandler(SceneObject* o) {
    // A disabled handler does not end the search, so an enabled one further up can still take the
    // event.
    for (; o; o = o->Parent()) {
        for (const auto& c : o->components()) {
            if (dynamic_cast<T*>(c.get()) && Receives(c.get())) return o;
        }
    }
    return nullptr;
}

template <class T, class Fn>
void Execute(SceneObject* o, Fn fn) {
    if (!o) return;
    // Handlers are collected before the first call, so one that adds a component does not disturb
    // the loop over the component list.
    std::vector<T*> targets;
    for (const auto& c : o->components()) {
        if (auto* h = dynamic_cast<T*>(c.get()); h && Receives(c.get())) targets.push_back(h);
    }
    for (T* h : targets)
        fn(*h);
}

}  // namespace

// The world owns the single instance, created on first request.
EventSystem& EventSystem::Get(World& world) {
    if (auto* es = world.GetSystem<EventSystem>()) return *es;
    return *world.AddSystem<EventSystem>(world);
}

// Lists hits from front to back by walking canvases and graphics in reverse order; Raycast relies
// on this and takes the first.
std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<Graphic*> hits;
    auto canvases = UISystem::Get(world_).canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        // Graphics in nested canvases are already found through their root, so visiting those
        // canvases too would list them twice.
        if (!canvas->isRootCanvas()) continue;
        auto graphics = canvas->GetComponentsInChildren<Graphic>();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* gr = *g;
            if (!gr->raycastTarget || !gr->isActiveAndEnabled()) continue;
            auto* rt = dynamic_cast<RectTransform*>(&gr->transform());
            if (!rt || !rt->ContainsWorldPoint(screen)) continue;
            if (!CanvasGroup::BlocksRaycasts(gr->gameObject())) continue;
            // A graphic scrolled out of its mask must not take input although its own rectangle
            // contains the point. The mask's edges count as inside.
            if (auto clip = RectMask2D::ClipRect(gr->gameObject())) {
                if (screen.x < clip->xMin() || screen.x > clip->xMax() || screen.y < clip->yMin() ||
                    screen.y > clip->yMax())
                    continue;
            }
            hits.push_back(gr);
        }
    }
    return hits;
}

SceneObject* EventSystem::Raycast(Vec2 screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

// Handlers see plain pointers, while the record holds references. Copying them here, before events
// go out, keeps the event data in step with the record and clears the previous event's `used`
// mark.
PointerEventData& EventSystem::Sync(Pointer& p) {
    p.data.pointerEnter = p.enter.get();
    p.data.pointerPress = p.press.get();
    p.data.rawPointerPress = p.rawPress.get();
    p.data.pointerDrag = p.drag.get();
    p.data.used = false;
    return p.data;
}

// Moving from a label to an icon inside the same button exits the label and enters the icon; the
// button, being in both chains, hears nothing. A null hit exits the whole old chain.
void EventSystem::UpdateHover(Pointer& p, SceneObject* hit) {
    SceneObject* old = p.enter.get();
    if (old == hit) return;
    // Exit the old chain up to the common ancestor, enter the new one.
    auto chain = [](SceneObject* o) {
        std::vector<SceneObject*> out;
        for (; o; o = o->Parent())
            out.push_back(o);
        return out;
    };
    auto oldChain = chain(old);
    auto newChain = chain(hit);
    auto contains = [](const std::vector<SceneObject*>& v, SceneObject* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    // The new hover is stored before any handler runs, so exit handlers already see it as
    // pointerEnter.
    p.enter = hit;
    PointerEventData& e = Sync(p);
    // Exits run from the innermost object outwards. Once one ancestor is shared, so are those
    // above it, and the loop can end.
    for (SceneObject* o : oldChain) {
        if (contains(newChain, o)) break;
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    }
    // Enters run the other way, parents before children.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        if (contains(oldChain, *it)) continue;
        Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    }
}

void EventSystem::PointerDown(Vec2 screen, int id) {
    Pointer& p = pointers_[id];
    // A press on a pointer that is still down first finishes the old one at its last position, so
    // each press gets its release.
    if (p.pressed) PointerUp(p.data.position, id);
    p.data.delta = screen - p.data.position;
    p.data.position = screen;
    p.data.pressPosition = screen;
    p.data.dragging = false;
    p.data.eligibleForClick = true;
    p.data.pointerId = id;
    SceneObject* hit = Raycast(screen);
    UpdateHover(p, hit);

    // An object that handles only clicks still has to be recorded as pressed, because PointerUp
    // compares this object with the click target.
    SceneObject* pressTarget = FindHandler<IPointerDownHandler>(hit);
    if (!pressTarget) pressTarget = FindHandler<IPointerClickHandler>(hit);
    // Selection changes before the down handler runs. Pressing where nothing is selectable gives
    // null and clears the selection.
    SceneObject* selectTarget = FindHandler<ISelectHandler>(hit);
    if (selectTarget != selected_.get()) SetSelectedGameObject(selectTarget);

    p.pressed = true;
    p.rawPress = hit;
    p.press = pressTarget;
    // The drag target is fixed at the press, so a drag goes on reaching it after the pointer
    // leaves it.
    p.drag = FindHandler<IDragHandler>(hit);
    p.data.clickCount = 0;
    PointerEventData& e = Sync(p);
    Execute<IPointerDownHandler>(pressTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    Execute<IInitializePotentialDragHandler>(
        p.drag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::PointerMove(Vec2 screen, int id) {
    Pointer& p = pointers_[id];
    p.data.pointerId = id;
    p.data.delta = screen - p.data.position;
    p.data.position = screen;
    UpdateHover(p, Raycast(screen));
    if (!p.pressed || !p.drag) return;
    // Distance is measured from the press, not from the last move, so slow movement adds up: with
    // a threshold of 10, moves to 6 and then 12 pixels start the drag at the second.
    if (!p.data.dragging && glm::length(screen - p.data.pressPosition) >= dragThreshold) {
        p.data.dragging = true;
        PointerEventData& e = Sync(p);
        Execute<IBeginDragHandler>(p.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // A drag that someone else handles cancels the press (no click).
        if (p.press && p.press.get() != p.drag.get()) {
            Execute<IPointerUpHandler>(p.press.get(),
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            // With the press forgotten, PointerUp has no pressed object and sends no second up
            // event.
            p.press.Reset();
        }
        // Applies even when the same object takes both press and drag: once a drag has begun, the
        // release is not a click.
        p.data.eligibleForClick = false;
    }
    // The move that begins a drag also delivers its first OnDrag. The target is checked again
    // because OnBeginDrag may have removed it.
    if (p.data.dragging && p.drag) {
        PointerEventData& e = Sync(p);
        Execute<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
    }
}

void EventSystem::PointerUp(Vec2 screen, int id) {
    Pointer& p = pointers_[id];
    if (!p.pressed) return;
    // A release at a new position counts as a last move, so it can still start a drag and cancel
    // the click.
    if (screen != p.data.position) PointerMove(screen, id);
    SceneObject* hit = Raycast(screen);
    PointerEventData& e = Sync(p);
    SceneObject* pressed = p.press.get();
    // The up event goes to the pressed object wherever the pointer is now, letting it leave its
    // pressed state.
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    SceneObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
    // A click needs the nearest click handler under the release to be the very object that took
    // the press; sliding off a button before letting go gives none.
    if (pressed && pressed == clickTarget && p.data.eligibleForClick) {
        ++p.data.clickCount;
        Execute<IPointerClickHandler>(pressed,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (p.data.dragging && p.drag) {
        Execute<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
    // Press state is cleared only after the up, click and end-drag handlers, so they still see the
    // pointer as pressed.
    p.pressed = false;
    p.press.Reset();
    p.rawPress.Reset();
    p.drag.Reset();
    p.data.dragging = false;
    // A lifted finger hovers nothing.
    if (id >= 0) UpdateHover(p, nullptr);
}

void EventSystem::Click(Vec2 screen, int id) {
    PointerDown(screen, id);
    PointerUp(screen, id);
}

void EventSystem::Drag(Vec2 from, Vec2 to, int steps, int id) {
    PointerDown(from, id);
    // At least one step avoids a division by zero, and the last step lands on `to`: 0 to 100 in 4
    // steps visits 25, 50, 75 and 100.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i)
        PointerMove(from + (to - from) * (static_cast<float>(i) / steps), id);
    PointerUp(to, id);
}

bool EventSystem::IsPointerPressed(int id) const {
    // Looks up without inserting, so asking about an unknown id creates no record.
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.pressed;
}

std::optional<Vec2> EventSystem::ScreenCenter(const SceneObject& object) {
    auto* rt = dynamic_cast<RectTransform*>(&object.transform());
    if (!rt) return std::nullopt;
    auto c = rt->GetWorldCorners();
    // Corners 0 and 2 are diagonal, so their midpoint is the centre even for a rotated rectangle.
    return Vec2((c[0] + c[2]) * 0.5f);
}

SceneObject* EventSystem::FindUIObject(std::string_view name) const {
    for (Canvas* canvas : UISystem::Get(world_).canvases()) {
        if (!canvas->isRootCanvas()) continue;
        // A name with a slash is resolved as a path from each root canvas; a plain name is
        // searched through the whole tree.
        if (name.find('/') != std::string_view::npos) {
            if (Transform* t = canvas->transform().Find(name);
                t && t->gameObject().activeInHierarchy())
                return &t->gameObject();
            continue;
        }
        std::vector<Transform*> stack{&canvas->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            // Skipping here drops the entire subtree, as its children are never pushed.
            if (!t->gameObject().activeInHierarchy()) continue;
            if (t->gameObject().name() == name) return &t->gameObject();
            // Children are pushed in reverse so that the first is popped first; among equal names
            // the earliest in hierarchy order wins.
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
                stack.push_back(*it);
        }
    }
    return nullptr;
}

// Clicks the screen point, not the object, so whatever covers the target receives the click. The
// result tells whether the topmost hit was the target or something inside it.
bool EventSystem::ClickObject(std::string_view name) {
    SceneObject* target = FindUIObject(name);
    if (!target) return false;
    auto center = ScreenCenter(*target);
    if (!center) return false;
    SceneObject* hit = Raycast(*center);
    bool landed = false;
    // Worked out before the click, whose handlers may change the hierarchy.
    for (SceneObject* o = hit; o; o = o->Parent()) {
        if (o == target) landed = true;
    }
    Click(*center);
    return landed;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    if (object == selected_.get()) return;
    SceneObject* old = selected_.get();
    // Stored before the handlers run, so both see the new selection, and selecting the same object
    // again from one of them returns at once.
    selected_ = object;
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// With nothing selected the key is dropped.
void EventSystem::KeyDown(UIKey key) {
    Execute<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnKey(key); });
}

// Sends no event; it only stamps the frame, which WasKeyReleasedThisFrame compares with the
// current one, so the answer expires by itself when the frame count advances.
void EventSystem::KeyUp(UIKey key) {
    releasedFrame_[key] = world_.time().frameCount;
}

void EventSystem::TextInput(const std::string& utf8) {
    Execute<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

bool EventSystem::WasKeyReleasedThisFrame(UIKey key) const {
    auto it = releasedFrame_.find(key);
    return it != releasedFrame_.end() && it->second == world_.time().frameCount;
}

}  // namespace eng
