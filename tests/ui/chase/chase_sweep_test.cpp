#include "base/json.h"
#include "engine/template/template.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/irregular/chase_board_data.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "foundation/conversions.h"
#include "foundation/data_manager.h"
#include "foundation/text.h"
#include "net/system_log.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/chase/chase_board.h"
#include "ui/chase/chase_deck_record.h"
#include "ui/chase/chase_detail.h"
#include "ui/controls/button.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/framework/ui_manager.h"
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

// The forecast's percent is a single-precision quotient, truncated: 31,800 of 60,000 reads 52, where the board's whole
// numbers read 53; the sweep's own animation counts in whole numbers again.
TEST_F(ChaseSweepTest, TheForecastPercentIsASinglePrecisionQuotient) {
    Open(34'800, 0, 1'000);
    Count->SetValue(1.0f);
    EXPECT_EQ(Shown("HP"), "31,800/60,000");
    EXPECT_EQ(Shown("HPPercent"), GetML("SYS_IRR_CHASE_15", 52));
    Count->SetValue(2.0f);
    EXPECT_EQ(Shown("HPPercent"), GetML("SYS_IRR_CHASE_15", 48));
}

// A load empties the current deck and puts each loaded hero at its entry's place, an empty entry keeping its slot
// empty, before the deck goes to the server; the popup closes once the server has it.
TEST_F(ChaseSweepTest, ALoadedRecordFillsTheDeckPlaceByPlaceAndSendsIt) {
    for (const int64_t uid : {71, 72, 73}) CPlayer::CharacterInventory().CreateCharacter({.UID = uid, .ID = 2000001});
    CPlayer::Deck().CreateDeckList();
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    ASSERT_TRUE(deck);
    deck->RemoveAll();
    deck->AddCharactrer(1, 72);
    Open(9'000, 0, 1'000);
    Service.Answer("irregular/chase/loadDeck", R"({"ItemEquipAllList":[{"CharUID":71},{"CharUID":0},{"CharUID":73}]})");
    Service.Answer("user/deckUpdate", "{}");
    Ui().GetUI<CUIChaseDeckRecordPopup>()->Open(false);
    Play({"wait CUIChaseDeckRecordPopup/Confirm", "seconds 0.5", "tap CUIChaseDeckRecordPopup/Confirm",
          "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "gone CUIChaseDeckRecordPopup"});
    EXPECT_EQ(deck->GetCharacter(0), 71);
    EXPECT_EQ(deck->GetCharacter(1), 0);
    EXPECT_EQ(deck->GetCharacter(2), 73);
    const Json sent = Service.Last("user/deckUpdate");
    const auto& places = sent["DeckList"].AsArray().at(0)["CharList"].AsArray();
    ASSERT_GE(places.size(), 3u);
    EXPECT_EQ(places[0].AsString(), "71");
    EXPECT_EQ(places[1].AsString(), "");
    EXPECT_EQ(places[2].AsString(), "73");
    deck->RemoveAll();
    CPlayer::CharacterInventory().RemoveAll();
}

// Saving over a record asks first, and too little damage is refused whatever the answer; loading with nothing saved
// offers nothing to load.
TEST_F(ChaseSweepTest, TheRecordRefusesTooLittleDamageAfterItsQuestionAndHasNothingToLoadWithoutARecord) {
    Open(9'000, 0, 1'000);
    const auto popup = Ui().GetUI<CUIChaseDeckRecordPopup>();
    popup->Open(true);
    Play({"wait CUIChaseDeckRecordPopup/Confirm", "seconds 0.5",
          Format("expect CUIChaseDeckRecordPopup/Desc \"{0}\"", GetML("SYS_IRR_SWEEP_DAMAGE_INFO_01", "8%")),
          "tap CUIChaseDeckRecordPopup/Confirm", "wait CUIMessageBox/No", "tap CUIMessageBox/No",
          Format("expect CUIMessageBox \"{0}\"", GetML("SYS_IRR_SWEEP_DAMAGE_INFO_02"))});
    EXPECT_TRUE(Service.Requests("irregular/chase/saveDeck").empty());
    popup->Close();
    Play({"gone CUIChaseDeckRecordPopup"});
    Ui().CloseAllNotification();

    // The second chase row has no record.
    WSChaseBossData other{.BossUID = "7100020000", .ChaseID = 2, .UserUID = "8100000001", .BossHP = 9'000};
    other.ExpiryDate = CPlayer::ServerTime_RealTime().AddMinutes(60);
    Irregular->SetChaseBossData(other);
    Irregular->m_CurrentBossUID = 7100020000;
    popup->Open(false);
    Play({"wait CUIChaseDeckRecordPopup/Empty", "seconds 0.5"});
    EXPECT_FALSE(popup->GetNode()->FindByName("Confirm")->GetComponent<CUIButton>()->IsInteractable());
}

// A battle that finds its boss gone tells the player and goes back to the board; a boss the player never fought is
// set aside, one the player fought stays for its result to be collected.
TEST_F(ChaseSweepTest, ABossFoundGoneIsSetAsideOnlyWhenNeverFought) {
    const auto shows = [](const std::string& wording) {
        return std::ranges::any_of(Node::FindComponentsAnywhere<Text>(),
                                   [&](const auto& text) { return text->GetText() == wording; });
    };
    Irregular->SetChaseData({.BossUID = std::to_string(BossUID)});
    for (const auto& [uid, setAside] : {std::pair{BossUID + 1, true}, std::pair{BossUID, false}}) {
        Irregular->m_CurrentBossUID = uid;
        ASSERT_TRUE(CIrregularData::OnError(int(SYSTEM_LOG::SL_IRREGULAR_CHASE_START_4))) << uid;
        EXPECT_EQ(Irregular->m_HashSetEndedBoss.contains(uid), setAside) << uid;
        EXPECT_TRUE(StepUntil([&] { return shows(GetML("SYS_IRR_CHASE_53")); })) << uid;
    }
    EXPECT_FALSE(CIrregularData::OnError(int(SYSTEM_LOG::SL_IRREGULAR_CHASE_START_1)));
}

/// The board of the first chase group, over a scripted service that takes every post.
struct ChaseBoardTest : LobbyUITest {
    ChaseBoardTest() {
        for (const char* path :
             {"irregular/chase/boss/list", "irregular/chase/post", "irregular/info", "irregular/chase/log"})
            Service.Answer(path, "{}");
        CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_IRREGULAR_CHASE),
                            .Quantity = 5,
                            .ResetTime = "2030-01-01 00:00:00"});
        Board = Ui().GetUI<CUIChaseBoard>();
        Board->Open(1);
        EXPECT_TRUE(StepUntil([this] { return Board->IsOpen; }));
    }
    ~ChaseBoardTest() override { Irregular->Release(); }

    void Hunting(int bosses, int logs) {
        Irregular->m_ChaseProgressBossList.clear();
        for (int i = 0; i < bosses; ++i) {
            WSChaseBossData boss{.BossUID = std::to_string(BossUID + i), .ChaseID = 1, .GroupID = 1, .BossHP = 100};
            boss.UserUID = std::to_string(CPlayer::UserUID());
            boss.ExpiryDate = CPlayer::ServerTime_RealTime().AddMinutes(60);
            Irregular->m_ChaseProgressBossList.push_back(boss);
        }
        Irregular->SetChaseLogs(std::vector<WSIrregularChaseLogData>(size_t(logs), {.ChaseID = 1}));
    }
    size_t Posts() const { return Service.Requests("irregular/chase/post").size(); }
    static bool Shows(const std::string& wording) {
        return std::ranges::any_of(Node::FindComponentsAnywhere<Text>(),
                                   [&](const auto& text) { return text->GetText() == wording; });
    }

    Handle<CIrregularData> Irregular = CDataManager::IrregularData();
    Handle<CUIChaseBoard> Board;
};

