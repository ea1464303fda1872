/*
 * Runs the adventure page, the hub from which the player enters the campaign's side contents. When
 * the page opens, it opens its four special buttons and fills its panels, each of which reads the
 * locks, tables and player data afresh. Two kinds of lock matter throughout: the server's
 * condition, which can hide or block a content, and the player's own unlock. Each countdown is a
 * routine that rewrites its text until its end time and then calls the method that drew its button
 * or panel, so a change of period is picked up while the page stays open.
 */
#include "ui/adventure/adventure_page.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/battle/world_boss_records.h"
#include "data/battle/world_boss_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/shop/model/product_data.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/dungeon_modes.h"
#include "foundation/node_helpers.h"
#include "foundation/shop_checks.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/contents/adventure_license.h"
#include "player/contents/singularity.h"
#include "player/contents/world_boss.h"
#include "player/messages/world_boss_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/lobby_scene.h"
#include "ui/adventure/event_dungeon_list.h"
#include "ui/adventure/event_reward_popup.h"
#include "ui/adventure/side_story.h"
#include "ui/adventure/story_enter.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/dungeon_texts.h"
#include "ui/display/number_texts.h"
#include "ui/display/time_texts.h"
#include "ui/dungeons/challenge_sweep_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby_button.h"

#include <algorithm>

namespace {

// The step of the four countdowns below. They look at the clock only once a step, so the end of a
// period is noticed up to about a second late.
constexpr float CountdownSeconds = 1;
constexpr int NearbyDays = 60;

using LOCK = CONTENT_LOCK_TYPE;

// The server's side of a lock, separate from the player's progress that
// `CUIContentManager::IsUnLock` answers for. `Hide` takes a button or panel off the page; for the
// event dungeon and the ruin island, whatever is not `Normal` also refuses the click.
SEVER_CONTENT_LOCK_CONDITION_TYPE ServerLock(LOCK type) {
    return CNoticeManager::Instance()->GetConditionLockCondition(type);
}

// Answers whether the content is unlocked, not whether that has just happened: the `changed` flag
// is dropped.
bool JustUnlocked(LOCK type) {
    bool changed = false;
    return CUIContentManager::IsUnLock(type, changed);
}

/// The format filled with what is left until `end`; no format gives an empty text.
std::string Countdown(const std::string& format, DateTime end) {
    // A period without an end has no "ends in" to show.
    if (format.empty() || CUtilUI::IsEndless(end - CPlayer::ServerTime_RealTime())) return {};
    return Format(format, CUtilUI::GetRemainTimeText(end - CPlayer::ServerTime_RealTime()));
}

void Toast(std::string_view key) { CUIManager::Instance().SimpleMessage(GetML(key), 2); }

}  // namespace

// ---- The research shop's button ----

void CUISupportSurveyBtn::Open() {
    // The node goes on first and `Close` takes it off again when the shop is not open, so a button
    // closed earlier comes back once the shop opens.
    GetNode()->SetActive(true);
    const bool open = CPlayer::IsOpenSupportSurveyShop();
    CExtension::SetActive(m_Button, open);
    if (!open) return Close();
    UpdatePoint();
    CExtension::SetActive(m_RedDot, IsRedDot());
}

void CUISupportSurveyBtn::UpdatePoint() {
    if (m_PointText) m_PointText->SetText(CUtilUI::GetNumberText(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_RESEARCH)));
}

