#pragma once
// The game's UI palette: one friendly set of colours every procedural
// sprite and toolkit template draws with. Linear RGBA, 0..1.

#include "engine/math/MathTypes.h"

namespace runmat::content::palette {

inline constexpr eng::Color Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// Panels and text.
inline constexpr eng::Color PanelCream = Hex(0xFFF6E5);
inline constexpr eng::Color PanelEdge = Hex(0xE8C48A);
inline constexpr eng::Color Ink = Hex(0x3B2F4A);      // main text
inline constexpr eng::Color InkSoft = Hex(0x7A6E8A);  // secondary text
inline constexpr eng::Color White = Hex(0xFFFFFF);
inline constexpr eng::Color Darkener = Hex(0x1B1530, 0.6f);
// Buttons.
inline constexpr eng::Color Primary = Hex(0x4CC38A);  // confirm, go
inline constexpr eng::Color PrimaryDark = Hex(0x2F9466);
inline constexpr eng::Color Secondary = Hex(0x5B8DEF);  // neutral actions
inline constexpr eng::Color SecondaryDark = Hex(0x3C69C4);
inline constexpr eng::Color Danger = Hex(0xF0635A);  // cancel, close
inline constexpr eng::Color DangerDark = Hex(0xC2443D);
inline constexpr eng::Color Disabled = Hex(0xB9B4C2);
// Icons.
inline constexpr eng::Color Gold = Hex(0xFFC83D);
inline constexpr eng::Color GoldDark = Hex(0xD99A1E);
inline constexpr eng::Color Lock = Hex(0x8A7F99);
inline constexpr eng::Color Video = Hex(0xB36BF2);

}  // namespace runmat::content::palette
