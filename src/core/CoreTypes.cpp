/*
 * Fills two registries of the engine: one learns the core game's classes, the other files chosen
 * member functions under text names. It is one straight run of calls with no branches and no state
 * of its own. A class enters through a template argument alone; a function needs its class, a name
 * and a member pointer. In this run a class is registered before any of its methods.
 */
#include "src/core/CoreTypes.h"

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "src/core/Bomb.h"
#include "src/core/BombBallPickup.h"
#include "src/core/Boss.h"
#include "src/core/BrokenElem.h"
#include "src/core/Cannon.h"
#include "src/core/ChestLook.h"
#include "src/core/CoreController.h"
#include "src/core/CoreDef.h"
#include "src/core/CreatureLook.h"
#include "src/core/Currency.h"
#include "src/core/ExplosionDef.h"
#include "src/core/FallZone.h"
#include "src/core/FireMode.h"
#include "src/core/FireModeButton.h"
#include "src/core/HitCountOverride.h"
#include "src/core/HitTarget.h"
#include "src/core/IdleMotion.h"
#include "src/core/InputController.h"
#include "src/core/MovingPickup.h"
#include "src/core/MovingPlatform.h"
#include "src/core/PartialBreakable.h"
#include "src/core/ParticlesTarget.h"
#include "src/core/Randomizer.h"
#include "src/core/Section.h"
#include "src/core/TargetsGroup.h"
#include "src/core/ThrownObject.h"
#include "src/core/UIBossHp.h"
#include "src/core/Wall.h"

namespace sb {

// A member pointer such as &Boss::Kill can be formed only from a complete class, so a new entry
// here needs its header included above as well.
void RegisterCoreTypes() {
    Types::Register<CoreDef>();
    Types::Register<CoreController>();
    Types::Register<Section>();
    Types::Register<Cannon>();
    Types::Register<FireMode>();
    Types::Register<FireModeButton>();
    Types::Register<InputController>();
    Types::Register<DebugFingerTracking>();
    Types::Register<Currency>();
    // One header may declare several components, and each gets its own line: Currency.h holds the
    // coin, its spawner and the chest.
    Types::Register<CurrencySpawner>();
    Types::Register<CurrencyChest>();
    // What the debug menu, the screens' buttons and scripts may call by name.
    Methods::Register<CoreController>("Warmup", &CoreController::Warmup);
    // The text is separate from the C++ identifier: renaming the method leaves it as it was, while
    // editing the text breaks whoever still uses the old name.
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
    Methods::Register<Cannon>("Shoot", &Cannon::Shoot);
    Methods::Register<Cannon>("SetCharging", &Cannon::SetCharging);
    Types::Register<TargetsGroup>();
    Types::Register<HitTarget>();
    Types::Register<Bomb>();
    Types::Register<BombBallPickup>();
    Types::Register<BrokenElem>();
    Types::Register<HitCountOverride>();
    Types::Register<PartialBreakable>();
    Types::Register<Wall>();
    Types::Register<Boss>();
    Types::Register<CreatureLook>();
    Types::Register<IdleMotion>();
    Types::Register<ChestLook>();
    Types::Register<UIBossHp>();
    Types::Register<ParticlesTarget>();
    Types::Register<ThrownObject>();
    // ExplosionDef derives from Asset, while CreatureLook and Currency derive from Component; both
    // kinds go through the same registration.
    Types::Register<ExplosionDef>();
    Types::Register<MovingPickup>();
    Types::Register<MovingPlatform>();
    Types::Register<Platform>();
    Types::Register<FallZone>();
    Types::Register<Randomizer>();
    Types::Register<RandomDef>();
    Methods::Register<Section>("Activate", &Section::Activate);
    Methods::Register<Section>("End", &Section::End);
    Methods::Register<Section>("Test", &Section::Test);
    Methods::Register<Boss>("Kill", &Boss::Kill);
    Methods::Register<Wall>("HideMain", &Wall::HideMain);
    Methods::Register<Randomizer>("ApplyRandomAll", &Randomizer::ApplyRandomAll);
    // ExplosionDef::ExplodeAt calls this same function directly with a delay, so a change to its
    // parameters touches the named call and chained blasts alike.
    Methods::Register<Bomb>("ChainTrigger", &Bomb::ChainTrigger);
}

} // namespace sb
