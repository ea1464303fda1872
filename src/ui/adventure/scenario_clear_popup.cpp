/*
 * Runs the screen after a story stage and the small panel that starts one. Opening the popup
 * stores the rewards and the dungeon, then one routine shows recruited characters, fills the
 * reward list, sets the buttons, announces newly opened contents and finally decides whether an
 * automatic run goes on. The run's state lives in static members of the repeat battle manager, so
 * it is shared with other screens and lasts from stage to stage. While a run continues, a
 * countdown leads to the next stage; a full inventory, missing tickets, the stage limit or the end
 * of the area finishes it with a reward popup. The order matters, because refreshing the continue
 * button stops a running countdown.
 */
#include "ui/adventure/scenario_clear_popup.h"

#include "battle/flow/dungeon_scene.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "data/missions/content_lock_records.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/remains/remains_data_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/collections.h"
#include "foundation/dungeon_modes.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/area_star_rewards.h"
#include "ui/battle/repeat_auto_continue.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/repeat_battle_windows.h"
#include "ui/battle/repeat_power_saving.h"
#include "ui/controls/text.h"
#include "ui/display/reward_lines.h"
#include "ui/display/reward_slots.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/item_reward_scroll_view.h"
#include "ui/progression/content_open_popup.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using enum DUNGEON_MODE;
using RM = CRepeatBattleManager;

Row<CDungeonTemplet> DungeonOf(int id) { return StageTables::Instance().GetDungeonTemplet(id); }

// A null dungeon gives a null next one, so callers can chain lookups and test only the final
// result.
Row<CDungeonTemplet> NextOf(const Row<CDungeonTemplet>& dungeon) {
    return dungeon ? DungeonOf(dungeon->NextOpenDungeonID) : nullptr;
}

// The scene is named by its number as text: a `SceneID` of 101 loads the scene "101".
void LoadDungeonScene(const CDungeonTemplet& dungeon) {
    CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, Format("{0}", dungeon.SceneID));
}

/// A dungeon that has never been entered gets a progress record of its own before it is.
Shared<CDungeonData> EnsureProgress(int dungeonID) {
    // Returns the existing record untouched. Otherwise it stores one with three uncleared missions
    // and looks it up again, so the caller gets the record that the manager holds and not a
    // separate copy.
    auto& dungeons = CDungeonDataManager::Instance();
    if (const auto data = dungeons.GetDungeonData(dungeonID)) return data;
    dungeons.SetDungeonNextData(dungeonID, WSDungeonData{.DungeonID = dungeonID, .MissionClear = {0, 0, 0}});
    return dungeons.GetDungeonData(dungeonID);
}

void RemoveSupporter() {
    if (const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck()) deck->RemoveSupporter();
}

}  // namespace

// ---- The start panel ----

void CUIScenarioDungeonStartPopup::Open(Row<CDungeonTemplet> dungeon) {
    // A null dungeon is remembered but leaves the panel as it was, and `OnClickConfirm` then does
    // nothing.
    m_DungeonTemplet = dungeon;
    if (!dungeon) return;
    m_DungeonNameText->SetText(GetML(dungeon->NameIDSymbol));
    const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeon->ID);
    // Both a missing record and a record with no clears count as a first time. The flag and its
    // opposite go to the reward lookup together, so exactly one of the two is set.
    const bool first = !data || data->ClearCount == 0;
    RewardSlotList slots;
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon->FirstRewardID), slots, first,
                                    !first);
    // A dungeon without a first-clear reward hides the slot; with several rewards, only the first
    // is shown.
    m_RewardItem->GetNode()->SetActive(!slots.empty());
    if (!slots.empty()) m_RewardItem->SetData(slots.front());
    GetNode()->SetActive(true);
}

void CUIScenarioDungeonStartPopup::Close() { GetNode()->SetActive(false); }

