/*
 * Answers what the groups above an object add up to. The three static queries share one upward
 * walk, ForEachGroup, and differ only in what they gather from each group; without groups they
 * yield 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace eng {

void CanvasGroup::SetAlpha(float a) {
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

namespace {
template <class Fn>
void ForEachGroup(const SceneObject& object, Fn fn) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // A callback that returns false ends the whole walk, since one refusal settles the
            // answer.
            if (!fn(*g)) return;
            // The stop waits until the object's other groups have been seen, so ignoring parents
            // does not hide siblings on the same object.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

// Two nested groups at 0.5 give 0.25.
float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        ok = g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        ok = g.blocksRaycasts;
        return ok;
    });
    return ok;
}

}  // namespace eng
