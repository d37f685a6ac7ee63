/*
 * Keeps the text of an entry field and the graphics that show it in step. Text enters by two
 * paths: Assign replaces the whole text, while Update polls the typed characters and hands them to
 * Append, which edits at the end. Both decode UTF-8 to code points, so limits, indices and erasing
 * count characters instead of bytes, and encode back into text_. Show must follow each write to
 * text_ and comes before the events, so listeners find the display up to date. focused_ gates the
 * typing path and pairs each activation with one end-of-edit event.
 */
#include "engine/ui/InputField.h"

#include "engine/core/CloneMap.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <vector>

namespace engine {

namespace {
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The leading bits give the number of continuation bytes, and -1 marks a byte that cannot
        // start a character. For 0xC3 0xA9, 0xC3 >> 5 is 6, so extra is 1; the mask 0x1F leaves 3,
        // and 3 << 6 | 0x29 gives 0xE9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the string is skipped like a broken byte, which keeps
        // the loop below from reading past the end.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            ++i; // a broken byte is skipped
            continue;
        }
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeAll(const std::vector<char32_t>& cps) {
    std::string s;
    for (char32_t c : cps)
        Encode(c, s);
    return s;
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char32_t c) {
    // Everything from 0xC0 up counts as a letter, so accented and non-Latin characters pass the
    // filters that use this.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0;
}
} // namespace

// The copy starts unfocused, without a validator and with no listeners, because none of those is
// taken over from the source.
InputField::InputField(const InputField& o)
    : Selectable(o), text_(o.text_), limit_(o.limit_), contentType_(o.contentType_), validator_(),
      textComponent_(o.textComponent_), placeholder_(o.placeholder_) {}

void InputField::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(textComponent_);
    map.Remap(placeholder_);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    Show();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    Show();
}

void InputField::Show() {
    // Both references are optional; a field without a text component or a placeholder still keeps
    // its text.
    if (Text* t = textComponent_.Get()) t->SetText(text_);
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

// The content type and the validator are not applied here; only typed characters go through them.
void InputField::Assign(std::string text, bool notify) {
    auto cps = Decode(text);
    if (limit_ > 0 && static_cast<int>(cps.size()) > limit_) cps.resize(static_cast<size_t>(limit_));
    std::string clean = EncodeAll(cps);
    // Compared after the cut, so with a limit of 3, assigning "abcd" over "abc" raises no event.
    bool changed = clean != text_;
    text_ = std::move(clean);
    Show();
    if (changed && notify) onValueChanged_.Invoke(text_);
}

bool InputField::Allowed(char32_t c, int index) const {
    switch (contentType_) {
    case ContentType::Standard:
        return c >= 0x20;
    case ContentType::IntegerNumber:
        // The index is the place where the character would go, so a minus sign is accepted only at
        // the front.
        return IsDigit(c) || (c == '-' && index == 0 && text_.find('-') == std::string::npos);
    case ContentType::DecimalNumber:
        return IsDigit(c) || (c == '-' && index == 0 && text_.find('-') == std::string::npos) ||
               (c == '.' && text_.find('.') == std::string::npos);
    case ContentType::Alphanumeric:
        return IsDigit(c) || IsLetter(c);
    case ContentType::Name:
        return IsLetter(c) || c == ' ' || c == '\'' || c == '-';
    case ContentType::EmailAddress:
        return IsDigit(c) || IsLetter(c) || c == '@' || c == '.' || c == '_' || c == '-' || c == '+';
    }
    return false;
}

// Works on a decoded copy and writes text_ once at the end, so a batch of characters raises one
// onValueChanged with the final text. Does nothing without focus.
void InputField::Append(std::string_view typed) {
    if (!focused_) return;
    auto cps = Decode(text_);
    bool changed = false, submitted = false;
    for (char32_t c : Decode(typed)) {
        if (c == '\b') {
            if (!cps.empty()) {
                cps.pop_back();
                changed = true;
            }
            continue;
        }
        if (c == '\n' || c == '\r') {
            submitted = true;
            // Characters after the line break in the same batch are dropped.
            break;
        }
        // Skips the character instead of leaving the loop, since an erase or a line break may
        // still follow.
        if (limit_ > 0 && static_cast<int>(cps.size()) >= limit_) continue;
        int index = static_cast<int>(cps.size());
        if (!Allowed(c, index)) continue;
        if (validator_) {
            // The validator sees the characters already accepted from this batch, which text_ does
            // not hold yet. Its replacement is not run through Allowed again.
            std::string before = EncodeAll(cps);
            c = validator_(before, index, c);
            if (c == 0) continue;
        }
        cps.push_back(c);
        changed = true;
    }
    if (changed) {
        text_ = EncodeAll(cps);
        Show();
        onValueChanged_.Invoke(text_);
    }
    if (submitted) {
        // The order is value changed, submit, end of edit. If a submit listener has already ended
        // the edit, the call below returns at its guard and onEndEdit is not raised twice.
        onSubmit_.Invoke(text_);
        DeactivateInputField();
    }
}

void InputField::ActivateInputField() {
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
    // Set before the selection changes, so a nested call returns at the guard above.
    focused_ = true;
    if (auto* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() != GetSceneObject())
        es->SetSelectedGameObject(GetSceneObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls this again does not raise it twice.
    focused_ = false;
    onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable() {
    // A field disabled during an edit still raises onEndEdit, before the base class handles the
    // disabling.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    if (!focused_) return;
    std::string typed = Input::InputString();
    if (!typed.empty()) Append(typed);
}

} // namespace engine
