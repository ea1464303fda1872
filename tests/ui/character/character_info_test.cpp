#include "ui/character/character_info.h"

#include "base/format.h"
#include "data/characters/growth_records.h"
#include "data/characters/growth_tables.h"
#include "data/items/item_records.h"
#include "data/loader/table_loader.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "engine/ui/text.h"
#include "features/home_base/facility_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/text.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/character/character_detail.h"
#include "ui/character/character_enchant.h"
#include "ui/character/character_info_page.h"
#include "ui/character/growth_reset_popup.h"
#include "ui/controls/button.h"
#include "ui/framework/top_menu.h"
#include "ui/lists/item_scroll_view.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/trust/trust_main.h"

#include <algorithm>

#include <gmock/gmock.h>

// A page that the window knows only through its registration.
class CUITrialCharacterPage : public CUICharacterInfoPage {
public:
    void OpenPage(int64_t characterUID) override {
        GetNode()->SetActive(true);
        m_UIDText->SetText(Format("{0}", characterUID));
        ++Opened;
    }

    int Opened = 0;
    Handle<Text> m_UIDText;
    REFLECT(CUITrialCharacterPage, m_UIDText)
};

namespace {

using TAB = CUICharacterInfo::CHARACTER_TAB_TYPE;

struct CharacterInfoTest : LobbyUITest {
    CharacterInfoTest() {
        CPlayer::CharacterInventory().RemoveAll();
        for (int i = 0; i < 3; ++i)
            CPlayer::CharacterInventory().CreateCharacter(
                CharacterSetup{.UID = 11 + i, .ID = 2000001 + i, .Level = 10 + i});
        CharacterInfoPages::Register(TAB::SKILL, "TrialCharacterPage");
    }
    ~CharacterInfoTest() override {
        // The skill tab's own page comes back for the tests that follow.
        CharacterInfoPages::Register(TAB::SKILL, "CUICharacterSkill");
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::SelectedCharacterUID = 0;
    }

    Handle<CUICharacterInfo> OpenInfo(std::vector<int64_t> uids, int64_t selected, TAB tab = TAB::INFO) {
        EnterLobby();
        CPlayer::SelectedCharacterUID = selected;
        const auto window = Ui().GetUI<CUICharacterInfo>();
        window->OpenTabType(std::move(uids), tab);
        Play({"wait CUICharacterInfo/InfoTab", "seconds 1"});
        return window;
    }
};

TEST_F(CharacterInfoTest, PagingWrapsAroundAndTheSelectedHeroFollows) {
    const auto window = OpenInfo({11, 12, 13}, 12);
    EXPECT_EQ(window->CurrentIndex(), 1);
    Play({"expect CUICharacterInfo/Detail/LevelText \"Lv. 11\"", "tap CUICharacterInfo/RightButton"});
    EXPECT_EQ(CPlayer::SelectedCharacterUID, 13);
    Play({"tap CUICharacterInfo/RightButton"});
    EXPECT_EQ(CPlayer::SelectedCharacterUID, 11) << "past the last comes the first";
    Play({"tap CUICharacterInfo/LeftButton", "expect CUICharacterInfo/Detail/LevelText \"Lv. 12\""});
    EXPECT_EQ(CPlayer::SelectedCharacterUID, 13) << "before the first comes the last";
}

TEST_F(CharacterInfoTest, AListWithoutTheSelectedHeroPutsItFirst) {
    const auto window = OpenInfo({11, 12}, 13);
    EXPECT_EQ(window->CharacterUIDs(), (std::vector<int64_t>{13, 11, 12}));
    EXPECT_EQ(window->CurrentIndex(), 0);
}

TEST_F(CharacterInfoTest, AHeroAloneHasNoPaging) {
    for (const std::vector<int64_t>& list : {std::vector<int64_t>{12}, std::vector<int64_t>{}}) {
        const auto window = OpenInfo(list, 12);
        EXPECT_EQ(window->CharacterUIDs(), (std::vector<int64_t>{12})) << "an empty list shows the selected hero alone";
        Play({"gone CUICharacterInfo/RightButton", "gone CUICharacterInfo/LeftButton"});
        window->Close();
        Play({"gone CUICharacterInfo"});
    }
}

// The costume tab stands for a hero that has costumes; paging to one without them, from that tab, shows the details.
TEST_F(CharacterInfoTest, TheCostumeTabFollowsTheHerosCostumes) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 15, .ID = 2000005, .Level = 10});
    ASSERT_FALSE(CCharacterCostume::HasCostumeResourceByCharacterID(2000005));
    ASSERT_TRUE(CCharacterCostume::HasCostumeResourceByCharacterID(2000001));
    const auto window = OpenInfo({11, 15}, 11, TAB::COSTUME);
    EXPECT_EQ(window->CurrentTab(), TAB::COSTUME);
    Play({"wait CUICharacterInfo/CostumeTab", "tap CUICharacterInfo/RightButton", "gone CUICharacterInfo/CostumeTab",
          "wait CUICharacterInfo/Detail"});
    EXPECT_EQ(window->CurrentTab(), TAB::INFO);
    Play({"tap CUICharacterInfo/RightButton", "wait CUICharacterInfo/CostumeTab"});
    EXPECT_EQ(window->CurrentTab(), TAB::INFO);
}

