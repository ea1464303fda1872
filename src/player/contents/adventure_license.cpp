/*
 * Tracks the player's adventure, its licence level and the present set of dungeons. Init loads the
 * server's record, resolves the table rows and filters the dungeon states down to the set; the
 * progress and entry checks then read that state. The selection made before a battle is a separate
 * snapshot, compared afterwards with the live values to see what moved on. Challenge adventures
 * add their missions to some of the checks.
 */
#include "player/contents/adventure_license.h"

#include "base/format.h"
#include "data/archive/archive_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"

#include <algorithm>

namespace {

/// The last level that the experience reaches, or else the adventure's lowest.
Row<CAdventureLevelTemplet> LicenseLevelOf(int adventureID, int exp) {
    // The last matching row in table order wins, so the rows need rising experience. With steps at
    // 0, 100 and 300, 250 experience gives the row at 100. If the first step were 50, 20
    // experience would reach none and give the lowest level.
    Row<CAdventureLevelTemplet> reached;
    Row<CAdventureLevelTemplet> lowest;
    for (const auto level : ChallengeTables::Instance().GetAdventureLevelTempletList()) {
        if (level->AdventureID != adventureID) continue;
        if (level->TotalExp <= exp) reached = level;
        if (!lowest || level->AdventureLevel < lowest->AdventureLevel) lowest = level;
    }
    return reached ? reached : lowest;
}

MissionTasks ChallengeMissions() { return CAdventureLicenseMissionManager::Instance().GetMissionTaskDatas(); }

}  // namespace

void CAdventureLicense::Init(const WSAdventureData& data) {
    m_nAdventureID = data.AdventureID;
    m_nEXP = data.Exp;
    m_nDungeonLevel = data.DungeonLevel;
    m_bIsWeekPlay = data.WeeklyPlay == 1;
    // Needs the id and the experience set above. An adventure without level rows leaves the level
    // at 0.
    m_LevelTemplet = LicenseLevelOf(m_nAdventureID, m_nEXP);
    m_nLevel = m_LevelTemplet ? m_LevelTemplet->AdventureLevel : 0;
    m_Templet = ChallengeTables::Instance().GetAdventureTemplet(m_nAdventureID);
}

void CAdventureLicense::Init(const std::optional<WSAdventureData>& data,
                             const std::vector<WSAdventureDungeonData>& dungeons) {
    if (!data) {
        CDebug::LogWarning("The answer holds no adventure licence");
        return;
    }
    // Comes before the loop, which filters by the adventure's row and dungeon level set here.
    Init(*data);

    m_DungeonInfoDic.clear();
    m_SelectDungeonIDList.clear();
    for (const WSAdventureDungeonData& state : dungeons) {
        const auto dungeon = ChallengeTables::Instance().GetAdventureDungeonTemplet(state.AdventureDungeonID);
        // For a repeated dungeon the first record counts; later ones are skipped.
        if (!dungeon || !m_Templet || m_DungeonInfoDic.contains(dungeon->ID)) continue;
        if (dungeon->GroupID != m_Templet->DungeonGroupID || dungeon->Level != m_nDungeonLevel) continue;

        m_DungeonInfoDic[dungeon->ID] =
            MakeShared<CAdventureDungeonInfo>(CAdventureDungeonInfo{dungeon->ID, state.HP, state.PlayCount});
        // The list and the map get the same ids; the list keeps the order of the server's records.
        m_SelectDungeonIDList.push_back(dungeon->ID);
    }
    m_nCharacterEnterDungeonLimitCount =
        GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::ADVENTURE_DUNGEON_ENTER_COUNT);
}

// Copies the present adventure and licence level along with the spot, so that IsChangeData can
// compare them later.
void CAdventureLicense::SetSelectSpotData(int adventureDungeonID, int missionID, bool dungeonClear) {
    m_nSelectAdventureID = m_nAdventureID;
    m_nSelectAdventureLevel = m_nLevel;
    m_nSelectedAdventureDungeonID = adventureDungeonID;
    m_nSelectedMissionID = missionID;
    m_bDungeonClear = dungeonClear;
}

void CAdventureLicense::Clear() {
    m_nSelectAdventureID = m_nSelectAdventureLevel = m_nSelectedAdventureDungeonID = m_nSelectedMissionID = 0;
    m_bDungeonClear = false;
}

