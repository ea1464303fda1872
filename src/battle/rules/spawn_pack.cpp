/*
 * Turns a dungeon's spawn row, or an opponent's deck, into a pack of slots and builds each slot's
 * character data on demand. An Initialize method picks the slot class for its mode and stores what
 * that class needs; GetCharacterData later combines this with tables and player state into a
 * level, rates and boss data. Data given in advance takes precedence over building. For gold and
 * experience dungeons CheckDungeonMode attaches a change rule, which CheckSpawnData applies to the
 * filled pack before counting its enemies. List positions matter, because GetPos uses them to tell
 * where a killed unit stood.
 */
#include "battle/rules/spawn_pack.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/world_boss_tables.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/events/event_tables.h"
#include "data/guild/guild_tables.h"
#include "data/modes/exploration_records.h"
#include "data/modes/exploration_tables.h"
#include "data/modes/monad_gate_records.h"
#include "features/guild/guild_raid_info.h"
#include "features/irregular/infiltrate.h"
#include "foundation/data_manager.h"
#include "player/characters/awakening.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/monster_data.h"
#include "player/contents/adventure_license.h"
#include "player/player.h"

#include <cmath>

namespace {

constexpr uint8_t StorySkillLevel = 5;
constexpr int SkillDungeonLevel = 99;

// Takes identity and level from the slot and the four rates from whatever row carries them. A null
// `rates` leaves the rates at the defaults of CharacterSetup; callers may overwrite single fields
// afterwards.
CharacterSetup SlotSetup(int64_t uid, const CSpawnData& slot, const ISpawnAdventageRate* rates) {
    CharacterSetup setup{.UID = uid, .ID = slot.m_ID, .Level = slot.m_Level};
    if (rates) {
        setup.SpawnAdvantageRateAtk = rates->SpawnAdvantageRate_Atk;
        setup.SpawnAdvantageRateDef = rates->SpawnAdvantageRate_Def;
        setup.SpawnAdvantageRateHP = rates->SpawnAdvantageRate_HP;
        setup.SpawnAdvantageRateSpd = rates->SpawnAdvantageRate_Spd;
    }
    return setup;
}

// Brings the rows of different level tables to one type for CLevelledBossSpawnData. The table's
// order has to survive, because m_nLevelStep indexes the result.
template <class Rows>
RowList<CCustomBossLevelTemplet> AsLevelRows(const Rows& rows) {
    RowList<CCustomBossLevelTemplet> levels;
    for (const auto& row : rows) levels.push_back(row);
    return levels;
}

}  // namespace

// Slots

Shared<CCharacterData> CSpawnData::GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) {
    // Data built below is not stored in the slot, so a second call makes a second, separate
    // object.
    if (m_CharacterData) return m_CharacterData;
    return MakeShared<CCharacterData>(SlotSetup(uid, *this, dungeon.Get()));
}

// The ID of 0 makes the slot empty for GetSpwanCount. m_OriginIndex keeps its value, and so do
// fields of a derived slot that does not override this.
void CSpawnData::Release() {
    m_CharacterData = nullptr;
    m_ID = 0;
    m_Scale = 1;
    m_Level = 1;
    m_Offset = Vec2(0);
}

Shared<CCharacterData> CStoryTeamSpwanData::GetCharacterData(int64_t uid, Row<CDungeonTemplet>) {
    if (m_CharacterData) return m_CharacterData;
    return MakeShared<CCharacterData>(SlotSetup(uid, *this, nullptr));
}

void CStoryTeamSpwanData::Release() {
    CSpawnData::Release();
    m_SkillLevel.reset();
}

Shared<CCharacterData> CSkillDungeonSpwanData::GetCharacterData(int64_t uid, Row<CDungeonTemplet>) {
    if (m_CharacterData) return m_CharacterData;
    auto monster = MakeShared<CSkillDungeonMonsterData>(m_ID);
    // A full start, like any other monster's, gives the target its skills and its star; the dungeon grants it nothing.
    monster->Initialize(CharacterSetup{.UID = uid, .ID = m_ID, .Level = SkillDungeonLevel});
    return monster;
}