void CUIScenarioDungeonStartPopup::OnClickConfirm() {
    // The local copy is what the callbacks capture. The bundles and the server's answer arrive
    // later, and by then the panel may have been opened for another dungeon.
    const Row<CDungeonTemplet> dungeon = m_DungeonTemplet;
    if (!dungeon) return;
    RemoveSupporter();
    // The steps are nested because each needs the one before: the bundles are made ready, then the
    // start is requested, and only the answer changes the current dungeon and loads the scene.
    // Until that answer comes, the player's current dungeon stays the old one.
    CUtils::EnsureDungeonTestBundles(dungeon->ID, CUtils::ReadyAction([dungeon] {
                                         CNetwork::ReqDungeonStart(
                                             dungeon->ID,
                                             [dungeon](Shared<CWebRES_DungeonStart>) {
                                                 CPlayer::CurrentDungeonID = dungeon->ID;
                                                 CPlayer::CurrentSideStoryID = dungeon->SideStoryID;
                                                 LoadDungeonScene(*dungeon);
                                             },
                                             false, false, 0, true);
                                     }));
}

void CUIScenarioDungeonStartPopup::StartScenarioDungeon(Row<CDungeonTemplet> dungeon, bool removeSupporterByRequest) {
    if (!dungeon) return;
    // Unlike the confirm button, this makes the dungeon current and picks the team type before the
    // request is sent, not in its answer.
    SetCurrentScenarioDungeon(*dungeon);
    CNetwork::ReqDungeonStart(
        dungeon->ID, [dungeon](Shared<CWebRES_DungeonStart>) { LoadDungeonScene(*dungeon); }, false,
        removeSupporterByRequest, 0, true);
}

void CUIScenarioDungeonStartPopup::SetCurrentScenarioDungeon(const CDungeonTemplet& dungeon) {
    CPlayer::CurrentDungeonID = dungeon.ID;
    // Zero clears any side story left from earlier play, since this path is for the main story.
    CPlayer::CurrentSideStoryID = 0;
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Dungeon);
}

// ---- The clear popup ----

void CUIScenarioDungeonClearPopup::Open(RewardInfoList rewards, Row<CDungeonTemplet> dungeon, bool bCheckContentOpen,
                                        std::vector<WSRewardCharacterGrowthData> growthResults) {
    // All the fields are filled before `OpenUI`, because `OnOpen` starts the routine that reads
    // them. The effects are switched on again here since `OnClickNext` turns them off, and a start
    // panel left open from last time is closed.
    SetActiveEffects(true);
    m_DungeonStartPopup->Close();
    m_RewardInfoList = std::move(rewards);
    m_DungeonTemplet = dungeon;
    m_bCheckContentOpen = bCheckContentOpen;
    m_CharacterGrowthRewardResultList = std::move(growthResults);
    OpenUI();
}

void CUIScenarioDungeonClearPopup::SetActiveEffects(bool active) {
    for (const auto& effect : m_EffectObjects) CExtension::SetActive(effect, active);
}

void CUIScenarioDungeonClearPopup::OnOpen() { Run(ShowReward()); }

void CUIScenarioDungeonClearPopup::OnClose() {
    // Clearing the reason matters because `SetRepeatBattleEndReward` opens its popup for any
    // non-empty text, even without rewards. An old reason would show up at the end of a later run.
    m_RepeatRewardInfoString.clear();
    m_CoAutoContinueCount = nullptr;
}

bool CUIScenarioDungeonClearPopup::IsGrowthReward(const CUIRewardInfo& line) const {
    // Growth is matched by comparing the character ID with the line's item ID, and only for
    // first-clear lines. `ShowReward` uses the answer to keep characters that merely grew out of
    // the recruit presentation.
    if (line.m_eRewardType != REWARD_TYPE::RT_FIRST) return false;
    return std::ranges::any_of(m_CharacterGrowthRewardResultList, [&line](const WSRewardCharacterGrowthData& growth) {
        return growth.RewardType == CHARACTER_EXPANSION_REWARD_TYPE::CRE_GROWTH && growth.CharID == line.m_nItemID;
    });
}

