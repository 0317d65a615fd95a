#pragma once
// Per-element overrides for layout groups and fitters: minimum, preferred
// and flexible sizes (negative: not set) and ignoreLayout, which takes the
// element out of its parent's layout entirely.

#include "engine/core/Behaviour.h"

namespace eng {

class LayoutElement : public Behaviour {
  public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

}  // namespace eng
