#pragma once

#include "engine/base/Reflect.h"

#include <string>
#include <string_view>

namespace sb::RecordJson {

// The JSON form of plain records that leave the game (the saved record): one compact object per
// record, members in reflection order, integers exact (64-bit tick counts exceed a double's
// precision), enumeration values as integers. Fields of other kinds (vectors, colours,
// references) cannot be written and throw SerializationError.
std::string Write(void* value, const FieldType& type);

// Reads a record written by Write into `value`. Lenient where saved files drift: members the record
// does not know are ignored, and a missing or null member keeps the value it had. Strict where the
// data would be wrong: a value of the wrong JSON type, an integer out of range or an error raised
// by a record's OnAfterDeserialize fail the whole read. On failure `value` may be partly filled;
// read into a fresh record.
bool Read(std::string_view text, void* value, const FieldType& type, std::string& error);

template <class T>
std::string ToText(T& record) {
    return Write(&record, FieldTypeOf<T>());
}

template <class T>
bool FromText(std::string_view text, T& record, std::string& error) {
    return Read(text, &record, FieldTypeOf<T>(), error);
}

} // namespace sb::RecordJson
