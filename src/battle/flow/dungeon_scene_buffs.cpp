/*
 * Gives units the buffs that come from where and when a battle is fought, and takes the ruin
 * island ones away again. CreateDungeonSceneBuff offers a unit to the tower, island and trust
 * steps in turn, and each step decides by mode, team and data whether it applies. Island buffs
 * have a team part and a weather part, whose order the weather row sets for both creation and
 * removal. Nothing created is remembered here: removal works out the same lists again from the
 * island's current weather and explorers, so these must not change in between.
 */
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "data/battle/level_indexes.h"
#include "data/characters/trust_records.h"
#include "data/characters/trust_tables.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/schedule_enums.h"
#include "data/modes/exploration_records.h"
#include "data/modes/exploration_tables.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/trust/trust.h"
#include "foundation/data_manager.h"
#include "foundation/dungeon_modes.h"
#include "foundation/shop_checks.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"

#include <algorithm>

// Buffs that the battle's setting gives: the elemental tower's day, the ruin island's weather and exploration team,
// and the trust of each player character.

namespace {

bool IsRuinIslandField(const Row<CDungeonTemplet>& dungeon) {
    // A missing dungeon row counts as not being on the island, so callers need no null test of
    // their own.
    return dungeon && (dungeon->DungeonMode == DUNGEON_MODE::DM_EXPLORATION_NORMAL ||
                       dungeon->DungeonMode == DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS);
}

Row<CBuffTemplet> BuffOf(const std::string& id, int level = 1) {
    return CBuffTempletContainer::Instance().GetBuffTemplet(id, level);
}

/// The weather of the island's current grade, or null.
Row<CExplorationWeatherTemplet> RuinIslandWeather() {
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    if (!island) return nullptr;
    const Row<CExplorationTemplet> grade =
        ExplorationTables::Instance().m_dicExplorationTemplet.Find(island->m_CurGrade);
    // A grade without a row falls back to stage group 0, and the lookup is still made. The result
    // can therefore be null even when the island exists.
    return ExplorationTables::Instance().GetExplorationWeatherTemplet(island->m_CurWeatherType,
                                                                      grade ? grade->ExplorationStageGroupID : 0);
}

/// The team record of each explorer whose element counters the weather, in the order of the team.
RowList<CExplorationTeamTemplet> CounteringExplorers() {
    RowList<CExplorationTeamTemplet> records;
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    if (!island) return records;
    const CHARACTER_ELEMENT_TYPE counter = CUtils::ExplorationWeatherTypeToCounterElement(island->m_CurWeatherType);
    for (const int64_t uid : island->m_ExplorationCharUIDList) {
        const Shared<CCharacterData> explorer = CPlayer::CharacterInventory().GetCharacter(uid);
        if (!explorer || explorer->Element() != counter) continue;
        // The record depends on the explorer's element, its basic star and its current star.
        // Explorers without a matching record are left out, while two with the same record put it
        // in the list twice, which the level count in CreateRuinIslandTeamBuff relies on.
        if (const Row<CExplorationTeamTemplet> team = CRuinIslandData::GetExplorationTeamTemplet(
                explorer->Element(), explorer->BasicStar(), explorer->Star()))
            records.push_back(team);
    }
    return records;
}

}  // namespace

void CDungeonScene::CreateBattleStartDungeonSceneBuff(CTeam& team) {
    // Runs over a copy of the list, so it stays valid even if a new buff changes the team.
    for (const Handle<CCharacterBattle>& member : std::vector(team.MemberList()))
        if (member) CreateDungeonSceneBuff(member.Get());
}

// Can be called for any unit in any mode, since each of the three steps checks its own conditions
// and does nothing when they fail.
void CDungeonScene::CreateDungeonSceneBuff(CCharacterBattle* unit) {
    if (!unit) return;
    CreateTowerElemetnalWeakBuff(unit);
    CreateRuinIslandBuff(unit);
    CreateTrustBuff(unit);
}

