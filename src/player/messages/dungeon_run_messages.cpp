/*
 * Carries a dungeon run from start to pay-out, and pays sweeps and tower skips that involve no
 * fight. A start stores the spawns and the borrowed supporter; a completion or sweep then passes
 * its reward through RunPayOut, which compares the player before and after to build the result
 * data and the task contents. Order matters throughout: old levels, experience and piece counts
 * must be read before the reward overwrites them, and the tasks are fed once their contents are
 * filled. The OnError handlers take the error codes of their own range and leave the rest to the
 * base class.
 */
#include "player/messages/dungeon_run_messages.h"

#include "base/format.h"
#include "base/numeric.h"
#include "battle/rules/battle_manager.h"
#include "features/archive/archive_manager.h"
#include "features/friends/friend_messages.h"
#include "features/friends/friends.h"
#include "features/irregular/infiltrate.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "features/remains/remains_data_manager.h"
#include "features/shop/model/condition_package_checker.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "foundation/system_string.h"
#include "foundation/text.h"
#include "net/account/login_messages.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/contents/adventure_license.h"
#include "player/items/item_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"
#include "player/ticket_manager.h"
#include "player/user/user_messages.h"
#include "scenes/scene_manager.h"
#include "ui/event_dungeons/event_boss_dungeon.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"

#include <fmt/format.h>
#include <algorithm>
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "features/events/total_event_manager.h"
#include "features/guild/guild.h"

namespace {

/// Pays a run out, and gathers what that changed for the result window and the missions.
class RunPayOut {
public:
    // UserExp and the character values are new totals, not gains, so they are set and not added. A
    // UserExp of 0 leaves the player's experience alone, and characters the player does not own
    // are skipped.
    void PayExperience(const WSRewardData& reward) {
        if (reward.UserExp > 0) CPlayer::SetUserExp(reward.UserExp);
        for (const auto& [uid, exp] : reward.CharExpList) {
            if (const auto character = CPlayer::CharacterInventory().GetCharacter(AnswerSteps::ParseUID(uid)))
                Grow(character, exp);
        }
    }

    void PayPieces(const WSRewardData& reward) {
        for (const WSCharacterPieceData& piece : reward.PieceList) {
            // The old count must be read before CreateCharacterPiece changes it, since the result
            // data keeps the count from before the reward.
            m_Result->m_PrevCharacterPieces.emplace(piece.CharID,
                                                    CPlayer::CharacterInventory().GetPieceCount(piece.CharID));
            CPlayer::CharacterInventory().CreateCharacterPiece(piece);
        }
    }

    /// Tells the server of a new player level, and gives the result.
    Shared<CUIDungenResultData> Finish() {
        // Both gains are measured against the values taken when this object was built, so Finish
        // must come after PayExperience. Going from level 10 to 12 gives 2 here, and the report
        // below carries Level 12 and PrevLevel 10.
        m_Result->m_nAddPlayerLevel = CPlayer::UserLevel() - m_PlayerLevel;
        m_Result->m_nPlayerAddExp = WrappingSub(CPlayer::UserExp(), m_PlayerExp);
        // A pay-out can happen with no battle manager alive; the kill list then keeps its default.
        if (!CBattleManager::IsNull()) m_Result->m_KillMonsters = CBattleManager::Instance()->KillEnemyList();

        if (m_Result->m_nAddPlayerLevel > 0) {
            CWebREQ_UserLevelUp report;
            report.Level = CPlayer::UserLevel();
            report.PrevLevel = m_PlayerLevel;
            // Nothing waits for this answer; the empty callback drops it.
            CNetwork::Request(report, [](Shared<CWebRES_UserLevelUp>) {});
        }
        return m_Result;
    }

