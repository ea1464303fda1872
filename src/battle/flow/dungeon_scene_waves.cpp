/*
 * Builds the enemy waves of a battle, steps through them, spawns them, and picks the story
 * scenario due at each point. BuildWaves fills the pack list of the battle positions;
 * BattlePositionIndex and BattleSequenceIndex then name the current position and the pack within
 * it. NextBattle moves these two on, and SpawnEnemy turns the current pack into units, so
 * BuildWaves has to run before either. CheckScenario leaves its result in ScenarioID and
 * NextStateAfterScenario for the caller to act on.
 */
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/spawn_pack.h"
#include "battle/units/character_battle.h"
#include "data/battle/world_boss_records.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/dungeons/story_records.h"
#include "data/dungeons/story_tables.h"
#include "data/guild/guild_records.h"
#include "data/modes/exploration_records.h"
#include "data/modes/exploration_tables.h"
#include "data/modes/irregular_records.h"
#include "data/modes/irregular_tables.h"
#include "data/modes/monad_gate_records.h"
#include "engine/log.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "features/arena/pvp_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_data.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/ruin_island/spot_data.h"
#include "foundation/common_define.h"
#include "foundation/data_manager.h"
#include "foundation/dungeon_modes.h"
#include "player/characters/awakening.h"
#include "player/characters/character_data.h"
#include "player/characters/deck.h"
#include "player/contents/adventure_license.h"
#include "player/contents/singularity.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_turn_sequence.h"
#include "ui/battle/repeat_battle_manager.h"

#include <algorithm>

// The waves of a battle: the packs of each position in turn, and the story scenarios due between them.

namespace {

// A null position counts as an empty one, so the searches and counts below skip both alike.
bool HasPacks(const Handle<CBattlePosition>& position) { return position && !position->m_SpawnPackList.empty(); }

// The repeat battle's run state lives with the heads-up display's repeat controls.
bool IsRepeatBattle() { return CRepeatBattleManager::IsRepeatBattle; }

bool IsRepeatBattleEndCall() { return CRepeatBattleManager::IsRepeatBattleEndCall; }

/// New units on the field: the turn-order bar starts over, and the heads are drawn in their order again.
void RefreshTurnOrderAndHeads(const Handle<CUIHud>& hud) {
    if (CHudTurnSequencePanel* panel = CHudTurnSequencePanel::Instance()) panel->Initialize();
    if (hud) hud->SortHeadUI();
}

}  // namespace

// With three packs at the position, sequences 0 and 1 have a successor and sequence 2 has none.
bool CDungeonScene::IsExistNextSequence() const {
    const Handle<CBattlePosition> current = CurrentBattlePosition();
    return current && BattleSequenceIndex + 1 < static_cast<int>(current->m_SpawnPackList.size());
}

// Looks past empty positions: with packs at positions 0 and 2 only, the answer is true from 0 and
// false from 2. The check for a negative index also keeps the unsigned loop counter from wrapping.
bool CDungeonScene::IsExistNextBattlePosition() const {
    if (BattlePositionIndex < 0) return false;
    for (size_t i = BattlePositionIndex + 1; i < m_BattlePositons.size(); ++i)
        if (HasPacks(m_BattlePositons[i])) return true;
    return false;
}

// Counts positions that hold packs, not packs: a position with three waves adds one.
int CDungeonScene::TotalBattlePositionCount() const {
    return static_cast<int>(std::ranges::count_if(m_BattlePositons, HasPacks));
}

bool CDungeonScene::IsExistNextBattle() const {
    if (BattlePositionIndex < 0 || BattlePositionIndex >= static_cast<int>(m_BattlePositons.size())) return false;
    return IsExistNextSequence() || IsExistNextBattlePosition();
}

// Uses up the packs of the current position before moving to the next filled one. With 2, 0 and 1
// packs at three positions, the steps from position 0, sequence 0 go to (0, 1), then to (2, 0)
// with IsLastBattle set, and the next call returns false.
bool CDungeonScene::NextBattle() {
    if (BattlePositionIndex < 0 || BattlePositionIndex >= static_cast<int>(m_BattlePositons.size())) return false;
    if (IsExistNextSequence()) {
        ++BattleSequenceIndex;
    } else {
        size_t next = BattlePositionIndex + 1;
        while (next < m_BattlePositons.size() && !HasPacks(m_BattlePositons[next])) ++next;
        // At the end of the waves the indexes and IsLastBattle stay as they are, so the last wave
        // remains the current one.
        if (next >= m_BattlePositons.size()) return false;
        BattlePositionIndex = static_cast<int>(next);
        BattleSequenceIndex = 0;
    }
    // Has to come after the indexes have moved, since it asks whether anything follows the new
    // wave.
    IsLastBattle = !IsExistNextBattle();
    return true;
}

