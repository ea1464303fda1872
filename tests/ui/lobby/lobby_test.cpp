#include "ui/lobby/lobby.h"

#include "account/platform/account_service_manager.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "features/events/total_event_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/home_base/facility_manager.h"
#include "features/home_base/personal_shops.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/shop_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/option.h"
#include "net/web_manager.h"
#include "player/attendance.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/events/total_event_popup.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/event_buttons.h"
#include "ui/lobby/limited_personal_shop.h"
#include "ui/lobby/lobby_button.h"
#include "ui/lobby/lobby_slide.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/lobby/rolling_banner.h"
#include "ui/lobby/small_popups.h"
#include "ui/missions/battle_pass.h"
#include "ui/missions/guide_quest.h"

#include "support/network_test.h"

namespace {

struct LobbyTest : LobbyUITest {
    LobbyTest() { COption::SetHideLobbyUIType(COption::HIDE_LOBBY_UI_TYPE::M5); }

    /// Steps until the lobby's refresh has ended; false if it has not within that long.
    bool RefreshEnds(const Handle<CUILobby>& lobby, int seconds) {
        for (int second = 0; second < seconds && lobby->IsUpdatingContent(); ++second) Play({"seconds 1"});
        return !lobby->IsUpdatingContent();
    }
};

TEST_F(LobbyTest, TheRefreshAsksForTheLobbysDataAndLetsTheWindowsGo) {
    const auto lobby = OpenLobby();
    EXPECT_TRUE(lobby->IsLocked()) << "the windows wait while the lobby refreshes";
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    EXPECT_FALSE(lobby->IsLocked());
    for (const char* path : {"event/boss/info", "recruit/info", "guild/info", "user/notifyInfo"})
        EXPECT_FALSE(Service.Last(path).IsNull()) << path;
    EXPECT_EQ(Service.Last("shop/notiInfo")["UseRequestLock"].AsBool(), false);
    // What the refresh asks for itself never holds the other windows' requests back.
    for (const char* path : {"event/boss/info", "worldBoss/info", "guild/info"})
        EXPECT_EQ(Service.Last(path)["UseRequestLock"].AsBool(), false) << path;
    EXPECT_EQ(Service.Last("guild/info")["IsMasterChangeCheck"].AsInt64(), 0);
}

// The running recruits' tags: the seasonal banner's, and the festival's in its form for every language but Japanese.
TEST_F(LobbyTest, TheRunningSeasonalAndFestivalRecruitsPutUpTheirTags) {
    const DateTime today = CPlayer::ServerTime_RealTime();
    const int loginDay = CNetwork::Instance()->LoginDay;
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    const auto lobby = OpenLobby();
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    const auto shown = [&](std::string_view name) { return lobby->GetNode()->FindByName(name)->IsActive(); };
    EXPECT_TRUE(shown("SeasonalPickup"));
    EXPECT_TRUE(shown("FestivalPickup"));
    EXPECT_FALSE(shown("FestivalPickupJapan"));

    // Both have ended by the next entry.
    lobby->CloseUI();
    Play({"seconds 1"});
    CPlayer::SetServerTime(DateTime(2100, 1, 2, 12));
    CNetwork::Instance()->LoginDay = CPlayer::ServerTime_RealTime().Day();
    lobby->Open();
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    EXPECT_FALSE(shown("SeasonalPickup"));
    EXPECT_FALSE(shown("FestivalPickup"));
    CPlayer::SetServerTime(today);
    CNetwork::Instance()->LoginDay = loginDay;
}

// The pass banner asks the server which season runs, and opens the pass only for one.
TEST_F(LobbyTest, ABattlePassBannerOpensThePassOnlyWhenTheServerNamesASeason) {
    CContentTaskManager::Instance().Initialize();
    const auto cell = Instantiate("RollingBannerCell", CUIRoot::Instance()->RootRectTransform->GetNode())
                          ->GetComponent<CUIRollingBannerScrollCell>();
    cell->UpdateContent(MakeShared<CEventRollingData>(EVENT_BANNER_TYPE::BATTLE_PASS, 7700001));
    for (const bool season : {false, true}) {
        SCOPED_TRACE(season);
        Service.Answer("battlePass/info", season ? R"({"BattlePassInfo":{"BattlePassID":7700001,"Point":1050}})"
                                                 : R"({"BattlePassInfo":{"BattlePassID":0}})");
        cell->OnClickBanner();
        Play({"seconds 1"});
        EXPECT_EQ(Ui().IsOpen<CUIBattlePass>(), season);
    }
}

TEST_F(LobbyTest, OnlyANewPlayerWithoutSupportersHasThemRegisteredForHim) {
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        CPlayer::SetUserLevel(level);
        const auto before = Service.Requests("friend/supporterRegister").size();
        const auto lobby = OpenLobby();
        ASSERT_TRUE(RefreshEnds(lobby, 30));
        EXPECT_EQ(Service.Requests("friend/supporterRegister").size(), before + (level == 1 ? 1 : 0));
        lobby->CloseUI();
        Play({"seconds 1"});
    }
}

