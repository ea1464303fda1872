// From the pre-battle window's buttons to the battle scene: the team and entry checks, the deck save, the start
// request; the sweep, the repeat series and the ticket restore.

#include "assets/sound_manager.h"
#include "base/format.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/game_config_enum.h"
#include "data/guild/guild_records.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/event_dungeons/event_boss.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "features/progression/decks/dungeon_team_ban_info.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/ruin_island/spot_data.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/contents/dungeon_result.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/user/user_messages.h"
#include "scenes/scene_manager.h"
#include "ui/battle/repeat_auto_continue.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/controls/button.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/display/reward_assets.h"
#include "ui/dungeons/sweep_reward_popup.h"
#include "ui/events/zivodo.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ticket_multi_buy_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/small_popups.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/team_panels.h"
#include "ui/team/team_setting.h"

#include <array>
#include <cmath>

namespace {

// Real seconds between the enter sound and the first step of the battle start.
// CoroutineDungeonStart holds input off meanwhile, so a longer value also lengthens the time in
// which the player can press nothing.
constexpr float PreStartSeconds = 1;
// ShowSweepEffect waits this long twice, once after the experience effects and once after the
// level effects, so the windows stay locked for about 1.4 seconds in all.
constexpr float SweepEffectSeconds = 0.7f;

void PlayUI(const std::string& sound) { CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, sound); }

// The scene manager takes the battle scene's number as text. The exercise path and the accepted
// start request both end here.
void LoadBattleScene(int sceneID) { CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, Format("{0}", sceneID)); }

// These modes count as floors climbed one after another. A repeat series adds up the cost of each
// floor for them, and an exercise run takes its waves from the local tables. The waiting time lock
// in CheckEnterDungeonTicketChar names its modes itself, because it leaves DM_TOWER_ELEMENT out.
bool IsClimbingTower(DUNGEON_MODE mode) {
    return mode == DUNGEON_MODE::DM_TOWER || mode == DUNGEON_MODE::DM_TOWER_HARD ||
           mode == DUNGEON_MODE::DM_TOWER_ELEMENT || mode == DUNGEON_MODE::DM_TOWER_VERY_HARD;
}

/// A tower floor's waves, merged from the floor's spawn groups in their order.
OrderedMap<uint8_t, std::vector<int>> TowerSpawnList(int dungeonID) {
    OrderedMap<uint8_t, std::vector<int>> merged;
    // A dungeon without spawn groups gives an empty map. When two groups hold the same wave number
    // the later one replaces the earlier: wave 1 as {5} and then as {7, 8} ends as {7, 8}, not as
    // all three.
    if (const auto* groups = CDungeonDataManager::Instance().GetTowerSpawInDataList(dungeonID))
        for (const auto& group : *groups)
            for (const auto& [wave, monsters] : group) merged[wave] = monsters;
    return merged;
}

/// A character's piece as the piece warnings show it: the face alone, without a count.
Shared<CUIDisplayItem> PieceSlot(int characterID) {
    const auto item = CUtilUI::CharacterPieceItem(characterID, 0);
    item->m_bVisibleCount = false;
    return item;
}

/// The tutorial's own check of the squad; it explains a veto itself.
bool TutorialVetoesTeam(int dungeonID) {
    // Without a current deck there is nothing to veto, so the answer is false. Callers test for an
    // empty deck in their earlier checks and come here last.
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    return deck && CTutorialManager::IsTutorialTeamMemberCheck(*deck, dungeonID);
}

/// The reason text of a team that breaks its rules: one condition line for each failing entry.
template <class Key, class KeyText>
void AppendReasons(std::string& text, const OrderedMap<Key, int>& failures, KeyText keyText) {
    // The key names what the rule is about (an element, a class or a star) and the count is the
    // number the rule asks for. Both pick the condition row, and the count is then put into that
    // row's text as well.
    for (const auto& [key, count] : failures) {
        const auto row = DungeonGroupTables::Instance().GetDungeonTeamConditionTemplet(keyText(key), count);
        // An entry without a condition row adds no line. The team is still refused, because the
        // caller decides by m_bEnable and not by this text.
        if (!row) continue;
        // The line break goes in front of every line but the first, also across the three calls
        // that share one text, so the box has no blank line at its start or end.
        if (!text.empty()) text += "\n";
        text += Format(GetML(row->ConditionDesc), count);
    }
}

}  // namespace

// --- Team check

bool CUIDungeonTeam::CheckTeamEnable(bool bCheckDisableMemer) {
    // A team that can't be edited here passes without any check, even when empty. Otherwise the
    // tests go from the plainest to the most detailed, and the first failure shows its own message
    // and ends the check, so the player sees one reason at a time.
    if (!m_TeamSetting->m_bEnableEdit) return true;
    const auto deck = m_TeamSetting->CurrentCharacterDeck;
    if (!deck || deck->MemberCount() == 0) {
        Message("SYS_DECK_EMPTY_HERO");
        return false;
    }
    if (CCharacterInventory::IsIncompatibleCharacterCombination(deck->GetCharacterDataList())) {
        CCharacterInventory::NotifyIncompatibleCharacters();
        return false;
    }
    // Members barred from selection are tested only when the caller asks for it; the start,
    // exercise, series and automatic continuation buttons all do. One barred member is enough to
    // refuse the team.
    if (bCheckDisableMemer && std::ranges::any_of(deck->MemberList, [this](int64_t uid) {
            return m_TeamSetting->IsDisableSelectChacracterFunc(uid);
        })) {
        Message("SYS_GUILD_RAID_DECK_TOOLTIP_01");
        return false;
    }
    const auto rules = m_TeamSetting->m_BanInfo;
    // A dungeon without team rules has no ban info, and the team passes. With rules, the failures
    // come back in three maps, by element, class and basic star, which are joined into one message
    // below.
    if (!rules) return true;
    const auto result = rules->IsEnableBattle(deck->MemberList);
    if (result.m_bEnable) return true;

    std::string text;
    AppendReasons(text, result.m_ElementDic, [](auto key) { return EnumName(key); });
    AppendReasons(text, result.m_ClassDic, [](auto key) { return EnumName(key); });
    AppendReasons(text, result.m_BasicStarDic, [](int key) { return Format("{0}", key); });
    CUIManager::Instance().MessageBox(Wording(text));
    return false;
}

// --- Entry check

