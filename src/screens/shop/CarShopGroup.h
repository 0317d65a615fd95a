#pragma once
// One rarity section of the car shop: its title and the row its cards go in.

#include "engine/core/Behaviour.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng

namespace runmat {

class CarShopGroup : public eng::Behaviour {
  public:
    // Scene-editor fields.
    eng::Text* title = nullptr;
    eng::RectTransform* elementParent = nullptr;
};

}  // namespace runmat
