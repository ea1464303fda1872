// A row of the arena's opponent list on the players' tab, as players of different tiers see it.

#include "engine/scene/node.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/framework/ui_root.h"
#include "ui/pvp/pvp_main.h"
#include "ui/ui_test.h"

namespace {

struct ArenaMatchRowTest : UITest {
    ArenaMatchRowTest() {
        CPVPManager::ResetInstance();
        CPVPManager::SelectMatchTab = CPVPManager::PlayerTab;
        Row = Window->GetComponentInChildren<CUIPvpMatchScrollCell>(true);
        Row->GetNode()->SetActive(true);
        Row->Initialize();
    }
    ~ArenaMatchRowTest() override {
        Row->Release();
        Window->DestroyNow();
        CPVPManager::ResetInstance();
    }

    /// The player stands in `viewerTier`; the one opponent, in `tier`, hides the first of its two heroes.
    void Show(int viewerTier, int tier) {
        WSPVPRankingData record;
        record.Tier = viewerTier;
        CPVPManager::Instance().SetRankingData(record);
        auto rival = MakeShared<CMatchData>();
        rival->UserUID = "8200001";
        rival->HeroName = "Rival";
        rival->Tier = tier;
        rival->TierPoint = 1234;
        rival->DefenderBattlePower = 45678;
        rival->type = PVP_MATCH_TYPE::PMT_NORMAL;
        rival->CharList = {"11", "12"};
        rival->ExCharInfo = {WSMatchCharacterSimpleData{.CharUID = "11", .CharID = 2000001},
                             WSMatchCharacterSimpleData{.CharUID = "12", .CharID = 2000003}};
        rival->BlindDeck = {1, 0};
        CPVPManager::Instance().MatchList = {rival};
        Rival = rival;
        Row->UpdateContent(rival->UserUID);
    }

    std::string TextOf(std::string_view name) const {
        return Row->GetNode()->FindByName(name, true)->GetComponent<Text>()->GetText();
    }
    bool Shown(std::string_view name) const { return Row->GetNode()->FindByName(name, true)->IsActive(); }

    Handle<Node> Window = Instantiate("CUIPvpMain", CUIRoot::Instance()->RootRectTransform->GetNode());
    Handle<CUIPvpMatchScrollCell> Row;
    Shared<CMatchData> Rival;
};

// A tier that hides names hides every rival's; a rival whose tier hides teams and who hid a hero shows neither its
// points nor its power. A rival without a favourite hero is shown with the default one, kept in its record.
TEST_F(ArenaMatchRowTest, TheViewersTierHidesNamesAndTheRivalsTierHidesItsStanding) {
    const struct {
        int viewerTier;
        int tier;
        std::string name;
        bool standingShown;
    } cases[] = {
        {3, 3, "Rival", true},
        {2, 3, GetML("SYS_ARENA_BLIND_NICK_NAME"), true},
        {3, 1, "Rival", false},
    };
    for (const auto& c : cases) {
        const std::string label = Format("viewer {0}, rival {1}", c.viewerTier, c.tier);
        Show(c.viewerTier, c.tier);
        EXPECT_EQ(TextOf("Name"), c.name) << label;
        EXPECT_EQ(Shown("Power"), c.standingShown) << label;
        EXPECT_EQ(Shown("TierPoints"), c.standingShown) << label;
        EXPECT_EQ(Shown("RankHidden"), !c.standingShown) << label;
        EXPECT_EQ(Shown("Hidden"), !c.standingShown) << label;
        if (c.standingShown) {
            EXPECT_EQ(TextOf("Power"), "45,678") << label;
            EXPECT_EQ(TextOf("TierPoint"), "1,234") << label;
        }
        EXPECT_EQ(Rival->FavoriteCharID, 2000009) << label;
    }
}

// The first place of the list pays the medals of the player's tier's first reward and its points.
TEST_F(ArenaMatchRowTest, AWinOverThisPlacePaysTheRewardsOfThePlayersTier) {
    Show(3, 3);
    EXPECT_EQ(TextOf("Reward1"), "+15");
    EXPECT_EQ(TextOf("Reward2"), "+20");
    EXPECT_TRUE(Shown("PointIcon"));
    EXPECT_FALSE(Shown("CrystalIcon"));
    EXPECT_TRUE(Shown("Attack"));
    EXPECT_FALSE(Shown("Played"));
}

// A computer's arena whose dungeon is still to clear shows that dungeon; once played it waits, counting down, for the
// day after the daily reset, and then offers the attack again with its mark cleared.
TEST_F(ArenaMatchRowTest, APlayedComputersArenaCountsDownToTheNextResetAndOpensAgain) {
    CPVPManager::SelectMatchTab = CPVPManager::NpcTab;
    CPVPManager& arena = CPVPManager::Instance();
    arena.CreateNpcArenaInfo();
    arena.SetArenaInfoData({WSPVPArenaData{.ArenaID = 8200201, .Play = 1}});
    CPlayer::m_ResetTimeDaily = *DateTime::Parse("2026-03-01 00:00:00");
    CPlayer::SetServerTime(*DateTime::Parse("2026-03-01 23:59:57"));
    Row->UpdateContent("8200201");

    EXPECT_TRUE(Shown("Locked"));
    EXPECT_NE(TextOf("Condition").find(GetML("DUNGEON_100101_NAME")), std::string::npos) << TextOf("Condition");
    EXPECT_TRUE(Shown("CrystalIcon"));
    EXPECT_FALSE(Shown("PointIcon"));
    EXPECT_FALSE(Shown("PictureFrame"));
    EXPECT_FALSE(Shown("Attack"));
    EXPECT_TRUE(Shown("Played"));
    EXPECT_EQ(Row->GetNode()->FindByName("Played", true)->GetComponentInChildren<Text>(true)->GetText(), "00:03");

    ASSERT_TRUE(StepUntil([&] { return Shown("Attack"); }));
    EXPECT_FALSE(Shown("Played"));
    EXPECT_FALSE(arena.GetCompleteNpcPvp(8200201));

    // A long press on a hero of the computer's team shows it from the team itself; a place without one shows nothing.
    Row->OnLongPressInfo(3);
    EXPECT_FALSE(Ui().IsOpen<CUICharacterInfoPopup>()) << "the team has three heroes";
    Row->OnLongPressInfo(0);
    EXPECT_TRUE(Ui().IsOpen<CUICharacterInfoPopup>());
}

}  // namespace
