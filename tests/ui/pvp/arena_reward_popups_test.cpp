/*
 * Drives the season reward popup through its two pages, and a tier's row through the states of a
 * league. OpenRewardRealtime fills the popup with the old tier, the new tier and the rewards;
 * OnClickButton then leads from the tier page to the reward page and out, ignoring taps during
 * each page's two-second pause. The fixture owns the popup and one hero, as the reward slots look
 * at which heroes the player has. The row reads the league's state from the shared arena manager,
 * so that state is set before each update.
 */
#include "data/pvp/pvp_tables.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/display/reward_info.h"
#include "ui/framework/ui_root.h"
#include "ui/pvp/pvp_ranking.h"
#include "ui/pvp/pvp_season_reward.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

namespace {

struct ArenaRewardPopupsTest : UITest {
    ArenaRewardPopupsTest() {
        // The hero must be in the inventory before a test opens the popup, since the slot of its
        // pieces is expected to carry this UID.
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = OwnedUID, .ID = OwnedHero});
        Popup = Instantiate("CUIPvpRewardSeasonPopup", CUIRoot::Instance()->GetNode())
                    ->GetComponent<CUIPvpRewardSeasonPopup>();
    }
    ~ArenaRewardPopupsTest() override {
        Popup->GetNode()->DestroyNow();
        CPlayer::CharacterInventory().RemoveAll();
    }

    // Looks at the node's own flag and not at its parents, so a node inside a closed popup still
    // counts as shown until it is switched off itself.
    bool Shown(std::string_view name) const {
        const Handle<Node> node = Popup->GetNode()->FindByName(name, true);
        return node && node->IsActive();
    }
    // Slots are numbered from 1, as their nodes are named.
    Handle<CUIItemThumbnailSlot> Slot(int n) const {
        return Popup->GetNode()->FindByName("Reward" + std::to_string(n), true)->GetComponent<CUIItemThumbnailSlot>();
    }

    static constexpr int64_t OwnedUID = 77;
    static constexpr int OwnedHero = 2000001;
    Handle<CUIPvpRewardSeasonPopup> Popup;
};

// Three rewards in five slots: the pieces of an owned hero stay pieces of that hero, those of another stay plain.
TEST_F(ArenaRewardPopupsTest, ASeasonShowsItsTiersThenItsRewardsEachTapAfterItsPause) {
    ASSERT_TRUE(Popup);
    const auto tiers = PvpTables::Instance().GetPvpRealtimeRankTemplets().All();
    ASSERT_GE(tiers.size(), 2u);
    // The real-time table's own rows, as the arena's may name the same tiers otherwise.
    const auto higher = tiers[0]->ID < tiers[1]->ID ? tiers[0] : tiers[1];
    // With two rows of IDs 1 and 2 in either order, "higher" becomes 1 and "lower" becomes 2, so
    // the test does not rely on how the table is sorted.
    const auto lower = higher == tiers[0] ? tiers[1] : tiers[0];
    // The tier that the season ended in comes first and the one that the next season starts in
    // second, so going from the lower to the higher tier is a rise.
    Popup->OpenRewardRealtime(lower->ID, higher->ID,
                              {CUIRewardInfo::OfPiece(OwnedHero, 30), CUIRewardInfo::OfPiece(2000002, 10),
                               CUIRewardInfo::OfAsset(ASSET_TYPE::AT_GOLD, 500)});
    EXPECT_TRUE(Shown("TierPage"));
    EXPECT_FALSE(Shown("RewardPage"));
    EXPECT_EQ(Popup->GetNode()->FindByName("LastTier", true)->GetComponent<Text>()->GetText(),
              lower->NameIDSymbol.GetText());
    EXPECT_EQ(Popup->GetNode()->FindByName("StartTier", true)->GetComponent<Text>()->GetText(),
              higher->NameIDSymbol.GetText());
    EXPECT_TRUE(Shown("Risen") && !Shown("Fallen")) << "a lower number is a higher tier";

    const auto owned = Slot(1);
    EXPECT_EQ(owned->ItemType, UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE);
    EXPECT_EQ(owned->ItemTempleteID, OwnedHero);
    // The UID ties the pieces to the hero that the player owns. Hero 2000002 is not in the
    // inventory, so its slot keeps its type but has a UID of 0.
    EXPECT_EQ(owned->ItemUID, OwnedUID);
    EXPECT_EQ(owned->ItemCount, 30);
    const auto other = Slot(2);
    EXPECT_EQ(other->ItemType, UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE);
    EXPECT_EQ(other->ItemUID, 0);
    EXPECT_TRUE(Slot(3)->GetNode()->IsActive());
    // The slots past the third reward are switched off, so they do not stand empty on the page.
    EXPECT_FALSE(Slot(4)->GetNode()->IsActive());
    EXPECT_FALSE(Slot(5)->GetNode()->IsActive());

    Popup->OnClickButton();
    EXPECT_TRUE(Shown("TierPage")) << "the button waits two seconds";
    // Just past the two seconds, so that the next tap is the first one to count.
    Play({"seconds 2.1"});
    Popup->OnClickButton();
    EXPECT_FALSE(Shown("TierPage"));
    EXPECT_TRUE(Shown("RewardPage"));
    // This tap follows the page change at once: the pause starts anew with the reward page and is
    // not carried over from the tier page.
    Popup->OnClickButton();
    EXPECT_TRUE(Popup->GetNode()->IsActive()) << "the reward page waits two seconds too";
    Play({"seconds 2.1"});
    Popup->OnClickButton();
    EXPECT_FALSE(Popup->GetNode()->IsActive());
}

