#pragma once

#include "engine/scene/Component.h"

namespace sb {

class CoreController;

// The finger on the play area: a touch fires on the way down, a held finger steers the aim, and a
// touch that began over the interface neither fires nor steers.
class InputController : public Component {
    SB_OBJECT(InputController, Component)
public:
    Ref<CoreController> core;

    bool DownValid() const { return downValid; }

    void Reflect(Reflector& r) override;

protected:
    void Update() override;

private:
    bool downValid = false;
};

} // namespace sb