TEST_F(LobbyTest, EnteringAgainWithinThreeMinutesAsksForTheShopsNoticesOnlyOnce) {
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    const auto lobby = OpenLobby();
    const auto enterAgain = [&] {
        lobby->CloseUI();
        Play({"seconds 1"});
        lobby->Open();
        return RefreshEnds(lobby, 30);
    };
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    ASSERT_EQ(Service.Requests("shop/notiInfo").size(), 1u);
    ASSERT_TRUE(enterAgain());
    EXPECT_EQ(Service.Requests("shop/notiInfo").size(), 1u);
    CPlayer::LobbyShopNotiCheckTime = CPlayer::LobbyShopNotiCheckTime.AddMinutes(-3);
    ASSERT_TRUE(enterAgain());
    EXPECT_EQ(Service.Requests("shop/notiInfo").size(), 2u) << "three minutes on, the lobby asks again";
}

TEST_F(LobbyTest, RequestsDroppedByAChangeOfDayDoNotHoldTheLobby) {
    // Every request of the refresh is dropped without an answer, and no callback ever comes; the account is loaded
    // again meanwhile.
    for (const char* path : {"adventure/info", "battlePass/info", "dungeon/info", "event/info", "event/support/init",
                             "mission/demiurgeInfo", "mission/info", "monadGate/info", "singularity/info", "user/asset",
                             "user/character", "user/etc", "user/info", "user/item", "user/lobby", "user/tutorialInfo"})
        Service.Answer(path, ServiceReply(ServiceReply::Kind::Drop));
    CNetwork::Instance()->LoginDay = CPlayer::ServerTime_RealTime().AddDays(-1).Day();
    const auto lobby = OpenLobby();
    EXPECT_TRUE(RefreshEnds(lobby, int(CUILobby::AnswerWaitLimit) * 4)) << "the lobby kept waiting";
    EXPECT_FALSE(lobby->IsLocked());
}

// The battle power is reported on the side: the refresh goes on to the event boss while the report is unanswered, and
// the sum counts as the server's only once the answer has come.
TEST_F(LobbyTest, TheBattlePowerReportDoesNotHoldTheRefreshAndCountsOnceAnswered) {
    CCharacterInventory& characters = CPlayer::CharacterInventory();
    characters.CreateCharacter(CharacterSetup{.UID = 7, .ID = 2000001, .Level = 30});
    const int sum = characters.GetBattlePowerAllCharacter();
    ASSERT_GT(sum, 0);
    const DateTime today = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(today.AddMinutes(2));
    ASSERT_TRUE(characters.IsRefreshData());
    CWebManager::Instance()->RequestTimeout = 1;
    // The first report is never answered; the one sent again once the client has given up on it is.
    Service.AnswerNext("user/battlePower", ServiceReply(ServiceReply::Kind::Stall));
    const auto lobby = OpenLobby();
    EXPECT_TRUE(StepUntil([&] { return !Service.Requests("event/boss/info").empty(); }));
    EXPECT_NE(characters.UserBattlePower, sum) << "counted before the server took it";
    EXPECT_TRUE(StepUntilReally([&] { return characters.UserBattlePower == sum; }, 30));
    EXPECT_EQ(Service.Requests("user/battlePower").size(), 2u);
    EXPECT_EQ(Service.Last("user/battlePower")["BattlePower"].AsInt64(), sum);
    // The give-up is logged as the error that it is.
    std::vector<std::string> logged;
    EXPECT_TRUE(StepUntil([&, stepped = 0]() mutable { return stepped++ > 0; }, &logged));
    EXPECT_EQ(logged.size(), 1u);
    CWebManager::Instance()->RequestTimeout = CWebManager::REQUEST_TIMEOUT;
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    characters.RemoveAll();
    CPlayer::SetServerTime(today);
}

TEST_F(LobbyTest, ClosingTheLobbyWhileItRefreshesLeavesNothingLocked) {
    const auto lobby = OpenLobby();
    ASSERT_TRUE(lobby->IsUpdatingContent());
    lobby->CloseUI();
    Play({"seconds 1"});
    EXPECT_FALSE(lobby->IsUpdatingContent());
    EXPECT_FALSE(lobby->IsLocked());
}

