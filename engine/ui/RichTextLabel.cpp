/*
 * Adds the label's text to the fields its base class reflects.
 */
#include "engine/ui/RichTextLabel.h"

namespace sb {

void RichTextLabel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("text", text);
}

} // namespace sb
