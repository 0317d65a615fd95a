/*
 * Pushes a panel's offsets outward by the safe-area insets, converted from screen pixels to canvas
 * units. RefreshSafeArea is the gate: it compares the screen area and the panel's rectangle with
 * the recorded ones and calls ApplySafeArea when either differs. ApplySafeArea records both, lets
 * CalculateEdgesToCancel choose the edges if autoEdges is set, then writes the offsets. The four
 * offset getters read the recorded area and report the insets whatever the cancel flags say.
 */
#include "uikit/layout/SafeAreaCanceller.h"

#include "engine/core/Screen.h"
#include "uikit/dialogs/CanvasHelper.h"
#include "uikit/layout/SafeAreaSetter.h"

namespace runmat {

// Searches downward from the top of the hierarchy and caches the result, which is why a change of
// parent has to reset it.
eng::Canvas* SafeAreaCanceller::canvas() {
    if (!m_Canvas)
        m_Canvas = transform().root()->gameObject().GetComponentInChildren<eng::Canvas>(true);
    return m_Canvas.get();
}

eng::RectTransform* SafeAreaCanceller::panel() {
    if (!m_Panel) m_Panel = dynamic_cast<eng::RectTransform*>(&transform());
    return m_Panel.get();
}

// Used as a divisor, so a missing canvas or a scale that is not positive counts as 1.
float SafeAreaCanceller::ScaleFactor() {
    eng::Canvas* c = canvas();
    float k = c ? c->rootCanvas()->scaleFactor() : 1.0f;
    return k > 0.0f ? k : 1.0f;
}

void SafeAreaCanceller::OnTransformParentChanged() {
    m_Canvas.Reset();
    RefreshSafeArea();
}

void SafeAreaCanceller::RefreshSafeArea() {
    if (!panel()) return;
    eng::Rect area = SafeAreaSetter::GetScreenArea();
    if (area == lastSafeArea && panel()->rect() == lastTransformRect) return;
    ApplySafeArea(area);
}

// With a 2000 pixel wide screen, an area from x = 90 to 1910 and scale 2, the left offset is -45
// and the right one 45, so both sides grow outward. An edge that is not cancelled gets offset 0,
// but with no edge cancelled the offsets are left alone. Without a canvas or panel nothing is
// recorded, so a later refresh tries again.
void SafeAreaCanceller::ApplySafeArea(eng::Rect area) {
    if (!canvas() || !panel()) return;
    // Recorded before the edges are worked out, because CalculateEdgesToCancel reads lastSafeArea.
    lastSafeArea = area;
    lastTransformRect = panel()->rect();
    if (autoEdges) CalculateEdgesToCancel();
    float k = ScaleFactor();
    float sw = static_cast<float>(eng::Screen::width());
    float sh = static_cast<float>(eng::Screen::height());
    float top = cancelTop ? (sh - area.yMax()) / k : 0.0f;
    float bottom = cancelBottom ? -area.yMin() / k : 0.0f;
    float left = cancelLeft ? -area.xMin() / k : 0.0f;
    float right = cancelRight ? (sw - area.xMax()) / k : 0.0f;
    if (!(cancelTop || cancelBottom || cancelLeft || cancelRight)) return;
    panel()->SetOffsetMax({right, top});
    panel()->SetOffsetMin({left, bottom});
}

// The tests are one-sided, so a panel already extended past the safe area still counts as touching
// it and keeps its edge on the next run. With the area starting at x = 90, a panel at 91 or at 0
// cancels the left edge and one at 92 does not. World coordinates are compared directly with
// screen pixels, so the two must be in the same units.
void SafeAreaCanceller::CalculateEdgesToCancel() {
    eng::Rect r = CanvasHelper::GetWorldRect(*panel());
    const eng::Rect& a = lastSafeArea;
    cancelLeft = r.xMin() - a.xMin() <= minDistanceFromEdge;
    cancelRight = r.xMax() >= a.xMax() - minDistanceFromEdge;
    cancelTop = r.yMax() >= a.yMax() - minDistanceFromEdge;
    cancelBottom = r.yMin() - a.yMin() <= minDistanceFromEdge;
}

// A zero-sized recorded area means nothing was applied yet, so the getter refreshes first. An
// inset of 90 pixels at scale 2 gives 45.
float SafeAreaCanceller::GetLeftOffset() {
    if (lastSafeArea.width == 0.0f && lastSafeArea.height == 0.0f) RefreshSafeArea();
    return lastSafeArea.xMin() / ScaleFactor();
}

float SafeAreaCanceller::GetRightOffset() {
    if (lastSafeArea.width == 0.0f && lastSafeArea.height == 0.0f) RefreshSafeArea();
    return (static_cast<float>(eng::Screen::width()) - lastSafeArea.xMax()) / ScaleFactor();
}

float SafeAreaCanceller::GetTopOffset() {
    if (lastSafeArea.width == 0.0f && lastSafeArea.height == 0.0f) RefreshSafeArea();
    return (static_cast<float>(eng::Screen::height()) - lastSafeArea.yMax()) / ScaleFactor();
}

float SafeAreaCanceller::GetBottomOffset() {
    if (lastSafeArea.width == 0.0f && lastSafeArea.height == 0.0f) RefreshSafeArea();
    return lastSafeArea.yMin() / ScaleFactor();
}

void SafeAreaCanceller::LateUpdate() {
    if (!panel()) return;
    eng::Vec2 size = panel()->rect().size();
    if (size == lastSize_) return;
    lastSize_ = size;
    // Writing the offsets can resize the panel and lead back here; the area test keeps that from
    // causing another apply.
    if (SafeAreaSetter::GetScreenArea() != lastSafeArea) RefreshSafeArea();
}

}  // namespace runmat
