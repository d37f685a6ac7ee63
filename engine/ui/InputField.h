#pragma once
// A one-line text entry. A tap focuses it; while focused it takes the typed characters of each frame
// (Input::InputString: '\b' erases the last character, '\n' or '\r' ends the edit). Each character
// passes the content type's filter and then the validation callback, which may replace it or reject
// it by returning 0. onValueChanged fires after every change, onEndEdit when the focus goes.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <functional>
#include <string>

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress };
    /// (text so far, insert index in characters, the character) -> the character to insert, 0 to refuse.
    using Validator = std::function<char32_t(const std::string& text, int charIndex, char32_t added)>;

    InputField() = default;
    InputField(const InputField& other);

    const std::string& GetText() const { return text_; }
    /// Cut to the character limit; fires onValueChanged when it changed.
    void SetText(std::string text) { Assign(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Assign(std::move(text), false); }
    int CharacterLimit() const { return limit_; }
    void SetCharacterLimit(int n) { limit_ = n > 0 ? n : 0; }
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType t) { contentType_ = t; }
    void SetOnValidateInput(Validator v) { validator_ = std::move(v); }
    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    UIEvent<const std::string&>& OnValueChanged() { return onValueChanged_; }
    UIEvent<const std::string&>& OnEndEdit() { return onEndEdit_; }
    UIEvent<const std::string&>& OnSubmit() { return onSubmit_; }

    /// Types characters as if they came from the keyboard (only while focused).
    void Append(std::string_view typed);

    void OnPointerClick(PointerEventData& data) override;
    void OnDeselect() override;
    void Update() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Assign(std::string text, bool notify);
    bool Allowed(char32_t c, int index) const;
    void Show();

    std::string text_;
    int limit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Validator validator_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
    UIEvent<const std::string&> onValueChanged_, onEndEdit_, onSubmit_;
};

} // namespace engine
