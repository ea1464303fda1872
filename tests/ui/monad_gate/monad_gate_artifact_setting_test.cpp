#include "ui/monad_gate/monad_gate_artifact_setting.h"

#include "data/modes/monad_gate_tables.h"
#include "engine/io/preferences.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "support/network_test.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

constexpr int64_t AccountUID = 4242;

struct MonadGateArtifactSettingTest : LobbyUITest {
    MonadGateArtifactSettingTest() {
        CPlayer::SetUserUID(AccountUID);
        Preferences().DeleteKey(LastStartKey());
        Service.Answer("monadGate/route/start", "{}");
    }
    ~MonadGateArtifactSettingTest() override {
        Preferences().DeleteKey(LastStartKey());
        CPlayer::SetUserUID(m_UID);
    }

    /// The day of the last start is the device's, one value for each account on it.
    static std::string LastStartKey() { return "MonadGateArtifactSetting_" + std::to_string(AccountUID); }

    /// Starts the first route with an empty party and no artifact, and waits for the popup to make way.
    void StartRoute() {
        const auto popup = Ui().GetUI<CUIMonadGateArtifactSettingPopup>();
        popup->Open(MakeShared<CharacterList>(4), MonadGateTables::Instance().GetMonadGateRouteTemplet(936101));
        Step();
        popup->OnClickExplorationStart();
        // The move to the nodes loads their scene, which takes the popup with it.
        EXPECT_TRUE(StepUntilReally([&] { return !popup || !popup->IsOpen; }));
    }

    int64_t m_UID = CPlayer::UserUID();
};

TEST_F(MonadGateArtifactSettingTest, TheFirstStartOfADayIsKeptUnderTheAccountsKeyAndALaterOneThatDayLeavesIt) {
    StartRoute();
    const Json sent = Service.Last("monadGate/route/start");
    EXPECT_EQ(sent["RouteID"].AsInt64(), 936101);
    ASSERT_EQ(sent["CharIDList"].AsArray().size(), 4u);
    for (const Json& id : sent["CharIDList"].AsArray()) EXPECT_EQ(id.AsInt64(), 0) << "an empty place is sent as 0";
    EXPECT_TRUE(sent["ArtifactIDList"].AsArray().empty());

    const std::string first = Preferences().GetString(LastStartKey());
    ASSERT_FALSE(first.empty());

    StartRoute();
    EXPECT_EQ(Preferences().GetString(LastStartKey()), first);
}

