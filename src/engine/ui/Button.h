#pragma once
// A Selectable that raises onClick when a press and release land on it
// while it is interactable. The pointer hooks are virtual so that toolkit
// buttons can react to clicks on a disabled button.

#include "engine/core/ListenerList.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler {
  public:
    ListenerList<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks the button from code (as a click on it would).
    void Press();
};

}  // namespace eng
