#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/base/Reflect.h"
#include "engine/scene/Component.h"
#include "src/persistence/SavedData.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

namespace sb::Achievements {

// What a platform's achievement service offers the achievements controller: a load with a
// completion callback, and a progress report in percent.
class IAchievementsSocialProvider : public Component {
    SB_OBJECT(IAchievementsSocialProvider, Component)
public:
    virtual void Load(std::function<void()> onLoaded) = 0;
    virtual void ReportAchievement(const std::string& platformId, double percent) = 0;
};

// Counters with a target, kept in the saved record. TAchievementsDef lists TAchievementDef records
// (id, platformId, conditionType, targetCount) over the kind enumeration TKind; the game derives
// to say where the progress lives and which events feed which kind.
template <class TAchievementsDef, class TAchievementDef, class TKind>
class AchievementsControllerBase : public Component {
    SB_OBJECT(AchievementsControllerBase, Component)
public:
    AssetRef<TAchievementsDef> definition;
    Ref<IAchievementsSocialProvider> socialProvider;
    GameEvent<const TAchievementDef&> onAchievementDone;

    const TAchievementDef* GetAchievementDef(std::string_view id) const {
        if (!definition)
            return nullptr;
        for (const TAchievementDef& def : definition->achievements)
            if (def.id == id)
                return &def;
        return nullptr;
    }

    // The saved state of `def`; appended (progress 0) when there is none and `create` is set.
    AchievementState* GetState(const TAchievementDef& def, bool create) {
        AchievementsData* data = GetAchievementsData();
        if (!data)
            return nullptr;
        for (AchievementState& state : data->states)
            if (state.id == def.id)
                return &state;
        if (!create)
            return nullptr;
        data->states.push_back(AchievementState{def.id, 0});
        return &data->states.back();
    }

    static bool IsDone(const TAchievementDef& def, const AchievementState& state) {
        return state.progress >= def.targetCount;
    }

    // Counters move often (every ball fired): they only mark the data changed.
    void IncrementType(TKind type, std::int32_t incCount) {
        ForEachOfKind(type, [&](const TAchievementDef& def) { Increment(def, incCount); });
        MarkAchievementsDataDirty();
    }
    void SetType(TKind type, std::int32_t newValue) {
        ForEachOfKind(type, [&](const TAchievementDef& def) { Set(def, newValue); });
        MarkAchievementsDataDirty();
    }
    void UnlockAll() {
        if (definition)
            for (const TAchievementDef& def : definition->achievements)
                Set(def, def.targetCount);
        SaveAchievementsData();
    }

    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("definition", definition);
        r.Field("socialProvider", socialProvider);
        r.Field("onAchievementDone", onAchievementDone);
    }

protected:
    virtual AchievementsData* GetAchievementsData() = 0;
    // Writes the data now (off the frame where the game can).
    virtual void SaveAchievementsData() = 0;
    // The data changed and can wait for the next write; saves at once unless the game says otherwise.
    virtual void MarkAchievementsDataDirty() { SaveAchievementsData(); }
    virtual void ListenToEvents() = 0;

    void Start() override {
        if (socialProvider)
            socialProvider->Load([self = Ref<AchievementsControllerBase>(this)] {
                if (self)
                    self->ReportAll();
            });
        ListenToEvents();
    }

private:
    template <class F>
    void ForEachOfKind(TKind type, F&& f) {
        if (!definition)
            return;
        // A listener of onAchievementDone may not touch the list; index it anyway so nothing dangles.
        const auto& list = definition->achievements;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].conditionType == type)
                f(list[i]);
    }

    void Increment(const TAchievementDef& def, std::int32_t inc) {
        AchievementState* state = GetState(def, true);
        if (!state || state->progress >= def.targetCount)
            return;
        // Widened so a huge increment cannot wrap past the target.
        const std::int64_t next = static_cast<std::int64_t>(state->progress) + inc;
        state->progress = static_cast<std::int32_t>(std::min<std::int64_t>(next, def.targetCount));
        CheckDone(def, *state);
    }
    void Set(const TAchievementDef& def, std::int32_t value) {
        AchievementState* state = GetState(def, true);
        if (!state || state->progress >= def.targetCount)
            return;
        state->progress = std::min(value, def.targetCount);
        CheckDone(def, *state);
    }
    void CheckDone(const TAchievementDef& def, const AchievementState& state) {
        if (ReportIfDone(def, state))
            onAchievementDone.Invoke(def);
    }
    bool ReportIfDone(const TAchievementDef& def, const AchievementState& state) {
        if (state.progress < def.targetCount)
            return false;
        Log::Info("Achievement " + state.id + " done", this);
        if (socialProvider)
            socialProvider->ReportAchievement(def.platformId, 100.0);
        return true;
    }
    void ReportAll() {
        if (!definition)
            return;
        for (const TAchievementDef& def : definition->achievements)
            if (AchievementState* state = GetState(def, false))
                ReportIfDone(def, *state);
    }
};

} // namespace sb::Achievements