bool CUIDungeonTeam::CheckEnterDungeonTicketChar(int nTicketCount, int nRepeatCount, bool bisSweep) {
    // An exercise run costs no ticket and counts toward no limit, so nothing below applies to it.
    // The flag must therefore be set before this check, not after it, if a run is to be free.
    if (CPlayer::IsExerciseDungeon) return true;
    if (!m_CurrentDungeonData || m_CurrentDungeonData->DungeonID == 0) return false;
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (!dungeon) {
        CDebug::LogError(Format("DungeonTemplet not found!! [{0}]", m_CurrentDungeonData->DungeonID));
        return false;
    }
    const auto windowMode = m_CurrentDungeonData->DungeonMode;
    auto& progress = CDungeonDataManager::Instance();

    // Guild dungeon tickets are counted by runs, not by nTicketCount. A single start passes a
    // repeat count of 0 and is turned down here; a sweep or a series passes its number of runs and
    // needs that many tickets.
    if (windowMode == DUNGEON_MODE::DM_GUILD_DUNGEON &&
        (nRepeatCount == 0 || !CPlayer::CheckGuildDungeonTicket(nRepeatCount))) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_GUILD_DUNGEON_TICKET"), nullptr, MessageSeconds,
                                             SIMPLE_MESSAGE_POS::CENTER);
        return false;
    }
    if ((nRepeatCount > 0 || bisSweep) && CPlayer::GetTicketQuantity(dungeon->RequireTicket) < nTicketCount)
        IsRepeatBattleRestoreFromShop(dungeon->RequireTicket, nTicketCount);

    // While the tower reset is pending no floor can be entered. Closing the message leads the
    // player back; outside the battle scene this window closes itself first, while inside it only
    // the step back is taken.
    if ((windowMode == DUNGEON_MODE::DM_TOWER || windowMode == DUNGEON_MODE::DM_TOWER_HARD ||
         windowMode == DUNGEON_MODE::DM_TOWER_VERY_HARD) &&
        progress.IsTowerResetLock) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_TOWER_WAITING_TIME"), Guard([this] {
                                                 if (CSceneManager::Instance().CurrentScene != SCENE_TYPE::DUNGEON)
                                                     Close();
                                                 CUIManager::Instance().Back();
                                             }));
        return false;
    }
    // Too few tickets opens the purchase popup and still refuses this entry. The start isn't
    // resumed after a purchase: the player has to press the button again, which runs all checks
    // anew.
    if (!CPlayer::CheckTicket(windowMode, nTicketCount)) {
        OnClickRestoreTicket();
        return false;
    }
    const auto current = CPlayer::Deck().CurrentCharacterDeck();
    if (m_TeamSetting->m_bEnableEdit && (!current || current->MemberCount() == 0)) {
        Message("SYS_DECK_EMPTY_HERO");
        return false;
    }
    // A borrowed supporter is counted as a member. A count of 1 together with a supporter's UID
    // means that the player brings no character of their own, and that isn't allowed.
    if (current && current->MemberCount() == 1 && m_TeamSetting->CurrentCharacterDeck &&
        m_TeamSetting->CurrentCharacterDeck->SupporterCharUID > 0) {
        Message("SYS_DUNGEON_START_ONLY_SUPPORTER_MES");
        return false;
    }
    // Shows the limit message and returns false, so each limit test below can refuse the entry in
    // one statement.
    const auto limitReached = [this] {
        Message("SYS_DUNGEON_LIMITCOUNT");
        return false;
    };
    if (windowMode == DUNGEON_MODE::DM_CHAR_PIECE && dungeon->DungeonPlayMode != DUNGEON_PLAY_MODE::DPM_SCENARIO &&
        dungeon->IsPieceReward()) {
        // The daily limit comes first because buying entries can't raise it: with a limit of 10
        // and 10 clears, remaining is 0 and the entry is refused. Only when clears remain but the
        // play count is used up does the purchase popup open, and then only if entries can be
        // bought. This entry is refused in either case.
        const int remaining = dungeon->LimitCount - m_CurrentDungeonData->ClearCountDaily;
        const bool buyable = IsPieceEntryBuyable();
        if (remaining < 1) return limitReached();
        if (!CheckRemainPieceDungeonPlayCount()) {
            if (!buyable) return limitReached();
            CUIManager::Instance().GetUI<CUITicketMultiBuyPopUp>()->Open(
                CUITicketMultiBuyPopUp::MULTI_BUY_TYPE::DUNGEON_PIECE);
            return false;
        }
    }
    // Hard event areas share one play count for the whole event, not one for each stage. The entry
    // goes on only while that number is above zero, so it is read here as plays left. Scenario
    // stages are exempt.
    if (windowMode == DUNGEON_MODE::DM_EVENT && dungeon->DungeonPlayMode != DUNGEON_PLAY_MODE::DPM_SCENARIO) {
        const auto area = StageTables::Instance().GetAreaTemplet(dungeon->AreaID);
        if (area && area->AreaGroupType == AREA_GROUP_TYPE::AGT_EVENT_HARD &&
            progress.GetCurrentEventPlayCountByEventID(CPlayer::CurrentEventID) <= 0)
            return limitReached();
    }
    // The limits follow the mode in the dungeon's table row, while the tests around this switch
    // use the window's mode. An irregular chase returns at once, so the tests after the switch
    // don't run for it.
    switch (dungeon->DungeonMode) {
        case DUNGEON_MODE::DM_IRREGULAR_CHASE: return true;
        case DUNGEON_MODE::DM_EVENT_BOSS:
            if (GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EVENT_BOSS_ENTRANCE_LIMIT) -
                    CPlayer::EventBoss().DailyPlayCount <=
                0)
                return limitReached();
            break;
        // The challenge count belongs to the event, not to the stage, and is compared with the
        // stage's own limit. When no data exists for the event, nothing has been played yet as far
        // as this test goes, and it passes.
        case DUNGEON_MODE::DM_EVENT_CHALLENGE:
            if (const auto* event = progress.GetEventDungeonDataByEventID(CPlayer::CurrentEventID);
                event && event->ChallengeDailyPlayCount >= dungeon->LimitCount)
                return limitReached();
            break;
        default:
            // A LimitType of 0 means no daily limit. With a limit of 5 and 3 clears, a series of 2
            // gives 5 and passes, and a series of 3 gives 6 and is refused. The first half is
            // needed for a single start, which passes 0: at 5 clears the sum would be 5 and would
            // pass.
            if (dungeon->LimitType != 0 && (m_CurrentDungeonData->ClearCountDaily >= dungeon->LimitCount ||
                                            m_CurrentDungeonData->ClearCountDaily + nRepeatCount > dungeon->LimitCount))
                return limitReached();
    }
    if (windowMode == DUNGEON_MODE::DM_TOWER_ELEMENT) {
        const int clears = progress.GetPveDailyClearCount(DUNGEON_MODE::DM_TOWER_ELEMENT);
        const int most = CDungeonDataManager::GetTowerElementalMaxQuantity();
        // The elemental tower limits the clears of the whole mode, so its count comes from the
        // progress data and not from this floor. Both comparisons are needed for the same reason
        // as above: a single start adds 0 to the clears.
        if (most <= clears || most < clears + nRepeatCount) {
            Message("SYS_PVE_TOWER_ELEMENTAL_LIMITCOUNT");
            return false;
        }
    }
    if (windowMode == DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS) {
        const auto island = CDataManager::GetDataClass<CRuinIslandData>();
        const auto battle = island ? island->GetCurrentRuinIslandBattleData() : nullptr;
        // Missing battle data and a spot without plays left are both refused here without a
        // message.
        if (!battle || !battle->SpotData || battle->SpotData->m_RemainPlayCount < 1) return false;
    }
    return true;
}