// A hero with a fusion level changes to its fused form after a question; the window then loads the changed hero
// afresh, and a fused hero offers no change from here. A No sends nothing.
TEST_F(CharacterInfoTest, TheFusionButtonAsksThenChangesTheHeroToItsFusedForm) {
    const auto hero = CPlayer::CharacterInventory().GetCharacter(11);
    ASSERT_TRUE(hero->EnableFusionTemplet());
    const int fused = hero->EnableFusionTemplet()->ChangeCharID;
    hero->FusionLevel = 1;
    const auto window = OpenInfo({11, 12}, 11);
    Play({"expect CUICharacterInfo/FusionButton \"" + GetML("SYS_CHARACTER_FUSION_ON") + "\"",
          "tap CUICharacterInfo/FusionButton",
          "expect CUIMessageBox \"" + GetML("SYS_POPUP_CHARACTER_FUSION_ON_02") + "\"",
          "expect CUIMessageBox \"" + GetML("SYS_POPUP_CHARACTER_FUSION_ON_DESC") + "\"", "tap CUIMessageBox/No",
          "gone CUIMessageBox", "seconds 0.5"});
    EXPECT_TRUE(Service.Requests("character/fusionChange").empty());

    Service.AnswerNext("character/fusionChange",
                       Format(R"({{"CharData":{{"CharUID":11,"CharID":2000001,"Exp":{0},"FusionCharID":{1},)"
                              R"("Fusionlevel":1,"First":1,"Second":1,"Ultimate":1,"ChainPassive":1}}}})",
                              hero->Exp(), fused));
    Play({"tap CUICharacterInfo/FusionButton", "tap CUIMessageBox/Yes", "gone CUIMessageBox",
          "gone CUICharacterInfo/FusionButton", "seconds 0.5"});
    const auto sent = Service.Requests("character/fusionChange");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["CharUID"].AsString(), "11");
    EXPECT_TRUE(CPlayer::CharacterInventory().GetCharacter(11)->IsFusion());
    EXPECT_EQ(CPlayer::SelectedCharacterUID, 11);
    EXPECT_EQ(window->CharacterUIDs(), (std::vector<int64_t>{11, 12})) << "the reload keeps the list";
    Play({"wait CUICharacterInfo/Detail", "wait CUICharacterInfo/RightButton"});
}

TEST_F(CharacterInfoTest, TheSpecialEquipmentTabOpensTheEquipmentPage) {
    CharacterInfoPages::Register(TAB::EQUIPMENT, "TrialCharacterPage");
    const auto window = OpenInfo({11}, 11, TAB::SPECIALEQUIPMENT);
    EXPECT_EQ(window->CurrentTab(), TAB::EQUIPMENT);
    Play({"expect CUICharacterInfo/TrialPageUID 11"});
    CharacterInfoPages::Register(TAB::EQUIPMENT, "CUICharacterEquips");
}

TEST_F(CharacterInfoTest, TheTrustTabOpensTheTrustWindowOverTheDetails) {
    EnterLobby();
    CPlayer::SelectedCharacterUID = 11;
    const auto window = Ui().GetUI<CUICharacterInfo>();
    window->OpenTabType({11}, TAB::TRUST);
    Play({"wait CUITrustMain/TrustLevel", "expect CUITrustMain/TrustLevel 1"});
    EXPECT_EQ(Ui().GetUI<CUITrustMain>()->CharacterUID(), 11);
    EXPECT_EQ(window->CurrentTab(), TAB::INFO);
    Play({"back", "wait CUICharacterInfo/InfoTab", "gone CUITrustMain/TrustLevel"});
    EXPECT_EQ(window->CurrentTab(), TAB::INFO) << "coming back does not open the trust window again";
}

