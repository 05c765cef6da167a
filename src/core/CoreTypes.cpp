#include "src/core/CoreTypes.h"

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "src/core/Canon.h"
#include "src/core/CoreController.h"
#include "src/core/CoreDef.h"
#include "src/core/Currency.h"
#include "src/core/FireMode.h"
#include "src/core/FireModeButton.h"
#include "src/core/InputController.h"
#include "src/core/Section.h"

namespace sb {

void RegisterCoreTypes() {
    Types::Register<CoreDef>();
    Types::Register<CoreController>();
    Types::Register<Section>();
    Types::Register<Canon>();
    Types::Register<FireMode>();
    Types::Register<FireModeButton>();
    Types::Register<InputController>();
    Types::Register<Currency>();
    Types::Register<CurrencySpawner>();
    Types::Register<CurrencyChest>();
    // What the debug menu, the screens' buttons and scripts may call by name.
    Methods::Register<CoreController>("Warmup", &CoreController::Warmup);
    Methods::Register<CoreController>("Go", &CoreController::Go);
    Methods::Register<CoreController>("Restart", &CoreController::Restart);
    Methods::Register<CoreController>("Quit", &CoreController::Quit);
    Methods::Register<CoreController>("ResetSection", &CoreController::ResetSection);
    Methods::Register<CoreController>("SectionEnded", &CoreController::SectionEnded);
    Methods::Register<CoreController>("GameOver", &CoreController::GameOver);
    Methods::Register<CoreController>("Continue", &CoreController::Continue);
    Methods::Register<CoreController>("StartFireMode", &CoreController::StartFireMode);
    Methods::Register<CoreController>("TestNextExploding", &CoreController::TestNextExploding);
    Methods::Register<CoreController>("TestMachineGun", &CoreController::TestMachineGun);
    Methods::Register<FireModeButton>("Press", &FireModeButton::Press);
    Methods::Register<Canon>("Shoot", &Canon::Shoot);
    Methods::Register<Canon>("SetCharging", &Canon::SetCharging);
}

} // namespace sb