// Ten bosses in progress or ten results waiting stop a post, each with its own word; nine of either still post.
TEST_F(ChaseBoardTest, APostStopsAtTheBossesInProgressAndAtTheWaitingResults) {
    struct Case {
        int bosses, logs;
        const char* refusal;
    };
    for (const Case& c : {Case{10, 0, "SYS_IRR_CHASE_31"}, Case{0, 10, "SYS_IRR_CHASE_61"}, Case{9, 9, nullptr}}) {
        const size_t before = Posts();
        Hunting(c.bosses, c.logs);
        Board->OnClickPost();
        if (c.refusal) {
            const std::string wording = c.bosses == 10 ? GetML(c.refusal, 10) : GetML(c.refusal);
            EXPECT_TRUE(StepUntil([&] { return Shows(wording); })) << c.refusal;
            Step(5);
            EXPECT_EQ(Posts(), before) << c.refusal;
        } else {
            EXPECT_TRUE(StepUntil([&] { return Posts() == before + 1; }));
        }
    }
}

// The first refresh after the opening asks at once, the next within the cool time asks nothing; a boss that nobody
// has hit yet cannot be given up.
TEST_F(ChaseBoardTest, ARefreshWaitsItsCoolTimeAndAnUnhitBossIsNotGivenUp) {
    const size_t asked = Service.Requests("irregular/info").size();
    // A moment after the opening: the server's clock counts whole seconds.
    const DateTime opened = CPlayer::ServerTime_RealTime();
    ASSERT_TRUE(StepUntil([&] { return CPlayer::ServerTime_RealTime() > opened; }));
    Board->OnClickRefresh();
    EXPECT_TRUE(StepUntil([&] { return Service.Requests("irregular/info").size() == asked + 1; }));
    Board->OnClickRefresh();
    Step(30);
    EXPECT_EQ(Service.Requests("irregular/info").size(), asked + 1);

    Service.Answer("irregular/chase/boss/info", "{}");
    Board->OnClickGiveUp(BossUID);
    EXPECT_TRUE(StepUntil([] { return Shows(GetML("SYS_IRR_CHASE_50")); }));
    EXPECT_FALSE(Ui().GetUI<CUIChaseGiveUpPopUp>()->IsOpen);
}