TEST_F(ArenaRewardPopupsTest, ASeasonWithoutRewardsClosesFromItsTierPage) {
    ASSERT_TRUE(Popup);
    // Tier 2 is below tier 1, so this is a fall. The empty list means there is no reward page to
    // turn to, and the first tap that counts closes the popup.
    Popup->OpenRewardRealtime(1, 2, {});
    EXPECT_TRUE(Shown("Fallen") && !Shown("Risen"));
    Play({"seconds 2.1"});
    Popup->OnClickButton();
    EXPECT_FALSE(Popup->GetNode()->IsActive());
    // As Shown ignores the parents, this proves that closing clears the mark itself, which could
    // otherwise appear beside "Risen" at the next opening.
    EXPECT_FALSE(Shown("Fallen"));
}

// The arena window hid the popup during its pause; shown again, the button waits once more and then answers.
TEST_F(ArenaRewardPopupsTest, APopupHiddenDuringItsPauseAnswersAgainOnceShown) {
    ASSERT_TRUE(Popup);
    Popup->OpenRewardRealtime(1, 2, {});
    // Half of the pause has passed when the popup is hidden. Hiding must not leave the button
    // blocked for good, and showing it again starts a full pause.
    Play({"seconds 1"});
    Popup->GetNode()->SetActive(false);
    Popup->GetNode()->SetActive(true);
    Popup->OnClickButton();
    EXPECT_TRUE(Popup->GetNode()->IsActive()) << "shown again, the button waits";
    Play({"seconds 2.1"});
    Popup->OnClickButton();
    EXPECT_FALSE(Popup->GetNode()->IsActive());
}

// A tier's row: what it takes, its first reward while it has one, and its season reward, whose league points come
// with it only while a league is on.
TEST_F(ArenaRewardPopupsTest, ATierRowShowsTheLeaguesPartOfItsSeasonRewardOnlyWhileALeagueIsOn) {
    const Handle<CUIPvpRewardInfoScrollCell> row =
        Instantiate("CUIPvpRewardInfoScrollCell", CUIRoot::Instance()->GetNode())
            ->GetComponent<CUIPvpRewardInfoScrollCell>();
    ASSERT_TRUE(row);
    const auto shown = [&](std::string_view name) {
        const Handle<Node> node = row->GetNode()->FindByName(name, true);
        return node && node->IsActive();
    };
    // The fixture does not reset the arena manager, so the state is kept here and put back after
    // the cases.
    const PVP_LEAGUE_STATE before = CPVPManager::Instance().CurrentLeagueState;
    const struct {
        int tier;
        PVP_LEAGUE_STATE league;
        bool first, points;
    } cases[] = {
        {1, PVP_LEAGUE_STATE::PLS_PLAYING, true, true},
        {1, PVP_LEAGUE_STATE::PLS_BREAK_TIME, true, false},
        {4, PVP_LEAGUE_STATE::PLS_WAITING_REWARD, false, true},  // the lowest tier pays nothing on its first reach
    };
    // League points show while a league is played and while its rewards are awaited, but not in
    // the break. The first reward depends on the tier alone: tier 1 has one in both states, tier 4
    // has none.
    for (const auto& [tier, league, first, points] : cases) {
        // Set before UpdateContent, which decides from this state whether the league points are
        // shown.
        CPVPManager::Instance().CurrentLeagueState = league;
        row->UpdateContent(tier);
        EXPECT_TRUE(shown("ByPoints") && !shown("ByRank")) << tier;
        EXPECT_EQ(row->GetNode()->FindByName("NeedPoints", true)->GetComponent<Text>()->GetText(),
                  GetML("SYS_PVP_POINT", PvpTables::Instance().GetPvpTemplet(tier)->Min));
        EXPECT_EQ(shown("FirstReward"), first) << tier;
        EXPECT_TRUE(shown("SeasonReward")) << tier;
        EXPECT_EQ(shown("LeaguePoints"), points) << tier << " " << int(league);
        EXPECT_FALSE(shown("LeagueMedal")) << "the season reward holds two things";
    }
    CPVPManager::Instance().CurrentLeagueState = before;
    // The row hangs under the UI root and not under the popup, so the fixture's destructor would
    // not remove it.
    row->GetNode()->DestroyNow();
}

}  // namespace