// Tells whether a full equipment inventory may stop the run. A mode that isn't in the list needs
// the check, and so does a dungeon whose row isn't found, which makes the stricter answer the
// default for a new mode. The sweep request sends the same answer to the server.
bool CUIDungeonTeam::IsNeedInventoryCheck() const {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (!dungeon) return true;
    using enum DUNGEON_MODE;
    static constexpr DUNGEON_MODE Exempt[] = {DM_SIDESTORY,
                                              DM_GOLD,
                                              DM_EXP,
                                              DM_DAYOFWEEK,
                                              DM_REMAINS,
                                              DM_GUILD_DUNGEON,
                                              DM_GUILD_RAID_SUB_BOSS,
                                              DM_GUILD_RAID_MAIN_BOSS,
                                              DM_CHAR_PIECE,
                                              DM_WORLD_BOSS,
                                              DM_EXPLORATION_NORMAL,
                                              DM_EXPLORATION_SPOT_BOSS,
                                              DM_EXPLORATION_MAIN_BOSS,
                                              DM_ADVENTURE_MISSION,
                                              DM_ADVENTURE_CHALLENGE,
                                              DM_PVP_REALTIME,
                                              DM_MONAD_BATTLE_1,
                                              DM_MONAD_BATTLE_2,
                                              DM_FARMING};
    return std::ranges::find(Exempt, dungeon->DungeonMode) == std::end(Exempt);
}

// Asks up to two questions before a piece dungeon starts, and calls OnStart only when all that
// were asked are answered with yes. Other modes start at once. OnStart may run before this method
// returns or much later from a box, so callers must put everything that belongs to the start
// inside it.
void CUIDungeonTeam::CheckPieceState(std::function<void()> OnStart) {
    if (!m_CurrentDungeonData || m_CurrentDungeonData->DungeonMode != DUNGEON_MODE::DM_CHAR_PIECE) return OnStart();
    const int dungeonID = m_CurrentDungeonData->DungeonID;
    // Second question: some chosen characters' pieces are at their limit. It is skipped when there
    // are none or when the stored notice state doesn't call for it. The dungeon's ID is captured
    // as a value, so a later change of selection doesn't move the question to another dungeon.
    const auto rareCheck = Guard([this, dungeonID, OnStart] {
        if (m_LimitPieceCharacterIDList.empty() || !CDungeonDataManager::CheckPieceDungeonNotiMax(dungeonID))
            return OnStart();
        std::vector<Shared<CUIDisplayItem>> pieces;
        for (const int characterID : m_LimitPieceCharacterIDList) pieces.push_back(PieceSlot(characterID));
        const Handle<CUIMessageBox> box = CUIManager::Instance().MessageBoxQuestion(
            Wording(GetML("SYS_PIECE_REWARD_LIMIT_ALARM")), Wording(GetML("SYS_PIECE_REWARD_LIMIT_TOOLTIP_01")),
            [dungeonID, OnStart](bool yes) {
                if (!yes) return;
                // The notice is stored only on a yes and before the start goes on. A no leaves
                // both the stored state and the battle untouched.
                CDungeonDataManager::SavePieceDungeonNoti(dungeonID, 1);
                OnStart();
            });
        if (box) box->SetItem(pieces);
    });
    const auto selection = CDungeonDataManager::Instance().GetPieceDungeonSelectData(dungeonID);
    // With at least one rare pick the first question has no point, so only the limit question
    // remains. Without one, a yes to the first box leads on to the limit question rather than
    // straight to the start.
    if (selection.RareSelectCount() != 0) return rareCheck();
    // Without a rare pick, the box shows the piece that the runs will bring instead.
    const Handle<CUIMessageBox> box = CUIManager::Instance().MessageBoxQuestion(
        Wording(GetML("SYS_PIECE_REWARD_LIMIT_ALARM")), Wording(GetML("SYS_PIECE_REWARD_LIMIT_TOOLTIP_04")),
        [rareCheck](bool yes) {
            if (yes) rareCheck();
        });
    if (box) box->SetItem({PieceSlot(selection.m_NormalSelectID)});
}

// --- The start button

void CUIDungeonTeam::OnClickButtonStartBattle() {
    // The flag blocks a second press while the download is under way. The team is checked before
    // anything is loaded, so a refused team costs no download.
    if (m_bEnteringDungeon || !CheckTeamEnable(true)) return;
    const int dungeonID = SelectDungeonID();
    m_bEnteringDungeon = true;
    const auto self = Handle<CUIDungeonTeam>(this);
    if (CUtils::CheckDownloadedScene(dungeonID)) {
        return CUtils::EnsureDungeonTestBundles(dungeonID, CUtils::ReadyCallback([self](bool ready) {
                                                    if (!self) return;
                                                    // The flag must be cleared before going on.
                                                    // DungeonStart, further down this path, returns at
                                                    // its first line while the flag is set, and the
                                                    // button would then do nothing.
                                                    self->m_bEnteringDungeon = false;
                                                    if (ready) self->DoOnClickButtonStartBattle();
                                                }));
    }
    // Without the scene on the device it is fetched first, and then the button is pressed again
    // from code. That second pass checks the team once more, since it may have changed during the
    // download, and takes the branch above once the scene is there.
    CUtils::EnsureDungeonScene(dungeonID, CUtils::ReadyCallback([self](bool ready) {
                                   if (!self) return;
                                   self->m_bEnteringDungeon = false;
                                   if (ready) self->OnClickButtonStartBattle();
                               }));
}

void CUIDungeonTeam::DoOnClickButtonStartBattle() {
    // The questions about pieces come before LocalStart, so its ticket and inventory checks see
    // the state after the player has answered.
    CheckPieceState(Guard([this] { LocalStart(); }));
}

// Publishes the chosen dungeon for code that runs without this window. It must be called before
// DungeonStart, because CoroutineDungeonStart finds its dungeon by CPlayer::CurrentDungeonID. The
// caller must make sure that m_CurrentDungeonData is set. The event and side story IDs change only
// in their own modes and otherwise keep the last value.
void CUIDungeonTeam::NoteCurrentDungeon() const {
    CPlayer::CurrentDungeonID = m_CurrentDungeonData->DungeonID;
    CPlayer::CurrentSideStoryID = m_CurrentDungeonData->SideStoryID;
    if (m_CurrentDungeonData->DungeonMode == DUNGEON_MODE::DM_EVENT)
        CPlayer::EventDungeonID = m_CurrentDungeonData->DungeonID;
    if (m_CurrentDungeonData->DungeonMode == DUNGEON_MODE::DM_SIDESTORY)
        CPlayer::SideStoryDungeonID = m_CurrentDungeonData->DungeonID;
}