Routine CUIScenarioDungeonClearPopup::ShowReward() {
    const DUNGEON_MODE mode = m_DungeonTemplet ? m_DungeonTemplet->DungeonMode : DM_NORMAL;
    if (mode != DM_LOBBY) CTutorialManager::Instance().CheckStart();
    // Both the reward panel and the empty panel stay hidden until the recruit presentation is
    // over, so that the result does not appear beneath it.
    CExtension::SetActive(m_RewardObject, false);
    CExtension::SetActive(m_NotRewardObject, false);

    std::vector<int64_t> characters;
    for (const auto& line : m_RewardInfoList)
        if (line && line->m_eType == UI_REWARD_ITEM_TYPE::UIT_CHARACTER && !IsGrowthReward(*line))
            characters.push_back(line->m_nCharacterUID);
    if (!characters.empty())
        if (const auto directing = CUIManager::Instance().GetUI<CUIRecruitDirecting>())
            co_await directing->Open(characters, false);

    const bool hasRewards = !m_RewardInfoList.empty();
    CExtension::SetActive(m_RewardObject, hasRewards);
    CExtension::SetActive(m_NotRewardObject, !hasRewards);
    if (hasRewards) {
        // The layouts are rebuilt right after the panel becomes active, so the scroll view is
        // filled and measured with current sizes and not those from before it was shown.
        RebuildLayoutNow(RectTransform::Of(m_RewardObject));
        if (m_RewardInfoRoot) RebuildLayoutNow(RectTransform::Of(m_RewardInfoRoot));
        m_RewardScrollView->SetData(m_RewardInfoList, false, true);
        m_RewardScrollView->SetLayoutGroupAnchorMiddle();
        WidenContentToViewport();
        m_RewardScrollView->Run(m_RewardScrollView->TweenItem());
    }
    SetButtons();
    CDungeonDataManager::ResultCheckNewSideStoryOpen();
    // A lambda and not a stored flag, because the answer can change while the routine waits: the
    // first call decides whether to save the rewards, the second whether the run still goes on
    // after the content popups.
    const auto continuing = [mode] { return RM::IsRepeatBattle && CExtension::IsStoryAutoContinueModes(mode); };
    if (continuing()) SaveRepeatBattleReward();
    // Must come before `CheckRepeatBattle`, which may start the countdown; called after it, this
    // would stop that countdown at once.
    UpdateAutoContinue();
    if (m_bCheckContentOpen) co_await CheckContentOpenPopup();
    // A newly opened content may have ended the run meanwhile, and then there is no next stage to decide.
    if (continuing()) CheckRepeatBattle();
}

void CUIScenarioDungeonClearPopup::WidenContentToViewport() {
    // Gives a short reward list the full width of the view, leaving its height alone. Content 400
    // wide in a view of 900 becomes 900, while content of 1200 stays as it is and scrolls. It runs
    // after the items are set, as the width depends on them.
    const auto scroll = m_RewardScrollView->GetNode()->GetComponent<ScrollRect>();
    if (!scroll || !scroll->Content) return;
    const Vec2 size = scroll->Content->Size();
    const float view = scroll->ViewRect()->Size().x;
    if (size.x < view) scroll->Content->SetSizeDelta({view, scroll->Content->SizeDelta().y});
}

void CUIScenarioDungeonClearPopup::SetButtons() {
    // Hidden first, so that the early returns below leave no ticket cost from an earlier dungeon
    // on the buttons.
    CExtension::SetActive(m_RetryButtonTicketObject, false);
    CExtension::SetActive(m_NextButtonTicketObject, false);
    if (!m_DungeonTemplet) return ShowWaysOn(false, false);
    const auto& dungeon = *m_DungeonTemplet;
    const auto next = NextOf(m_DungeonTemplet);
    bool showNext = false;
    bool showNextArea = false;
    switch (dungeon.DungeonMode) {
        case DM_SIDESTORY: {
            // A side story stage with a daily limit is offered only while clears remain: with a
            // limit of 3, two clears today still show the button and three hide it. A limit type
            // of 0 skips the count.
            if (!dungeon.MoveToField && next) {
                const auto data = CDungeonDataManager::Instance().GetDungeonData(next->ID);
                showNext = next->LimitType == 0 || (data && data->ClearCountDaily < next->LimitCount);
            }
            break;
        }
        case DM_MONAD_BATTLE_1:
        case DM_LOBBY: showNextArea = dungeon.MoveToField; break;
        default:
            // `MoveToField` marks the last stage of an area here: it swaps the next-stage button
            // for the next-area one, so the two are never shown together. Event dungeons get no
            // next-area button.
            showNext = !dungeon.MoveToField && dungeon.NextOpenDungeonID != 0;
            showNextArea = dungeon.MoveToField && dungeon.DungeonMode != DM_EVENT;
            break;
    }
    ShowWaysOn(showNext, showNextArea);
    // Only normal and side story stages show ticket costs; the other modes keep the state set at
    // the top.
    if (dungeon.DungeonMode != DM_NORMAL && dungeon.DungeonMode != DM_SIDESTORY) return;
    CExtension::SetActive(m_RetryButtonTicketObject, true);
    CExtension::SetActive(m_NextButtonTicketObject, !dungeon.MoveToField);
    // Shows what the next stage costs, not this one: a requirement of 10 reads "-10".
    if (!dungeon.MoveToField && next && m_NextButtonTicketText)
        m_NextButtonTicketText->SetText(Format("-{0}", next->GetRequireValue()));
}

