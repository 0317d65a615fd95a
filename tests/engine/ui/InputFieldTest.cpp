/*
 * Drives a text input field the way a user would: a click at the canvas centre gives it focus,
 * then text and key events edit it. SetUp puts the field on an image that covers that point and
 * links it to a child label. Input goes through the world's event system, and both callbacks
 * append to vectors, so the tests can check what was reported as well as the text.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace {

class InputFieldTest : public uitest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* img = ImageNode("Name", nullptr, {0, 0}, {600, 100});
        auto* label = Node("Text", &img->transform(), {0, 0}, {600, 100});
        eng::World::BuildScope scope(world);
        text = label->AddComponent<eng::Text>();
        // The label covers the image exactly, so it opts out of raycasts to let the click land on
        // the image that carries the field.
        text->raycastTarget = false;
        field = img->gameObject().AddComponent<eng::InputField>();
        field->textComponent = text;
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    }
    void TearDown() override {
        // The world outlives these vectors; its teardown ends the edit.
        field->onEndEdit.RemoveAllListeners();
        field->onValueChanged.RemoveAllListeners();
    }
    eng::Text* text = nullptr;
    eng::InputField* field = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, ClickFocusesAndTypingInsertsAtTheCaret) {
    events().Click(Screen({0, 0}));
    ASSERT_TRUE(field->isFocused());
    events().TextInput("Tem");
    events().TextInput("\xC3\xA9");  // é
    // The caret counts characters, not bytes: after four typed characters it stands at 4, Left
    // moves it to 3, and Backspace removes the m before it, leaving 2.
    events().KeyDown(eng::UIKey::Left);
    events().KeyDown(eng::UIKey::Backspace);
    EXPECT_EQ(field->text(), "Te\xC3\xA9");
    EXPECT_EQ(text->text(), "Te\xC3\xA9");
    EXPECT_EQ(field->caretPosition(), 2);
    events().KeyDown(eng::UIKey::Return);
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Te\xC3\xA9");
}

TEST_F(InputFieldTest, CharacterLimitAndContentTypeFilterInput) {
    field->SetCharacterLimit(4);
    field->contentType = eng::InputContentType::Alphanumeric;
    events().Click(Screen({0, 0}));
    // Rejected characters use up none of the limit: the space and ! drop out, a, b, c and 1 fill
    // the four places, and the 2 is refused.
    events().TextInput("a b!c12\n3");
    EXPECT_EQ(field->text(), "abc1");
}

TEST_F(InputFieldTest, EscapeRestoresTheTextFromBeforeTheEdit) {
    field->SetText("Old");
    events().Click(Screen({0, 0}));
    events().TextInput("er");
    events().KeyDown(eng::UIKey::Escape);
    EXPECT_EQ(field->text(), "Old");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, IgnoresTypingWhileNotFocused) {
    events().TextInput("x");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(changes.empty());
}

}  // namespace