TEST(LobbyNotices, WaitForWhatIsLeftOfFourMinutesAndASecond) {
    const DateTime now(2030, 5, 3, 12, 0, 0);
    const std::vector<std::pair<TimeSpan, std::optional<float>>> cases = {
        {TimeSpan::FromSeconds(30), 211.0f},      {TimeSpan::FromMinutes(1), 181.0f},
        {TimeSpan::FromSeconds(90), 151.0f},      {TimeSpan::FromSeconds(239), 2.0f},
        {TimeSpan::FromMinutes(4), std::nullopt}, {TimeSpan::FromHours(1), std::nullopt},
        {TimeSpan::Zero(), std::nullopt},         {TimeSpan::FromMinutes(-1), std::nullopt},
    };
    for (const auto& [since, wait] : cases) {
        const std::optional<float> seconds = CUILobby::NotiWaitSeconds(now - since, now);
        ASSERT_EQ(seconds.has_value(), wait.has_value()) << since.TotalSeconds();
        if (wait) EXPECT_NEAR(*seconds, *wait, 0.001f) << since.TotalSeconds();
    }
    EXPECT_EQ(CUILobby::NotiWaitSeconds(DateTime::Min(), now), std::nullopt);
}

TEST_F(LobbyTest, TheNoticesAreAskedForAgainFiveMinutesAndASecondAfterTheirAnswer) {
    EnterLobby();
    const size_t asked = Service.Requests("user/notifyInfo").size();
    ASSERT_GE(asked, 1u) << "the refresh asks for them";
    Play({"seconds 299"});
    EXPECT_EQ(Service.Requests("user/notifyInfo").size(), asked);
    Play({"seconds 3"});
    EXPECT_EQ(Service.Requests("user/notifyInfo").size(), asked + 1);
}

TEST_F(LobbyTest, TheInterfaceHidesAfterTheChosenIdleTime) {
    COption::SetHideLobbyUIType(COption::HIDE_LOBBY_UI_TYPE::M2);
    const auto lobby = EnterLobby();
    EXPECT_EQ(lobby->IdleTargetSeconds(), 120);
    // The count starts when the refresh ends.
    Play({"seconds 118"});
    EXPECT_FALSE(lobby->IsHideUI);
    Play({"seconds 3"});
    EXPECT_TRUE(lobby->IsHideUI);
}

TEST_F(LobbyTest, ATouchStartsTheIdleCountAgainAndOffNeverHides) {
    const auto lobby = EnterLobby();
    Play({"seconds 10"});
    EXPECT_GE(lobby->IdleSeconds(), 9);
    Play({"tap CUILobby/SlideOpen"});
    EXPECT_LE(lobby->IdleSeconds(), 1);

    COption::SetHideLobbyUIType(COption::HIDE_LOBBY_UI_TYPE::OFF);
    lobby->StartCheckIdle();
    EXPECT_EQ(lobby->IdleTargetSeconds(), -1);
    Play({"seconds 400"});
    EXPECT_FALSE(lobby->IsHideUI);
}

// Home over the guide quests, a panel over the lobby, only closes them: the lobby beneath is not opened again.
TEST_F(LobbyTest, TheBarsHomeOverTheGuideQuestsOnlyClosesThem) {
    const auto lobby = EnterLobby();
    Ui().GetUI<CUIGuideQuestPopup>()->Open(MISSION_CATEGORY_SUB_TYPE::STORY, CUIManager::WINDOW_TYPE::WT_SUBWINDOW);
    Play({"wait CUIGuideQuestPopup/Quests", "seconds 1"});
    const size_t refreshes = Service.Requests("recruit/info").size();
    Play({"tap CUITopMenu/Home", "gone CUIGuideQuestPopup", "seconds 2"});
    EXPECT_TRUE(lobby->IsOpen);
    EXPECT_EQ(Service.Requests("recruit/info").size(), refreshes);
    EXPECT_FALSE(Ui().m_UITopMenu->IsEnableFlag(TOPMENU_MASKTYPE::TT_BACK)) << "the lobby's own bar is back";
}

// The hide button hides the interface behind its popup; leaving the hidden mode closes that popup and counts the
// lobby's idle time from nothing again.
TEST_F(LobbyTest, LeavingTheHiddenInterfaceClosesItsPopupAndStartsTheIdleCountAgain) {
    const auto lobby = EnterLobby();
    Play({"tap CUITopMenu/HideUI", "wait CUIHideUIPopup", "seconds 10"});
    const Handle<CUITopMenu> bar = Ui().m_UITopMenu;
    ASSERT_TRUE(bar->IsHideUI);
    ASSERT_TRUE(bar->m_HideObject);
    EXPECT_FALSE(bar->m_HideObject->IsActive()) << "the popup stands in for the bar's own hidden mode";
    EXPECT_GE(lobby->IdleSeconds(), 9);

    Play({"back", "gone CUIHideUIPopup"});
    EXPECT_FALSE(bar->IsHideUI);
    EXPECT_FALSE(lobby->IsHideUI);
    EXPECT_LE(lobby->IdleSeconds(), 1);
}

