/*
 * Brings a finished battle to its result, and holds the checks and shortcuts that lead there.
 * RequestDungeonComplete is the centre: player battles leave it early with requests of their own,
 * while a dungeon first settles its missions and newly opened content, then has one request filled
 * in, and its mode decides whether that goes out, another goes instead, or an answer is made on
 * the device. Server answers arrive in callbacks that look the scene up again and hand over to its
 * Response methods. FinishType holds the outcome that the scene goes by and RequestFinishType the
 * one reported, and the two may differ. The mission flags are shared by the battle, which sets
 * them as it runs, and the completion, which must settle them before the request copies them.
 */
#include "base/numeric.h"
#include "battle/flow/completion_request.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_mission.h"
#include "battle/rules/time_scale_manager.h"
#include "battle/units/character_battle.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/irregular_tables.h"
#include "engine/io/preferences.h"
#include "engine/log.h"
#include "features/arena/pvp_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_data.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/data_manager.h"
#include "foundation/dungeon_modes.h"
#include "foundation/option.h"
#include "foundation/player_prefs.h"
#include "net/network.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/contents/adventure_license.h"
#include "player/contents/singularity.h"
#include "player/contents/world_boss.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/messages/singularity_messages.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_option_panel.h"

// Reporting a finished battle: the request of its mode, and the end checks that lead to it.

namespace {

// Stands in where a dungeon has no stored flags. The three entries are a starting size and not a
// limit, since the mission checks below grow the list when a dungeon has more missions.
const std::vector<uint8_t> NoMissions{0, 0, 0};

// Records which dungeon the clear opened, for the screen of its mode to announce. The story, side story and event
// markers belong to the device; those of the other modes to the signed-in player.
void RecordNewlyOpened(const CDungeonTemplet& dungeon) {
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    const int next = dungeon.NextOpenDungeonID;
    // Has three outcomes: without a next dungeon the key becomes 0, an accepted one is stored by
    // its id, and one that SetDungeonNextData turns down leaves the key at its former value.
    const auto setKey = [&](std::string_view key) {
        if (next < 1)
            Preferences().SetInt(key, 0);
        else if (dungeons.SetDungeonNextData(next))
            Preferences().SetInt(key, next);
    };
    switch (dungeon.DungeonMode) {
        case DUNGEON_MODE::DM_NORMAL: {
            std::vector<int> areas;
            if (next < 1) {
                Preferences().SetInt("NewOpenedDungeonID", 0);
            } else {
                // The next dungeon is announced and made the selected one only if the manager
                // accepts it. Its area joins the list only when it differs from the cleared one,
                // so a step inside the same area reports no new area.
                if (dungeons.SetDungeonNextData(next)) {
                    Preferences().SetInt("NewOpenedDungeonID", next);
                    if (const Row<CDungeonTemplet> opened = StageTables::Instance().GetDungeonTemplet(next)) {
                        if (opened->AreaID != dungeon.AreaID) areas.push_back(opened->AreaID);
                        COption::SetDungeonID(next);
                    }
                }
                // Asked whether or not the next dungeon was accepted, because the clear itself can
                // open an area. A result of 0 or less adds none.
                const int area =
                    dungeons.SetOpenDungeonFromClearID(StageTables::Instance().GetDungeonTemplet(dungeon.ID));
                if (area > 0) areas.push_back(area);
            }
            // Saved even when the list is empty, which is what a clear without a new area hands
            // over.
            CDungeonDataManager::SaveNewOpenedAreaList(std::move(areas));
            return;
        }
        case DUNGEON_MODE::DM_SIDESTORY: setKey("NewOpenedSideStoryID"); return;
        case DUNGEON_MODE::DM_EVENT: {
            // Must be asked before setKey, whose call to SetDungeonNextData may change what
            // GetDungeonData finds. Afterwards a dungeon opened just now could no longer be told
            // from one opened by an earlier clear.
            const bool fresh = next >= 1 && !dungeons.GetDungeonData(next);
            setKey("NewOpenedEventDungeonID");
            // A clear that opens the next area of the event's map is shown there as the area unlocking.
            if (const auto opened = fresh ? StageTables::Instance().GetDungeonTemplet(next) : Row<CDungeonTemplet>{};
                opened && opened->AreaID != dungeon.AreaID)
                CDungeonDataManager::SaveNewOpenedAreaList({opened->AreaID});
            return;
        }
        // These share the key of the story mode, but leave the area list and the selected dungeon
        // as they are.
        case DUNGEON_MODE::DM_TUTORIAL:
        case DUNGEON_MODE::DM_LOBBY: setKey("NewOpenedDungeonID"); return;
        case DUNGEON_MODE::DM_CHAR_PIECE:
            // Adds the number of runs chosen for this dungeon, so a clear that stands for three
            // runs raises the count by 3.
            if (dungeon.IsPieceReward())
                CPlayer::PieceDungeonPlayCount += dungeons.GetPieceDungeonSelectData(dungeon.ID).DungeonPlayCount();
            return;
        default: break;
    }
    // Modes that are not PVE, and the remains, stop here and leave the announcements as they were.
    if (!CDungeonDataManager::IsPve(dungeon.DungeonMode) || dungeon.DungeonMode == DUNGEON_MODE::DM_REMAINS) return;
    if (CExtension::IsTowerMode(dungeon.DungeonMode)) {
        // The tower goes by the next dungeon of the cleared one, not by its level. Unlike setKey,
        // a missing group or a refused dungeon writes 0 and so takes back an earlier announcement.
        const Row<CDungeonPVEGroupTemplet> group = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(next);
        CPlayerPrefs::SetInt(CPlayerPrefs::OPEN_NEW_TOWER,
                             group && dungeons.SetDungeonNextData(group->DungeonID) ? group->DungeonID : 0);
        return;
    }
    if (CExtension::IsTowerElementalMode(dungeon.DungeonMode)) {
        // Kept as a mark on the running scene and not in the preferences, so without a scene
        // nothing is recorded.
        if (CDungeonScene* scene = CDungeonScene::Instance()) scene->SetNewOpenedTowerElemental();
        return;
    }
    // The remaining modes find what they opened by level: a clear of level 7 asks for level 8 of
    // the same mode and sub type. If level 10 is the last, asking for 11 brings back level 1,
    // which the comparison of levels throws out.
    const Row<CDungeonPVEGroupTemplet> own = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeon.ID);
    Row<CDungeonPVEGroupTemplet> higher =
        own ? DungeonGroupTables::Instance().GetPVEGroupTemplet(own->DungeonMode, CExtension::GetPveInfoSubType(own),
                                                                own->Level + 1)
            : Row<CDungeonPVEGroupTemplet>();
    // Past the top level the lookup falls back to the line's first level, which this clear does not open.
    if (higher && higher->Level != own->Level + 1) higher = nullptr;
    // Writes 0 when there is no higher level or the manager refuses it, so the key does not keep
    // what an earlier clear opened.
    CPlayerPrefs::SetInt("NewOpenedPveDungeonID",
                         higher && dungeons.SetDungeonNextData(higher->DungeonID) ? higher->DungeonID : 0);
}