    // Public because the callers add the dungeon, assets and tickets to what Grow has gathered,
    // and then feed it themselves.
    CTaskContents Tasks;

private:
    void Grow(const Shared<CCharacterData>& character, int exp) {
        // Must be read before SetExp, which can raise the level. A character in the synchro room
        // is measured by its m_byRealLevel and not by Level().
        const int previous =
            CPlayer::CharacterInventory().InSynchroRoom(character) ? character->m_byRealLevel : character->Level();
        // The argument is the new total, so the gain is the difference from the old one: 1200 over
        // 1000 stores 200. After SetExp the difference would be gone.
        m_Result->m_CharacterAddExps[character->UID] = WrappingSub(exp, character->Exp());
        character->SetExp(exp);
        m_Result->m_CharacterAddLevel[character->UID] = character->Level() - previous;
        if (character->Level() > previous) AnswerSteps::CheckDefenceDeck(character->UID);

        Tasks.CharacterList.push_back(character);
        Tasks.CharacterPrevLevlDic.emplace(character->UID, previous);
    }

    // These initializers take the snapshot at construction, so a RunPayOut has to be created
    // before any player experience is set.
    int m_PlayerLevel = CPlayer::UserLevel();
    int m_PlayerExp = CPlayer::UserExp();
    Shared<CUIDungenResultData> m_Result = MakeShared<CUIDungenResultData>();
};

/// A blank record stands in for an unknown dungeon, so that the player is still paid.
const CDungeonTemplet& DungeonOfRun(int id) {
    // The returned reference outlives the local pointer, so it relies on the tables keeping their
    // records. The blank below is static for the same reason.
    if (const auto dungeon = StageTables::Instance().GetDungeonTemplet(id)) return *dungeon;

    CDebug::LogWarningFormat("The answer names a dungeon that has no record: {0}", id);
    static const CDungeonTemplet blank{};
    return blank;
}

bool IsStoryOnly(const CDungeonTemplet& dungeon) { return dungeon.DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO; }

// True only for the four listed modes, and only while the event manager's daily mission check is
// on.
bool CountsAsEventClear(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    if (!IsAnyOf(mode, DM_NORMAL, DM_RAID_1, DM_RAID_2, DM_CHAR_PIECE)) return false;

    return CTotalEventManager::Instance().GetIsCheckDailyMission();
}

void PayGuildMedal(const WSRewardData& reward) {
    if (!reward.GuildMedal.empty()) CPlayer::Guild().SetGuildMedal(reward.GuildMedal.front());
}

// The ticket is stored first and the ticket manager initialized afterwards, so that it starts from
// the new state. The returned change is what the tasks need; without a ticket in the answer
// neither step happens.
std::optional<WSTicketData> SpendRunTicket(const std::optional<WSTicketData>& ticket) {
    if (!ticket) return std::nullopt;

    const auto change = CPlayer::SetTicket(*ticket);
    CTicketManager::Instance()->Initialize();
    return change;
}

// Feeds a single clear with no reward attached. FeedUnpaidRun passes a count of -1 for a failed
// run.
void FeedClear(int dungeonID, int clearCount, DUNGEON_MODE mode = {}) {
    CTaskContents tasks;
    tasks.CurrentDungeonID = dungeonID;
    tasks.ClearCount = clearCount;
    tasks.DungeonMode = mode;
    AnswerSteps::FeedTasks(tasks);
}

/// The tower's window has shown the player its waves beforehand.
void CheckTowerSpawns(int dungeonID, const OrderedMap<uint8_t, std::vector<int>>& spawns) {
    // Only reports differences and never stops the start. A dungeon without known waves is passed
    // over, and so is a wave the server did not send; shown 1,2 against sent 1,3 is logged.
    const auto* known = CDungeonDataManager::Instance().GetTowerSpawInDataList(dungeonID);
    if (!known) return;

    for (const auto& waves : *known) {
        for (const auto& [wave, shown] : waves) {
            const std::vector<int>* sent = spawns.Find(wave);
            if (!sent || *sent == shown) continue;
            CDebug::LogErrorFormat("스폰 불일치. DungeonID : {0}, towerInfo : [{1}] dungeonStart : [{2}]", dungeonID,
                                   fmt::to_string(fmt::join(shown, ",")), fmt::to_string(fmt::join(*sent, ",")));
        }
    }
}

void RecordClear(const CDungeonTemplet& dungeon, const CWebREQ_DungeonComplete& asked,
                 const CWebRES_DungeonComplete& answer) {
    // At most one of these branches runs. The story-only test belongs to the remains condition, so
    // a remains stage without a battle offers no artifacts.
    if (dungeon.DungeonMode == DUNGEON_MODE::DM_IRREGULAR_INFILTRATE) {
        CPlayer::Infiltrate().ClearSelectedNode();
    } else if (dungeon.DungeonMode == DUNGEON_MODE::DM_EVENT) {
        CArchiveManager::Instance().AddArchiveEventDungeon(dungeon.AreaID, dungeon.ID);
    } else if (dungeon.DungeonMode == DUNGEON_MODE::DM_REMAINS && !IsStoryOnly(dungeon)) {
        std::vector<WSArtifactData> offered;
        for (const int id : answer.SelectArtifactList) {
            // IDs of 0 or below are dropped: 5, 0, 7 offers 5 and 7. The clear is set below even
            // when nothing is left to offer.
            if (id > 0) offered.push_back({.ArtifactID = id});
        }
        CPveRemainsDataManager::Instance().SetBattleClear(std::move(offered));
    }
    AnswerSteps::RecordEvent(Format("Clear_stage_{0}", asked.DungeonID));

    // The progress already holds this clear, so a count of 1 is the first.
    const auto progress = CDungeonDataManager::Instance().GetDungeonData(asked.DungeonID);
    // Each mission entry equal to 1 is a star: 1, 0, 1 gives 2 and the event "Get_stage_2star_"
    // followed by the dungeon ID.
    const int stars = int(std::ranges::count(asked.CompleteMissionList, 1));
    if (progress && progress->ClearCount == 1 && stars > 0)
        AnswerSteps::RecordEvent(Format("Get_stage_{0}star_{1}", stars, asked.DungeonID));

    // An ID of 0 marks a record that belongs to no real dungeon, which must not enter the clear
    // history.
    if (dungeon.ID != 0) CPlayer::UserHistoryInfo.UpdateDungeonClearHistory(&dungeon);
}

void CountAdventureEntry(int remainHP) {
    const CAdventureLicense& license = CPlayer::AdventureLicense();
    const auto selected = license.m_SelectDungeonTemplet;
    // Without a selected dungeon, or without an entry for it, only the characters' play counts
    // below go up. The caller runs this for won and lost runs alike.
    if (const auto state = selected ? license.GetDungeonInfo(selected->ID) : nullptr) {
        ++state->m_nEnterCount;
        state->m_nRemainHP = remainHP;
    }

    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    if (!deck) return;
    for (const int64_t uid : deck->AvailableMemberList()) {
        if (const auto character = CPlayer::CharacterInventory().GetCharacter(uid)) ++character->AdventurePlayCount;
    }
}

/// What the first character of the reward turned into. A first-clear reward that has one goes before the total.
CHARACTER_EXPANSION_REWARD_TYPE GrowthResultOf(const std::vector<WSRewardData>& rewards) {
    // The order of the two types decides: a first-clear reward without growth results falls
    // through to the total, and if neither has any the answer is CRE_NONE.
    for (const REWARD_TYPE type : {REWARD_TYPE::RT_FIRST, REWARD_TYPE::RT_TOTAL}) {
        const WSRewardData* reward = FindReward(rewards, type);
        if (reward && !reward->CharGrowthResultList.empty()) return reward->CharGrowthResultList.front().RewardType;
    }
    return CHARACTER_EXPANSION_REWARD_TYPE::CRE_NONE;
}

// Handles runs that brought neither a reward nor license experience. A tutorial or story-only
// clear counts as 1 and a failure as -1; a run that ended in another way feeds at most its ticket
// change, and that only in adventure license modes.
void FeedUnpaidRun(int dungeonID, const CDungeonTemplet& dungeon, const CWebREQ_DungeonComplete& asked,
                   const std::optional<WSTicketData>& ticketChange) {
    const bool cleared = asked.IsClear == 1;
    if (cleared && dungeon.DungeonMode == DUNGEON_MODE::DM_TUTORIAL) FeedClear(dungeonID, 1);
    if (FINISH_TYPE(asked.FinishType) == FINISH_TYPE::FAIL) FeedClear(dungeonID, -1);
    if (ticketChange && CExtension::IsAdventureLicenseMode(dungeon.DungeonMode)) {
        CTaskContents tasks;
        tasks.SetTicket(ticketChange);
        AnswerSteps::FeedTasks(tasks);
    }
    if (cleared && IsStoryOnly(dungeon)) FeedClear(dungeonID, 1, dungeon.DungeonMode);
}

void NotifyAndLeaveForLobby(const std::string& message) {
    // The move to the lobby hangs on the message's button, so the player can read the text first.
    CUIMessageBox::NotifyMessage(message)->SetButton([](bool) { CUIManager::MoveWindow(MENU_STATE::LOBBY); });
}

}  // namespace

