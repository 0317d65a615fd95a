/*
 * Converts the safe area from pixels to screen fractions and sets them as the panel's anchors. The
 * various triggers meet in RefreshSafeArea, where ShouldRefresh decides whether ApplySafeArea
 * runs, and lastSafeArea holds the last fit. A zero rectangle there stands for "not fitted yet"
 * and forces the next refresh.
 */
#include "uikit/layout/SafeAreaSetter.h"

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace runmat {

void SafeAreaSetter::Awake() {
    if (!panel) panel = dynamic_cast<eng::RectTransform*>(&transform());
    FindCanvas();
}

// Stores the root canvas even when the nearest one is nested, and clears the reference when there
// is no canvas above.
void SafeAreaSetter::FindCanvas() {
    auto* c = GetComponentInParent<eng::Canvas>();
    canvas = c ? &c->rootCanvas()->rectTransform() : nullptr;
}

void SafeAreaSetter::OnTransformParentChanged() {
    FindCanvas();
    // A layout group of the old parent may have driven the anchors; whatever
    // the fit was, it was made there.
    lastSafeArea = eng::Rect();
    RefreshSafeArea();
}

// Portrait and square screens keep the safe area as it is. In landscape the full height replaces
// the vertical part: on a 2000 x 1000 screen, (90, 20, 1820, 980) becomes (90, 0, 1820, 1000).
eng::Rect SafeAreaSetter::GetScreenArea() {
    eng::Rect safe = eng::Screen::safeArea();
    if (eng::Screen::height() >= eng::Screen::width()) return safe;
    return eng::Rect(safe.x, 0.0f, safe.width, static_cast<float>(eng::Screen::height()));
}

// The area as fractions of the screen: x = 90 and width 1820 on a 2000 pixel wide screen give
// 0.045 and 0.91.
eng::Rect SafeAreaSetter::GetScreenAreaNormalized() {
    eng::Rect a = GetScreenArea();
    float w = static_cast<float>(eng::Screen::width());
    float h = static_cast<float>(eng::Screen::height());
    return eng::Rect(a.x / w, a.y / h, a.width / w, a.height / h);
}

bool SafeAreaSetter::ShouldRefresh(eng::Rect safeArea) const {
    (void)safeArea;  // the platform's current value decides
    return eng::Screen::safeArea() != lastSafeArea || lastSafeArea == eng::Rect();
}

void SafeAreaSetter::RefreshSafeArea() {
    eng::Rect area = GetScreenArea();
    if (ShouldRefresh(area)) ApplySafeArea(area);
}

// An area from x = 90 to 1910 on a 2000 pixel wide screen gives horizontal anchors 0.045 and
// 0.955. Vertical anchors stay 0 and 1 unless the screen is at least as tall as it is wide.
// Offsets are not touched, and without a panel nothing is recorded, so the fit stays due.
void SafeAreaSetter::ApplySafeArea(eng::Rect area) {
    if (!panel) return;
    float sw = static_cast<float>(eng::Screen::width());
    float sh = static_cast<float>(eng::Screen::height());
    eng::Vec2 min(area.xMin() / sw, 0.0f), max(1.0f - (sw - area.xMax()) / sw, 1.0f);
    if (sh >= sw) {
        min.y = area.yMin() / sh;
        max.y = 1.0f - (sh - area.yMax()) / sh;
    }
    panel->SetAnchors(min, max);
    lastSafeArea = area;
}

void SafeAreaSetter::Start() {
    StartRoutine(RefreshNextFrame());
}

eng::Routine SafeAreaSetter::RefreshNextFrame() {
    co_await eng::NextFrame();
    RefreshSafeArea();
}

// Watches this object's own rectangle, which need not be the one in panel. The stored size starts
// at -1, so the first pass gets through to the check.
void SafeAreaSetter::LateUpdate() {
    auto* rt = dynamic_cast<eng::RectTransform*>(&transform());
    if (!rt) return;
    eng::Vec2 size = rt->rect().size();
    if (size == lastSize_) return;
    lastSize_ = size;
    if (ShouldRefresh(GetScreenArea())) RefreshSafeArea();
}

}  // namespace runmat
