#include "engine/template/template.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/irregular/chase_board_data.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "foundation/data_manager.h"
#include "player/player.h"
#include "ui/chase/chase_detail.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr int64_t BossUID = 7100010000;

/// The sweep of the first chase boss (at most five plays, joiner stamina 12, 12, 18, 18, 24), another player's, with
/// a saved deck of 3,000 damage.
struct ChaseSweepTest : LobbyUITest {
    ~ChaseSweepTest() override { Irregular->Release(); }

    void Open(int hp, int played, int stamina, std::function<void(bool)> result = [](bool) {}) {
        WSChaseBossData boss{.BossUID = std::to_string(BossUID), .ChaseID = 1, .UserUID = "8100000001", .BossHP = hp};
        boss.ExpiryDate = CPlayer::ServerTime_RealTime().AddMinutes(60);
        Irregular->SetChaseBossData(boss);
        Irregular->SetChaseData({.BossUID = boss.BossUID, .PlayCount = played});
        Irregular->SetChaseDeck(1, {.ChaseID = 1, .Damage = 3'000});
        Irregular->m_CurrentBossUID = BossUID;
        CPlayer::SetTicket(
            {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = stamina, .ResetTime = "2030-01-01 00:00:00"});
        auto info = MakeShared<CWebRES_IrregularChaseBossInfo>();
        info->ChaseBossInfo = boss;
        const auto detail = Instantiate("CUIChaseDetail", CUIRoot::Instance()->RootRectTransform->GetNode());
        Sweep = detail->FindByName("Sweep")->GetComponent<CUIChaseDetailSweep>();
        Count = detail->FindByName("Sweep")->FindByName("Count")->GetComponent<Slider>();
        Sweep->Open(MakeShared<CUIChaseBoardData>(boss), info, std::move(result));
    }
    std::string Shown(std::string_view name) const {
        return Sweep->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    }

    Handle<CIrregularData> Irregular = CDataManager::IrregularData();
    Handle<CUIChaseDetailSweep> Sweep;
    Handle<Slider> Count;
};

// The count runs from 1 to the plays that the health needs or the player has left, and the stamina asked is the sum
// of the list from the plays done on; with every play used it is 999.
TEST_F(ChaseSweepTest, TheCountIsBoundByTheHealthAndThePlaysLeftAndCostsTheStaminaFromThePlaysDone) {
    struct Case {
        int hp, played, max, cost;
        bool cleared;
    };
    for (const Case& c : {Case{10'000, 0, 4, 60, true}, Case{9'000, 0, 3, 42, true}, Case{10'000, 3, 2, 42, false},
                          Case{10'000, 5, 0, 999, false}}) {
        Open(c.hp, c.played, 1'000);
        EXPECT_EQ(Count->MaxValue(), float(c.max)) << c.hp << " " << c.played;
        EXPECT_EQ(Count->MinValue(), c.max > 0 ? 1.0f : 0.0f);
        EXPECT_EQ(Count->Value(), float(c.max));
        EXPECT_EQ(Sweep->GetStatinaCost(), c.cost) << c.hp << " " << c.played;
        EXPECT_EQ(Sweep->GetNode()->FindByName("Cleared")->IsActive(), c.cleared);
    }
}

// A dragged count is rounded half to even, and a short purse shows the stamina in red and sends nothing.
TEST_F(ChaseSweepTest, ADraggedCountRoundsHalfToEvenAndTooLittleStaminaIsRedAndRefused) {
    Open(10'000, 0, 30);
    Count->SetValue(2.5f);
    EXPECT_EQ(Count->Value(), 2.0f);
    EXPECT_EQ(Shown("CountText"), "2");
    Count->SetValue(3.5f);
    EXPECT_EQ(Count->Value(), 4.0f);
    EXPECT_EQ(Shown("Stamina"), "<color=#FA5A2C>30/60</color> ");
    Sweep->OnClickOK();
    Play({"wait CUIMessageBox/m_SimpleText", "expect CUIMessageBox/m_SimpleText \"Not enough stamina.\""});
    EXPECT_EQ(std::ranges::count(Service.Paths(), "irregular/chase/sweep"), 0);
}

// The sweep sends the chosen count for the selected boss, refreshes the chase, and tells the detail window whether the
// saved deck's damage, swept that many times, kills the boss; the health ends where that damage leaves it.
TEST_F(ChaseSweepTest, TheSweepSendsTheCountAndTellsWhetherTheSavedDamageKillsTheBoss) {
    Service.Answer("irregular/chase/sweep", "{}");
    Service.Answer("irregular/info", "{}");
    std::optional<bool> killed;
    Open(9'000, 0, 1'000, [&](bool dead) { killed = dead; });
    Count->SetValue(2.0f);
    Sweep->OnClickOK();
    Play({"seconds 3"});
    const Json sent = Service.Last("irregular/chase/sweep");
    EXPECT_EQ(sent["BossUID"].AsInt64(), BossUID);
    EXPECT_EQ(sent["Count"].AsInt64(), 2);
    EXPECT_EQ(std::ranges::count(Service.Paths(), "irregular/info"), 1);
    EXPECT_EQ(killed, std::optional(false));
    EXPECT_EQ(Shown("HP"), "3,000/60,000");
}

}  // namespace
