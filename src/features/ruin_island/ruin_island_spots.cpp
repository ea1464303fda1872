// From the server's lists to spots, their places and their battles.

#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/exploration_tables.h"
#include "engine/io/preferences.h"
#include "engine/scene/random.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/collections.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/record_search.h"
#include "foundation/text_codecs.h"
#include "foundation/time_helpers.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "scenes/scene_manager.h"
#include "ui/team/clear_deck_history.h"

#include <numbers>

namespace {

// The square root spreads the points evenly over the disc's area; the plain random value would
// crowd them near the centre. A value of 0.25 gives radius 0.5, and the disc of that radius holds
// just a quarter of the area.
Vec2 PointInUnitDisc() {
    const float radius = std::sqrt(Random::Presentation().Value());
    const float angle = Random::Presentation().Value() * 2 * std::numbers::pi_v<float>;
    return radius * Vec2(std::cos(angle), std::sin(angle));
}

// Damaged text costs only the remembered places: the map comes back empty, and GetSpotPos then
// draws each place anew.
OrderedMap<int, Vec2> StoredSpotPositions(std::string_view key) {
    try {
        return CUtils::StringToDictionary(Preferences().GetString(key));
    } catch (const std::invalid_argument&) {
        CDebug::LogWarningFormat("The preference {0} is damaged; the spots get new places", key);
        return {};
    }
}

}  // namespace

// With no scene open the event is dropped; nothing queues it for later.
void CRuinIslandData::NotifyScene(IEventType event) {
    if (const auto scene = CRuinIslandScene::Instance()) scene->Notify(event);
}

// Replaces both maps whole, so places drawn since the last SavePositions are lost.
void CRuinIslandData::LoadPositions() {
    m_SpotPosDic = StoredSpotPositions(m_SpotPosKey);
    m_SpotBossPosDic = StoredSpotPositions(m_SpotBossPosKey);
}

// GetSpotPos changes the maps only in memory, so new places outlast the session only once this has
// run.
void CRuinIslandData::SavePositions() const {
    Preferences().SetString(m_SpotPosKey, CUtils::DictionaryToString(m_SpotPosDic));
    Preferences().SetString(m_SpotBossPosKey, CUtils::DictionaryToString(m_SpotBossPosDic));
    Preferences().Save();
}

// The first call for an id draws a place within range of base, and later calls return that same
// place even if base or range has changed. NONE and CHARACTER share one map, so free place 2 and
// an explorer's spot 2 stand at the same point; bosses have their own map because they reuse the
// plain spot's id.
Vec2 CRuinIslandData::GetSpotPos(int spotID, EXPLORATION_SPOT_TYPE type, Vec2 base, float range) {
    // The subscript adds a zero vector for an unknown id, which the next line takes as "not drawn
    // yet".
    Vec2& place = (type == EXPLORATION_SPOT_TYPE::BOSS ? m_SpotBossPosDic : m_SpotPosDic)[spotID];
    // The dot product is the squared length, so anything closer than 0.00001 to the origin counts
    // as unset. With base (2, 3) and range 0.5, the new place lies at most 0.5 from (2, 3).
    if (glm::dot(place, place) < 1e-10f) place = base + PointInUnitDisc() * range;
    return place;
}

EXPLORATION_SPOT_STATE CRuinIslandData::ServerSpotStateToClientSpotState(const WSExplorationSpotData& spot,
                                                                         const WSExplorationBossData* boss) const {
    using enum EXPLORATION_SPOT_STATE;
    // A spot needs both an explorer and a stage; ids below 1 mean that there is none.
    if (spot.CharUID < 1 || spot.StageID < 1) return EMPTY;

    switch (EXPLORATION_SPOT_STATUS(spot.Status)) {
        case EXPLORATION_SPOT_STATUS::READY:
            // The end time belongs to the whole exploration, not to the spot, so all READY spots
            // turn from EXPLORING to CONFIRM_EXPLORATION together.
            return CExtension::IsRemainTime(m_ExplorationEndDateTime) ? EXPLORING : CONFIRM_EXPLORATION;
        case EXPLORATION_SPOT_STATUS::BOSS:
            // A boss status without a boss entry still counts as appeared; only an entry whose
            // time has run out finishes the spot.
            return !boss || CExtension::IsRemainTime(CExtension::ParseDateTime(boss->EndTime, true)) ? BOSS_APPEARED
                                                                                                     : FINISH;
        case EXPLORATION_SPOT_STATUS::FINISH: return FINISH;
    }
    // Reached by a status that the enum does not name.
    return EMPTY;
}

