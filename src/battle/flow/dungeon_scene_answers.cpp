/*
 * Takes a finished battle from the server's answer to what the player sees next. A dungeon answer
 * is routed by FinishType: giving up leaves the battle, a failure goes straight to the result
 * state, and other finishes feed the story clear popup or the result window. A report that failed
 * takes the same path with a locally built answer. Where a result window is used, it gets its
 * rewards before the current result state hears that the data is ready, and that order has to
 * stay. The rest chooses the menu screen to return to from the dungeon's mode, and the background
 * music from the dungeon's own list with built-in fallbacks.
 */
#include "assets/sound_manager.h"
#include "base/strings.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_result.h"
#include "battle/rules/battle_manager.h"
#include "battle/units/character_battle.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_records.h"
#include "data/shop/recruit_records.h"
#include "data/shop/recruit_tables.h"
#include "engine/io/preferences.h"
#include "features/arena/pvp_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/irregular/irregular_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/remains/remains_data_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/collections.h"
#include "foundation/data_manager.h"
#include "foundation/dungeon_modes.h"
#include "foundation/option.h"
#include "foundation/player_prefs.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/posteffect/post_effect.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/battle/result_window.h"
#include "ui/display/reward_info.h"
#include "ui/display/reward_lines.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/progression/content_open_popup.h"
#include "ui/pvp/pvp_result.h"

#include <optional>
#include <string>

// The answers of a finished battle: the rewards for the result window, the result states told, and the music.

namespace {

// The pointer leads into the given vector, so it holds as long as that vector lives unchanged. It
// is null when no entry has the type; of several matches the earliest wins.
const WSRewardData* FirstRewardOf(const std::vector<WSRewardData>& rewards, REWARD_TYPE type) {
    const auto found = std::ranges::find(rewards, type, &WSRewardData::RewardType);
    return found == rewards.end() ? nullptr : &*found;
}

/// A practice battle of the guild raid is scored here, from the damage that the battle counted: the finish points
/// once the boss's hit points are reached, and on the main boss the share that the chosen geis add.
void ScoreGuildRaidPractice(CWebRES_DungeonComplete& answer, DUNGEON_MODE mode) {
    const Shared<CGuildRaidInfo>& raid = CPlayer::Guild().m_RaidInfo;
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    answer.TotalDamage = manager ? manager->GuildRaidBossTotalDamage : 0;
    const bool main = mode == DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS;
    Row<CGuildRaidGradeTemplet> grade;
    int bossHP = 0;
    // The two bosses are measured differently: the main boss against the full hit points of the
    // selected grade, a sub boss against the hit points it still has left.
    if (main) {
        grade = raid ? raid->m_SelectMainBossGradeTemplet : nullptr;
        bossHP = grade ? grade->BossMonsterHP : 0;
    } else if (raid && raid->m_SelectBoss) {
        grade = raid->m_SelectBoss->m_GradeTemplet;
        bossHP = raid->m_SelectBoss->m_nRemainHP;
    }
    // Without a grade the finish points that came with the answer stay, which also keeps the
    // initial bossHP of 0 from counting as reached.
    if (grade && answer.TotalDamage >= bossHP) answer.FinishPoint = grade->BossFinishPoint;
    const int points = answer.FinishPoint + answer.TotalDamage;
    // The rate is in percent and applies to finish points and damage together. With 500 finish
    // points, 1000 damage and a rate of 100, the 1500 points become (100 / 100 + 1) * 1500 = 3000.
    // The cast drops any fraction. A sub boss keeps the plain sum.
    answer.TotalPoints = main && raid ? int((raid->m_TotalGeisPointRate / 100 + 1) * float(points)) : points;
}

/// What a clear announced as newly opened is withdrawn where the progress that came back keeps it closed.
void WithdrawUnopened(const CDungeonTemplet& cleared) {
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // An id of 0 or below means that nothing is announced, so it is not treated as closed. A
    // positive id is closed when the progress holds no record for it.
    const auto closed = [&](int id) { return id > 0 && !dungeons.GetDungeonData(id); };
    for (const std::string_view key : {"NewOpenedDungeonID", "NewOpenedSideStoryID", "NewOpenedEventDungeonID",
                                       "NewOpenedTowerElementalDungeonID"}) {
        if (closed(Preferences().GetInt(key, 0))) Preferences().SetInt(key, 0);
    }
    // These two keys live in CPlayerPrefs, not in Preferences, so they need a loop of their own.
    for (const std::string_view key : {std::string_view("NewOpenedPveDungeonID"), CPlayerPrefs::OPEN_NEW_TOWER}) {
        if (closed(CPlayerPrefs::GetInt(key, 0))) CPlayerPrefs::SetInt(key, 0);
    }
    // The stored dungeon choice may point at a dungeon that the clear had opened. If that one has
    // no record now, the choice falls back to the dungeon just cleared.
    if (cleared.DungeonMode == DUNGEON_MODE::DM_NORMAL && closed(COption::DungeonID()))
        COption::SetDungeonID(cleared.ID);
    // Gathers what this clear can open: the dungeons that list it as their condition, plus its
    // direct successor if there is one.
    RowList<CDungeonTemplet> opened = StageTables::Instance().GetClearDungeonTemplets(cleared.ID);
    if (const Row<CDungeonTemplet> next = StageTables::Instance().GetDungeonTemplet(cleared.NextOpenDungeonID))
        opened.push_back(next);
    for (const Row<CDungeonTemplet> dungeon : opened) {
        // The area of the cleared dungeon itself is left alone. For another area, one closed
        // dungeon from this list is enough to take back its new mark.
        if (dungeon->AreaID != cleared.AreaID && closed(dungeon->ID))
            CDungeonDataManager::RemoveNewOpenedArea(dungeon->AreaID);
    }
}

/// A clear is written into the progress before its report goes out. When the report fails, the server may not have
/// kept it, so the progress is read from the server again; until it is back, the progress counts as not loaded, and
/// the lobby asks for it itself if this request fails too.
void ReloadProgress(Row<CDungeonTemplet> cleared) {
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    dungeons.IsInitialized = false;
    if (CDungeonDataManager::IsPve(cleared->DungeonMode)) dungeons.IsPveInitialized = false;
    // The withdrawal waits for the reply because it judges by the records that the reply brings;
    // run at once, it would still see the old progress. The row is captured by value, since the
    // reply comes after this function has returned.
    CNetwork::Request(CWebREQ_DungeonInfo(),
                      [cleared](const Shared<CWebRES_DungeonInfo>&) { WithdrawUnopened(*cleared); });
}

}  // namespace