// Decides whether a scenario may play at all. Outside a repeat battle it always may; within one,
// only in a tower mode once the end has been called, or in a mode that continues its story
// automatically.
bool CDungeonScene::CheckScenarioRepeatBattle() const {
    if (!IsRepeatBattle()) return true;
    if (DungeonTemplet && CExtension::IsTowerModes(DungeonTemplet) && IsRepeatBattleEndCall()) return true;
    if (DungeonTemplet && CExtension::IsStoryAutoContinueModes(DungeonTemplet)) return true;
    // Although the method is const, a refusal clears the pending scenario. CheckScenario relies on
    // this and returns without a reset of its own.
    auto* self = const_cast<CDungeonScene*>(this);
    self->ScenarioID = 0;
    self->NextStateAfterScenario = BATTLE_STATE::NONE;
    return false;
}

bool CDungeonScene::PrepareNextScenarioMode() {
    const size_t count = DungeonTemplet ? DungeonTemplet->ScenarioIDList.size() : 0;
    if (count == 0 || m_nScenarioSequenceIndex < 0 || m_nScenarioSequenceIndex >= static_cast<int>(count)) {
        ScenarioID = 0;
        NextStateAfterScenario = BATTLE_STATE::NONE;
        return false;
    }
    // Each call hands out one scenario and moves the index on. With two IDs, the first call gives
    // the first ID with SCENARIO as the next state, the second gives the second ID with RESULT,
    // and a third returns false with both fields cleared.
    ScenarioID = DungeonTemplet->ScenarioIDList[m_nScenarioSequenceIndex++];
    NextStateAfterScenario =
        m_nScenarioSequenceIndex < static_cast<int>(count) ? BATTLE_STATE::SCENARIO : BATTLE_STATE::RESULT;
    return true;
}

// Returns true only with ScenarioID and NextStateAfterScenario both filled in; each false leaves
// them at 0 and NONE. Changing the battle state is left to the caller.
bool CDungeonScene::CheckScenario() {
    const auto reset = [this] {
        ScenarioID = 0;
        NextStateAfterScenario = BATTLE_STATE::NONE;
        return false;
    };
    if (!CheckScenarioRepeatBattle()) return false;
    if (!DungeonTemplet) return reset();
    // A dungeon made up of scenarios alone plays its list in order and ignores the timing types
    // used below.
    if (IsScenarioMode()) {
        return PrepareNextScenarioMode();
    }
    // A normal dungeon tells its story until it is cleared; the first battle and a lesson tell it every time.
    const bool tutorial = IsPlayMode(DUNGEON_PLAY_MODE::DPM_TUTORIAL);
    if (IsMode(DUNGEON_MODE::DM_NORMAL) && DungeonTemplet->ID != 1 &&
        CDungeonDataManager::Instance().IsDungeonClear(DungeonTemplet->ID) && !tutorial)
        return reset();

    // The list order decides: the first scenario whose timing fits the current state wins, and
    // later ones with the same timing are not reached.
    for (int id : DungeonTemplet->ScenarioIDList) {
        const Row<CScenarioTemplet> scenario = StoryTables::Instance().GetScenarioTemplet(id);
        if (!scenario) continue;
        // Stays empty until a timing matches, which keeps "nothing found" apart from every real
        // state, NONE included.
        std::optional<BATTLE_STATE> next;
        switch (GetCurrentState()) {
            case BATTLE_STATE::NONE:
                if (scenario->TimingType == SCENARIO_TIMING_TYPE::STT_START) next = BATTLE_STATE::ENTRY;
                break;
            case BATTLE_STATE::MOVE: {
                // Position scenarios belong to the first wave of a position. At position 1,
                // sequence 0 can match STT_POS1, while sequence 1 matches nothing.
                if (BattleSequenceIndex != 0) break;
                static constexpr SCENARIO_TIMING_TYPE ByPosition[] = {
                    SCENARIO_TIMING_TYPE::STT_POS0, SCENARIO_TIMING_TYPE::STT_POS1, SCENARIO_TIMING_TYPE::STT_POS2};
                // The range check guards the three-entry table; from position 3 on there are no
                // position scenarios.
                if (BattlePositionIndex >= 0 && BattlePositionIndex < 3 &&
                    scenario->TimingType == ByPosition[BattlePositionIndex])
                    next = m_EnemyTeam.GetOverNamed() ? BATTLE_STATE::ENTRY_BOSS : BATTLE_STATE::BATTLE;
                break;
            }
            case BATTLE_STATE::BATTLE:
                if (scenario->TimingType == SCENARIO_TIMING_TYPE::STT_CLEAR) next = BATTLE_STATE::RESULT;
                break;
            default: break;
        }
        if (next) {
            ScenarioID = id;
            NextStateAfterScenario = *next;
            return true;
        }
    }
    return reset();
}

