/*
 * Pushes one flag out to several lists of targets, with the "off" lists receiving its inverse.
 */
#include "uikit/buttons/GraphicChanger.h"

#include <algorithm>

#include "uikit/buttons/SpriteOverrider.h"

namespace runmat {

void GraphicChanger::SetActive(bool value) {
    // There is no early return for an unchanged value, so calling again with the same one brings
    // newly added entries into line.
    m_IsActive = value;
    for (auto& g : graphicsOnWhenActive) {
        if (g) g->SetEnabled(value);
    }
    for (auto& g : graphicsOffWhenActive) {
        if (g) g->SetEnabled(!value);
    }
    for (auto& o : objectsOnWhenActive) {
        if (o) o->SetActive(value);
    }
    for (auto& o : objectsOffWhenActive) {
        if (o) o->SetActive(!value);
    }
    for (auto& s : spriteOverriders) {
        if (s) s->SetUseOverrideSprite(value);
    }
}

void GraphicChanger::AddSpriteOverrider(SpriteOverrider* overrider) {
    // The current state is not applied to the new entry; it follows at the next SetActive.
    spriteOverriders.emplace_back(overrider);
}

bool GraphicChanger::RemoveSpriteOverrider(SpriteOverrider* overrider) {
    auto it = std::find(spriteOverriders.begin(), spriteOverriders.end(), overrider);
    if (it == spriteOverriders.end()) return false;
    spriteOverriders.erase(it);
    return true;
}

}  // namespace runmat
