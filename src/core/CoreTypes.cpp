#include "src/core/CoreTypes.h"

#include "engine/base/Types.h"
#include "src/core/CoreController.h"
#include "src/core/CoreDef.h"
#include "src/core/Section.h"

namespace sb {

void RegisterCoreTypes() {
    Types::Register<CoreDef>();
    Types::Register<CoreController>();
    Types::Register<Section>();
}

} // namespace sb
