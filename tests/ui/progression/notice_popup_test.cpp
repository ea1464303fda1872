#include "ui/progression/notice_popup.h"

#include "base/format.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/render/display.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/chat/chatting_manager.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/support_events/support_event.h"
#include "features/support_events/support_messages.h"
#include "foundation/text.h"
#include "ui/display/reward_info.h"
#include "ui/framework/count_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/inventory/inventory.h"
#include "ui/lobby/lobby.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/ui_test.h"

namespace {

struct NoticePopupTest : UITest {
    Handle<CUINoticePopup> Popup() { return Ui().GetUI<CUINoticePopup>(); }
};

TEST_F(NoticePopupTest, ToastsOfTwoCallsShowOneAtATimeInOrderAndThenTheWindowCloses) {
    const auto popup = Popup();
    popup->Open(NOTICE_POPUP_TYPE::Mission, {101, 102, 103});
    popup->Open(NOTICE_POPUP_TYPE::Mission, {104, 105});
    Play({"wait CUINoticePopup/Toast1", "seconds 1.2", "shot notice-toast.png",
          "expect CUINoticePopup/Toast1/Name \"" + GetML("MISSION_WIN_BATTLES", 3) + "\""});
    EXPECT_FALSE(CanReach("CUINoticePopup/Toast2")) << "one toast at a time";
    EXPECT_EQ(popup->QueuedCount(), 4u);

    popup->Close();
    Play({"seconds 0.1"});
    EXPECT_TRUE(Ui().IsOpen("CUINoticePopup")) << "a toast on screen keeps the window open";

    Play({"expect CUINoticePopup/Toast1/Name \"" + GetML("MISSION_SPEND_STAMINA", 30) + "\""});
    EXPECT_EQ(popup->QueuedCount(), 3u);
    Play({"timeout 20", "gone CUINoticePopup"});
    EXPECT_EQ(popup->QueuedCount(), 0u);
}

TEST_F(NoticePopupTest, ATaskOfACategoryWithoutATitleHasAnEmptyTitle) {
    // A daily task has its category's title over its name; the equipment banner's task has no title.
    Popup()->Open(NOTICE_POPUP_TYPE::Mission, {101, 7600010});
    Play({"wait CUINoticePopup/Toast1", "seconds 0.5",
          "expect CUINoticePopup/Toast1/Title \"" + GetML("SYS_MISSION_DAILY_COMPLETE") + "\""});
    Play({"timeout 10", "expect CUINoticePopup/Toast1/Name \"" + GetML("MISSION_RECRUIT_EQUIP", 10) + "\"",
          "seconds 0.5", "shot notice-untitled.png"});
    EXPECT_EQ(Popup()->GetNode()->FindByName("Toast1")->FindByName("Title")->GetComponent<Text>()->GetText(), "");
    Play({"timeout 20", "gone CUINoticePopup"});
}

TEST_F(NoticePopupTest, ACompletedMissionToastsUnlessItsCategoryNeverDoesOrHasTakenAllItsPointRewards) {
    using enum MISSION_CATEGORY_TYPE;
    LoadRows(TEMPLET_TYPE::MissionTemplet, R"(<Row ID="1" MissionCategoryType="MCT_WEEKLY" Level="1" Point_0="20"/>)");
    // Arena starts, which the sample game's content task 9000023 counts.
    CContentTaskManager& feed = CContentTaskManager::Instance();
    const auto complete = [&](MISSION_CATEGORY_TYPE category, bool allRewardsTaken) {
        LoadRows(TEMPLET_TYPE::MissionTaskTemplet,
                 Format(R"(<Row ID="101" TaskGroupID="1" TaskGroupRank="1" ContentTaskID="9000023" Value="10"
                                MissionCategoryType="{0}"/>)",
                        EnumName(category)));
        feed.Release();
        feed.Initialize();
        if (allRewardsTaken) {
            CWebRES_MissionInfo info;
            info.MissionList.emplace_back().Type = category;
            info.MissionList.back().RewardList.push_back(true);
            CMissionManager::Instance().SetTaskInfo(info);
        }
        feed.CheckContentTask(CONTENT_TASK_TYPE::CTT_PVP_START, 10);
    };
    struct Case {
        MISSION_CATEGORY_TYPE category;
        bool allRewardsTaken, toast;
    };
    for (const Case c : {Case{MCT_DAILY, false, true},
                         {MCT_WEEKLY, false, true},
                         {MCT_WEEKLY, true, false},
                         {MCT_PACKAGE, false, false},
                         {MCT_BINGO_POINT, false, false},
                         {MCT_PACKAGE_FREE, false, false},
                         {MCT_RECRUIT_EQUIP, false, true}}) {
        complete(c.category, c.allRewardsTaken);
        EXPECT_EQ(Ui().IsOpen("CUINoticePopup"), c.toast) << EnumName(c.category) << " " << c.allRewardsTaken;
        Play({"timeout 20", "gone CUINoticePopup"});
    }
    // The repeatable task goes on counting past its target, and does not toast again for it.
    feed.CheckContentTask(CONTENT_TASK_TYPE::CTT_PVP_START, 10);
    EXPECT_EQ(CMissionManager::Instance().GetMissionTaskData(MCT_RECRUIT_EQUIP, 101)->CurrentValue, 20);
    EXPECT_FALSE(Ui().IsOpen("CUINoticePopup"));
    feed.Release();
}