// Fills the free slots of the summoner's own team, entry i of the pack going to member i. The
// output list is cleared first, so it comes back empty when there is no team or no current
// position.
void CDungeonScene::SummonEnemy(CCharacterBattle* summoner, const CSpawnPack& pack,
                                std::vector<CCharacterBattle*>& summoned) {
    summoned.clear();
    CTeam* side = summoner ? summoner->GetTeam() : nullptr;
    const Handle<CBattlePosition> position = CurrentBattlePosition();
    if (!side || !position) return;
    const Handle<CBattleManager> manager = CBattleManager::Instance();

    for (size_t i = 0; i < pack.m_SpawnDataList.size(); ++i) {
        const Shared<CSpawnData>& spawn = pack.m_SpawnDataList[i];
        const int index = static_cast<int>(i);
        // Pads the team so that the index exists before a unit is put there. One entry per pass is
        // enough, as the index grows by one: a team of 2 and a pack of 4 gain an entry in each of
        // the last two passes.
        if (index >= static_cast<int>(side->MemberList().size())) side->Add(nullptr);
        // A member already standing in the slot is kept, so a repeated summon only fills the gaps.
        if (!spawn || spawn->m_ID == 0 || side->IsExist(index)) continue;

        // The UID counter is the one SpawnEnemy uses, so a summoned unit never shares a UID with a
        // unit of the waves.
        CharacterSetup setup{.UID = m_nMonsterUID++, .ID = spawn->m_ID, .Level = spawn->m_Level};
        if (DungeonTemplet) {
            setup.SpawnAdvantageRateAtk = DungeonTemplet->SpawnAdvantageRate_Atk;
            setup.SpawnAdvantageRateDef = DungeonTemplet->SpawnAdvantageRate_Def;
            setup.SpawnAdvantageRateHP = DungeonTemplet->SpawnAdvantageRate_HP;
            setup.SpawnAdvantageRateSpd = DungeonTemplet->SpawnAdvantageRate_Spd;
        }
        const Shared<CCharacterData> data = MakeShared<CCharacterData>(setup);
        // The places follow the summoner's side: a summoner of the user team gets units at the
        // user places.
        const CBattlePosition::Slots& slots =
            summoner->TeamType == TEAM_TYPE::USER ? position->UserTransform() : position->EnemyTransform();
        // Leaves the loop and not the method, so that the units already out still receive their
        // passive buffs below.
        if (index >= static_cast<int>(slots.size())) break;
        if (spawn->m_Offset.x != 0 || spawn->m_Offset.y != 0) {
            // The offset is added to the slot's present position, so the slot is reset first;
            // otherwise two summons with an offset of 2 would move it by 4. The offset's y goes to
            // the z axis, as units stand on the ground plane.
            position->Reset(BattleSequenceIndex, slots, index);
            if (slots[index])
                slots[index]->SetLocalPosition(slots[index]->LocalPosition() +
                                               Vec3(spawn->m_Offset.x, 0, spawn->m_Offset.y));
        }
        const Awaited<Handle<CCharacterBattle>> loaded =
            LoadCharacter(data, TEAM_TYPE::ENEMY, slots[index], Vec3(0), spawn->m_Scale, 1, -1, -1);
        // This method is no coroutine and cannot wait for the load, so one that is still pending
        // is treated like a failed one.
        CCharacterBattle* unit = loaded.KeepWaiting() ? nullptr : loaded.Result().Get();
        if (!unit) {
            // The summon ends here: those already out stay, without their passive buffs.
            Log::Error("Failed to load!! [{0}]", spawn->m_ID);
            return;
        }
        // Placed by index and not appended as in SpawnEnemy, because occupied slots were skipped
        // and the list of new units may have gaps.
        side->SetRevivedMember(index, unit);
        if (manager) manager->AddCharacter(unit);
        CreateDungeonSceneBuff(unit);
        unit->PlaySpawnEffect(TOTAL_SPAWN_TIME, true, DISSOLVE_TYPE::SPAWN);
        summoned.push_back(unit);
    }
    // Runs once for the whole group, when every new unit already stands in the team.
    CBuffManager::Instance().CreatePassiveBuffSummoned(summoned);
    RefreshTurnOrderAndHeads(Hud);
}

// Building the waves