// Works out afresh which research products are on offer and asks each for its dot. The group map
// is emptied first, so nothing from an earlier call carries over, and it is then shared by both
// passes below.
bool CUISupportSurveyBtn::IsRedDot() {
    m_GroupsCurrentIDDic.clear();
    CUtils::ShopProductList research;
    // Two passes over the same list put all `PC_RESEARCH` products ahead of the `PC_RESEARCH_2`
    // ones. Both drop products without a template, which is why `keep` can read `Templet`
    // unchecked.
    for (const auto& product : CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP))
        if (product && product->Templet && product->Templet->ProductCategory == PRODUCT_CATEGORY::PC_RESEARCH)
            research.push_back(product);
    for (const auto& product : CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP))
        if (product && product->Templet && product->Templet->ProductCategory == PRODUCT_CATEGORY::PC_RESEARCH_2)
            research.push_back(product);

    // Filters a list by validity, optionally by category, and by product group. The group check is
    // given the whole of `from`, not just what has been kept so far.
    const auto keep = [this](const CUtils::ShopProductList& from, bool researchOnly) {
        CUtils::ShopProductList kept;
        for (const auto& product : from) {
            if (!product->IsValidProduct()) continue;
            if (researchOnly && !CExtension::IsProductCategoryResearch(product->Templet->ProductCategory)) continue;
            if (CUtils::CheckProductGroupID(m_GroupsCurrentIDDic, from, product->Templet)) kept.push_back(product);
        }
        // False sorts before true, so buyable products come first and each half keeps its order:
        // sold-out A, buyable B, sold-out C, buyable D becomes B, D, A, C.
        std::ranges::stable_sort(kept, {}, [](const auto& product) { return !product->IsBuyable(); });
        return kept;
    };
    // The second pass gets the first one's result as its `from`, so its group check sees only
    // products that were already kept, the buyable ones in front.
    const auto products = keep(keep(research, false), true);
    if (std::ranges::any_of(products, [](const auto& product) { return product->CheckRedDot(); })) return true;
    return CPlayer::IsRedDotSupportSurveyShop();
}

void CUISupportSurveyBtn::OnClickSurveyShop() { CUIManager::MoveWindow(MENU_STATE::SUPPORT_SURVEY); }

// ---- The event dungeon button ----

void CUIAdventurePageEventBtn::Open() {
    // `Refresh` starts a new countdown, so the old one has to end first; otherwise two routines
    // would write to the same text.
    StopAllRoutines();
    if (ServerLock(LOCK::PVE_EXPLORATION) == SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide) return Close();
    GetNode()->SetActive(true);
    m_GroupsCurrentIDDic.clear();
    Refresh();
}

void CUIAdventurePageEventBtn::Close() {
    m_EventDungeonTempletList.clear();
    m_nEventID = 0;
    GetNode()->SetActive(false);
}

// Chooses the event the button stands for, then sets its picture, marks and countdown from it. It
// does not stop a countdown that is already running, so go through `Open` to redraw the button.
void CUIAdventurePageEventBtn::Refresh() {
    m_nEventID = 0;
    CExtension::SetActive(m_AllClearObject, false);

    Row<CEventDungeonTemplet> event = EventDungeonTables::Instance().GetFirstOpenEventDungeonTemplet();
    bool allClear = false;
    // Always-open events count only when no other event is on, and only the first of them is
    // looked at. `allClear` can therefore become true only for an always-open event.
    if (!event) {
        const auto always = EventDungeonTables::Instance().GetAlwaysOpenEventDungeonTemplets();
        if (!always.empty()) {
            event = always.front();
            allClear = CUtils::IsAllwaysEventAllClear(event, m_GroupsCurrentIDDic);
        }
    }
    if (event) m_nEventID = event->ID;
    CExtension::SetActive(m_AllClearObject, allClear);
    if (m_IconImage) {
        const bool named = event && !event->AdventureButtonImage.empty();
        const auto sprite = named ? CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON,
                                                                            event->AdventureButtonImage)
                                  : nullptr;
        m_IconImage->SetSprite(sprite);
        // Without a picture of its own the button keeps its plain mark.
        m_IconImage->GetNode()->SetActive(bool(sprite));
    }

    const bool serverNormal = ServerLock(LOCK::EVENT_DUNGEON) == SEVER_CONTENT_LOCK_CONDITION_TYPE::Normal;
    const bool unlocked = JustUnlocked(LOCK::EVENT_DUNGEON);
    // An always-open event that is all clear keeps its ID and picture but does not count as an
    // event: it gets no red dot and no countdown, and a click answers with a message.
    m_bIsEvent = m_nEventID > 0 && !allClear;

    if (m_RedDot) {
        bool dot = false;
        if (unlocked && serverNormal && m_bIsEvent) {
            std::map<int, int> products;
            // Only the returned list matters here; the product map is an argument the call takes
            // and is not read afterwards.
            const auto offered = CUtilUI::GetOfferedEventDungeonList(&products);
            dot = std::ranges::any_of(
                offered, [](const auto& offer) { return offer && CUIEventDungeonList::HasNotice(*offer); });
        }
        m_RedDot->SetActive(dot);
    }

    // The time and hot-time marks are cleared before the early return, so a button without a
    // running event does not keep those of the last one.
    m_strFormatString.clear();
    CExtension::SetActive(m_TimeObject, false);
    CExtension::SetActive(m_HotTimeObject, false);
    if (!event || !m_bIsEvent) return;
    CExtension::SetActive(m_TimeObject, true);
    // Starts at the lowest date so that the latest chapter end wins, and so that an event without
    // chapters counts as having none running.
    DateTime chapterEnd = DateTime::Min();
    for (const auto& chapter :
         EventDungeonTables::Instance().GetOpenedEventDungeonChapterTempletsNotCheckTime(event->GroupID))
        if (chapter) chapterEnd = std::max(chapterEnd, chapter->EndDateTime);
    const bool chaptersRunning = CPlayer::ServerTime_RealTime() < chapterEnd;
    m_strFormatString = GetML(chaptersRunning ? "SYS_WORLD_BOSS_PROCEED_DATE" : "SYS_SHOP_PROCEED_DATE_DISPLAY");
    // While chapters run, the countdown goes to the last chapter's end, and after that to the
    // event's own end under another caption. If chapters end on days 10 and 14 and the event on
    // day 21, it counts to day 14, reopens, then counts to day 21. The routine reads
    // `m_strFormatString`, so that must be set before this line.
    Run(RemainTimeSetter(chaptersRunning ? chapterEnd : event->EndDateTime));
    CExtension::SetActive(m_HotTimeObject,
                          CBuffSystemManager::Instance().GetEnableAnyBuffByDungeonMode(DUNGEON_MODE::DM_EVENT));
}