TEST_F(LobbyTest, TheSlideOpensToTheRunningShortcutsAndShutsAgain) {
    EXPECT_EQ(CUILobbySlide::OpenWidth(1), 160);
    EXPECT_EQ(CUILobbySlide::OpenWidth(3), 360);
    OpenLobby();
    Play({"tap CUILobby/SlideOpen", "seconds 1", "wait CUILobby/SlideRaid", "wait CUILobby/SlideGuide",
          "gone CUILobby/SlideZivodo"});
    const auto raid = Node::FindAnywhere("SlideRaid");
    ASSERT_TRUE(raid);
    // The guide quests' button comes first.
    EXPECT_EQ(RectTransform::Of(raid)->AnchoredPosition().x,
              -(CUILobbySlide::m_SlideStartPosX + CUILobbySlide::m_SlideSpacing));
    EXPECT_EQ(Preferences().GetInt(Format("SlideState_{0}", CPlayer::UserUID())), 1);
    Play({"tap CUILobby/SlideClose", "seconds 1", "wait CUILobby/SlideOpen", "gone CUILobby/SlideRaid"});
}

TEST_F(LobbyTest, AMenuButtonOffersItsOwnRedDotOnly) {
    OpenLobby();
    const auto mission = Node::FindAnywhere("MissionButton")->GetComponent<CUILobbyButton>();
    const auto guild = Node::FindAnywhere("GuildButton")->GetComponent<CUILobbyButton>();
    const auto missionDot = Node::FindAnywhere("MissionButton")->FindByName("RedDot");
    const auto guildDot = Node::FindAnywhere("GuildButton")->FindByName("RedDot");
    for (const auto& button : {mission, guild}) button->UpdateRedDotImage(MENU_STATE::MISSION, true);
    EXPECT_TRUE(missionDot->IsActive());
    EXPECT_FALSE(guildDot->IsActive());
    for (const auto& button : {mission, guild}) button->UpdateRedDotImage(MENU_STATE::MISSION, false);
    EXPECT_FALSE(missionDot->IsActive());
}

TEST_F(LobbyTest, WithoutGuildDungeonTicketsTheGuildBalloonTakesOnlyTheRaidBuffOncePerRun) {
    const auto lobby = OpenLobby();
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    const auto guild = MakeShared<CGuildInfo>(WSGuildInfo{});
    guild->m_nGuildRaidRanking = 2;
    CPlayer::Guild().m_MyGuildInfo = guild;
    // The take is stamped with the server's time.
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    Service.Answer("guild/raid/ranking/top", "{}");
    Service.Answer("guild/raid/buff", "{}");

    lobby->OnClickGuildRaidBuff();
    lobby->OnClickGuildRaidBuff();  // while the first run waits
    Play({"wait CUIMessageBox/Toast"});
    EXPECT_EQ(Service.Requests("guild/raid/ranking/top").size(), 1u);
    EXPECT_EQ(Service.Requests("guild/raid/buff").size(), 1u);
    EXPECT_TRUE(Service.Requests("attendance/reward").empty()) << "no ticket, no attendance";
    EXPECT_TRUE(Service.Requests("dungeon/useSweepTicket").empty());

    Play({"tap CUIMessageBox/Dim", "gone CUIMessageBox", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>()) << "nothing was rewarded";
    EXPECT_FALSE(CanReach("CUILobby/GuildBalloon")) << "the buff is taken and nothing else is left";
    CPlayer::Guild().m_MyGuildInfo = nullptr;
}

// With tickets in hand and the guild's check-in already taken today, the balloon sends no check-in and sweeps, with
// every ticket at once, only the first guild dungeon beaten to its last band.
TEST_F(LobbyTest, TheGuildBalloonSweepsOnlyTheFirstBeatenDungeonWithEveryTicket) {
    const auto lobby = OpenLobby();
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    CPlayer::Guild().m_MyGuildInfo = MakeShared<CGuildInfo>(WSGuildInfo{});  // no raid ranking, so no raid buff
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    CPlayer::SetTicket(
        {.TicketType = int(TICKET_TYPE::TICKET_GUILD_DUNGEON), .Quantity = 3, .ResetTime = "2030-06-01 00:00:00"});
    CPlayer::Attendance().CreateAttendance(
        WSAttendanceData{.AttendanceType = ATTENDANCE_TYPE::ATT_GUILD, .Day = 1, .AttenTime = "2030-05-03 11:00:00"});
    ASSERT_FALSE(CPlayer::Guild().IsEnableAttend());
    // The water and the dark expeditions are beaten to their last band; the fire one is not.
    const auto best = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_GUILD_DUNGEON);
    for (const auto element : {CHARACTER_ELEMENT_TYPE::CET_WATER, CHARACTER_ELEMENT_TYPE::CET_DARK})
        best->AddPveInfo(int(element) + 1).DungeonLevel = 4;
    CDungeonDataManager::Instance().SetPveItems({best});
    Service.Answer("dungeon/useSweepTicket", "{}");

    lobby->OnClickGuildRaidBuff();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("dungeon/useSweepTicket").empty(); }));
    Step(5);
    const auto sweeps = Service.Requests("dungeon/useSweepTicket");
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_EQ(sweeps.front()["DungeonID"].AsInt64(), 8400602);
    EXPECT_EQ(sweeps.front()["Count"].AsInt64(), 3);
    EXPECT_EQ(sweeps.front()["DungeonLevel"].AsInt64(), 1);
    EXPECT_TRUE(Service.Requests("attendance/reward").empty()) << "the day's check-in is already taken";
    EXPECT_TRUE(Service.Requests("guild/raid/buff").empty());
    EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>()) << "nothing was rewarded";
    CPlayer::Guild().m_MyGuildInfo = nullptr;
}

