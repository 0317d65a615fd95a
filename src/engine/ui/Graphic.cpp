/*
 * Setters only raise dirty flags, and Rebuild later turns them into at most one geometry and one
 * material update.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    SetMaterialDirty();
}

RectTransform& Graphic::rectTransform() const {
    // The unchecked cast relies on the object's transform being a RectTransform.
    return static_cast<RectTransform&>(transform());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

void Graphic::SetVerticesDirty() {
    verticesDirty_ = true;
}

void Graphic::SetMaterialDirty() {
    materialDirty_ = true;
}

void Graphic::Rebuild() {
    if (verticesDirty_ || GeometryOutdated()) {
        // Cleared before the update, so geometry marked dirty during it is rebuilt next time.
        verticesDirty_ = false;
        UpdateGeometry();
    }
    if (materialDirty_) {
        materialDirty_ = false;
        UpdateMaterial();
    }
}

}  // namespace eng
