#pragma once
// The look the game's full-screen dialogs share: a darkened backdrop over
// the whole screen and one rounded card below the top bar with a title.

#include <string>

#include "content/Palette.h"

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace runmat::content {

// Dresses the dialog's root; returns the card its content goes in.
eng::SceneObject* DialogCard(eng::World& w, eng::SceneObject* root, const std::string& title,
                             const char* sprite = "Sprites/Panel",
                             eng::Color titleColour = palette::Ink);

}  // namespace runmat::content
