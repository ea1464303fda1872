#include "ui/crafting/custom_craft.h"

#include "base/format.h"
#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "engine/template/template.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "features/home_base/crafting.h"
#include "features/home_base/facility_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/text.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/crafting/custom_craft_buy.h"
#include "ui/crafting/custom_craft_consecutive.h"
#include "ui/crafting/custom_craft_select.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/ui_test.h"

#include <algorithm>

namespace {

using Chapter = CUSTOM_CRAFT_CHAPTER_TYPE;

struct CustomCraftRulesTest : UITest {};
struct ConsecutiveRulesTest : UITest {};

struct CustomCraftWindowTest : UITest {
    static CCustomCraftData& Craft() { return CFacilityManager::CustomCraft().m_CraftData; }
    static Handle<CUICustomCraft> Window() { return Ui().GetUI<CUICustomCraft>(); }

    /// The window on the sub options of the sample armour piece, its main options chosen.
    Handle<CUICustomCraftSelectSubOption> OpenSubOptions() {
        Craft().ItemSubType = 2;
        Craft().ItemID = 7610101;
        Craft().OptionList = {2, 7610102};
        Window()->Open();
        Play({"wait CUICustomCraft/SubOptionPanel"});
        return Node::FindAnywhere("CUICustomCraft/SubOptionPanel")->GetComponent<CUICustomCraftSelectSubOption>();
    }
};

TEST_F(CustomCraftRulesTest, TheSelectionFollowsTheLastCompletedChapterAndTheLocksTheNextOne) {
    EXPECT_EQ(CustomCraftRules::SelectedChapter(0), Chapter::SubType);
    EXPECT_EQ(CustomCraftRules::SelectedChapter(2), Chapter::MainOption);
    EXPECT_EQ(CustomCraftRules::SelectedChapter(4), Chapter::SubOption) << "the selection never passes the sub options";
    EXPECT_FALSE(CustomCraftRules::IsChapterLocked(1, Chapter::SpecialOption)) << "the next chapter opens";
    EXPECT_FALSE(CustomCraftRules::IsChapterLocked(3, Chapter::SubType)) << "a completed one may be revisited";
    EXPECT_TRUE(CustomCraftRules::IsChapterLocked(1, Chapter::MainOption));
}

TEST_F(CustomCraftRulesTest, OnlyWeaponsAndAccessoriesPayForTheirMainOption) {
    EXPECT_EQ(CustomCraftRules::CompleteCost(Chapter::SubType, 0), 10);
    EXPECT_EQ(CustomCraftRules::CompleteCost(Chapter::SpecialOption, 5), 20);
    EXPECT_EQ(CustomCraftRules::CompleteCost(Chapter::MainOption, 2), 20);
    EXPECT_EQ(CustomCraftRules::CompleteCost(Chapter::MainOption, 3), 20);
    EXPECT_EQ(CustomCraftRules::CompleteCost(Chapter::MainOption, 4), 0);
    EXPECT_EQ(CustomCraftRules::CompleteCost(Chapter::MainOption, 7), 0);
}

TEST_F(CustomCraftRulesTest, TheMainOptionLinesEndAtThePlaceWithoutAnOption) {
    EXPECT_EQ(CustomCraftRules::MainOptionLines({0, 2}), "");
    EXPECT_EQ(CustomCraftRules::MainOptionLines({2, 0, 7610103}).find('\n'), std::string::npos);
    EXPECT_NE(CustomCraftRules::MainOptionLines({2, 7610103}).find('\n'), std::string::npos);
}

// The piece shown before the craft keeps only the chosen places and carries its record's unique option at level 1.
TEST_F(CustomCraftRulesTest, ThePreviewKeepsTheChosenOptionsAndTheRecordsUniqueOption) {
    CCustomCraftData craft;
    craft.ItemID = 7100231;
    craft.OptionList = {0, 2};
    craft.SubOptionList = {WSSubOption{0, 0, 0}, WSSubOption{7610103, 3, 1}};
    const Shared<CItem> preview = CustomCraftRules::PreviewItem(craft);
    ASSERT_TRUE(preview && preview->Templet);
    ASSERT_EQ(preview->m_MainOptionList.size(), 1u);
    EXPECT_EQ(preview->m_MainOptionList[0]->ID(), 2);
    EXPECT_EQ(preview->m_MainOptionList[0]->EnchantFactor, 0) << "the piece is shown before any growth";
    ASSERT_EQ(preview->m_SubOptionList.size(), 1u);
    EXPECT_EQ(preview->m_SubOptionList[0]->ID(), 7610103);
    EXPECT_EQ(preview->m_SubOptionList[0]->m_nLevel, 3);
    EXPECT_EQ(preview->m_SubOptionList[0]->m_nBaseLevel, 1);
    ASSERT_EQ(preview->m_UniqueOptionList.size(), 1u);
    EXPECT_EQ(preview->m_UniqueOptionList[0]->ID(), 7100221);
    EXPECT_EQ(preview->m_UniqueOptionList[0]->BuffLevel, 1);
}

TEST_F(CustomCraftRulesTest, TheRedDotNotesTheResetOnceTheStoredTimeHasPassed) {
    const DateTime now = *DateTime::Parse("2030-05-01T12:00:00Z");
    EXPECT_TRUE(CustomCraftRules::ShouldStoreResetTime("", now));
    EXPECT_TRUE(CustomCraftRules::ShouldStoreResetTime("2030-04-30T12:00:00.000Z", now));
    EXPECT_FALSE(CustomCraftRules::ShouldStoreResetTime("2030-05-02T12:00:00.000Z", now));
    EXPECT_TRUE(CustomCraftRules::ShouldStoreResetTime("garbage", now)) << "bad text reads as the minimum date";
}

// The level group of the custom craft allows four sub options at each level but only one at the top.
TEST_F(ConsecutiveRulesTest, TargetLevelsKeepToTheLevelGroup) {
    constexpr int Group = 7610;
    struct Case {
        std::vector<int> levels;
        bool assignable;
    };
    for (const Case& c : {Case{{}, true}, Case{{0, 1, 2, 3}, true}, Case{{3, 3}, false}, Case{{4}, false},
                          Case{{2, 2, 2, 2}, true}, Case{{2, 2, 2, 2, 2}, false}})
        EXPECT_EQ(ConsecutiveRules::LevelsAssignable(c.levels, Group), c.assignable) << c.levels.size();
    EXPECT_TRUE(ConsecutiveRules::LevelsAssignable({3, 3, 3}, 0)) << "no level group allows anything";
}

TEST_F(ConsecutiveRulesTest, ATargetIsMetByTheSameStatAppliedTheSameWayAtLeastAsHigh) {
    const std::vector<WSSubOption> rolled = {{901, 2, 2}, {904, 0, 0}, {0, 0, 0}};
    EXPECT_TRUE(ConsecutiveRules::TargetsMet({}, rolled)) << "no target is met at once";
    EXPECT_TRUE(ConsecutiveRules::TargetsMet({{901, 1, 1}}, rolled));
    EXPECT_TRUE(ConsecutiveRules::TargetsMet({{901, 2, 2}, {904, 0, 0}}, rolled));
    EXPECT_FALSE(ConsecutiveRules::TargetsMet({{901, 3, 3}}, rolled)) << "below the target's level";
    EXPECT_FALSE(ConsecutiveRules::TargetsMet({{902, 0, 0}}, rolled)) << "another stat";
    EXPECT_FALSE(ConsecutiveRules::TargetsMet({{901, 0, 0}}, {})) << "an empty roll meets nothing";
}

// A chapter two steps ahead is refused with its message; the next one opens.
TEST_F(CustomCraftWindowTest, AChapterBeyondTheNextIsLockedAndTheNextOneOpens) {
    Craft().ItemSubType = 2;
    Window()->Open();
    Play({"wait CUICustomCraft/ItemPanel", "tap CUICustomCraft/Chapter4",
          "expect CUIMessageBox \"Complete the chapter before this one first.\""});
    EXPECT_EQ(Window()->SelectedChapter(), Chapter::SpecialOption);
    Play({"gone CUIMessageBox", "tap CUICustomCraft/Chapter1", "wait CUICustomCraft/PartPanel"});
    EXPECT_EQ(Window()->SelectedChapter(), Chapter::SubType);
}

// A tap on the piece being made shows it as it will come out: the chosen main options and the unique option of its
// record, not the random stats of the bare record.
TEST_F(CustomCraftWindowTest, ATapOnThePieceShowsItWithTheChosenOptions) {
    OpenSubOptions();
    Play({"tap CUICustomCraft/TargetItem", "wait CUIItemInfoPopup/SpecialOptions/UniqueOption",
          "gone CUIItemInfoPopup/RandomSubStats"});
    Craft() = {};
}

// A weapon's main option chosen before shows as chosen when the chapter is visited again, and taking the other one in
// its place asks whether to change it.
TEST_F(CustomCraftWindowTest, AMainOptionVisitedAgainShowsTheSavedChoiceAndASecondChoiceReplacesIt) {
    Craft().ItemSubType = int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    Craft().ItemID = 7610101;
    Craft().OptionList = {2, 7610101};
    CPlayer::SetAsset(ASSET_TYPE::AT_EFFECTION, 100);
    const auto chosen = [](int n) {
        return Node::FindAnywhere(Format("CUICustomCraft/MainChoiceSelect{0}", n), true)->IsActiveInTree();
    };
    const auto canComplete = [] {
        return Node::FindAnywhere("CUICustomCraft/Complete")->GetComponent<CUIButton>()->Interactable();
    };
    Window()->Open();
    Play({"wait CUICustomCraft/SubOptionPanel", "tap CUICustomCraft/Chapter3", "wait CUICustomCraft/MainOptionPanel"});
    EXPECT_TRUE(chosen(1));
    EXPECT_FALSE(chosen(2));
    EXPECT_FALSE(canComplete()) << "the saved option again is no change";

    Play({"tap CUICustomCraft/MainChoice2"});
    EXPECT_FALSE(chosen(1)) << "one option at a time: the second replaces the first";
    EXPECT_TRUE(chosen(2));
    ASSERT_TRUE(canComplete());
    Play({"tap CUICustomCraft/Complete", "wait CUIMessageBox/No",
          "expect CUIMessageBox \"" + GetML("SYS_CRAFT_DETAILS_OPTION_CHANGE_CONFIRM") + "\"", "tap CUIMessageBox/No",
          "gone CUIMessageBox"});
    EXPECT_EQ(Craft().OptionList, (std::vector<int>{2, 7610101})) << "no answer, no change";
    Craft() = {};
}

// Two helmets of one set: the chapter shows the last piece of the saved set as chosen, another piece of that set is no
// change, and a piece of another set asks to change it.
TEST_F(CustomCraftWindowTest, APieceOfTheSavedSetIsNoChangeAndAnotherSetAsksToChangeIt) {
    constexpr int WardenHelm = 7610105, TideglassHelm = 7610106, WardenVisor = 7610110;
    Craft().ItemSubType = int(ITEM_SUB_TYPE::ITS_EQUIP_HELMET);
    Craft().ItemID = WardenHelm;
    CPlayer::SetAsset(ASSET_TYPE::AT_EFFECTION, 100);
    Window()->Open();
    Play({"wait CUICustomCraft/MainOptionPanel", "tap CUICustomCraft/Chapter2", "wait CUICustomCraft/ItemInfo"});
    const auto panel =
        Node::FindAnywhere("CUICustomCraft/ItemPanel")->GetComponent<CUICustomCraftSelectSpecialOption>();
    const auto canComplete = [] {
        return Node::FindAnywhere("CUICustomCraft/Complete")->GetComponent<CUIButton>()->Interactable();
    };
    const auto entry = [](int itemID) {
        for (const auto& each : CFacilityManager::CustomCraft().GetSpecialOptionList(ITEM_SUB_TYPE::ITS_EQUIP_HELMET))
            if (each.m_nItemID == itemID) return each;
        ADD_FAILURE() << itemID << " is not offered";
        return CCustomCraftSpecialOptionData{};
    };
    ASSERT_TRUE(panel->SelectOptionData);
    EXPECT_EQ(panel->SelectOptionData->m_nItemID, WardenVisor) << "the last entry of the saved set";
    EXPECT_FALSE(canComplete());
    panel->OnClickActionCell(entry(WardenHelm));
    EXPECT_FALSE(canComplete()) << "the same set again";

    panel->OnClickActionCell(entry(TideglassHelm));
    ASSERT_TRUE(canComplete());
    Play({"tap CUICustomCraft/Complete", "wait CUIMessageBox/No",
          "expect CUIMessageBox \"" + GetML("SYS_CRAFT_DETAILS_OPTION_CHANGE_CONFIRM") + "\"", "tap CUIMessageBox/No",
          "gone CUIMessageBox"});
    EXPECT_EQ(Craft().ItemID, WardenHelm) << "no answer, no change";
    Craft() = {};
}

// The way to where effection is earned follows the server's lock of the exploration: hidden, or refused with the
// server's reason.
TEST_F(CustomCraftWindowTest, TheWayToEarnEffectionFollowsTheExplorationsLock) {
    using enum SEVER_CONTENT_LOCK_CONDITION_TYPE;
    struct Case {
        SEVER_CONTENT_LOCK_CONDITION_TYPE condition;
        bool shown;
        std::string toast;
    };
    for (const Case& c : {Case{Hide, false, ""}, Case{Lock, true, GetML("MATCH_ERROR_MESSAGE_1222")}}) {
        SCOPED_TRACE(int(c.condition));
        const DateTime now = CPlayer::ServerTime_RealTime();
        CNoticeManager::Instance()->SetContentLockDatas(
            std::vector{WSContentLockData{.ContentLockID = int(CONTENT_LOCK_TYPE::PVE_EXPLORATION),
                                          .StartTime = (now - TimeSpan::FromDays(1)).ToString("yyyy-MM-ddTHH:mm:ssZ"),
                                          .EndTime = (now + TimeSpan::FromDays(1)).ToString("yyyy-MM-ddTHH:mm:ssZ"),
                                          .Status = int(c.condition)}});
        ASSERT_EQ(CNoticeManager::Instance()->GetConditionLockCondition(CONTENT_LOCK_TYPE::PVE_EXPLORATION),
                  c.condition);
        Window()->Open();
        Play({"wait CUICustomCraft/PartPanel", std::string(c.shown ? "wait" : "gone") + " CUICustomCraft/RuinIsland"});
        if (c.shown) Play({"tap CUICustomCraft/RuinIsland", "expect CUIMessageBox \"" + c.toast + "\""});
        Window()->Close();
        Play({"seconds 2.5", "gone CUICustomCraft", "gone CUIMessageBox"});
    }
}

// What the window notes is what the home base's red dot reads: one device preference under the player's number.
TEST_F(CustomCraftWindowTest, TheWindowNotesItsStateWhereTheHomeBasesRedDotReadsIt) {
    const std::string key = CFacilityManager::CCustomCraft::RedDotKey();
    Preferences().SetString(key, "");
    Craft().CreateStatus = 0;
    Window()->Open();
    Play({"wait CUICustomCraft/Target"});
    EXPECT_EQ(Preferences().GetString(key), "NotPlay");
}

// Once the period's craft is made the window offers an extra one: for one precision key while one is held, even with
// no purchase left, else for crystals while a purchase is left.
TEST_F(CustomCraftWindowTest, TheEmptyStateOffersAnExtraCraftForAKeyOrForCrystals) {
    struct Case {
        int keys;
        int bought;
        bool offered;
        std::string cost;
        bool hint;
    };
    for (const Case& c : {Case{1, 3, true, "1", false}, Case{0, 1, true, "5", true}, Case{0, 3, false, "", true}}) {
        SCOPED_TRACE(Format("{0} keys, {1} bought", c.keys, c.bought));
        CPlayer::ItemInventory().RemoveAll();
        if (c.keys > 0) {
            WSItemData key;
            key.ItemUID = 900020;
            key.ItemID = 8150405;
            key.Quantity = c.keys;
            CPlayer::ItemInventory().CreateItems({key});
        }
        Craft().CreateStatus = 1;
        Craft().BonusCreateStatus = 0;
        Craft().BonusCreateCount = c.bought;
        CFacilityManager::CustomCraft().m_ResetCraftDateTime = CPlayer::ServerTime_RealTime() + TimeSpan::FromDays(1);
        Window()->Open();
        Play({"wait CUICustomCraft/Empty/RemainTime", "gone CUICustomCraft/Complete",
              std::string(c.offered ? "wait" : "gone") + " CUICustomCraft/BuyCount",
              std::string(c.hint ? "wait" : "gone") + " CUICustomCraft/KeyHint"});
        if (c.offered) Play({"expect CUICustomCraft/BuyCost " + c.cost});
        Window()->Close();
        Play({"gone CUICustomCraft"});
    }
    CPlayer::ItemInventory().RemoveAll();
    Craft() = {};
}

// The empty state's purchase: crystals short of the price are refused, enough of them or a key open the purchase, and
// an extra craft already under way is not bought twice.
TEST_F(CustomCraftWindowTest, TheEmptyStatesPurchaseAsksForTheCrystalsAndNotTwice) {
    struct Case {
        int keys;
        int crystals;
        int16_t pending;
        int bought;
        std::string toast;  ///< Empty: no message.
        bool dialog;
    };
    const std::string cantBuy = GetML("SYS_CRAFT_DETAILS_CANT_PURCHASE_COUNT");
    for (const Case& c : {Case{0, 2, 0, 1, GetML("SYS_NOT_ENOUGH_ASSET"), false}, Case{0, 5, 0, 1, "", true},
                          Case{1, 0, 0, 3, "", true}, Case{1, 0, 1, 3, cantBuy, false}, Case{1, 0, 1, 1, "", false}}) {
        SCOPED_TRACE(
            Format("{0} keys, {1} crystals, pending {2}, {3} bought", c.keys, c.crystals, c.pending, c.bought));
        CPlayer::ItemInventory().RemoveAll();
        if (c.keys > 0)
            CPlayer::ItemInventory().CreateItems(
                {WSItemData{.ItemUID = 900022, .ItemID = 8150405, .Quantity = c.keys}});
        CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 0);
        CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, c.crystals);
        Craft().CreateStatus = 1;
        Craft().BonusCreateStatus = 0;
        Craft().BonusCreateCount = c.bought;
        CFacilityManager::CustomCraft().m_ResetCraftDateTime = CPlayer::ServerTime_RealTime() + TimeSpan::FromDays(1);
        Window()->Open();
        Play({"wait CUICustomCraft/Empty/BuyCount"});
        // An extra craft bought elsewhere while the window still shows the empty state.
        Craft().BonusCreateStatus = c.pending;
        Play({"tap CUICustomCraft/Empty/BuyCount", "seconds 0.5"});
        const Handle<Node> toast = Node::FindAnywhere("CUIMessageBox/Toast");
        EXPECT_EQ(toast ? toast->GetComponentInChildren<Text>()->GetText() : std::string(), c.toast);
        EXPECT_EQ(bool(Node::FindAnywhere("CUICustomCraftBuy/BuyConfirm")), c.dialog);
        if (c.dialog) Ui().GetUI<CUICustomCraftBuy>()->Close();
        Window()->Close();
        Play({"seconds 2.5", "gone CUICustomCraft", "gone CUIMessageBox/Toast", "gone CUICustomCraftBuy"});
    }
    CPlayer::ItemInventory().RemoveAll();
    Craft() = {};
}