namespace {

/// The ids that name the levelled rows and stages of the modes that need them.
int WorldBossLeagueID() {
    // A missing row gives 0, as in the other ID helpers below; MonadGateNode gives a null row
    // instead.
    const Row<CWorldBossLeagueTemplet> league = CPlayer::WorldBoss().m_CurrentLeagueTemplet;
    return league ? league->ID : 0;
}

int EventGroupID() {
    const Row<CEventDungeonTemplet> event =
        EventDungeonTables::Instance().GetEventDungeonTemplet(CPlayer::CurrentEventID);
    return event ? event->GroupID : 0;
}

int SingularityID() {
    const Row<CSingularityTemplet> singularity = CPlayer::Singularity().m_CurrentSingularityTemplet;
    return singularity ? singularity->ID : 0;
}

Row<CMonadGateNodeTemplet> MonadGateNode() {
    const Handle<CMonadGateData> data = CDataManager::MonadGateData();
    return data ? data->GetLastBattleNodeTemplet() : nullptr;
}

// 0 also covers a ruin island battle that has no spot data.
int RuinIslandStageID() {
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    const Shared<CRuinIslandBattleData> battle = island ? island->GetCurrentRuinIslandBattleData() : nullptr;
    return battle && battle->SpotData ? battle->SpotData->m_ExlporationStageTempletID : 0;
}

void ClearPositions(const std::vector<Handle<CBattlePosition>>& positions) {
    for (const Handle<CBattlePosition>& position : positions)
        if (position) position->m_SpawnPackList.clear();
}

}  // namespace

// Builds one pack for an entry of CurrentDungeonSpawnList, with the initializer the mode calls
// for. The first condition that holds wins, so the practice flag goes before the modes checked
// after it. DungeonTemplet must not be null; BuildWaves has made sure of that before calling.
Shared<CSpawnPack> CDungeonScene::MakeServerPack(const CDungeonSpawnTemplet& spawn) const {
    auto pack = MakeShared<CSpawnPack>();
    using enum DUNGEON_MODE;
    const DUNGEON_MODE mode = DungeonTemplet->DungeonMode;
    if (IsGuildDungeon()) {
        pack->InitializeGuildDungeon(CPlayer::GuilDungeonLevelGorupID, spawn);
    } else if (mode == DM_EVENT_CHALLENGE) {
        pack->InitializeEventChallenge(EventGroupID(), spawn);
    } else if (IsWorldBoss()) {
        pack->InitializeWorldBoss(WorldBossLeagueID(), spawn);
    } else if (IsSkillPracticeMode) {
        pack->InitializeSkillDungeon(spawn);
    } else if (mode == DM_TOWER_VERY_HARD) {
        pack->InitializeTowerVeryHard(*DungeonTemplet, spawn);
    } else if (mode == DM_EXPLORATION_NORMAL) {
        pack->InitializeRuinIslandNormaBattle(spawn, RuinIslandStageID());
    } else if (IsAdventureLicense()) {
        pack->InitializeAdventureLicense(*DungeonTemplet, spawn);
    } else if (IsIrregularInfiltrate()) {
        pack->InitializeInfiltrate(*DungeonTemplet, spawn);
    } else if (IsMonadGate()) {
        pack->InitializeMonadGate(spawn, MonadGateNode());
    } else if (IsMonadGateSingularity()) {
        pack->InitializeSingularity(SingularityID(), spawn);
    } else {
        pack->CheckDungeonMode(mode, spawn);
        pack->Initialize(spawn);
    }
    return pack;
}

