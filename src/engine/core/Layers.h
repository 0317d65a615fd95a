#pragma once
// The 32 layer names of a World. Layers 0, 1, 2, 4 and 5 carry the usual
// built-in names; the scene names the others.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

class Layers {
  public:
    static constexpr int kCount = 32;
    Layers();

    void SetName(int layer, std::string name);
    // The layer number, or -1 for a name no layer carries.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    // A bit mask of the named layers; unknown names add nothing.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

  private:
    std::array<std::string, kCount> names_;
};

}  // namespace eng
