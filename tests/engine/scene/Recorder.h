#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sb::testing {

// Writes "<object>.<hook>" for every lifecycle call into a shared journal ("<name>.<hook>" once the
// component has a name of its own).
class Recorder : public Component {
    SB_OBJECT(Recorder, Component)
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;
    Ref<SceneObject> link; // a serialized reference, for remapping tests
    // Runs once, at the first call of the named hook, after it is noted.
    std::map<std::string, std::function<void()>> once;

    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("link", link);
    }

protected:
    void Note(const char* hook) {
        Journal().push_back((Name().empty() ? Owner().Name() : Name()) + "." + hook);
        if (auto it = once.find(hook); it != once.end()) {
            auto action = std::move(it->second);
            once.erase(it);
            action();
        }
    }
    void Awake() override {
        Note("Awake");
        if (onAwake)
            onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

} // namespace sb::testing