// The balloon's one popup names the sweep when the sweep brought something, and the guild's check-in otherwise; a
// check-in the server refuses ends the run before any sweep.
TEST_F(LobbyTest, TheGuildBalloonsPopupNamesWhatTheRunBrought) {
    // An answer carries the asset's new total; the popup shows what it grew by. The check-in applies its normal
    // bundle, the sweep its total one.
    const auto reward = [](int type, int total) {
        return Format(R"({{"RewardList":[{{"RewardType":{0},"AssetList":[{{"AssetType":1,"Quantity":{1}}}]}}]}})", type,
                      total);
    };
    const int normal = int(REWARD_TYPE::RT_NORMAL), all = int(REWARD_TYPE::RT_TOTAL);
    const struct {
        const char* name;
        std::optional<ServiceReply> attendance;
        std::optional<ServiceReply> sweep;
        int sweeps;
        const char* message;
    } cases[] = {
        {"both rewarded", reward(normal, 90000000), reward(all, 91000000), 1,
         "SYS_GUILD_ATTENDENCE_DUNGEON_SWEEP_REWARD"},
        {"the sweep refused", reward(normal, 92000000), ServiceReply::Code(1234), 1, "SYS_ATTENDANCE_GUILD_TITLE"},
        {"the check-in refused", ServiceReply::Code(1234), std::nullopt, 0, nullptr},
    };
    const auto lobby = OpenLobby();
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    const DateTime reset = CPlayer::Attendance().ResetTime();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t checkIns = Service.Requests("attendance/reward").size();
        const size_t sweeps = Service.Requests("dungeon/useSweepTicket").size();
        CPlayer::Guild().m_MyGuildInfo = MakeShared<CGuildInfo>(WSGuildInfo{});
        CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
        CPlayer::Attendance().SetResetTime(DateTime(2030, 5, 3));  // yesterday's check-in is behind the day's reset
        CPlayer::SetTicket(
            {.TicketType = int(TICKET_TYPE::TICKET_GUILD_DUNGEON), .Quantity = 2, .ResetTime = "2030-06-01 00:00:00"});
        CPlayer::Attendance().CreateAttendance(WSAttendanceData{
            .AttendanceType = ATTENDANCE_TYPE::ATT_GUILD, .Day = 1, .AttenTime = "2030-05-02 11:00:00"});
        ASSERT_TRUE(CPlayer::Guild().IsEnableAttend());
        const auto best = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_GUILD_DUNGEON);
        best->AddPveInfo(int(CHARACTER_ELEMENT_TYPE::CET_WATER) + 1).DungeonLevel = 4;
        CDungeonDataManager::Instance().SetPveItems({best});
        Service.AnswerNext("attendance/reward", *c.attendance);
        if (c.sweep) Service.AnswerNext("dungeon/useSweepTicket", *c.sweep);

        lobby->OnClickGuildRaidBuff();
        // A refusal is logged as the error it is.
        std::vector<std::string> logged;
        ASSERT_TRUE(StepUntil([&] { return c.message ? Ui().IsOpen<CUIRewardPopup>() : !logged.empty(); }, &logged));
        Step(10);
        EXPECT_EQ(Service.Requests("attendance/reward").size(), checkIns + 1);
        EXPECT_EQ(Service.Requests("dungeon/useSweepTicket").size(), sweeps + size_t(c.sweeps));
        if (!c.message) {
            EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>());
            continue;
        }
        Play({"wait CUIRewardPopup", "expect CUIRewardPopup/Title \"" + GetML("SYS_REWARD_ITEM") + "\"",
              "expect CUIRewardPopup/Message \"" + GetML(c.message) + "\"", "tap CUIRewardPopup/Dim",
              "gone CUIRewardPopup"});
    }
    CPlayer::Attendance().SetResetTime(reset);
    CPlayer::Guild().m_MyGuildInfo = nullptr;
}