// Fills the positions from one of two sources: the player's current spawn list if it has entries,
// otherwise the template's SpawnIDList, read as the mode requires. A false return means the waves
// could not be built.
bool CDungeonScene::BuildWaves() {
    if (!DungeonTemplet) return false;

    // This list takes precedence over all the mode branches further down, PvP included. Positions
    // it does not name keep the packs they have.
    if (!CPlayer::CurrentDungeonSpawnList.empty()) {
        for (const auto& [index, ids] : CPlayer::CurrentDungeonSpawnList) {
            if (index >= m_BattlePositons.size() || !m_BattlePositons[index]) continue;
            CBattlePosition& position = *m_BattlePositons[index];
            position.m_SpawnPackList.clear();
            for (const int id : ids) {
                // The IDs here name spawn rows directly, whereas those in the template's list are
                // groups resolved through GetSpawnTempletGroup.
                const Row<CDungeonSpawnTemplet> spawn = StageTables::Instance().GetDungeonSpawnTemplet(id);
                // A missing row fails the whole build here, unlike in perPosition, which just
                // leaves that wave out.
                if (!spawn) {
                    Log::Error("SpawnTemplet not Found!! [{0}]", id);
                    return false;
                }
                position.m_SpawnPackList.push_back(MakeServerPack(*spawn));
            }
        }
        return true;
    }

    const std::vector<std::vector<int>>& lists = DungeonTemplet->SpawnIDList;
    // Only the first position's list is checked, which is what single needs before it reads the
    // first group of that list.
    const auto listed = [&] {
        if (!lists.empty() && !lists.front().empty()) return true;
        Log::Error("DungeonTemplet.SpawnIDList is null or empty");
        return false;
    };
    // For battles of exactly one wave: takes the first group of the first position and ignores the
    // rest of the list.
    const auto single = [&](auto initialize) {
        if (!listed()) return false;
        const Row<CDungeonSpawnTemplet> spawn =
            CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroup(lists.front().front());
        if (!spawn) {
            Log::Error("SpawnTemplet not Found!! [{0}]", lists.front().front());
            return false;
        }
        auto pack = MakeShared<CSpawnPack>();
        initialize(*pack, *spawn);
        // Clearing comes after the lookup, so a missing row leaves the positions untouched. Every
        // position is emptied, because a leftover pack further on would count as another wave in
        // NextBattle.
        ClearPositions(m_BattlePositons);
        if (!m_BattlePositons.empty() && m_BattlePositons.front())
            m_BattlePositons.front()->m_SpawnPackList.push_back(pack);
        return true;
    };
    // Each inner list is a position and each group in it a wave: {{11, 12}, {13}} gives the first
    // position two packs and the second one. Groups beyond the last position are ignored, and
    // positions beyond the last list are not cleared.
    const auto perPosition = [&](const std::vector<std::vector<int>>& groups, auto initialize) {
        for (size_t k = 0; k < groups.size() && k < m_BattlePositons.size(); ++k) {
            if (!m_BattlePositons[k]) continue;
            m_BattlePositons[k]->m_SpawnPackList.clear();
            for (const int group : groups[k]) {
                const Row<CDungeonSpawnTemplet> spawn =
                    CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroup(group);
                if (!spawn) continue;
                auto pack = MakeShared<CSpawnPack>();
                initialize(*pack, *spawn);
                m_BattlePositons[k]->m_SpawnPackList.push_back(pack);
            }
        }
        return true;
    };
    // Like single, but for a pack the caller has already prepared.
    const auto onlyPack = [&](Shared<CSpawnPack> pack) {
        ClearPositions(m_BattlePositons);
        if (!m_BattlePositons.empty() && m_BattlePositons.front())
            m_BattlePositons.front()->m_SpawnPackList.push_back(std::move(pack));
        return true;
    };

    using enum DUNGEON_MODE;
    const DUNGEON_MODE mode = DungeonTemplet->DungeonMode;
    // Without an enemy deck the PvP case falls through to the branches below.
    if (IsPvp() && CPlayer::Deck().PVPEnemyDeck) {
        auto pack = MakeShared<CSpawnPack>();
        pack->InitializePvp(*CPlayer::Deck().PVPEnemyDeck, BATTLE_FORMATION_TYPE::BFT_SIDE);
        // SpawnEnemy later copies this count into the data of each enemy it spawns from the pack.
        pack->m_nArchiveCompleteCount = CPVPManager::Instance().GetArchiveCompleteCount();
        return onlyPack(pack);
    }
    if (IsGuildDungeon()) {
        const int group = CPlayer::GuilDungeonLevelGorupID;
        return single([group](CSpawnPack& pack, const CDungeonSpawnTemplet& spawn) {
            pack.InitializeGuildDungeon(group, spawn);
        });
    }
    if (IsWorldBoss()) {
        const int league = WorldBossLeagueID();
        return single(
            [league](CSpawnPack& pack, const CDungeonSpawnTemplet& spawn) { pack.InitializeWorldBoss(league, spawn); });
    }
    // Entry 1 of the list is the opponent's deck, hence the check for more than one entry.
    if (IsPvpRealtime() && CPlayer::Deck().PvpRealtimeDeckList.size() > 1) {
        auto pack = MakeShared<CSpawnPack>();
        pack->InitializePvp(*CPlayer::Deck().PvpRealtimeDeckList[1], BATTLE_FORMATION_TYPE::BFT_SIDE);
        onlyPack(pack);
        const CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
        // Lets a team be found by the UID of the user who plays it; a side without match info gets
        // no entry.
        for (CTeam* team : {&m_UserTeam, &m_EnemyTeam})
            if (const Shared<CPvpUserMatchInfo> user = match.GetMatchInfo(team->TeamType))
                m_TeamDicByUserUID[user->MatchUserUID()] = team;
        return true;
    }
    if (mode == DM_EXPLORATION_NORMAL) {
        if (!listed()) return false;
        const int stage = RuinIslandStageID();
        return perPosition(lists, [stage](CSpawnPack& pack, const CDungeonSpawnTemplet& spawn) {
            pack.InitializeRuinIslandNormaBattle(spawn, stage);
        });
    }
    if (IsMonadGate()) {
        // A scenario node has no enemies, so it succeeds without spawn IDs and without touching
        // the positions.
        if (IsScenarioMode()) return true;
        if (!listed()) return false;
        const Row<CMonadGateNodeTemplet> node = MonadGateNode();
        return perPosition(lists, [node](CSpawnPack& pack, const CDungeonSpawnTemplet& spawn) {
            pack.InitializeMonadGate(spawn, node);
        });
    }
    if (IsMonadGateSingularity()) {
        const int singularity = SingularityID();
        return single([singularity](CSpawnPack& pack, const CDungeonSpawnTemplet& spawn) {
            pack.InitializeSingularity(singularity, spawn);
        });
    }
    if (mode == DM_GUILD_RAID_MAIN_BOSS) {
        const Shared<CGuildRaidInfo> raid = CPlayer::Guild().m_RaidInfo;
        const Shared<CGuildRaidBossInfo> boss = raid ? raid->m_MainBoss : nullptr;
        // The boss is passed by reference to each pack's initializer, so the build stops here when
        // there is none.
        if (!boss) {
            Log::Error("A guild raid without its main boss");
            return false;
        }
        // Works on a copy, so that a replaced boss does not alter the list of the shared template.
        std::vector<std::vector<int>> groups = lists;
        // 0 means no replacement. The ID found here names a spawn row, while perPosition expects
        // groups, so the row's GroupID is used: {{31, 32}, {33}} shrinks to one wave at the first
        // position. If the row is missing, the template's list stays in use.
        if (const int replacement = raid->GetBossChangeSpwanIDFromGies()) {
            if (const Row<CDungeonSpawnTemplet> spawn = StageTables::Instance().GetDungeonSpawnTemplet(replacement))
                groups = {{spawn->GroupID}};
        }
        return perPosition(groups, [boss](CSpawnPack& pack, const CDungeonSpawnTemplet& spawn) {
            pack.InitializeGuildRaid(spawn, *boss);
        });
    }
    // Modes without a branch of their own end here. An empty list still returns true and leaves
    // the positions as they are.
    return perPosition(lists, [](CSpawnPack& pack, const CDungeonSpawnTemplet& spawn) { pack.Initialize(spawn); });
}

