/*
 * Computes mask rectangles in world space and intersects those that apply to an object on a walk
 * up its parents. No result means unclipped, while an empty rectangle means fully clipped.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

Rect RectMask2D::worldRect() const {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return Rect();
    auto c = rt->GetWorldCorners();
    // Takes the bounding box of the corners, so a rotated mask clips to a larger upright box: a
    // 100-unit square turned 45 degrees spans about 141.
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    float x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    float y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

std::optional<Rect> RectMask2D::ClipRect(const SceneObject& object, bool includeSelf) {
    std::optional<Rect> clip;
    const SceneObject* start = includeSelf ? &object : object.Parent();
    for (const SceneObject* o = start; o; o = o->Parent()) {
        for (RectMask2D* m : o->GetComponents<RectMask2D>()) {
            if (!m->enabled()) continue;
            Rect r = m->worldRect();
            if (!clip) {
                clip = r;
                continue;
            }
            float x0 = std::max(clip->xMin(), r.xMin());
            float y0 = std::max(clip->yMin(), r.yMin());
            // Keeps the maximum from falling below the minimum. Spans 0..10 and 20..30 give x0 =
            // 20 and x1 = 20, a zero width instead of a negative one.
            float x1 = std::max(x0, std::min(clip->xMax(), r.xMax()));
            float y1 = std::max(y0, std::min(clip->yMax(), r.yMax()));
            clip = Rect::MinMaxRect(x0, y0, x1, y1);
        }
    }
    return clip;
}

}  // namespace eng
