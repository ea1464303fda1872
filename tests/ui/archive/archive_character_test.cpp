#include "ui/archive/archive_character.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/render/display.h"
#include "engine/template/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/archive/archive_manager.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/text.h"
#include "player/messages/archive_messages.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "server/server_test.h"
#include "ui/archive/archive_cg.h"
#include "ui/archive/archive_character_info.h"
#include "ui/archive/archive_main.h"
#include "ui/archive/archive_story.h"
#include "ui/controls/button.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

constexpr int Leader = 2000001;                    // her first growth step is reached by a new account
constexpr int Teammate = 2000002;                  // his too
constexpr int Stranger = 2000003;                  // not owned by a new account
constexpr int FairArea = 7850011;                  // an event that ended before the clock's day
constexpr int Fair1 = 78500111, Fair3 = 78500113;  // its first and last stories

/// The archive opened from the menu in the lobby, on its character tab.
class ArchiveCharacterTest : public ServerTest {
protected:
    ArchiveCharacterTest() {
        LoadAccount();
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CArchiveManager::Instance().IsRefreshData; }));
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
        CUIManager::MoveWindow(MENU_STATE::ARCHIVE);
        Archive = CUIManager::Instance().GetUI<CUIArchiveMain>();
        EXPECT_TRUE(RunUntil([&] { return Archive->IsOpen && !CUIManager::Instance().IsBlocked(); }));
    }

    static int64_t Crystals() {
        return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL) +
               CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    }

    Handle<CUIArchiveMain> Archive;
};

TEST_F(ArchiveCharacterTest, ClaimingAllPaysEveryReachedStepOnceAndRaisesTheArchiveLevel) {
    ASSERT_EQ(Archive->CurrentTab(), CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::CHARACTER);
    const auto tab = Archive->CharacterTab();
    ASSERT_GE(tab->FilteredIDs().size(), 3u);
    // Those with a reward to claim come first.
    EXPECT_EQ(std::vector<int>(tab->FilteredIDs().begin(), tab->FilteredIDs().begin() + 2),
              (std::vector<int>{Leader, Teammate}));
    EXPECT_TRUE(CArchiveManager::Instance().IsNoticeCharacter());
    // Each hero stands on the roster's card, which marks what the archive holds for him.
    const auto card = [&](std::string_view part) {
        const auto cell = Archive->GetNode()->FindByName(std::to_string(Leader));
        const auto found = cell ? cell->FindByName("HeroCard") : nullptr;
        return found ? found->FindByName(part) : nullptr;
    };
    ASSERT_TRUE(card("HeroPower"));
    EXPECT_NE(card("HeroPower")->GetComponent<Text>()->GetText(), "");
    EXPECT_TRUE(card("RewardDot")->IsActive());

    const int64_t before = Crystals();
    tab->OnClickAllArchiveReawrd();
    // A second tap while the claim is on its way is dropped, not sent again once it is answered.
    tab->OnClickAllArchiveReawrd();
    ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIRewardPopup"); }));
    EXPECT_FALSE(card("RewardDot")->IsActive());
    EXPECT_EQ(Crystals(), before + 40);
    EXPECT_EQ(CArchiveManager::Instance().CharRewardCount(), 2);
    EXPECT_FALSE(CArchiveManager::Instance().IsNoticeCharacter());
    EXPECT_EQ(ArchiveLevels::Of(2).Level, 2);

    // The button stays off until the tab opens again, and nothing is paid twice.
    EXPECT_FALSE(Archive->GetNode()->FindByName("ClaimAllCharacters")->GetComponent<CUIButton>()->Interactable());
    EXPECT_EQ(Crystals(), before + 40);
    ExpectAgreement();
}