// Starts as an ordinary character, then writes the raid's figures over it. A slot that
// InitializeGuildRaid did not take for a boss keeps both fields at 0 and skips both branches, but
// still receives the player's awakening nodes.
Shared<CCharacterData> CGuildRaidSpawnData::GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) {
    if (m_CharacterData) return m_CharacterData;
    auto data = MakeShared<CCharacterData>(SlotSetup(uid, *this, dungeon.Get()));
    if (m_nBossMaxHP > 0) data->SetMaxHP(m_nBossMaxHP);
    if (m_nOverGrade > 0) {
        const std::vector<int>& stat =
            GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::GUILD_RAID_AFTER_10_BOSS_STAT);
        // Entries missing from a short config list count as 0.
        const auto value = [&](size_t index) { return index < stat.size() ? stat[index] : 0; };
        // The first entry is growth in thousandths per grade. With m_nOverGrade 2 and an entry of
        // 250 the factor is 2 * 250 * 0.001 + 1 = 1.5, so a raid HP of 1000 becomes 1500. It is
        // applied to m_nBossMaxHP and replaces the maximum set above.
        const float hpFactor = float(m_nOverGrade) * float(value(0)) * 0.001f + 1.0f;
        data->SetMaxHP(int(std::floor(hpFactor * float(m_nBossMaxHP))));
        data->SetStatValue(STAT_TYPE::ST_ATK, value(1) * m_nOverGrade);
        data->SetStatValue(STAT_TYPE::ST_DEF, value(2) * m_nOverGrade);
    }
    // The raid boss fights with the awakening of the player who meets it.
    if (const Handle<CAwakeningData> awakening = CDataManager::AwakeningData())
        data->SetAwakeningNodes(awakening->UserAwakeningNodeDataList());
    return data;
}

// Unknown characters and types below CT_NAMED_MONSTER become ordinary characters with the
// dungeon's rates. The others become bosses whose level comes from the level row, and the dungeon
// is not used for them. The test relies on the enum's order, so the place of a new type in it
// decides which path it takes.
Shared<CCharacterData> CLevelledBossSpawnData::GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) {
    if (m_CharacterData) return m_CharacterData;
    const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(m_ID);
    if (!character || character->Type < CHARACTER_TYPE::CT_NAMED_MONSTER)
        return MakeShared<CCharacterData>(SlotSetup(uid, *this, dungeon.Get()));

    const RowList<CCustomBossLevelTemplet> levels = LevelRows();
    // With five rows, step 4 is the last valid one and step 5 ends in null. An empty group has no
    // valid step, so even the default step 0 gives null, and callers have to expect that.
    if (m_nLevelStep < 0 || size_t(m_nLevelStep) >= levels.size()) {
        Log::Error("A levelled boss has no level row: {0}, step {1}", m_ID, m_nLevelStep);
        return nullptr;
    }
    const Row<CCustomBossLevelTemplet> level = levels[size_t(m_nLevelStep)];
    auto boss = MakeShared<CCustomBossData>(m_ID, level);
    // Initialised like any other character, so that the boss has its skills.
    boss->Initialize(CharacterSetup{.UID = uid, .ID = m_ID, .Level = level->BaseLevel});
    return boss;
}

RowList<CCustomBossLevelTemplet> CGuildDungeonSpawnData::LevelRows() const {
    return AsLevelRows(GuildTables::Instance().GetGuildDungeonLevelTempletByGroupID(m_nDungeonGroupId));
}

RowList<CCustomBossLevelTemplet> CEventChallengeSpawnData::LevelRows() const {
    return AsLevelRows(EventTables::Instance().GetEventRankChallengeTempletByGroupID(m_nDungeonGroupId));
}

RowList<CCustomBossLevelTemplet> CWorldBossSpawnData::LevelRows() const {
    return AsLevelRows(WorldBossTables::Instance().GetWorldBossGradeTempletList(m_nWorldBossLeageID));
}

// Unlike in CLevelledBossSpawnData, an unknown character is logged as an error and gives null
// instead of an ordinary monster.
Shared<CCharacterData> CSingularitySpawnData::GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) {
    if (m_CharacterData) return m_CharacterData;
    const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(m_ID);
    if (!character) {
        Log::Error("CSingularitySpawnData.GetCharacterData - CharacterTemplet is null. CharacterID : {0}", m_ID);
        return nullptr;
    }
    if (character->Type < CHARACTER_TYPE::CT_NAMED_MONSTER)
        return MakeShared<CCharacterData>(SlotSetup(uid, *this, dungeon.Get()));

    const RowList<CSingularityGradeTemplet> grades =
        ChallengeTables::Instance().GetSingularityGradeTempletList(m_nSingularityID);
    if (m_nLevelStep < 0 || size_t(m_nLevelStep) >= grades.size() || !grades[size_t(m_nLevelStep)]) {
        Log::Error(
            "CSingularitySpawnData.GetCharacterData - SingularityGradeTemplet is null. SingularityID : {0}, LevelStep "
            ": {1}",
            m_nSingularityID, m_nLevelStep);
        return nullptr;
    }
    const Row<CSingularityGradeTemplet> grade = grades[size_t(m_nLevelStep)];
    // SlotSetup copies all four rates from the grade, so the HP rate has to be cleared after it;
    // the slot's own level gives way to BaseLevel.
    CharacterSetup setup = SlotSetup(uid, *this, grade.Get());
    setup.Level = grade->BaseLevel;
    setup.SpawnAdvantageRateHP = 0;
    auto boss = MakeShared<CCustomBossData>(m_ID, Row<CCustomBossLevelTemplet>(grade.Get()));
    boss->Initialize(setup);
    return boss;
}

