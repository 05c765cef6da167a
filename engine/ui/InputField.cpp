/*
 * Keeps one line of UTF-8 text and mirrors it into a label and a placeholder. Typing goes through
 * Append and DeleteBack, which build a new string and hand it to SetText, where the limit, the
 * display and onValueChanged are handled. Focus and EndEdit keep focused_ in step with the scene's
 * CanvasSystem.
 */
#include "engine/ui/InputField.h"

#include "engine/scene/Scene.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/TextLayout.h"

namespace sb {

void InputField::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("text", text_);
    r.Field("textComponent", textComponent);
    r.Field("placeholder", placeholder);
    r.Field("characterLimit", characterLimit);
    r.Field("masked", masked);
    r.Field("onValueChanged", onValueChanged);
    r.Field("onEndEdit", onEndEdit);
}

void InputField::OnEnable() {
    Super::OnEnable();
    Show();
}

// Disabling the field in mid-edit still ends the edit, so onEndEdit fires.
void InputField::OnDisable() {
    Super::OnDisable();
    if (focused_)
        EndEdit();
}

void InputField::SetText(std::string value) {
    if (characterLimit > 0) {
        std::u32string chars;
        DecodeUtf8(value, chars);
        if (chars.size() > static_cast<std::size_t>(characterLimit)) {
            // Cut on a character boundary, never inside a multi-byte sequence.
            std::size_t bytes = 0, count = 0;
            // Each pass takes a lead byte and its continuation bytes (10xxxxxx). With a limit of
            // 2, "aéb" (61 C3 A9 62) stops at 3 bytes, leaving "aé".
            while (bytes < value.size() && count < static_cast<std::size_t>(characterLimit)) {
                ++bytes;
                while (bytes < value.size() && (static_cast<unsigned char>(value[bytes]) & 0xC0) == 0x80)
                    ++bytes;
                ++count;
            }
            value.resize(bytes);
        }
    }
    // Compared after the cut, so typing at the limit raises no event.
    if (value == text_)
        return;
    text_ = std::move(value);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (TextLabel* label = textComponent.Get()) {
        if (masked) {
            std::u32string chars;
            DecodeUtf8(text_, chars);
            std::string bullets;
            for (std::size_t i = 0; i < chars.size(); ++i)
                bullets += "\u2022";
            label->SetText(bullets);
        } else {
            label->SetText(text_);
        }
    }
    if (Graphic* p = placeholder.Get())
        p->SetEnabled(text_.empty());
}

void InputField::Focus() {
    if (focused_ || !IsInteractable())
        return;
    focused_ = true;
    if (Scene* scene = GetScene())
        scene->System<CanvasSystem>().Focus(this);
}

void InputField::EndEdit() {
    if (!focused_)
        return;
    // Cleared before any outside call, so a nested EndEdit returns at once. The Focused() test
    // leaves alone a focus that has already moved elsewhere.
    focused_ = false;
    if (Scene* scene = GetScene())
        if (CanvasSystem* system = scene->FindSystem<CanvasSystem>(); system && system->Focused() == this)
            system->Focus(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::Append(const std::string& utf8) {
    std::string clean;
    // One line: control characters (new lines among them) are not text.
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            clean.push_back(c);
    if (!clean.empty())
        SetText(text_ + clean);
}

void InputField::DeleteBack() {
    if (text_.empty())
        return;
    std::size_t end = text_.size() - 1;
    // Steps back to the last character's lead byte: for "aé" (61 C3 A9) end goes from 2 to 1,
    // leaving "a".
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
        --end;
    SetText(text_.substr(0, end));
}

void InputField::OnPointerClick(const PointerEventData&) {
    Focus();
}

} // namespace sb