// The table of levels marks the one reached, and none before the first level is reached.
TEST_F(ArchiveCharacterTest, TheLevelsTableMarksTheLevelReachedAndNoneBeforeTheFirst) {
    const auto tab = Archive->CharacterTab();
    const auto popup = tab->BonusPopup();
    const auto marked = [&] {
        std::vector<std::string> levels;
        const auto list = popup->GetNode()->FindByName("BonusList");
        std::vector<Handle<Node>> pending{list};
        while (!pending.empty()) {
            const Handle<Node> node = pending.back();
            pending.pop_back();
            for (const auto& child : node->Children()) pending.push_back(child);
            if (node->Name() != "BonusCell" || !node->IsActiveInTree()) continue;
            if (node->FindByName("Reached")->IsActive())
                levels.push_back(node->FindByName("BonusLevel")->GetComponent<Text>()->GetText());
        }
        return levels;
    };
    struct Case {
        int claimed;  // rewards received before the table opens
        int currentID;
        std::vector<std::string> marked;
    };
    for (const Case& c : {Case{0, 0, {}}, Case{2, 9310002, {"Lv.2"}}}) {
        if (c.claimed > 0) {
            tab->OnClickAllArchiveReawrd();
            ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIRewardPopup"); }));
            ASSERT_EQ(CArchiveManager::Instance().CharRewardCount(), c.claimed);
        }
        tab->OnClickCharacterBonus();
        Step();
        ASSERT_TRUE(popup->GetNode()->IsActiveInTree());
        ASSERT_EQ(popup->Levels().size(), 3u);
        for (const auto& row : popup->Levels()) EXPECT_EQ(row.m_CurrentID, c.currentID) << c.claimed;
        EXPECT_EQ(marked(), c.marked) << c.claimed;
        popup->OnClickConfirm();
        EXPECT_FALSE(popup->GetNode()->IsActive());
    }
}

TEST_F(ArchiveCharacterTest, AHerosPageClaimsOneStepAndStepsAroundTheList) {
    const auto tab = Archive->CharacterTab();
    tab->OnClickCharacter(Leader);
    const auto page = CUIManager::Instance().GetUI<CUIArchiveCharacterInfo>();
    ASSERT_TRUE(RunUntil([&] { return page->IsOpen && !CUIManager::Instance().IsBlocked(); }));
    EXPECT_EQ(page->CurrentTab(), CUIArchiveCharacterInfo::ARCHIVE_CHARACTER_TAB_TYPE::GROWTH);
    EXPECT_EQ(page->ClaimableIDs(), std::vector<int>{9310001});
    // Of her steps, only the reached one offers its button, and none is marked received yet.
    const auto steps = [&] {
        std::pair<int, int> claimableAndReceived{0, 0};
        std::vector<Handle<Node>> pending{page->GetNode()};
        while (!pending.empty()) {
            const Handle<Node> node = pending.back();
            pending.pop_back();
            for (const auto& child : node->Children()) pending.push_back(child);
            if (node->Name() != "GrowthCell" || !node->IsActiveInTree()) continue;
            const Handle<Node> claim = node->FindByName("ClaimStep");
            claimableAndReceived.first += claim->IsActive() && claim->GetComponent<CUIButton>()->Interactable();
            claimableAndReceived.second += node->FindByName("Received")->IsActive();
        }
        return claimableAndReceived;
    };
    Step();
    EXPECT_EQ(steps(), std::make_pair(1, 0));

    const int64_t before = Crystals();
    page->OnClickGrowthReward(9310001);
    ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIRewardPopup"); }));
    EXPECT_EQ(Crystals(), before + 20);
    EXPECT_TRUE(page->ClaimableIDs().empty());
    ASSERT_TRUE(RunUntil([&] {
        if (const auto popup = CUIManager::Instance().FindOpen<CUIRewardPopup>()) popup->Close();
        return page->IsLevelUpShown();
    }));
    // The first level is reached: its attack bonus is set against none before it.
    const auto levelUp = [&](std::string_view name) { return page->GetNode()->FindByName(name); };
    EXPECT_EQ(levelUp("LevelUpText")->GetComponent<Text>()->GetText(), GetML("SYS_ACHIEVE_GROWTH_GOAL_TOOLTIP", 1));
    EXPECT_EQ(levelUp("StatBefore")->GetComponent<Text>()->GetText(), "+0%");
    EXPECT_EQ(levelUp("StatAfter")->GetComponent<Text>()->GetText(), "+1%");
    EXPECT_TRUE(levelUp("AtkIcon")->IsActive());
    EXPECT_FALSE(levelUp("DefIcon")->IsActive() || levelUp("HPIcon")->IsActive());
    page->OnClickRewardPopup();
    EXPECT_FALSE(page->IsLevelUpShown());
    EXPECT_EQ(steps(), std::make_pair(0, 1)) << "the claimed step shows it is received";
    page->OnClickAllGrowthReward();  // nothing is left to claim
    Step(10);
    EXPECT_EQ(Crystals(), before + 20);

    // Left of the first wraps to the last; right of the last back to the first.
    const auto& list = tab->FilteredIDs();
    ASSERT_EQ(list.front(), Leader);
    page->SetCharacterData(list.front());
    page->OnClickLeftButton();
    EXPECT_EQ(page->CurrentCharacter(), list.back());
    page->OnClickRightButton();
    EXPECT_EQ(page->CurrentCharacter(), list.front());

    // The hero stands in the lobby's detail view, and holding its element explains it.
    EXPECT_TRUE(RunUntil([] {
        const auto view = CLobbyScene::Instance()->DetailViewCharacter();
        return view && view->GetID() == Leader;
    }));
    const auto shown = [&](std::string_view name) { return page->GetNode()->FindByName(name)->IsActiveInTree(); };
    page->OnBtnLongPressElement();
    EXPECT_TRUE(shown("ElementToolTip"));
    page->OnBtnUpClass();
    EXPECT_FALSE(shown("ElementToolTip"));

    // A hero not owned opens on the ability, stands in the view all the same, and has nothing explained.
    page->SetCharacterData(Stranger);
    EXPECT_EQ(page->CurrentTab(), CUIArchiveCharacterInfo::ARCHIVE_CHARACTER_TAB_TYPE::ABILITY);
    EXPECT_TRUE(RunUntil([] { return CLobbyScene::Instance()->DetailViewCharacter()->GetID() == Stranger; }));
    page->OnBtnLongPressElement();
    page->OnBtnLongPressSubClass();
    EXPECT_FALSE(shown("ElementToolTip") || shown("SubClassToolTip"));
    ExpectAgreement();
}

