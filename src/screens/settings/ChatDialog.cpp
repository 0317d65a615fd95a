/*
 * Wires the close button, when one is set, to Close.
 */
#include "screens/settings/ChatDialog.h"

#include "uikit/buttons/CustomButton.h"

namespace runmat {

void ChatDialog::Start() {
    if (closeButton) closeButton->onClick.AddListener(this, [this] { Close(); });
}

}  // namespace runmat
