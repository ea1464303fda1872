/*
 * Drives the practice boss window through direct handler calls and simulated taps, then checks its
 * list, its cards and the extra buff group it leaves in the player's singularity data. The fixture
 * opens the window before each test, and the tests look bosses up by group id in the list that the
 * current tab shows. The chosen group lives in CPlayer, outside the window, so it can outlast a
 * panel or the window itself. Most checks therefore depend on the order of opening, confirming and
 * cancelling.
 */
#include "ui/singularity/singularity_mock_battle.h"
#include "data/dungeons/challenge_records.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/controls/character_pictures.h"
#include "ui/dialogs/character_tooltip.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

namespace {

/// The practice list over the sample content: five bosses, one of each element, in two seasons.
class SingularityMockBattleTest : public UITest {
protected:
    SingularityMockBattleTest() {
        Window = Ui().GetUI<CUISingularityMockBattle>();
        Window->Open();
        Step(2);
    }

    // Searches the filtered list, so a boss hidden by the current element tab is not found. A miss
    // records a failure and returns null, which callers dereference: look the boss up while its
    // tab or the full list is showing.
    MockBattleEntry Boss(int bossGroup) const {
        for (const auto& entry : Window->FilteredBosses())
            if (entry->DungeonGroupTemplet->SingularBossGroupID == bossGroup) return entry;
        ADD_FAILURE() << "no boss of group " << bossGroup;
        return nullptr;
    }

    // Zero means that no group is chosen.
    static int ChosenBuff() { return CPlayer::Singularity().m_nMockBattleEXBuffGroupID; }

    Handle<CUISingularityMockBattle> Window;
};

TEST_F(SingularityMockBattleTest, EachBossGroupIsListedOnceFromItsEarliestRowAndTabsFilterByElement) {
    // A copy, because the tab clicks below change the window's list while the full one is still
    // needed.
    const std::vector<MockBattleEntry> all = Window->FilteredBosses();
    ASSERT_EQ(all.size(), 5u);
    // Strictly rising ids prove both the order and that no group appears twice.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1]->DungeonGroupTemplet->SingularBossGroupID,
                  all[i]->DungeonGroupTemplet->SingularBossGroupID);
    EXPECT_EQ(Boss(8900205)->DungeonGroupTemplet->ID, 8900015) << "the row of the smaller id, of the first season";
    EXPECT_EQ(Window->SelectedBoss(), all.front());

    // An element tab keeps the selection when the boss has that element, else takes the tab's first boss.
    const auto dark = Boss(8900205);
    Window->OnClickBoss(dark);
    // Tab 0 lists all elements, so an element's tab is its value plus one: element 0 is tab 1.
    Window->OnClickElementTab(1 + int(dark->BossTemplet->Element));
    ASSERT_EQ(Window->FilteredBosses().size(), 1u);
    EXPECT_EQ(Window->SelectedBoss(), dark);
    // Each element has one boss here, so this tab's list lacks the dark one and the selection has
    // to move.
    Window->OnClickElementTab(1 + int(all.front()->BossTemplet->Element));
    EXPECT_NE(Window->SelectedBoss(), dark);
    Window->OnClickElementTab(0);
    EXPECT_EQ(Window->SelectedBoss(), Window->FilteredBosses().front());

    // Opened again, a tab is still heard once: its own element's list.
    Window->OnClickCancel();
    Step(2);
    Window->Open();
    Step(2);
    ASSERT_EQ(Window->FilteredBosses().size(), 5u);
    const std::string tabs[] = {"EarthTab", "WaterTab", "FireTab", "LightTab", "DarkTab"};
    // The names are indexed by the element itself, without the plus one that OnClickElementTab
    // needs. A real tap goes through the button's listeners, which a direct handler call would
    // bypass.
    Play({"tap CUISingularityMockBattle/ElementTabs/" + tabs[int(dark->BossTemplet->Element)], "seconds 0.2"});
    ASSERT_EQ(Window->FilteredBosses().size(), 1u);
    EXPECT_EQ(Window->FilteredBosses().front()->DungeonGroupTemplet, dark->DungeonGroupTemplet);
}

/// Each boss card shows its own boss's bust beside its name, and a card that a tab gives another boss shows that one.
TEST_F(SingularityMockBattleTest, EachBossCardShowsItsBossesPicture) {
    const auto expectCardsShowTheirBosses = [&](size_t count) {
        size_t cards = 0;
        for (const auto& cell : Window->GetNode()->GetComponentsInChildren<CUISingularityMockBattleScrollCell>()) {
            const std::string name = cell->GetNode()->FindByName("BossName")->GetComponent<Text>()->GetText();
            const auto shows = [&](const MockBattleEntry& e) { return GetML(e->BossTemplet->NameIDSymbol) == name; };
            const auto boss = std::ranges::find_if(Window->FilteredBosses(), shows);
            // A failed ASSERT leaves only this lambda, not the test, so the later calls still run.
            ASSERT_NE(boss, Window->FilteredBosses().end()) << name;
            const Handle<Node> picture = cell->GetNode()->FindByName("BossPicture");
            ASSERT_TRUE(picture) << name;
            const auto face = picture->GetComponentInChildren<CUIFaceIcon>();
            ASSERT_TRUE(face) << name;
            EXPECT_EQ(face->m_strLoadedIcon, "FI_" + std::to_string((*boss)->BossTemplet->FaceIconID)) << name;
            ++cards;
        }
        // Without the count, a window with no cards would pass, since the loop would check
        // nothing.
        EXPECT_EQ(cards, count);
    };
    expectCardsShowTheirBosses(Window->FilteredBosses().size());
    Window->OnClickElementTab(1 + int(Boss(8900205)->BossTemplet->Element));
    Step(2);
    expectCardsShowTheirBosses(1);
}