// No list leaves the data's nodes alone, while a list that is present but empty passes on an empty
// set.
void CPvpSpawnData::SetAwakeningNodes(CCharacterData& data) const {
    if (!m_GiftNodeList) return;
    AwakeningNodes nodes;
    for (const WSGiftData& gift : *m_GiftNodeList) {
        // A gift whose node cannot be made is logged and dropped by itself; the loop goes on with
        // the rest.
        try {
            nodes.push_back(MakeShared<CAwakeningNodeData>(gift));
        } catch (const std::exception& error) {
            Log::Error("{0}", error.what());
        }
    }
    data.SetAwakeningNodes(std::move(nodes));
}

// Given data wins even when the ID is 0. After InitializePvp it is the deck's own object, so the
// nodes set here also show in the deck. Otherwise the character is built from the slot's fields,
// with the slot's rates and not the dungeon's.
Shared<CCharacterData> CPvpSpawnData::GetCharacterData(int64_t uid, Row<CDungeonTemplet>) {
    if (m_CharacterData) {
        SetAwakeningNodes(*m_CharacterData);
        return m_CharacterData;
    }
    if (m_ID == 0) return nullptr;
    CharacterSetup setup{.UID = uid,
                         .ID = m_ID,
                         .Level = m_Level,
                         .Star = m_TransStar,
                         .SkillLevels = m_SkillLevel,
                         .SpawnAdvantageRateAtk = SpawnAdvantageRate_Atk,
                         .SpawnAdvantageRateDef = SpawnAdvantageRate_Def,
                         .SpawnAdvantageRateHP = SpawnAdvantageRate_HP,
                         .SpawnAdvantageRateSpd = SpawnAdvantageRate_Spd};
    // Experience wins over m_Level: above 0 it determines the level, at 0 the stored level stands.
    if (m_Exp > 0) setup.Level = GrowthTables::Instance().GetCharacterLevel(m_Exp);
    setup.Exp = m_Exp;
    auto data = MakeShared<CCharacterData>(setup);
    data->SetEquips(m_ItemList);
    SetAwakeningNodes(*data);
    return data;
}

// The stage is looked up by ID on each call. If there is no such stage, the character is still
// made, with the slot's level and default rates.
Shared<CCharacterData> CRuinIslandNormalBattleSpawnData::GetCharacterData(int64_t uid, Row<CDungeonTemplet>) {
    if (m_CharacterData) return m_CharacterData;
    if (m_ID == 0) return nullptr;
    const Row<CExplorationStageTemplet> stage =
        ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(m_ExplorationStageTempletID);
    CharacterSetup setup = SlotSetup(uid, *this, nullptr);
    if (stage) {
        setup.Level = stage->ExplorationStageLevel;
        setup.SpawnAdvantageRateAtk = stage->SpawnAdvantageRate_Atk;
        setup.SpawnAdvantageRateDef = stage->SpawnAdvantageRate_Def;
        setup.SpawnAdvantageRateHP = stage->SpawnAdvantageRate_HP;
        setup.SpawnAdvantageRateSpd = stage->SpawnAdvantageRate_Spd;
    }
    return MakeShared<CCharacterData>(setup);
}