Routine CUIAdventurePageEventBtn::RemainTimeSetter(DateTime end) {
    while (true) {
        // The end is tested before the text is written, so a period that is already over goes
        // straight to the redraw.
        if (end <= CPlayer::ServerTime_RealTime()) {
            // The period is over: the button is drawn afresh, which replaces this countdown.
            Open();
            co_return;
        }
        if (m_TimeText) m_TimeText->SetText(Countdown(m_strFormatString, end));
        co_await WaitSeconds(CountdownSeconds);
    }
}

void CUIAdventurePageEventBtn::OnClick() {
    // The order decides which message the player sees: the server's block comes before the
    // player's own lock, and both come before the lack of an event. The locks are read again at
    // the click, while `m_bIsEvent` is as the last `Refresh` left it.
    if (ServerLock(LOCK::EVENT_DUNGEON) != SEVER_CONTENT_LOCK_CONDITION_TYPE::Normal)
        return Toast("MATCH_ERROR_MESSAGE_1222");
    if (!JustUnlocked(LOCK::EVENT_DUNGEON)) return CUIContentManager::LockInfoMessage(LOCK::EVENT_DUNGEON);
    if (m_bIsEvent) return OnClickEventDungeon();
    Toast("SYS_ADVENTUREPAGE_EVENT_ERROR");
}

void CUIAdventurePageEventBtn::OnClickEventDungeon() {
    std::map<int, int> products;
    // The list is fetched again at the click, so it can differ from what the button showed. None
    // does nothing, one leads straight to its window, and several open the list for the player to
    // choose from.
    m_EventDungeonTempletList = CUtilUI::GetOfferedEventDungeonList(&products);
    if (m_EventDungeonTempletList.empty()) return;
    if (m_EventDungeonTempletList.size() > 1) {
        if (const auto list = CUIManager::Instance().GetUI<CUIEventDungeonList>()) list->Open();
        return;
    }
    // Set before the move, so that the event is already chosen when the event dungeon window is
    // asked for.
    CPlayer::CurrentEventID = m_EventDungeonTempletList.front()->ID;
    CUIManager::MoveWindow(MENU_STATE::EVENT_DUNGEON);
}

// ---- The event boss button ----

