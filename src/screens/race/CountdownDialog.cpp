#include "screens/race/CountdownDialog.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace runmat {

void CountdownDialog::OnEnable() {
    elapsed_ = 0.0;
    shown_ = -1;
}

void CountdownDialog::Update() {
    elapsed_ += world().time().deltaTime;
    if (elapsed_ >= from + goSeconds) {
        Close();
        return;
    }
    const int left = from - static_cast<int>(std::floor(elapsed_));
    if (left == shown_) return;
    shown_ = left;
    if (numberText) numberText->SetText(left > 0 ? std::to_string(left) : "GO!");
}

}  // namespace runmat