// Five team types have a start of their own and leave at once. The rest pass the inventory, entry
// and tutorial checks in this order, and the player's current dungeon is set only after all of
// them, so a refused start leaves it as it was.
void CUIDungeonTeam::LocalStart() {
    switch (m_eDungeonTeamType) {
        case DUNGEON_TEAM_TYPE::AdventureLicense: return OnClickStartAdventureLicense();
        case DUNGEON_TEAM_TYPE::Infiltrate: return OnClickStartInfiltrate();
        case DUNGEON_TEAM_TYPE::Chase: return OnClickStartChase();
        case DUNGEON_TEAM_TYPE::MonadGateNode: return OnClickStartMonadGateNode();
        case DUNGEON_TEAM_TYPE::Singularity: return OnClickStartSingularity();
        default: break;
    }
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (!dungeon || !m_CurrentDungeonData) return;
    // This is a lambda so that the inventory is asked only after the cheaper conditions to its
    // left hold. A mode that needs no check, or a scenario stage, never gets as far as the
    // question.
    const auto fullInventory = [] { return CPlayer::ItemInventory().IsInventoryFull(true, 0, 0); };
    if (IsNeedInventoryCheck() && dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL && fullInventory()) return;
    if (dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_TUTORIAL &&
        !CDungeonDataManager::IsBattleTutorialSimulation(dungeon) && fullInventory())
        return;
    // The repeat count of 0 marks a single run. It leaves out the shop restore for series and
    // makes the limit tests compare only the clears made so far.
    if (!CheckEnterDungeonTicketChar(dungeon->GetRequireValue(), 0, false)) return;
    if (TutorialVetoesTeam(dungeon->ID)) return;
    NoteCurrentDungeon();

    // While a tutorial step shows, the battle starts once its popup has closed.
    CTutorialManager& tutorial = CTutorialManager::Instance();
    const bool inBattle = CSceneManager::Instance().CurrentScene == SCENE_TYPE::DUNGEON;
    const int sceneID = dungeon->SceneID;
    // The question differs by place: inside a battle it is whether the dungeon tutorial was
    // cleared, elsewhere whether a tutorial is running. When the answer is no, the start needn't
    // wait for a popup.
    if (!(inBattle ? tutorial.IsClearDungeonTutorial() : tutorial.IsTutorial)) return DungeonStart(sceneID);
    // This runs after LocalStart has returned, so the scene and the place are captured as values.
    // The action takes itself off the tutorial at the end; left there, the close of a later popup
    // could start the battle again.
    tutorial.AddCloseAction(Guard([this, sceneID, inBattle] {
        if (inBattle) CDebug::Log(Format("[CUIDungeonTeam] start after the tutorial popup, scene {0}", sceneID));
        DungeonStart(sceneID);
        CTutorialManager::ClosePopup();
        CTutorialManager::Instance().RemoveCloseAction();
    }));
}

// A practice run checks the team but neither tickets, limits nor inventory. The flag set here
// later makes CoroutineDungeonStart load the scene without a start request. Edited decks are still
// saved on the way, as for a real battle.
void CUIDungeonTeam::OnClickExercise() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (!dungeon || !CheckTeamEnable(true)) return;
    CPlayer::IsExerciseDungeon = true;
    NoteCurrentDungeon();
    DungeonStart(dungeon->SceneID);
}

// --- The common start

void CUIDungeonTeam::DungeonStart(int nSceneID, std::function<void()> OnDeckSaveSuccess) {
    // The flag stays set through both downloads and the deck save. Each failure on the way clears
    // it so that the player can try again; on success CoroutineDungeonStart clears it once input
    // is switched off.
    if (m_bEnteringDungeon) return;
    m_bEnteringDungeon = true;
    const auto self = Handle<CUIDungeonTeam>(this);
    CUtils::EnsureDungeonTestBundles(
        SelectDungeonID(), CUtils::ReadyCallback([self, nSceneID, OnDeckSaveSuccess](bool ready) {
            if (!self) return;
            if (!ready) {
                self->m_bEnteringDungeon = false;
                return;
            }
            // The supporter's bundles are requested only after the dungeon's own are ready. The
            // deck is read at this moment and not when the button was pressed, so the supporter is
            // the one in the team now.
            CUtils::EnsureSupporterCharacterBundles(self->m_TeamSetting->CurrentCharacterDeck,
                                                    CUtils::ReadyCallback([self, nSceneID, OnDeckSaveSuccess](bool ok) {
                                                        if (!self) return;
                                                        if (!ok) {
                                                            self->m_bEnteringDungeon = false;
                                                            return;
                                                        }
                                                        self->DoDungeonStart(nSceneID, OnDeckSaveSuccess);
                                                    }));
        }));
}

void CUIDungeonTeam::DoDungeonStart(int nSceneID, std::function<void()> OnDeckSaveSuccess) {
    // On no window: the start goes on while the window closes.
    RunDetached(CoDoDungeonStart(Handle<CUIDungeonTeam>(this), nSceneID, std::move(OnDeckSaveSuccess)));
}

// Sends the decks that differ from m_TempCharacterDeck and tells whether the server now has them
// all. Having nothing to send counts as success; a window that is already gone counts as failure,
// because the decks to compare with went with it.
RoutineOf<bool> CUIDungeonTeam::CoSaveDecks(Handle<CUIDungeonTeam> window, bool requestLock) {
    if (!window) co_return false;
    CWebREQ_UserDeckUpdate request;
    request.UseRequestLock = requestLock;
    request.DeckList = CPlayer::Deck().GetModifiedDeckData(window->m_TempCharacterDeck);
    if (request.DeckList.empty()) {
        // Nothing differs from what the server last took, so no edit is owed any more.
        window->m_bUnsavedDecks = false;
        co_return true;
    }
    const auto sent = co_await CNetwork::Request(request);
    // The window may have closed during the request, so the handle is tested again before the
    // write. A failed save keeps the edits marked as unsaved.
    if (window) window->m_bUnsavedDecks = !sent.IsSucceeded();
    co_return sent.IsSucceeded();
}

Routine CUIDungeonTeam::CoDoDungeonStart(Handle<CUIDungeonTeam> window, int sceneID,
                                         std::function<void()> onDeckSaved) {
    // The start goes on if the window closes while the decks are saved: the battle is already on its way.
    const bool saved = co_await CoSaveDecks(window);
    // A battle must not start with a team that the server doesn't know, so a failed save ends the
    // start. Nothing has been spent at this point. The sweep treats the same failure differently,
    // because its request carries the deck.
    if (!saved) {
        if (window) window->m_bEnteringDungeon = false;
        co_return;
    }
    if (window) window->InitTempDeck();
    if (onDeckSaved) onDeckSaved();
    co_await CoroutineDungeonStart(window, sceneID);
}