void CUIAdventurePageEventBossBtn::Open() {
    StopAllRoutines();
    GetNode()->SetActive(true);
    // Both flags are kept for `OnClick`, which goes by what the button showed rather than asking
    // again.
    m_bUnlocked = CUIContentManager::IsUnLock(LOCK::EVENT_BOSS_CHALLENGE);
    const auto open = EventDungeonTables::Instance().GetOpenEventBossDungeonTemplets();
    m_bOpenNow = !open.empty();
    // The two conditions are exact opposites, so either the lock or the info shows, never both.
    CExtension::SetActive(m_LockObject, !m_bOpenNow || !m_bUnlocked);
    CExtension::SetActive(m_InfoObject, m_bOpenNow && m_bUnlocked);
    CExtension::SetActive(m_RedDot,
                          CNoticeManager::Instance()->IsNotice(
                              CNoticeCheckDataBuilder().SetMenuState(MENU_STATE::EVENT_BOSS_DUNGEON).Build()));
    CExtension::SetActive(m_HotTimeObject,
                          CBuffSystemManager::Instance().GetEnableAnyBuffByDungeonMode(DUNGEON_MODE::DM_EVENT));
    // With no boss open no countdown starts, so the text of an earlier one is wiped here.
    if (m_TimeText) m_TimeText->SetText({});
    // Only the first open boss is counted down to; when it ends, `Open` reads the list again and
    // moves to the next one or to the lock.
    if (m_bOpenNow) Run(RemainTimeSetter(open.front()->EndDateTime));
}

void CUIAdventurePageEventBossBtn::Close() { GetNode()->SetActive(false); }

Routine CUIAdventurePageEventBossBtn::RemainTimeSetter(DateTime end) {
    while (true) {
        if (end <= CPlayer::ServerTime_RealTime()) {
            Open();
            co_return;
        }
        if (m_TimeText) m_TimeText->SetText(Countdown(GetML("SYS_WORLD_BOSS_PROCEED_DATE"), end));
        co_await WaitSeconds(CountdownSeconds);
    }
}

void CUIAdventurePageEventBossBtn::OnClick() {
    if (!m_bUnlocked) return CUIContentManager::LockInfoMessage(LOCK::EVENT_BOSS_CHALLENGE);
    if (m_bOpenNow) return OnClickEventBossDungeon();
    Toast("SYS_ADVENTUREPAGE_EVENT_CHALLENGE_ERROR");
}

void CUIAdventurePageEventBossBtn::OnClickEventBossDungeon() {
    CUtils::MoveWindowWithBossTestBundles(MENU_STATE::EVENT_BOSS_DUNGEON);
}

// ---- The ruin island ----

void CUIAdventurePageRuinIsland::Open() {
    const auto condition = CNoticeManager::Instance()->GetConditionLockCondition(LOCK::PVE_EXPLORATION);
    // Only `Hide` removes the island. Under another condition that is not `Normal` it stays
    // visible with its lock. When hidden, the two flags keep their earlier values, which does no
    // harm to a click that cannot come.
    GetNode()->SetActive(condition != SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide);
    if (condition == SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide) return;

    m_bUnlocked = CUIContentManager::IsUnLock(LOCK::PVE_EXPLORATION);
    m_bServerLocked = condition != SEVER_CONTENT_LOCK_CONDITION_TYPE::Normal;
    const bool locked = !m_bUnlocked || m_bServerLocked;
    CExtension::SetActive(m_LockObj, locked);
    CExtension::SetActive(m_InfoObj, !locked);
    // The notice is asked for only when neither lock holds, so a locked island shows no dot.
    CExtension::SetActive(m_NotiObj,
                          !locked && CNoticeManager::Instance()->IsNotice(
                                         CNoticeCheckDataBuilder().SetMenuState(MENU_STATE::RUIN_ISLAND).Build()));
    CExtension::SetActive(m_Btn, true);
    CExtension::SetActive(m_HotTimeObj,
                          CBuffSystemManager::Instance().GetEnableAnyBuffByDungeonMode(
                              {DUNGEON_MODE::DM_EXPLORATION_NORMAL, DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS,
                               DUNGEON_MODE::DM_EXPLORATION_MAIN_BOSS}));
}

void CUIAdventurePageRuinIsland::OnClick() {
    // When both locks hold, the server's message is the one shown.
    if (m_bServerLocked) return Toast("MATCH_ERROR_MESSAGE_1222");
    if (!m_bUnlocked) return Toast("SYS_ADVENTUREPAGE_EVENT_RUINISLAND_LOCK");
    OnClickMove();
}