// The hub's corner offers the extra craft for one precision key once the period's craft is made, even with no
// crystal purchase left; for crystals its caption counts the purchases left out of the period's.
TEST_F(CustomCraftWindowTest, TheHubCornerOffersTheExtraCraftForAKeyOrCountsTheCrystalPurchasesLeft) {
    const Handle<Node> corner =
        Instantiate("CUICustomCraftAgitButtonItem", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto item = corner->GetComponent<CUICustomCraftAgitButtonItem>();
    const auto text = [&](const char* name) { return corner->FindByName(name)->GetComponent<Text>()->GetText(); };
    const auto shown = [&](const char* name) { return corner->FindByName(name)->IsActiveInTree(); };
    Craft().CreateStatus = 1;
    Craft().BonusCreateStatus = 0;
    Craft().BonusCreateCount = 3;
    WSItemData key;
    key.ItemUID = 900021;
    key.ItemID = 8150405;
    key.Quantity = 1;
    CPlayer::ItemInventory().CreateItems({key});
    item->Init();
    EXPECT_TRUE(shown("CustomCraftExtra"));
    EXPECT_EQ(text("CustomCraftBuyCost"), "1");
    EXPECT_EQ(text("CustomCraftExtraCount"), GetML("SYS_CRAFT_DETAILS_TITLE"));
    EXPECT_FALSE(shown("CustomCraftMaking"));

    CPlayer::ItemInventory().RemoveAll();
    Craft().BonusCreateCount = 1;
    CUIContentManager::AllUnLock();
    item->Init();
    EXPECT_TRUE(shown("CustomCraftExtra"));
    EXPECT_EQ(text("CustomCraftBuyCost"), "5");
    EXPECT_EQ(text("CustomCraftExtraCount"), GetML("SYS_CRAFT_DETAILS_TITLE") + " (2/3)");
    Craft().BonusCreateCount = 3;
    item->Init();
    EXPECT_FALSE(shown("CustomCraftExtra")) << "no purchase left and no key";
    Craft() = {};
}

// Past the reset the empty state reloads the craft; while the server's reset time stays in the past, the reopened
// window does not ask again at once but after a pause.
TEST_F(CustomCraftWindowTest, AResetTimeThatStaysInThePastIsReloadedOnlyAfterAPause) {
    Craft().CreateStatus = 1;
    CFacilityManager::CustomCraft().m_ResetCraftDateTime = CPlayer::ServerTime_RealTime() + TimeSpan::FromDays(1);
    Window()->Open();
    Play({"wait CUICustomCraft/Empty/RemainTime"});
    const auto empty = Node::FindAnywhere("CUICustomCraft/Empty")->GetComponent<CUICustomCraftRightEmptyItem>();
    ASSERT_TRUE(empty);

    CFacilityManager::CustomCraft().m_ResetCraftDateTime = CPlayer::ServerTime_RealTime() - TimeSpan::FromDays(1);
    int reloads = 0;
    empty->Init([&reloads] { ++reloads; });
    Step(2);
    EXPECT_EQ(reloads, 1);
    empty->Init([&reloads] { ++reloads; });
    Play({"seconds 3"});
    EXPECT_EQ(reloads, 1) << "asked again at once";
    Play({"seconds 10"});
    EXPECT_EQ(reloads, 2);
}

// The targets of the rolls: a stat that a main option gives is none of them; four at most, and only one may ask for
// the top level, so a row marked again while the top is taken comes back a level lower.
TEST_F(CustomCraftWindowTest, TheTargetsKeepToFourRowsAndToTheLevelGroup) {
    const auto panel = OpenSubOptions();
    ASSERT_TRUE(panel);
    const auto targets = panel->m_ConsecutivelyMainPopup;
    const auto rows = [&] { return targets->GetComponentsInChildren<CUICustomCraftConsecutivelyMainItem>(); };
    const auto text = [&](const Handle<CUICustomCraftConsecutivelyMainItem>& row, const char* name) {
        return row->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    };
    const auto start = Node::FindAnywhere("CUICustomCraft/TargetStart", true)->GetComponent<CUIButton>();
    const auto startText = [&] { return start->GetNode()->GetComponentInChildren<Text>()->GetText(); };
    const std::string caption = GetML("SYS_CUSTOM_CRAFT_AUTO_OPTION_CHANGE_START");

    targets->Open(Craft().ItemID, Craft().OptionList);
    ASSERT_EQ(rows().size(), 4u);
    for (const auto& row : rows()) EXPECT_NE(text(row, "TargetTitle"), GetML("SYS_STAT_ST_CRITICAL_RATE"));
    EXPECT_EQ(startText(), caption + " (0/4)");
    EXPECT_FALSE(start->Interactable());

    targets->Open(Craft().ItemID, {});
    const auto all = rows();
    ASSERT_EQ(all.size(), 5u);
    for (const auto& row : all) row->OnClickSelectStat();
    EXPECT_FALSE(all[4]->GetActiveCheckButton()) << "a fifth target";
    EXPECT_EQ(startText(), caption + " (4/4)");
    EXPECT_TRUE(start->Interactable());

    for (int i = 0; i < 4; ++i) all[0]->OnClickIncreaseLevel();
    EXPECT_EQ(all[0]->GetCrtLevel(), 3) << "Lv.4 is the highest";
    EXPECT_EQ(text(all[0], "TargetLevel"), "<color=#1081c6>Lv.4</color>");
    for (int i = 0; i < 3; ++i) all[1]->OnClickIncreaseLevel();
    EXPECT_EQ(all[1]->GetCrtLevel(), 2) << "the top level is taken";

    all[0]->OnClickSelectStat();
    all[1]->OnClickIncreaseLevel();
    EXPECT_EQ(all[1]->GetCrtLevel(), 3);
    all[0]->OnClickSelectStat();
    EXPECT_TRUE(all[0]->GetActiveCheckButton());
    EXPECT_EQ(all[0]->GetCrtLevel(), 2) << "marked again beside another top level";
    const std::vector<WSSubOption> chosen = targets->GetOptionList();
    ASSERT_EQ(chosen.size(), 4u);
    EXPECT_EQ(chosen[1].Level, 3);
    EXPECT_EQ(chosen[1].BaseLevel, 3);
    targets->Hide();
}

// The sleep time chosen for the rolls is the device's, so it is the one shown and kept the next time they run.
TEST_F(CustomCraftWindowTest, TheSleepTimeChosenForTheRollsComesBackForTheNextRun) {
    const auto panel = OpenSubOptions();
    ASSERT_TRUE(panel);
    const auto targets = panel->m_ConsecutivelyMainPopup;
    targets->Open(Craft().ItemID, Craft().OptionList);
    targets->OnSelectDropBox(1);
    targets->Hide();
    targets->Open(Craft().ItemID, Craft().OptionList);
    EXPECT_EQ(Node::FindAnywhere("CUICustomCraft/SleepTime")->GetComponent<Dropdown>()->Value(), 1);
    targets->Hide();

    panel->m_ConsecutivelyAfootPopup->Open({}, panel);
    EXPECT_EQ(panel->m_ConsecutivelyAfootPopup->IdleSeconds(), 10 * 60);
    panel->m_ConsecutivelyAfootPopup->Hide();
}

}  // namespace