// Works with or without the window: after each wait the handle is tested again, and what the
// battle needs comes from CPlayer. From the next step on input is off, so every way out of this
// coroutine must switch it on again, or the game stays unresponsive.
Routine CUIDungeonTeam::CoroutineDungeonStart(Handle<CUIDungeonTeam> window, int sceneID) {
    CUIManager& ui = CUIManager::Instance();
    ui.Interactable(false);
    // Switched-off input now does the work of the flag. Clearing it here means that no later exit
    // has to remember it.
    if (window) window->m_bEnteringDungeon = false;
    PlayUI("UI_Button_DungeonEnter");
    co_await WaitRealSeconds(PreStartSeconds);
    // Another request may still hold the network lock after the pause. The start request waits for
    // it to be released.
    co_await While([] { return CNetwork::Instance()->HttpGame().IsLock(); });

    // The dungeon is looked up by the player's current ID and not through the window, which may be
    // closed by now.
    const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(CPlayer::CurrentDungeonID);
    if (!dungeon) {
        ui.Interactable(true);
        co_return;
    }
    // A battle tutorial simulation turns into an exercise here, whichever button started it, so no
    // start request is sent. Its strengthened team can be built only while the window lives,
    // because the choices are toggles in it.
    if (CDungeonDataManager::IsBattleTutorialSimulation(dungeon)) {
        CPlayer::IsExerciseDungeon = true;
        if (window) window->BuildBattleTutorialTeam();
    }
    if (CPlayer::IsExerciseDungeon) {
        // The list is emptied first so that waves from an earlier battle can't stay. Tower floors
        // are then filled from the local tables; other dungeons go on with an empty list.
        CPlayer::CurrentDungeonSpawnList.clear();
        if (IsClimbingTower(dungeon->DungeonMode)) CPlayer::CurrentDungeonSpawnList = TowerSpawnList(dungeon->ID);
        CPlayer::Friends().RefreshRecommendSupporter = false;
        LoadBattleScene(sceneID);
        ui.Interactable(true);
        co_return;
    }

    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    if (deck) deck->CalcBattlePower(false);
    // The window's mode decides which request is sent. Once the window is closed, the mode in the
    // dungeon's table row takes its place.
    const auto mode =
        window && window->m_CurrentDungeonData ? window->m_CurrentDungeonData->DungeonMode : dungeon->DungeonMode;
    // Stays false when the data for a request is missing, such as no selected raid boss. In that
    // case nothing is sent, no scene is loaded and the player gets control back, just as after a
    // refusal.
    bool started = false;
    const WSDeckData record = deck ? deck->GetDeckData(false) : WSDeckData();
    const auto raid = CPlayer::Guild().m_RaidInfo;
    if (mode == DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS) {
        const auto boss = raid ? raid->m_SelectBoss : nullptr;
        if (boss && boss->m_GradeTemplet) {
            CWebREQ_GuildRaidSubStart request;
            request.Deck = record;
            request.ID = boss->m_GradeTemplet->ID;
            request.Grade = boss->m_GradeTemplet->Grade;
            started = bool(co_await CNetwork::Request(request));
        }
    } else if (mode == DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS) {
        if (const auto grade = raid ? raid->m_SelectMainBossGradeTemplet : nullptr) {
            CWebREQ_GuildRaidMainStart request;
            request.Deck = record;
            request.Grade = grade->Grade;
            started = bool(co_await CNetwork::Request(request));
        }
    } else if (mode == DUNGEON_MODE::DM_IRREGULAR_CHASE) {
        if (const auto irregular = CDataManager::GetDataClass<CIrregularData>()) {
            irregular->StartChaseBattle();
            CWebREQ_IrregularChaseStart request;
            request.BossUID = irregular->m_CurrentBossUID;
            request.Deck = record;
            started = bool(co_await CNetwork::Request(request));
        }
    } else {
        // Modes without a request of their own share this one. It takes the dungeon's ID from
        // CPlayer and sends no deck record from here, so it relies on the decks saved just before.
        const bool sideStory = window && window->m_eDungeonTeamType == DUNGEON_TEAM_TYPE::SideStory;
        started = bool(co_await CNetwork::ReqDungeonStart(CPlayer::CurrentDungeonID, sideStory, false));
    }
    // A refused or lost start leaves the windows usable again: the player stays in the window and may try again.
    if (started) LoadBattleScene(sceneID);
    ui.Interactable(true);
}

void CUIDungeonTeam::OnReqDungeonStart(int nSceneID) { LoadBattleScene(nSceneID); }

// Builds a temporary copy of each squad member, raised as the toggles say, and stores it by slot.
// The player's own characters are only read. What isn't raised is taken from the original, so with
// all toggles off the copies match their sources in level, stars and skills.
void CUIDungeonTeam::BuildBattleTutorialTeam() const {
    // The third mission object's toggles, in child order: the level, the skills and the transcendence.
    std::array<bool, 3> boosts{};
    // A missing mission object or too few toggles leave the remaining choices off, so the team is
    // then built with unchanged values instead of failing.
    if (m_MissionObjs.size() > 2 && m_MissionObjs[2]) {
        const auto toggles = m_MissionObjs[2]->GetComponentsInChildren<Toggle>(true);
        for (size_t i = 0; i < boosts.size() && i < toggles.size(); ++i) boosts[i] = toggles[i]->IsOn();
    }
    const auto [maxLevel, maxSkills, maxStar] = boosts;
    const Shared<CCharacterDeck> deck = CPlayer::Deck().CurrentCharacterDeck();
    if (!deck) return;

    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    for (size_t i = 0; i < deck->MemberList.size(); ++i) {
        const Shared<CCharacterData> source = inventory.GetCharacter(deck->MemberList[i]);
        // An empty slot or an unknown UID gets no copy, but the index still moves on, so the other
        // members keep their own slot numbers.
        if (!source) continue;
        const int basicStar = source->BasicStar();
        const int level =
            maxLevel ? uint8_t(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL))
                     : source->Level();
        // The step has to fit the level. At the raised level it is looked up by basic star,
        // element and level; if the table has no such row, the character's own step stays.
        int levelStep = source->LevelMaxStep();
        if (const auto step = maxLevel ? GrowthTables::Instance().GetCharacterMaxLevelTempletForLevel(
                                             basicStar, source->Element(), level)
                                       : nullptr)
            levelStep = step->Step;
        std::vector<uint8_t> skills = source->SkillManager().GetSkillLevelList();
        // The list is replaced by four entries at the cap for the character's basic star. With a
        // cap of 5 that gives {5, 5, 5, 5}; a fusion character with the fusion passive then gets a
        // fifth entry, here 2, so the passive must be added after this step.
        if (maxSkills) skills.assign(4, uint8_t(GrowthTables::Instance().GetSkillMaxLevelByBasicStar(basicStar)));
        if (source->IsFusion()) {
            if (const auto fusion = source->SkillManager().GetSkill(SKILL_TYPE::SKT_FUSION_PASSIVE))
                skills.push_back(maxSkills ? 2 : fusion->Level());
        }
        // The slot number added to CHARACTER_TEMP_UID gives each copy a UID of its own: slot 0
        // gets the base value and slot 2 the base plus 2. SourceUID below keeps the way back to
        // the real character.
        const Shared<CCharacterData> copy = MakeShared<CCharacterData>(
            CharacterSetup{.UID = CHARACTER_TEMP_UID + int64_t(i),
                           .ID = source->Templet->ID,
                           .Level = level,
                           .Star = maxStar ? GrowthTables::Instance().GetCharacterMaxTranscendentByBasicStar(basicStar)
                                           : source->Star(),
                           .SkillLevels = std::move(skills),
                           .TrustExp = source->m_nTrustExp,
                           .CostumeID = source->CostumeID,
                           .LevelMaxStep = levelStep,
                           .FusionCharID = source->FusionCharID,
                           .FusionLevel = maxSkills ? 5 : source->FusionLevel});
        copy->SourceUID = source->UID;
        copy->SetEquips(source->GetEquipItems());
        copy->SetAwakeningNodes(source->AwakeningNodeList);
        copy->ArchiveStatID = source->ArchiveStatID;
        // Equipment, awakening nodes and the archive stat are set after construction and all feed
        // the stats. The mark and the check must come after the last of them, and before the copy
        // is handed to the inventory.
        copy->SetStatDirty();
        copy->CheckStatDirty();
        inventory.SetTempCharacter(int(i), copy);
    }
}