// While the limited shop is open the lobby's panel says so and counts down, each second, to the end of the day's
// opening (the sample shop opens at midnight for 1439 minutes).
TEST_F(LobbyTest, TheLimitedShopPanelCountsDownToTheShopsClosing) {
    const auto lobby = OpenLobby();
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    CFacilityManager::Instance().SetFacilityData({300});  // the stall is built
    ASSERT_TRUE(CFacilityManager::LimitedPersonalShop().IsOpen());
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    const auto panel = lobby->GetNode()->FindByName("LimitedShop")->GetComponent<CUILobbyLimitedPersonalShop>();
    ASSERT_TRUE(panel);
    panel->Open();
    Play({"expect CUILobby/LimitedShop/ShopTime 11:59:00", "gone CUILobby/LimitedShop/Bubble",
          "wait CUILobby/LimitedShop/ShopOpenMark"});
    EXPECT_EQ(Node::FindAnywhere("CUILobby/LimitedShop/ShopInfo")->GetComponent<Text>()->GetText(),
              GetML("SYS_LOBBY_LIMITED_PERSONAL_SHOP_OPEN_INFO"));
    Play({"seconds 1.05", "expect CUILobby/LimitedShop/ShopTime 11:58:59"});
    panel->Close();
    CFacilityManager::Instance().SetFacilityData({});
}

// A guest is asked to link the account on entering the lobby, and again only once three days have passed.
TEST_F(LobbyTest, AGuestIsAskedToLinkTheAccountAtMostOnceInThreeDays) {
    CAccountServiceManager& accounts = CAccountServiceManager::Instance();
    const RoutineHandle ready = RunDetached(accounts.CoInitialize());
    ASSERT_TRUE(StepUntil([&] { return !ready; }));
    const RoutineHandle guest =
        RunDetached([]() -> Routine { co_await CAccountServiceManager::Instance().CoSignInAnonymouslyAsync(); }());
    ASSERT_TRUE(StepUntil([&] { return !guest; }));
    ASSERT_TRUE(accounts.IsLoginTypeGuest());
    const std::string key = Format("ShowGuestNoti{0}", CPlayer::UserUID());
    Preferences().DeleteKey(key);
    const auto lobby = OpenLobby();
    const auto asked = [&] {
        Play({"wait CUIMessageBox", "expect CUIMessageBox \"" + GetML("SYS_ACCOUNT_CONNECT_MSG") + "\"",
              "tap CUIMessageBox/No", "gone CUIMessageBox"});
        return RefreshEnds(lobby, 30);
    };
    const auto enterAgain = [&] {
        lobby->CloseUI();
        Play({"seconds 1"});
        lobby->Open();
    };
    ASSERT_TRUE(asked());
    enterAgain();
    EXPECT_TRUE(RefreshEnds(lobby, 30)) << "asked again within three days";
    Preferences().SetString(key, Time::UtcNow().AddDays(-3).AddMinutes(-1).ToString());
    enterAgain();
    EXPECT_TRUE(asked());
    accounts.LogOut();
}

TEST_F(LobbyTest, TheBackKeyAsksBeforeQuitting) {
    EnterLobby();
    Play({"back", "wait CUIMessageBox/No", "tap CUIMessageBox/No", "gone CUIMessageBox", "wait CUILobby"});
}