// In these modes RequestDungeonComplete turns a FAIL into a CLEAR, as the damage or progress
// counts and not the victory. A GIVE_UP or a DRAW is not turned.
bool IsAlwaysClearedMode(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    return mode == DM_GUILD_DUNGEON || mode == DM_GUILD_RAID_SUB_BOSS || mode == DM_GUILD_RAID_MAIN_BOSS ||
           mode == DM_WORLD_BOSS || mode == DM_ADVENTURE_MISSION || mode == DM_ADVENTURE_CHALLENGE ||
           mode == DM_MONAD_BATTLE_2;
}

/// The infiltration items that the battle used up: those held against an element or for a random buff, and the
/// satellite strikes.
std::vector<WSDungeonUseItemData> UsedInfiltrateItems(const CInfiltrateSatelliteDungeonData* satellite) {
    std::vector<WSDungeonUseItemData> used;
    CInfiltrate& board = CPlayer::Infiltrate();
    for (const auto& [id, item] : board.m_ItemDic) {
        // Stacks that have run out stay in the dictionary with a count below 1 and are passed
        // over, as are empty entries.
        if (!item || item->m_nCount < 1) continue;
        if (item->Type() != INFILTRATE_ITEM_TYPE::IIT_IMMUNE_ELEMENT &&
            item->Type() != INFILTRATE_ITEM_TYPE::IIT_RANDOM_BUFF)
            continue;
        // One piece is used up from each stack whatever its size: a stack of 3 is reported with a
        // quantity of 1. The item's own id serves when its template is missing.
        used.push_back({.ItemID = item->m_Templet ? item->m_Templet->ID : item->m_nID, .Quantity = 1});
    }
    if (satellite && satellite->UseCount > 0) {
        // Strikes are counted in the battle and not per item, so the first satellite item of the
        // tables stands for all of them. A UseCount of 2 gives one entry with a quantity of 2.
        const auto satellites =
            IrregularTables::Instance().GetInfiltrateItemTempletList(INFILTRATE_ITEM_TYPE::IIT_SATELLITE);
        if (!satellites.empty()) used.push_back({.ItemID = satellites.front()->ID, .Quantity = satellite->UseCount});
    }
    // Collecting the items also marks the board as cleared, so this is no plain query: it must be
    // called for a cleared battle only, as RequestDungeonComplete does.
    board.m_bClearDungeon = true;
    return used;
}

/// The members of the deck by unit id, as the singularity's record of the team wants them.
WSDeckData SingularityDeck() {
    WSDeckData deck;
    if (const Shared<CCharacterDeck> current = CPlayer::Deck().GetDeck()) {
        // The ids travel as text, so unit 42 is sent as "42". Without a current deck the member
        // list stays empty.
        for (const int64_t uid : current->MemberList) deck.CharList.push_back(std::to_string(uid));
        deck.BattlePower = current->BattlePower;
    }
    return deck;
}