TEST_F(CharacterInfoTest, TheMenuOpensOnTheNamedHeroWithEveryHeroByBattlePower) {
    EnterLobby();
    Ui().MoveWindow(MENU_STATE::CHARACTER_INFO, 2000002, false);
    Play({"wait CUICharacterInfo/InfoTab"});
    const auto window = Ui().GetUI<CUICharacterInfo>();
    EXPECT_EQ(CPlayer::SelectedCharacterUID, 12);
    ASSERT_EQ(window->CharacterUIDs().size(), 3u);
    const auto power = [](int64_t uid) { return CPlayer::CharacterInventory().GetCharacter(uid)->BattlePower(); };
    EXPECT_TRUE(std::ranges::is_sorted(window->CharacterUIDs(), std::greater<>(), power));
}

// A hero the player does not own gives no list: the card shows the hero last looked at alone.
TEST_F(CharacterInfoTest, TheMenuForAHeroNotOwnedShowsTheHeroLastLookedAtAlone) {
    EnterLobby();
    CPlayer::SelectedCharacterUID = 13;
    Ui().MoveWindow(MENU_STATE::CHARACTER_SKILL, 9999999, false);
    Play({"wait CUICharacterInfo/InfoTab"});
    EXPECT_EQ(CPlayer::SelectedCharacterUID, 13);
    EXPECT_THAT(Ui().GetUI<CUICharacterInfo>()->CharacterUIDs(), testing::ElementsAre(13));
}

TEST_F(CharacterInfoTest, LockedFeaturesAreCoveredUntilTheyOpenAndThenPlayTheirUnlockOnce) {
    // Skills and releasing everything wait for the opening battle; evolution for a tutorial step never taken.
    LoadRows(TEMPLET_TYPE::ContentLockTemplet,
             R"(<Defaults UnLockConditionValue="1" LockTextID="LOCK_AFTER_FIRST_BATTLE"/>
        <Row ID="1" ContentType="CHARACTER_SKILL"/> <Row ID="2" ContentType="UNEQUIP_ALL"/>
        <Row ID="3" ContentType="CHARACTER_EVOLUTION" UnLockConditionType="TUTORIAL_CLEAR"/>)");
    CUIContentManager::Instance().Release();
    CPlayer::CurrentDungeonID = 1;
    CharacterInfoPages::Register(TAB::EQUIPMENT, "CUICharacterEquips");
    OpenInfo({11, 12}, 11);
    // The evolution's cover takes the tap and says nothing; the skills' says what opens them.
    Play({"wait CUICharacterInfo/Lock1", "wait CUICharacterInfo/Lock4", "gone CUICharacterInfo/Lock0",
          "tap CUICharacterInfo/Lock4", "seconds 0.5", "gone CUIMessageBox", "gone CUICharacterEvolution",
          "tap CUICharacterInfo/Lock1", "expect CUIMessageBox \"" + GetML("LOCK_AFTER_FIRST_BATTLE") + "\""});
    Play({"gone CUIMessageBox", "tap CUICharacterInfo/EquipmentTab", "wait CUICharacterInfo/ReleaseAllLock",
          "gone CUICharacterInfo/EquipAllLock"});

    // The battle is over: the next hero shown plays the unlock of both, which then stay open.
    CPlayer::CurrentDungeonID = 0;
    Play({"tap CUICharacterInfo/RightButton", "wait CUICharacterInfo/Lock1", "seconds 3.5",
          "gone CUICharacterInfo/Lock1", "gone CUICharacterInfo/ReleaseAllLock", "tap CUICharacterInfo/InfoTab",
          "wait CUICharacterInfo/Lock4", "tap CUICharacterInfo/RightButton", "seconds 0.5",
          "gone CUICharacterInfo/Lock1"});
    CUIContentManager::Instance().Release();
}

