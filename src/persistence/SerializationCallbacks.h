#pragma once

#include "engine/base/Reflect.h"

#include <stdexcept>

namespace sb {

// Raised by a record that cannot be rebuilt from what was read; makes the whole load fail.
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A record that keeps a second form of its data for serialization (a dictionary stored as two
// lists) and converts between the two around a write and after a read.
class SerializationCallbackReceiver {
public:
    virtual ~SerializationCallbackReceiver() = default;
    virtual void OnBeforeSerialize() = 0;
    // May throw SerializationError.
    virtual void OnAfterDeserialize() = 0;

protected:
    SerializationCallbackReceiver() = default;
    SerializationCallbackReceiver(const SerializationCallbackReceiver&) = default;
    SerializationCallbackReceiver& operator=(const SerializationCallbackReceiver&) = default;
};

// Such a record calls this first in its Reflect. The record serializer (RecordJson) then calls
// OnBeforeSerialize before writing the record's fields and OnAfterDeserialize once they are all
// read; every other reflector ignores it. Content loaders, which collect fields before reading,
// call OnAfterDeserialize themselves from their asset's OnLoaded.
void AnnounceSerializationCallbacks(Reflector& r, SerializationCallbackReceiver& receiver);

// The reflector side of the announcement.
class CallbackAwareReflector : public Reflector {
public:
    virtual void Callbacks(SerializationCallbackReceiver& receiver) = 0;
};

} // namespace sb
