/*
 * Passes the receiver to the reflector's Callbacks hook; a reflector without that hook is left
 * alone.
 */
#include "src/persistence/SerializationCallbacks.h"

namespace sb {

void AnnounceSerializationCallbacks(Reflector& r, SerializationCallbackReceiver& receiver) {
    if (auto* aware = dynamic_cast<CallbackAwareReflector*>(&r))
        aware->Callbacks(receiver);
}

} // namespace sb