void CWebRES_DungeonStart::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_DungeonStart>();

    // The answer sends a list of maps; they are merged into one map keyed by wave, the form both
    // the tower check and the battle's spawn list use.
    OrderedMap<uint8_t, std::vector<int>> spawns;
    for (const auto& waves : SpawnList) {
        for (const auto& wave : waves) spawns.insert(wave);
    }
    CPlayer::Deck().DungeonStartBattlePower = asked.Deck.BattlePower;
    // Has to run before the next line, which moves the spawns away.
    CheckTowerSpawns(asked.DungeonID, spawns);
    CPlayer::CurrentDungeonSpawnList = std::move(spawns);

    // A supporter record with a CharUID of 0 means that none was borrowed, just as a missing
    // record does.
    const bool borrowed = Supporter && Supporter->CharUID != 0;
    if (borrowed) CPlayer::CharacterInventory().CreateCharacterSupporter(*Supporter, SupporterItemList);
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    // A deck that still names a supporter also calls for new recommendations, even if the answer
    // brought none.
    if (borrowed || (deck && deck->SupporterCharUID != 0)) CPlayer::Friends().RefreshRecommendSupporter = true;

    AnswerSteps::RecordEvent(Format("Start_stage_{0}", asked.DungeonID));
}

bool CWebRES_DungeonStart::OnError(const CWebRequestBase& request) {
    using enum SYSTEM_LOG;
    // Codes outside the start range go to the base handler. Inside the range, each path makes the
    // interface interactable again, at once or when the follow-up request is answered, or the
    // screen would stay locked.
    if (!AnswerSteps::IsBetween(ErrorCode(), SL_DUNGEON_START_1, SL_DUNGEON_START_35))
        return CWebResponseBase::OnError(request);

    if (ErrorCode() == SL_DUNGEON_START_21) {
        // The supporter has changed. First ask for it anew if it is a friend's, or else clear the supporters and ask
        // for new recommendations; when that is answered, refresh the team window and say so.
        const auto refreshed = [](const auto&) {
            CUIManager& ui = CUIManager::Instance();
            ui.Interactable(true);
            const Handle<CUIWindow> sub = ui.GetCurrentUsedSubWindow();
            // The team window may have been closed by the time the answer comes, so each step to
            // it is checked; the message is shown either way.
            if (const auto team = sub ? sub->GetComponent<CUIDungeonTeam>() : nullptr) team->UpdateUI();
            ui.SimpleCommonMessage(GetML("SYS_STORY_TEAM_SUPPORT_CHANGE_MES"));
        };
        const std::string& owner = request.As<CWebREQ_DungeonStart>().SupporterUserUID;
        // An empty or unreadable UID becomes 0, which then goes through the friend lookup like any
        // other; if no friend is found, new recommendations are requested.
        const int64_t ownerUID = owner.empty() ? 0 : ParseInt64(owner).value_or(0);
        CFriends& friends = CPlayer::Friends();
        if (friends.GetFriendData(ownerUID, FRIEND_TYPE::FRIEND)) {
            CWebREQ_FriendSupporterInfo ask;
            ask.UserUID = owner;
            CNetwork::Request(std::move(ask), refreshed);
        } else {
            friends.ClearSupporter();
            CNetwork::Request(CWebREQ_FriendSupporterRecommendList(), refreshed);
        }
    } else {
        CUIManager::Instance().Interactable(true);
        CUIMessageBox::NotifyMessage(GetML(CSystemString::SYS_DUNGEON_ENTER_FAIL));
    }
    return true;
}

