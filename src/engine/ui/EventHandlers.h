#pragma once
// What the EventSystem delivers: the pointer event record and the handler
// interfaces a component implements to receive pointer, drag, selection and
// keyboard events. A handler is found on the hit object or its nearest
// ancestor that implements the interface (a label inside a button lets the
// button receive the click).

#include <string>

#include "engine/math/MathTypes.h"

namespace eng {

class SceneObject;

enum class UIKey { Backspace, Delete, Left, Right, Home, End, Return, Escape, Tab };

struct PointerEventData {
    int pointerId = -1;  // -1 mouse, 0.. touches
    Vec2 position{0.0f};
    Vec2 pressPosition{0.0f};
    Vec2 delta{0.0f};
    SceneObject* pointerEnter = nullptr;
    // The object whose pointer-down handler took the press.
    SceneObject* pointerPress = nullptr;
    // The object under the pointer at the press (before handler lookup).
    SceneObject* rawPointerPress = nullptr;
    SceneObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
  public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Keyboard input for the selected object (a focused text field).
class ITextInputHandler {
  public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnKey(UIKey key) = 0;
};

}  // namespace eng
