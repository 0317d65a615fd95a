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
    // Insertion sort: stable, in place (std::stable_sort takes a buffer), and
    // the list is short and nearly always sorted already.
    for (std::size_t i = 1; i < sorted_.size(); ++i) {
        Canvas* c = sorted_[i];
        std::size_t j = i;
        for (; j > 0 && sorted_[j - 1]->sortingOrder > c->sortingOrder; --j)
            sorted_[j] = sorted_[j - 1];
        sorted_[j] = c;
    }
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
        layoutQueue_.swap(dirtyLayouts_);
        dirtyLayouts_.clear();
        for (auto& rect : layoutQueue_) {
            if (rect && rect->gameObject().activeInHierarchy())
                LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
        layoutQueue_.clear();
    }
    GatherGraphics();
    for (Graphic* g : graphics_)
        g->Rebuild();
}

void UISystem::GatherGraphics() {
    // Which graphics exist changes only with the world's structure (objects,
    // components, parents, active and enabled flags); walking every canvas's
    // tree with a cast per component was a seventh of a race frame.
    if (graphicsGathered_ && graphicsAt_ == world_.structureVersion()) return;
    graphics_.clear();
    for (Canvas* c : canvases()) {
        if (!c->isRootCanvas()) continue;
        c->gameObject().GetComponentsInChildren(canvasGraphics_);
        graphics_.insert(graphics_.end(), canvasGraphics_.begin(), canvasGraphics_.end());
    }
    graphicsGathered_ = true;
    graphicsAt_ = world_.structureVersion();
}

}  // namespace eng
