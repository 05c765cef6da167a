/*
 * Turns the field lists that objects and records give through Reflect into flat entries, and
 * builds lookup, recursive walks and copying on them. Work on an object goes through
 * CollectFields, which runs Reflect with a collecting visitor; nested records go through
 * CollectRecordFields. Entries hold raw addresses into the live object, so they are good only
 * while it stays in place. The rest converts single fields to and from float channels, sized by
 * ChannelsOf, and parses hex colours.
 */
#include "engine/base/Reflect.h"

#include "engine/base/Event.h"

#include <cassert>
#include <cmath>

namespace sb {

namespace {

using FieldFn = std::function<void(void*, const FieldType&)>;

class Collect final : public Reflector {
public:
    explicit Collect(FieldSelection which) : which_(which) {}
    void Visit(std::string_view name, void* field, const FieldType& type, FieldRole role) override {
        if (which_ == FieldSelection::ALL || role == FieldRole::SERIALIZED)
            fields.push_back({name, field, &type, role});
    }
    // There is no address to record, so the entry's pointer stays null. Since these are dropped
    // from a SERIALIZED selection, walks over serialized fields can use the pointer unchecked.
    void VisitStateGetter(std::string_view name, const FieldType& type, const StateReader& read) override {
        if (which_ == FieldSelection::ALL)
            fields.push_back({name, nullptr, &type, FieldRole::STATE, read});
    }
    std::vector<FieldEntry> fields;

private:
    FieldSelection which_;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::vector<FieldEntry> CollectFields(Object& object, FieldSelection which) {
    Collect collect(which);
    object.Reflect(collect);
    // A member is not moved implicitly on return; without the move the whole vector would be
    // copied.
    return std::move(collect.fields);
}

// The type must be of kind RECORD, as the other kinds leave its reflect pointer null.
std::vector<FieldEntry> CollectRecordFields(void* record, const FieldType& type, FieldSelection which) {
    Collect collect(which);
    type.reflect(record, collect);
    return std::move(collect.fields);
}

FieldEntry FindSerializedField(Object& object, std::string_view name) {
    for (FieldEntry& f : CollectFields(object, FieldSelection::SERIALIZED))
        if (f.name == name)
            return f;
    return {};
}

void ForEachFieldIn(void* value, const FieldType& type, const FieldFn& fn) {
    // Containers are reported before their contents: a list of three floats gives four calls, the
    // list first. The size is read after this call, so fn may resize the list here, but it must
    // not shrink it while its elements are visited.
    fn(value, type);
    if (type.kind == FieldKind::LIST) {
        const std::size_t n = type.size(value);
        for (std::size_t i = 0; i < n; ++i)
            ForEachFieldIn(type.at(value, i), *type.element, fn);
    } else if (type.kind == FieldKind::RECORD) {
        for (const FieldEntry& f : CollectRecordFields(value, type, FieldSelection::SERIALIZED))
            ForEachFieldIn(f.ptr, *f.type, fn);
    }
}

void ForEachField(Object& object, const FieldFn& fn) {
    for (const FieldEntry& f : CollectFields(object, FieldSelection::SERIALIZED))
        ForEachFieldIn(f.ptr, *f.type, fn);
}

void CopySerializedFields(Object& dst, Object& src) {
    assert(&dst.GetType() == &src.GetType());
    const std::vector<FieldEntry> to = CollectFields(dst, FieldSelection::SERIALIZED);
    const std::vector<FieldEntry> from = CollectFields(src, FieldSelection::SERIALIZED);
    assert(to.size() == from.size());
    // Fields are paired by position, not by name, so Reflect must list the same fields in the same
    // order for both objects. The double bound keeps the loop inside both lists when asserts are
    // compiled out.
    for (std::size_t i = 0; i < to.size() && i < from.size(); ++i)
        to[i].type->copy(to[i].ptr, from[i].ptr);
}

int ChannelsOf(FieldKind kind, bool* discrete) {
    const bool switched = kind == FieldKind::INT32 || kind == FieldKind::INT64 || kind == FieldKind::BOOL;
    if (discrete)
        *discrete = switched;
    switch (kind) {
    case FieldKind::FLOAT:
    case FieldKind::DOUBLE:
    case FieldKind::INT32:
    case FieldKind::INT64:
    case FieldKind::BOOL:
        return 1;
    case FieldKind::VEC2:
        return 2;
    case FieldKind::VEC3:
        return 3;
    case FieldKind::VEC4:
    case FieldKind::COLOR:
        return 4;
    // Quaternions land here too, along with strings, enums, lists, records, references and events.
    default:
        return 0;
    }
}

// The caller provides room for ChannelsOf(type.kind) floats, at most four. Integers beyond 2^24 in
// magnitude may lose precision as floats.
void ReadChannels(const void* field, const FieldType& type, float* out) {
    switch (type.kind) {
    case FieldKind::DOUBLE:
        out[0] = static_cast<float>(*static_cast<const double*>(field));
        return;
    case FieldKind::INT32:
        out[0] = static_cast<float>(*static_cast<const std::int32_t*>(field));
        return;
    case FieldKind::INT64:
        out[0] = static_cast<float>(*static_cast<const std::int64_t*>(field));
        return;
    case FieldKind::BOOL:
        out[0] = *static_cast<const bool*>(field) ? 1.0f : 0.0f;
        return;
    case FieldKind::COLOR: {
        const Color& c = *static_cast<const Color*>(field);
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
        return;
    }
    default:
        break;
    }
    // Floats and glm vectors are plain float arrays.
    const auto* v = static_cast<const float*>(field);
    // For a kind without channels n is 0, so the cast pointer is never read.
    for (int i = 0, n = ChannelsOf(type.kind); i < n; ++i)
        out[i] = v[i];
}

void WriteChannels(void* field, const FieldType& type, const float* values) {
    switch (type.kind) {
    case FieldKind::DOUBLE:
        *static_cast<double*>(field) = values[0];
        return;
    // A plain cast would truncate 2.9 to 2; lround gives 3, and halves go away from zero, so -2.5
    // becomes -3.
    case FieldKind::INT32:
        *static_cast<std::int32_t*>(field) = static_cast<std::int32_t>(std::lround(values[0]));
        return;
    case FieldKind::INT64:
        *static_cast<std::int64_t*>(field) = std::llround(values[0]);
        return;
    case FieldKind::BOOL:
        *static_cast<bool*>(field) = values[0] >= 0.5f;
        return;
    case FieldKind::COLOR:
        *static_cast<Color*>(field) = {values[0], values[1], values[2], values[3]};
        return;
    default:
        break;
    }
    auto* v = static_cast<float*>(field);
    for (int i = 0, n = ChannelsOf(type.kind); i < n; ++i)
        v[i] = values[i];
}

bool ParseHexColor(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        // Index i runs 1, 3, 5, 7 and halves to channels 0 to 3. In "#FF8000" the pair "80" at i =
        // 3 gives 8 * 16 + 0 = 128, so green is about 0.502.
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace sb