// The power of the deck as it is now, or 0 without a deck. The guild raids send this, while the
// general request takes the power noted when the dungeon started.
int CurrentDeckBattlePower() {
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    return deck ? deck->BattlePower : 0;
}

void ApplyDungeonComplete(const Shared<CWebRES_DungeonComplete>& answer) {
    // The answer may arrive after the scene has gone, so the scene is looked up at that moment and
    // not kept from the time of the request. A missing answer is dropped here.
    if (CDungeonScene* scene = CDungeonScene::Instance(); scene && answer) scene->ResponseDungeonComplete(*answer);
}

/// A guild raid's answer reaches the result window as a dungeon's, with its points.
template <class Answer>
void ApplyGuildRaidAnswer(const Shared<Answer>& answer) {
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene || !answer) return;
    // The result window wants a full dungeon answer, which a raid does not send. One is made on
    // the device, and the four fields that the raid does know are written over it.
    CWebRES_DungeonComplete local = scene->LocalCompleteAnswer(false);
    local.TotalDamage = answer->TotalDamage;
    local.FinishPoint = answer->FinishPoint;
    local.TotalPoints = answer->TotalPoints;
    local.PlayTime = answer->PlayTime;
    scene->ResponseDungeonComplete(local);
}

}  // namespace

// The automatic-battle option is saved by the option panel of the heads-up display before a battle tutorial.
void CDungeonScene::RestoreTutorialAutoMode(const CDungeonTemplet& dungeon) {
    // Has to run after RequestDungeonComplete has read the automatic mode for its report, since it
    // may change that very option. Outside the battle tutorial areas, or without the panel, the
    // option stays as it is.
    if (!CDungeonDataManager::IsBattleTutorialArea(dungeon.AreaID)) return;
    if (const CHudOptionPanel* options = CHudOptionPanel::Instance()) COption::SetAutoMode(options->BattleAutoBackup);
}

// Takes the first state of the list with the wanted type. A type that the list does not hold
// leaves the current state running without a message, so a new state must be added to m_StateList
// before it can be reached.
void CDungeonScene::ChangeState(BATTLE_STATE state) {
    if (!m_StateMachine) return;
    for (const Shared<CState>& candidate : m_StateList) {
        if (candidate && candidate->StateType() == state) {
            m_StateMachine->ChangeState(candidate);
            return;
        }
    }
}

bool CDungeonScene::CheckBattleEnd() {
    // In these modes an empty enemy side does not end the battle. It goes on until the manager
    // marks the boss as being at its last level, and without a manager it counts as not ended.
    if (IsEventChallenge() || IsGuildDungeon()) {
        const Handle<CBattleManager> manager = CBattleManager::Instance();
        return manager && manager->IsBossLastLevel;
    }
    return m_EnemyTeam.IsAnnihilation();
}

void CDungeonScene::StartChaseTimeLimit() { Run(CoChaseTimeLimit()); }

// Checked once a second. Once the time is up the player is sent out if the fight still runs; a battle already in its
// result is left to end on its own.
Routine CDungeonScene::CoChaseTimeLimit() {
    while (true) {
        // Fetched again on each round, as the data may go away during the wait. In that case the
        // watch ends silently and the player is not sent out, unlike when the time has run out.
        const Handle<CIrregularData> chase = CDataManager::IrregularData();
        if (!chase) co_return;
        if (!chase->ValidateChaseBattleTime()) break;
        co_await WaitSeconds(1);
    }
    if (GetCurrentState() == BATTLE_STATE::BATTLE && Hud) Hud->ShowChaseTimeOverKick();
}