// A row's boss is entered only when the group's grade reaches its difficulty and at most nine results wait; each
// refusal has its own word and asks the server nothing.
TEST_F(ChaseBoardTest, ARowsBossIsEnteredOnlyAtItsGradeAndWithAtMostNineResultsWaiting) {
    Service.Answer("irregular/chase/boss/info", "{}");
    const auto asked = [this] { return Service.Requests("irregular/chase/boss/info").size(); };
    const Handle<CUIChaseDetail> detail = Ui().GetUI<CUIChaseDetail>();
    struct Case {
        int chaseID, logs;
        const char* refusal;
    };
    // The second chase of the group is its second difficulty, beyond a group without a grade.
    for (const Case& c : {Case{2, 0, "SYS_IRR_CHASE_32"}, Case{1, 10, "SYS_IRR_CHASE_61"}, Case{1, 9, nullptr}}) {
        Hunting(1, c.logs);
        Irregular->m_ChaseProgressBossList.front().ChaseID = c.chaseID;
        const size_t before = asked();
        Board->OnClickEntry(BossUID);
        if (c.refusal) {
            EXPECT_TRUE(StepUntil([&] { return Shows(GetML(c.refusal)); })) << c.refusal;
            Step(5);
            EXPECT_EQ(asked(), before) << c.refusal;
            EXPECT_FALSE(detail->IsOpen) << c.refusal;
        } else {
            EXPECT_TRUE(StepUntil([&] { return detail->IsOpen; }));
            EXPECT_EQ(asked(), before + 1);
        }
    }
}

// A battle that took the boss from 500 to nothing: at the first look its health falls over a second, and then the
// chase's entry opens and says once that the boss has fallen.
TEST_F(ChaseSweepTest, ABossKilledInTheLastBattleFallsForASecondAndThenTheChaseSaysSo) {
    WSChaseBossData boss{
        .BossUID = std::to_string(BossUID), .ChaseID = 1, .GroupID = 1, .UserUID = "8100000001", .BossHP = 0};
    boss.ExpiryDate = CPlayer::ServerTime_RealTime().AddMinutes(60);
    Irregular->SetChaseBossData(boss);
    CWebRES_IrregularChaseBossInfo info;
    info.ChaseBossInfo = boss;
    Service.Answer("irregular/chase/boss/info", ToJson(info));
    Service.Answer("irregular/chase/boss/list", "{}");
    Irregular->m_CurrentBossHP = 500;
    Irregular->SaveChaseBossPrevHP();

    const auto detail = Ui().GetUI<CUIChaseDetail>();
    detail->Open(BossUID);
    Play({"wait CUIChaseDetail", "seconds 0.5"});
    const CUIChaseBoardData shown(boss);
    const std::string halfway = detail->GetNode()->FindByName("HP")->GetComponent<Text>()->GetText();
    EXPECT_NE(halfway, shown.FormatBossHPString(500));
    EXPECT_NE(halfway, shown.FormatBossHPString(0)) << "the fall takes a second";
    Play({"wait CUIChaseBoss", Format("expect CUIMessageBox \"{0}\"", GetML("SYS_IRR_CHASE_49"))});
    EXPECT_FALSE(Irregular->CompleteMessage) << "the message is said once";
}