void CUIScenarioDungeonClearPopup::ShowWaysOn(bool next, bool nextArea) {
    CExtension::SetActive(m_NextButton, next);
    CExtension::SetActive(m_NextAreaButton, nextArea);
    // The gap is needed when either way on is shown.
    CExtension::SetActive(m_ForwardGap, next || nextArea);
}

// ---- Newly opened contents ----

Routine CUIScenarioDungeonClearPopup::CheckContentOpenPopup() {
    if (!m_DungeonTemplet) co_return;
    const auto contents =
        CUIContentManager::IsOpenPopupTemplets(OPEN_CONTENT_CONDITION::DUNGEON_CLAER, m_DungeonTemplet->ID);
    for (const auto& content : contents) {
        if (!content) continue;
        bool changed = false;
        // Being unlocked is not enough: `changed` must be set too, so contents that were already
        // open do not get a popup again.
        if (!CUIContentManager::IsUnLock(content->ContentType, changed) || !changed) continue;
        // A run is ended, and its rewards shown, before the content popup opens. The reason text
        // is set first because the reward popup displays it.
        if (RM::IsRepeatBattle) {
            m_RepeatRewardInfoString = GetML("SYS_AUTO_BATTLE_END_04");
            co_await SetRepeatBattleEndReward();
        }
        ContentPopupOpen = true;
        const bool leave = co_await CUIManager::Instance().GetUI<CUIContentOpenPopup>()->Open(content);
        // Declining moves on to the next opened content. Accepting leaves for its menu, and any
        // contents left in the list are not announced.
        if (!leave) continue;
        if (content->ShortcutMenu == MENU_STATE::SIDESTORY) CPlayer::CurrentSideStoryID = 0;
        OnBtnContentExit(content->ShortcutMenu);
        co_return;
    }
}

void CUIScenarioDungeonClearPopup::OnBtnContentExit(MENU_STATE menu) {
    CTutorialManager& tutorial = CTutorialManager::Instance();
    // Outside the clear tutorial the move happens at once. During it, the move becomes the
    // tutorial's close action, which closes the tutorial popup, removes itself, closes this window
    // and only then changes windows.
    if (!tutorial.IsClearDungeonTutorial()) return CUIManager::MoveWindow(menu);
    tutorial.AddCloseAction(Guard([this, menu] {
        CTutorialManager::Instance().ClosePopup();
        CTutorialManager::Instance().RemoveCloseAction();
        Close();
        CUIManager::MoveWindow(menu);
    }));
}

// ---- The run of story stages ----

void CUIScenarioDungeonClearPopup::UpdateAutoContinue() {
    // Every refresh first stops a running countdown, so call this before starting one and not
    // after. It also makes sure that a run which has just ended cannot start another stage.
    if (m_CoAutoContinueCount) m_CoAutoContinueCount.Stop();
    m_CoAutoContinueCount = nullptr;
    const auto next = NextOf(m_DungeonTemplet);
    // The button needs a next stage in the same area, a mode that supports continuing and the
    // unlocked feature. The last stage of an area therefore hides it even if another area follows.
    const bool shown = m_DungeonTemplet && next &&
                       CExtension::IsStoryAutoContinueModes(m_DungeonTemplet->DungeonMode) &&
                       next->AreaID == m_DungeonTemplet->AreaID &&
                       CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_AUTO_CONTINUE);
    m_AutoContinueObject->SetActive(shown);
    if (!shown) return;
    m_AutoContinueOn->SetActive(RM::IsRepeatBattle);
    m_AutoContinueOff->SetActive(!RM::IsRepeatBattle);
    // Puts the text back to the full three seconds, ready for a new countdown.
    if (m_AutoContinueOn->IsActive()) m_AutoContinueCountText->SetText(GetML("SYS_AUTO_BATTLE_INSEC", COUNT_NUM));
}

