#include "engine/ui/text.h"
#include "features/archive/archive_manager.h"
#include "player/messages/archive_messages.h"
#include "player/player_queries.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "server/server_test.h"
#include "ui/archive/archive_main.h"
#include "ui/archive/archive_story.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

namespace {

constexpr int Claimable = 9300001;  // Both of its characters come with a new account.
constexpr int Received = 9300002;   // Received in the sample state.
constexpr int Unowned = 9300003;    // Two of its three characters are missing.
constexpr int Hidden = 9300004;     // Waits on a character whose recruitment is still closed.

/// The archive's relation tab, chosen in the archive opened from the menu in the lobby, for an account that has one
/// relation received.
class ArchiveRelationTest : public ServerTest {
protected:
    ArchiveRelationTest() {
        Local.PutInState(CPlayer::UserUID(), "archive-relation-received");
        LoadAccount();
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CArchiveManager::Instance().IsRefreshData; }));
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
        CUIManager::MoveWindow(MENU_STATE::ARCHIVE);
        Archive = CUIManager::Instance().GetUI<CUIArchiveMain>();
        EXPECT_TRUE(RunUntil([&] { return Archive->IsOpen && !CUIManager::Instance().IsBlocked(); }));
        EXPECT_EQ(Archive->CurrentTab(), CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::CHARACTER);
        Archive->OnClickMainTab(int(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::RELATION));
    }

    static int64_t Crystals() {
        return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL) +
               CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    }

    /// Sends a claim that the server must refuse, and clears the error that the player is shown.
    void ExpectRefused(const std::vector<int>& ids) {
        CWebREQ_ArchiveRelationReward request;
        request.RelationIDList = ids;
        const auto answer = CNetwork::Request(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << testing::PrintToString(ids);
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    Handle<CUIArchiveMain> Archive;
};

TEST_F(ArchiveRelationTest, ListsClaimableFirstAndHidesWhatCannotBeRecruitedYet) {
    ASSERT_EQ(Archive->CurrentTab(), CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::RELATION);
    const auto relations = Archive->RelationTab();
    EXPECT_EQ(relations->Shown(), (std::vector<int>{Claimable, Received, Unowned}));
    EXPECT_EQ(relations->ClaimableIDs(), std::vector<int>{Claimable});
    EXPECT_TRUE(CArchiveManager::Instance().IsNoticeRelation());
    EXPECT_FALSE(CArchiveManager::Instance().IsExistRelationReward(Hidden));
}

TEST_F(ArchiveRelationTest, ClaimingAllPaysOnceThenSendsNothing) {
    const int64_t before = Crystals();
    const auto relations = Archive->RelationTab();
    relations->OnClickAllReward();
    ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIRewardPopup"); }));
    EXPECT_EQ(Crystals(), before + 100);
    EXPECT_TRUE(CArchiveManager::Instance().IsExistRelationReward(Claimable));
    EXPECT_FALSE(CArchiveManager::Instance().IsNoticeRelation());
    EXPECT_TRUE(relations->ClaimableIDs().empty());
    EXPECT_EQ(relations->Shown(), (std::vector<int>{Claimable, Received, Unowned}));

    // Nothing is left to claim, so a second press has nothing to send.
    relations->OnClickAllReward();
    Step(10);
    EXPECT_EQ(Crystals(), before + 100);
    ExpectAgreement();
}

TEST_F(ArchiveRelationTest, TheServerRefusesWhatCannotBeClaimed) {
    const int64_t before = Crystals();
    for (const auto& ids : std::vector<std::vector<int>>{
             {Received},              // claimed already
             {Unowned},               // characters missing
             {Hidden},                // a character not owned
             {Claimable, Claimable},  // the same reward twice in one claim
             {Claimable, Unowned},    // one bad relation spoils the whole claim
             {9399999},               // no such relation
             {},
         })
        ExpectRefused(ids);
    EXPECT_EQ(Crystals(), before);
    EXPECT_FALSE(CArchiveManager::Instance().IsExistRelationReward(Claimable));

    // The claimable one is still there to claim afterwards.
    CWebREQ_ArchiveRelationReward request;
    request.RelationIDList = {Claimable};
    EXPECT_TRUE(Send(request));
    EXPECT_EQ(Crystals(), before + 100);
    ExpectAgreement();
}

TEST_F(ArchiveRelationTest, ACellShowsWhoIsOwnedAndGivesItsPortraitsBackWhenTheTabCloses) {
    const auto list = Archive->RelationTab()->GetNode();
    Handle<CUIArchiveRelationScrollCell> unowned;
    for (const auto& cell : list->GetComponentsInChildren<CUIArchiveRelationScrollCell>())
        if (cell->CharacterIDs() == std::vector<int>{2000001, 2000003, 2000004}) unowned = cell;
    ASSERT_TRUE(unowned) << "the owned hero comes first";
    EXPECT_FALSE(unowned->CanGetReward());
    EXPECT_EQ(unowned->GetNode()->FindByName("Owned")->GetComponent<Text>()->GetText(), "1/3");
    EXPECT_FALSE(unowned->GetNode()->FindByName("RewardDot")->IsActive());

    std::vector<Handle<Node>> slots;
    for (int n = 1; n <= 5; ++n) slots.push_back(unowned->GetNode()->FindByName(Format("Slot{0}", n)));
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slots[i]->IsActive(), i < 3);
        if (i >= 3) continue;
        const auto portrait = slots[i]->GetComponentInChildren<CUICharacterThumbnail>(true);
        ASSERT_TRUE(portrait);
        EXPECT_EQ(portrait->GetNode()->FindByName("m_DimImage")->IsActive(), i > 0);
    }

    Archive->OnClickMainTab(int(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::CHARACTER));
    for (const auto& slot : slots) EXPECT_FALSE(slot->GetComponentInChildren<CUICharacterThumbnail>(true));
}