// Spawning a wave

Routine CDungeonScene::SpawnEnemy(std::function<void()> onFinish) {
    // Brings out the current pack one unit at a time over several frames, then sets up the buffs
    // once the whole team stands. The team is emptied before the pack is checked, so it is empty
    // even when there is no wave. onFinish is called only at the very end, not on the early exits.
    m_EnemyTeam.Clear();
    const Shared<CSpawnPack> pack = CurrentSpawnPack();
    const Handle<CBattlePosition> position = CurrentBattlePosition();
    if (!pack || !position) {
        Log::Error("No wave to spawn at position {0}, sequence {1}", BattlePositionIndex, BattleSequenceIndex);
        co_return;
    }
    pack->CheckSpawnData();
    // The draw ranges over the team as it stands now, just emptied, so it lands on the first slot; it is still taken,
    // so the rules stream moves on by one for every wave.
    const int castingIndex = Random::Rules().Range(0, m_EnemyTeam.MemberCount());
    int enemyIndex = 0;

    // A copy, because the loop is suspended between units and the pack's own list could change
    // meanwhile.
    const std::vector<Shared<CSpawnData>> slots = pack->m_SpawnDataList;
    for (size_t i = 0; i < slots.size(); ++i) {
        const Shared<CSpawnData>& spawn = slots[i];
        if (!spawn || spawn->m_ID == 0) {
            // An empty slot still takes a place in the team, which keeps team index, place index
            // and the casting index in step: with slots {unit, empty, unit} the second unit is
            // member 2, not 1.
            m_EnemyTeam.Add(nullptr);
            ++enemyIndex;
            continue;
        }
        const Shared<CCharacterData> data = spawn->GetCharacterData(m_nMonsterUID++, DungeonTemplet);
        if (!data) {
            Log::Error("Failed to load!! [{0}]", spawn->m_ID);
            co_return;
        }
        data->SetArchiveStatID(pack->m_nArchiveCompleteCount);
        data->HPLineCount = pack->m_nHPLineCount;
        const CBattlePosition::Slots& places = position->EnemyTransform();
        // With fewer places than slots the unit gets an empty handle as its place instead of
        // reading past the end.
        const Handle<Node> place = i < places.size() ? places[i] : Handle<Node>();
        if (place && (spawn->m_Offset.x != 0 || spawn->m_Offset.y != 0))
            place->SetLocalPosition(place->LocalPosition() + Vec3(spawn->m_Offset.x, 0, spawn->m_Offset.y));

        // -1 means that no particular HP is set, the same pair SummonEnemy passes. Only bosses can
        // get other values.
        int currentHP = -1;
        int maxHP = -1;
        if (data->Templet && data->Templet->IsBoss()) {
            BossSpawnHP(*data, currentHP, maxHP);
            if (const Handle<CAwakeningData> awakening = CDataManager::AwakeningData())
                data->SetAwakeningNodes(awakening->UserAwakeningNodeDataList());
        }
        if (IsMonadGate()) GiveMonadGateBuffs(data, castingIndex == enemyIndex);
        ++enemyIndex;

        const Awaited<Handle<CCharacterBattle>> loaded =
            LoadResultCharacter(data, TEAM_TYPE::ENEMY, place, Vec3(0), spawn->m_Scale, 1, currentHP, maxHP, true);
        while (loaded.KeepWaiting()) co_await NextFrame();
        CCharacterBattle* unit = loaded.Result().Get();
        if (!unit) {
            Log::Error("Failed to load!! [{0}]", spawn->m_ID);
            co_return;
        }
        m_EnemyTeam.Add(unit);
        CreateDungeonSceneBuff(unit);
        if (const Handle<CBattleManager> manager = CBattleManager::Instance()) manager->AddCharacter(unit);
        // A unit with an entry animation stays hidden for now and gets no spawn effect. Units of
        // type CT_PC appear with the effect in any case.
        if (data->Type() != CHARACTER_TYPE::CT_PC && data->EntryAnimation())
            unit->SetVisible(false);
        else
            unit->PlaySpawnEffect(TOTAL_SPAWN_TIME, true, DISSOLVE_TYPE::SPAWN);
        // Done for each boss as it is loaded, since the buff list belongs to the unit's own skill
        // manager.
        if (IsMode(DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS) && unit->IsBoss())
            if (const Shared<CGuildRaidInfo> raid = CPlayer::Guild().m_RaidInfo)
                if (CSkillManager* skills = unit->SkillManager())
                    skills->SetGuildRaidBuffTempletList(raid->GetGeisBossBuffTempletList());
        // Staggers the units, so the team grows over time; code that needs the complete wave has
        // to come after this loop.
        co_await WaitSeconds(INTERVAL_SPAWN);
    }

    // Taken after the loop, with the empty slots included, so an index here is still the slot
    // number that castingIndex is compared with.
    const std::vector<Handle<CCharacterBattle>> enemies = m_EnemyTeam.MemberList();
    if (IsPvp() && CPVPManager::Instance().IsEnableLeagueBattle()) {
        CBuffManager& buffs = CBuffManager::Instance();
        // The league's list is prepared once and then handed to every enemy that has a skill
        // manager.
        buffs.InitializePvpLeagueBuff();
        for (const Handle<CCharacterBattle>& unit : enemies)
            if (CSkillManager* skills = unit ? unit->SkillManager() : nullptr)
                skills->SetPvpLeagueBuffTempletList(buffs.PvpLeagueBuffTempletList);
    }
    for (size_t slot = 0; slot < enemies.size(); ++slot) {
        const Handle<CCharacterBattle>& unit = enemies[slot];
        if (!unit || !unit->CharacterData) continue;
        // These lists are put in place before the passive buffs are created further down, so that
        // they are already there at that point.
        if (CSkillManager* skills = unit->SkillManager()) {
            if (!unit->CharacterData->AwakeningNodeList.empty())
                skills->SetAwakeningNodeBuffTempletList(unit->CharacterData->GetAwakeningBuffTempletList());
            skills->SetInfiltrateBuffTemplet(CPlayer::Infiltrate().GetApplyBuffByCharacter(unit.Get()));
        }
        // Loading a unit resets its skill set, so this pass is the list that stays: the enemy chosen to cast must
        // keep its share of the gate's buffs here too.
        if (IsMonadGate()) GiveMonadGateBuffs(unit->CharacterData, castingIndex == int(slot));
    }
    // Order matters here: passive buffs come before on-spawn buffs, and the enemy team goes before
    // the user team each time. The full round with the last argument false is finished before the
    // one with true begins. A realtime match skips all of it at this point.
    if (!IsPvpRealtime()) {
        CBuffManager& buffs = CBuffManager::Instance();
        buffs.CreatePassiveBuff(m_EnemyTeam, false, false);
        buffs.CreatePassiveBuff(m_UserTeam, true, false);
        buffs.CreateOnSpawnBuff(m_EnemyTeam, false, false);
        buffs.CreateOnSpawnBuff(m_UserTeam, true, false);
        buffs.CreatePassiveBuff(m_EnemyTeam, false, true);
        buffs.CreatePassiveBuff(m_UserTeam, true, true);
        buffs.CreateOnSpawnBuff(m_EnemyTeam, false, true);
        buffs.CreateOnSpawnBuff(m_UserTeam, true, true);
    }
    RefreshTurnOrderAndHeads(Hud);
    // The kill check is not started for a team without members.
    if (m_EnemyTeam.MemberCount() > 0) CBattleManager::Instance()->StartKillCheck();
    if (onFinish) onFinish();
}