TEST_F(ArchiveCharacterTest, AHeroNotOwnedShowsItsAbilityByEvolutionAndAPlaceholderForGrowthAndProfile) {
    using TAB = CUIArchiveCharacterInfo::ARCHIVE_CHARACTER_TAB_TYPE;
    Archive->CharacterTab()->OnClickCharacter(Stranger);
    const auto page = CUIManager::Instance().GetUI<CUIArchiveCharacterInfo>();
    ASSERT_TRUE(RunUntil([&] { return page->IsOpen && !CUIManager::Instance().IsBlocked(); }));
    const auto find = [&](std::string_view name) { return page->GetNode()->FindByName(name); };
    const auto shown = [&](std::string_view name) { return find(name)->IsActiveInTree(); };
    ASSERT_EQ(page->CurrentTab(), TAB::ABILITY);
    EXPECT_TRUE(shown("AbilityPanel"));
    EXPECT_FALSE(shown("Empty"));

    // Evolution e shows the level that the step to e + 1 asks for, and 1 where the tables have no such step.
    const auto ability = find("AbilityPanel")->GetComponent<CUIArchiveCharacterAbility>();
    const auto level = [&] { return find("SampleLevel")->GetComponent<Text>()->GetText(); };
    const auto canStep = [&](std::string_view button) {
        return find(button)->GetComponent<CUIButton>()->IsInteractable();
    };
    EXPECT_EQ(level(), "Lv.1");
    EXPECT_FALSE(canStep("PrevEvolution"));
    EXPECT_TRUE(canStep("NextEvolution"));
    ability->OnClickNextEvolution();
    EXPECT_EQ(level(), "Lv.20");
    EXPECT_TRUE(canStep("PrevEvolution"));
    ability->OnClickEvolution(8);
    EXPECT_FALSE(canStep("NextEvolution"));

    for (const auto [tab, panel] : {std::pair{TAB::GROWTH, "GrowthPanel"}, {TAB::PROFILE, "ProfilePanel"}}) {
        page->OnClickMainTab(int(tab));
        EXPECT_TRUE(shown("Empty")) << panel;
        EXPECT_FALSE(shown(panel)) << panel;
    }
}

