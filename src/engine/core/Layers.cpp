/*
 * Maps layer numbers to names and back over a fixed array, in which an empty string marks a layer
 * without a name.
 */
#include "engine/core/Layers.h"

#include <stdexcept>

namespace eng {

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) throw std::out_of_range("layer must be in 0..31");
    names_[layer] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (names_[i] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return names_[layer];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (auto name : names) {
        const int layer = NameToLayer(name);
        // "Water" and "UI" give (1u << 4) | (1u << 5) = 48.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace eng