// Before anybody is ranked the owner stands alone at the top with all the damage the boss has taken; the health
// lost in the last battle is shown falling only at the first look.
TEST_F(ChaseSweepTest, ABossNobodyHasRankedListsItsOwnerWithAllItsDamageAndFallsOnlyOnce) {
    WSChaseBossData boss{
        .BossUID = std::to_string(BossUID), .ChaseID = 1, .GroupID = 1, .UserUID = "8100000001", .BossHP = 30'000};
    boss.ExpiryDate = CPlayer::ServerTime_RealTime().AddMinutes(60);
    boss.UserProfile = WSUserProfileData{
        .UserUID = "8100000001", .HeroName = CExtension::EncodeBase64("Ilse"), .FavoriteCharID = 2000001};
    Irregular->SetChaseBossData(boss);
    Irregular->SetChaseData({.BossUID = boss.BossUID, .PlayCount = 1});
    CWebRES_IrregularChaseBossInfo info;
    info.ChaseBossInfo = boss;
    Service.Answer("irregular/chase/boss/info", ToJson(info));
    // The battle began at 45,000.
    Irregular->m_CurrentBossHP = 45'000;
    Irregular->SaveChaseBossPrevHP();

    const auto detail = Ui().GetUI<CUIChaseDetail>();
    detail->Open(BossUID);
    Play({"wait CUIChaseDetail", "seconds 0.5"});
    const auto list = detail->GetNode()->GetComponentInChildren<CUIChaseAttackerScrollView>();
    ASSERT_TRUE(list && list->CellData());
    ASSERT_EQ(list->CellData()->size(), 1u);
    const CUIChaseAttackerData& owner = *list->CellData()->front();
    EXPECT_EQ(owner.UserUID, 8100000001);
    EXPECT_EQ(owner.Ranking, 1);
    EXPECT_EQ(owner.Damage, 60'000 - 30'000);
    EXPECT_EQ(Irregular->GetChaseBossPrevHP(), 0) << "the look takes the health before the battle";
    EXPECT_EQ(Irregular->m_CurrentBossHP, 30'000);

    // An owner whom the server sends without a profile still has the one row, under the boss's owner.
    boss.UserProfile.reset();
    info.ChaseBossInfo = boss;
    Irregular->SetChaseBossData(boss);
    Service.Answer("irregular/chase/boss/info", ToJson(info));
    detail->Open(BossUID);
    Play({"seconds 0.5"});
    ASSERT_EQ(list->CellData()->size(), 1u);
    EXPECT_EQ(list->CellData()->front()->UserUID, 8100000001);
    EXPECT_FALSE(list->CellData()->front()->UserProfile);
    const auto names = list->GetNode()->GetComponentsInChildren<Text>();
    EXPECT_TRUE(std::ranges::any_of(names, [](const auto& text) { return text->GetText() == "noprofile 8100000001"; }))
        << "the owner's row is drawn as one without a profile";
}

}  // namespace

// The detail's sweep button checks, in order, the grade cleared, its plays today, the saved deck, the deck's share of
// the health and the plays left on this boss; only then does the sweep panel come up.
TEST_F(ChaseSweepTest, TheDetailSaysWhyItWillNotSweepBeforeItShowsThePanel) {
    Service.Answer("irregular/chase/boss/info", "{}");
    WSChaseBossData boss{
        .BossUID = std::to_string(BossUID), .ChaseID = 1, .GroupID = 1, .UserUID = "8100000001", .BossHP = 30'000};
    boss.ExpiryDate = CPlayer::ServerTime_RealTime().AddMinutes(60);
    Irregular->SetChaseBossData(boss);
    const auto detail = Ui().GetUI<CUIChaseDetail>();
    detail->Open(BossUID);
    Play({"wait CUIChaseDetail"});
    Sweep = detail->GetNode()->FindByName("Sweep")->GetComponent<CUIChaseDetailSweep>();

    struct Case {
        std::optional<WSChaseGradeData> grade;
        int damage;
        int played;
        const char* refusal;
    } const cases[] = {
        {std::nullopt, 6'000, 0, "SYS_IRR_SWEEP_DESC_2"},
        {WSChaseGradeData{.GroupID = 1, .Grade = 1, .Clear = 0, .DailyPlayCount = 3}, 6'000, 0, "SYS_IRR_SWEEP_DESC_2"},
        {WSChaseGradeData{.GroupID = 1, .Grade = 1, .Clear = 1, .DailyPlayCount = 0}, 6'000, 0, "SYS_IRR_SWEEP_DESC_3"},
        {WSChaseGradeData{.GroupID = 1, .Grade = 1, .Clear = 1, .DailyPlayCount = 3}, 0, 0, "SYS_IRR_SWEEP_DESC"},
        // Eight percent of 60,000 in single precision is a little over 4,800.
        {WSChaseGradeData{.GroupID = 1, .Grade = 1, .Clear = 1, .DailyPlayCount = 3}, 4'800, 0,
         "SYS_IRR_SWEEP_DAMAGE_INFO_02"},
        {WSChaseGradeData{.GroupID = 1, .Grade = 1, .Clear = 1, .DailyPlayCount = 3}, 4'801, 5, "SYS_IRR_CHASE_51"},
        {WSChaseGradeData{.GroupID = 1, .Grade = 1, .Clear = 1, .DailyPlayCount = 3}, 4'801, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal ? c.refusal : "sweeps");
        Irregular->SetChaseGrades(c.grade ? std::vector{*c.grade} : std::vector<WSChaseGradeData>{});
        Irregular->SetChaseDeck(1, {.ChaseID = 1, .Damage = c.damage});
        Irregular->SetChaseData({.BossUID = boss.BossUID, .PlayCount = c.played});
        detail->OnClickSweep();
        if (c.refusal) Play({Format("expect CUIMessageBox \"{0}\"", GetML(c.refusal))});
        Play({"seconds 0.1"});
        EXPECT_EQ(Sweep->GetNode()->IsActive(), c.refusal == nullptr);
        Ui().CloseAllNotification();
    }
}

// Chase 1 has 60,000 health: friends and guild may be asked below 54,000, everybody below 42,000 and only by the
// owner. The buttons follow how far the boss is shared, and a press on one that may not share says why.
TEST_F(ChaseSweepTest, TheSharingButtonsFollowTheSharedRangeAndThePerMilleLines) {
    struct Case {
        bool mine;
        uint8_t visible;
        int hp;
        bool friendsShown, friendsUsable, allShown, allUsable;
        const char* refusal;  ///< What a press on the shown button says, if it refuses.
    } const cases[] = {
        {true, 0, 54'000, true, false, false, false, "SYS_IRR_CHASE_28"},
        {true, 0, 53'999, true, true, false, false, nullptr},
        {false, 1, 10'000, false, false, true, false, "SYS_IRR_CHASE_29"},
        {true, 1, 42'000, false, false, true, false, "SYS_IRR_CHASE_28"},
        {true, 1, 41'999, false, false, true, true, nullptr},
        {true, 2, 10'000, false, false, false, false, nullptr},
    };
    const auto detail = Ui().GetUI<CUIChaseDetail>();
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("mine {0}, shared {1}, health {2}", c.mine, int(c.visible), c.hp));
        WSChaseBossData boss{.BossUID = std::to_string(BossUID),
                             .ChaseID = 1,
                             .GroupID = 1,
                             .UserUID = c.mine ? std::to_string(CPlayer::UserUID()) : "8100000001",
                             .Visible = c.visible,
                             .BossHP = c.hp};
        boss.ExpiryDate = CPlayer::ServerTime_RealTime().AddMinutes(60);
        Irregular->SetChaseBossData(boss);
        CWebRES_IrregularChaseBossInfo info;
        info.ChaseBossInfo = boss;
        Service.Answer("irregular/chase/boss/info", ToJson(info));
        detail->Open(BossUID);
        Play({"wait CUIChaseDetail", "seconds 0.2"});
        const auto button = [&](std::string_view name) {
            return detail->GetNode()->FindByName(name)->GetComponent<CUIButton>();
        };
        EXPECT_EQ(button("ShareFriends")->GetNode()->IsActive(), c.friendsShown);
        EXPECT_EQ(button("ShareFriends")->IsInteractable(), c.friendsUsable);
        EXPECT_EQ(button("ShareAll")->GetNode()->IsActive(), c.allShown);
        EXPECT_EQ(button("ShareAll")->IsInteractable(), c.allUsable);
        if (c.refusal) {
            if (c.allShown)
                detail->OnClickOpenAll();
            else
                detail->OnClickOpenFriendAndGuild();
            Play({Format("expect CUIMessageBox \"{0}\"", GetML(c.refusal))});
            EXPECT_TRUE(Service.Requests("irregular/chase/visible").empty());
        }
        Ui().CloseAllNotification();
        Play({"seconds 0.1"});
    }
}

// A hunter's team with an empty place: the place keeps its frame without a card, and a tap on it opens nothing; a team
// of characters that the player does not own cannot be copied.
TEST_F(ChaseSweepTest, AnEmptyPlaceOfAHuntersTeamKeepsItsFrameAndOpensNothing) {
    WSChaseBossData boss{
        .BossUID = std::to_string(BossUID), .ChaseID = 1, .GroupID = 1, .UserUID = "8100000001", .BossHP = 30'000};
    boss.ExpiryDate = CPlayer::ServerTime_RealTime().AddMinutes(60);
    Irregular->SetChaseBossData(boss);
    CWebRES_IrregularChaseBossInfo info;
    info.ChaseBossInfo = boss;
    info.RankingList = {
        {.UserUID = "8100000001",
         .Damage = 30'000,
         .Ranking = 1,
         .UserProfile = WSUserProfileData{
             .UserUID = "8100000001", .HeroName = CExtension::EncodeBase64("Ilse"), .FavoriteCharID = 2000001}}};
    WSDungeonClearDeckCharAndItemData hero;
    hero.CharData = WSCharacterData{.CharUID = 1, .CharID = 2000001, .TransStar = 3};
    hero.CharData->First = hero.CharData->Second = hero.CharData->Ultimate = hero.CharData->ChainPassive = 1;
    info.ChaseBossRankingDeckList = {{.UserUID = "8100000001", .CharAndItemList = {hero, {}}}};
    Service.Answer("irregular/chase/boss/info", ToJson(info));

    const auto detail = Ui().GetUI<CUIChaseDetail>();
    detail->Open(BossUID);
    Play({"wait CUIChaseDetail"});
    detail->OnClickRankingAndDeck();
    Play({"wait CUIChaseClearDeckHistoryPopup", "seconds 0.3"});
    const auto popup = Ui().GetUI<CUIChaseClearDeckHistoryPopup>();
    const auto cell = popup->GetNode()->GetComponentInChildren<CUIChaseClearDeckHistoryCell>();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->m_CharacterID, (std::vector<int64_t>{2000001, 0}));
    EXPECT_TRUE(cell->GetNode()->FindByName("Hero1")->IsActive());
    EXPECT_FALSE(cell->GetNode()->FindByName("Hero2")->IsActive());
    EXPECT_TRUE(cell->GetNode()->FindByName("Member2")->IsActive()) << "the empty place keeps its frame";
    EXPECT_FALSE(cell->GetNode()->FindByName("CopyTeam")->GetComponent<CUIButton>()->IsInteractable())
        << "the player owns none of its characters";

    cell->OnClickCharacter(1);
    Play({"seconds 0.3"});
    EXPECT_FALSE(Ui().FindOpen<CUICharacterInfoPopup>()) << "an empty place opens nothing";
}