// FinishType must be settled before this is called, because it alone picks the branch.
// OnCompletionFailed relies on that when it changes the type first and then passes its own answer
// in here.
void CDungeonScene::ResponseDungeonComplete(const CWebRES_DungeonComplete& received) {
    CWebRES_DungeonComplete scored;
    const bool practice = CPlayer::IsExerciseDungeon && DungeonTemplet &&
                          IsAnyOf(DungeonTemplet->DungeonMode, DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS,
                                  DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS);
    if (practice) {
        // The received answer is const, so practice points are written into a copy. An ordinary
        // battle skips that copy and reads the received object directly.
        scored = received;
        ScoreGuildRaidPractice(scored, DungeonTemplet->DungeonMode);
    }
    const CWebRES_DungeonComplete& answer = practice ? scored : received;
    switch (FinishType) {
        case FINISH_TYPE::GIVE_UP:
            // Giving up shows no result: the scene is left at once, and both branches return
            // without telling a result state.
            if (CTutorialManager::Instance().IsLobbyExit)
                CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
            else
                DirectMoveAction();
            return;
        // A failure skips the reward handling below, but the result state is still told.
        case FINISH_TYPE::FAIL: break;
        default:
            if (IsScenarioMode()) {
                // The story clear goes on in its own popup, which leaves the battle by itself. It shows what the
                // first clear gave.
                const WSRewardData* first = FirstRewardOf(answer.RewardList, REWARD_TYPE::RT_FIRST);
                const WSRewardData* total = FirstRewardOf(answer.RewardList, REWARD_TYPE::RT_TOTAL);
                RewardInfoList lines;
                std::vector<WSRewardCharacterGrowthData> growth;
                if (first) {
                    // Without result data an empty map stands in for the earlier character pieces,
                    // so the reward lines can be built either way.
                    const OrderedMap<int, int> previous = answer.CUIDungenResultData
                                                              ? answer.CUIDungenResultData->m_PrevCharacterPieces
                                                              : OrderedMap<int, int>();
                    CUtilUI::CreateRewardInfo(*first, total ? *total : WSRewardData(), true, lines, previous);
                    growth = first->CharGrowthResultList;
                }
                // Characters that the first clear makes recruitable are shown first; the contents that the clear
                // opened then follow them, not the popup.
                const bool recruit = StartRecruitCondition();
                // The popup comes once the screen has faded back from the story.
                auto open = [lines = std::move(lines), growth = std::move(growth), dungeon = DungeonTemplet,
                             recruit]() mutable {
                    // The callback owns the lines and the growth list and moves them on into the
                    // popup, so it is good for a single call.
                    CUIManager::Instance().GetUI<CUIScenarioDungeonClearPopup>()->Open(std::move(lines), dungeon,
                                                                                       !recruit, std::move(growth));
                };
                const Handle<CCameraController> camera = CCameraController::Instance();
                // With no camera or no post effect there is no fade to wait for, so the popup is
                // opened directly; otherwise the story clear would have no way to go on.
                if (const Handle<CPostEffect> post = camera ? camera->PostEffect : Handle<CPostEffect>())
                    post->SetColorFade(false, 0.5f, std::nullopt, 1, std::move(open));
                else
                    open();
                return;
            }
            // The answer may come before the result state has opened its window: the window is fetched now so that
            // the rewards of the very first result are not lost.
            if (const Handle<CUIResultWindow> window = CUIManager::Instance().GetUI<CUIResultWindow>()) {
                CWebRES_DungeonComplete data = answer;
                if (data.CUIDungenResultData) {
                    // Copying the answer copies just the shared pointer to the result data. The
                    // data gets its own object here, so that the mission flags written next do not
                    // reach the one the received answer holds.
                    data.CUIDungenResultData = MakeShared<::CUIDungenResultData>(*answer.CUIDungenResultData);
                    data.CUIDungenResultData->m_MissionClears = m_MissionClears;
                    data.CUIDungenResultData->m_ChangeMissionClears = m_ChangeMissionClears;
                }
                window->SetRewardData(data);
            }
            break;
    }
    // When another state is current there is nobody to tell. After a clear that loses nothing,
    // since the window has its rewards by now.
    if (CStateResult* result = GetCurrentState<CStateResult>()) result->OnResultDataReady();
}

