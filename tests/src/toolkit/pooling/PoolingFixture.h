#pragma once

#include "src/toolkit/pooling/PooledObject.h"
#include "src/toolkit/pooling/PooledObjectListener.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "tests/support/SceneFixture.h"

#include <memory>
#include <string>

namespace sb::Pooling::testing {

// Counts what the pool tells it.
class ResetCounter : public Component, public PooledObjectListener {
    SB_OBJECT(ResetCounter, Component)
public:
    int resets = 0;
    int releases = 0;
    int awakes = 0;
    void OnReset() override { ++resets; }
    void OnRelease() override { ++releases; }

protected:
    void Awake() override { ++awakes; }
};

class PoolingTest : public sb::testing::SceneFixture {
protected:
    // What the application does when it quits: copies still handed out are destroyed quietly.
    void TearDown() override {
        if (PoolsManager* manager = PoolsManager::Instance())
            manager->Clear();
    }

    // A pools manager whose free copies wait under their own container.
    PoolsManager& AddManager(std::vector<PreloadPrefab> preload = {}) {
        SceneObject* object = scene->CreateObject("Pools");
        object->SetActive(false);
        container = scene->CreateObject("Free", object);
        auto* manager = object->AddComponent<PoolsManager>();
        manager->poolsContainer = Ref<SceneObject>(container);
        manager->preloadPrefabs = std::move(preload);
        object->SetActive(true);
        return *manager;
    }

    // A template outside the scene, pooled or not, with a listener on an inactive child.
    std::shared_ptr<SceneObject> MakeTemplate(const std::string& name, bool pooled = true) {
        auto tmpl = std::make_shared<SceneObject>(name);
        if (pooled)
            tmpl->AddComponent<PooledObject>();
        tmpl->AddComponent<ResetCounter>();
        SceneObject* part = tmpl->AttachChild(std::make_unique<SceneObject>("Part"));
        part->SetActive(false);
        part->AddComponent<ResetCounter>();
        return tmpl;
    }

    SceneObject* container = nullptr;
};

} // namespace sb::Pooling::testing
