/*
 * Registers a controller with the UISystem while it is enabled and condenses the rectangles it
 * depends on into one number. A signature that differs from lastSignature means the layout is out
 * of date.
 */
#include "engine/ui/LayoutController.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

RectTransform& LayoutController::rectTransform() const {
    return static_cast<RectTransform&>(transform());
}

std::uint64_t LayoutController::Signature() const {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    std::uint64_t h = 1469598103934665603ull;
    // Multiplying after each xor makes the order count, so swapping two siblings changes the
    // result.
    auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    if (rt) mix(rt->rectVersion());
    if (auto* p = dynamic_cast<RectTransform*>(transform().parent())) mix(p->rectVersion());
    for (Transform* c : transform().children()) {
        mix(reinterpret_cast<std::uintptr_t>(c));
        // Groups leave inactive children out, so toggling one must change the signature.
        mix(c->gameObject().activeSelf() ? 1 : 2);
        if (auto* crt = dynamic_cast<RectTransform*>(c)) mix(crt->rectVersion());
    }
    return h;
}

void LayoutController::OnEnable() {
    UISystem::Get(world()).AddLayoutController(this);
    SetDirty();
}

void LayoutController::OnDisable() {
    if (auto* ui = world().GetSystem<UISystem>()) ui->RemoveLayoutController(this);
}

void LayoutController::SetDirty() {
    // Settings such as padding aren't part of the signature; zeroing the stored value forces a
    // mismatch instead.
    lastSignature = 0;
}

}  // namespace eng