// Only the day of the year is compared: a start on another day stores the new day (and opens the gate's hall), one a
// year after the stored one, to the day, leaves the date as it was.
TEST_F(MonadGateArtifactSettingTest, OnlyTheDayOfTheYearOfTheLastStartSendsARouteStraightToTheNodes) {
    constexpr std::string_view Format = "yyyy-MM-ddTHH:mm:ss.fffZ";
    CPlayer::SetServerTime(DateTime(2027, 3, 10) + TimeSpan(9, 30, 0));
    const DateTime now = CPlayer::ServerTime_RealTime();
    const struct {
        const char* name;
        DateTime last;
        bool toHall;
    } cases[] = {{"yesterday", now.AddDays(-1), true}, {"a year ago to the day", now.AddYears(-1), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = c.last.ToString(Format);
        Preferences().SetString(LastStartKey(), stored);
        StartRoute();
        EXPECT_EQ(Preferences().GetString(LastStartKey()) != stored, c.toHall);
        if (c.toHall) EXPECT_EQ(DateTime::Parse(Preferences().GetString(LastStartKey()))->DayOfYear(), now.DayOfYear());
    }
}

// Without the route's stamina the start offers stamina instead of asking; with it, it asks, and the back key takes the
// question away before the popup.
TEST_F(MonadGateArtifactSettingTest, AStartWithoutTheStaminaOffersStaminaAndOneWithItAsks) {
    const auto setStamina = [](int quantity) {
        CPlayer::SetTicket(
            {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = quantity, .ResetTime = "2030-01-01"});
    };
    setStamina(9);
    const auto popup = Ui().GetUI<CUIMonadGateArtifactSettingPopup>();
    popup->Open(MakeShared<CharacterList>(4), MonadGateTables::Instance().GetMonadGateRouteTemplet(936101));
    Play({"tap CUIMonadGateArtifactSettingPopup/Start", "wait CUIBuyTicketPopup"});
    EXPECT_FALSE(popup->GetNode()->FindByName("StartConfirm")->IsActive());
    Ui().GetUI<CUIBuyTicketPopup>()->Close();
    Play({"gone CUIBuyTicketPopup"});

    setStamina(10);
    Play({"tap CUIMonadGateArtifactSettingPopup/Start", "wait CUIMonadGateArtifactSettingPopup/StartConfirm"});
    EXPECT_FALSE(popup->OnTopMenuBackStep());
    EXPECT_FALSE(popup->GetNode()->FindByName("StartConfirm")->IsActive());
    EXPECT_TRUE(popup->OnTopMenuBackStep()) << "with nothing over it the popup goes back";
    EXPECT_TRUE(Service.Requests("monadGate/route/start").empty());
    popup->CloseUI();
}

// Saved: the compass and the shield at levels 1 and 2 (100, 250 and 120, 300); 470 coins held.
TEST_F(MonadGateArtifactSettingTest, AChoiceKeepsOneLevelAGroupInTheOrderChosenAndWithinTheCoinsHeld) {
    constexpr int Compass1 = 936201, Compass2 = 936202, Shield1 = 936211, Shield2 = 936212;
    const auto gate = CDataManager::MonadGateData();
    gate->SetTheme(1);
    CWebRES_MonadGateGetNode answer;
    answer.MonadGateArtifactArchiveList = std::vector<WSMonadGateArtifactArchiveData>{
        {.ThemeID = 1, .ArtifactID = Compass1, .IsSave = 1},
        {.ThemeID = 1, .ArtifactID = Compass2, .IsSave = 1},
        {.ThemeID = 1, .ArtifactID = Shield1, .IsSave = 1},
        {.ThemeID = 1, .ArtifactID = Shield2, .IsSave = 1},
        {.ThemeID = 1, .ArtifactID = 936213},  // found but not saved: not offered
    };
    gate->SetMonadGateInfo(answer);
    CPlayer::SetAsset(ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1, 470);

    const auto popup = Ui().GetUI<CUIMonadGateArtifactSettingPopup>();
    popup->Open(MakeShared<CharacterList>(4), MonadGateTables::Instance().GetMonadGateRouteTemplet(936101));
    Step();
    const auto list =
        popup->GetNode()->FindByName("ArtifactList")->GetComponent<CUIMonadGateArtifactSettingScrollView>();
    const auto& offered = *list->CellData();
    ASSERT_EQ(offered.size(), 4u);
    const auto record = [&](int id) {
        return *std::ranges::find(offered, id, &CUIMonadGateArtifactSettingData::GetArtifactID);
    };
    const auto expectChoice = [&](const std::vector<int>& ids, const std::string& cost) {
        EXPECT_EQ(list->m_SelectedArtifactIDList, ids);
        Play({"expect CUIMonadGateArtifactSettingPopup/Cost \"" + cost + "\""});
    };

    popup->OnClickSelectArtifact(record(Compass1));
    popup->OnClickSelectArtifact(record(Shield1));
    expectChoice({Compass1, Shield1}, "220 / 470");

    // Level 2 takes level 1's slot and goes last; its test counted all three prices, 470, just what is held.
    popup->OnClickSelectArtifact(record(Compass2));
    expectChoice({Shield1, Compass2}, "370 / 470");
    EXPECT_FALSE(record(Compass1)->m_IsSettingRelics);
    EXPECT_TRUE(record(Compass2)->m_IsSettingRelics);

    // The description gives each level of the compass, its own level stronger; the effects tooltip each chosen one,
    // in the order chosen; the stamina line the route's price.
    const auto text = [&](const std::string& name) {
        const auto node = popup->GetNode()->FindByName(name);
        return node && node->IsActiveInTree() ? node->GetComponent<Text>()->GetText() : std::string("(hidden)");
    };
    const auto desc = [](int id) {
        return GetML(MonadGateTables::Instance().m_dicMonadGateArtifactTemplet.Find(id)->DescID);
    };
    EXPECT_EQ(text("Level1"), "<color=#7b8087CC>Lv.1 : " + desc(Compass1) + "</color>");
    EXPECT_EQ(text("Level2"), "<color=#505050>Lv.2 : " + desc(Compass2) + "</color>");
    EXPECT_EQ(text("Level3"), "<color=#7b8087CC>Lv.3 : " + desc(936203) + "</color>");
    EXPECT_EQ(text("Stamina"), "-10");
    popup->OnClickSelectArtifactDescList();
    EXPECT_EQ(text("Effect1"), "Lv.1 : " + desc(Shield1));
    EXPECT_EQ(text("Effect2"), "Lv.2 : " + desc(Compass2));
    EXPECT_EQ(text("Effect3"), "(hidden)");
    EXPECT_FALSE(popup->OnTopMenuBackStep()) << "the back key closes the tooltip first";
    EXPECT_EQ(text("Effect1"), "(hidden)");

    // The shield's level 2 would take 370 + 300: a notice, and the choice stays.
    popup->OnClickSelectArtifact(record(Shield2));
    Play({"expect CUIMessageBox " + GetML("SYS_EXPLORATION_EVENT_ASSET_ERROR")});
    expectChoice({Shield1, Compass2}, "370 / 470");

    // A chosen one clicked in the list leaves the choice and is still described.
    popup->OnClickSelectArtifact(record(Shield1));
    expectChoice({Compass2}, "250 / 470");
    Play({"expect CUIMonadGateArtifactSettingPopup/ArtifactName \"" + GetML("MONAD_GATE_ARTIFACT_2_NAME") + "\""});

    popup->OnClickExplorationStart();
    EXPECT_TRUE(StepUntilReally([&] { return !popup->IsOpen; }));
    const auto sent = Service.Last("monadGate/route/start")["ArtifactIDList"].AsArray();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].AsInt64(), Compass2);
    gate->Release();
    CPlayer::SetAsset(ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1, 0);
}

}  // namespace