void CDungeonScene::OnCompletionFailed() {
    // This test has to come before the next line, which overwrites CLEAR with FAIL.
    if (FinishType == FINISH_TYPE::CLEAR && DungeonTemplet) ReloadProgress(DungeonTemplet);
    // A player who gave up still simply leaves the battle. Any other finish is shown as a failure,
    // which keeps it away from the story popup and the reward window.
    if (FinishType != FINISH_TYPE::GIVE_UP) FinishType = FINISH_TYPE::FAIL;
    ResponseDungeonComplete(LocalCompleteAnswer(true));
}

// Returns true when the recruit popup was started, and with it the check for opened contents that
// follows. The caller must then not start that check a second time.
bool CDungeonScene::StartRecruitCondition() {
    if (!DungeonTemplet) return false;
    const auto condition = RecruitTables::Instance().GetRecruitConditionDungeonData(DungeonTemplet->ID);
    const Shared<CDungeonData> record = CDungeonDataManager::Instance().GetDungeonData(DungeonTemplet->ID);
    // The clear is already counted in the record at this point, so a count of 1 means the first
    // clear. A repeat, with a count of 2 or more, announces nothing.
    if (!condition || !record || record->ClearCount != 1) return false;
    RewardInfoList lines;
    std::vector<std::string> names;
    for (const int id : RecruitTables::Instance().GetRecruitConditionCharList(condition->ConditionLevel)) {
        const auto line = MakeShared<CUIRewardInfo>();
        line->m_eType = UI_REWARD_ITEM_TYPE::UIT_RECRUIT_CHARACTER;
        line->m_nItemID = id;
        line->m_nValue = 1;
        lines.push_back(line);
        // A character without a table row keeps its reward line but is left out of the names.
        // Three ids with one unknown give three lines and two names.
        if (const auto character = CharacterTables::Instance().GetCharacterTemplet(id))
            names.push_back(GetML(character->NameIDSymbol));
    }
    Run(OpenPopupRecruitCondition(std::move(lines), Join(names, ",")));
    return true;
}

