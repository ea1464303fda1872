#include "ui/event_dungeons/event_boss_popups.h"

#include "data/dungeons/event_dungeon_records.h"
#include "engine/text/rich_text.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_dungeons/event_boss.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/ui_test.h"

namespace {

WSCharPlayDeckData DeckOf(const std::string& uid, std::vector<int> heroes) {
    WSCharPlayDeckData deck{.UserUID = uid};
    for (const int id : heroes) {
        auto& slot = deck.CharAndItemList.emplace_back();
        if (id != 0)
            slot.CharData = WSCharacterData{
                .CharUID = id * 10, .CharID = id, .First = 1, .Second = 1, .Ultimate = 1, .ChainPassive = 1};
    }
    return deck;
}

WSEventBossRankingData RowOf(int rank, const std::string& uid, const std::string& name) {
    return {.Ranking = rank, .UserUID = uid, .HeroName = CExtension::EncodeBase64(name), .Score = 1000 * rank};
}

std::string TextAt(const std::string& path) {
    const auto node = Node::FindAnywhere(path);
    const auto text = node ? node->GetComponent<Text>() : nullptr;
    return text ? text->GetText() : "(none)";
}

struct EventBossPopupsTest : UITest {
    EventBossPopupsTest() {
        CPlayer::SetUserUID(77);
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 501, .ID = 2000001});
    }
    ~EventBossPopupsTest() override {
        CPlayer::EventBoss().m_EventBossInfoCached = nullptr;
        CPlayer::EventBoss().TotalPointMine = 0;
        CPlayer::CharacterInventory().RemoveAll();
    }
};

// Rows keep the server's order; a row without a deck is left out, and each other row carries its own deck.
TEST(EventBossRankingRows, KeepOnlyTheRowsWithADeckEachWithItsOwn) {
    const auto rows = EventBossPopups::RowsWithDecks({RowOf(1, "9", "A"), RowOf(2, "8", "B"), RowOf(3, "7", "C")},
                                                     {DeckOf("7", {2000003}), DeckOf("9", {2000002, 0})});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].UserUID, "9");
    EXPECT_EQ(rows[1].UserUID, "7");
    ASSERT_TRUE(rows[0].DeckData && rows[1].DeckData);
    EXPECT_EQ(rows[0].DeckData->CharAndItemList.size(), 2u);
    EXPECT_EQ(rows[1].DeckData->CharAndItemList.front().CharData->CharID, 2000003);
}

// Of the sample's star rules, six and seven transcended stars both show six stars: only the first of the two is
// listed, each line with its rate and a blank at its end; the difficulty rules follow.
TEST_F(EventBossPopupsTest, TheBonusListNamesOneRuleForStarsThatLookAlike) {
    const std::string text = EventBossPopups::BonusDetailText();
    EXPECT_EQ(text, GetML("EVENT_BOSS_BONUS_9130201") + " +10% \n" + GetML("EVENT_BOSS_BONUS_9130202") + " +20% \n" +
                        GetML("EVENT_BOSS_BONUS_9130203") + " +30% \n" + GetML("EVENT_BOSS_BONUS_9130204") +
                        " +40% \n" + GetML("EVENT_BOSS_BONUS_9130206") + " +20% \n" +
                        GetML("EVENT_BOSS_BONUS_9130207") + " +50% \n" + GetML("EVENT_BOSS_BONUS_9130208") +
                        " +10% \n" + GetML("EVENT_BOSS_BONUS_9130209") + " +25% ");
}