// --- Sweep

Shared<CUIDisplayItem> CUIDungeonTeam::GetDisplayItem(const std::vector<Shared<CUIDisplayItem>>& items, int id) {
    // Returns the first item with this ID and skips empty entries. A null result means that the
    // reward holds no such item, which GetAddCount turns into 0.
    for (const auto& item : items)
        if (item && item->m_nTempletID == id) return item;
    return nullptr;
}

int CUIDungeonTeam::GetAddCount(const std::vector<Shared<CUIDisplayItem>>& items, int bonusRate, int id) {
    // The bonus raises the item's count, and the fraction is dropped. A rate of 50 on 3 pieces
    // gives 1.5 * 3 = 4.5, so 4 are counted.
    const auto item = GetDisplayItem(items, id);
    // In single precision, as the piece dungeon's own reward counts it.
    return item ? int(std::trunc((float(bonusRate) / 100.0f + 1.0f) * float(item->m_nCount))) : 0;
}

void CUIDungeonTeam::OnClickButtonSweep() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (!dungeon) return;
    if (IsNeedInventoryCheck() && CPlayer::ItemInventory().IsInventoryFull(true, 0, 0) &&
        dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL)
        return;
    // Despite its name this is the number of runs that the sweep makes: it multiplies the ticket
    // cost and is sent as the request's count. At a cost of 10 and 3 runs the check below asks for
    // 30 tickets.
    const int count = CRepeatBattleManager::RepeatMaxCount;
    if (!CheckEnterDungeonTicketChar(dungeon->GetRequireValue() * count, count, true)) return;

    std::vector<Shared<CUIDisplayItem>> overflow;
    if (dungeon->DungeonMode == DUNGEON_MODE::DM_CHAR_PIECE && dungeon->ID != 0) {
        const auto selection = CDungeonDataManager::Instance().GetPieceDungeonSelectData(dungeon->ID);
        const int rate = CBuffSystemManager::Instance().GetEnablePieceDungeonBonusRate();
        const auto items = CUtilUI::GetDisplayItemListFromRewardID(dungeon->PieceBonusID);
        // The normal pick comes first, then the rare ones, and the box shows the overflowing
        // pieces in this order.
        std::vector<int> ids{selection.m_NormalSelectID};
        ids.insert(ids.end(), selection.m_RareSelectIDList.begin(), selection.m_RareSelectIDList.end());
        for (const int id : ids) {
            // An ID of 0 stands for no pick. Characters whose pieces are already at the maximum
            // are left out as well, so this list holds only those that would pass it through the
            // sweep; CheckPieceState has its own question about the limit.
            if (id == 0 || CPlayer::IsMaxPiece(id)) continue;
            if (CPlayer::IsOverPieceAddCount(id, GetAddCount(items, rate, id)))
                if (const auto item = GetDisplayItem(items, id)) overflow.push_back(item);
        }
    }
    // Kept as one callable because it is used twice: at once when nothing overflows, or after a
    // yes in the box. The questions of CheckPieceState follow in both cases, and only then does
    // the sweep begin.
    const auto run =
        Guard([this] { CheckPieceState(Guard([this] { Run(SweepDungeonStart(Handle<CUIDungeonTeam>(this))); })); });
    if (overflow.empty()) return run();
    const Handle<CUIMessageBox> box = CUIManager::Instance().MessageBoxQuestion(
        Wording(GetML("SYS_PIECE_REWARD_LIMIT")), Wording(GetML("SYS_PIECE_REWARD_LIMIT_TOOLTIP_01")), [run](bool yes) {
            if (yes) run();
        });
    // The pieces that would pass their maximum are shown in the box.
    if (box) box->SetItem(overflow);
}

Routine CUIDungeonTeam::SweepDungeonStart(Handle<CUIDungeonTeam> window) {
    CUIManager& ui = CUIManager::Instance();
    // The lock holds through the save and the request, so the team can't change under them. Each
    // way out must release it; on the normal path ShowSweepEffect does that at its end.
    ui.LockWindows(true);
    // The sweep carries its own team, so it goes on after a refused save; that save's edits go out with the next.
    co_await CoSaveDecks(window);
    // The window or its dungeon may have gone while the save was waiting. Everything below reads
    // from them, so the sweep stops before any ticket is used.
    if (!window || !window->m_CurrentDungeonData) {
        ui.LockWindows(false);
        co_return;
    }
    window->InitTempDeck();
    window->NoteCurrentDungeon();

    const auto data = window->m_CurrentDungeonData;
    const Row<CDungeonTemplet> dungeon = window->CurrentDungeonTemplet();
    const int count = CRepeatBattleManager::RepeatMaxCount;
    CWebREQ_DungeonUseSweepTicket request;
    request.DungeonID = data->DungeonID;
    request.Count = count;
    request.DungeonMode = int(data->DungeonMode);
    // Only PvE group modes have levels; the others send 1.
    request.DungeonLevel = CDungeonDataManager::IsPve(data->DungeonMode) ? data->PveGroupLevel : 1;
    // The subtype goes into exactly one of two fields: the farming mode has its own, and the other
    // modes use DungeonSubMode. The expression on the left picks the field to write.
    const int subType = CExtension::GetPveInfoSubType(data);
    (data->DungeonMode == DUNGEON_MODE::DM_FARMING ? request.DungeonFarmingMode : request.DungeonSubMode) = subType;
    if (const auto deck = CPlayer::Deck().CurrentCharacterDeck()) request.Deck = deck->GetDeckData(true);
    if (dungeon && dungeon->IsPieceReward()) {
        const auto selection = CDungeonDataManager::Instance().GetPieceDungeonSelectData(data->DungeonID);
        request.MainPieceRewardSelectList = selection.m_RareSelectIDList;
        // A list that holds a single 0 means that no rare piece was chosen. The request expresses
        // the same thing by an empty list, so the placeholder isn't sent as a character's ID.
        if (request.MainPieceRewardSelectList == std::vector<int>{0}) request.MainPieceRewardSelectList.clear();
        request.SubPieceRewardSelectID = selection.m_NormalSelectID;
    }
    // The two fields belong together. IsInven is the opposite of the window's rule, so it is true
    // for exempt modes, and the number of equipment items is sent only when the rule applies.
    const bool inventoryRule = window->IsNeedInventoryCheck();
    request.IsInven = !inventoryRule;
    request.UsedInven = inventoryRule ? CPlayer::ItemInventory().GetInventoryEquipItemCount() : 0;

    const auto answer = co_await CNetwork::Request(request);
    if (!answer || !window) {
        // The service's own message has been shown; nothing was spent, and the window is usable again.
        ui.LockWindows(false);
        co_return;
    }

    const bool eventBoss = data->DungeonMode == DUNGEON_MODE::DM_EVENT_BOSS;
    if (eventBoss) {
        // Only an event boss sweep uses up the event boss's plays and earns its points.
        CEventBoss& boss = CPlayer::EventBoss();
        boss.DailyPlayCount += count;
        boss.TotalPointMine += boss.m_nSweepTotalPoint;
    }
    ui.UpdateTopMenuProperty();
    if (CDungeonDataManager::IsPve(data->DungeonMode))
        CDungeonDataManager::Instance().UpdateTopMenuDailyBonusCount(data->DungeonMode, subType);
    if (dungeon && dungeon->LimitCount > 0 && window->m_LimitCountObject && window->m_LimitCountText) {
        window->m_LimitCountObject->SetActive(true);
        // Shows what is left and not what is used: a limit of 5 with 2 clears reads 3/5.
        window->m_LimitCountText->SetText(
            Format("{0}/{1}", dungeon->LimitCount - data->ClearCountDaily, dungeon->LimitCount));
    }
    if (dungeon) {
        const auto top = ui.m_UITopMenu;
        window->UpdateTopMenu(dungeon->DungeonPlayMode, dungeon->DungeonMode,
                              !top || !top->GetNode()->IsActiveInTree());
    }
    window->RefreshGuideQuestGroup();

    co_await ui.GetUI<CUISweepRewardPopup>()->OpenSweep(count, *answer.Result(), eventBoss);
    // Both kinds of sweep pass this release after the reward popup. An event boss sweep then only
    // refreshes the menu and the team; the others take the lock again and hand it to
    // ShowSweepEffect.
    ui.LockWindows(false);
    if (!window) co_return;
    window->UpdateLimitCountUI(dungeon);
    if (eventBoss) {
        ui.UpdateTopMenuProperty();
        window->m_TeamSetting->OnClickTeam(CPlayer::Deck().CurrentCharacterDeckIndex);
    } else {
        ui.LockWindows(true);
        co_await ShowSweepEffect(window, answer->CUIDungenResultData);
    }
    // The festival's red dots and its dungeon page's daily count follow what the sweep used.
    if (const auto festival = ui.FindOpen<CUIZivodoMain>()) festival->NotiUpdate();
}