// An owned hero's profile gives her measures, a weight that the tables keep back shows as "???", and the way to find a
// hero names every way its profile lists.
TEST_F(ArchiveCharacterTest, TheProfileShowsTheMeasuresAHiddenWeightAndEveryWayToFindTheHero) {
    using TAB = CUIArchiveCharacterInfo::ARCHIVE_CHARACTER_TAB_TYPE;
    Archive->CharacterTab()->OnClickCharacter(Leader);
    const auto page = CUIManager::Instance().GetUI<CUIArchiveCharacterInfo>();
    ASSERT_TRUE(RunUntil([&] { return page->IsOpen && !CUIManager::Instance().IsBlocked(); }));
    const auto text = [&](std::string_view name) {
        return page->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    };
    for (const auto& [hero, height, weight] :
         {std::tuple{Leader, "165 cm", "52 kg"}, std::tuple{Teammate, "178 cm", "??? kg"}}) {
        page->MoveToCharacter(hero);
        ASSERT_TRUE(RunUntil([&] { return page->CurrentCharacter() == hero; }));
        EXPECT_EQ(page->CurrentTab(), TAB::GROWTH);
        page->OnClickMainTab(int(TAB::PROFILE));
        EXPECT_EQ(text("Height"), height) << hero;
        EXPECT_EQ(text("Weight"), weight) << hero;
        EXPECT_NE(text("GetDate"), "-") << hero;
    }
    page->MoveToCharacter(Stranger);
    ASSERT_TRUE(RunUntil([&] { return page->CurrentCharacter() == Stranger; }));
    EXPECT_EQ(text("EmptyObtainHint"), "How to recruit: the recruitment banners, event rewards");
    EXPECT_EQ(text("ObtainHint"), text("EmptyObtainHint"));
    page->OnClickMainTab(int(TAB::PROFILE));
    EXPECT_EQ(text("GetDate"), "-");
}

TEST_F(ArchiveCharacterTest, TheTabsNarrowTheListAndItStandsWhereItWasAfterAHerosPage) {
    using TAB = CUIArchiveCharacter::ARCHIVE_CHARACTER_TAB;
    const auto tab = Archive->CharacterTab();
    const std::vector<int> everyone = tab->FilteredIDs();
    const auto stars = [](int id) { return CharacterTables::Instance().GetCharacterTemplet(id)->BasicStar; };

    // A main tab alone changes nothing; its sub tab narrows, and the whole list comes back with the first tab.
    tab->OnClickMainTab(int(TAB::STAR));
    EXPECT_EQ(tab->FilteredIDs(), everyone);
    tab->OnClickSubTab(2);
    ASSERT_FALSE(tab->FilteredIDs().empty());
    EXPECT_LT(tab->FilteredIDs().size(), everyone.size());
    EXPECT_TRUE(std::ranges::all_of(tab->FilteredIDs(), [&](int id) { return stars(id) == 2; }));
    tab->OnClickMainTab(int(TAB::CLASS));
    tab->OnClickSubTab(2);
    EXPECT_TRUE(std::ranges::all_of(tab->FilteredIDs(), [](int id) {
        return CharacterTables::Instance().GetCharacterTemplet(id)->Class == CHARACTER_CLASS_TYPE::CCT_ATTACKER;
    }));
    tab->OnClickMainTab(int(TAB::ALL));
    EXPECT_EQ(tab->FilteredIDs(), everyone);

    // Down the list, a hero's page, and back: the list is where it was.
    Step(2);
    tab->List()->SetNormalizedPosition(0, 0.4f);
    const float there = tab->List()->GetNormalizedPosition().y;
    ASSERT_GT(there, 0.3f);
    ASSERT_LT(there, 0.5f);
    tab->OnClickCharacter(Leader);
    const auto page = CUIManager::Instance().GetUI<CUIArchiveCharacterInfo>();
    ASSERT_TRUE(RunUntil([&] { return page->IsOpen && !CUIManager::Instance().IsBlocked(); }));
    tab->List()->SetNormalizedPosition(0, 1);
    ASSERT_TRUE(RunUntil([&] {
        if (page->IsOpen) CUIManager::Instance().Back();
        return !page->IsOpen && tab->GetNode()->IsActiveInTree();
    }));
    Step(3);
    EXPECT_NEAR(tab->List()->GetNormalizedPosition().y, there, 0.01f);
    EXPECT_EQ(tab->CurrentTab(), TAB::ALL);
}

