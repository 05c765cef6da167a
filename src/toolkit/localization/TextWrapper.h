#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"

#include <string>
#include <vector>

namespace sb::UI {

// The one way code writes a label: it finds the standard and rich-text labels below it once, and
// every text set goes to all of them.
class TextWrapper final : public Component {
    SB_OBJECT(TextWrapper, Component)
public:
    bool autoFind = true;
    std::vector<Ref<TextLabel>> texts;
    std::vector<Ref<RichTextLabel>> richTexts;

    // The last text set.
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    bool AutoFindDone() const { return autoFindDone_; }

    void Reflect(Reflector& r) override;

protected:
    void Awake() override;

private:
    // Once: every label on this object and its active descendants.
    void FindLabels();
    void Write();

    bool autoFindDone_ = false;
    bool textSet_ = false;
    std::string text_;
};

} // namespace sb::UI
