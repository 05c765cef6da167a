#include "src/services/ChallengeDef.h"

namespace sb {

template <>
const EnumInfo& EnumInfoOf<ChallengeType>() {
    static const EnumInfo info{"ChallengeType", {{"LOW_BALLS", 0}, {"SNIPER", 1}, {"MACHINE_GUN", 2}}};
    return info;
}

void ChallengeDef::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("displayName", displayName);
    r.Field("sections", sections);
    // "type" already names the asset's class in its file.
    r.Field("challengeType", type);
}

bool ChallengeDef::OnLoaded(std::string& error) {
    // A challenge without sections would be won before its first shot.
    if (sections.empty()) {
        error = "a challenge needs at least one section";
        return false;
    }
    // A null entry; a section named but broken is reported when first read (and by the content check),
    // so the sections are not built before a challenge is played.
    for (const AssetRef<SceneObject>& section : sections)
        if (section.Path().empty()) {
            error = "a challenge section is missing";
            return false;
        }
    return true;
}

} // namespace sb