TEST_F(CharacterInfoTest, TheLevelUpKeepsASlotForEachMaterialAndTheFillingOneTakesTheLastOrdinarySlot) {
    // The ordinary level materials in table order, then the one that fills a hero up to its cap.
    std::vector<int> kinds;
    for (const auto& record : TableLoader::GetTemplets<CItemTemplet>())
        if (record->ItemSubType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL) kinds.push_back(record->ID);
    ASSERT_GE(kinds.size(), 2u);
    const int plain = int(std::ranges::find(kinds, 21001) - kinds.begin()) + 1;
    const std::string held = Format("CUICharacterEnchant/Material{0}", plain);
    const std::string chosen = Format("CUICharacterEnchant/Chosen{0}", plain);
    const std::string filling = Format("CUICharacterEnchant/Material{0}", kinds.size() + 1);
    const std::string fillingChosen = Format("CUICharacterEnchant/Chosen{0}", kinds.size());
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 700, .ItemID = 21001, .Quantity = 3});
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 701, .ItemID = 7100002, .Quantity = 1});

    OpenInfo({11}, 11);
    Play({"tap CUICharacterInfo/LevelUpButton", "wait " + held, "expect " + held + " 3", "wait " + filling + "/MaxIcon",
          "gone " + held + "/MaxIcon", "gone " + Format("CUICharacterEnchant/Material{0}", kinds.size() + 2),
          // Nothing chosen yet: every material's slot waits, empty, for its own material.
          "wait " + chosen, "gone " + chosen + "/MaxIcon"});
    Play({"tap " + held, "tap " + held, "expect " + chosen + " 2", "expect " + held + " 1",
          // The filling material goes alone, in the slot of the last ordinary one.
          "tap " + filling, "wait " + fillingChosen + "/MaxIcon", "expect " + chosen + " 0", "expect " + held + " 3",
          "tap " + fillingChosen, "gone " + fillingChosen + "/MaxIcon", "tap " + held, "expect " + chosen + " 1"});
    // Held, a slot goes on adding, never past what is owned, and a held chosen slot takes them all away again.
    Play({"press " + held + " 2", "expect " + chosen + " 3", "gone " + held + "/m_QuantityText",
          "press " + chosen + " 2", "expect " + held + " 3"});
    // A material that is not held shows no count in either row.
    const size_t missing = plain == 1 ? 2 : 1;
    Play({Format("gone CUICharacterEnchant/Material{0}/m_QuantityText", missing),
          Format("gone CUICharacterEnchant/Chosen{0}/m_QuantityText", missing)});
}

// The gauge reads the level that the chosen materials reach: the levels gained, the experience into the level reached
// against what that level takes, the current experience under the gain while no level is gained, and at the cap the
// whole of the cap's level marked as the end.
TEST_F(CharacterInfoTest, TheLevelUpGaugeReadsTheLevelThatTheChoiceReaches) {
    const auto rows = GrowthTables::Instance().GetExpTempletList(200);
    const auto total = [&](int level) {
        const auto row = std::ranges::find_if(rows, [level](const auto& each) { return each->Level == level; });
        return row == rows.end() ? -1 : (*row)->TotalExp;
    };
    const auto hero = CPlayer::CharacterInventory().CreateCharacter(
        CharacterSetup{.UID = 25, .ID = 2000001, .Level = 10, .Exp = total(10)});
    const int cap = hero->MaxLevel;
    ASSERT_GT(cap, 12);
    ASSERT_GT(total(11) - total(10), 500) << "one plain material stays within the level";
    ASSERT_LT(total(11) - total(10), 1000) << "two plain materials reach the next level";
    ASSERT_GT(total(12) - total(10), 1000);
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 703, .ItemID = 21001, .Quantity = 2});
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 704, .ItemID = 21002, .Quantity = 1000});
    std::vector<int> kinds;
    for (const auto& record : TableLoader::GetTemplets<CItemTemplet>())
        if (record->ItemSubType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL) kinds.push_back(record->ID);
    const std::string plain =
        Format("CUICharacterEnchant/Material{0}", int(std::ranges::find(kinds, 21001) - kinds.begin()) + 1);

    EnterLobby();
    Ui().GetUI<CUICharacterEnchant>()->Open(25);
    Play({"wait CUICharacterEnchant/LevelUpPage"});
    const auto text = [](const char* name) {
        return Node::FindAnywhere(std::string("CUICharacterEnchant/") + name)->GetComponent<Text>()->GetText();
    };
    const struct {
        const char* what;
        std::string tap;
        int level;
        std::string gain, exp, maxExp;
        bool before;
    } steps[] = {
        {"nothing chosen", "", 10, "", "0", Format("/{0}", total(11) - total(10)), true},
        {"one plain material", "tap " + plain, 10, "", "500", Format("/{0}", total(11) - total(10)), true},
        {"two plain materials", "tap " + plain, 11, "(+1)", Format("{0}", total(10) + 1000 - total(11)),
         Format("/{0}", total(12) - total(11)), false},
        {"the automatic choice, up to the cap", "tap CUICharacterEnchant/AutoButton", cap, Format("(+{0})", cap - 10),
         Format("{0}", total(cap) - total(cap - 1)), Format("/{0}(MAX)", total(cap) - total(cap - 1)), false},
    };
    for (const auto& step : steps) {
        if (!step.tap.empty()) Play({step.tap});
        EXPECT_EQ(text("Level"), GetML("SYS_COMMON_LEVELTXT", step.level)) << step.what;
        EXPECT_EQ(text("MaxLevel"), Format("/{0}", cap)) << step.what;
        EXPECT_EQ(text("AddLevel"), step.gain) << step.what;
        EXPECT_EQ(text("Exp"), step.exp) << step.what;
        EXPECT_EQ(text("MaxExp"), step.maxExp) << step.what;
        Play({std::string(step.before ? "wait" : "gone") + " CUICharacterEnchant/BeforeFill"});
    }
}

