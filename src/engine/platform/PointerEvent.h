#pragma once
// One pointer press, move or release in screen pixels from the bottom left,
// as the EventPump hands it to the UI. The mouse is pointer -1; touches carry
// their finger id.

#include "engine/math/MathTypes.h"

namespace eng {

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    long long pointerId = -1;
    Vec2 position{0.0f};
};

}  // namespace eng
