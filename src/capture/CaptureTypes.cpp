/*
 * Registers the capture mode's controller and its definition with the type registry.
 */
#include "src/capture/CaptureTypes.h"

#include "engine/base/Types.h"
#include "src/capture/CreativeAppController.h"

namespace sb {

void RegisterCaptureTypes() {
    Types::Register<CreativeAppController>();
    Types::Register<CreativeAppDef>();
}

} // namespace sb
