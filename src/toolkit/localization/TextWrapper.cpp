/*
 * Sends each text to all the labels it holds, standard and rich. The search for labels runs once,
 * from Awake or the first SetText, whichever comes first.
 */
#include "src/toolkit/localization/TextWrapper.h"

#include "engine/scene/SceneObject.h"

namespace sb::UI {

void TextWrapper::Awake() {
    FindLabels();
}

void TextWrapper::FindLabels() {
    if (!autoFind || autoFindDone_)
        return;
    autoFindDone_ = true;
    // Authored entries are dropped in favour of the search; a hand-picked list needs autoFind off.
    texts.clear();
    for (TextLabel* label : Owner().GetComponentsInChildren<TextLabel>())
        texts.emplace_back(label);
    richTexts.clear();
    for (RichTextLabel* label : Owner().GetComponentsInChildren<RichTextLabel>())
        richTexts.emplace_back(label);
}

void TextWrapper::SetText(const std::string& text) {
    // A text can arrive before Awake has run, when the lists may not be filled yet.
    FindLabels();
    text_ = text;
    for (const Ref<TextLabel>& label : texts)
        if (label)
            label->SetText(text);
    for (const Ref<RichTextLabel>& label : richTexts)
        if (label)
            label->SetText(text);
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
