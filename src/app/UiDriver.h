#pragma once
// Presses the game's buttons as a finger would: finds a button by object
// name on the screen, refuses one that is hidden, disabled, off-screen or
// covered by something else, and clicks the centre of its rectangle with
// injected pointer events. Remembers every button it has seen on screen and
// every one it pressed (by "Owner/Button", the owner being the panel or
// dialog it sits on), so a run can list the buttons nobody used.

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace runmat {

class CustomButton;

class UiDriver {
  public:
    explicit UiDriver(eng::World& world) : world_(world) {}

    // The first active button with this name on any canvas, or nullptr.
    CustomButton* Find(std::string_view name) const;
    // Why the button cannot be pressed now; nothing when it can.
    std::optional<std::string> WhyNotClickable(const CustomButton& button) const;
    // Clicks the named button. Empty when it was pressed; else the reason.
    std::string Click(std::string_view name);
    std::string Click(CustomButton& button);
    bool CanClick(std::string_view name) const;

    // Notes every button on screen now that could be pressed.
    void NoteVisibleButtons();
    // Buttons seen on screen but never pressed, sorted.
    std::set<std::string> NeverClicked() const;
    const std::set<std::string>& clicked() const { return clicked_; }

    // "Owner/Button" of a button.
    static std::string KeyOf(const eng::SceneObject& button);

  private:
    eng::World& world_;
    std::set<std::string> seen_;
    std::set<std::string> clicked_;
};

}  // namespace runmat
