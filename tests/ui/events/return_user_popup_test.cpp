#include "ui/events/return_user_popup.h"

#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "engine/io/preferences.h"
#include "engine/ui/text.h"
#include "features/events/event_hub_messages.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/support_events/rurezi_supporters.h"
#include "foundation/text.h"
#include "player/attendance.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/toggle.h"
#include "ui/display/time_texts.h"
#include "ui/events/event_account_test.h"

namespace {

/// A returning player's welcome, as the lobby opens it.
struct ReturnUserPopupTest : EventAccountTest {
    ReturnUserPopupTest() {
        Server.PutInState(CPlayer::UserUID(), "events-returner");
        LoadEventAccount();
    }

    Handle<CUIReturnUserPopup> OpenWelcome() {
        const auto popup = Ui().GetUI<CUIReturnUserPopup>();
        m_Result = popup->Open(ATTENDANCE_TYPE::ATT_RETURN);
        Play({"wait CUIReturnUserPopup/Title", "seconds 0.5"});
        return popup;
    }

    void CloseWelcome() {
        Play({"tap CUIReturnUserPopup/CloseButton", "gone CUIReturnUserPopup"});
        EXPECT_TRUE(m_Result->IsDone);
    }

    static bool TabUsable(const std::string& name) {
        return Ui()
            .GetUI<CUIReturnUserPopup>()
            ->GetNode()
            ->FindByName(name)
            ->GetComponent<CUIToggle>()
            ->IsInteractable();
    }

    static int BoardDay() { return CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_RETURN)->Day; }

    Shared<WindowResult<>> m_Result;
};

