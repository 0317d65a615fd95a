/*
 * Places the options box at a card's position, moves it back inside its parent and passes button
 * presses on as events. Start connects the buttons, and Show and Hide switch the whole object on
 * and off.
 */
#include "screens/shop/CarShopOptions.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void CarShopOptions::Start() {
    if (infoButton) {
        infoButton->SetLabelText("Info");
        infoButton->onClick.AddListener(this, [this] {
            // The event is raised before the box hides, so listeners run while it is still active.
            infoButtonPressed.Raise();
            Hide();
        });
    }
    if (selectButton) {
        selectButton->SetLabelText("Select");
        selectButton->onClick.AddListener(this, [this] {
            selectButtonPressed.Raise();
            Hide();
        });
    }
    if (closeButton) closeButton->onClick.AddListener(this, [this] { Hide(); });
}

void CarShopOptions::OnDestroy() {
    infoButtonPressed.Clear();
    selectButtonPressed.Clear();
}

void CarShopOptions::Show(eng::Vec3 position, bool allowSelect) {
    const eng::Vec3 current = transform().position();
    // Only x and y follow the card; the box keeps its own z.
    transform().SetPosition({position.x, position.y, current.z});
    gameObject().SetActive(true);
    if (selectButton) selectButton->SetInteractable(allowSelect);
    if (!buttonBox || !parent) return;
    // Both corrections come from the box's corners at the new position.
    const auto box = buttonBox->GetWorldCorners();
    const auto area = parent->GetWorldCorners();
    eng::Vec3 shift(0.0f);
    // Corner 2 holds the upper limits and corner 0 the lower ones. If the box ends at x = 12 and
    // the area at x = 10, shift.x becomes -2; y is handled the same way.
    for (int axis = 0; axis < 2; ++axis) {
        if (box[2][axis] > area[2][axis]) shift[axis] -= box[2][axis] - area[2][axis];
        if (area[0][axis] > box[0][axis]) shift[axis] += area[0][axis] - box[0][axis];
    }
    transform().SetPosition(transform().position() + shift);
}

void CarShopOptions::Hide() {
    gameObject().SetActive(false);
}

}  // namespace runmat