// A finish type passed in changes the report alone: with GIVE_UP passed while FinishType is FAIL,
// the request carries GIVE_UP but the missions and the clear flag still follow FAIL. A retry or a
// scene without a dungeon reports nothing.
void CDungeonScene::RequestDungeonComplete(std::optional<FINISH_TYPE> finishType) {
    if (IsRetry || !DungeonTemplet) return;
    const CDungeonTemplet& dungeon = *DungeonTemplet;
    RequestFinishType = finishType.value_or(FinishType);
    // Becomes 1 only if the option is on now and AutoModeCheck still holds. It is taken here,
    // before the tutorial's saved option is put back further down.
    RequestAutoClear = COption::AutoMode() && AutoModeCheck ? 1 : 0;

    if (IsPvp()) {
        // While this holds, neither arena request goes out.
        if (CPVPManager::IsSeasonCalcTime(true)) return;
        if (CPVPManager::SelectMatchTab != 0) {
            // This arena knows three results, and whatever is neither a draw nor a clear counts as
            // a loss, a surrender included.
            const PVP_BATTLE_RESULT_TYPE result = RequestFinishType == FINISH_TYPE::DRAW ? PVP_BATTLE_RESULT_TYPE::DRAW
                                                  : RequestFinishType == FINISH_TYPE::CLEAR
                                                      ? PVP_BATTLE_RESULT_TYPE::WIN
                                                      : PVP_BATTLE_RESULT_TYPE::LOSE;
            CNetwork::ReqPvpFinish(result, [](Shared<CWebRES_PVPFinish> answer) {
                if (CDungeonScene* scene = Instance(); scene && answer) scene->ResponsePvpComplete(*answer);
            });
        } else {
            // The computer's arena knows no draw: the result window shows it as the loss that is reported.
            if (RequestFinishType == FINISH_TYPE::DRAW) FinishType = FINISH_TYPE::FAIL;
            // Only FinishType was changed above. RequestFinishType may still be DRAW, which the
            // test here turns into LOSE like anything else that is not a clear.
            const PVP_BATTLE_RESULT_TYPE result =
                RequestFinishType == FINISH_TYPE::CLEAR ? PVP_BATTLE_RESULT_TYPE::WIN : PVP_BATTLE_RESULT_TYPE::LOSE;
            CNetwork::ReqPvpFinishArena(result, [](Shared<CWebRES_PVPFinishArena> answer) {
                if (CDungeonScene* scene = Instance(); scene && answer) scene->ResponsePvpArenaComplete(*answer);
            });
        }
        return;
    }

    if (IsPvpRealtime()) {
        CPVPRealTimeManager& realtime = CPVPRealTimeManager::PRMInstance();
        CPvpRealtimeMatch& match = realtime.PvpRealtimeMatch();
        switch (RequestFinishType) {
            case FINISH_TYPE::FAIL:
            case FINISH_TYPE::CLEAR: {
                const Shared<CPvpUserMatchInfo> winner =
                    match.GetMatchInfo(RequestFinishType == FINISH_TYPE::CLEAR ? TEAM_TYPE::USER : TEAM_TYPE::ENEMY);
                // A match that has not started has no result to agree on with the server, so the
                // battle is closed on the device.
                if (!match.IsMatchStarted) {
                    ResponsePvpRealTimeComplete();
                    return;
                }
                // Only the client for which the match counts as its own sends the result, and the
                // others send nothing from here.
                if (!match.IsMyMatch()) return;
                // The report names the winner and not this player's outcome. An id of 0 goes out
                // when the match has no entry for the winning side.
                realtime.RequestGameResult(winner ? winner->MatchUserUID() : 0);
                return;
            }
            // A surrender is reported by leaving the room, without a game result. A draw falls to
            // the default and sends nothing.
            case FINISH_TYPE::GIVE_UP: realtime.Request(CPvpWebRequest_RoomExit()); return;
            default: return;
        }
    }

    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // The order matters: the stored flags are loaded, the missions of this battle added, the
    // outcome stored, and only then is the next dungeon opened. The stored flags replace those
    // that the battle set, and CheckMissionClear gets the battle's own missions back from the
    // manager's log. With {1, 0, 0} stored and the second mission met now, the flags become {1, 1,
    // 0} and the changes {0, 1, 0}.
    if (FinishType == FINISH_TYPE::CLEAR) {
        CUIContentManager::CheckStart(dungeon.ID);
        m_MissionClears = dungeons.GetDungeonMissionClears(dungeon.ID).value_or(NoMissions);
        m_ChangeMissionClears = NoMissions;
        CheckMissionClear(m_MissionClears, m_ChangeMissionClears);
        dungeons.UpdateDungeonClearData(dungeon.ID, m_MissionClears);
        RecordNewlyOpened(dungeon);
    }
    if (m_MissionClears.empty()) m_MissionClears = NoMissions;
    // Placed after the block for a clear, so that a loss in these modes counts as cleared in the
    // request but neither stores missions nor opens the next dungeon.
    if (FinishType == FINISH_TYPE::FAIL && IsAlwaysClearedMode(dungeon.DungeonMode)) FinishType = FINISH_TYPE::CLEAR;

    const Handle<CBattleManager> manager = CBattleManager::Instance();
    // An exercise is answered on the device and returns before any request is built. The exercise
    // flag and the temporary characters are dropped only after the answer has been handled.
    if (CPlayer::IsExerciseDungeon) {
        CWebRES_DungeonComplete answer = LocalCompleteAnswer(true);
        if (IsMonadGateSingularity()) {
            CSingularity& singularity = CPlayer::Singularity();
            singularity.m_nBossTempTotalDamage = manager ? manager->BossTotalDamage : 0;
            singularity.m_nClearTurn = m_nUserTurnCount;
            answer.TotalDamage = singularity.m_nBossTempTotalDamage;
        }
        ResponseDungeonComplete(answer);
        CPlayer::IsExerciseDungeon = false;
        CPlayer::CharacterInventory().ClearTempCharacter();
        RestoreTutorialAutoMode(dungeon);
        return;
    }
    // Nothing is reported for a practice either. The battle is put on hold instead of being ended,
    // if the battle state is still the current one.
    if (IsSkillPracticeMode) {
        CPlayer::CharacterInventory().ClearTempCharacter();
        ResponseDungeonComplete(LocalCompleteAnswer(true));
        if (auto* battle = GetCurrentState<CStateBattle>()) battle->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
        RestoreTutorialAutoMode(dungeon);
        return;
    }

    RestoreTutorialAutoMode(dungeon);
    const auto [totalHit, totalDamage, totalHeal] = m_UserTeam.GetTotalContribution();
    (void)totalHit;
    (void)totalHeal;
    int bossTotalDamage = manager ? manager->BossTotalDamage : 0;
    // A guild raid keeps its damage in a counter of its own, and a negative value is raised to 0.
    if (IsGuildRaid()) bossTotalDamage = std::max(0, manager ? manager->GuildRaidBossTotalDamage : 0);
    // Seconds become whole milliseconds, rounded down: 12.3456 seconds are sent as 12345.
    const int playTime = static_cast<int>(std::floor(TimeTotalPlay * 1000.0));
    const int battlePower = CPlayer::Deck().DungeonStartBattlePower;

    CWebREQ_DungeonComplete request;
    request.DungeonID = dungeon.ID;
    // The two fields come from different sources and may disagree: a lost guild raid is sent with
    // IsClear 1, since its FAIL was turned above, and with the finish type FAIL, which is what
    // really happened.
    request.IsClear = FinishType == FINISH_TYPE::CLEAR ? 1 : 0;
    request.FinishType = static_cast<uint8_t>(RequestFinishType);
    request.AutoClear = RequestAutoClear;
    request.ClearTurn = m_nUserTurnCount;
    request.CompleteMissionList = m_MissionClears;
    if (manager) {
        request.SpawnIDList = manager->SpawnIDList();
        request.KillList = manager->KillEnemyPos();
    }
    request.PlayTime = playTime;
    request.BattlePower = battlePower;
    // Besides filling the request, this call hands the HP of the team to the remains data when the
    // battle belongs to that mode.
    request.HPList = GetPveRemainsMemberHpRateList();
    // The damage to the boss goes first, and the total of the team fills in when no boss was hurt:
    // a boss counter of 0 and a team total of 5000 send 5000.
    request.TotalDamage = bossTotalDamage > 0 ? bossTotalDamage : static_cast<int>(totalDamage);
    request.Grade = 0;
    if (dungeon.IsPieceReward()) {
        const CPieceDungeonSelectData pieces = dungeons.GetPieceDungeonSelectData(dungeon.ID);
        request.MainPieceRewardSelectList = pieces.m_RareSelectIDList;
        // A list holding nothing but a single 0 means that no piece was chosen and is sent as
        // empty. A longer list goes out unchanged.
        if (request.MainPieceRewardSelectList == std::vector{0}) request.MainPieceRewardSelectList.clear();
        request.SubPieceRewardSelectID = pieces.m_NormalSelectID;
    }
    if (IsAdventureLicense()) {
        // The last blow may take the boss below 0, so the rest is raised to 0. The adventure
        // counts as cleared only when nothing remains, whatever the finish type says.
        request.RemainHP = std::max(0, manager ? manager->BossLastHP : 0);
        CPlayer::AdventureLicense().m_bDungeonClear = request.RemainHP == 0;
    }
    // Decided by the selected template and not by the mode of the battle.
    if (const Row<CAdventureDungeonTemplet> adventure = CPlayer::AdventureLicense().m_SelectDungeonTemplet)
        request.AdventureDungeonID = adventure->ID;
    // Tests FinishType after the changes above, so a lost infiltration uses up no items and does
    // not mark the board as cleared.
    if (IsIrregularInfiltrate() && FinishType == FINISH_TYPE::CLEAR)
        request.UseItemList = UsedInfiltrateItems(SatelliteDungeonData.Get());

    using enum DUNGEON_MODE;
    // The request is complete by now, but several modes send one of their own or none. Those that
    // do not need it leave it unused, and the raids copy the clear flag and finish type from it.
    switch (dungeon.DungeonMode) {
        case DM_GUILD_RAID_SUB_BOSS: {
            CWebREQ_GuildRaidSubComplete raid;
            const Shared<CGuildRaidInfo> info = CPlayer::Guild().m_RaidInfo;
            raid.ID = info && info->m_SelectBoss ? info->m_SelectBoss->ID() : 0;
            raid.DungeonID = dungeon.ID;
            raid.IsClear = request.IsClear;
            raid.FinishType = request.FinishType;
            raid.AutoClear = RequestAutoClear;
            raid.ClearTurn = m_nUserTurnCount;
            // The raid's own damage as it stands, even at 0. The total of the team does not fill
            // in here, as it does in the general request.
            raid.TotalDamage = bossTotalDamage;
            raid.BattlePower = CurrentDeckBattlePower();
            Run(AwaitCompletion(CNetwork::Request(std::move(raid)),
                                ApplyGuildRaidAnswer<CWebRES_GuildRaidSubComplete>));
            return;
        }
        case DM_GUILD_RAID_MAIN_BOSS: {
            CWebREQ_GuildRaidMainComplete raid;
            const Shared<CGuildRaidInfo> info = CPlayer::Guild().m_RaidInfo;
            raid.DungeonID = dungeon.ID;
            raid.Grade = info && info->m_MainBoss ? info->m_MainBoss->Grade : 0;
            raid.IsClear = request.IsClear;
            raid.FinishType = request.FinishType;
            raid.AutoClear = RequestAutoClear;
            raid.ClearTurn = m_nUserTurnCount;
            raid.TotalDamage = bossTotalDamage;
            raid.BattlePower = CurrentDeckBattlePower();
            Run(AwaitCompletion(CNetwork::Request(std::move(raid)),
                                ApplyGuildRaidAnswer<CWebRES_GuildRaidMainComplete>));
            return;
        }
        case DM_EVENT_BOSS: {
            const int maxHP =
                EventDungeonTables::Instance().GetOpenEventBossMaxHPByDungeonID(CPlayer::CurrentDungeonID);
            // The damage is what the boss has lost from its full HP, so HP lost before this battle
            // counts too. Without a known full HP it is 0.
            const int dealt = maxHP < 1 ? 0 : maxHP - (manager ? manager->BossLastHP : 0);
            // Damage that would not earn a single coin makes the battle a loss. At a rate of 1000,
            // a boss of 10000 HP left at 9400 gives 600 and fails, while one left at 9000 gives
            // 1000 and passes. The request was filled before this was known, so its two fields
            // must be changed along with those of the scene.
            if (dealt < GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EVENT_BOSS_COIN_CONVERSION_RATE)) {
                FinishType = FINISH_TYPE::FAIL;
                RequestFinishType = FINISH_TYPE::FAIL;
                request.IsClear = 0;
                request.FinishType = static_cast<uint8_t>(FINISH_TYPE::FAIL);
            }
            request.TotalDamage = dealt;
            request.RemainHP = 0;
            Run(AwaitCompletion(CNetwork::DungeonComplete(request), ApplyDungeonComplete));
            return;
        }
        case DM_WORLD_BOSS: {
            CWorldBoss& worldBoss = CPlayer::WorldBoss();
            worldBoss.m_nBossTempTotalDamage = bossTotalDamage;
            // Counts the turns of the boss, where the other modes report those of the player.
            worldBoss.m_nClearTurn = m_nBossTurnCount;
            // Equalling the best damage is no new record. The comparison needs the old best, which
            // is not changed here.
            worldBoss.m_bIsNewRecord = worldBoss.ChallengeMaxDamage < bossTotalDamage;
            // No request is sent from here: the result is shown from the values just stored, with
            // the points set to 0.
            CWebRES_DungeonComplete answer = LocalCompleteAnswer(false);
            answer.FinishPoint = 0;
            answer.TotalPoints = 0;
            answer.TotalDamage = worldBoss.m_nBossTempTotalDamage;
            ResponseDungeonComplete(answer);
            return;
        }
        // The chase and the monad battle that follows finish through methods of their own and do
        // not receive the request built above.
        case DM_IRREGULAR_CHASE: IrregularChaseComplete(bossTotalDamage); return;
        case DM_MONAD_BATTLE_1: MonadGateComplete(); return;
        case DM_MONAD_BATTLE_2: {
            CSingularity& singularity = CPlayer::Singularity();
            // Stored before sending, because the callback below reads the damage back from the
            // singularity when the answer arrives. The answer supplies the list of results, and
            // the damage shown is the device's own.
            singularity.m_nBossTempTotalDamage = bossTotalDamage;
            singularity.m_nClearTurn = m_nUserTurnCount;
            CWebREQ_SingularityFinish finish;
            finish.Deck = SingularityDeck();
            finish.TotalDamage = singularity.m_nBossTempTotalDamage;
            finish.ClearTurn = singularity.m_nClearTurn;
            finish.FinishType = static_cast<uint8_t>(RequestFinishType);
            finish.AutoClear = RequestAutoClear;
            Run(AwaitCompletion(CNetwork::Request(std::move(finish)), [](Shared<CWebRES_SingularityFinish> answer) {
                CDungeonScene* scene = Instance();
                if (!scene || !answer) return;
                CSingularity& record = CPlayer::Singularity();
                record.m_RankRewardList = answer->ResultInfoList;
                CWebRES_DungeonComplete local = scene->LocalCompleteAnswer(true);
                local.TotalDamage = record.m_nBossTempTotalDamage;
                scene->ResponseDungeonComplete(local);
            }));
            return;
        }
        case DM_LOBBY: {
            CWebRES_DungeonComplete answer = LocalCompleteAnswer(false);
            // A lobby battle is not reported and shows no rewards, so whatever the local answer
            // lists is taken out.
            answer.RewardInfos.clear();
            ResponseDungeonComplete(answer);
            return;
        }
        default:
            // Checked under the default because the exploration is recognised by a function and
            // not by a single mode value. Whatever is left sends the general request.
            if (CExtension::IsRuinIslandExplorationMode(dungeon.DungeonMode)) return RuinIslandBattleComplete();
            Run(AwaitCompletion(CNetwork::DungeonComplete(request), ApplyDungeonComplete));
            return;
    }
}