// A demiurge task toasts as it completes, except the one that completes the whole event, which its own reward says.
TEST_F(NoticePopupTest, TheDemiurgeTaskThatFinishesTheEventHasNoToastOfItsOwn) {
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Defaults MissionCategoryType="MCT_DEMIURGE" TaskGroupRank="1"
        ContentTaskID="9000023" MissionDescriptionText="MISSION_WIN_BATTLES"/>
        <Row ID="21" TaskGroupID="21" Value="5"/><Row ID="22" TaskGroupID="22" Value="10"/>)");
    CContentTaskManager& feed = CContentTaskManager::Instance();
    feed.Release();
    feed.Initialize();
    CDemiurgeMissionManager& demiurge = CDemiurgeMissionManager::Instance();
    demiurge.OpenRecruitByAlternativeCondition();
    demiurge.InitEndDate();
    demiurge.InitDemiurge({{.TaskGroupID = 21}, {.TaskGroupID = 22}});

    // Arena starts, which the sample game's content task 9000023 counts.
    feed.CheckContentTask(CONTENT_TASK_TYPE::CTT_PVP_START, 5);
    Play({"wait CUINoticePopup/Toast1",
          "expect CUINoticePopup/Toast1/Title \"" + GetML("SYS_DEMIURGE_MISSION_TITLE") + "\"",
          "expect CUINoticePopup/Toast1/Name \"" + GetML("MISSION_WIN_BATTLES", 5) + "\"", "timeout 20",
          "gone CUINoticePopup"});

    feed.CheckContentTask(CONTENT_TASK_TYPE::CTT_PVP_START, 5);
    EXPECT_TRUE(demiurge.IsAllClear());
    EXPECT_FALSE(Ui().IsOpen("CUINoticePopup"));
    feed.Release();
}

// A heritage task of the festival toasts as a demiurge mission as it completes; one of the settlement, completed by
// the same arena start, has no toast of its own.
TEST_F(NoticePopupTest, AFestivalTaskHasADemiurgeToastAndASettlementTaskNoneOfItsOwn) {
    const DateTime noon(2030, 5, 3, 12);
    CPlayer::SetServerTime(noon);
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Defaults TaskGroupRank="1" ContentTaskID="9000023" Value="5"
        MissionDescriptionText="MISSION_WIN_BATTLES"/>
        <Row ID="31" TaskGroupID="31" MissionCategoryType="MCT_ZIVODO_STAMINA_MISSION"/>
        <Row ID="32" TaskGroupID="32" MissionCategoryType="MCT_RUREZI_SETTLEMENT_EQUIP"/>)");
    const auto running = [&](EVENT_TYPE type) {
        const auto entry = MakeShared<CTotalEventData>();
        entry->m_nEventType = type;
        entry->m_StartDateTime = noon.AddDays(-1);
        entry->m_EndDateTime = noon.AddDays(5);
        return entry;
    };
    auto& events = CTotalEventManager::Instance().m_Datas;
    events = {running(EVENT_TYPE::ET_ZIVODO), running(EVENT_TYPE::ET_RUREZI_SETTLEMENT)};
    CPlayer::RureziSettlement().Init(
        {.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT), .ExpiryTime = "2030-05-06T00:00:00Z"});
    const ACTIVITY_STATE_TYPE state = std::exchange(CPlayer::ActivityState, ACTIVITY_STATE_TYPE::AST_NEW);
    ASSERT_TRUE(CPlayer::Zivodo().IsEnableZivodo());
    ASSERT_TRUE(CPlayer::RureziSettlement().IsEnable());
    CContentTaskManager& feed = CContentTaskManager::Instance();
    feed.Release();
    feed.Initialize();

    // Arena starts, which the sample game's content task 9000023 counts.
    feed.CheckContentTask(CONTENT_TASK_TYPE::CTT_PVP_START, 5);
    const auto& festival = CZivodoMissionManager::Instance().m_HeritageMissionData->MissionTaskList;
    const auto& settlement = CRureziSettlementMissionManager::Instance().m_HeritageMissionData->MissionTaskList;
    ASSERT_EQ(festival.size(), 1u);
    ASSERT_EQ(settlement.size(), 1u);
    EXPECT_EQ(festival[0]->TaskStatus, MISSION_TASK_STATUS::MST_COMPLETED);
    EXPECT_EQ(settlement[0]->TaskStatus, MISSION_TASK_STATUS::MST_COMPLETED);
    // Both are missions of the mission list too, which toasts each; the festival's own toast comes last, and the
    // settlement adds none.
    Play({"wait CUINoticePopup/Toast1"});
    EXPECT_EQ(Popup()->QueuedCount(), 2u);
    Play({"timeout 20", "expect CUINoticePopup/Toast1/Title \"" + GetML("SYS_DEMIURGE_MISSION_TITLE") + "\""});
    EXPECT_EQ(Popup()->QueuedCount(), 0u);
    Play({"timeout 20", "gone CUINoticePopup"});

    CPlayer::ActivityState = state;
    CPlayer::RureziSettlement().Release();
    events.clear();
    feed.Release();
}

