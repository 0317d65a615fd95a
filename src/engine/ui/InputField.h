#pragma once
// A one-line text field. Clicking it selects and focuses it; while focused it
// takes typed text (UTF-8, filtered by contentType and characterLimit) and
// editing keys at its caret; Return ends the edit, Escape ends it and
// restores the text it had when focus began. Shows its text in textComponent
// and the placeholder while empty. The platform starts OS text input while
// a field isFocused.

#include <string>

#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace eng {

class Text;

enum class InputContentType { Standard, Alphanumeric, IntegerNumber, DecimalNumber, Name };

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
  public:
    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit and filtered); raises onValueChanged
    // when it changes.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // In characters; 0 means no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    InputContentType contentType = InputContentType::Standard;

    // In characters from the start.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // The caret's x in the text component's local space (for drawing).
    float CaretLocalX();

    ListenerList<const std::string&> onValueChanged;
    ListenerList<const std::string&> onEndEdit;

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnKey(UIKey key) override;
    void Start() override { UpdateLabel(); }
    void OnDisable() override;

  private:
    bool Accepts(char32_t c, const std::u32string& current, int at) const;
    std::string Filter(const std::string& text) const;
    void UpdateLabel();
    void Changed();

    std::string text_;
    std::string original_;
    int characterLimit_ = 0;
    int caret_ = 0;
    bool focused_ = false;
};

}  // namespace eng
