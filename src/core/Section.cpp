#include "src/core/Section.h"

namespace sb {

void Section::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ballCount", ballCount);
    r.Field("durationMax", durationMax);
    r.Field("winOnTimeout", winOnTimeout);
    r.Field("autoFire", autoFire);
    r.Field("addPostDelay", addPostDelay);
}

} // namespace sb