// At the highest level of all the hero keeps the level-up page, and neither the automatic choice nor a tap on a
// material adds anything: each says that nothing more fits. The order of the automatic choice is the device's.
TEST_F(CharacterInfoTest, AtTheHighestLevelTheLevelUpPageStaysAndRefusesEveryMaterial) {
    const auto rows = GrowthTables::Instance().GetExpTempletList(110);
    ASSERT_FALSE(rows.empty());
    const auto hero = CPlayer::CharacterInventory().CreateCharacter(
        CharacterSetup{.UID = 24, .ID = 2000001, .Level = 110, .Exp = rows.back()->TotalExp, .LevelMaxStep = 2});
    ASSERT_EQ(hero->MaxLevel, 110);
    ASSERT_EQ(hero->Level(), 110);
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 702, .ItemID = 21001, .Quantity = 3});
    Preferences().SetInt(CUICharacterEnchant::SortPreference, 0);
    EnterLobby();
    const auto window = Ui().GetUI<CUICharacterEnchant>();
    window->Open(24);
    Play({"wait CUICharacterEnchant/LevelUpPage", "gone CUICharacterEnchant/ExtendPage",
          "tap CUICharacterEnchant/AutoButton", "expect CUIMessageBox " + GetML("SYS_REGISTERITEM_TOOLTIP02"),
          "seconds 3"});
    EXPECT_TRUE(window->Chosen().empty());
    // The gauge stands full, with nothing left to count.
    Play({"expect CUICharacterEnchant/MaxExp (MAX)", "wait CUICharacterEnchant/BeforeFill"});
    EXPECT_EQ(Node::FindAnywhere("CUICharacterEnchant/Exp")->GetComponent<Text>()->GetText(), "");
    std::vector<int> kinds;
    for (const auto& record : TableLoader::GetTemplets<CItemTemplet>())
        if (record->ItemSubType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL) kinds.push_back(record->ID);
    const std::string held =
        Format("CUICharacterEnchant/Material{0}", int(std::ranges::find(kinds, 21001) - kinds.begin()) + 1);
    Play({"expect " + held + " 3"});
    Play({"tap " + held, "expect CUIMessageBox " + GetML("SYS_REGISTERITEM_TOOLTIP02")});
    EXPECT_TRUE(window->Chosen().empty());

    Play({"seconds 3", "tap CUICharacterEnchant/SortButton", "expect CUIMessageBox " + GetML("SYS_ENCHANT_ASCENDING"),
          "wait CUICharacterEnchant/SortButton/Ascending"});
    EXPECT_EQ(Preferences().GetInt(CUICharacterEnchant::SortPreference), 1);
    Play({"seconds 3", "tap CUICharacterEnchant/SortButton", "expect CUIMessageBox " + GetML("SYS_ENCHANT_DESCENDING"),
          "gone CUICharacterEnchant/SortButton/Ascending"});
    EXPECT_EQ(Preferences().GetInt(CUICharacterEnchant::SortPreference), 0);
}