Shared<CCharacterData> CMonadGateBattleSpawnData::GetCharacterData(int64_t uid, Row<CDungeonTemplet>) {
    if (m_CharacterData) return m_CharacterData;
    if (m_ID == 0) return nullptr;
    CharacterSetup setup = SlotSetup(uid, *this, nullptr);
    // Without a node the slot's level and the default rates stand, as for a missing stage above.
    if (const CMonadGateNodeTemplet* node = m_MonadGateNodeTemplet.Get()) {
        setup.Level = node->MonadGateStageLevel;
        setup.SpawnAdvantageRateAtk = node->SpawnAdvantageRate_Atk;
        setup.SpawnAdvantageRateDef = node->SpawnAdvantageRate_Def;
        setup.SpawnAdvantageRateHP = node->SpawnAdvantageRate_HP;
        setup.SpawnAdvantageRateSpd = node->SpawnAdvantageRate_Spd;
    }
    return MakeShared<CCharacterData>(setup);
}

Shared<CCharacterData> CAdventureLicenseSpawnData::GetCharacterData(int64_t uid, Row<CDungeonTemplet>) {
    if (m_CharacterData) return m_CharacterData;
    CharacterSetup setup = SlotSetup(uid, *this, nullptr);
    // Read at call time, so the player's choice must be made before the characters are built.
    // Without one, the level stored by InitializeAdventureLicense stays. The HP rate is not taken
    // from the chosen row.
    if (const Row<CAdventureDungeonTemplet> chosen = CPlayer::AdventureLicense().m_SelectDungeonTemplet) {
        setup.Level = chosen->DungeonLevel;
        setup.SpawnAdvantageRateAtk = chosen->SpawnAdvantageRate_Atk;
        setup.SpawnAdvantageRateDef = chosen->SpawnAdvantageRate_Def;
        setup.SpawnAdvantageRateSpd = chosen->SpawnAdvantageRate_Spd;
    }
    return MakeShared<CCharacterData>(setup);
}

Shared<CCharacterData> CInfiltrateSpawnData::GetCharacterData(int64_t uid, Row<CDungeonTemplet>) {
    if (m_CharacterData) return m_CharacterData;
    CharacterSetup setup = SlotSetup(uid, *this, nullptr);
    // The indices below depend on the order attack, defence, HP, speed. The level stays the slot's
    // own.
    const std::array<int, 4> rates = CPlayer::Infiltrate().GetSpawnAdventageRates();
    setup.SpawnAdvantageRateAtk = rates[0];
    setup.SpawnAdvantageRateDef = rates[1];
    setup.SpawnAdvantageRateHP = rates[2];
    setup.SpawnAdvantageRateSpd = rates[3];
    return MakeShared<CCharacterData>(setup);
}

// The gold and experience rule

void CPveExpChangeSpawnPack::CheckSpawnData(CSpawnPack& pack) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    // More than one slot is needed because `chosen` may be 1.
    if (!scene || !scene->IsLastBattle || pack.m_SpawnDataList.size() <= 1) return;
    const int chosen = CBattleManager::Instance()->IsMonsterAllKill() ? 0 : 1;
    CSpawnData& first = *pack.m_SpawnDataList[0];
    first.m_ID = pack.m_SpawnDataList[size_t(chosen)]->m_ID;
    first.m_OriginIndex = chosen;
    for (size_t i = 1; i < pack.m_SpawnDataList.size(); ++i) pack.m_SpawnDataList[i]->Release();
}

// Undoes the move made by CheckSpawnData: the unit stands at position 0, but if the row's second
// monster was chosen the answer is 1. A position outside the list comes back unmapped, narrowed to
// uint8_t.
uint8_t CPveExpChangeSpawnPack::GetKillPos(CSpawnPack& pack, int teamPosition) {
    if (teamPosition < 0 || size_t(teamPosition) >= pack.m_SpawnDataList.size()) return uint8_t(teamPosition);
    return uint8_t(pack.m_SpawnDataList[size_t(teamPosition)]->m_OriginIndex);
}

// The pack

template <class Data, class Make>
void CSpawnPack::Fill(const CDungeonSpawnTemplet& spawn, Make make) {
    m_SpawnDataList.clear();
    // IDs sets the number of slots, and the other columns must be at least as long. Entries with
    // ID 0 get a slot too, which keeps list index and row index equal.
    for (size_t i = 0; i < spawn.IDs.size(); ++i) {
        auto data = MakeShared<Data>();
        data->m_ID = spawn.IDs[i];
        data->m_Offset = spawn.Offsets[i];
        data->m_Scale = spawn.Scales[i];
        data->m_Level = spawn.Levels[i];
        data->m_OriginIndex = int(i);
        // Runs after the common fields are set, so a mode can read m_ID or override m_Level.
        make(*data);
        m_SpawnDataList.push_back(data);
    }
    m_BattleFormationType = spawn.BattleFormationType;
    m_nHPLineCount = spawn.HPLineCount;
    m_nSpawnID = spawn.ID;
}