TEST_F(NoticePopupTest, HeldBackToastsWaitAndAKindWithoutToastsIsSkipped) {
    CUINoticePopup::DelayOpen = true;
    const auto popup = Popup();
    popup->Open(NOTICE_POPUP_TYPE::PVP_INVITE, {1});
    EXPECT_EQ(popup->QueuedCount(), 0u);
    popup->Open(NOTICE_POPUP_TYPE::Mission, {101});
    Play({"seconds 1"});
    EXPECT_FALSE(CanReach("CUINoticePopup/Toast1"));
    CUINoticePopup::DelayOpen = false;
    Play({"wait CUINoticePopup/Toast1", "gone CUINoticePopup"});
}

TEST_F(NoticePopupTest, AnInvitationCountsDownFromThirtyAndDecliningItShowsTheNextOne) {
    const auto invite = [](const char* name, int power) {
        CChatLogData log;
        log.UserName = name;
        log.BattlePower = power;
        return Shared<INoticeInfo>(MakeShared<CNoticePvpInvite>(log));
    };
    const auto popup = Popup();
    popup->Open(invite("Aster", 12345));
    popup->Open(invite("Brin", 800));
    Play({"wait CUINoticePopup/Invite"});
    const Handle<Node> slot = popup->GetNode()->FindByName("Invite");
    EXPECT_EQ(slot->FindByName("Countdown")->GetComponent<Text>()->GetText(),
              GetML("SYS_FRIENDSHIP_ARENA_ROOM_INVATE_MES", 30));
    Play({"expect CUINoticePopup/Invite/Name Aster", "expect CUINoticePopup/Invite/Power 12,345",
          "tap CUINoticePopup/Invite/Decline", "expect CUINoticePopup/Invite/Name Brin", "seconds 25"});
    EXPECT_TRUE(Ui().IsOpen("CUINoticePopup")) << "the second invitation has its own thirty seconds";
    Play({"timeout 6", "gone CUINoticePopup"});
}

// Accepting takes the player towards the invited room, and the invitations still waiting are dropped with it.
TEST_F(NoticePopupTest, AcceptingAnInvitationDropsTheOthersAndGoesForTheRoom) {
    const auto popup = Popup();
    for (const char* name : {"Aster", "Brin", "Cato"}) {
        CChatLogData log;
        log.UserName = name;
        log.MatchUID = 77;
        popup->Open(Shared<INoticeInfo>(MakeShared<CNoticePvpInvite>(log)));
    }
    Play({"wait CUINoticePopup/Invite", "expect CUINoticePopup/Invite/Name Aster", "tap CUINoticePopup/Invite/Accept",
          "gone CUINoticePopup"});
    // The friendly battle is not open to this new account: the way in says so rather than entering.
    Play({"wait CUIMessageBox/Toast", "seconds 3"});
    EXPECT_FALSE(CanReach("CUINoticePopup/Invite")) << "Brin's and Cato's invitations went with the first";
}

