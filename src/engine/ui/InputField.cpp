/*
 * Keeps one line of text with a caret counted in code points, and edits it while focused.
 * Programmatic text passes through Filter and typed text through Accepts, so both obey the same
 * content rules. Edits decode the UTF-8 text, change it at the caret, encode it again and then
 * call Changed, which refreshes the label before listeners run. Focus starts by click or selection
 * and ends by key, deselection or disabling, each way out going through DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {
// Counts code points, not bytes, to match caret_ and the character limit.
int Length(const std::string& s) {
    return static_cast<int>(DecodeUtf8(s).size());
}
}  // namespace

// Judges c as if inserted at index `at` of current, which doesn't hold it yet; a text already at
// the limit therefore refuses it.
bool InputField::Accepts(char32_t c, const std::u32string& current, int at) const {
    if (c < 0x20 || c == 0x7F) return false;  // one line, no control characters
    if (characterLimit_ > 0 && static_cast<int>(current.size()) >= characterLimit_) return false;
    auto digit = c >= U'0' && c <= U'9';
    switch (contentType) {
        case InputContentType::Standard:
            return true;
        case InputContentType::Alphanumeric:
            return digit || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        case InputContentType::IntegerNumber:
            // One minus sign, and just at the front: with "12" typed, a minus is taken at caret 0
            // but not at caret 1.
            return digit || (c == U'-' && at == 0 && current.find(U'-') == std::u32string::npos);
        case InputContentType::DecimalNumber:
            return digit || (c == U'-' && at == 0 && current.find(U'-') == std::u32string::npos) ||
                   (c == U'.' && current.find(U'.') == std::u32string::npos);
        case InputContentType::Name:
            return c != U'\t';
    }
    return true;
}

std::string InputField::Filter(const std::string& text) const {
    std::u32string out;
    for (char32_t c : DecodeUtf8(text)) {
        // Each character is judged against what was kept so far, so for DecimalNumber "1.2.3"
        // becomes "1.23".
        if (Accepts(c, out, static_cast<int>(out.size()))) out.push_back(c);
    }
    return EncodeUtf8(out);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = Filter(text);
    // A shorter text may end before the old caret, which would then index past the end.
    caret_ = std::min(caret_, Length(text_));
    UpdateLabel();
}

void InputField::SetText(const std::string& text) {
    std::string before = text_;
    SetTextWithoutNotify(text);
    // Compares the filtered result, so input that filters down to the current text raises no
    // event.
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(limit, 0);
    // Runs the current text through the filter again, which cuts it to a lowered limit and
    // notifies if that shortened it.
    SetText(text_);
}

void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, Length(text_));
}

void InputField::UpdateLabel() {
    if (textComponent) textComponent->SetText(text_);
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::Changed() {
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    // A click may arrive when selection has already focused the field; returning here keeps
    // original_ and the caret from being reset mid-edit.
    if (!IsInteractable() || focused_) return;
    focused_ = true;
    original_ = text_;
    caret_ = Length(text_);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event so that a nested call, such as the deselection that follows Return,
    // can't raise onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

float InputField::CaretLocalX() {
    if (!textComponent) return 0.0f;
    const TextLayout& l = textComponent->layout();
    if (l.glyphs.empty()) return textComponent->rectTransform().rect().xMin();
    for (const auto& g : l.glyphs) {
        // Takes the first glyph at or after the caret, as a character may have no glyph of its
        // own.
        if (g.index >= caret_) return g.x;
    }
    return l.glyphs.back().x + l.glyphs.back().advance;
}

void InputField::OnPointerClick(PointerEventData& e) {
    (void)e;
    ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_ || !IsInteractable()) return;
    std::u32string chars = DecodeUtf8(text_);
    bool changed = false;
    for (char32_t c : DecodeUtf8(utf8)) {
        // Tested against the growing text and moving caret, so a pasted run stops being accepted
        // once the limit is reached. Listeners hear of the whole run once.
        if (!Accepts(c, chars, caret_)) continue;
        chars.insert(chars.begin() + caret_, c);
        ++caret_;
        changed = true;
    }
    if (!changed) return;
    text_ = EncodeUtf8(chars);
    Changed();
}

void InputField::OnKey(UIKey key) {
    if (!focused_) return;
    std::u32string chars = DecodeUtf8(text_);
    int n = static_cast<int>(chars.size());
    switch (key) {
        case UIKey::Backspace:
            if (caret_ == 0) return;
            chars.erase(chars.begin() + caret_ - 1);
            --caret_;
            text_ = EncodeUtf8(chars);
            Changed();
            return;
        case UIKey::Delete:
            if (caret_ >= n) return;
            chars.erase(chars.begin() + caret_);
            text_ = EncodeUtf8(chars);
            Changed();
            return;
        case UIKey::Left:
            caret_ = std::max(caret_ - 1, 0);
            return;
        case UIKey::Right:
            caret_ = std::min(caret_ + 1, n);
            return;
        case UIKey::Home:
            caret_ = 0;
            return;
        case UIKey::End:
            caret_ = n;
            return;
        case UIKey::Escape:
            // Restoring happens before the edit ends, so onEndEdit reports the original text.
            if (text_ != original_) {
                text_ = original_;
                caret_ = Length(text_);
                Changed();
            }
            [[fallthrough]];
        case UIKey::Return:
        case UIKey::Tab:
            DeactivateInputField();
            // Drops the selection if this object still holds it; a listener of onEndEdit may have
            // selected something else by now.
            if (auto* es = world().GetSystem<EventSystem>();
                es && es->currentSelectedGameObject() == &gameObject())
                es->SetSelectedGameObject(nullptr);
            return;
    }
}

}  // namespace eng