TEST_F(CharacterInfoTest, TheLevelUpResultHidesTheTopBarWhileOpenAndWaitsForTheCapNoticeBeforeClosing) {
    // One hero that the level-up leaves short of its cap, one that it takes to the cap.
    const auto before = CPlayer::CharacterInventory().GetCharacter(11);
    const auto below =
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 21, .ID = 2000001, .Level = 11});
    const auto capped = CPlayer::CharacterInventory().CreateCharacter(
        CharacterSetup{.UID = 22, .ID = 2000001, .Level = before->MaxLevel});
    ASSERT_TRUE(capped->IsMaxLevel());
    ASSERT_FALSE(below->IsMaxLevel());
    EnterLobby();
    const auto window = Ui().GetUI<CUICharacterEnchant>();
    window->Open(11);
    Play({"wait CUICharacterEnchant"});
    const auto result = window->GetNode()->GetComponentInChildren<CUICharacterEnchantResult>(true);
    ASSERT_TRUE(result);
    const auto top = Ui().m_UITopMenu;
    for (const auto& after : {below, capped}) {
        const auto closed = result->SetData(before, after);
        EXPECT_TRUE(top->IsHideUI);
        EXPECT_TRUE(window->IsLocked()) << "the presentation holds the window's input";
        Play({"wait CUICharacterEnchant/ResultConfirm",
              Format("expect CUICharacterEnchant/ResultLevel Lv.{0}", int(after->Level()))});
        EXPECT_FALSE(window->IsLocked());
        Play({"tap CUICharacterEnchant/ResultConfirm"});
        if (after == capped) {
            Play({"expect CUIMessageBox " + GetML("SYS_CHARACTER_MAXLEVEL_02")});
            EXPECT_TRUE(result->IsShown()) << "the panel waits for the notice to close";
            EXPECT_FALSE(closed->IsDone);
        }
        Play({"gone CUICharacterEnchant/ResultConfirm"});
        EXPECT_TRUE(closed->IsDone);
        EXPECT_FALSE(top->IsHideUI);
    }
    // A level-up that raised no stat by a whole point shows the level and the battle power only.
    result->SetData(before, CPlayer::CharacterInventory().CreateCharacter(
                                CharacterSetup{.UID = 24, .ID = before->ID(), .Level = int(before->Level())}));
    Play({"wait CUICharacterEnchant/ResultConfirm", "wait CUICharacterEnchant/ResultBattlePower",
          "gone CUICharacterEnchant/ResultStat1", "tap CUICharacterEnchant/ResultConfirm",
          "gone CUICharacterEnchant/ResultConfirm"});
}

// A hero at its cap sees the next step's cost with each material in its own list position, a material of id or count
// 0 leaving its slot empty; the break pieces come after the materials and gold last. Short of it, the extension only
// says so and asks nothing.
TEST_F(CharacterInfoTest, TheCapExtensionShowsMaterialsThenBreakPiecesThenGoldAndRefusesWhatIsShort) {
    const auto hero =
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 23, .ID = 2000001, .Level = 100});
    ASSERT_TRUE(hero);
    struct Step {
        const char* row;
        std::vector<bool> shown;  // the four cost slots
    };
    const Step steps[] = {
        {R"(<Row ID="1" BasicStar="3" Element="CET_FIRE" Step="1" RequireLevel="100" MaxLevel="105"
               MaterialIDList="7200001, 0, 7200002" MaterialCountList="2, 5, 1" Price="1000"/>)",
         {true, false, true, true}},
        {R"(<Row ID="1" BasicStar="3" Element="CET_FIRE" Step="1" RequireLevel="100" MaxLevel="105"
               MaterialIDList="7200001" MaterialCountList="2" CharBreakPieceQuantity="3" Price="1000"/>)",
         {true, true, true, false}},
    };
    EnterLobby();
    for (const Step& step : steps) {
        LoadRows(TEMPLET_TYPE::CharacterMaxLevelTemplet, step.row);
        const auto window = Ui().GetUI<CUICharacterEnchant>();
        window->Open(23);
        Play({"wait CUICharacterEnchant/ExtendPage", "seconds 1",
              "expect CUICharacterEnchant/ExtendTitle \"최대 레벨 확장\""});
        for (size_t i = 0; i < step.shown.size(); ++i)
            EXPECT_EQ(window->GetNode()->FindByName(Format("Cost{0}", i + 1))->IsActive(), step.shown[i])
                << step.row << " slot " << i + 1;
        EXPECT_FALSE(window->CheckExtendMaterial());

        const size_t asked = Service.Paths().size();
        window->OnClickExtendMaxLevel();
        Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_NOT_ENOUGH_MATERIAL") + "\""});
        EXPECT_EQ(Service.Paths().size(), asked);
        window->Close();
        Play({"gone CUICharacterEnchant"});
    }
}

