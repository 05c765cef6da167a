#pragma once

#include "src/meta/ABFeatures.h"
#include "src/meta/ChallengeDef.h"
#include "src/ui/UIMenusController.h"
#include "src/ui/UIRootController.h"
#include "src/ui/UITypes.h"
#include "tests/src/meta/AppFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace sb::testing {

// A real run with the meta game and a menu root over it. The root is built inactive; Activate()
// turns it on just before the controllers, as the main scene does.
class ScreensTest : public AppTest {
protected:
    ScreensTest() {
        RegisterGameUiTypes();
        root = scene->CreateObject("Menus");
        root->SetActive(false);
        menus = root->AddComponent<UI::UIMenusController>();
        rootController = root->AddComponent<UIRootController>();
        rootController->appController = Ref<AppController>(app);
    }

    template <class T>
    T* AddMenu(const std::string& name) {
        SceneObject* o = scene->CreateObject(name, root);
        return o->AddComponent<T>();
    }
    void ActivateAll() {
        root->SetActive(true);
        Activate();
    }
    std::shared_ptr<ChallengeDef> AddChallenge(const std::string& name, ChallengeType type) {
        auto challenge = std::make_shared<ChallengeDef>();
        challenge->SetName(name);
        challenge->type = type;
        challenge->sections = {MakeSection("templates/test/" + name, SectionSpec{})};
        meta->allChallenges.emplace_back(challenge, "defs/challenges/" + name);
        return challenge;
    }
    // Names of the menus whose objects are active, in hierarchy order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& m : menus->AllSubMenus())
            if (m && m->Owner().ActiveSelf())
                out.push_back(m->Owner().Name());
        return out;
    }

    SceneObject* root = nullptr;
    UI::UIMenusController* menus = nullptr;
    UIRootController* rootController = nullptr;
};

} // namespace sb::testing
