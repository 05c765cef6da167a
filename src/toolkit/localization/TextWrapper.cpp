#include "src/toolkit/localization/TextWrapper.h"

#include "engine/scene/SceneObject.h"

namespace sb::UI {

void TextWrapper::Awake() {
    const bool pending = autoFind && !autoFindDone_ && textSet_;
    FindLabels();
    // A text set while the object was hidden reaches the labels now that they can be found.
    if (pending)
        Write();
}

void TextWrapper::FindLabels() {
    if (!autoFind || autoFindDone_)
        return;
    // Hidden labels are not found: the search waits until the object is first shown (Awake).
    if (!Owner().ActiveInHierarchy())
        return;
    autoFindDone_ = true;
    texts.clear();
    for (TextLabel* label : Owner().GetComponentsInChildren<TextLabel>())
        texts.emplace_back(label);
    richTexts.clear();
    for (RichTextLabel* label : Owner().GetComponentsInChildren<RichTextLabel>())
        richTexts.emplace_back(label);
}

void TextWrapper::SetText(const std::string& text) {
    FindLabels();
    text_ = text;
    textSet_ = true;
    Write();
}

void TextWrapper::Write() {
    for (const Ref<TextLabel>& label : texts)
        if (label)
            label->SetText(text_);
    for (const Ref<RichTextLabel>& label : richTexts)
        if (label)
            label->SetText(text_);
}

void TextWrapper::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("autoFind", autoFind);
    r.Field("texts", texts);
    r.Field("richTexts", richTexts);
    r.State("autoFindDone", autoFindDone_);
    r.State("text", text_);
}

} // namespace sb::UI