void CUIAdventurePageRuinIsland::OnClickMove() { CUIManager::MoveWindow(MENU_STATE::RUIN_ISLAND); }

// ---- The page ----

TextHash CUIAdventurePage::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_ADVENTURE"); }

void CUIAdventurePage::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE};
}

void CUIAdventurePage::OnOpen() {
    // Neither routine is awaited, so the buttons and panels below are filled without waiting for
    // the deck or for the reward popups to be closed.
    Run(UploadDefenceDeck());
    Run(EventRewardPopupOpen());
    InitMenuButtons();
    if (const Handle<CLobbyScene> scene = CLobbyScene::Instance())
        scene->SetAdditiveSceneType(ADDITIVE_SCENE_TYPE::LOBBY);

    if (m_RuinIslandBtn) m_RuinIslandBtn->Open();
    if (m_SupportSurveyBtn) m_SupportSurveyBtn->Open();
    if (m_EventBtn) m_EventBtn->Open();
    if (m_EventBossBtn) m_EventBossBtn->Open();

    UpdateWorldBossPanel();
    UpdateMonadGateUI();
    UpdateLicenseText();
    UpdateStoryMarks();
    UpdateSweepRedDot();
}

void CUIAdventurePage::OnClose() {
    if (m_SupportSurveyBtn) m_SupportSurveyBtn->Close();
    if (m_EventBtn) m_EventBtn->Close();
    if (m_EventBossBtn) m_EventBossBtn->Close();
    if (m_RuinIslandBtn) m_RuinIslandBtn->Close();
}

Routine CUIAdventurePage::UploadDefenceDeck() { co_await CPVPManager::Instance().UpdateDeffenceDeck(false); }

void CUIAdventurePage::InitMenuButtons() {
    for (const Handle<CUILobbyButton>& button : m_BtnGroups) {
        if (!button) continue;
        const MENU_STATE state = button->State();
        // The monad gate's button is left as the template made it, and the singularity's gets only its lock: the
        // template gives both their clicks.
        if (state == MENU_STATE::MONADGATE_MAINLOBBY) continue;
        if (state != MENU_STATE::MONADGATE_SINGULARITY_LOBBY)
            button->InitMenuButton([](MENU_STATE menu) { CUtils::MoveWindowWithBossTestBundles(menu); });
        button->UpdateContentLock();
    }
}

void CUIAdventurePage::OnClickMonadGateLobby() { CUIManager::MoveWindow(MENU_STATE::MONADGATE_MAINLOBBY); }

// Refreshes the marks alone. The panels and their countdowns are not touched, so this can be
// called while the page is open without restarting them.
void CUIAdventurePage::UpdateReddotUI() {
    for (const Handle<CUILobbyButton>& button : m_BtnGroups)
        if (button) button->UpdateReddotUI();
    UpdateStoryMarks();
}

// The world boss's panel

void CUIAdventurePage::UpdateWorldBossPanel() {
    // The panel has three states: hidden by the server, shown but locked for the player with its
    // time and season lock off, or unlocked and left to `CheckWorldBossSeason`.
    const bool shown = ServerLock(LOCK::WORLD_BOSS) != SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide;
    m_WorldBossRoot->SetActive(shown);
    if (!shown) return;
    if (CUIContentManager::IsUnLock(LOCK::WORLD_BOSS)) return CheckWorldBossSeason();
    m_WorldBossSeasonLockButton->SetActive(false);
    CExtension::SetActive(m_WorldBossNoticeObject, false);
    m_WorldBossTimeRoot->SetActive(false);
}