void CDungeonScene::CreateTowerElemetnalWeakBuff(CCharacterBattle* unit) {
    // Only enemies are weakened, and only in the elemental tower.
    if (!IsMode(DUNGEON_MODE::DM_TOWER_ELEMENT) || !unit || unit->TeamType != TEAM_TYPE::ENEMY) return;
    const Row<CDungeonPVEGroupTemplet> group =
        DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(DungeonTemplet->ID);
    // The dungeon's group leads to the config through its sub mode. Without a group there is no
    // config, and the day test below then ends the call.
    const Row<CTowerElementalConfigTemplet> config =
        group ? ChallengeTables::Instance().GetTowerElementalConfig(group->DungeonSubMode) : nullptr;
    // Unlike the day lists that open a dungeon, the weakness needs today itself: no list and "every day" give none.
    const DAY_OF_WEEK today = ToDayOfWeek(CPlayer::ServerTime_RealTime().DayOfWeek());
    if (!config || std::ranges::find(config->DayList, today) == config->DayList.end()) return;
    for (const std::string& id : config->BuffIDList)
        if (const Row<CBuffTemplet> buff = BuffOf(id)) CBuffManager::Instance().CreateBuff(buff, unit, unit, false);
}

namespace {

/// Runs the team step and the weather step of the ruin island's buffs in the order its weather gives.
template <class Team, class Weather>
void InRuinIslandOrder(CEnums::EXPLORATION_BUFF_PRORITY priority, Team team, Weather weather) {
    // No priority means the same as team first. A value outside the three named ones runs neither
    // step, so a new priority needs a case here before it has any effect.
    switch (priority) {
        case CEnums::EXPLORATION_BUFF_PRORITY::NONE:
        case CEnums::EXPLORATION_BUFF_PRORITY::TEAM:
            team();
            weather();
            break;
        case CEnums::EXPLORATION_BUFF_PRORITY::WEATHER:
            weather();
            team();
            break;
        default: break;
    }
}

}  // namespace

void CDungeonScene::CreateRuinIslandBuff(CCharacterBattle* unit) {
    if (!IsRuinIslandField(DungeonTemplet) || !unit) return;
    const Row<CExplorationWeatherTemplet> weather = RuinIslandWeather();
    // Without weather data neither part runs, not even the explorers' buffs, because the order
    // itself is read from the weather row.
    if (!weather) return;
    InRuinIslandOrder(
        weather->Create_Priority, [&] { CreateRuinIslandTeamBuff(unit); }, [&] { CreateRuinIslandWeatherBuff(unit); });
}

void CDungeonScene::CreateRuinIslandTeamBuff(CCharacterBattle* unit) {
    // Explorers support the player's side; enemies get nothing from them.
    if (!unit || unit->TeamType == TEAM_TYPE::ENEMY) return;
    // Explorers that give the same buff raise its level, one for each of them.
    std::vector<std::pair<std::string, int>> counts;
    // Collects the counts before creating anything, so each ID yields one buff at its final level.
    // Three explorers giving A, A and B, and A end as A at level 3 and B at level 1. The vector
    // keeps the order in which the IDs were first met.
    for (const Row<CExplorationTeamTemplet>& team : CounteringExplorers()) {
        for (const std::string& id : team->OptionID1List) {
            const auto same = std::ranges::find(counts, id, &std::pair<std::string, int>::first);
            if (same == counts.end())
                counts.emplace_back(id, 1);
            else
                ++same->second;
        }
    }
    // The count is used as the level in the lookup. If the table has no row for that level, the
    // buff is left out rather than lowered to an existing level.
    for (const auto& [id, count] : counts)
        if (const Row<CBuffTemplet> buff = BuffOf(id, count))
            CBuffManager::Instance().CreateBuff(buff, unit, unit, false);
}

void CDungeonScene::CreateRuinIslandWeatherBuff(CCharacterBattle* unit) {
    const Row<CExplorationWeatherTemplet> weather = unit ? RuinIslandWeather() : nullptr;
    if (!weather) return;
    // One weather row serves both sides: the first list is for the player's team, the second for
    // the enemies. A unit of any other team gets neither.
    const std::vector<std::string>* ids = unit->TeamType == TEAM_TYPE::USER    ? &weather->OptionID1List
                                          : unit->TeamType == TEAM_TYPE::ENEMY ? &weather->OptionID2List
                                                                               : nullptr;
    if (!ids) return;
    for (const std::string& id : *ids)
        if (const Row<CBuffTemplet> buff = BuffOf(id)) CBuffManager::Instance().CreateBuff(buff, unit, unit, false);
}