// The shop's button offers the shops although it has a destination, which it leaves untouched.
TEST_F(LobbyTest, TheShopButtonOffersTheShopsRatherThanItsDestination) {
    const auto lobby = OpenLobby();
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    Play({"tap CUILobby/ShopButton", "wait CUIShopSelectPopup"});
    EXPECT_EQ(Ui().GetCurrentUsedTopMenuWindow(), Handle<CUIWindow>(lobby));
}
// The step-up button shows while a group of its packages is on sale, and never during a tutorial or out of season.
TEST_F(LobbyTest, TheStepUpButtonShowsOnlyWhileItsPackagesAreOnSaleAndNoTutorialRuns) {
    const auto lobby = OpenLobby();
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    const Handle<Node> node = lobby->GetNode()->FindByName("StepUpPackage");
    ASSERT_TRUE(node);
    const Handle<CUIStepUpPackageButton> button = node->GetComponent<CUIStepUpPackageButton>();
    const DateTime now = CPlayer::ServerTime_RealTime();
    CShopManager::Instance()->SetProductList({{.ProductID = 7880011}, {.ProductID = 7880012}, {.ProductID = 7880013}});
    CPlayer::SetServerTime(DateTime(2025, 1, 10, 12));
    button->SetData();
    EXPECT_TRUE(button->IsActive());
    EXPECT_EQ(button->ProductGroups(), (std::set<int>{7880001}));

    CTutorialManager::Instance().IsTutorial = true;
    button->SetData();
    CTutorialManager::Instance().IsTutorial = false;
    EXPECT_FALSE(button->IsActive()) << "a tutorial runs";

    CPlayer::SetServerTime(DateTime(2025, 6, 1, 12));
    button->SetData();
    EXPECT_FALSE(button->IsActive()) << "out of season";
    CPlayer::SetServerTime(now);
    CShopManager::Instance()->SetProductList({});
}
// The newcomer's button offers the first package of its banner group, in table order, that is on offer and can still
// be bought: the next once that one is bought, and none once the offers have ended.
TEST_F(LobbyTest, TheNewcomersButtonOffersTheFirstPackageOnOfferThatCanStillBeBought) {
    const auto lobby = OpenLobby();
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    const auto button = lobby->GetNode()->FindByName("NewUserPackage")->GetComponent<CUINewUserPackageButton>();
    ASSERT_TRUE(button);
    const DateTime now = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    const auto offer = [](int id) {
        return WSProductPopupData{
            .ProductID = id, .StartTime = "2030-05-03 00:00:00", .EndTime = "2030-05-04 00:00:00"};
    };
    CPopupPackageManager::Instance().Initialize();
    CPopupPackageManager::Instance().SetPopupPackageData(std::nullopt, std::vector{offer(350001), offer(350002)});
    CShopManager::Instance()->SetProductList({{.ProductID = 350001}, {.ProductID = 350002}});
    button->SetData();
    EXPECT_TRUE(button->IsActive());
    EXPECT_EQ(button->CurrentProductID(), 350001);

    CShopManager::Instance()->SetProductList({{.ProductID = 350001, .BuyCount = 1}, {.ProductID = 350002}});
    button->SetData();
    EXPECT_TRUE(button->IsActive());
    EXPECT_EQ(button->CurrentProductID(), 350002) << "the first is bought";

    CPlayer::SetServerTime(DateTime(2030, 5, 4, 1));
    button->SetData();
    EXPECT_FALSE(button->IsActive()) << "the offers have ended";
    EXPECT_EQ(button->CurrentProductID(), 0);
    CPlayer::SetServerTime(now);
    CShopManager::Instance()->SetProductList({});
    CPopupPackageManager::Instance().Release();
}
// A content that opens while the game runs breaks the lock of the first button that looks at it, once: the press waits
// for the effect, and a later look shows the button open at once.
TEST_F(LobbyTest, AContentOpenedWhileRunningBreaksItsButtonsLockOnce) {
    const auto lobby = OpenLobby();
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    const auto node = Node::FindAnywhere("CUILobby/FriendButton");
    const auto button = node->GetComponent<CUILobbyButton>();
    std::vector<MENU_STATE> pressed;
    button->InitMenuButton([&](MENU_STATE state) { pressed.push_back(state); });
    // Nothing has been found open yet, as if the friends had opened since the start.
    CUIContentManager::Instance().Release();
    button->UpdateContentLock();
    EXPECT_TRUE(button->IsShowingOpenEffect());
    EXPECT_TRUE(node->FindByName("Lock")->IsActive());
    EXPECT_FALSE(node->FindByName("Face")->IsActive());
    Play({"tap CUILobby/FriendButton/Press"});
    EXPECT_TRUE(pressed.empty()) << "a press during the effect does nothing";

    Play({"seconds 1.5"});
    EXPECT_FALSE(node->FindByName("Lock")->IsActive()) << "the lock goes as the shake ends";
    EXPECT_TRUE(node->FindByName("LockBreak")->IsActive());
    Play({"seconds 2"});
    EXPECT_FALSE(button->IsShowingOpenEffect());
    EXPECT_FALSE(node->FindByName("LockBreak")->IsActive());
    EXPECT_TRUE(node->FindByName("Glow")->IsActive());
    EXPECT_TRUE(node->FindByName("Face")->IsActive());

    button->UpdateContentLock();
    EXPECT_FALSE(button->IsShowingOpenEffect()) << "only the first look plays it";
    EXPECT_FALSE(node->FindByName("Lock")->IsActive());
    Play({"tap CUILobby/FriendButton/Press"});
    EXPECT_EQ(pressed, std::vector{MENU_STATE::FRIENDS});
    CUIContentManager::Instance().Initialize();

    // A button that the screen does not use hides itself and keeps no destination.
    pressed.clear();
    button->m_bUnUse = true;
    button->InitMenuButton([&](MENU_STATE state) { pressed.push_back(state); });
    EXPECT_FALSE(node->IsActive());
    node->SetActive(true);
    Play({"tap CUILobby/FriendButton/Press"});
    EXPECT_TRUE(pressed.empty());
    button->m_bUnUse = false;
}