void CWebRES_DungeonComplete::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_DungeonComplete>();
    const CDungeonTemplet& dungeon = DungeonOfRun(DungeonID);
    // Created before anything is paid, because its construction records the player's old level and
    // experience.
    RunPayOut payOut;

    if (const auto deck = CPlayer::Deck().CurrentCharacterDeck(); deck && deck->SupporterUserUID != 0) {
        // A friend's supporter rests for a while after each battle.
        if (const auto lender = CPlayer::Friends().GetFriendData(deck->SupporterUserUID, FRIEND_TYPE::FRIEND)) {
            const auto rest = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::FRIEND_POINT_SUPPORT_COOL_TIME);
            // The rest ends at server time plus the configured minutes: a value of 30 at 12:00
            // gives 12:30. Without a config entry it is 0 minutes, so the supporter is free from
            // now on.
            lender->SupporterUseEnableTime = CPlayer::ServerTime_RealTime().AddMinutes(rest ? rest->Value : 0);
        }
    }

    if (asked.IsClear == 1) {
        RecordClear(dungeon, asked, *this);
    } else {
        AnswerSteps::RecordEvent(Format("Fail_stage_{0}", asked.DungeonID));
    }

    // Settled before the early return below, so that a run without a reward still updates its
    // ticket.
    const auto ticketChange = SpendRunTicket(Ticket);
    if (const auto* bonus = FindReward(RewardList, REWARD_TYPE::RT_EVENT_DUNGEON_CHALLENGE_FIRST_RANK_BONUS)) {
        CDungeonDataManager::Instance().m_ChallengeRewardData = *bonus;
    }
    if (CExtension::IsAdventureLicenseMode(dungeon.DungeonMode)) CountAdventureEntry(asked.RemainHP);

    // The answer holds the license's new total, so 650 over a stored 500 counts as growth. Growth
    // alone is enough to take the paid path, which is why the reward is checked for null again and
    // again below.
    const bool licenseGrew = AdventureInfo && AdventureInfo->Exp > CPlayer::AdventureLicense().m_nEXP;
    const WSRewardData* reward = FindReward(RewardList);
    if (!reward && !licenseGrew) {
        FeedUnpaidRun(DungeonID, dungeon, asked, ticketChange);
        // Leaves an empty result instead of none. The leading :: is needed because the member of
        // the same name hides the type.
        CUIDungenResultData = MakeShared<::CUIDungenResultData>();
        return;
    }

    CTaskContents& tasks = payOut.Tasks;
    if (reward) {
        // Levels have to be captured before the new characters are created. Grow later adds the
        // old levels of the characters that gained experience to the same dictionary.
        tasks.CharacterPrevLevlDic = CContentTaskManager::CaptureCharacterLevels(reward->CharList);
        payOut.PayExperience(*reward);
        tasks.GetCharacterList = CPlayer::CharacterInventory().CreateCharacters(reward->CharList);
        for (const auto& character : tasks.GetCharacterList)
            CConditionPackageChecker::Instance().CheckPackageShowLobbyCharacterGet(character->ID());
        payOut.PayPieces(*reward);
        CPlayer::ItemInventory().CreateItems(reward->ItemList);
    }

    // Comes after experience and pieces, because Finish compares the player's present state with
    // the snapshot. The lines below then add license, growth and asset details to the same result.
    CUIDungenResultData = payOut.Finish();
    if (reward) PayGuildMedal(*reward);
    CUIDungenResultData->m_AdventureLicenseData = AdventureInfo;
    CUIDungenResultData->m_eCharacterGrowthRewardResultType = GrowthResultOf(RewardList);
    if (reward) tasks.SetAsset(CPlayer::SetAssetList(reward->AssetList));

    // A run that pays counts as a clear, however it ended.
    tasks.CurrentDungeonID = DungeonID;
    tasks.ClearCount = 1;
    tasks.DungeonMode = dungeon.DungeonMode;
    // The first entry becomes 1 or 0, and a story-only stage gives 0 whatever its mode. The
    // automatic clear entries pass on the request's AutoClear unchanged.
    tasks.CustomTask = {
        {CONTENT_TASK_TYPE::CTT_EVENT_CLEAR_CONTENT, !IsStoryOnly(dungeon) && CountsAsEventClear(dungeon.DungeonMode)},
        {CONTENT_TASK_TYPE::CTT_BATTLE_FULL_AUTO_CLEAR, asked.AutoClear},
        {CONTENT_TASK_TYPE::CTT_DMRAID1_FULL_AUTO_CLEAR_LEVEL_OVER, asked.AutoClear},
        {CONTENT_TASK_TYPE::CTT_DMRAID2_FULL_AUTO_CLEAR_LEVEL_OVER, asked.AutoClear},
        {CONTENT_TASK_TYPE::CTT_BATTLE_CLEAR_TURN, asked.ClearTurn}};
    tasks.SetTicket(ticketChange);
    // The level is looked up by the new experience total, and only if the license grew; otherwise
    // AdventureLicenseLevelID keeps its default.
    if (const auto level =
            licenseGrew ? ChallengeTables::Instance().GetAdventureLevelTempletByEXP(AdventureInfo->Exp) : nullptr) {
        tasks.AdventureLicenseLevelID = level->ID;
    }
    // Works on the filled task contents, so it has to follow the character steps and precede the
    // feeding.
    CContentTaskManager::AddCharacterLevelMission(tasks);
    AnswerSteps::FeedTasks(tasks);

    if (dungeon.DungeonMode == DUNGEON_MODE::DM_IRREGULAR_INFILTRATE)
        CPlayer::Infiltrate().DeleteItem(asked.UseItemList);
}