// An extension that the server refuses leaves the page as it was with its button usable again; one that it grants says
// so on the page, shows its result over the window without the top bar, and then shows the page for the new cap.
TEST_F(CharacterInfoTest, TheCapExtensionGivesTheButtonBackWhenRefusedAndShowsItsResultWhenGranted) {
    const auto hero =
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 23, .ID = 2000001, .Level = 100});
    ASSERT_TRUE(hero);
    LoadRows(TEMPLET_TYPE::CharacterMaxLevelTemplet, R"(
        <Row ID="1" BasicStar="3" Element="CET_FIRE" Step="1" RequireLevel="100" MaxLevel="105" Price="1000"/>)");
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 5000);
    EnterLobby();
    const auto window = Ui().GetUI<CUICharacterEnchant>();
    window->Open(23);
    Play({"wait CUICharacterEnchant/ExtendPage", "seconds 1"});
    const auto button = window->GetNode()->FindByName("ExtendButton")->GetComponent<CUIButton>();
    ASSERT_TRUE(window->CheckExtendMaterial());

    Service.AnswerNext("character/levelExtend", ServiceReply::Code(1234));
    window->OnClickExtendMaxLevel();
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("character/levelExtend").empty() && button->Interactable(); },
                          &logged));
    EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("Code : 1234")));
    EXPECT_EQ(Service.Last("character/levelExtend")["CharUID"].AsInt64(), 23);
    EXPECT_TRUE(button->Interactable());
    Play({"expect CUICharacterEnchant/ExtendTitle \"최대 레벨 확장\"", "wait CUICharacterEnchant/ExtendCost",
          "gone CUICharacterEnchant/ResultConfirm"});
    EXPECT_EQ(hero->LevelMaxStep(), 0);
    Play({"seconds 3"});

    Service.AnswerNext("character/levelExtend", R"({"Character":{"CharUID":23,"CharID":2000001}})");
    Play({"tap CUICharacterEnchant/ExtendButton", "expect CUICharacterEnchant/ExtendTitle \"최대 레벨 확장 완료\"",
          "expect CUICharacterEnchant/ExtendMessage \"성장 가능한 레벨의 상한선이 증가하였습니다.\"",
          "gone CUICharacterEnchant/ExtendCost", "wait CUICharacterEnchant/ExtendResult",
          "wait CUICharacterEnchant/ResultConfirm"});
    EXPECT_EQ(hero->LevelMaxStep(), 1);
    EXPECT_TRUE(Ui().m_UITopMenu->IsHideUI);
    Play({"tap CUICharacterEnchant/ResultConfirm", "gone CUICharacterEnchant/ResultConfirm",
          "wait CUICharacterEnchant/LevelUpPage", "gone CUICharacterEnchant/ExtendPage",
          "expect CUICharacterEnchant/MaxLevel /105"});
    EXPECT_FALSE(Ui().m_UITopMenu->IsHideUI);
}

// Every menu destination of the hero screens opens its window; the tabs of the information window open their page.
struct HeroRoute {
    const char* name;
    MENU_STATE menu;
    int value;
    const char* wait;
};

struct CharacterRouteTest : CharacterInfoTest, testing::WithParamInterface<HeroRoute> {};

TEST_P(CharacterRouteTest, TheDestinationOpensItsWindow) {
    for (const char* path : {"gift/info", "synchro/info", "facility/info"}) Service.Answer(path, "{}");
    EnterLobby();
    // The awakening is the home base's gift facility, built here; without it the move goes to the home base.
    CFacilityManager::Instance().SetFacilityData({600});
    CPlayer::SelectedCharacterUID = 11;
    Ui().MoveWindow(GetParam().menu, GetParam().value, false);
    Play({GetParam().wait});
}

INSTANTIATE_TEST_SUITE_P(
    All, CharacterRouteTest,
    testing::Values(
        HeroRoute{"Roster", MENU_STATE::CHARACTER, 0, "wait CUICharacterMainPage/Roster"},
        HeroRoute{"Info", MENU_STATE::CHARACTER_INFO, 2000002, "wait CUICharacterInfo/InfoTab"},
        HeroRoute{"Skill", MENU_STATE::CHARACTER_SKILL, 2000002, "expect TrialPageUID 12"},
        HeroRoute{"Equipment", MENU_STATE::CHARACTER_EQUIPMENT, 2000002, "wait CUICharacterEquips/EquipSlots"},
        HeroRoute{"SpecialEquipment", MENU_STATE::CHARACTER_SPECIALEQUIPMENT, 2000002,
                  "wait CUICharacterEquips/EquipSlots"},
        HeroRoute{"Transcendent", MENU_STATE::CHARACTER_TRANSCENDENT, 2000002, "wait CUICharacterInfo/InfoTab"},
        HeroRoute{"Awakening", MENU_STATE::CHARACTER_AWAKENING, 0, "wait CUICharacterAwakening/Types"},
        HeroRoute{"Synchro", MENU_STATE::SYNCHRO, 0, "wait CUICharacterSynchro/Slots"},
        HeroRoute{"Fusion", MENU_STATE::CHARACTER_FUSION, 0, "wait CUICharacterFusion/FusionList"},
        HeroRoute{"EquipManage", MENU_STATE::CHARACTER_EQUIP_MANAGE, 2000003, "wait CUIEquipManage/ItemList"}),
    [](const testing::TestParamInfo<HeroRoute>& info) { return std::string(info.param.name); });

}  // namespace