bool CAdventureLicense::IsChangeData() const {
    // 0 means that nothing is selected, so after Clear this is false. A selection at level 4 with
    // the licence now at 5 gives true.
    return (m_nSelectAdventureID != 0 && m_nSelectAdventureID != m_nAdventureID) ||
           (m_nSelectAdventureLevel != 0 && m_nSelectAdventureLevel != m_nLevel);
}

bool CAdventureLicense::GetIsEnableEnterDungeonCount(int adventureDungeonID) const {
    const auto state = GetDungeonInfo(adventureDungeonID);
    // A dungeon without a state may be entered. Otherwise a selected dungeon is needed, as the
    // limit is read from it: with a limit of 3, two entries still allow one more and three do not.
    return !state || (m_SelectDungeonTemplet && state->m_nEnterCount < m_SelectDungeonTemplet->BossLimitCount);
}

int CAdventureLicense::GetRemainEnterCount() const {
    if (!m_SelectDungeonTemplet) return 0;

    const auto state = GetDungeonInfo(m_SelectDungeonTemplet->ID);
    // A missing state counts as no entries, which leaves the full limit.
    return m_SelectDungeonTemplet->BossLimitCount - (state ? state->m_nEnterCount : 0);
}

int CAdventureLicense::GetCharacterRemainEnterCount(int64_t characterUID) const {
    const auto character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    return character ? m_nCharacterEnterDungeonLimitCount - character->AdventurePlayCount : -1;
}

bool CAdventureLicense::IsChallenge() const {
    return m_Templet && m_Templet->DungeonMode == DUNGEON_MODE::DM_ADVENTURE_CHALLENGE;
}

RowList<CAdventureDungeonTemplet> CAdventureLicense::UnbeatenDungeons() const {
    RowList<CAdventureDungeonTemplet> unbeaten;
    // Without the adventure's row no dungeon passes the test and the result is empty.
    for (const auto& [id, state] : m_DungeonInfoDic) {
        const auto dungeon = ChallengeTables::Instance().GetAdventureDungeonTemplet(id);
        if (state->m_nRemainHP > 0 && dungeon && m_Templet && dungeon->GroupID == m_Templet->DungeonGroupID)
            unbeaten.push_back(dungeon);
    }
    return unbeaten;
}

// Judged by the first dungeon of the set alone. With a limit of 3, three entries and 500 HP left
// mean failure; 0 HP means the boss fell, however many entries it took.
bool CAdventureLicense::IsFailChallenge() const {
    if (!IsChallenge() || m_SelectDungeonIDList.empty()) return false;

    const auto dungeon = ChallengeTables::Instance().GetAdventureDungeonTemplet(m_SelectDungeonIDList.front());
    const auto state = GetDungeonInfo(m_SelectDungeonIDList.front());
    return dungeon && (state ? state->m_nEnterCount : 0) >= dungeon->BossLimitCount &&
           (!state || state->m_nRemainHP != 0);
}

// Looks only at dungeons that have a state, so an empty map counts as all clear.
bool CAdventureLicense::IsAllClear() const { return UnbeatenDungeons().empty(); }

bool CAdventureLicense::GetIsAllClearLevel() const {
    const auto isDone = [](const auto& task) { return task->TaskStatus == MISSION_TASK_STATUS::MST_DONE; };
    // Only MST_DONE passes here; a mission at MST_COMPLETED still holds the level back.
    if (IsChallenge() && !std::ranges::all_of(ChallengeMissions(), isDone)) return false;

    return std::ranges::all_of(m_SelectDungeonIDList, [this](int id) {
        const auto state = GetDungeonInfo(id);
        // A dungeon without a state counts as not cleared, while an empty set passes.
        return state && state->m_nRemainHP < 1;
    });
}

// Counts the spots still open: a challenge's missions that are neither completed nor done, plus
// the dungeons not yet beaten. Two such missions and one standing boss give 3. Unlike
// GetIsAllClearLevel, a completed mission no longer counts as open.
int CAdventureLicense::GetNeedRefreshSpotCount() const {
    using enum MISSION_TASK_STATUS;
    int count = 0;
    if (IsChallenge()) {
        for (const auto& task : ChallengeMissions())
            count += task->TaskStatus != MST_COMPLETED && task->TaskStatus != MST_DONE;
    }
    for (const int id : m_SelectDungeonIDList) {
        const auto state = GetDungeonInfo(id);
        count += !state || state->m_nRemainHP != 0;
    }
    return count;
}