namespace {

/// The weapon of the craft already holds a sub option that meets the target; the rolls run against a service.
struct ConsecutiveRollsTest : LobbyUITest {
    static CCustomCraftData& Craft() { return CFacilityManager::CustomCraft().m_CraftData; }
};

}  // namespace

// An empty roll meets no target even though the set the craft held before would: the rolls go on until a roll of
// their own meets it, and that one waits beside the current set.
TEST_F(ConsecutiveRollsTest, TheRollsStopOnlyWhenARollOfTheirOwnMeetsTheTargets) {
    Craft().ItemSubType = 2;
    Craft().ItemID = 7610101;
    Craft().OptionList = {2, 7610102};
    Craft().SubOptionList = {{.OptionID = 901, .Level = 2, .BaseLevel = 2}};
    Craft().ChangeSubOptionList.clear();
    CPlayer::SetAsset(ASSET_TYPE::AT_EFFECTION, 100);
    const std::string path = "item/customSubOptionChangeInfo";
    Service.AnswerNext(path, R"({"SubOptionList":[],"Asset_25":90})");
    Service.Answer(path, R"({"SubOptionList":[{"OptionID":901,"Level":1,"BaseLevel":1}],"Asset_25":80})");
    Ui().GetUI<CUICustomCraft>()->Open();
    Play({"wait CUICustomCraft/SubOptionPanel"});
    const auto panel =
        Node::FindAnywhere("CUICustomCraft/SubOptionPanel")->GetComponent<CUICustomCraftSelectSubOption>();
    ASSERT_TRUE(panel);
    const auto rolls = panel->m_ConsecutivelyAfootPopup;
    rolls->Open({{.OptionID = 901, .Level = 1, .BaseLevel = 1}}, panel);
    rolls->Run(rolls->CoOptionPicking());
    Play({"seconds 8"});
    EXPECT_FALSE(rolls->IsShown());
    EXPECT_EQ(std::ranges::count(Service.Paths(), path), 2);
    ASSERT_EQ(Craft().ChangeSubOptionList.size(), 1u);
    EXPECT_EQ(Craft().ChangeSubOptionList[0].Level, 1);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION), 80);
}