// A hero with nothing to undo is refused at once with its notice; a grown one opens on the list of what comes back,
// and a cancel answers false.
TEST_F(CharacterInfoTest, AGrowthResetRefusesAnUngrownHeroAndListsWhatAGrownOneGetsBack) {
    EnterLobby();
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 31, .ID = 2000001, .Level = 5});
    const auto grown = CPlayer::CharacterInventory().CreateCharacter(
        CharacterSetup{.UID = 32, .ID = 2000002, .Level = 30, .Exp = 90'000});
    const auto popup = Ui().GetUI<CUICharacterGrowthResetPopup>();
    const auto refused = popup->Open(31);
    EXPECT_TRUE(refused->IsDone);
    EXPECT_FALSE(refused->Value);
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_GROWTH_RECALL_IMPOSSIBLE") + "\""});
    EXPECT_FALSE(Ui().IsOpen<CUICharacterGrowthResetPopup>());

    const auto asked = popup->Open(32);
    Play({"wait CUICharacterGrowthResetPopup/Reset", "seconds 1"});
    EXPECT_FALSE(asked->IsDone);
    const auto returns = CUICharacterGrowthResetPopup::ReturnsOf(*grown);
    ASSERT_FALSE(returns.empty());
    const auto list = Node::FindAnywhere("CUICharacterGrowthResetPopup/ReturnList")->GetComponent<CUIItemScrollView>();
    ASSERT_EQ(list->CellData()->size(), returns.size());
    EXPECT_EQ(list->CellData()->front()->m_nTempletID, returns.front().ID);
    Play({"tap CUICharacterGrowthResetPopup/Cancel", "gone CUICharacterGrowthResetPopup"});
    EXPECT_TRUE(asked->IsDone);
    EXPECT_FALSE(asked->Value);
}

// Without a recall item the reset stands greyed and sends nothing; with one it asks the server, shows what came back
// under its own title, and answers true once that is closed.
TEST_F(CharacterInfoTest, AGrowthResetNeedsARecallItemAndAnswersTrueAfterTheReturnsAreShown) {
    EnterLobby();
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 32, .ID = 2000002, .Level = 30, .Exp = 90'000});
    const auto popup = Ui().GetUI<CUICharacterGrowthResetPopup>();
    popup->Open(32);
    Play({"wait CUICharacterGrowthResetPopup/Reset", "seconds 1"});
    const auto reset = Node::FindAnywhere("CUICharacterGrowthResetPopup/Reset")->GetComponent<CUIButton>();
    EXPECT_FALSE(reset->IsInteractable());
    popup->OnClickResetGrowth();
    Play({"seconds 0.5"});
    EXPECT_TRUE(Service.Last("character/recall").IsNull());
    Play({"tap CUICharacterGrowthResetPopup/Cancel", "gone CUICharacterGrowthResetPopup"});

    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 900, .ItemID = 7100003, .Quantity = 1}, false);
    const auto asked = popup->Open(32);
    Play({"wait CUICharacterGrowthResetPopup/Reset", "seconds 1"});
    EXPECT_TRUE(reset->IsInteractable());
    Service.Answer("character/recall", R"({"GetItemList":[{"ItemUID":901,"ItemID":7200001,"Quantity":3}]})");
    Play({"tap CUICharacterGrowthResetPopup/Reset", "wait CUIRewardPopup/Dim",
          "expect CUIRewardPopup/Title \"" + GetML("SYS_GROWTH_RECALL_RESULT") + "\""});
    const auto sent = Service.Last("character/recall");
    EXPECT_EQ(sent["CharUID"].AsString(), "32");
    EXPECT_EQ(sent["ExItemUID"].AsString(), "0") << "the hero wears no exclusive piece";
    EXPECT_FALSE(asked->IsDone) << "the answer waits for the returns to be seen";
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "gone CUICharacterGrowthResetPopup"});
    EXPECT_TRUE(asked->IsDone);
    EXPECT_TRUE(asked->Value);
}
