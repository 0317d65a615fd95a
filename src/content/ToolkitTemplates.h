#pragma once
// The toolkit's own templates: "Dialogs/PopupDialog" (the popup frame with
// its darkening layer, frame, title, close button, background picture and
// open/close animation) and "Popups/ConfirmationPopup".

namespace eng {
class World;
}

namespace runmat::content {

void RegisterToolkitTemplates(eng::World& world);

}  // namespace runmat::content