// The order matters: free places are added only if no explorer's spot was, and boss spots look up
// their plain spot. The three steps read Grade() without a test, so they are skipped when there is
// none, though the scene is still told to refresh if asked.
void CRuinIslandData::SettingSpots(const Spots& spots, const Bosses& bosses, bool refreshScene) {
    if (Grade()) {
        SettingSpot(spots, bosses);
        SettingEmptySpot();
        SettingBossSpot(bosses);
    }
    if (refreshScene) NotifyScene(IEventType::RUIN_ISLAND_SPOT_REFRESH);
}

void CRuinIslandData::SettingSpot(const Spots& spots, const Bosses& bosses) {
    // An empty list keeps the spots already held instead of clearing them.
    if (spots.empty()) return;

    m_SpotDataDic.clear();
    m_ExplorationCharUIDList.clear();
    for (int index = 0; index < std::ssize(spots); ++index) {
        const WSExplorationSpotData& spot = spots[index];
        // The index counts skipped spots too: if entry 0 is empty and entry 1 has an explorer,
        // that explorer gets index 1 and so the second base position.
        const auto state =
            ServerSpotStateToClientSpotState(spot, FirstWith(bosses, &WSExplorationBossData::SpotID, spot.SpotID));
        if (state != EXPLORATION_SPOT_STATE::EMPTY) AddExplorerSpot(spot, index, state);
    }
}

void CRuinIslandData::AddExplorerSpot(const WSExplorationSpotData& spot, int index, EXPLORATION_SPOT_STATE state) {
    const auto stage = ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(spot.StageID);
    // Leaving before the first change keeps the character out of the list of those exploring as
    // well as off the map.
    if (!stage) return CDebug::LogWarningFormat("The answer names an unknown exploration stage: {0}", spot.StageID);

    m_ExplorationCharUIDList.push_back(spot.CharUID);
    const auto explorer = CPlayer::CharacterInventory().GetCharacter(spot.CharUID);
    // SpotValue serves two ends: here it is a key for finding events, while for an ST_BATTLE stage
    // it is the dungeon's id.
    const auto start = FindEvent(stage->SpotValue, spot.EventActionGroupID, CEnums::EXPLORATION_EVENT_TYPE::START);
    const Vec2 base = CExtension::GetValueOrDefault(Grade()->ExplorationSpotPositionList, index);

    CRuinIslandSpotDataBuilder builder;
    builder.SetSpotID(spot.SpotID)
        .SetPos(GetSpotPos(spot.SpotID, EXPLORATION_SPOT_TYPE::CHARACTER, base, Grade()->ExplorationSpotPositionRange))
        .SetSpotType(EXPLORATION_SPOT_TYPE::CHARACTER)
        .SetExplorationStageTempletID(stage->ID)
        .SetExplorationEventTempletID(start ? start->ID : 0)
        .SetSpotState(state)
        .SetLevel(explorer ? explorer->Level() : 0)
        .SetEndTime(m_ExplorationEndDateTime)
        .SetCharacterUID(spot.CharUID)
        .SetSpotPosIndex(index);
    AddSpotData(spot.SpotID, builder);

    // The battle gets the builder's own record, not a clone, so a later change to the spot's
    // record shows in the battle too.
    const auto addBattle = [&](int dungeonID, int rewardID) {
        SetRuinIslandBattleData(
            {.ID = spot.SpotID, .DungeonID = dungeonID, .RewardID = rewardID, .SpotData = builder.Build()});
    };
    if (stage->SpotType == CEnums::EXPLORATION_SPOT_STAGE_TYPE::ST_BATTLE)
        addBattle(stage->SpotValue, stage->SpotRewardID);

    const auto fight = FindEvent(stage->SpotValue, spot.EventActionGroupID, CEnums::EXPLORATION_EVENT_TYPE::BATTLE);
    // An event battle needs both a START and a BATTLE event in the spot's action group.
    if (start && start->ID > 0 && fight) addBattle(fight->DungeonID, fight->EventRewadID);
}

