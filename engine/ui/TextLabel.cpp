/*
 * Reflects the label's text along with the inherited text settings.
 */
#include "engine/ui/TextLabel.h"

namespace sb {

void TextLabel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("text", text);
}

} // namespace sb
