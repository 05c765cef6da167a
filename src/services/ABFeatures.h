/*
 * Names the switchable features as compile-time text, with one array for code that walks through
 * them. An id passed to ABFeaturesController is compared with the ids in the loaded ABFeaturesDef,
 * exactly and with regard to case. One that the definition lacks reads as off and raises no error,
 * so a spelling that differs between code and data quietly turns the feature off.
 */
#pragma once

#include <array>
#include <string_view>

namespace sb {

// The ids of every A/B feature the game asks about, in declaration order.
struct ABFeatures {
    // The text is the key, not the constant's name. Renaming a constant affects code alone, while
    // changing its text must go together with the definition's data.
    static constexpr const char* FEAT_FIRE_MODE_BUTTON = "Fire_Mode_Button";
    static constexpr const char* FEAT_FIRE_MODE_NO_RESET = "Fire_Mode_No_Reset";
    // Constant and text differ in wording here, so search the data for the text.
    static constexpr const char* FEAT_FIRE_HARDER = "Fire_Mode_Harder";
    static constexpr const char* FEAT_EXTRA_BALLS = "Extra_Balls";
    static constexpr const char* FEAT_LEVEL_DONE_TO_MAIN = "Level_Done_To_Main";
    static constexpr const char* FEAT_BONUS = "Bonus";
    static constexpr const char* FEAT_BONUS_TINF = "Bonus_Tinf";
    static constexpr const char* FEAT_BONUS_BINF = "Bonus_Binf";
    static constexpr const char* FEAT_FIRE_BALL_SLOW_CHANCE_100_BOSS = "FireballSlowChance_100_Boss";
    static constexpr const char* FEAT_MACHINE_GUN_CHANCE_100_BOSS = "MachineGunChance_100_Boss";
    // The text has a single "n" in its first word, unlike the constant, and has to match the
    // definition letter for letter.
    static constexpr const char* FEAT_CANNON_RIGHT = "Canon_Right";
    static constexpr const char* FEAT_CURRENCIES = "Currencies";
    static constexpr const char* FEAT_CURRENCIES_DOUBLE = "Currencies_Double";
    static constexpr const char* FEAT_SKINS_PURCHASE = "Skins_Purchase";
    static constexpr const char* FEAT_LESS_SKINS = "Less_Skins";
    static constexpr const char* FEAT_REPLAY_SAME_LEVELS = "Replay_Same_Levels";
    static constexpr const char* FEAT_SAGA_MAP = "Saga_Map";
    // The text says "Env_Change" where the constant says MAP_CHANGE.
    static constexpr const char* FEAT_SAGA_MAP_COME_BACK_MAP_CHANGE = "Saga_Map_ComeBack_Env_Change";
    static constexpr const char* FEAT_SAGA_MAP_COME_BACK_ALWAYS = "Saga_Map_ComeBack_Always";
    static constexpr const char* FEAT_CHALLENGES_EVENTS = "Challenges_Events";
    // The text is shorter than the constant suggests and lacks the "Challenges_" prefix of the id
    // above.
    static constexpr const char* FEAT_CHALLENGES_EVENTS_LATER = "Events_Later";
    static constexpr const char* FEAT_ONBOARDING = "Onboarding";
    static constexpr const char* FEAT_NEW_FIRST_LEVELS = "New_First_Levels";
    static constexpr const char* FEAT_FIRE_TUTO_ON_BOSS = "Fire_Tuto_On_Boss";
    static constexpr const char* FEAT_IS_AT_LAUNCH = "Interstitial_At_Launch";
    static constexpr const char* FEAT_SKIP_SECTION = "Skip_Section_RV";
    static constexpr const char* FEAT_SKIP_LEVEL = "Skip_Level_RV";
    static constexpr const char* FEAT_BONUS_DIAMOND = "Bonus_Diamond";
    // The text ends in the plural "Sections", the constant in the singular.
    static constexpr const char* FEAT_ADS_AFTER_SECTION = "Ads_After_Sections";

    // Every id above, in the same order (the debug menu lists them; content checks walk them).
    static constexpr std::array<std::string_view, 29> All = {
        FEAT_FIRE_MODE_BUTTON,
        FEAT_FIRE_MODE_NO_RESET,
        FEAT_FIRE_HARDER,
        FEAT_EXTRA_BALLS,
        FEAT_LEVEL_DONE_TO_MAIN,
        FEAT_BONUS,
        FEAT_BONUS_TINF,
        FEAT_BONUS_BINF,
        FEAT_FIRE_BALL_SLOW_CHANCE_100_BOSS,
        FEAT_MACHINE_GUN_CHANCE_100_BOSS,
        FEAT_CANNON_RIGHT,
        FEAT_CURRENCIES,
        FEAT_CURRENCIES_DOUBLE,
        FEAT_SKINS_PURCHASE,
        FEAT_LESS_SKINS,
        FEAT_REPLAY_SAME_LEVELS,
        FEAT_SAGA_MAP,
        FEAT_SAGA_MAP_COME_BACK_MAP_CHANGE,
        FEAT_SAGA_MAP_COME_BACK_ALWAYS,
        FEAT_CHALLENGES_EVENTS,
        FEAT_CHALLENGES_EVENTS_LATER,
        FEAT_ONBOARDING,
        FEAT_NEW_FIRST_LEVELS,
        FEAT_FIRE_TUTO_ON_BOSS,
        FEAT_IS_AT_LAUNCH,
        FEAT_SKIP_SECTION,
        FEAT_SKIP_LEVEL,
        FEAT_BONUS_DIAMOND,
        FEAT_ADS_AFTER_SECTION,
    };
};

} // namespace sb