void CUIScenarioDungeonClearPopup::SaveRepeatBattleReward() {
    // The list is made on first use and held by the manager, so it gathers rewards over the whole
    // run while this popup's own list is replaced at each opening.
    if (!RM::RepeatRewardInfosList) RM::RepeatRewardInfosList = MakeShared<RewardInfoList>();
    RewardInfoList lines;
    for (const auto& line : m_RewardInfoList) {
        // Experience and miscellaneous lines are left out of the run's total. Empty entries are
        // dropped too, which the sort below relies on, since it reads each line without a check.
        if (!line || IsAnyOf(line->m_eType, UI_REWARD_ITEM_TYPE::UIT_CHAR_EXP, UI_REWARD_ITEM_TYPE::UIT_ACC_EXP,
                             UI_REWARD_ITEM_TYPE::UIT_ETC))
            continue;
        lines.push_back(line);
    }
    // First-clear rewards move to the front; being stable, the sort keeps the order within both
    // groups.
    std::ranges::stable_sort(lines,
                             [](const auto& a, const auto& b) { return a->m_bFirstReward && !b->m_bFirstReward; });
    CUtilUI::GetSumRewardDataList(lines, *RM::RepeatRewardInfosList);
}

void CUIScenarioDungeonClearPopup::CheckRepeatBattle() {
    const auto current = DungeonOf(CPlayer::CurrentDungeonID);
    const auto next = NextOf(current);
    // The stage just finished is counted before the limit is tested. With a maximum of 5 and a
    // count of 4, the count becomes 5 and the run ends here without starting a sixth.
    ++RM::CurrentRepeatCount;
    // Only records that the run is over and why; the reward popup is opened further down, once all
    // the reasons have been looked at.
    const auto end = [this](const char* key) {
        RM::IsRepeatBattleEndCall = true;
        m_RepeatRewardInfoString = GetML(key);
    };
    // Each reason is looked at only while no earlier one holds; the full inventory tells the player so whatever
    // the dungeon.
    if (!RM::IsRepeatBattleEndCall && CPlayer::ItemInventory().IsInventoryFull() && current &&
        current->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL)
        end("SYS_AUTO_BATTLE_END_02");
    // The run also ends without a next stage, at its limit, or on the last stage of an area.
    if (!RM::IsRepeatBattleEndCall &&
        (!next || RM::CurrentRepeatCount >= RM::RepeatMaxCount || (current && current->MoveToField)))
        end(current && current->IsPVE() ? "SYS_AUTO_BATTLE_END_05" : "SYS_AUTO_BATTLE_END_03");
    // Tickets are checked against the next stage, as that is the one the run would have to pay
    // for.
    if (!RM::IsRepeatBattleEndCall && next && !CPlayer::IsEnoughTicket(next->RequireTicket, next->GetRequireValue()))
        end("SYS_AUTO_BATTLE_END_01");

    if (RM::IsRepeatBattleEndCall || RM::CurrentRepeatCount >= RM::RepeatMaxCount) {
        Run(SetRepeatBattleEndReward());
    } else if (current && CExtension::IsStoryAutoContinueModes(current->DungeonMode)) {
        Run(RepeatBattleNextStartCount());
    }
}

void CUIScenarioDungeonClearPopup::RepeatBattleEnd() { RM::CloseRunScreens(); }

