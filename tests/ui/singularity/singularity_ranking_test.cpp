#include "ui/singularity/singularity_ranking.h"

#include "engine/ui/text.h"
#include "player/player.h"
#include "ui/lobby/lobby_ui_test.h"

#include <gmock/gmock.h>

namespace {

constexpr int64_t AccountUID = 7;

struct SingularityRankingTest : LobbyUITest {
    SingularityRankingTest() { CPlayer::SetUserUID(AccountUID); }
    ~SingularityRankingTest() override {
        CPlayer::SetUserUID(m_UID);
        CPlayer::Singularity().m_ServerRankingList = m_Rows;
    }

    static Shared<CSingularityRankingData> Ranked(int64_t uid, int rank) {
        auto row = MakeShared<CSingularityRankingData>();
        row->m_UserUID = uid;
        row->m_nRanking = rank;
        row->m_strUserName = "Player" + std::to_string(uid);
        return row;
    }

    /// Whether each shown row offers its team, by the name that it shows.
    std::map<std::string, bool> DeckButtons() const {
        std::map<std::string, bool> shown;
        for (const auto& cell : Window->GetNode()->GetComponentsInChildren<CUISingularityRankingScrollCell>()) {
            const std::string name = cell->GetNode()->FindByName("UserName")->GetComponent<Text>()->GetText();
            shown[name] = cell->GetNode()->FindByName("ShowDeck")->IsActive();
        }
        return shown;
    }

    Handle<CUISingularityRanking> Window = Ui().GetUI<CUISingularityRanking>();
    int64_t m_UID = CPlayer::UserUID();
    std::vector<Shared<CSingularityRankingData>> m_Rows = CPlayer::Singularity().m_ServerRankingList;
};

TEST_F(SingularityRankingTest, TheFirstHundredOfferTheirTeamsAndThePlayersOwnRowsNever) {
    CPlayer::Singularity().m_ServerRankingList = {Ranked(AccountUID, 5), Ranked(1, 100), Ranked(2, 101)};
    CPlayer::Singularity().m_nServerRanking = 5;
    Window->Open();
    Play({"wait CUISingularityRanking/RankingList"});
    const auto buttons = DeckButtons();
    EXPECT_TRUE(buttons.at("Lv.0 Player1"));
    EXPECT_FALSE(buttons.at("Lv.0 Player2"));
    EXPECT_FALSE(buttons.at("Lv.0 Player7")) << "the player's row in the list";
    const std::string pinned =
        Window->GetNode()->FindByName("MyRank")->FindByName("UserName")->GetComponent<Text>()->GetText();
    EXPECT_FALSE(Window->GetNode()->FindByName("MyRank")->FindByName("ShowDeck")->IsActive()) << pinned;

    // Any row asks for its team; the server keeps none beyond the first hundred and no window opens.
    Service.Answer("singularity/getUserDeck", ServiceReply::Code(1));
    for (const auto& cell : Window->GetNode()->GetComponentsInChildren<CUISingularityRankingScrollCell>())
        if (cell->GetNode()->FindByName("UserName")->GetComponent<Text>()->GetText() == "Lv.0 Player2")
            cell->OnCellClick();
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("singularity/getUserDeck").empty(); }, &logged));
    EXPECT_EQ(Service.Last("singularity/getUserDeck")["SelectedUserUID"].AsInt64(), 2);
    StepUntil([] { return false; }, &logged);
    EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("Code : 1")));
    EXPECT_FALSE(Ui().GetUI<CUISingularityRankerInfo>()->IsOpen);
}

}  // namespace