// Plays the level and experience effects after a sweep. It is entered with the windows locked and
// must release them on each way out, also when the window disappears during one of its waits.
Routine CUIDungeonTeam::ShowSweepEffect(Handle<CUIDungeonTeam> window, Shared<CUIDungenResultData> result) {
    CUIManager& ui = CUIManager::Instance();
    if (!result || !window) {
        ui.LockWindows(false);
        co_return;
    }
    // The account's level-up window comes first and is awaited, so the characters' effects don't
    // play behind it.
    if (result->m_nAddPlayerLevel > 0) {
        co_await ui.GetUI<CUILevelUpResult>()->Open(result->m_nAddPlayerLevel, false);
        if (!window) co_return ui.LockWindows(false);
    }
    ui.UpdateTopMenuProperty();
    if (const Row<CDungeonTemplet> dungeon = window->CurrentDungeonTemplet(); dungeon && !CPlayer::IsExerciseDungeon)
        window->SetTicketData(dungeon->RequireTicket, dungeon->GetRequireValue());

    const auto deck = window->m_TeamSetting->CurrentCharacterDeck;
    const auto row = window->m_TeamSetting->m_TeamSettingCharacterItem;
    // Plays one kind of effect on the slots whose character gained something. Empty slots have UID
    // 0 and are skipped, as are characters without a gain in the map. The references it captures
    // live in this coroutine, so it must not be kept beyond it.
    const auto playOn = [&](const OrderedMap<int64_t, int>& gains, bool level) {
        if (!deck) return;
        for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot) {
            const int64_t uid = deck->GetCharacter(slot);
            if (uid == 0 || gains.ValueOr(uid) <= 0) continue;
            level ? row->ShowLvUpEffect(slot) : row->ShowExpUpEffect(slot);
        }
    };
    playOn(result->m_CharacterAddExps, false);
    co_await WaitSeconds(SweepEffectSeconds);
    if (!window) co_return ui.LockWindows(false);
    playOn(result->m_CharacterAddLevel, true);
    co_await WaitSeconds(SweepEffectSeconds);
    // Selecting the current team again comes last, after both effects have had their time, so that
    // it doesn't cut them short.
    if (window) window->m_TeamSetting->OnClickTeam(CPlayer::Deck().CurrentCharacterDeckIndex);
    ui.LockWindows(false);
}

// --- Repeat series and automatic continuation

void CUIDungeonTeam::OnClickRepectBattleBtn() {
    if (!CExtension::GetIsEnableRepeatBattle(m_CurrentDungeonData, true)) return;
    // A guild dungeon has a condition of its own on top of the general one, and without guild data
    // it counts as not met. The popup opens only after both.
    if (m_CurrentDungeonData->DungeonMode == DUNGEON_MODE::DM_GUILD_DUNGEON) {
        const auto guild = CPlayer::Guild().m_MyGuildInfo;
        if (!guild || !guild->GetIsEnableGuildDungeonSweep(m_CurrentDungeonData->DungeonID, false))
            return Message("SYS_GUILD_DUNGEON_SWEEP_CONDITION_DESC_02");
    }
    OpenRepeatBattlePopup(REPEATBATTLE_TAB_TYPE::REPEAT_BATTLE, m_CurrentDungeonData->DungeonID);
}

void CUIDungeonTeam::OnBtnAutoBattleOption() {
    if (m_eDungeonTeamType == DUNGEON_TEAM_TYPE::Remains) return Message("SYS_BATTLE_REPEAT_CONDITION_04");
    // The arena comes before the test for dungeon data because it has none to offer: it opens the
    // page with 0 as the dungeon's ID.
    if (m_eDungeonTeamType == DUNGEON_TEAM_TYPE::PVPAttack)
        return OpenRepeatBattlePopup(REPEATBATTLE_TAB_TYPE::AUTO_BATTLE, 0);
    if (!m_CurrentDungeonData) return;
    if (CDungeonDataManager::IsBattleTutorialArea(m_CurrentDungeonData->AreaID))
        return Message("SYS_BATTLE_REPEAT_CONDITION_04");
    // An event challenge opens the automatic battle page without its dungeon's ID, in the same way
    // as the arena does.
    const bool challenge = m_CurrentDungeonData->DungeonMode == DUNGEON_MODE::DM_EVENT_CHALLENGE;
    OpenRepeatBattlePopup(REPEATBATTLE_TAB_TYPE::AUTO_BATTLE, challenge ? 0 : m_CurrentDungeonData->DungeonID);
}

void CUIDungeonTeam::OpenRepeatBattlePopup(REPEATBATTLE_TAB_TYPE page, int dungeonID) {
    const auto popup = CUIManager::Instance().GetUI<CUIRepeatBattleSettingPopup>();
    if (!popup) return;
    const auto result = popup->Open(page, dungeonID);
    // The arena sets its automatic battle there and asks for nothing back.
    if (m_eDungeonTeamType == DUNGEON_TEAM_TYPE::PVPAttack) return;
    Run(CoRepeatBattleChoice(Handle<CUIDungeonTeam>(this), result));
}

Routine CUIDungeonTeam::CoRepeatBattleChoice(Handle<CUIDungeonTeam> window, Shared<WindowResult<int>> result) {
    // The popup answers with a number: 2 starts the sweep, 1 starts the repeat series, and
    // anything else leaves the window as it is. Both buttons' methods run their own checks, so
    // none are made here.
    const int choice = co_await result;
    if (!window) co_return;
    if (choice == 2)
        window->OnClickButtonSweep();
    else if (choice == 1)
        window->OnClickButtonRepectStartBattle();
}