Routine CUIScenarioDungeonClearPopup::SetRepeatBattleEndReward() {
    // The run's screens are closed first, so that they do not cover the reward popup.
    RepeatBattleEnd();
    // A reason alone is enough to open the popup, so a run that ends before earning anything still
    // tells the player why.
    if ((RM::RepeatRewardInfosList && !RM::RepeatRewardInfosList->empty()) || !m_RepeatRewardInfoString.empty()) {
        const bool done = co_await CUIManager::Instance().GetUI<CUIRepeatBattleRewardPopup>()->Open(
            true, RM::RepeatRewardInfosList, nullptr, m_RepeatRewardInfoString);
        // The run's state is cleared only when the popup reports true; on false it is kept. The
        // refresh at the end then draws the button from whatever state remains.
        if (done) RM::ClearRepeatBattle();
    } else {
        co_await NextFrame();
        RM::ClearRepeatBattle();
    }
    UpdateAutoContinue();
}

void CUIScenarioDungeonClearPopup::RepeatBattleForceEnd() {
    // Ends the run without a reward popup, for buttons that leave the screen or go on by hand. The
    // rewards themselves were already granted; only the summary is skipped.
    RepeatBattleEnd();
    RM::ClearRepeatBattle();
    UpdateAutoContinue();
}

Routine CUIScenarioDungeonClearPopup::AutoContinueCount(Shared<bool> finished) {
    // Shows 3, 2 and 1 for a second each. The end call is looked at before each number, so a run
    // told to end stops counting at the next step and still reports itself finished; the caller
    // then handles the ending.
    for (int i = COUNT_NUM; i >= 1 && !RM::IsRepeatBattleEndCall; --i) {
        m_AutoContinueCountText->SetText(GetML("SYS_AUTO_BATTLE_INSEC", i));
        co_await WaitSeconds(1);
    }
    // A countdown stopped from outside never gets here.
    *finished = true;
}

Routine CUIScenarioDungeonClearPopup::RepeatBattleNextStartCount() {
    if (m_DungeonTemplet && CExtension::IsStoryAutoContinueModes(m_DungeonTemplet->DungeonMode)) {
        // Stopping the countdown from outside abandons this start too.
        const auto finished = MakeShared<bool>(false);
        m_CoAutoContinueCount = Run(AutoContinueCount(finished));
        // Waits on a copy of the handle, because `UpdateAutoContinue`, `CoAutoContinue` or
        // `OnClose` can clear the member during the wait.
        const RoutineHandle countdown = m_CoAutoContinueCount;
        if (countdown) co_await countdown;
        if (!*finished) co_return;
    } else if (!co_await CUIManager::Instance().GetUI<CUIRepeatBattleCount>()->Open()) {
        co_return;
    }
    // The run may have been told to end while the countdown or its popup was waiting, so this is
    // tested again before anything is sent.
    if (RM::IsRepeatBattle && RM::IsRepeatBattleEndCall) {
        const bool done = co_await CUIManager::Instance().GetUI<CUIRepeatBattleRewardPopup>()->Open(
            true, RM::RepeatRewardInfosList, nullptr, m_RepeatRewardInfoString);
        if (done) {
            RM::ClearRepeatBattle();
            UpdateAutoContinue();
        }
        co_return;
    }
    // The next stage is looked up only after the wait, from the player's current dungeon.
    const auto next = NextOf(DungeonOf(CPlayer::CurrentDungeonID));
    if (!next) co_return;
    bool ready = false;
    co_await CUtils::EnsureDungeonSceneAsync(next->ID, [&ready](bool ok) { ready = ok; });
    if (!ready) co_return;
    // Reset before the second wait, so that the scene's success cannot pass for that of the
    // bundles. If either fails, no start is sent.
    ready = false;
    co_await CUtils::EnsureDungeonTestBundlesAsync(next->ID, [&ready](bool ok) { ready = ok; });
    if (!ready) co_return;
    StartNextDungeon(next);
}

