/*
 * Gathers the enabled controllers of a subtree and runs them in dependency order, or passes the
 * subtree's root to the UISystem for later. The immediate path ends by storing fresh signatures,
 * so the work just done doesn't count as a change.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {

void Collect(Transform& t, std::vector<LayoutController*>& out) {
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!t.gameObject().activeInHierarchy()) return;
    for (auto* c : t.gameObject().GetComponents<LayoutController>()) {
        if (c->enabled()) out.push_back(c);
    }
    for (Transform* child : t.children())
        Collect(*child, out);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    std::vector<LayoutController*> controllers;  // pre-order
    Collect(root, controllers);
    // Sizes flow up (fitters, deepest first), placement flows down (groups);
    // a second round settles fitters that depend on placed children.
    for (int round = 0; round < 2; ++round) {
        // Walking the pre-order list backwards reaches descendants before their ancestors, so a
        // parent fitter measures children that are already sized.
        for (auto it = controllers.rbegin(); it != controllers.rend(); ++it) {
            if (!(*it)->placesChildren()) (*it)->ApplyLayout();
        }
        for (LayoutController* c : controllers) {
            if (c->placesChildren()) c->ApplyLayout();
        }
    }
    // Taken after both rounds, since a later controller can still alter rectangles that an earlier
    // one's signature covers.
    for (LayoutController* c : controllers)
        c->lastSignature = c->Signature();
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& root) {
    UISystem::Get(root.world()).MarkLayoutDirty(&root);
}

}  // namespace eng
