#include "src/game/GameTypes.h"

#include "engine/base/Types.h"
#include "src/game/Spinner.h"
#include "src/game/TimedToggle.h"

namespace sb {

void RegisterAllTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    Types::Register<Spinner>();
    Types::Register<TimedToggle>();
    Methods::Register<TimedToggle>("Toggle", &TimedToggle::Toggle);
}

} // namespace sb