// Stopped during a roll's effect, the run ends there without another roll, and the custom craft window shows that
// roll only once the effect is over.
TEST_F(ConsecutiveRollsTest, AStopDuringTheEffectShowsTheRollWhenTheEffectEnds) {
    Craft().ItemSubType = 2;
    Craft().ItemID = 7610101;
    Craft().OptionList = {2, 7610102};
    Craft().SubOptionList = {{.OptionID = 901, .Level = 2, .BaseLevel = 2}};
    Craft().ChangeSubOptionList.clear();
    CPlayer::SetAsset(ASSET_TYPE::AT_EFFECTION, 100);
    const std::string path = "item/customSubOptionChangeInfo";
    Service.Answer(path, R"({"SubOptionList":[],"Asset_25":90})");
    Ui().GetUI<CUICustomCraft>()->Open();
    Play({"wait CUICustomCraft/SubOptionPanel"});
    const auto panel =
        Node::FindAnywhere("CUICustomCraft/SubOptionPanel")->GetComponent<CUICustomCraftSelectSubOption>();
    ASSERT_TRUE(panel);
    int shown = 0;
    panel->m_OnChangeData = [&shown] { ++shown; };
    const auto rolls = panel->m_ConsecutivelyAfootPopup;
    rolls->Open({{.OptionID = 901, .Level = 3, .BaseLevel = 3}}, panel);
    panel->Run(rolls->CoOptionPicking());
    for (int step = 0; step < 50 && std::ranges::count(Service.Paths(), path) == 0; ++step) Play({"seconds 0.1"});
    ASSERT_EQ(std::ranges::count(Service.Paths(), path), 1);
    Play({"seconds 0.2"});
    rolls->OnClickStop();
    Play({"seconds 0.3"});
    EXPECT_EQ(shown, 0) << "the roll was shown before its effect ended";
    Play({"seconds 1.5"});
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(rolls->IsShown());
    EXPECT_EQ(std::ranges::count(Service.Paths(), path), 1) << "a stopped run rolled again";
}
