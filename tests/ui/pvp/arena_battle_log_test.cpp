// The rows of the arena's battle logs, as a player of a tier that hides the others' names and teams sees them.

#include "ui/pvp/pvp_battle_log.h"

#include "engine/io/crypto.h"
#include "engine/scene/node.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/character_pictures.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

#include <algorithm>

namespace {

constexpr int64_t LogViewerUID = 42;

struct ArenaBattleLogTest : UITest {
    ArenaBattleLogTest() {
        CPVPManager::ResetInstance();
        CPlayer::SetUserUID(LogViewerUID);
        WSPVPRankingData record;
        record.Tier = 1;  // the top tier: its players see neither names nor hidden team places
        CPVPManager::Instance().SetRankingData(record);
    }
    ~ArenaBattleLogTest() override {
        Popup->GetNode()->DestroyNow();
        CPVPManager::ResetInstance();
        CPlayer::SetUserUID(0);
    }

    /// The row that shows the log of that date.
    Handle<Node> Row(const std::string& date) const {
        for (const auto& cell : Popup->GetNode()->GetComponentsInChildren<CUIPvpBattleLogScrollCell>())
            if (cell->GetNode()->IsActiveInTree() && cell->LogData().Date == date) return cell->GetNode();
        return nullptr;
    }
    static bool Shown(const Handle<Node>& row, std::string_view name) {
        const auto node = row->FindByName(name);
        return node && node->IsActiveInTree();
    }

    Handle<CUIPvpBattleLogPopup> Popup =
        Instantiate("CUIPvpDefenceLogPopup", CUIRoot::Instance()->RootRectTransform->GetNode())
            ->GetComponent<CUIPvpBattleLogPopup>();
};

WSPVPLogData BattleLog(std::string date, std::string attacker, PVP_BATTLE_RESULT_TYPE result) {
    WSPVPLogData log;
    log.Date = std::move(date);
    log.AttackerUID = std::move(attacker);
    log.BattleResultType = result;
    log.MatchType = PVP_MATCH_TYPE::PMT_NORMAL;
    log.MatchTarget =
        WSMatchData{.UserUID = "8200001",
                    .HeroName = Crypto::ToBase64("Rival"),
                    .Tier = 1,
                    .CharList = {"11", "12"},
                    .ExCharInfo = {{.CharUID = "11", .CharID = 2000001}, {.CharUID = "12", .CharID = 2000003}},
                    .BlindDeck = {1, 0}};
    return log;
}

// An attack won against a hidden first place hides the rival's picture, power and tier; a defence lost may be avenged.
// The summary counts both from the player's side, and every name is hidden.
TEST_F(ArenaBattleLogTest, ATierThatHidesTeamsHidesTheRivalsPictureAndNameAndALostDefenceOffersRevenge) {
    using enum PVP_BATTLE_RESULT_TYPE;
    auto attack = BattleLog("2025-01-02 10:00:00", std::to_string(LogViewerUID), WIN);
    attack.AttackerPoint = 12;
    auto defence = BattleLog("2025-01-01 09:00:00", "8200001", WIN);
    defence.DefenderPoint = -5;
    // The rival's power is the one it brought, as the rival's record carries it.
    defence.MatchTarget->AttackerBattlePower = 4321;
    defence.AttackerBattlePower = 999;
    Popup->Open({defence, attack}, true);
    Play({"seconds 0.3", "shot arena-defence-log.png"});

    EXPECT_EQ(Popup->GetNode()->FindByName("Report")->GetComponent<Text>()->GetText(),
              GetML("SYS_PVP_DEFENSE_TOTAL_REPORT", 1, 1, 0));
    EXPECT_EQ(Popup->GetNode()->FindByName("Gain")->GetComponent<Text>()->GetText(), "<color=#28D9ED>+7</color>");

    const auto won = Row(attack.Date);
    const auto lost = Row(defence.Date);
    ASSERT_TRUE(won && lost);
    for (const auto& row : {won, lost})
        EXPECT_EQ(row->FindByName("Name")->GetComponent<Text>()->GetText(), GetML("SYS_ARENA_BLIND_NICK_NAME"));

    EXPECT_TRUE(Shown(won, "Hidden"));
    EXPECT_FALSE(Shown(won, "Picture"));
    EXPECT_FALSE(Shown(won, "Power"));
    EXPECT_TRUE(Shown(won, "Hero1")) << "the hidden place still stands, blind";
    EXPECT_TRUE(Shown(won, "Win"));
    EXPECT_EQ(won->FindByName("Points")->GetComponent<Text>()->GetText(), "+12");
    EXPECT_FALSE(won->FindByName("Revenge")->GetComponent<CUIButton>()->IsInteractable());

    EXPECT_FALSE(Shown(lost, "Hidden")) << "a defender's team is never hidden";
    EXPECT_TRUE(Shown(lost, "Picture"));
    EXPECT_FALSE(lost->FindByName("Picture")->GetComponentsInChildren<CUIFaceIcon>().empty())
        << "a rival without a favourite shows the default face";
    EXPECT_TRUE(Shown(lost, "Lose"));
    EXPECT_EQ(lost->FindByName("Power")->GetComponent<Text>()->GetText(), Format("{0:N0}", 4321));
    EXPECT_EQ(lost->FindByName("Points")->GetComponent<Text>()->GetText(), "-5");
    EXPECT_TRUE(lost->FindByName("Revenge")->GetComponent<CUIButton>()->IsInteractable());
}

// No defences: none won, lost or drawn, and the nought in the colour of a loss.
TEST_F(ArenaBattleLogTest, AnEmptyDefenceListSaysSoAndSumsToNothing) {
    Popup->Open({}, true);
    Play({"seconds 0.3"});
    EXPECT_TRUE(Popup->GetNode()->FindByName("Empty")->IsActiveInTree());
    EXPECT_EQ(Popup->GetNode()->FindByName("Report")->GetComponent<Text>()->GetText(),
              GetML("SYS_PVP_DEFENSE_TOTAL_REPORT", 0, 0, 0));
    EXPECT_EQ(Popup->GetNode()->FindByName("Gain")->GetComponent<Text>()->GetText(), "<color=#F2592F>0</color>");
}

}  // namespace
