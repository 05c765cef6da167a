#include "engine/ui/UiTypes.h"

#include "engine/base/Types.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"

namespace sb {

void RegisterUiTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    Types::Register<TextLabel>();
    Types::Register<RichTextLabel>();
}

} // namespace sb