void CDungeonScene::RetryDungeon() {
    // Set before the change of state, so that a completion asked for while the result state is
    // entered returns at its first line and the abandoned battle is not reported.
    IsRetry = true;
    ChangeState(BATTLE_STATE::RESULT);
    if (!DungeonTemplet) return;
    CPlayer::CurrentDungeonID = DungeonTemplet->ID;
    if (IsMonadGate())
        if (const Handle<CMonadGateData> gate = CDataManager::MonadGateData()) gate->ClearTempCharacterData();
    // Everything still in motion is stopped before the scene is loaded anew: the scene's own
    // routines, those of the units on both sides, of the manager and of the state machine. A
    // routine left running could act on units that the load takes away.
    StopAllRoutines();
    for (CTeam* team : {&m_EnemyTeam, &m_UserTeam})
        for (const Handle<CCharacterBattle>& unit : team->MemberList())
            if (unit) unit->StopAllRoutines();
    if (const Handle<CBattleManager> manager = CBattleManager::Instance()) manager->StopAllRoutines();
    if (m_StateMachine) m_StateMachine->StopAllRoutines();
    // Tweens are not routines, so the stops above do not reach them and they are ended one by one.
    DeckChangeTween.Kill();
    InfiltrateSatelliteAttackTween.Kill();
    CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, std::to_string(DungeonTemplet->SceneID));
    // A retry may be chosen while the battle is paused. Without this the new battle would begin
    // with the pause still on.
    if (const Handle<CTimeScaleManager> timeScale = CTimeScaleManager::Instance()) timeScale->SetPause(false);
}