void CUIAdventurePage::CheckWorldBossSeason() {
    // This method runs on opening, when a countdown ends and after the server's answer, so a
    // countdown may still be running. It is stopped before a new target is chosen, because the
    // target and format are shared members.
    if (m_CoTimeChecker) m_CoTimeChecker.Stop();
    m_CoTimeChecker = {};
    m_WorldBossTimeRoot->SetActive(true);
    m_WorldBossLockObject->SetActive(false);
    m_WorldBossSeasonLockButton->SetActive(false);

    const CWorldBoss& boss = CPlayer::WorldBoss();
    const DateTime now = CPlayer::ServerTime_RealTime();
    const auto season = boss.m_CurrentWorldBossTemplet;
    const bool played = boss.m_bWorldBossPlayedNowSeason;
    // Sets the target and format before starting the routine, which reads both from the members.
    // An empty key leaves the format empty, and `Countdown` then gives an empty text.
    const auto countTo = [this](DateTime target, std::string_view key) {
        m_WorldBossTargetTime = target;
        m_strWorldBossRemainTimeStringFormat = key.empty() ? std::string() : GetML(key);
        m_CoTimeChecker = Run(TimeChecker());
    };
    // The phases are tried in turn, each with its own date and caption: the battle up to
    // `RewardDateTime`, the calculation up to `AdjustEndTime`, then the time up to `EndDateTime`.
    // The last two count only for a player who took part this season; others fall through to the
    // lock.
    if (season && boss.GetIsEnableBattleTime()) return countTo(season->RewardDateTime, "SYS_WORLD_BOSS_PROCEED_DATE");
    if (season && boss.GetIsCalcTime() && played) return countTo(season->AdjustEndTime, "SYS_WORLD_BOSS_ADJUST_DATE");
    if (season && boss.GetIsAdjustEndTime() && played)
        return countTo(season->EndDateTime, "SYS_WORLD_BOSS_REWARD_DATE");

    // No season to play: the lock shows, and at most one request a page asks whether a new one has begun.
    m_WorldBossSeasonLockButton->SetActive(true);
    m_WorldBossLockObject->SetActive(true);
    m_WorldBossTimeRoot->SetActive(false);
    m_strWorldBossRemainTimeStringFormat.clear();
    // The tables may already list a running season that the player's data does not show as
    // playable, and that is what the request is for.
    if (const auto current = WorldBossTables::Instance().GetWorldBossTempletNow();
        current && current->StartDateTime < now && now < current->EndDateTime) {
        if (m_bCheckNewSeason) return;
        CNetwork::Request(CWebREQ_WorldBossInfo(), Guard([this](Shared<CWebRES_WorldBossInfo>) {
                              // Set before the recheck: if the answer brings no playable season,
                              // the recheck gets as far as the flag and stops. Without it, each
                              // answer would send the next request.
                              m_bCheckNewSeason = true;
                              CheckWorldBossSeason();
                          }));
        return;
    }
    const auto next = WorldBossTables::Instance().GetNextWorldBossTemplet();
    if (!next) return;
    // This countdown shows nothing, as its format is empty and the time is hidden. It only wakes
    // the panel when the next season starts. With no next season there is no timer, and the lock
    // stays until the panel is drawn again.
    countTo(next->StartDateTime, {});
}

Routine CUIAdventurePage::TimeChecker() {
    while (true) {
        if (m_WorldBossTargetTime <= CPlayer::ServerTime_RealTime()) {
            // The handle is dropped first because `CheckWorldBossSeason` stops whatever it holds,
            // which here would be the routine making the call.
            m_CoTimeChecker = {};
            CheckWorldBossSeason();
            co_return;
        }
        m_WorldBossTimeText->SetText(Countdown(m_strWorldBossRemainTimeStringFormat, m_WorldBossTargetTime));
        co_await WaitSeconds(CountdownSeconds);
    }
}

void CUIAdventurePage::OnClickSeasonLockWorldBoss() {
    CUIManager::Instance().SimpleCommonMessage(GetML("SYS_WORLD_BOSS_NO_SCHEDULE_MSG"));
}

// The singularity's panel

void CUIAdventurePage::UpdateMonadGateUI() {
    if (m_CoSingularityTimer) m_CoSingularityTimer.Stop();
    m_CoSingularityTimer = {};
    CExtension::SetActive(m_MonadGateNormalObject, false);
    m_SingularityObject->SetActive(true);
    // A locked singularity keeps its picture but shows neither text and starts no timer. When
    // unlocked, exactly one of the two texts shows: the time during the battle, the lock text
    // outside it.
    if (!CUIContentManager::IsUnLock(LOCK::SINGULARITY)) {
        m_SingularityTimeText->GetNode()->SetActive(false);
        m_SingularityLockText->GetNode()->SetActive(false);
        return;
    }
    const CSingularity& singularity = CPlayer::Singularity();
    const bool battle = singularity.IsEnableBattleTime();
    m_bSingularityCalcTime = !battle;
    m_SingularityTimeText->GetNode()->SetActive(battle);
    m_SingularityLockText->GetNode()->SetActive(!battle);
    m_SingularityEndTime = m_bSingularityCalcTime ? singularity.RewardEndTime() : singularity.BattleEndTime();
    // Started only for an end that is still ahead. With one already past, the routine would call
    // this method at once, which would start another, and so on.
    if (m_SingularityEndTime > CPlayer::ServerTime_RealTime()) m_CoSingularityTimer = Run(SingularityTimeChecker());
}