TEST_F(ArchiveCharacterTest, AnEndedEventsStoryListIsOnSaleUntilItsLastStoryIsOpen) {
    CWebREQ_ArchiveOpenEventStoryByGold first;
    first.AreaID = FairArea;
    first.DungeonID = Fair1;
    ASSERT_TRUE(Send(first));

    Archive->OnClickMainTab(int(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::STORY));
    const auto stories = Archive->StoryTab();
    ASSERT_EQ(stories->EventEntries().size(), 1u);
    const auto grid = stories->GridItem();
    grid->OnClickCellAction(stories->EventEntries().front());
    const auto list = grid->ListPopup();
    ASSERT_TRUE(list->IsShown());
    EXPECT_EQ(list->Rows().size(), 3u);
    ASSERT_TRUE(list->IsOnSale());

    // A story list that is fully open is no longer on sale.
    CWebREQ_ArchiveOpenEventStoryByGold rest;
    rest.AreaID = FairArea;
    rest.DungeonID = Fair3;
    ASSERT_TRUE(Send(rest));
    list->OnCickConfirm();
    grid->OnClickCellAction(stories->EventEntries().front());
    EXPECT_FALSE(list->IsOnSale());
    ExpectAgreement();
}

// Buying up to a story pays for each closed story on the way, and no more stories open than were paid for.
TEST_F(ArchiveCharacterTest, BuyingUpToTheSecondStoryOfAClosedAreaPaysForTwo) {
    Archive->OnClickMainTab(int(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::STORY));
    const auto stories = Archive->StoryTab();
    ASSERT_EQ(stories->EventEntries().size(), 1u);
    const auto list = stories->GridItem()->ListPopup();
    stories->GridItem()->OnClickCellAction(stories->EventEntries().front());
    EXPECT_FALSE(list->IsShown()) << "a closed area asks for its own price instead";
    const auto priceShown = [](std::string_view price) {
        const Handle<Node> box = Node::FindAnywhere("CUIMessageBox");
        if (!box) return false;
        for (const auto& text : box->GetComponentsInChildren<Text>())
            if (text->GetText() == price) return true;
        return false;
    };
    EXPECT_TRUE(priceShown("50"));
    Node::FindAnywhere("CUIMessageBox")->GetComponent<CUIMessageBox>()->OnClickCancel();
    Step(2);
    list->Open(stories->EventEntries().front(), nullptr, nullptr);
    ASSERT_TRUE(list->IsOnSale());

    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    list->BuyArchiveEventStory(Fair1 + 1);
    ASSERT_TRUE(priceShown("400")) << "twice the price of one story";
    Node::FindAnywhere("CUIMessageBox")->GetComponent<CUIMessageBox>()->OnClickConfirm();
    ASSERT_TRUE(RunUntil([] { return CArchiveManager::Instance().IsOpenEventDungeon(Fair1 + 1); }));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 400);
    EXPECT_TRUE(CArchiveManager::Instance().IsOpenEventDungeon(Fair1));
    EXPECT_FALSE(CArchiveManager::Instance().IsOpenEventDungeon(Fair3));
    ExpectAgreement();
}