void CRuinIslandData::SettingEmptySpot() {
    // One explorer's spot is enough to keep all free places off the map.
    if (!m_SpotDataDic.empty() || Grade()->ExplorationSpotPositionList.empty()) return;

    const int count = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EXPLORATION_MAX_SPOT_COUNT);
    for (int id = 0; id < count; ++id) {
        const Vec2 base = CExtension::GetValueOrDefault(Grade()->ExplorationSpotPositionList, id);
        const Vec2 place = GetSpotPos(id, EXPLORATION_SPOT_TYPE::NONE, base, Grade()->ExplorationSpotPositionRange);
        // The type is left at its default, NONE, which later makes the spot draw the empty sprite.
        AddSpotData(
            id, CRuinIslandSpotDataBuilder().SetSpotID(id).SetPos(place).SetSpotState(EXPLORATION_SPOT_STATE::EMPTY));
    }
}

void CRuinIslandData::SettingBossSpot(const Bosses& bosses) {
    if (bosses.empty()) return;

    m_SpotBossDatatDic.clear();
    for (const WSExplorationBossData& boss : bosses) {
        // A boss whose id matches no plain spot is left out, since its state and base position
        // come from that spot.
        const CRuinIslandSpotDataBuilder* plain = m_SpotDataDic.Find(boss.SpotID);
        if (plain && IsValidBossSpotData(boss)) AddBossSpot(boss, *plain->Build());
    }
}

void CRuinIslandData::AddBossSpot(const WSExplorationBossData& boss, const CRuinIslandSpotData& plain) {
    const bool appeared = plain.m_SpotState == EXPLORATION_SPOT_STATE::BOSS_APPEARED;
    const DateTime end = CExtension::ParseDateTime(boss.EndTime, true);
    // A boss whose time is up gets no spot. The test applies only while the plain spot says
    // BOSS_APPEARED; otherwise the boss spot is made in the FINISH state.
    if (appeared && !CExtension::IsRemainTime(end)) return;

    const auto record = ExplorationTables::Instance().m_dicExplorationBossTemplet.Find(boss.BossID);
    const Vec2 base = CExtension::GetValueOrDefault(Grade()->ExplorationBossSpotPositionStrList, plain.m_SpotPosIndex);

    // An appeared boss becomes CONFIRM_EXPLORATION, ready to fight. The plays left are the limit
    // less those used: a limit of 3 with 1 play leaves 2.
    CRuinIslandSpotDataBuilder builder;
    builder.SetSpotID(boss.SpotID)
        .SetPos(GetSpotPos(boss.SpotID, EXPLORATION_SPOT_TYPE::BOSS, base, Grade()->ExplorationBossSpotPositionRange))
        .SetSpotType(EXPLORATION_SPOT_TYPE::BOSS)
        .SetExplorationBossTempletID(boss.BossID)
        .SetSpotState(appeared ? EXPLORATION_SPOT_STATE::CONFIRM_EXPLORATION : EXPLORATION_SPOT_STATE::FINISH)
        .SetEndTime(end)
        .SetRemainBossHP(boss.BossHP)
        .SetSubBossDungeonTempletID(boss.DungeonID)
        .SetRemainPlayCount(record ? record->BossLimitCount - boss.PlayCount : 0);
    if (const auto slot = ClearDeckHistory::FindBoss(StageTables::Instance().GetDungeonTemplet(int(boss.DungeonID))))
        builder.SetLevel(slot->MonsterLevel).SetMonsterTempletID(slot->MonsterId);
    AddSpotBossData(boss.SpotID, builder);
    // Without a table record the spot still shows, with no plays left, but it gets no battle,
    // because the reward id comes from the record.
    if (!record) return;

    SetRuinIslandBattleData({.ID = GetSpotBossBattleID(boss.BossID, boss.SpotID),
                             .DungeonID = int(boss.DungeonID),
                             .RewardID = record->SpotRewardID,
                             .IsClear = appeared && boss.BossHP < 1,
                             .SpotData = builder.Build()});
}