Routine CUIAdventurePage::SingularityTimeChecker() {
    while (true) {
        const DateTime now = CPlayer::ServerTime_RealTime();
        if (m_SingularityEndTime <= now) {
            // Dropped before the redraw for the same reason as in `TimeChecker`:
            // `UpdateMonadGateUI` stops the routine it finds in the handle.
            m_CoSingularityTimer = {};
            UpdateMonadGateUI();
            co_return;
        }
        // The same `now` serves the test above and the text, so the time left is always more than
        // zero.
        const std::string left = CUtilUI::GetRemainTimeText(m_SingularityEndTime - now);
        if (m_bSingularityCalcTime)
            m_SingularityLockText->SetText(Format(GetML("SYS_SINGULARITY_ADJUSTMENT_MSG_PORTAL"), left));
        else
            m_SingularityTimeText->SetText(left);
        co_await WaitSeconds(CountdownSeconds);
    }
}

void CUIAdventurePage::OnClickMonadGate() {
    if (!CUIContentManager::IsUnLock(LOCK::SINGULARITY)) return;
    // The mode is stored with the player's singularity data before the move, so it is in place
    // when the lobby is asked for.
    CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::SINGULARITY;
    CUIManager::MoveWindow(MENU_STATE::MONADGATE_SINGULARITY_LOBBY);
}

// The licence, the sweep and the opening popups

void CUIAdventurePage::UpdateLicenseText() {
    const CAdventureLicense& licence = CPlayer::AdventureLicense();
    // Both are needed for the closing caption: with all missions clear but the dungeon level below
    // its maximum, the usual description stays.
    const bool done = licence.IsAllClear() && licence.GetIsMaxDungeonLevel();
    m_LicenseText->SetText(
        GetML(done ? "SYS_ADVENTURE_LICENSE_MISSION_END_WEEKLY" : "SYS_MONAD_GATE_ADVENTURE_PAGE_DESC"));
}

void CUIAdventurePage::UpdateSweepRedDot() {
    const bool unlocked = JustUnlocked(LOCK::MAIN_MENU_PVE);
    CExtension::SetActive(m_SweepLockObject, !unlocked);
    CExtension::SetActive(m_SweepRedDot, unlocked && CPlayer::IsNotice(MENU_STATE::CHALLENGE_SWEEP));
}

// The story card stands for both story lines: it carries their marks together, and the entry screen behind it
// tells them apart.
void CUIAdventurePage::UpdateStoryMarks() {
    using enum MISSION_CATEGORY_SUB_TYPE;
    const CMissionManager& missions = CMissionManager::Instance();
    CExtension::SetActive(
        m_StoryRedDot, CPlayer::IsNotice(MENU_STATE::MAIN_STORY, 0) || CPlayer::IsNotice(MENU_STATE::ORIGIN_STORY, 0));
    CExtension::SetActive(m_StoryHotTimeObject,
                          CPlayer::IsHotTime(MENU_STATE::MAIN_STORY) || CPlayer::IsHotTime(MENU_STATE::ORIGIN_STORY));
    // Each story line has a normal and a hard category, and a guide quest in any of the four marks
    // the card.
    CExtension::SetActive(m_StoryGuideQuestObject,
                          missions.IsGuideQuestMenuState(MENU_STATE::MAIN_STORY, STORY) ||
                              missions.IsGuideQuestMenuState(MENU_STATE::MAIN_STORY, STORY_HARD) ||
                              missions.IsGuideQuestMenuState(MENU_STATE::ORIGIN_STORY, ORIGIN) ||
                              missions.IsGuideQuestMenuState(MENU_STATE::ORIGIN_STORY, ORIGIN_HARD));
}

