#pragma once
// The five looks a toolkit button broadcasts (CustomButton.onStateChanged):
// the platform's selection states folded together, plus a press on a
// disabled button.

namespace runmat {

enum class ButtonSelectionState {
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Disabled = 3,
    DisabledPressed = 4
};

}  // namespace runmat