// The arguments are taken by value because the routine is suspended while the popup is open;
// references to the caller's locals would be dead by then.
Routine CDungeonScene::OpenPopupRecruitCondition(RewardInfoList lines, std::string names) {
    co_await CUIManager::Instance()
        .OpenReward(std::move(lines), true)
        ->SetTitleMessage(GetML("SYS_RECRUIT_CONDITION_OPEN_TITLE"), GetML("SYS_RECRUIT_CONDITION_OPEN_DESC", names))
        ->RewardResult();
    // Runs after the reward popup has given its result, so the two kinds of popup do not overlap.
    co_await CheckContentOpenPopup();
}

// Offers the opened contents one after another, each waiting for the player's answer, until one is
// accepted that leads to another screen.
Routine CDungeonScene::CheckContentOpenPopup() {
    if (!DungeonTemplet) co_return;
    const auto contents =
        CUIContentManager::IsOpenPopupTemplets(OPEN_CONTENT_CONDITION::DUNGEON_CLAER, DungeonTemplet->ID);
    for (const auto& content : contents) {
        bool changed = false;
        // A content has to be unlocked and also newly changed to be shown. The flag starts as
        // false in every round, so one content's result cannot carry over to the next.
        if (!content || !CUIContentManager::IsUnLock(content->ContentType, changed) || !changed) continue;
        if (!co_await CUIManager::Instance().GetUI<CUIContentOpenPopup>()->Open(content)) continue;
        // DirectMoveAction finds the side story character through this same field, so the earlier
        // choice is cleared before the move.
        if (content->ShortcutMenu == MENU_STATE::SIDESTORY) CPlayer::CurrentSideStoryID = 0;
        OnBtnContentExit(content->ShortcutMenu);
        // A real shortcut means the battle is being left, so the remaining contents are not
        // offered. A content without one lets the loop go on.
        if (content->ShortcutMenu != MENU_STATE::NONE) co_return;
    }
}

// Moves at once unless a tutorial for this clear is running. In that case the move is handed to
// the tutorial as a close action, with the menu captured by value because it runs later.
void CDungeonScene::OnBtnContentExit(MENU_STATE menu) {
    CTutorialManager& tutorial = CTutorialManager::Instance();
    if (!tutorial.IsClearDungeonTutorial()) return CUIManager::MoveWindow(menu);
    tutorial.AddCloseAction([menu] {
        CTutorialManager::Instance().ClosePopup();
        CTutorialManager::Instance().RemoveCloseAction();
        CUIManager::MoveWindow(menu);
    });
}

void CDungeonScene::ResponsePvpComplete(const CWebRES_PVPFinish& answer) {
    if (const auto window = CUIManager::Instance().GetUI<CUIPvpResultWindow>()) window->SetPvpRewardData(answer);
    if (CStateResultPvp* result = GetCurrentState<CStateResultPvp>()) result->OnResultDataReady();
}

void CDungeonScene::ResponsePvpArenaComplete(const CWebRES_PVPFinishArena& answer) {
    const auto window = CUIManager::Instance().GetUI<CUIPvpResultWindow>();
    // The rewards go to the window just for match tab 0, while the result state below is told for
    // any tab.
    if (window && CPVPManager::SelectMatchTab == 0) window->SetPvpArenaRewardData(answer);
    if (CStateResultPvp* result = GetCurrentState<CStateResultPvp>()) result->OnResultDataReady();
    // Marks the arena data as not loaded, since the finished match has made it stale.
    CPVPManager::Instance().IsInitialized = false;
}

void CDungeonScene::ResponsePvpRealTimeComplete() {
    if (CStateResultPvpRealtime* result = GetCurrentState<CStateResultPvpRealtime>()) result->OnResultDataReady();
}

