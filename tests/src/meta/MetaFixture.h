#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "src/meta/AppController.h"
#include "src/meta/MetaTypes.h"
#include "src/persistence/SavedDataController.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempFolder.h"

#include <string>

namespace sb::testing {

// A headless scene over a fresh data folder, with the saved-data and app controllers on one
// inactive object: a test adds what it needs and then calls Activate().
class MetaFixture : public SceneFixture {
protected:
    MetaFixture() {
        RegisterMetaTypes();
        Application::SetDataFolder(temp.Path());
        controllers = scene->CreateObject("Controllers");
        controllers->SetActive(false);
        saved = controllers->AddComponent<SavedDataController>();
        saved->dataPath = "saved_data.json";
        app = controllers->AddComponent<AppController>();
        app->savedDataController = Ref<SavedDataController>(saved);
    }
    ~MetaFixture() override { Application::SetDataFolder({}); }

    // Wakes everything up and runs the first frame.
    void Activate() {
        controllers->SetActive(true);
        Step();
    }
    SavedData& Data() { return saved->SavedData(); }
    // The file once the writes handed over so far are done.
    std::string RecordText() const {
        saved->Flush();
        std::string error;
        return ReadWholeFile(temp / "saved_data.json", error).value_or("");
    }

    TempFolder temp;
    SceneObject* controllers = nullptr;
    SavedDataController* saved = nullptr;
    AppController* app = nullptr;
};

} // namespace sb::testing