namespace {

// Lets the column overloads share the row versions. The row may be a temporary, because Fill
// copies what it needs from it.
CDungeonSpawnTemplet SpawnRowOf(const CSpawnPack::SpawnColumns& columns) {
    CDungeonSpawnTemplet row;
    row.ID = columns.SpawnID;
    row.IDs = columns.IDs;
    row.Offsets = columns.Offsets;
    row.Scales = columns.Scales;
    row.Levels = columns.Levels;
    row.BattleFormationType = columns.BattleFormationType;
    row.HPLineCount = columns.HPLineCount;
    return row;
}

}  // namespace

void CSpawnPack::Initialize(const SpawnColumns& spawn) { Initialize(SpawnRowOf(spawn)); }

void CSpawnPack::InitializeStory(const SpawnColumns& spawn) { InitializeStory(SpawnRowOf(spawn)); }

void CSpawnPack::InitializeSkillDungeon(const SpawnColumns& spawn) { InitializeSkillDungeon(SpawnRowOf(spawn)); }

void CSpawnPack::InitializeGuildRaid(const SpawnColumns& spawn, const CGuildRaidBossInfo& boss) {
    InitializeGuildRaid(SpawnRowOf(spawn), boss);
}

void CSpawnPack::InitializeGuildDungeon(int groupID, const SpawnColumns& spawn) {
    InitializeGuildDungeon(groupID, SpawnRowOf(spawn));
}

void CSpawnPack::Initialize(const CDungeonSpawnTemplet& spawn) {
    Fill<CSpawnData>(spawn, [](CSpawnData&) {});
}

void CSpawnPack::InitializeStory(const CDungeonSpawnTemplet& spawn) {
    Fill<CStoryTeamSpwanData>(spawn, [](CStoryTeamSpwanData& data) {
        data.m_SkillLevel.emplace();
        if (data.m_ID == 0) return;
        if (const auto character = CharacterTables::Instance().GetCharacterTemplet(data.m_ID))
            data.m_SkillLevel->assign(character->SkillIDs.size(), StorySkillLevel);
    });
}

void CSpawnPack::InitializeSkillDungeon(const CDungeonSpawnTemplet& spawn) {
    Fill<CSkillDungeonSpwanData>(spawn, [](CSkillDungeonSpwanData& data) { data.m_Level = 1; });
}

void CSpawnPack::InitializeGuildRaid(const CDungeonSpawnTemplet& spawn, const CGuildRaidBossInfo& boss) {
    // Only a boss gets the raid's figures. Capturing `boss` by reference works because Fill runs
    // the lambda before it returns and does not keep it.
    Fill<CGuildRaidSpawnData>(spawn, [&boss](CGuildRaidSpawnData& data) {
        const auto character = CharacterTables::Instance().GetCharacterTemplet(data.m_ID);
        if (!character || !character->IsBoss()) return;
        data.m_nBossMaxHP = boss.BaseHP;
        data.m_nOverGrade = boss.OverGrade;
    });
}

void CSpawnPack::InitializeGuildDungeon(int groupID, const CDungeonSpawnTemplet& spawn) {
    // m_nLevelStep stays at 0, the first level row; another step has to be set on the slots before
    // GetCharacterData runs.
    Fill<CGuildDungeonSpawnData>(spawn, [groupID](CGuildDungeonSpawnData& data) { data.m_nDungeonGroupId = groupID; });
}

void CSpawnPack::InitializeEventChallenge(int groupID, const CDungeonSpawnTemplet& spawn) {
    Fill<CEventChallengeSpawnData>(spawn,
                                   [groupID](CEventChallengeSpawnData& data) { data.m_nDungeonGroupId = groupID; });
}

void CSpawnPack::InitializeWorldBoss(int leagueID, const CDungeonSpawnTemplet& spawn) {
    Fill<CWorldBossSpawnData>(spawn, [leagueID](CWorldBossSpawnData& data) { data.m_nWorldBossLeageID = leagueID; });
}

void CSpawnPack::InitializeTowerVeryHard(const CDungeonTemplet& dungeon, const CDungeonSpawnTemplet& spawn) {
    Fill<CSpawnData>(spawn, [&dungeon](CSpawnData& data) { data.m_Level = dungeon.RecommandLevel; });
}

