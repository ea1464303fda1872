#include "ui/singularity/singularity_ranking.h"

#include "data/dungeons/challenge_tables.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/display_character.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/singularity/singularity_records.h"
#include "ui/thumbnails/character_thumbnail.h"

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

// The reward tab lists the season's bands in their own words; a tap on the tab that is open rebuilds nothing, and
// the ranking tab comes back with the list and the player's row.
TEST_F(SingularityRankingTest, TheTabsShowTheRankingOrTheSeasonsBandsAndTheOpenOneIsLeftAlone) {
    CPlayer::Singularity().m_ServerRankingList = {Ranked(1, 1), Ranked(2, 2)};
    CPlayer::Singularity().m_CurrentSingularityTemplet =
        ChallengeTables::Instance().m_dicSingularityTemplet.All().front();
    Window->Open();
    Play({"wait CUISingularityRanking/RankingList", "tap CUISingularityRanking/RewardTab",
          "wait CUISingularityRanking/RewardList", "gone CUISingularityRanking/RankingList",
          "gone CUISingularityRanking/MyRank"});
    const auto season = CPlayer::Singularity().m_CurrentSingularityTemplet;
    const auto bands = ChallengeTables::Instance().GetSingularityRankingTemplets(season->ID);
    ASSERT_FALSE(bands.empty());
    std::vector<std::string> shown, expected;
    for (const auto& cell : Window->GetNode()->GetComponentsInChildren<CUISingularityRankingRewardScrollCell>())
        shown.push_back(cell->GetNode()->FindByName("Band")->GetComponent<Text>()->GetText());
    for (const auto& band : bands) expected.push_back(GetML(band->MyRankText));
    shown.resize(std::min(shown.size(), expected.size()));
    expected.resize(shown.size());
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown, expected);

    CPlayer::Singularity().m_ServerRankingList = {Ranked(3, 3)};
    Window->OnClickToggle(int(CUISingularityRanking::TabType::NormalReward));
    EXPECT_EQ(Window->m_eCurrentTabType, CUISingularityRanking::TabType::NormalReward);
    Play({"tap CUISingularityRanking/RankingTab", "wait CUISingularityRanking/MyRank", "seconds 0.5"});
    const auto rows = DeckButtons();
    EXPECT_TRUE(rows.contains("Lv.0 Player3")) << "rebuilt from the holder";
    EXPECT_FALSE(rows.contains("Lv.0 Player1"));
    CPlayer::Singularity().m_CurrentSingularityTemplet = nullptr;
}

// The ranker's team closes up over the places the record leaves out, keeps a place without a hero, and stops at the
// places there are. Copying it fields the first of the player's own characters of each kind, and leaves the others out.
TEST_F(SingularityRankingTest, ARankersTeamIsCopiedWithThePlayersOwnFirstCharactersOfEachKind) {
    auto& inventory = CPlayer::CharacterInventory();
    inventory.RemoveAll();
    inventory.CreateCharacter(CharacterSetup{.UID = 11, .ID = 2000001});
    inventory.CreateCharacter(CharacterSetup{.UID = 12, .ID = 2000001});
    inventory.CreateCharacter(CharacterSetup{.UID = 13, .ID = 2000002});
    CPlayer::Deck().CreateDeckList();
    CPlayer::Deck().CurrentCharacterDeckIndex = 0;
    const auto hero = [](int id) {
        WSDungeonClearDeckCharAndItemData entry;
        entry.CharData = WSCharacterData{
            .CharUID = 900 + id % 100, .CharID = id, .First = 1, .Second = 1, .Ultimate = 1, .ChainPassive = 1};
        return std::optional(entry);
    };
    WSSingularityRecordData record;
    record.DeckData = {hero(2000001), std::nullopt,  hero(2000004), WSDungeonClearDeckCharAndItemData{},
                       hero(2000002), hero(2000003), hero(2000005)};
    const auto info = Ui().GetUI<CUISingularityRankerInfo>();
    info->Open(record, Ranked(1, 1));
    Play({"wait CUISingularityRankerInfo/RankerTeam", "seconds 0.2"});
    EXPECT_EQ(info->ShownCharacterIDs(), (std::vector<int>{2000001, 2000004, 0, 2000002, 2000003}));
    const auto copy = info->GetNode()->FindByName("CopyTeam")->GetComponent<CUIButton>();
    EXPECT_TRUE(copy->GetNode()->IsActive());
    EXPECT_TRUE(copy->IsInteractable());

    info->OnClickCharacterSetting();
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    ASSERT_TRUE(deck);
    const auto uidAt = [&](int i) {
        const auto member = deck->GetCharacterDataByIndex(i);
        return member ? member->UID : 0;
    };
    EXPECT_EQ(uidAt(0), 11) << "the first of the two in the player's order";
    EXPECT_EQ(uidAt(1), 0) << "not owned";
    EXPECT_EQ(uidAt(3), 13);
    Play({"gone CUISingularityRankerInfo/RankerTeam"});

    // Nothing of the ranker's is owned: the button stays, but does nothing.
    record.DeckData = {hero(2000004)};
    info->Open(record, Ranked(1, 1));
    Play({"wait CUISingularityRankerInfo/RankerTeam", "seconds 0.2"});
    EXPECT_TRUE(copy->GetNode()->IsActive());
    EXPECT_FALSE(copy->IsInteractable());
    info->Close();
    Play({"gone CUISingularityRankerInfo/RankerTeam"});

    // A character that the tables lack keeps its place in the team but shows nothing, on either side.
    record.DeckData = {hero(2999999), hero(2000001)};
    info->Open(record, Ranked(1, 1));
    std::vector<std::string> logged;
    StepUntil([] { return false; }, &logged);
    // Only the player's side says so, when it looks for a character of that number to lend.
    EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("CharacterTemplet not found!! [2999999]")));
    EXPECT_EQ(info->ShownCharacterIDs(), (std::vector<int>{2999999, 2000001, 0, 0, 0}));
    const auto ranker = info->GetNode()->FindByName("RankerTeam")->GetComponentsInChildren<CUICharacterThumbnail>(true);
    ASSERT_GE(ranker.size(), 2u);
    EXPECT_FALSE(ranker[0]->GetNode()->IsActive());
    EXPECT_TRUE(ranker[1]->GetNode()->IsActive());
    info->Close();
    inventory.RemoveAll();
}

// A card shows the skill levels that the ranker fought with; a fused form whose level the tables lack falls back to
// the first level of each skill rather than showing none.
TEST_F(SingularityRankingTest, ARankersCardCarriesTheRecordedSkillLevels) {
    const WSCharacterData plain{.CharID = 2000001, .First = 3, .Second = 2, .Ultimate = 4, .ChainPassive = 1};
    WSCharacterData fused = plain;
    fused.FusionCharID = 987654;
    struct Case {
        const WSCharacterData& record;
        std::vector<uint8_t> levels;
    } const cases[] = {{plain, {3, 2, 4, 1}}, {fused, {1, 1, 1, 1}}};
    for (const Case& c : cases) {
        const auto model = CExtension::CreateCharacterData(c.record, {});
        EXPECT_EQ(SingularityRules::AsRecorded(*model, c.record)->m_nSkillLevelList, c.levels) << c.record.FusionCharID;
    }
}

}  // namespace
