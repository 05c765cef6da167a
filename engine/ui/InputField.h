#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace sb {

// A one-line text entry: a tap focuses it, typed text (the window's text input, or a script's "type")
// goes in, Backspace removes the last character, Return or a tap elsewhere ends the edit. The text shows
// in `textComponent`; `placeholder` shows while it is empty.
class InputField : public Selectable, public IPointerClickHandler {
    SB_OBJECT(InputField, Selectable)
public:
    Ref<TextLabel> textComponent;
    Ref<Graphic> placeholder;
    std::int32_t characterLimit = 0; // 0: no limit, in characters
    bool masked = false;             // shows one bullet per character, for passwords
    GameEvent<std::string> onValueChanged;
    GameEvent<std::string> onEndEdit;

    void Reflect(Reflector& r) override;

    const std::string& Text() const { return text_; }
    void SetText(std::string value);
    bool IsFocused() const { return focused_; }

    void Focus();
    void EndEdit();
    void Append(const std::string& utf8);
    void DeleteBack();
    void OnPointerClick(const PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    std::string text_;
    bool focused_ = false;
};

} // namespace sb
