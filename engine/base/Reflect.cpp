#include "engine/base/Reflect.h"

#include "engine/base/Event.h"

#include <cassert>
#include <cmath>

namespace sb {

namespace {

using FieldFn = std::function<void(void*, const FieldType&)>;

class CollectFields final : public Reflector {
public:
    explicit CollectFields(bool serializedOnly) : serializedOnly_(serializedOnly) {}
    void Visit(std::string_view, void* field, const FieldType& type, FieldRole role) override {
        if (!serializedOnly_ || role == FieldRole::SERIALIZED)
            fields.push_back({field, &type});
    }
    std::vector<std::pair<void*, const FieldType*>> fields;

private:
    bool serializedOnly_;
};

} // namespace

void ForEachFieldIn(void* value, const FieldType& type, const FieldFn& fn) {
    fn(value, type);
    if (type.kind == FieldKind::LIST) {
        const std::size_t n = type.size(value);
        for (std::size_t i = 0; i < n; ++i)
            ForEachFieldIn(type.at(value, i), *type.element, fn);
    } else if (type.kind == FieldKind::RECORD) {
        CollectFields inner(true);
        type.reflect(value, inner);
        for (auto [ptr, t] : inner.fields)
            ForEachFieldIn(ptr, *t, fn);
    }
}

void ForEachField(Object& object, const FieldFn& fn) {
    CollectFields fields(true);
    object.Reflect(fields);
    for (auto [ptr, t] : fields.fields)
        ForEachFieldIn(ptr, *t, fn);
}

void CopySerializedFields(Object& dst, Object& src) {
    assert(&dst.GetType() == &src.GetType());
    CollectFields to(true), from(true);
    dst.Reflect(to);
    src.Reflect(from);
    assert(to.fields.size() == from.fields.size());
    for (std::size_t i = 0; i < to.fields.size() && i < from.fields.size(); ++i)
        to.fields[i].second->copy(to.fields[i].first, from.fields[i].first);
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
    default:
        return 0;
    }
}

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
    for (int i = 0, n = ChannelsOf(type.kind); i < n; ++i)
        out[i] = v[i];
}

void WriteChannels(void* field, const FieldType& type, const float* values) {
    switch (type.kind) {
    case FieldKind::DOUBLE:
        *static_cast<double*>(field) = values[0];
        return;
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

} // namespace sb