bool CWebRES_DungeonComplete::OnError(const CWebRequestBase& request) {
    using enum SYSTEM_LOG;
    const SYSTEM_LOG error = ErrorCode();
    // As with the start, only this message's own range is handled here; other codes go to the base
    // class.
    if (!AnswerSteps::IsBetween(error, SL_DUNGEON_COMPLETE_1, SL_DUNGEON_COMPLETE_59))
        return CWebResponseBase::OnError(request);

    if (error == SL_DUNGEON_COMPLETE_28) {
        // This code neither shows a message nor leaves the scene; it only pings the server and
        // ignores the answer.
        CNetwork::Request(CWebREQ_Ping(), [](Shared<CWebRES_Ping>) {});
    } else if (error == SL_DUNGEON_COMPLETE_30 || error == SL_DUNGEON_COMPLETE_33) {
        NotifyAndLeaveForLobby(GetML("SYS_EVENT_DUNGEON_PERIOD_END"));
    } else if (AnswerSteps::IsBetween(error, SL_DUNGEON_COMPLETE_38, SL_DUNGEON_COMPLETE_40)) {
        CDebug::LogFormat("[{0}] Intro로 이동됨", error);
        // These three codes restart through the scene manager, where the other messages lead to
        // the lobby.
        CSceneManager::Instance().Restart(true);
    } else if (error == SL_DUNGEON_COMPLETE_43) {
        NotifyAndLeaveForLobby(CUIEventBossDungeon::GetExpiredString());
    } else {
        NotifyAndLeaveForLobby(GetML("SYS_BADREQUEST_MSG"));
    }
    return true;
}