void CUIScenarioDungeonClearPopup::StartNextDungeon(Row<CDungeonTemplet> next) {
    // A stage told without a battle needs no team or progress record, so it skips the deck setup
    // below. Its current dungeon is set only in the answer, while a battle stage sets it before
    // the request.
    if (next->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO) {
        RemoveSupporter();
        CNetwork::ReqDungeonStart(
            next->ID,
            [next](Shared<CWebRES_DungeonStart>) {
                CPlayer::CurrentDungeonID = next->ID;
                CPlayer::CurrentSideStoryID = next->SideStoryID;
                LoadDungeonScene(*next);
            },
            false, false, 0, true);
        return;
    }
    CPlayer::CurrentDungeonID = next->ID;
    CPlayer::CurrentSideStoryID = next->SideStoryID;
    // Comes before the request, so that a stage never entered before already has its record when
    // it starts.
    EnsureProgress(next->ID);
    CDeck& deck = CPlayer::Deck();
    // The story's own team is used when the stage names one and is either a tutorial or not yet
    // cleared. A tutorial stage therefore keeps its set team on every replay, while another stage
    // lets the player use their own team after the first clear.
    const bool storyTeam = CExtension::IsStoryAutoContinueModes(next->DungeonMode) &&
                           !next->StoryTeamSpawnList.empty() &&
                           (next->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_TUTORIAL ||
                            !CDungeonDataManager::Instance().IsDungeonClear(next->ID));
    if (storyTeam) {
        deck.MakeSideStoryDeck(next->StoryTeamSpawnList);
        deck.SetTeamType(DUNGEON_TEAM_TYPE::SideStory);
    } else {
        deck.SetTeamType(DUNGEON_TEAM_TYPE::Dungeon);
    }
    CNetwork::ReqDungeonStart(
        next->ID, [next](Shared<CWebRES_DungeonStart>) { LoadDungeonScene(*next); }, false, false, 0, true);
}

// ---- Buttons ----

void CUIScenarioDungeonClearPopup::LeaveTo(MENU_STATE menu, int value) { CUIManager::MoveWindow(menu, value, false); }

void CUIScenarioDungeonClearPopup::OnClickExit() {
    // The run is ended before any move, so that its countdown cannot start a stage after the
    // player has left.
    if (RM::IsRepeatBattle) RepeatBattleForceEnd();
    const CDungeonScene* scene = CDungeonScene::Instance();
    // The dungeon of the running scene wins over the one this popup was opened with, which serves
    // when there is no scene. With neither, the way out is the lobby.
    const Row<CDungeonTemplet> dungeon = scene && scene->DungeonTemplet ? scene->DungeonTemplet : m_DungeonTemplet;
    if (!dungeon) return LeaveTo(MENU_STATE::LOBBY);
    const DUNGEON_MODE mode = dungeon->DungeonMode;
    auto& dungeons = CDungeonDataManager::Instance();
    if (IsAnyOf(mode, DM_GUILD_RAID_SUB_BOSS, DM_GUILD_RAID_MAIN_BOSS)) return LeaveTo(MENU_STATE::GUILD_RAID);
    if (mode == DM_GUILD_DUNGEON) return LeaveTo(MENU_STATE::GUILD_DUNGEON);
    if (CDungeonDataManager::IsPve(mode)) {
        if (mode == DM_REMAINS) {
            // Marks the data as not initialized before the move, so that the next screen does not
            // find it still marked as current after this battle. The other resource modes do the
            // same with their own flag below.
            CPveRemainsDataManager::Instance().IsInitialized = false;
            return LeaveTo(MENU_STATE::DMREMAINS_MAP);
        }
        dungeons.IsPveInitialized = false;
        switch (mode) {
            case DM_GOLD: return LeaveTo(MENU_STATE::DMGOLD);
            case DM_EXP: return LeaveTo(MENU_STATE::DMEXP);
            case DM_DAYOFWEEK: return LeaveTo(MENU_STATE::DMDAYOFWEEK);
            case DM_RAID_1: return LeaveTo(MENU_STATE::DMRAID1);
            case DM_RAID_2: return LeaveTo(MENU_STATE::DMRAID2);
            case DM_FARMING: return LeaveTo(MENU_STATE::DM_FARMING);
            case DM_TOWER:
            case DM_TOWER_HARD:
            case DM_TOWER_VERY_HARD: return LeaveTo(MENU_STATE::DMTOWER);
            case DM_TOWER_ELEMENT: return LeaveTo(MENU_STATE::TOWER_ELEMENTAL);
            default: return LeaveTo(MENU_STATE::PVE);
        }
    }
    // Tested before the switch on the mode, so a stage in a tutorial area returns to the tutorial
    // whatever its mode.
    if (CDungeonDataManager::IsBattleTutorialArea(dungeon->AreaID)) {
        CPlayer::BattleTutorialDungeonID = dungeon->ID;
        return LeaveTo(MENU_STATE::BATTLE_TUTORIAL);
    }
    switch (mode) {
        case DM_SIDESTORY: {
            // The side story window is opened by character, so the story ID is turned into its
            // character ID, or 0 if the story is not found.
            const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(CPlayer::CurrentSideStoryID);
            return LeaveTo(MENU_STATE::SIDESTORY, story ? story->CharacterID : 0);
        }
        case DM_EVENT:
        case DM_EVENT_CHALLENGE: return LeaveTo(MENU_STATE::EVENT_DUNGEON, CPlayer::CurrentDungeonID);
        case DM_EVENT_BOSS: return LeaveTo(MENU_STATE::EVENT_BOSS_DUNGEON);
        case DM_WORLD_BOSS: return LeaveTo(MENU_STATE::WORLD_BOSS);
        case DM_MONAD_BATTLE_1: return LeaveTo(MENU_STATE::MONADGATE_NODE);
        case DM_LOBBY: return LeaveTo(MENU_STATE::LOBBY);
        default: MoveNextDungeon(dungeon->ID);
    }
}