TEST_F(ArchiveCharacterTest, PicturesOpenWithTheirStoriesAndAreLookedUpInsideTheirBundlesOnly) {
    Archive->OnClickMainTab(int(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::CG));
    const auto pictures = Archive->CGTab();
    EXPECT_EQ(pictures->CurrentPage(), int(CUIArchiveCG::CG_TAB::CG_TAB_STORY));
    EXPECT_EQ(pictures->Shown().size(), 2u);
    pictures->SetCGPage(int(CUIArchiveCG::CG_TAB::CG_TAB_ORIGIN_STORY));
    EXPECT_EQ(pictures->Shown().size(), 1u);

    // The fair's pictures open once its stories are bought; a locked one is not shown whole.
    pictures->SetCGPage(int(CUIArchiveCG::CG_TAB::CG_TAB_EVENT_STORY));
    ASSERT_EQ(pictures->Shown().size(), 2u);
    const SArchiveCG fair = pictures->Shown().front();
    EXPECT_TRUE(fair.IsLock());
    pictures->OnClickCG(fair);
    EXPECT_FALSE(pictures->IsPictureShown());
    CWebREQ_ArchiveOpenEventStoryByGold buy;
    buy.AreaID = FairArea;
    ASSERT_TRUE(Send(buy));
    EXPECT_FALSE(fair.IsLock());
    EXPECT_FALSE(pictures->Shown().back().IsLock());
    pictures->OnClickCG(fair);
    EXPECT_TRUE(pictures->IsPictureShown());
    const auto topBar = CUIManager::Instance().m_UITopMenu;
    ASSERT_TRUE(topBar);
    EXPECT_TRUE(topBar->IsHideUI);
    // Narrower than two to one, the picture is as tall as the canvas and twice as wide, cut at the sides.
    const Vec2 screen(Display::Size());
    ASSERT_LT(screen.x / screen.y, 2.0f);
    const Vec2 canvas = CUIRoot::CanvasRect->Size();
    const auto whole = RectTransform::Of(Archive->GetNode()->FindByName("Whole"));
    EXPECT_EQ(whole->SizeDelta(), Vec2(2 * canvas.y, canvas.y));
    // It covers the whole screen, where the top bar stood too.
    Step();
    const Rect shown = whole->ScreenRect();
    EXPECT_NEAR(shown.x + shown.width / 2, screen.x / 2, 1);
    EXPECT_NEAR(shown.y + shown.height / 2, screen.y / 2, 1);
    EXPECT_GE(shown.height, screen.y - 1);
    pictures->OnClickCloseCG();
    EXPECT_TRUE(topBar->IsHideUI) << "the bar comes back once the picture has faded";
    EXPECT_TRUE(RunUntil([&] { return !pictures->IsPictureShown(); }));
    EXPECT_FALSE(topBar->IsHideUI);

    for (const auto& [name, plain] : std::vector<std::pair<std::string, bool>>{{"CG_Ember", true},
                                                                               {"../CG_Ember", false},
                                                                               {"scenariocg/CG_Ember", false},
                                                                               {"..\\CG_Ember", false},
                                                                               {"CG..Ember", false},
                                                                               {"", false}})
        EXPECT_EQ(ArchiveAssets::IsPlainAssetName(name), plain) << name;
}

constexpr std::string_view EpisodeList = R"(
<Box class="Canvas" name="Episodes" size="1280 720">
  <ReuseColumn class="CUIArchiveEpisodeScrollView" name="List" width="400" height="600" gap="8">
    <Pressable class="CUIArchiveEpisodeScrollCell" field="m_CellObject" name="Episode" height="56" click="OnCellClick">
      <Text field="m_NameText" name="Plain" style="label"/>
      <Box field="m_SelectObj" name="Lit" anchor="fill" active="false">
        <Text field="m_SelectNameText" name="LitName" style="label"/>
      </Box>
    </Pressable>
  </ReuseColumn>
</Box>)";

struct ArchiveEpisodeListTest : UITest {};

// The episode list names its areas, lights only the one chosen through it, and a choice of an area that it does not
// hold changes nothing.
TEST_F(ArchiveEpisodeListTest, OnlyTheChosenAreaIsLitAndAnAreaNotListedChangesNothing) {
    const Handle<Node> root =
        Template("Episodes.xml", EpisodeList).Instantiate(CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto list = root->FindByName("List")->GetComponent<CUIArchiveEpisodeScrollView>();
    ASSERT_TRUE(list);
    list->SetData(std::vector<int>{1001, 1002}, false, true);
    Play({"wait Episodes/Episode[1]", "expect Episodes/Episode[0]/Plain \"The Emberwood Road\"", "gone Episodes/Lit"});
    EXPECT_EQ(list->CurrentSelectIndex(), -1);
    list->SelectCell(1002);
    Play({"wait Episodes/Episode[1]/Lit", "expect Episodes/Episode[1]/LitName \"The Hollow Citadel\"",
          "gone Episodes/Episode[1]/Plain", "wait Episodes/Episode[0]/Plain", "gone Episodes/Episode[0]/Lit"});
    list->SelectCell(4242);
    EXPECT_EQ(list->CurrentSelectIndex(), 1);
    Play({"wait Episodes/Episode[1]/Lit"});
    root->Destroy();
}

}  // namespace