void CDungeonScene::ClearPvpTeam() {
    // The teams are emptied while the map still holds them, and empty entries are skipped. A
    // second call finds no teams and does nothing.
    for (const auto& entry : m_TeamDicByUserUID)
        if (entry.second) entry.second->Clear();
    m_TeamDicByUserUID.clear();
}

void CDungeonScene::PassTurn() {
    CStateBattle* battle = GetCurrentState<CStateBattle>();
    if (!battle) return;
    // The turn can be passed only while it begins or waits for a command. In any other sub state
    // the call has no effect, so an action under way is not cut short.
    if (battle->CurSubState == CStateBattle::SUB_STATE::TURN || battle->CurSubState == CStateBattle::SUB_STATE::COMMAND)
        battle->ChangeSubState(CStateBattle::SUB_STATE::RETURN);
}

void CDungeonScene::AllKill() {
    CStateBattle* battle = GetCurrentState<CStateBattle>();
    if (!battle) return;
    // A dying unit may leave its slot, so the members are taken first.
    const std::vector<Handle<CCharacterBattle>> members = m_EnemyTeam.MemberList();
    for (const Handle<CCharacterBattle>& unit : members) {
        if (!unit) continue;
        // The buffs go first, then the unit loses exactly the HP it has: with 350 left, -350 is
        // added. The reaction and the death follow, since taking HP away here is not relied on to
        // finish the unit.
        unit->ClearBuff();
        unit->AddHP(-unit->HP());
        unit->ChangeDamageReactState(DAMAGE_REACT_TYPE::DRT_SMALL, false);
        unit->SetDie(false);
    }
    // The same step that PassTurn takes, so the battle moves on from the turn in which the enemies
    // fell.
    battle->ChangeSubState(CStateBattle::SUB_STATE::RETURN);
}