TEST_F(ReturnUserPopupTest, TheFirstOpeningChecksInAndTheNextOpensOnTheMissionsWhoseLaterDaysAreLocked) {
    ASSERT_TRUE(CPlayer::Attendance().IsEnableAttendance(ATTENDANCE_TYPE::ATT_RETURN));
    auto popup = OpenWelcome();
    EXPECT_EQ(popup->CurrentTab(), RETURNUSER_TAB_TYPE::ATTENDANCE);
    EXPECT_EQ(popup->CurrentDayCount(), 2) << "back since yesterday";
    EXPECT_TRUE(popup->IsRemain());
    Play({"wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    EXPECT_EQ(BoardDay(), 1);
    EXPECT_TRUE(TabUsable("BuffTab"));
    CloseWelcome();

    // Checked in today: the server grants nothing more, and the welcome opens on the missions the week still gives.
    EXPECT_FALSE(CPlayer::Attendance().IsEnableAttendance(ATTENDANCE_TYPE::ATT_RETURN));
    popup = OpenWelcome();
    EXPECT_EQ(popup->CurrentTab(), RETURNUSER_TAB_TYPE::MISSION);
    EXPECT_FALSE(Ui().IsOpen("CUIRewardPopup"));
    EXPECT_EQ(BoardDay(), 1);

    // The fifth day opens three days from now; the second is open.
    popup->OnClickMissionTab(4);
    Play({"expect CUIMessageBox/Toast " + GetML("SYS_RETURN_UESER_MISSION_LOCK_MES", 3), "gone CUIMessageBox/Toast"});
    EXPECT_EQ(popup->CurrentMissionTab(), 0);
    popup->OnClickMissionTab(1);
    EXPECT_EQ(popup->CurrentMissionTab(), 1);

    // The week's own mission counts on past its goal, as the server reports it.
    CMissionManager::Instance().Initialize();
    ASSERT_TRUE(Send(CWebREQ_MissionInfo()));
    Shared<CMissionTaskData> week;
    for (const auto& task : CMissionManager::Instance().TasksOf(MISSION_CATEGORY_TYPE::MCT_RETURN_USER))
        if (task->MissionTaskType() == CONTENT_TASK_TYPE::CTT_RETURN_USER_MISSION_ALL_COMPLETE) week = task;
    ASSERT_TRUE(week);
    week->CurrentValue = week->Templet->Value + 2;
    week->TaskStatus = MISSION_TASK_STATUS::MST_COMPLETED;
    popup->OnClickMainTab(int(RETURNUSER_TAB_TYPE::PACKAGE));
    popup->OnClickMainTab(int(RETURNUSER_TAB_TYPE::MISSION));
    Play({"expect CUIReturnUserPopup/AllCount " + Format("{0}/{1}", week->CurrentValue, week->Templet->Value)});
    CloseWelcome();
}

TEST_F(ReturnUserPopupTest, TheCheckInRewardIsShownOnceAndNotAgainWhenTheAttendanceTabComesBack) {
    auto popup = OpenWelcome();
    Play({"wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    popup->OnClickMainTab(int(RETURNUSER_TAB_TYPE::BUFF));
    popup->OnClickMainTab(int(RETURNUSER_TAB_TYPE::ATTENDANCE));
    Play({"seconds 2"});
    EXPECT_EQ(popup->CurrentTab(), RETURNUSER_TAB_TYPE::ATTENDANCE);
    EXPECT_FALSE(Ui().IsOpen("CUIRewardPopup"));
    EXPECT_FALSE(popup->IsLocked());
    EXPECT_EQ(BoardDay(), 1);
    CloseWelcome();
}

// Past the welcome week the check-in is all that is left: the other tabs close and their red dots go, though a
// mission waits to be claimed and a free package is on offer.
TEST_F(ReturnUserPopupTest, AfterTheWelcomeWeekOnlyTheCheckInTabIsOpenAndNoRedDotShows) {
    CContentTaskManager::Instance().Initialize();
    CMissionManager::Instance().Initialize();
    ASSERT_TRUE(Send(CWebREQ_MissionInfo()));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    const auto shown = [](const char* name) {
        return Ui().GetUI<CUIReturnUserPopup>()->GetNode()->FindByName(name)->IsActiveInTree();
    };
    auto popup = OpenWelcome();
    Play({"wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    EXPECT_TRUE(shown("MissionRedDot"));
    EXPECT_TRUE(shown("PackageRedDot"));
    CloseWelcome();

    CPlayer::SetReturnTime(CPlayer::ReturnTime().AddDays(-6));
    popup = OpenWelcome();
    ASSERT_EQ(popup->CurrentDayCount(), 8);
    EXPECT_FALSE(popup->IsRemain());
    EXPECT_EQ(popup->CurrentTab(), RETURNUSER_TAB_TYPE::ATTENDANCE)
        << "today's check-in is taken, but nothing else is left";
    EXPECT_TRUE(TabUsable("AttendanceTab"));
    for (const char* tab : {"BuffTab", "MissionTab", "PackageTab"}) EXPECT_FALSE(TabUsable(tab)) << tab;
    EXPECT_FALSE(shown("MissionRedDot"));
    EXPECT_FALSE(shown("PackageRedDot"));
    CloseWelcome();
}

// The second day's completion brings a hero: the hero joins with its recruit's show, and no reward popup follows.
TEST_F(ReturnUserPopupTest, AHeroWonOnAWelcomeMissionJoinsWithItsRecruitShowInsteadOfTheRewardPopup) {
    constexpr int Hero = 2000007;
    ASSERT_FALSE(CPlayer::CharacterInventory().GetCharacterByID(Hero));
    CContentTaskManager::Instance().Initialize();
    CMissionManager::Instance().Initialize();
    ASSERT_TRUE(Send(CWebREQ_MissionInfo()));
    OpenWelcome();
    Play({"wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "tap MissionTab",
          "tap MissionArea/Day2", "wait MissionArea/MissionList/Receive", "tap MissionArea/MissionList/Receive",
          "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup",
          "tap MissionArea/DayComplete/Receive", "wait CUIRecruitDirecting"});
    EXPECT_FALSE(Ui().IsOpen("CUIRewardPopup"));
    Play({"seconds 4", "wait CUIRecruitDirecting/NameCard", "seconds 6", "tap CUIRecruitDirecting/Next",
          "gone CUIRecruitDirecting", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen("CUIRewardPopup")) << "the show stands for the reward popup";
    EXPECT_TRUE(CPlayer::CharacterInventory().GetCharacterByID(Hero));
    // The page is drawn again from the claim: the day's completion is taken.
    Play({"gone MissionArea/DayComplete/Receive"});
    CloseWelcome();
}

/// A new player old enough to choose a side of the supporters.
struct NewcomerWelcomeTest : EventAccountTest {
    NewcomerWelcomeTest() {
        Server.PutInState(CPlayer::UserUID(), "events-supporters");
        LoadEventAccount();
        // Old enough to choose a side.
        const int days =
            GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RUREZI_SUPPORTERS_OPENCONDITION_LOGIN_DAYS);
        CPlayer::SetCreateTime(CPlayer::ServerTime_RealTime().AddDays(-days));
    }
};

TEST_F(NewcomerWelcomeTest, ClosingTheWelcomeAsksForTheSupportersChoiceOfTheDayWhichOnlyTheLobbyShows) {
    ASSERT_TRUE(CPlayer::RureziSupportors().IsEnableSelect());
    ASSERT_EQ(Preferences().GetInt("RureziSupportSelectPopup", -1), -1);
    Ui().GetUI<CUIReturnUserPopup>()->Open(ATTENDANCE_TYPE::ATT_NEW);
    Play({"wait CUIReturnUserPopup/Title", "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup",
          "tap CUIReturnUserPopup/CloseButton", "gone CUIReturnUserPopup", "seconds 1"});
    // The day's choice is taken up by the closing; away from the lobby it is not shown over another window.
    EXPECT_EQ(Preferences().GetInt("RureziSupportSelectPopup", -1), CPlayer::ServerTime_RealTime().DayOfYear());
    EXPECT_FALSE(Ui().IsOpen("CUIRureziSupprotersPopup"));
}

// The sample's settlement lasts thirty days: on the tenth the buffs of the first week are over, the missions not.
TEST_F(NewcomerWelcomeTest, OnTheTenthDayANewcomerKeepsTheMissionsButNotTheFirstWeeksBuffs) {
    CPlayer::SetCreateTime(CPlayer::ServerTime_RealTime().AddDays(-9));
    const auto popup = Ui().GetUI<CUIReturnUserPopup>();
    popup->Open(ATTENDANCE_TYPE::ATT_NEW);
    Play({"wait CUIReturnUserPopup/Title", "seconds 0.5"});
    ASSERT_EQ(popup->CurrentDayCount(), 10);
    const auto usable = [&](const char* tab) {
        return popup->GetNode()->FindByName(tab)->GetComponent<CUIToggle>()->IsInteractable();
    };
    EXPECT_FALSE(usable("BuffTab"));
    EXPECT_TRUE(usable("MissionTab"));

    // The missions count down to the last second of the settlement's thirtieth day.
    Play({"wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup",
          "tap CUIReturnUserPopup/MissionTab", "seconds 0.5"});
    const DateTime end = CPlayer::CreateTime().Date().AddDays(30).AddSeconds(-1);
    EXPECT_EQ(popup->GetNode()->FindByName("MissionTime")->GetComponent<Text>()->GetText(),
              GetML("SYS_SHOP_DAY_LEFT") + " " + CUtilUI::GetRemainTimeText(end - CPlayer::ServerTime_RealTime()));
    for (const auto& [day, runs] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {30, true}, {31, false}})
        EXPECT_EQ(CUIReturnUserPopup::IsRemainContent(ATTENDANCE_TYPE::ATT_NEW, day), runs) << "day " << day;
}

// A newcomer's package tabs open only where a popup package of their sub category is on offer: the starter pack is
// from the start, the rising pack only once the starter is bought.
TEST_F(NewcomerWelcomeTest, ANewcomersPackageTabOpensOnlyOnAPackageOnOffer) {
    CPopupPackageManager::Instance().Initialize();
    CWebREQ_ShopPopupRegister starter;
    starter.ProductID = 350001;
    ASSERT_TRUE(Send(starter));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    const auto popup = Ui().GetUI<CUIReturnUserPopup>();
    popup->Open(ATTENDANCE_TYPE::ATT_NEW);
    Play({"wait CUIReturnUserPopup/Title", "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup",
          "tap CUIReturnUserPopup/PackageTab", "wait CUIReturnUserPopup/PackageTabs", "seconds 0.5"});
    const auto usable = [&](const char* tab) {
        return popup->GetNode()->FindByName(tab)->GetComponent<CUIToggle>()->IsInteractable();
    };
    EXPECT_TRUE(usable("Package1"));
    EXPECT_FALSE(usable("Package2"));
    EXPECT_FALSE(usable("Package3"));
    Play({"wait CUIReturnUserPopup/PackageList/350001"});
    // The closed tab is not taken: the starter pack stays in view.
    popup->OnClickPackageTab(1);
    Play({"seconds 0.2", "wait CUIReturnUserPopup/PackageList/350001"});
}

TEST(ReturnUserPopupRules, TheReturningSupportRunsForTheFirstWeekBack) {
    for (const auto& [day, runs] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {7, true}, {8, false}})
        EXPECT_EQ(CUIReturnUserPopup::IsRemainContent(ATTENDANCE_TYPE::ATT_RETURN, day), runs) << "day " << day;
}

}  // namespace