void CWebRES_DungeonUseSweepTicket::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_DungeonUseSweepTicket>();
    const DUNGEON_MODE mode = DungeonOfRun(asked.DungeonID).DungeonMode;
    // Built before the reward for its snapshot, as on completion. The progress below is updated
    // even if no reward came.
    RunPayOut payOut;
    CTaskContents& tasks = payOut.Tasks;
    CDungeonDataManager::Instance().UpdateDungeonSweepClearData(asked.DungeonID, asked.Count);

    const WSRewardData* reward = FindReward(RewardList);
    // An event boss sweep may come without a reward and still goes on to its item, ticket and
    // tasks; in other modes a missing reward ends the work here.
    if (!reward && mode != DUNGEON_MODE::DM_EVENT_BOSS) return;

    if (reward) {
        payOut.PayExperience(*reward);
        tasks.GetCharacterList = AnswerSteps::CreateNewCharacters(reward->CharList);
        payOut.PayPieces(*reward);
    }

    if (ItemData) CPlayer::ItemInventory().UpdateItem(*ItemData);
    tasks.SetTicket(SpendRunTicket(Ticket));
    // Follows SpendRunTicket, which initializes the ticket manager; the synced ticket is handed
    // over after that.
    if (Ticket) CTicketManager::Instance()->SetSyncTicketData(*Ticket, true);

    if (reward) {
        AnswerSteps::AddRewardLines(ResultInfoList, *reward);
        CPlayer::ItemInventory().CreateItems(reward->ItemList);
    }
    CUIDungenResultData = payOut.Finish();
    if (reward) {
        PayGuildMedal(*reward);
        CPlayer::SetRewardList(*reward);
    }

    tasks.CurrentDungeonID = asked.DungeonID;
    tasks.ClearCount = asked.Count;
    tasks.DungeonMode = mode;
    // A sweep counts once per use, where a fought run counts as 1: a Count of 5 in a counting mode
    // adds 5, and other modes add 0.
    tasks.CustomTask[CONTENT_TASK_TYPE::CTT_EVENT_CLEAR_CONTENT] = CountsAsEventClear(mode) ? asked.Count : 0;
    if (reward) tasks.SetAsset(CPlayer::SetAssetList(reward->AssetList));
    AnswerSteps::FeedTasks(tasks);
    // Comes last, when the sweep's clears are already in the progress that decides which side
    // stories are open.
    CDungeonDataManager::Instance().ResultCheckNewSideStoryOpen();
}

