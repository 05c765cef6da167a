/*
 * Takes object ids from an atomic counter that starts at 1, and ties each life token to its
 * object's construction and destruction.
 */
#include "engine/base/Object.h"

#include <atomic>

namespace sb {

namespace {
std::atomic<InstanceId> nextId{1};
}

Object::Object() : id_(nextId.fetch_add(1)), life_(std::make_shared<LifeToken>()) {
    life_->object = this;
}

Object::~Object() {
    life_->object = nullptr;
}

const TypeInfo& Object::StaticType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Object";
        t.cppType = &typeid(Object);
        return t;
    }();
    return info;
}

} // namespace sb