void CUIScenarioDungeonClearPopup::MoveNextDungeon(int dungeonID) {
    // Given the finished dungeon's ID by `OnClickExit`. The story position is stored before the
    // story window is asked to open at it.
    CPlayer::SetStoryDungeonID(dungeonID);
    CUIManager::MoveStoryWindow(dungeonID);
}

void CUIScenarioDungeonClearPopup::OnClickRetry() { m_DungeonStartPopup->Open(m_DungeonTemplet); }

void CUIScenarioDungeonClearPopup::OnClickNext() {
    // Going on by hand ends an automatic run first, or both could start the next stage.
    if (RM::IsRepeatBattle) RepeatBattleForceEnd();
    const CDungeonScene* scene = CDungeonScene::Instance();
    const auto next = NextOf(scene && scene->DungeonTemplet ? scene->DungeonTemplet : m_DungeonTemplet);
    if (!next) return;
    // A stage without a battle needs only a confirmation, while a battle stage opens the team
    // window and gets a progress record first, because that window is given the record.
    if (next->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO) return m_DungeonStartPopup->Open(next);
    const auto team = CUIManager::Instance().GetUI<CUIDungeonTeam>();
    if (!team) return;
    team->Open(EnsureProgress(next->ID), nullptr);
    // Turned off only once the team window has been opened, so a missing next stage or window
    // leaves this screen's effects alone.
    SetActiveEffects(false);
}

void CUIScenarioDungeonClearPopup::OnClickNextArea() {
    if (m_NextAreaPopup) m_NextAreaPopup->Open(m_DungeonTemplet);
}

void CUIScenarioDungeonClearPopup::OnClickAutoContinue() { Run(CoAutoContinue()); }

Routine CUIScenarioDungeonClearPopup::CoAutoContinue() {
    const auto next = NextOf(m_DungeonTemplet);
    if (!next) co_return;
    // A full inventory blocks only normal battle stages, so a story stage without a battle can
    // still continue.
    if (CPlayer::ItemInventory().IsInventoryFull() && next->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL) co_return;
    if (!CPlayer::IsEnoughTicket(next->RequireTicket, next->GetRequireValue())) {
        CUIManager::Instance().GetUI<CUIBuyTicketPopup>()->Open(next->RequireTicket);
        co_return;
    }
    // The same button ends a run that is on and sets up one that is off.
    if (RM::IsRepeatBattle) {
        // The countdown must not start the next stage behind the run's reward popup.
        if (m_CoAutoContinueCount) m_CoAutoContinueCount.Stop();
        m_CoAutoContinueCount = nullptr;
        co_await SetRepeatBattleEndReward();
        co_return;
    }
    // The dungeon needs no check here: a next stage was found above, which a null dungeon cannot
    // give. Cancelling the settings leaves everything unchanged.
    if (!co_await CUIManager::Instance().GetUI<CUIAutoContinueBattleSettingPopup>()->Open(m_DungeonTemplet->ID, true))
        co_return;
    // Redraws the button after the settings were accepted. It has to come before the countdown
    // starts, since it stops one that is running.
    UpdateAutoContinue();
    co_await RepeatBattleNextStartCount();
}