TEST_F(SingularityMockBattleTest, AnotherBossesExtraBuffButtonForgetsTheChoiceAndAConfirmKeepsIt) {
    const auto earth = Boss(8900201), water = Boss(8900202);
    CPlayer::Singularity().m_nMockBattleEXBuffGroupID = 0;
    Window->OnClickExBuff(earth);
    EXPECT_TRUE(CanReach("CUISingularityMockBattle/ExBuffPanel/ConfirmBuff"));
    Play({"tap CUISingularityMockBattle/ExBuffPanel/BuffList/BuffDesc"});  // the first group listed
    // Read between the tap and the confirm, to show that the tap alone stores nothing.
    const int first = ChosenBuff();
    Play({"tap CUISingularityMockBattle/ExBuffPanel/ConfirmBuff"});
    EXPECT_EQ(ChosenBuff(), 8900301);
    EXPECT_EQ(first, 0) << "the choice holds only after the panel's confirm";

    // Back at the same boss, the panel keeps the choice; another boss's button forgets it.
    Window->OnClickExBuff(earth);
    EXPECT_EQ(ChosenBuff(), 8900301);
    Window->OnClickExBuff(water);
    EXPECT_EQ(ChosenBuff(), 0);
    // Confirmed without touching the list, so the stored group can come only from the panel's
    // preselection.
    Play({"tap CUISingularityMockBattle/ExBuffPanel/ConfirmBuff"});
    EXPECT_EQ(ChosenBuff(), water->DungeonGroupTemplet->BossRankBuffGroupID) << "preselected: the boss's own group";

    // Only the extra-buff button of another boss forgets the choice: a boss tapped and confirmed carries it.
    Window->OnClickBoss(earth);
    Window->OnClickConfirm();
    // The earth boss is now selected, yet the group is still the one confirmed for water.
    EXPECT_EQ(ChosenBuff(), water->DungeonGroupTemplet->BossRankBuffGroupID);
    EXPECT_TRUE(Ui().GetUI<CUIDungeonTeam>()->IsSingularityMockBattle());
}

TEST_F(SingularityMockBattleTest, ConfirmingKeepsTheChoiceForTheBattle) {
    Window->OnClickExBuff(Boss(8900203));
    Play({"tap CUISingularityMockBattle/ExBuffPanel/ConfirmBuff"});
    ASSERT_EQ(ChosenBuff(), 8900303);
    Window->OnClickExBuff(Boss(8900203));
    // This second opening is not confirmed; backing out of it must leave the earlier 8900303 in
    // place.
    Play({"back"});
    EXPECT_FALSE(CanReach("CUISingularityMockBattle/ExBuffPanel/ConfirmBuff")) << "the back key closes the panel first";
    EXPECT_TRUE(Window->IsOpen);
    Window->OnClickConfirm();
    EXPECT_EQ(ChosenBuff(), 8900303);
    EXPECT_EQ(CPlayer::Singularity().m_eMockBattleReturnMenu, MENU_STATE::MONADGATE_SINGULARITY);
}

TEST_F(SingularityMockBattleTest, LeavingWithoutConfirmingForgetsTheChoice) {
    Window->OnClickExBuff(Boss(8900203));
    Play({"tap CUISingularityMockBattle/ExBuffPanel/ConfirmBuff"});
    ASSERT_EQ(ChosenBuff(), 8900303);
    // Cancelling the window clears the group, whereas backing out of the panel keeps it.
    Window->OnClickCancel();
    EXPECT_EQ(ChosenBuff(), 0);
}

TEST_F(SingularityMockBattleTest, ABossCardShowsTheChosenExtraBuffsOnlyWhileAMockBattleIsUnderWay) {
    const auto water = Boss(8900202);
    ASSERT_TRUE(water->DungeonTemplet);
    const int own = water->DungeonGroupTemplet->BossRankBuffGroupID;
    // A boss without a group of its own would make the fallback below indistinguishable from zero.
    ASSERT_GT(own, 0);
    CPlayer::Singularity().m_nMockBattleEXBuffGroupID = 8900303;
    EXPECT_EQ(CUICharacterToolTip::SingularityBossBuffGroup(*water->DungeonTemplet), 8900303) << "the practice window";
    CPlayer::Singularity().m_nMockBattleEXBuffGroupID = 0;
    EXPECT_EQ(CUICharacterToolTip::SingularityBossBuffGroup(*water->DungeonTemplet), own) << "nothing chosen";
    // Outside the practice a chosen group left behind does not count.
    Window->OnClickCancel();
    Step(2);
    // Cleared by hand, so the check below does not rest on what closing the window does to the
    // flag.
    CPlayer::Singularity().m_bMockBattle = false;
    CPlayer::Singularity().m_nMockBattleEXBuffGroupID = 8900303;
    EXPECT_EQ(CUICharacterToolTip::SingularityBossBuffGroup(*water->DungeonTemplet), own);
    // The player's data outlives this window, so the leftover group is removed for whatever runs
    // next.
    CPlayer::Singularity().m_nMockBattleEXBuffGroupID = 0;
}

}  // namespace