TEST_F(ArchiveRelationTest, TheBackKeyClosesAnInnerPopupBeforeLeavingAndTheShownTabIsNotReopened) {
    // Known here as received, the claimable relation would leave the list's claims if the tab were built again.
    const auto relations = Archive->RelationTab();
    CArchiveManager::Instance().SetRelationReward(Claimable);
    Archive->OnClickMainTab(int(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::RELATION));
    EXPECT_EQ(relations->ClaimableIDs(), std::vector<int>{Claimable});

    Archive->OnClickMainTab(int(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::STORY));
    const auto stories = Archive->StoryTab()->GridItem()->ListPopup();
    stories->GetNode()->SetActive(true);
    EXPECT_TRUE(Archive->OnTopSubMenuBackStep());
    EXPECT_FALSE(stories->IsShown());
    EXPECT_TRUE(Archive->IsOpen);
    EXPECT_FALSE(Archive->OnTopSubMenuBackStep());
}

// The story list lies over its grid only, below the sub-tabs: another sub-tab puts it away rather than leave the
// stories of one entry over the grid of another.
TEST_F(ArchiveRelationTest, AnotherStorySubTabPutsAwayTheOpenStoryList) {
    using StoryTabType = CUIArchiveStoryTab::StoryTabType;
    Archive->OnClickMainTab(int(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::STORY));
    const auto tab = Archive->StoryTab();
    ASSERT_FALSE(tab->SideEntries().empty());
    const auto list = tab->GridItem()->ListPopup();
    tab->OnToggle(int(StoryTabType::Side));
    tab->GridItem()->OnClickCellAction(tab->SideEntries().front());
    ASSERT_TRUE(list->IsShown());
    tab->OnToggle(int(StoryTabType::Monad));
    EXPECT_FALSE(list->IsShown());
    EXPECT_TRUE(tab->GridItem()->GetNode()->IsActive());
}

}  // namespace