/// The controls on screen outside the toasts and the top bar, which they stand over, that share more than a sliver
/// with the shown toast.
std::vector<std::string> ControlsUnderToast() {
    const Handle<Node> popup = CUIManager::Instance().GetUI<CUINoticePopup>()->GetNode();
    const Handle<Node> toast = popup->FindByName("Toast1");
    const Handle<CUITopMenu> topBar = CUIManager::Instance().m_UITopMenu;
    const Rect shown = toast->GetRect()->ScreenRect();
    std::vector<std::string> covered;
    for (const Handle<Node>& root : Node::Roots()) {
        for (const Handle<Control>& control : root->GetComponentsInChildren<Control>()) {
            const Handle<Node> node = control->GetNode();
            if (node->IsChildOf(toast) || !node->GetRect() || (topBar && node->IsChildOf(topBar->GetNode()))) continue;
            const Rect area = node->GetRect()->ScreenRect();
            const Rect shared = area.Intersection(shown);
            const bool holds =
                area.x <= shown.x && area.y <= shown.y && area.XMax() >= shown.XMax() && area.YMax() >= shown.YMax();
            if (shared.width <= 4 || shared.height <= 4 || holds) continue;
            // Only a control that a finger would meet there, the toasts aside, shows: one clipped out of its list
            // or under a dim does not.
            const std::vector<PointerHit> hits =
                GetSystem<PointerSystem>().RaycastAll(shared.Min() + shared.Size() * 0.5f);
            const auto first = std::ranges::find_if(hits, [&](const PointerHit& hit) {
                return hit.Target && hit.Target != popup && !hit.Target->IsChildOf(popup);
            });
            if (first != hits.end() && (first->Target == node || first->Target->IsChildOf(node)))
                covered.push_back(node->Path());
        }
    }
    return covered;
}

// Once faded in, a toast holds fully opaque, so that the screen under it does not show through its words.
TEST_F(NoticePopupTest, OverAnEmptyScreenAToastStandsUnderTheTopBar) {
    Popup()->Open(NOTICE_POPUP_TYPE::Mission, {101});
    Play({"wait CUINoticePopup/Toast1", "seconds 0.5"});
    EXPECT_EQ(Popup()->GetNode()->FindByName("Toasts")->Parent()->Name(), "TopPlace");
    EXPECT_EQ(ControlsUnderToast(), std::vector<std::string>{});
    const Handle<Node> toast = Popup()->GetNode()->FindByName("Toast1");
    const Rect shown = toast->GetRect()->ScreenRect();
    const float units = toast->GetRect()->LocalRect().width / shown.width;
    EXPECT_LE(shown.YMax(), Display::Size().y - 72 / units) << "below the top bar's strip";
    EXPECT_FLOAT_EQ(toast->GetComponent<CanvasGroup>()->Alpha(), 1);
    Play({"seconds 1.5"});
    EXPECT_FLOAT_EQ(toast->GetComponent<CanvasGroup>()->Alpha(), 1) << "still held";
}

struct NoticePopupOverLobbyTest : LobbyUITest {};

TEST_F(NoticePopupOverLobbyTest, AToastStandsClearOfTheLobbysMenus) {
    EnterLobby();
    Ui().GetUI<CUINoticePopup>()->Open(NOTICE_POPUP_TYPE::PveRemains, {3701});
    Play({"wait CUINoticePopup/Toast1", "seconds 0.5",
          "expect CUINoticePopup/Toast1/Name \"" + GetML("REMAINS_3701_NAME") + "\"", "shot notice-remains.png"});
    EXPECT_EQ(ControlsUnderToast(), std::vector<std::string>{});
}

TEST_F(NoticePopupOverLobbyTest, AToastStandsClearOfTheMenusWhileTheLobbyWaitsForTheServer) {
    // The screen's blocker is up while a request is out; once it goes down, the menus under a toast are in reach.
    const Handle<CUILobby> lobby = EnterLobby();
    lobby->LockWindow(true);
    Ui().GetUI<CUINoticePopup>()->Open(NOTICE_POPUP_TYPE::PveRemains, {3701});
    Play({"wait CUINoticePopup/Toast1", "seconds 0.5"});
    lobby->LockWindow(false);
    EXPECT_EQ(ControlsUnderToast(), std::vector<std::string>{});
}