namespace {

/// The screens of the repeatable dungeons, each of which is asked for again.
std::optional<MENU_STATE> PveScreen(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    switch (mode) {
        case DM_GOLD: return MENU_STATE::DMGOLD;
        case DM_EXP: return MENU_STATE::DMEXP;
        case DM_DAYOFWEEK: return MENU_STATE::DMDAYOFWEEK;
        case DM_RAID_1: return MENU_STATE::DMRAID1;
        case DM_RAID_2: return MENU_STATE::DMRAID2;
        case DM_FARMING: return MENU_STATE::DM_FARMING;
        case DM_TOWER_ELEMENT: return MENU_STATE::TOWER_ELEMENTAL;
        case DM_CHAR_PIECE: return MENU_STATE::PIECE_DUNGEON;
        // The tower modes share one screen and are recognised by a helper instead of separate
        // cases. An empty result tells DirectMoveAction to go on with its own checks.
        default: return CExtension::IsTowerMode(mode) ? std::optional(MENU_STATE::DMTOWER) : std::nullopt;
    }
}

/// The character of the user team's first slot, or the one it changes back from.
int SkillPracticeCharacterID(const CTeam& team) {
    const Handle<CCharacterBattle> first =
        team.MemberList().empty() ? Handle<CCharacterBattle>() : team.MemberList()[0];
    // An empty team or first slot gives 0, the same value DirectMoveAction passes to screens that
    // take no character.
    if (!first) return 0;
    const int id = first->ID();
    const Row<CCharacterChangeTemplet> change = CharacterTables::Instance().GetCharacterChangeTemplet(id);
    // A changed form is traced back to its base. With a row whose ID is 101 and whose
    // ChangeCharacterID is 205, unit 205 gives 101, while unit 101 does not match and gives
    // itself.
    return change && change->ChangeCharacterID == id ? change->ID : id;
}

}  // namespace

// The checks run from special to general and the first match decides. Tutorial areas and skill
// practice come before most mode checks, because such a battle returns to its own screen whatever
// mode its dungeon has.
void CDungeonScene::DirectMoveAction() {
    if (!DungeonTemplet) return CUIManager::MoveToHome();
    const CDungeonTemplet& dungeon = *DungeonTemplet;
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    using enum DUNGEON_MODE;
    const DUNGEON_MODE mode = dungeon.DungeonMode;
    if (mode == DM_LOBBY) return CUIManager::MoveWindow(MENU_STATE::LOBBY, true);
    if (CDungeonDataManager::IsBattleTutorialArea(dungeon.AreaID))
        return CUIManager::MoveWindow(MENU_STATE::BATTLE_TUTORIAL);
    if (IsSkillPracticeMode) {
        const MENU_STATE back = CSceneManager::Instance().DungeonMoveBackUpState;
        const bool withCharacter =
            back == MENU_STATE::RECRUIT || back == MENU_STATE::CHARACTER_FUSION || back == MENU_STATE::ARCHIVE;
        return CUIManager::MoveWindow(back, withCharacter ? SkillPracticeCharacterID(m_UserTeam) : 0, false);
    }
    if (mode == DM_GUILD_RAID_SUB_BOSS || mode == DM_GUILD_RAID_MAIN_BOSS)
        return CUIManager::MoveWindow(MENU_STATE::GUILD_RAID);
    if (mode == DM_GUILD_DUNGEON) return CUIManager::MoveWindow(MENU_STATE::GUILD_DUNGEON);
    if (dungeon.DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_PVP) return CUIManager::MoveWindow(MENU_STATE::PVP);
    if (mode == DM_NORMAL) {
        // After giving up, this dungeon is remembered as the story dungeon; other finishes leave
        // the stored one as it is.
        if (FinishType == FINISH_TYPE::GIVE_UP) CPlayer::SetStoryDungeonID(dungeon.ID);
        return CUIManager::MoveStoryWindow(dungeon.ID);
    }
    if (mode == DM_SIDESTORY) {
        // The loaded flag is dropped before the screen changes, so that the screen does not take
        // the progress from before the battle as current. The event branches below do the same.
        dungeons.IsSideStoryInitialized = false;
        const Row<CSideStoryTemplet> story =
            DungeonGroupTables::Instance().GetSideStoryTemplet(CPlayer::CurrentSideStoryID);
        return CUIManager::MoveWindow(MENU_STATE::SIDESTORY, story ? story->CharacterID : 0, false);
    }
    if (const std::optional<MENU_STATE> screen = PveScreen(mode)) {
        dungeons.IsPveInitialized = false;
        return CUIManager::MoveWindow(*screen, dungeon.ID, false);
    }
    switch (mode) {
        case DM_REMAINS:
            CPveRemainsDataManager::Instance().IsInitialized = false;
            return CUIManager::MoveWindow(MENU_STATE::DMREMAINS_MAP);
        case DM_EVENT:
        case DM_EVENT_CHALLENGE:
            dungeons.IsSideStoryInitialized = false;
            return CUIManager::MoveWindow(MENU_STATE::EVENT_DUNGEON, CPlayer::CurrentDungeonID, false);
        case DM_EVENT_BOSS:
            dungeons.IsSideStoryInitialized = false;
            return CUIManager::MoveWindow(MENU_STATE::EVENT_BOSS_DUNGEON);
        case DM_WORLD_BOSS: return CUIManager::MoveWindow(MENU_STATE::WORLD_BOSS);
        case DM_IRREGULAR_CHASE:
            // The chase context is saved before the screen changes, while the battle is still
            // there.
            if (const Handle<CIrregularData> chase = CDataManager::IrregularData()) chase->SaveChaseBossContext();
            return CUIManager::MoveWindow(MENU_STATE::CHASE_DETAIL);
        case DM_IRREGULAR_INFILTRATE: return CUIManager::MoveWindow(MENU_STATE::INFILTRATE);
        case DM_ZIVODO_DUNGEON: return CUIManager::MoveWindow(MENU_STATE::ZIVODO, 2, false);
        case DM_MONAD_BATTLE_1: return CUIManager::MoveWindow(MENU_STATE::MONADGATE_NODE);
        default: break;
    }
    // These two groups are recognised by helpers, so they cannot be cases of the switch above.
    if (CExtension::IsRuinIslandExplorationMode(mode)) return CUIManager::MoveWindow(MENU_STATE::RUIN_ISLAND);
    if (CExtension::IsAdventureLicenseMode(mode)) return CUIManager::MoveWindow(MENU_STATE::ADVENTURE);
    // A mode that nothing above has claimed ends on the general PvE screen, with its progress
    // marked for reloading.
    dungeons.IsPveInitialized = false;
    CUIManager::MoveWindow(MENU_STATE::PVE);
}

