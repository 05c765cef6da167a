/*
 * Fills the process-wide registries with the engine's and the game's types, so that content can
 * refer to them by name. The modules register their own types through one call each; the few that
 * belong to no module are registered here directly.
 */
#include "src/game/GameTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/base/Types.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "src/ambiance/AmbianceTypes.h"
#include "src/capture/CaptureTypes.h"
#include "src/core/CoreTypes.h"
#include "src/game/Spinner.h"
#include "src/game/TimedToggle.h"
#include "src/meta/MetaTypes.h"
#include "src/persistence/PersistenceTypes.h"
#include "src/toolkit/audio/ToolkitAudioTypes.h"
#include "src/toolkit/effects/EffectsTypes.h"
#include "src/toolkit/localization/LocalizationTypes.h"
#include "src/toolkit/pooling/PoolingTypes.h"
#include "src/toolkit/utils/ToolkitUtilsTypes.h"
#include "src/ui/UITypes.h"

namespace sb {

void RegisterAllTypes() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call made from within a registration returns at once
    // instead of starting over.
    done = true;
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    // Convex mesh colliders read their points from the renderer's meshes; physics knows no meshes.
    MeshCollider::RegisterMeshReader(Mesh::StaticType(), [](const Asset& asset, std::vector<Vec3>& out) {
        // The cast relies on the reader being registered for Mesh only. Points are appended to
        // what the list already holds, and a mesh without vertices adds none but still reports
        // success.
        for (const Vertex& v : static_cast<const Mesh&>(asset).Vertices())
            out.push_back(v.position);
        return true;
    });
    RegisterAudioTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
    RegisterPersistenceTypes();
    RegisterLocalizationTypes();
    RegisterPoolingTypes();
    RegisterMetaTypes();
    RegisterCoreTypes();
    RegisterAmbianceTypes();
    RegisterToolkitAudioTypes();
    RegisterToolkitEffectsTypes();
    RegisterToolkitUtilsTypes();
    RegisterCaptureTypes();
    RegisterGameUiTypes();
    Types::Register<Spinner>();
    Types::Register<TimedToggle>();
    // The string is the name content uses to wire the call, so renaming it breaks content that
    // refers to it.
    Methods::Register<TimedToggle>("Toggle", &TimedToggle::Toggle);
}

} // namespace sb
