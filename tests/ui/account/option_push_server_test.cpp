#include "foundation/option.h"
#include "server/server_test.h"
#include "ui/account/option_window.h"
#include "ui/controls/toggle.h"
#include "ui/framework/ui_manager.h"

namespace {

/// The notification tab of the options, whose system and night switches go through the local server.
class OptionPushServerTest : public ServerTest {
protected:
    void OpenNotifications() {
        ASSERT_TRUE(EnterLobbyScene());
        CUIManager::Instance().GetUI<CUIOptionWindow>()->Open(OPTION_TAB_TYPE::NOTI);
        ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIOptionWindow"); }));
        Step(2);
    }

    /// Chooses as a tap on the group's choice would, and waits until what it sent has been answered.
    void Choose(std::string_view group, int index) {
        Node::FindAnywhere(group, true)->GetComponent<CUIToggleGroup>()->OnTabClick.Invoke(index);
        ASSERT_TRUE(RunUntil([] { return !CNetwork::Instance()->HttpGame().IsLock(); }));
        Step(2);
    }

    static Handle<CUIToggle> Choice(std::string_view group, int index) {
        return Node::FindAnywhere(group, true)->FindByName(Format("Choice{0}", index))->GetComponent<CUIToggle>();
    }
};

// The master switch that the last kind turns off tells the server the two consents that it keeps, as every change of
// the master does, and the window's closing writes the settings file that the next start reads.
TEST_F(OptionPushServerTest, TurningEveryKindOffTurnsTheMasterSwitchOffAndTellsTheServer) {
    COption::SetPushAll(true);
    COption::SetPushDay(false);
    COption::SetPushNight(false);
    OpenNotifications();
    for (const char* group :
         {"StaminaPushToggleGroup", "PVPPushToggleGroup", "AetherPushToggleGroup", "DetachmentPushToggleGroup"}) {
        Choose(group, 0);
        EXPECT_TRUE(COption::PushAll()) << group;
    }
    const int told = Local.Count("user/optionUpdate");
    Choose("LimitedPersonalShopPushToggleGroup", 0);
    EXPECT_FALSE(COption::PushAll());
    EXPECT_TRUE(Choice("AllPushToggleGroup", 0)->IsOn());
    EXPECT_EQ(Local.Count("user/optionUpdate"), told + 1);

    CUIManager::Instance().GetUI<CUIOptionWindow>()->Close();
    COption::Unload();
    COption::Load();
    EXPECT_FALSE(COption::PushAll());
}

TEST_F(OptionPushServerTest, TheMasterSwitchTurnsEveryKindButTheNightOnAgainAndTheNightFollowsTheSystemSwitch) {
    COption::SetPushAll(true);
    COption::SetPushStamina(false);
    COption::SetPushLimitedPersonalShop(false);
    COption::SetPushDay(true);
    COption::SetPushNight(true);
    OpenNotifications();

    Choose("AllPushToggleGroup", 0);
    EXPECT_FALSE(COption::PushAll());
    EXPECT_FALSE(COption::RealPushDay() || COption::RealPushNight());
    EXPECT_FALSE(Choice("PVPPushToggleGroup", 1)->Interactable());

    Choose("AllPushToggleGroup", 1);
    EXPECT_TRUE(COption::PushAll());
    for (const bool on : {COption::PushStamina(), COption::PushPVP(), COption::PushAether(), COption::PushDetachment(),
                          COption::PushLimitedPersonalShop(), COption::RealPushDay()})
        EXPECT_TRUE(on);
    EXPECT_FALSE(COption::RealPushNight());
    for (const char* group : {"StaminaPushToggleGroup", "LimitedPersonalShopPushToggleGroup", "NightPushToggleGroup"})
        EXPECT_TRUE(Choice(group, 1)->Interactable()) << group;
    EXPECT_TRUE(Choice("LimitedPersonalShopPushToggleGroup", 1)->IsOn());

    // The night switch follows the system switch, and stands still while that is off.
    Choose("NightPushToggleGroup", 1);
    EXPECT_TRUE(COption::RealPushNight());
    COption::SetPushEvent(true);
    Choose("SystemPushToggleGroup", 0);
    EXPECT_FALSE(COption::RealPushDay() || COption::RealPushNight());
    EXPECT_FALSE(COption::PushEvent());
    EXPECT_FALSE(Choice("NightPushToggleGroup", 1)->Interactable());
    Choose("NightPushToggleGroup", 1);
    EXPECT_FALSE(COption::RealPushNight());
}

}  // namespace