// Called twice per enemy by SpawnEnemy, before and after loading. The enemy counts as the random
// one when its slot equals the casting index. The method is const because it changes the
// character's data and not the scene.
void CDungeonScene::GiveMonadGateBuffs(const Shared<CCharacterData>& data, bool isRandomOne) const {
    const Handle<CMonadGateData> gate = CDataManager::MonadGateData();
    if (!gate || !data) return;
    const bool boss = data->Templet && data->Templet->IsBoss();
    CSkillManager::Buffs buffs = gate->GetApplyBuffByCharacter(data, TEAM_TYPE::ENEMY, boss, isRandomOne);
    // With nothing to apply, the character keeps its present list and its stats are not
    // recalculated.
    if (buffs.empty()) return;
    // The list has to be in place before the premium stats are set up again. The dirty mark comes
    // last, so that the stats are worked out with the new buffs.
    data->SkillManager().SetMonadGateBuffTempletList(std::move(buffs));
    data->InitStatPremiumBuff();
    data->SetStatDirty();
}

// Gives the current and the full HP a boss starts with in modes that carry its HP over or fix it
// by a record. Either value stays -1 where the mode or its data supplies none.
void CDungeonScene::BossSpawnHP(const CCharacterData& data, int& currentHP, int& maxHP) {
    currentHP = maxHP = -1;
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    using enum DUNGEON_MODE;
    // Without a template the mode counts as DM_NORMAL, which has no case here and so leaves both
    // values at -1.
    switch (DungeonTemplet ? DungeonTemplet->DungeonMode : DM_NORMAL) {
        case DM_GUILD_RAID_SUB_BOSS:
        case DM_GUILD_RAID_MAIN_BOSS: {
            const Shared<CGuildRaidInfo> raid = CPlayer::Guild().m_RaidInfo;
            const Shared<CGuildRaidBossInfo> boss = raid ? raid->m_SelectBoss : nullptr;
            if (!boss) return;
            currentHP = boss->m_nRemainHP;
            // The main boss takes its full HP from its own stats, the sub boss from its grade row;
            // without that row maxHP stays -1 while currentHP is set.
            if (DungeonTemplet->DungeonMode == DM_GUILD_RAID_MAIN_BOSS)
                maxHP = data.MaxHP();
            else if (boss->m_GradeTemplet)
                maxHP = boss->m_GradeTemplet->BossMonsterHP;
            return;
        }
        case DM_EVENT_BOSS: {
            const int hp = EventDungeonTables::Instance().GetOpenEventBossMaxHPByDungeonID(DungeonTemplet->ID);
            // This boss starts at full HP: a value of 50000 goes into both, while 0 or less turns
            // both into -1.
            currentHP = maxHP = hp < 1 ? -1 : hp;
            if (manager) manager->BossLastHP = currentHP;
            return;
        }
        case DM_EXPLORATION_SPOT_BOSS: {
            const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
            const Shared<CRuinIslandBattleData> battle = island ? island->GetCurrentRuinIslandBattleData() : nullptr;
            if (!battle || !battle->SpotData) return;
            const CRuinIslandSpotData& spot = *battle->SpotData;
            const auto record =
                ExplorationTables::Instance().m_dicExplorationBossTemplet.Find(spot.m_ExlporationBossTempletID);
            currentHP = spot.m_RemainBossHP;
            // Keeps the full HP from falling below the current one: 900 left against a record of
            // 800 gives 900 of 900. A missing record counts as 0, so the full HP then equals what
            // is left.
            maxHP = std::max(currentHP, record ? record->ExplorationBossHP : 0);
            return;
        }
        case DM_ADVENTURE_MISSION:
        case DM_ADVENTURE_CHALLENGE: {
            const Row<CAdventureDungeonTemplet> selected = CPlayer::AdventureLicense().m_SelectDungeonTemplet;
            if (!selected) return;
            // Without info on this dungeon the current HP stays -1, while the full HP still comes
            // from the selected row.
            if (const Shared<CAdventureDungeonInfo> info = CPlayer::AdventureLicense().GetDungeonInfo(selected->ID))
                currentHP = info->m_nRemainHP;
            maxHP = selected->BossHP;
            if (manager) manager->BossLastHP = maxHP;
            return;
        }
        case DM_IRREGULAR_CHASE: {
            const Handle<CIrregularData> chase = CDataManager::IrregularData();
            if (!chase) return;
            chase->SaveChaseBossPrevHP();
            currentHP = chase->m_CurrentBossHP;
            // The record is found in two steps, from the boss's UID to its data and from there
            // through ChaseID. If either is missing, only the full HP falls back to -1.
            const std::optional<WSChaseBossData> boss = chase->GetChaseBossData(chase->m_CurrentBossUID);
            const Row<CIrregularChaseTemplet> record =
                boss ? IrregularTables::Instance().GetIrregularChaseTemplet(boss->ChaseID) : nullptr;
            maxHP = record ? record->BossHP : -1;
            Log::Info("BOSS HP {0}/{1}", currentHP, maxHP);
            return;
        }
        default: return;
    }
}
