/*
 * Decides whether a dungeon may be fought in repetition, and tells the player why not.
 * GetIsEnableRepeatBattle goes through its rules in a fixed order and stops at the first that
 * settles the answer: modes that never repeat, towers with their own lock, the general repeat
 * lock, then the cleared dungeon and the deck. The message is shown only on request, so the same
 * function also serves as a silent question. GetPveInfoSubType stands apart and finds the sub type
 * of a dungeon.
 */
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/dungeons/story_tables.h"
#include "data/missions/content_lock_tables.h"
#include "features/event_dungeons/event_boss.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/dungeon_modes.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"

namespace {

/// What the rules here read of a dungeon's state.
struct DungeonFacts {
    int id;
    DUNGEON_MODE mode;
    DUNGEON_PLAY_MODE playMode;
    int subMode;
};

// A missing dungeon becomes an empty result here, so both public functions test for it once and
// then read plain values.
std::optional<DungeonFacts> FactsOf(const Shared<CDungeonData>& dungeon) {
    if (!dungeon) return std::nullopt;
    return DungeonFacts{dungeon->DungeonID, dungeon->DungeonMode, dungeon->DungeonPlayMode,
                        int(dungeon->DungeonSubMode)};
}

bool IsRepeatLockOpen(CONTENT_LOCK_TYPE lock) { return CUIContentManager::IsUnLock(lock); }

bool HasEventBossLevel() { return CPlayer::EventBoss().m_nSelectedLevelPoint != 0; }

bool HasClearedDungeon(int dungeonId) { return CDungeonDataManager::Instance().IsDungeonClear(dungeonId); }

bool DeckHasSupporter() {
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    return deck && deck->SupporterUserUID != 0;
}

void ShowRepeatRefusal(const std::string& text) { CUIManager::Instance().SimpleMessage(text); }

bool NeverRepeats(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    return CExtension::IsRuinIslandExplorationMode(mode) || CExtension::IsAdventureLicenseMode(mode) ||
           IsAnyOf(mode, DM_REMAINS, DM_GUILD_RAID_SUB_BOSS, DM_GUILD_RAID_MAIN_BOSS, DM_TUTORIAL, DM_EVENT_CHALLENGE,
                   DM_TOWER_HARD, DM_TOWER_VERY_HARD, DM_IRREGULAR_CHASE, DM_IRREGULAR_INFILTRATE);
}

/// Names the dungeon after which the tutorial of continuous battles opens them.
void ShowContinuousBattleLock() {
    // The name is reached in three steps: the lock's first condition value is a tutorial's id,
    // that tutorial's trigger value is a dungeon's id, and the dungeon gives its name. If a record
    // is missing on the way no message appears, but the caller still refuses.
    const auto lock = ContentLockTables::Instance().GetContentLock(CONTENT_LOCK_TYPE::BATTLE_CONTINUOUS);
    if (!lock) return;
    const auto tutorial =
        StoryTables::Instance().GetTutorialTemplet(CExtension::GetIndexValue(lock->UnLockConditionValueList, 0));
    if (!tutorial) return;
    if (const auto dungeon = StageTables::Instance().GetDungeonTemplet(tutorial->TriggerValue))
        ShowRepeatRefusal(GetML("SYS_CONTENT_LOCK_MSG", dungeon->SeasonFullName()));
}

}  // namespace

int CExtension::GetPveInfoSubType(const Shared<CDungeonData>& dungeon) {
    const std::optional<DungeonFacts> facts = FactsOf(dungeon);
    if (!facts) return 0;
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(facts->id);
    // The group decides only in farming modes and only if there is one; otherwise the dungeon's
    // own sub mode is given.
    return IsFarmingMode(facts->mode) && group ? GetPveInfoSubType(group) : facts->subMode;
}

bool CExtension::GetIsEnableRepeatBattle(const Shared<CDungeonData>& dungeon, bool showReason) {
    // Gives false in every case, so that a rule can return it directly.
    const auto refuse = [showReason](std::string_view reasonKey) {
        if (showReason) ShowRepeatRefusal(GetML(reasonKey));
        return false;
    };

    const std::optional<DungeonFacts> facts = FactsOf(dungeon);
    if (!facts || facts->playMode == DUNGEON_PLAY_MODE::DPM_PVP || NeverRepeats(facts->mode))
        return refuse("SYS_BATTLE_REPEAT_CONDITION_04");

    // The tower rules go by the mode in the table record, while the event boss and guild rules
    // below go by the mode of the dungeon's own data. The record is read without a test, so the id
    // must be in the table.
    const DUNGEON_MODE recordMode = StageTables::Instance().GetDungeonTemplet(facts->id)->DungeonMode;
    // Must come before the tower lock, which would otherwise allow an exercise as soon as it is
    // open.
    if (IsTowerModes(recordMode) && CPlayer::IsExerciseDungeon) return refuse("SYS_BATTLE_REPEAT_CONDITION_02");
    if (IsTowerMode(recordMode)) {
        // Such a tower is settled by this lock alone and never reaches the general repeat lock,
        // the clear check or the supporter check.
        if (IsRepeatLockOpen(CONTENT_LOCK_TYPE::BATTLE_CONTINUOUS)) return true;
        if (showReason) ShowContinuousBattleLock();
        return false;
    }

    if (!IsRepeatLockOpen(CONTENT_LOCK_TYPE::BATTLE_REPEAT)) {
        if (showReason) CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::BATTLE_REPEAT);
        return false;
    }
    // These towers need the general lock, but neither an earlier clear nor a deck without a
    // supporter.
    if (IsTowerElementalMode(recordMode)) return true;

    const bool lacksBossLevel = facts->mode == DUNGEON_MODE::DM_EVENT_BOSS && !HasEventBossLevel();
    // A guild dungeon need not have been cleared. An event boss needs both a selected level and an
    // earlier clear.
    if (lacksBossLevel || (facts->mode != DUNGEON_MODE::DM_GUILD_DUNGEON && !HasClearedDungeon(facts->id)))
        return refuse("SYS_BATTLE_REPEAT_CONDITION_03");
    // Without a supporter this is true at once; with one, refuse shows the reason if asked and
    // makes the result false.
    return !DeckHasSupporter() || refuse("SYS_REAPEAT_TOOLTIP_SUPPORTER");
}
