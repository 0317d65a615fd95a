#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace eng {

UISystem& UISystem::Get(World& world) {
    if (auto* ui = world.GetSystem<UISystem>()) return *ui;
    return *world.AddSystem<UISystem>(world);
}

Vec2 UISystem::screenSize() const {
    return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void UISystem::SetScreenSize(Vec2 pixels) {
    Screen::SetSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    screenSize_ = screenSize();
    for (Canvas* c : canvases())
        c->Refresh(screenSize_);
}

void UISystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.emplace_back(canvas);
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c == canvas || !c; });
}

const std::vector<Canvas*>& UISystem::canvases() const {
    sorted_.clear();
    for (const auto& c : canvases_) {
        if (c && c->isActiveAndEnabled()) sorted_.push_back(c.get());
    }
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return sorted_;
}

void UISystem::AddLayoutController(LayoutController* controller) {
    if (std::find(controllers_.begin(), controllers_.end(), controller) == controllers_.end())
        controllers_.emplace_back(controller);
}

void UISystem::RemoveLayoutController(LayoutController* controller) {
    std::erase_if(controllers_,
                  [&](const Ref<LayoutController>& c) { return c == controller || !c; });
}

void UISystem::MarkLayoutDirty(RectTransform* rect) {
    if (std::find(dirtyLayouts_.begin(), dirtyLayouts_.end(), rect) == dirtyLayouts_.end())
        dirtyLayouts_.emplace_back(rect);
}

void UISystem::UpdateCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    screenSize_ = screenSize();
    for (Canvas* c : canvases())
        c->Refresh(screenSize_);
    // Controllers whose inputs changed since their last run rebuild from
    // their parent, whose layout may depend on them.
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        LayoutController* c = controllers_[i].get();
        if (!c || !c->isActiveAndEnabled() || c->Signature() == c->lastSignature) continue;
        auto* parent = dynamic_cast<RectTransform*>(c->transform().parent());
        MarkLayoutDirty(parent ? parent : &c->rectTransform());
    }
    // A rebuild may mark more layouts dirty; take the queue first.
    for (int pass = 0; pass < 4 && !dirtyLayouts_.empty(); ++pass) {
        auto queue = std::move(dirtyLayouts_);
        dirtyLayouts_.clear();
        for (auto& rect : queue) {
            if (rect && rect->gameObject().activeInHierarchy())
                LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    }
    for (Canvas* c : std::vector<Canvas*>(canvases())) {
        if (!c->isRootCanvas()) continue;
        for (Graphic* g : c->GetComponentsInChildren<Graphic>())
            g->Rebuild();
    }
}

}  // namespace eng