// A press on a shown lock explains it and goes nowhere. The event boss's and the monad gate's node and route locks are
// shown but never explained, while the gate's lobby is.
TEST_F(LobbyTest, APressOnALockExplainsItAndGoesNowhereButSomeLocksAreNotExplained) {
    const auto lobby = OpenLobby();
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    const auto node = Node::FindAnywhere("CUILobby/FriendButton");
    const auto button = node->GetComponent<CUILobbyButton>();
    std::vector<MENU_STATE> pressed;
    button->InitMenuButton([&](MENU_STATE state) { pressed.push_back(state); });
    const auto explained = [&] { return Ui().IsOpen<CUIMessageBox>(); };
    // The friends may have just been found open, and their lock be breaking.
    ASSERT_TRUE(StepUntil([&] { return !button->IsShowingOpenEffect(); }));
    node->FindByName("Lock")->SetActive(true);
    Play({"tap CUILobby/FriendButton/Press", "wait CUIMessageBox/Toast"});
    EXPECT_TRUE(pressed.empty());
    Play({"gone CUIMessageBox"});
    node->FindByName("Lock")->SetActive(false);

    for (const MENU_STATE unexplained :
         {MENU_STATE::EVENT_BOSS_DUNGEON, MENU_STATE::MONADGATE_NODE, MENU_STATE::MONADGATE_ROUTESELELCT}) {
        button->OnClickLockButton(unexplained);
        Step(2);
        EXPECT_FALSE(explained()) << EnumName(unexplained);
    }
    button->OnClickLockButton(MENU_STATE::MONADGATE_MAINLOBBY);
    Play({"wait CUIMessageBox/Toast", "gone CUIMessageBox"});
}

// A strip of a single banner shows it without page dots and does not roll; the tutorial's hold outlasts a swipe, and
// only letting it go rolls again.
TEST_F(LobbyTest, ASingleBannerStandsStillAndTheTutorialsHoldOutlastsASwipe) {
    const auto lobby = OpenLobby();
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    const Handle<Node> node = Node::FindAnywhere("CUILobby/EventRollingBanner");
    const auto strip = node->GetComponent<CUIEventRollingBanner>();
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->Entries().size(), 1u) << "the sample account runs one banner";
    EXPECT_TRUE(node->IsActiveInTree());
    EXPECT_FALSE(strip->IsRolling());
    for (const auto& dot : node->GetComponentsInChildren<CUIRollingPageSlot>(true))
        EXPECT_FALSE(dot->GetNode()->IsActive());

    strip->StopAndGoEventBanner(0);
    strip->RollingScrollChange();
    EXPECT_FALSE(strip->IsRolling()) << "a swipe does not undo the hold";
    strip->UnlockRolling();
    strip->SetStartRolling(0);
    EXPECT_TRUE(strip->IsRolling());
    Play({"seconds 1.1"});
    EXPECT_EQ(strip->CurrentIndex(), 0) << "one step past the only banner wraps to it";
}

// A returning player's banner leads the lobby's strip though it is found after the league's; the lobby's strip makes
// its first move at once and then one every five seconds.
TEST_F(LobbyTest, TheReturningPlayersBannerLeadsTheStripWhichRollsAtOnce) {
    const auto lobby = OpenLobby();
    ASSERT_TRUE(RefreshEnds(lobby, 30));
    const auto strip = Node::FindAnywhere("CUILobby/EventRollingBanner")->GetComponent<CUIEventRollingBanner>();
    ASSERT_TRUE(strip);
    ASSERT_TRUE(CPlayer::IsReturnUserLobbyActive()) << "the sample account has come back";
    CPVPManager& arena = CPVPManager::Instance();
    arena.LeagueID = 1;
    arena.CurrentLeagueState = PVP_LEAGUE_STATE::PLS_PLAYING;
    strip->SettingBanner();
    arena.LeagueID = 0;
    ASSERT_EQ(strip->Entries().size(), 2u);
    EXPECT_EQ(strip->Entries()[0]->m_eBannerType, EVENT_BANNER_TYPE::RETURN_USER);
    EXPECT_EQ(strip->Entries()[1]->m_eBannerType, EVENT_BANNER_TYPE::PVP_LEAGUE);

    ASSERT_TRUE(strip->IsRolling());
    const int first = strip->CurrentIndex();
    ASSERT_LT(first, 2);
    Play({"seconds 0.2"});
    EXPECT_EQ(strip->SelectedPage(), first) << "no wait before the first move";
    EXPECT_EQ(strip->CurrentIndex(), 1 - first);
    Play({"seconds 4.7"});
    EXPECT_EQ(strip->SelectedPage(), first) << "five seconds on each";
    Play({"seconds 0.2"});
    EXPECT_EQ(strip->SelectedPage(), 1 - first);
    strip->Close();
}

}  // namespace

TEST_F(LobbyTest, ClosingTheEventHubRedrawsTheLobbysEventRedDot) {
    const auto lobby = EnterLobby();
    Play({"tap CUILobby/TotalEvent", "wait CUITotalEventPopup/BannerPage"});
    lobby->SetEventRedDot(true);
    ASSERT_FALSE(CTotalEventManager::Instance().GetIsNoti());
    Ui().GetUI<CUITotalEventPopup>()->Close();
    Play({"seconds 1"});
    ASSERT_FALSE(Ui().IsOpen<CUITotalEventPopup>());
    EXPECT_FALSE(lobby->GetNode()->FindByName("EventRedDot")->IsActive()) << "nothing waits in the hub";
}