// An unranked player's own row reads "-" and no points even with points of their own; the copy is offered for a
// deck with a hero the player owns, refused for one without, and not shown on the player's own ranked row.
TEST_F(EventBossPopupsTest, TheRankingOffersACopyOnlyOfAnotherPlayersDeckWithAnOwnedHero) {
    auto info = MakeShared<CWebRES_EventBossInfo>();
    info->EventBossInfo = WSEventBossData{.TotalPoint = 900};
    info->MyRanking = 0;
    info->RankingList = {RowOf(1, "9", "Maren"), RowOf(2, "8", "<b>Ossian</b>"), RowOf(3, "77", "Me")};
    info->CharPlayDeckList = {DeckOf("9", {2000001, 2000002}), DeckOf("8", {2000007}), DeckOf("77", {2000001})};
    info->CharPlayMyDeck = DeckOf("77", {2000001});
    info->CharPlayMyDeck->CharAndItemList.front().CharData->CharUID = 501;  // the player's own hero
    CPlayer::EventBoss().m_EventBossInfoCached = info;
    CPlayer::EventBoss().TotalPointMine = 900;

    Ui().GetUI<CUIEventBossDungeonRankingPopUp>()->Open();
    Play({"wait CUIEventBossDungeonRankingPopUp/MyRank", "seconds 0.5"});
    EXPECT_EQ(TextAt("CUIEventBossDungeonRankingPopUp/MyRank/Rank"), "-");
    EXPECT_EQ(TextAt("CUIEventBossDungeonRankingPopUp/MyRank/Score"), GetML("SYS_EVENT_BOSS_POINT", "0"));
    EXPECT_FALSE(Node::FindAnywhere("CUIEventBossDungeonRankingPopUp/MyRank/CopyTeam"));

    const auto copyOf = [](int row) {
        return Node::FindAnywhere("CUIEventBossDungeonRankingPopUp/RankingList/CopyTeam[" + std::to_string(row) + "]");
    };
    ASSERT_TRUE(copyOf(0) && copyOf(1));
    EXPECT_TRUE(copyOf(0)->GetComponent<CUIButton>()->IsInteractable());
    EXPECT_FALSE(copyOf(1)->GetComponent<CUIButton>()->IsInteractable());
    EXPECT_EQ(TextAt("CUIEventBossDungeonRankingPopUp/RankingList/CopyTeam[1]/m_DeckCopyText"),
              GetML("SYS_TEAMSET_REFLECT_DESC_03"));
    EXPECT_FALSE(copyOf(2)) << "the player's own ranked row offers no copy";
    EXPECT_EQ(TextAt("CUIEventBossDungeonRankingPopUp/RankingList/UserName[1]"), EscapeRichText("<b>Ossian</b>"))
        << "a name is shown as typed, not read as markup";

    // A ranked player's hero opens at full power; the player's own as held.
    Play({"tap CUIEventBossDungeonRankingPopUp/RankingList/Member0", "wait CUICharacterInfoPopup/FullPower"});
    Ui().GetUI<CUICharacterInfoPopup>()->CloseUI();
    Play({"gone CUICharacterInfoPopup", "tap CUIEventBossDungeonRankingPopUp/MyRank/Member0",
          "wait CUICharacterInfoPopup", "gone CUICharacterInfoPopup/FullPower"});
    Ui().GetUI<CUICharacterInfoPopup>()->CloseUI();
    Ui().GetUI<CUIEventBossDungeonRankingPopUp>()->CloseUI();

    // Ranked, the own row reads the player's rank and their own points.
    info->MyRanking = 4;
    Ui().GetUI<CUIEventBossDungeonRankingPopUp>()->Open();
    Play({"wait CUIEventBossDungeonRankingPopUp/MyRank", "seconds 0.5"});
    EXPECT_EQ(TextAt("CUIEventBossDungeonRankingPopUp/MyRank/Rank"), "4");
    EXPECT_EQ(TextAt("CUIEventBossDungeonRankingPopUp/MyRank/Score"), GetML("SYS_EVENT_BOSS_POINT", "900"));
}

// The sample track has four personal steps and two world buffs. Every step shows its threshold; only the buffs show a
// rate and the world mark, and the gauge shares out all six thresholds.
TEST_F(EventBossPopupsTest, TheRewardListShowsEveryStepAndTheGaugeCountsBothKinds) {
    auto info = MakeShared<CWebRES_EventBossInfo>();
    info->TotalPoint = 4000000;  // Between the second step (3,000,000) and the third (6,000,000).
    CPlayer::EventBoss().m_EventBossInfoCached = info;
    const auto popup = Ui().GetUI<CUIEventBossDungeonRewardPopUp>();
    popup->Open();
    Play({"wait CUIEventBossDungeonRewardPopUp/Step6", "seconds 0.5"});
    EXPECT_EQ(TextAt("CUIEventBossDungeonRewardPopUp/WorldPoint"), CExtension::ToCurrency(4000000));
    struct Step {
        int n;
        int64_t threshold;
        std::string rate;
    };
    for (const Step& step : {Step{1, 1000000, ""}, Step{2, 3000000, ""}, Step{4, 10000000, ""}, Step{5, 12000000, "5%"},
                             Step{6, 15000000, "10%"}}) {
        SCOPED_TRACE(step.n);
        const std::string path = "CUIEventBossDungeonRewardPopUp/Step" + std::to_string(step.n);
        EXPECT_EQ(TextAt(path + "/Threshold"), CExtension::ToCurrency(step.threshold));
        EXPECT_EQ(TextAt(path + "/Rate"), step.rate);
        EXPECT_EQ(bool(Node::FindAnywhere(path + "/WorldMark")), !step.rate.empty());
    }
    EXPECT_FALSE(Node::FindAnywhere("CUIEventBossDungeonRewardPopUp/Step7"));
    const auto gauge = Node::FindAnywhere("CUIEventBossDungeonRewardPopUp/Gauge")->GetComponent<Slider>();
    EXPECT_NEAR(gauge->NormalizedValue(), (2 + 1.0f / 3) / 6, 1e-5);

    // A buff group without a buff row has no rate.
    EXPECT_EQ(EventBossPopups::BuffValueText(CEventBossRewardTemplet{.BuffSystemGroupID = 1}), "");
}

}  // namespace
