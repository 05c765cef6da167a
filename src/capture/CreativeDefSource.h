#pragma once

namespace sb {

class CreativeAppDef;

// Who knows the build's capture definition (the app controller, from its meta definition). The capture
// mode asks through this rather than knowing the meta game.
class CreativeDefSource {
public:
    // The capture definition, or null in an ordinary build.
    virtual const CreativeAppDef* CreativeDef() const = 0;

protected:
    ~CreativeDefSource() = default;
};

} // namespace sb