void CWebRES_DungeonTowerSkip::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_DungeonTowerSkip>();
    const auto mode = DUNGEON_MODE(asked.DungeonMode);

    if (WSPveInfo* tower = CDungeonDataManager::Instance().GetDungeonPveData(mode)) {
        // Starts above the level already reached: from 4 to 7 this clears floors 5, 6 and 7. A
        // floor without a record is skipped and does not end the climb.
        for (int cleared = tower->DungeonLevel; cleared < asked.DungeonLevel; ++cleared) {
            const auto floor = DungeonGroupTables::Instance().GetPVEGroupTemplet(mode, 0, cleared + 1);
            if (!floor) continue;

            CDungeonDataManager::Instance().UpdateDungeonClearData(floor->DungeonID, std::vector<uint8_t>(3));
            FeedClear(floor->DungeonID, 1, floor->DungeonMode);
        }
        // Set after the loop, which needs the old level as its starting point.
        tower->DungeonLevel = asked.DungeonLevel;
    }

    const auto ticketChanges = CPlayer::SetTicketList(TicketList);
    CTaskContents tasks = AnswerSteps::SettleAssets(AssetList);
    tasks.SetTicket(ticketChanges);
    // The climbed floors' account experience comes as the new total.
    if (const WSRewardData* total = FindReward(RewardList); total && total->UserExp > 0)
        CPlayer::SetUserExp(total->UserExp);
    // Each floor's clear was fed in the loop; the assets and tickets of the whole climb are fed
    // once here, and only if a total reward was received.
    if (ReceiveTotalReward(RewardList, ResultInfoList)) AnswerSteps::FeedTasks(tasks);
}
