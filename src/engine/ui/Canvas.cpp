/*
 * Fits a root canvas to the screen and registers canvases with the UISystem. Refresh computes the
 * scale, then sets the rectangle so that its size times its scale covers the screen. Awake does
 * this once from the system's screen size, and OnEnable and OnDisable add and remove the canvas.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

bool Canvas::isRootCanvas() const {
    SceneObject* p = gameObject().Parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

// Keeps overwriting the result on the way up, so the topmost canvas wins; a canvas with none above
// returns itself.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (SceneObject* o = gameObject().Parent(); o; o = o->Parent()) {
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    }
    return root;
}

RectTransform& Canvas::rectTransform() const {
    return static_cast<RectTransform&>(transform());
}

Vec2 Canvas::size() const {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    return rt ? rt->rect().size() : Vec2(0.0f);
}

void Canvas::Refresh(Vec2 screen) {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt || !isRootCanvas()) return;
    // On a 2160x1920 screen with the default reference, the logs are 1 and 0; a match of 0.5 gives
    // 2^0.5, a scale of about 1.41.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    scaleFactor_ = std::exp2(lw + (lh - lw) * matchWidthOrHeight);
    // A zero screen side makes a logarithm infinite; falling back to 1 keeps the division below
    // defined.
    if (!std::isfinite(scaleFactor_) || scaleFactor_ <= 0.0f) scaleFactor_ = 1.0f;
    Vec2 size = screen / scaleFactor_;
    // Each value is written only when it differs, so refreshing for an unchanged screen touches
    // nothing.
    if (rt->anchorMin() != Vec2(0.0f) || rt->anchorMax() != Vec2(0.0f))
        rt->SetAnchors(Vec2(0.0f), Vec2(0.0f));
    if (rt->pivot() != Vec2(0.5f)) rt->SetPivot(Vec2(0.5f));
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    if (rt->anchoredPosition() != screen * 0.5f) rt->SetAnchoredPosition(screen * 0.5f);
    Vec3 scale(scaleFactor_, scaleFactor_, 1.0f);
    if (rt->localScale() != scale) rt->SetLocalScale(scale);
}

void Canvas::ForceUpdateCanvases(World& world) {
    UISystem::Get(world).UpdateCanvases();
}

void Canvas::Awake() {
    UISystem& ui = UISystem::Get(world());
    Refresh(ui.screenSize());
}

void Canvas::OnEnable() {
    UISystem::Get(world()).AddCanvas(this);
}

void Canvas::OnDisable() {
    // A world that no longer has the system leaves nothing to unregister from.
    if (auto* ui = world().GetSystem<UISystem>()) ui->RemoveCanvas(this);
}

}  // namespace eng