/// How much of the top bar's strip the shown toast covers, on screen.
float TopBarUnderToast() {
    const Handle<Node> bar = CUIManager::Instance().m_UITopMenu->GetNode()->FindByName("Bar");
    const Rect toast =
        CUIManager::Instance().GetUI<CUINoticePopup>()->GetNode()->FindByName("Toast1")->GetRect()->ScreenRect();
    const Rect shared = bar->GetRect()->ScreenRect().Intersection(toast);
    return shared.width > 0 && shared.height > 0 ? shared.width * shared.height : 0;
}

TEST_F(NoticePopupOverLobbyTest, AToastLeavesTheTopBarAndTheWindowsTabsInSight) {
    EnterLobby();
    Ui().GetUI<CUINoticePopup>()->Open(NOTICE_POPUP_TYPE::PveRemains, {3701});
    Ui().GetUI<CUIInventory>()->Open(INVENTORY_TAB_TYPE::EQUIPMENT);
    Play({"wait CUIInventory/ItemGrid", "wait CUINoticePopup/Toast1", "seconds 0.5"});
    EXPECT_EQ(TopBarUnderToast(), 0) << "the bar's title and counters stay in sight";
    EXPECT_EQ(ControlsUnderToast(), std::vector<std::string>{});
    const Rect toast = Ui().GetUI<CUINoticePopup>()->GetNode()->FindByName("Toast1")->GetRect()->ScreenRect();
    const Rect tabs = Node::FindAnywhere("CUIInventory/MainTabs")->GetRect()->ScreenRect();
    EXPECT_TRUE(toast.Intersection(tabs).width <= 0 || toast.Intersection(tabs).height <= 0);
}

TEST_F(NoticePopupOverLobbyTest, AToastStepsAsideFromAPopupsTitle) {
    // The usual place is put down over the title of a popup, as a tall popup's title stands right under the bar.
    EnterLobby();
    std::ignore = Ui().GetUI<CUICountPopup>()->Open(10, 15);
    Play({"wait CUICountPopup/Confirm", "seconds 0.5"});
    const Rect title = Node::FindAnywhere("CUICountPopup/Header")->GetRect()->ScreenRect();
    const Handle<Node> popup = Ui().GetUI<CUINoticePopup>()->GetNode();
    const Handle<RectTransform> usual = popup->FindByName("TopPlace")->GetRect();
    const float units = usual->LocalRect().width / usual->ScreenRect().width;
    usual->SetAnchoredPosition(usual->AnchoredPosition() +
                               Vec2(0, (title.y + title.height / 2 - usual->ScreenRect().y - 40) * units));
    Ui().GetUI<CUINoticePopup>()->Open(NOTICE_POPUP_TYPE::PveRemains, {3701});
    Play({"wait CUINoticePopup/Toast1", "seconds 0.5"});
    const Rect shared = popup->FindByName("Toast1")->GetRect()->ScreenRect().Intersection(title);
    EXPECT_TRUE(shared.width <= 2 || shared.height <= 2) << "the popup's title stays in sight";
    EXPECT_EQ(TopBarUnderToast(), 0);
}

TEST_F(NoticePopupOverLobbyTest, AToastThatStepsAsideStaysAsideWhenAPopupDimsTheLobby) {
    // Under the dim nothing of the lobby is in reach, and the toast's usual place would do; it must not cross over.
    EnterLobby();
    const Handle<Node> popup = Ui().GetUI<CUINoticePopup>()->GetNode();
    const Handle<Node> toasts = popup->FindByName("Toasts");
    // The usual place is put down over the lobby's event menus, which a toast must step aside from.
    const Handle<RectTransform> usual = popup->FindByName("TopPlace")->GetRect();
    const float units = usual->LocalRect().width / usual->ScreenRect().width;
    usual->SetAnchoredPosition(usual->AnchoredPosition() - Vec2(0, 120 * units));
    Ui().GetUI<CUINoticePopup>()->Open(NOTICE_POPUP_TYPE::PveRemains, {3701});
    Play({"wait CUINoticePopup/Toast1", "seconds 0.5"});
    ASSERT_EQ(toasts->Parent()->Name(), "FreePlace") << "the lobby's menus stand under the usual place";
    const Rect aside = toasts->GetRect()->ScreenRect();
    Ui().OpenReward(CUIRewardInfo::OfAmount(UI_REWARD_ITEM_TYPE::UIT_CREDIT, 500));
    Play({"wait CUIRewardPopup/Dim", "seconds 0.5"});
    EXPECT_EQ(toasts->GetRect()->ScreenRect(), aside);
}

}  // namespace