bool CAdventureLicense::GetIsMaxDungeonLevel() const {
    // A challenge never reports a highest dungeon level.
    return m_Templet && !IsChallenge() && m_nDungeonLevel >= m_Templet->LevelMax;
}

bool CAdventureLicense::GetIsMaxLevel() const {
    // The highest level is the one with no higher row in the same adventure, so the order of the
    // table does not matter.
    return m_LevelTemplet &&
           std::ranges::none_of(ChallengeTables::Instance().GetAdventureLevelTempletList(), [this](auto level) {
               return level->AdventureID == m_LevelTemplet->AdventureID &&
                      level->AdventureLevel > m_LevelTemplet->AdventureLevel;
           });
}

// The tests run in order. A selected dungeon of the present adventure and dungeon level means the
// set is still in use. With no dungeons at all a new set is due. Otherwise one is due only outside
// weekly play, once no boss of this dungeon level stands.
bool CAdventureLicense::IsCheckNewDungeon() const {
    const bool hasSelection = m_nSelectAdventureID != 0 && m_nSelectAdventureID == m_nAdventureID;
    if (hasSelection && m_SelectDungeonTemplet && m_SelectDungeonTemplet->Level == m_nDungeonLevel) return false;
    if (m_DungeonInfoDic.empty()) return true;

    const auto isOfThisLevel = [this](auto dungeon) { return dungeon->Level == m_nDungeonLevel; };
    return !m_bIsWeekPlay && std::ranges::none_of(UnbeatenDungeons(), isOfThisLevel);
}

bool CAdventureLicense::IsEnableGetReward() const {
    const auto missions = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_ADVENTURE_LEVEL);
    if (!missions) return false;

    for (const auto& task : missions->MissionTaskList) {
        // A value of 0 is taken as not yet filled in. It is set before the status is read, and the
        // search stops at the first completed task, so later tasks may stay at 0 until another
        // call.
        if (task->CurrentValue == 0) {
            task->SetValue(GetAdventureLevelMissionValue());
            task->SetRank(task->CurrentRank);
        }
        if (task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED) return true;
    }
    return false;
}

// Counts the level rows passed so far: all those of lower adventures, plus those of the present
// one that the experience reaches. With three rows in adventure 1, and steps at 0, 100 and 300 in
// adventure 3, a player in adventure 3 with 150 experience gets 3 + 2 = 5.
int CAdventureLicense::GetAdventureLevelMissionValue() const {
    // Only the adventures with odd ids count.
    return int(std::ranges::count_if(ChallengeTables::Instance().GetAdventureLevelTempletList(), [this](auto level) {
        if (level->AdventureID % 2 == 0) return false;
        return level->AdventureID < m_nAdventureID ||
               (level->AdventureID == m_nAdventureID && m_nEXP >= level->TotalExp);
    }));
}

// Both numbers are counted from the start of the step. With levels at 100 and 200, 130 experience
// gives "30/100". If 200 is the last level, 230 experience is still counted from 100 and gives
// "130/100".
std::string CAdventureLicense::GetStrEXPText() const {
    if (!m_LevelTemplet) return {};

    // The last level shows the step that led to it.
    const auto next = ChallengeTables::Instance().GetAdventureLevelTemplet(m_LevelTemplet->ID + 1);
    const auto from =
        next ? m_LevelTemplet : ChallengeTables::Instance().GetAdventureLevelTemplet(m_LevelTemplet->ID - 1);
    const int base = from ? from->TotalExp : 0;
    return Format("{0}/{1}", m_nEXP - base, (next ? next : m_LevelTemplet)->TotalExp - base);
}

void CAdventureLicense::SetTitleText(Handle<Text> text) const {
    SetAdventureLicenseTitleText(text, CPlayer::SelectTitleTemplet ? CPlayer::SelectTitleTemplet->ID : 0);
}

void CAdventureLicense::SetAdventureLicenseTitleText(Handle<Text> text, int titleID) {
    if (!text) return;
    const auto title = ArchiveTables::Instance().GetUserNickNameTemplet(titleID);
    // An unknown title empties the text and leaves its colour alone.
    CExtension::SetText(text, title ? GetML(title->TextID) : std::string());
    if (title) text->SetColor(title->UnLockTextColor());
}