void CUIDungeonTeam::OnClickButtonRepectStartBattle() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (!dungeon) return;
    if (IsNeedInventoryCheck() && CPlayer::ItemInventory().IsInventoryFull(true, 0, 0) &&
        dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL)
        return;
    // The number of battles in the series, which the popup has set by now. Outside the towers the
    // same dungeon is repeated, so its cost is simply multiplied.
    const int count = CRepeatBattleManager::RepeatMaxCount;
    int need = dungeon->GetRequireValue() * count;
    if (const auto group = IsClimbingTower(dungeon->DungeonMode)
                               ? DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeon->ID)
                               : nullptr) {
        // A series climbs the tower: each floor costs its own.
        need = 0;
        for (const auto& other : DungeonGroupTables::Instance().GetDungeonPVETemplets(group->DungeonMode)) {
            if (other->DungeonSubMode != group->DungeonSubMode) continue;
            // The range starts with the chosen floor and has one level for each battle. From level
            // 10 with 3 battles, the floors 10, 11 and 12 are added up and 13 is left out. Near
            // the top fewer floors exist, and only those are paid for.
            if (other->Level < group->Level || other->Level >= group->Level + count) continue;
            if (const auto floor = StageTables::Instance().GetDungeonTemplet(other->DungeonID))
                need += floor->GetRequireValue();
        }
    }
    if (!CheckTeamEnable(true) || !CheckEnterDungeonTicketChar(need, count, false)) return;
    // The series is set up only inside the callback, so a no in one of the boxes leaves the repeat
    // state untouched. The counter and the collected rewards are reset before DungeonStart, or the
    // new series would go on with those of the last one.
    CheckPieceState(Guard([this, dungeon] {
        NoteCurrentDungeon();
        CRepeatBattleManager::IsRepeatBattle = true;
        CRepeatBattleManager::CurrentRepeatCount = 0;
        CRepeatBattleManager::SetDevicePref(CRepeatBattleManager::KEY_SHOW_SLEEP_MODE, 0);
        if (const auto rewards = CRepeatBattleManager::RepeatRewardInfosList) rewards->clear();
        DungeonStart(dungeon->SceneID);
    }));
}

// Makes the checks of the start button and of LocalStart in advance, so the settings popup doesn't
// open for a battle that can't begin. It starts nothing itself, but a failing check still shows
// its message or purchase popup. Dungeons outside the story modes are refused silently.
bool CUIDungeonTeam::CheckAutoContinueDungeonEnter() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (!dungeon || !CExtension::IsStoryAutoContinueModes(dungeon->DungeonMode)) return false;
    if (!CheckTeamEnable(true)) return false;
    const auto full = [] { return CPlayer::ItemInventory().IsInventoryFull(true, 0, 0); };
    if (IsNeedInventoryCheck() && dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL && full()) return false;
    if (dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_TUTORIAL &&
        !CDungeonDataManager::IsBattleTutorialSimulation(dungeon) && full())
        return false;
    if (!CheckEnterDungeonTicketChar(dungeon->GetRequireValue(), 0, false)) return false;
    return !TutorialVetoesTeam(dungeon->ID);
}

void CUIDungeonTeam::OnClickAutoContinueBattle() {
    if (m_bAutoContinueContentLock || !CheckAutoContinueDungeonEnter()) return;
    const int dungeonID = SelectDungeonID();
    if (CUtils::CheckDownloadedScene(dungeonID))
        return CUtils::EnsureDungeonTestBundles(dungeonID,
                                                CUtils::ReadyAction(Guard([this] { DoOnClickAutoContinueBattle(); })));
    // When the scene has to be fetched first, the whole button press is repeated afterwards,
    // checks included, because tickets and team may have changed in the meantime.
    CUtils::EnsureDungeonScene(dungeonID, CUtils::ReadyAction(Guard([this] { OnClickAutoContinueBattle(); })));
}

void CUIDungeonTeam::DoOnClickAutoContinueBattle() { Run(CoAutoContinueBattle()); }

Routine CUIDungeonTeam::CoAutoContinueBattle() {
    // The series starts with this stage, so it counts among those to play. A yes presses the start button.
    if (!co_await CUIManager::Instance().GetUI<CUIAutoContinueBattleSettingPopup>()->Open(SelectDungeonID(), false))
        co_return;
    // The normal start is used on purpose: it repeats the checks after the popup and sets
    // m_bEnteringDungeon, so the automatic series needs no start path of its own.
    OnClickButtonStartBattle();
}

// --- Tickets

void CUIDungeonTeam::OnClickRestoreTicket() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    // Without a product to sell there is no way to restore tickets, so the player only learns that
    // the entry failed.
    if (m_TicketProductList.empty() || !dungeon) return Message("SYS_DUNGEON_ENTER_FAIL");
    const TICKET_TYPE ticket = dungeon->RequireTicket;
    CUIManager::Instance().GetUI<CUIBuyTicketPopup>()->Open(ticket, Guard([this, ticket] {
                                                                // The dungeon is read again when the popup reports
                                                                // back, as another one may be selected by then. The
                                                                // ticket type stays the one that the popup was
                                                                // opened for.
                                                                if (const auto current = CurrentDungeonTemplet())
                                                                    SetTicketData(ticket, current->GetRequireValue());
                                                            }));
}

void CUIDungeonTeam::ReqBuyTicket(Shared<CShopProductData> data, bool oK) {
    if (!oK || !data || !data->Templet) return;
    // Too few crystals are noticed before anything is sent. A declined or incomplete offer ends
    // one line earlier and without a message.
    if (!CPlayer::IsEnoughCrystal(data->Templet->PriceValue)) return Message("SYS_NOT_ENOUGH_ASSET");
    CWebREQ_ShopBuy request;
    request.ProductID = data->Templet->ID;
    request.BuyCount = 1;
    request.SelectIndex = 0;
    CNetwork::RequestShopBuy(request, Guard([this](Shared<CWebRES_ShopBuy> answer) {
                                 // The success message needs both an answer and a ticket in it.
                                 // The ticket display and the shop data below are refreshed in
                                 // either case, so the window shows the real state after a failure
                                 // too.
                                 if (answer && answer->GetTicket) {
                                     CUIManager::Instance().UpdateTopMenuProperty();
                                     CUIManager::Instance().SimpleMessageWithSound(
                                         Format(GetML("SYS_TICKET_RESTORE_COMPLETE"), TicketName), "UI_Buy_Item_01");
                                 }
                                 if (const auto dungeon = CurrentDungeonTemplet())
                                     SetTicketData(dungeon->RequireTicket, dungeon->GetRequireValue());
                                 CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, true);
                             }));
}

void CUIDungeonTeam::RefreshStartButtonByTopmenuCharge() {
    if (m_TicketProductList.empty() || !m_TicketProductList.front()->Templet) return;
    // The ticket type is taken from the first product on offer, so nothing is redrawn when there
    // is no product. The cost is the one the window already holds, as a top menu purchase changes
    // only the amount owned.
    SetTicketData(TICKET_TYPE(m_TicketProductList.front()->Templet->ProductGoodsID), m_nRequireValue);
}