// The dungeon's list is read by position: 0 is the intro and 1 the main track here, 2 and 3 are
// the same pair for the boss. Each missing or empty entry falls back on its own, so a list holding
// just an intro plays it before the default main track.
void CDungeonScene::PlayDungeonBGM(bool playIntro) {
    if (!DungeonTemplet) return;
    const std::vector<std::string>& list = DungeonTemplet->BGMList;
    const bool tower = CExtension::IsTowerMode(DungeonTemplet->DungeonMode) ||
                       CExtension::IsTowerElementalMode(DungeonTemplet->DungeonMode);
    const std::string defaultIntro = tower ? "Battle_Tower_intro" : "Battle_01_Intro";
    const std::string defaultMain = tower ? "Battle_Tower" : "Battle_01";
    std::string intro;
    if (playIntro) intro = list.size() > 0 && !list[0].empty() ? list[0] : defaultIntro;
    const std::string main = list.size() > 1 && !list[1].empty() ? list[1] : defaultMain;
    CSoundManager::Instance()->PlayBGM(intro, main, 1);
}

void CDungeonScene::PlayDungeonBossBGM(CHARACTER_TYPE bossType) {
    if (!DungeonTemplet) return;
    const std::vector<std::string>& list = DungeonTemplet->BGMList;
    const bool hasIntro = list.size() > 2 && !list[2].empty();
    const bool hasMain = list.size() > 3 && !list[3].empty();
    if (bossType == CHARACTER_TYPE::CT_NAMED_MONSTER && hasMain) {
        PlayDungeonBGM(false);
        return;
    }
    // First the boss type chooses a default pair, then the dungeon's own entries replace it below.
    std::string intro, main;
    switch (bossType) {
        case CHARACTER_TYPE::CT_SEASON_BOSS_MONSTER: intro = "Boss_Season_01_intro", main = "Boss_Area_01"; break;
        case CHARACTER_TYPE::CT_AREA_BOSS_MONSTER:
            if (IsRaidBoss())
                intro = "Boss_Raid_01_intro", main = "Boss_Raid_01";
            else
                intro = "Boss_Area_01_intro", main = "Boss_Area_01";
            break;
        case CHARACTER_TYPE::CT_BOSS_MONSTER: intro = "Boss_Normal_01_intro", main = "Boss_Normal_01"; break;
        default: break;
    }
    // The two entries replace the defaults independently. For an area boss outside a raid, an
    // empty third entry with a filled fourth plays Boss_Area_01_intro and then the dungeon's own
    // boss track.
    if (hasIntro) intro = list[2];
    if (hasMain) main = list[3];
    CSoundManager::Instance()->PlayBGM(intro, main, 1);
}