void CDungeonScene::CheckMissionClear(std::vector<uint8_t>& missions, std::vector<uint8_t>& newlyMet) {
    if (!DungeonTemplet) return;
    const std::vector<int>& ids = DungeonTemplet->ClearMissionIDList;
    // A mission and its flag share the same index. A mission met in an earlier clear is skipped,
    // and its entry in newlyMet keeps the value that the caller gave it.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i < missions.size() && missions[i] != 0) continue;
        CheckMissionCondition(ids[i], int(i), missions);
        // An unmet mission beyond the end of the flags does not lengthen them, so there is nothing
        // to copy. With three flags and only the fifth mission met, index 3 is passed over and
        // index 4 grows both lists to five entries, the gap filled with 0.
        if (i >= missions.size()) continue;
        if (newlyMet.size() <= i) newlyMet.resize(i + 1);
        newlyMet[i] = missions[i];
    }
}

// Only ever sets a flag and never takes one back, so an unmet mission leaves the list untouched.
// An unknown mission counts as unmet.
void CDungeonScene::CheckMissionCondition(int missionID, int index, std::vector<uint8_t>& missions) {
    const Row<CDungeonMissionTemplet> mission = StageTables::Instance().GetDungeonMissionTemplet(missionID);
    if (!mission || index < 0) return;
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    const int value = mission->TypeValue;
    using enum DUNGEON_MISSION_TYPE;
    const DUNGEON_MISSION_TYPE type = mission->Type;
    bool met = false;
    if (type == DMT_CLEAR) {
        // Reaching this check is enough, since RequestDungeonComplete makes it for a cleared
        // battle only.
        met = true;
    } else if (type == DMT_NO_DIE) {
        met = deck && deck->CharacterCount() == m_UserTeam.MemberCount();
    } else if (type == DMT_ADD_CHARACTER) {
        met = deck && deck->IsExistCharacter(value);
    } else if (type >= DMT_CLASS_DEFENDER && type <= DMT_CLASS_PRIEST) {
        // The class missions must follow one another in the order of the classes, whose values
        // begin at 1: DMT_CLASS_DEFENDER gives class 1 and the next type class 2.
        const auto classType = CHARACTER_CLASS_TYPE(int(type) - int(DMT_CLASS_DEFENDER) + 1);
        met = deck && deck->GetClassTypeMemberCount(classType) >= value;
    } else if (type >= DMT_ELEMENT_EARTH && type <= DMT_ELEMENT_DARK) {
        // Elements are counted from 0, so DMT_ELEMENT_EARTH gives element 0 and no 1 is added as
        // for the classes.
        const auto element = CHARACTER_ELEMENT_TYPE(int(type) - int(DMT_ELEMENT_EARTH));
        met = deck && deck->GetElementTypeMemberCount(element) >= value;
    } else if (type == DMT_COUNT_DIE) {
        // The limit itself still passes, here and for the turns below: with a value of 2, two
        // deaths meet the mission and three do not.
        met = m_UserTeam.DeathCount <= value;
    } else if (type == DMT_COUNT_TURN) {
        met = m_nUserTurnCount <= value;
    } else {
        // The types not handled above are followed by the manager during the battle, and its log
        // decides.
        met = IsClearBattleMission(type);
    }
    if (!met) return;
    if (missions.size() <= size_t(index)) missions.resize(size_t(index) + 1);
    missions[size_t(index)] = 1;
}