void CSpawnPack::InitializeRuinIslandNormaBattle(const CDungeonSpawnTemplet& spawn, int explorationStageID) {
    Fill<CRuinIslandNormalBattleSpawnData>(spawn, [explorationStageID](CRuinIslandNormalBattleSpawnData& data) {
        data.m_ExplorationStageTempletID = explorationStageID;
    });
}

void CSpawnPack::InitializeMonadGate(const CDungeonSpawnTemplet& spawn, Row<CMonadGateNodeTemplet> node) {
    Fill<CMonadGateBattleSpawnData>(spawn,
                                    [node](CMonadGateBattleSpawnData& data) { data.m_MonadGateNodeTemplet = node; });
}

void CSpawnPack::InitializeAdventureLicense(const CDungeonTemplet& dungeon, const CDungeonSpawnTemplet& spawn) {
    Fill<CAdventureLicenseSpawnData>(
        spawn, [&dungeon](CAdventureLicenseSpawnData& data) { data.m_Level = dungeon.RecommandLevel; });
}

void CSpawnPack::InitializeInfiltrate(const CDungeonTemplet&, const CDungeonSpawnTemplet& spawn) {
    Fill<CInfiltrateSpawnData>(spawn, [](CInfiltrateSpawnData&) {});
}

void CSpawnPack::InitializeSingularity(int singularityID, const CDungeonSpawnTemplet& spawn) {
    Fill<CSingularitySpawnData>(spawn, [singularityID](CSingularitySpawnData& data) {
        data.m_nSingularityID = singularityID;
        data.m_nLevelStep = 0;
    });
}

void CSpawnPack::InitializePvp(const CCharacterDeck& deck, BATTLE_FORMATION_TYPE formation) {
    // A deck has no spawn row, so the fields are set here instead of in Fill; m_nHPLineCount keeps
    // its earlier value.
    m_SpawnDataList.clear();
    m_nSpawnID = 0;
    for (const Shared<CCharacterData>& character : deck.GetCharacterDataList()) {
        auto data = MakeShared<CPvpSpawnData>();
        // A null character still adds a slot, with ID 0, so that deck positions do not shift.
        if (character) {
            data->m_CharacterData = character;
            data->m_ID = character->ID();
            data->m_Level = character->Level();
            data->m_CharUID = character->UID;
            data->FusionCharID = character->FusionCharID;
            data->FusionLevel = character->FusionLevel;
            // The deck keeps equipment in one list, so each slot picks out the items that carry
            // its character's UID. The gift list is handed over whole.
            for (const WSItemData& item : deck.UseItemDataList)
                if (item.CharUID == character->UID) data->m_ItemList.push_back(item);
            data->m_GiftNodeList = deck.UseAwakeningNodeList;
        }
        m_SpawnDataList.push_back(data);
    }
    m_BattleFormationType = formation;
}

// Once a rule is attached, SpawnID() asks the rule and not m_nSpawnID. Filling the pack again from
// another row does not update the rule, so this call or SetSpawnID has to follow. Other modes
// leave any existing rule in place.
void CSpawnPack::CheckDungeonMode(DUNGEON_MODE mode, const CDungeonSpawnTemplet& spawn) {
    if (mode == DUNGEON_MODE::DM_GOLD || mode == DUNGEON_MODE::DM_EXP)
        m_IChangeSpawnPack = MakeShared<CPveExpChangeSpawnPack>(spawn.ID);
}

// Each call adds to the battle manager's running total, so it belongs once to each wave. Counting
// after the rule matters: a last gold wave of 101 and 102 adds 1, not 2.
void CSpawnPack::CheckSpawnData() {
    if (m_IChangeSpawnPack) m_IChangeSpawnPack->CheckSpawnData(*this);
    CBattleManager::Instance()->TotalSpwanEnemyCount += GetSpwanCount();
}

int CSpawnPack::GetSpwanCount() const {
    return int(
        std::ranges::count_if(m_SpawnDataList, [](const Shared<CSpawnData>& data) { return data && data->m_ID > 0; }));
}

// The unit's index in its team is taken as its slot; a null unit or one without a team counts as
// index 0. A change rule then maps that index back to the spawn row.
uint8_t CSpawnPack::GetPos(CCharacterBattle* unit) {
    const CTeam* team = unit ? unit->GetTeam() : nullptr;
    const int index = team ? team->GetIndex(unit) : 0;
    return m_IChangeSpawnPack ? m_IChangeSpawnPack->GetKillPos(*this, index) : uint8_t(index);
}