void CDungeonScene::CreateTrustBuff(CCharacterBattle* unit) {
    // Trust gives no advantage in either kind of PvP or in the monad gate.
    if (IsPvp() || IsPvpRealtime() || IsMonadGate()) return;
    if (!unit || unit->TeamType != TEAM_TYPE::USER || !unit->CharacterData) return;
    const Shared<CTrustData> trust = unit->CharacterData->GetTrust();
    if (!trust) return;
    // Whether the character has been fused decides which reward list is used.
    for (const Row<CTrustRewardTemplet>& reward : trust->GetRewardTempletList(unit->CharacterData->FusionLevel > 0)) {
        // Rewards add up over the levels. At trust level 5 the rewards of levels 1, 3 and 5 are
        // all given, while one of level 7 is passed over.
        if (!reward || reward->TrustLevel > trust->Level()) continue;
        for (const int id : reward->RewardBuffIDList) {
            const Row<CTrustBuffTemplet> trustBuff =
                id != 0 ? TrustTables::Instance().GetTrustBuffTemplet(id) : nullptr;
            // An ID of 0 is an unused entry, and a trust buff row may also carry no buff ID. Both
            // are skipped without stopping the rest of the list.
            if (!trustBuff || trustBuff->BuffID.empty()) continue;
            if (const Row<CBuffTemplet> buff = CBuffTempletContainer::Instance().GetBuffTemplet(trustBuff->BuffID, 1))
                CBuffManager::Instance().CreateBuff(buff, unit, unit, false);
        }
    }
}

// Takes away only the ruin island buffs. Tower and trust buffs are not touched here.
void CDungeonScene::RemoveBattleEndDungeonSceneBuff(CTeam& team) {
    for (const Handle<CCharacterBattle>& member : std::vector(team.MemberList()))
        if (member) RemoveRuinIslnadBuff(member.Get());
}

void CDungeonScene::RemoveRuinIslnadBuff(CCharacterBattle* unit) {
    if (!IsRuinIslandField(DungeonTemplet) || !unit) return;
    const Row<CExplorationWeatherTemplet> weather = RuinIslandWeather();
    if (!weather) return;
    // Uses the creation order, not its reverse: if the weather came first when the buffs were
    // given, it also goes first now.
    InRuinIslandOrder(
        weather->Create_Priority, [&] { RemoveRuinIslandTeamBuff(unit); }, [&] { RemoveRuinIslandWeatherBuff(unit); });
}

void CDungeonScene::RemoveRuinIslandTeamBuff(CCharacterBattle* unit) {
    if (!unit || unit->TeamType == TEAM_TYPE::ENEMY) return;
    // Removal goes by the buff's string ID without a level, so the level 1 row is read just to get
    // that ID, whatever level was created. An ID shared by several explorers is simply asked for
    // again.
    for (const Row<CExplorationTeamTemplet>& team : CounteringExplorers())
        for (const std::string& id : team->OptionID1List)
            if (const Row<CBuffTemplet> buff = BuffOf(id)) unit->RemoveBuffByStrID(buff->BuffID);
}

void CDungeonScene::RemoveRuinIslandWeatherBuff(CCharacterBattle* unit) {
    // The enemies' weather buffs go with the enemy team, which is emptied before the next wave.
    if (!DungeonTemplet || !CExtension::IsRuinIslandExplorationMode(DungeonTemplet->DungeonMode)) return;
    if (!unit || unit->TeamType != TEAM_TYPE::USER) return;
    const Row<CExplorationWeatherTemplet> weather = RuinIslandWeather();
    if (!weather) return;
    // Reads the same first list from which the player's side got its weather buffs.
    for (const std::string& id : weather->OptionID1List)
        if (const Row<CBuffTemplet> buff = BuffOf(id)) unit->RemoveBuffByStrID(buff->BuffID);
}
