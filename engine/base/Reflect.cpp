/*
 * Flattens what Reflect visits into a list of field addresses and types, then walks or copies
 * those fields through the type's function pointers. Both uses leave state fields out. The
 * addresses point into the live object, so they hold only while its fields stay in place.
 */
#include "engine/base/Reflect.h"

#include "engine/base/Event.h"

#include <cassert>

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

// Calls fn on the value itself before its contents, so a list's size is read after fn has seen the
// list.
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
    // Pairs fields by position, not by name, so Reflect must visit the same fields in the same
    // order on both objects.
    for (std::size_t i = 0; i < to.fields.size() && i < from.fields.size(); ++i)
        to.fields[i].second->copy(to.fields[i].first, from.fields[i].first);
}

} // namespace sb