bool CDungeonScene::IsClearBattleMission(DUNGEON_MISSION_TYPE type) const {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    // Without a manager or a log for this type the mission counts as not met.
    const Shared<CBattleMissionLogInfo> log = manager ? manager->GetBattleMission(type) : nullptr;
    return log && log->IsSuccess();
}

void CDungeonScene::SetSuccessBattleMission(const Shared<CBattleMissionLogInfo>& mission) {
    if (!mission || !DungeonTemplet) return;
    const std::vector<int>& ids = DungeonTemplet->ClearMissionIDList;
    std::vector<std::pair<int, int>> met;
    // The search runs to the end of the list, so a mission that is listed twice gets both flags.
    // The pairs of index and id tell the display which entries have just been met.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != mission->ID) continue;
        if (m_MissionClears.size() <= i) m_MissionClears.resize(i + 1);
        m_MissionClears[i] = 1;
        met.emplace_back(int(i), ids[i]);
    }
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    std::vector<int> counts;
    if (manager && manager->BattleMissionLogInfoList) {
        // The counts follow the order of the manager's log and not that of the dungeon's missions,
        // so their indexes must not be mixed with those of the flags.
        for (const Shared<CBattleMissionLogInfo>& log : *manager->BattleMissionLogInfoList)
            counts.push_back(log->TotalCount);
    }
    if (Hud) Hud->SetSuccessMission(m_MissionClears, counts, met);
}

void CDungeonScene::UpdateBattleMission(const Shared<CBattleMissionLogInfo>& mission) {
    if (!mission || !DungeonTemplet || !Hud) return;
    const std::vector<int>& ids = DungeonTemplet->ClearMissionIDList;
    // Refreshes the progress shown and leaves the flags alone, which SetSuccessBattleMission sets.
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == mission->ID) Hud->UpdateBattleMissionCount(int(i), *mission);
}

std::vector<int> CDungeonScene::GetPveRemainsMemberHpRateList() const {
    std::vector<int> rates;
    for (const Handle<CCharacterBattle>& unit : m_UserTeam.MemberList()) {
        if (!unit) {
            // An empty slot still gets an entry, so that the index stays the slot. LoadResource
            // asks for the saved rate by the same index and leaves a slot with 0 empty.
            rates.push_back(0);
            continue;
        }
        // The rate becomes a percentage with three decimals, capped at 100, and is then sent as
        // thousandths: half the HP gives 50 and so 50000, full HP gives 100000.
        const double percent = std::min(100.0, RoundHalfEven(double(unit->HPRate()) * 100, 3));
        rates.push_back(int(percent * 1000));
    }
    // Only the remains carry the HP over to their next battle. The list itself is returned in any
    // mode.
    if (IsPveRemains()) CPveRemainsDataManager::Instance().SetUpdateHp(rates);
    return rates;
}