void CUIAdventurePage::OnClickStory() {
    if (const Handle<CUIStoryEnter> enter = CUIManager::Instance().GetUI<CUIStoryEnter>()) enter->Open();
}

void CUIAdventurePage::OnClickSideStory() {
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_SIDESTORY))
        return CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::MAIN_MENU_SIDESTORY);
    // The click action is set before the list opens, so no card can be clicked without it. A story
    // that is not open yet gives a message and leaves the list up; an open one closes the list,
    // then moves with the story's `CharacterID`, not its own ID.
    m_SideStoryCardList->InitCardClickAction(Guard([this](int sideStoryID) {
        const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(sideStoryID);
        if (!story) return;
        if (!CDungeonDataManager::Instance().IsOpenSideStory(sideStoryID)) {
            CUIManager::Instance().SimpleMessage(GetML("SYS_SIDE_STORY_LOCKED"), 2);
            return;
        }
        m_SideStoryCardList->Close();
        CUIManager::MoveWindow(MENU_STATE::SIDESTORY, story->CharacterID, false);
    }));
    m_SideStoryCardList->Open();
}

void CUIAdventurePage::OnClickTotalSweep() {
    if (!JustUnlocked(LOCK::MAIN_MENU_PVE)) return CUIContentManager::LockInfoMessage(LOCK::MAIN_MENU_PVE);
    if (const auto sweep = CUIManager::Instance().GetUI<CUIChallengeSweapPopup>()) sweep->Open();
    // Runs as soon as `Open` returns, not when the popup is closed, so it shows the notice as it
    // stands at that moment.
    UpdateSweepRedDot();
}

// Shows up to two reward popups one after the other, the world boss's and then the event bosses'.
// Each needs its content unlocked and running and the popup due. Nothing is shown during the
// tutorial.
Routine CUIAdventurePage::EventRewardPopupOpen() {
    if (CTutorialManager::Instance().IsTutorial) co_return;
    CUIManager& ui = CUIManager::Instance();
    CWorldBoss& boss = CPlayer::WorldBoss();
    if (CUIContentManager::IsUnLock(LOCK::WORLD_BOSS) && boss.IsOpen() && boss.GetIsEnableBattleTime() &&
        CUIEventRewardPopup::IsDue(DUNGEON_MODE::DM_WORLD_BOSS)) {
        const Handle<CUIEventRewardPopup> popup = ui.GetUI<CUIEventRewardPopup>();
        if (popup) {
            popup->Open(DUNGEON_MODE::DM_WORLD_BOSS);
            // Both modes ask for the same popup class, so the first must be closed before the
            // second opens. The wait also ends when the handle goes empty, otherwise the second
            // popup would never get its turn.
            co_await Until([popup] { return !popup || !popup->IsOpen; });
            co_await WaitSeconds(0.1f);
        }
    }
    if (CUIContentManager::IsUnLock(LOCK::EVENT_BOSS_CHALLENGE) &&
        !EventDungeonTables::Instance().GetOpenEventBossDungeonTemplets().empty() &&
        CUIEventRewardPopup::IsDue(DUNGEON_MODE::DM_EVENT_CHALLENGE)) {
        const Handle<CUIEventRewardPopup> popup = ui.GetUI<CUIEventRewardPopup>();
        if (!popup) co_return;
        popup->Open(DUNGEON_MODE::DM_EVENT_CHALLENGE);
        co_await Until([popup] { return !popup || !popup->IsOpen; });
    }
}

std::string CUIAdventurePage::GetNearbyDateStringForDebug() {
    const auto nearby = EventDungeonTables::Instance().GetEventBossDungeonTempletsNearby(NearbyDays);
    // The same constant drives the search and this message, so the two cannot disagree about the
    // number of days.
    if (nearby.empty()) return Format("서버시간기준 {0}일 전후로 합동챌린지 일정이 없음", NearbyDays);
    std::string text;
    for (const auto& dungeon : nearby) {
        if (!dungeon) continue;
        // Each entry is a name line followed by a "start~end" line, with a line break before and
        // after, which leaves a blank line between entries.
        text += "\n" + GetML(dungeon->NameIDSymbol) + "\n" + dungeon->StartDateTime.ToString() + "~" +
                dungeon->EndDateTime.ToString() + "\n";
    }
    return text;
}
