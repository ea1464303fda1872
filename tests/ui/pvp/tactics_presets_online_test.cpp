/*
 * Drives the tactics league's preset popup against a local server and checks that the screen, the
 * saved message and the member's gear agree with what the server kept. The fixture logs in and
 * fetches the tactics data, so the test body starts with a team screen that can be opened. The
 * test then walks the same path of taps twice on one login, first with a preset from the list and
 * then with one the hero may not wear. Because both rounds share the manager, the windows and the
 * message boxes, each round ends by closing what it opened.
 */
#include "data/pvp/pvp_tables.h"
#include "engine/ui/text.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/tactics.h"
#include "features/realtime/realtime_manager.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/framework/message_box.h"
#include "ui/pvp/pvp_tactics.h"
#include "ui/pvp/pvp_tactics_presets.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view SavedText = "The equipment preset is saved.";

/// The tactics league's team screen of a player logged in to the battle server of a local server.
class TacticsPresetsOnlineTest : public OnlineUITest {
protected:
    // The steps build on each other: the account is loaded and the enter data set before the login
    // starts, and the tactics request waits until IsLogin holds. The waits use EXPECT because a
    // constructor cannot hold gtest's ASSERT macros, so a failed login is recorded and
    // construction still goes on to the request.
    TacticsPresetsOnlineTest() {
        Server.PutInState(CPlayer::UserUID(), "pvp-realtime");
        LoadAccount();
        Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(
                                                                   PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE, false)});
        Manager().Run(Manager().StartPvpLogin());
        EXPECT_TRUE(StepUntilReally([&] { return Manager().IsLogin; }));
        const auto tactics = Manager().Request(CPvpWebRequest_TacticsInfo());
        EXPECT_TRUE(StepUntilReally([&] { return tactics->IsDone; }));
    }
    // The manager is reached through a static accessor and outlives the fixture, so the login made
    // in the constructor has to be released here.
    ~TacticsPresetsOnlineTest() override { Manager().Release(); }

    static CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }

    /// A message box that says so is on screen.
    static bool Shows(std::string_view text) {
        // A missing box or a hidden one counts as not shown, and the text must match exactly. The
        // tests before the last && keep GetText from being called on a null node.
        const Handle<Node> message = Node::FindAnywhere("CUIMessageBox/Message");
        return message && message->IsActiveInTree() && message->GetComponent<Text>()->GetText() == text;
    }

    /// An accessory preset that the hero may not wear: a set of another hero's own.
    static int ForeignAccessory(int heroID) {
        // Takes the first accessory preset in table order that belongs to another group and is not
        // in the hero's available list; the second test is needed because shared presets have
        // another group too. Returns 0 when there is none, which the caller's ASSERT_NE turns into
        // a failure.
        const auto available = PvpTables::Instance().GetAvailableEquipPresetTempletList(heroID);
        for (const auto& preset : PvpTables::Instance().GetPVPPresetEquipTemplets().All()) {
            if (preset->PresetType != PRESET_EQUIP_TYPE::PET_ACCESSARY || preset->GroupID == heroID) continue;
            if (std::ranges::find(available, preset) == available.end()) return preset->ID;
        }
        return 0;
    }
};

// The save tells the player it is kept only when the battle server kept it; whatever the answer, the team screen is
// drawn again from what the server holds and the popup closes.
TEST_F(TacticsPresetsOnlineTest, APresetSaveIsAnnouncedOnlyWhenKeptAndEitherWayTheScreenIsRedrawnAndThePopupCloses) {
    Play({"timeout 30"});
    const struct {
        const char* name;
        bool forged;  ///< another hero's preset is chosen, as a forged choice would be
        // The expected answer of the server; the message, the owned list and the worn accessory
        // are all compared with it.
        bool kept;
    } cases[] = {{"a candidate of the list", false, true}, {"another hero's preset", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ui().GetUI<CUIPvpRealtimeTactics>()->Open();
        Play({"wait CUIPvpRealtimeTactics/MatchStart", "wait CUIPvpRealtimeTactics/Pool/Preset", "seconds 1"});
        // The hero is taken from the pool cell before any tap, and the same object is asked later
        // what it wears.
        const auto hero = Node::FindAnywhere("CUIPvpRealtimeTactics/Pool/Preset")
                              ->GetComponent<CUIPvpPresetEquipCharacterScrollCell>()
                              ->m_Data;
        ASSERT_TRUE(hero);
        Play({"tap CUIPvpRealtimeTactics/Pool/Preset", "tap CUIPvpRealtimeTactics/MemberChange/Change0",
              "wait CUIPvpRealtimeTactics/Equipment/Slots", "tap CUIPvpRealtimeTactics/Equipment/Equip1/Change",
              "wait CUIPvpRealtimeTactics/ItemToolTip/ToolTipPresetChange",
              "tap CUIPvpRealtimeTactics/ItemToolTip/ToolTipPresetChange",
              "wait CUIPvpRealtimeTactics/PresetChange/PresetList", "seconds 1",
              "tap CUIPvpRealtimeTactics/PresetChange/PresetList/Candidate"});
        const auto list = Node::FindAnywhere("CUIPvpRealtimeTactics/PresetChange/PresetList")
                              ->GetComponent<CUIPvpRealtimeTacticsPresetChangeScrollVIew>();
        // This has to follow the tap on Candidate, which makes a choice of its own, and precede
        // the tap on PresetSave, which acts on the choice.
        if (c.forged) list->m_SelectPresetID = ForeignAccessory(hero->ID());
        ASSERT_NE(list->m_SelectPresetID, 0);
        // Copied now because the popup that holds the list is expected to close before the ID is
        // needed again.
        const int chosen = list->m_SelectPresetID;

        Play({"tap CUIPvpRealtimeTactics/PresetChange/PresetSave"});
        bool told = false;
        // The message is looked for at each step and remembered, since it may come and go before
        // the popup is gone. The look after the extra second catches one that appears only after
        // the close.
        ASSERT_TRUE(StepUntilReally([&] {
            told |= Shows(SavedText);
            return !Node::FindAnywhere("CUIPvpRealtimeTactics/PresetChange");
        }));
        Play({"seconds 1"});
        told |= Shows(SavedText);
        EXPECT_EQ(told, c.kept);

        const auto worn = Manager().PvPRealtimeTactics().GetOwnedPVPPresetEquipTempletList(hero->ID());
        // Counting instead of searching also catches a preset that was added twice.
        EXPECT_EQ(std::ranges::count(worn, chosen, &CPVPPresetEquipTemplet::ID), c.kept ? 1 : 0);
        const auto accessory = hero->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY);
        ASSERT_TRUE(accessory);
        // For the forged choice the comparison must come out false: the member must not wear the
        // accessory of the refused preset.
        EXPECT_EQ(accessory->ID() == PvpTables::Instance().GetPVPPresetEquipTemplets().Find(chosen)->AccessaryID,
                  c.kept)
            << "the member wears what the server keeps";

        // A saved message left from the first round would still satisfy Shows in the second and
        // make the refused save look announced, so the boxes are answered before the screen
        // closes.
        static_cast<RecordingScreen&>(*CNetwork::Instance()->Screen).PressAll(true);
        for (const Handle<CUIWindow>& window : Ui().GetAllNotiWindows())
            if (const auto box = window.As<CUIMessageBox>(); box && box->IsOpen) box->OnClickConfirm();
        Ui().GetUI<CUIPvpRealtimeTactics>()->CloseUI();
        Play({"seconds 1"});
    }
}

}  // namespace
