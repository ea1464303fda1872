/*
 * Plays the character info popup and its card through scripted taps, waits and screenshots, then
 * reads the node tree and the character on the card. The popup is opened with an owned hero's UID,
 * a table ID, a built record or another player's data, and the card chooses its tabs, skills and
 * gear from that. The edit block leads on to the quick preset panel, which has its own
 * confirmation and its own way to equipment management. Player, guild and scene state is global,
 * so tests set what they need before opening the popup and put back the scene or raid they
 * replaced.
 */
#include "ui/dialogs/character_info_popup.h"
#include "base/format.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/templet_manager.h"
#include "data/templet_type.h"
#include "engine/render/display.h"
#include "engine/template/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "foundation/common_define.h"
#include "foundation/conversions.h"
#include "net/wire/character_records.h"
#include "net/wire/item_records.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "tests/data/table_test.h"
#include "ui/character/character_detail.h"
#include "ui/dialogs/character_info_popup_data.h"
#include "ui/dialogs/character_tooltip.h"
#include "ui/equipment/equip_manage.h"
#include "ui/equipment/equip_preset_quick.h"
#include "ui/framework/ui_root.h"
#include "ui/lists/character_info_lists.h"
#include "ui/thumbnails/character_slots.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/ui_test.h"

namespace character_info_popup {

// The first is a hero and the second a monster; that difference decides which tabs, first page and
// skills the card shows.
constexpr int CompanyHero = 2000001, Raider = 3000001;

// The constructor empties the hero inventory, which is global player state, so that each test can
// create its heroes again under the same UIDs, mostly 7.
class CharacterInfoPopup : public UITest {
protected:
    CharacterInfoPopup() { CPlayer::CharacterInventory().RemoveAll(); }

    // Gives null while the popup is not open, so a test waits for the card before it reads
    // anything from it.
    static Handle<CUICharacterToolTip> Card() {
        const auto popup = Ui().FindOpen<CUICharacterInfoPopup>();
        return popup ? popup->Card() : nullptr;
    }
    // Needs an open card. A node counts as shown only if it and its parents are on; a name that is
    // not in the tree gives false as well, so a negative check also passes on a misspelt name.
    static bool Shown(std::string_view name) {
        const Handle<Node> node = Card()->GetNode()->FindByName(name);
        return node && node->IsActiveInTree();
    }
};

TEST_F(CharacterInfoPopup, EachKindOfCharacterGetsItsOwnTabsAndPage) {
    // Tabs names the one tab row expected on screen, Page is the tab index the card starts on, and
    // Exp tells whether the MaxLevel node is switched on.
    struct Case {
        std::string Name;
        std::function<void(Handle<CUICharacterInfoPopup>)> Open;
        std::string Tabs;
        int Page;
        bool Exp;
    };
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero, .Level = 12});
    const Case cases[] = {
        {"owned", [](auto popup) { popup->OpenOwned(7); }, "InfoTabs", CUICharacterToolTip::DetailPage, true},
        // A monster has no experience to show.
        {"monster", [](auto popup) { popup->Open(Raider, 5); }, "MonsterTabs", CUICharacterToolTip::SkillPage, false},
        // A hero made from the tables shows neither tab row, only its skills.
        {"record", [](auto popup) { popup->Open(CompanyHero); }, "SkillsOnly", CUICharacterToolTip::SkillPage, true},
    };
    // One popup serves all the cases in turn, so each pass ends by going back and waiting until it
    // is gone; the next case then starts from a closed popup.
    for (const Case& c : cases) {
        c.Open(Ui().GetUI<CUICharacterInfoPopup>());
        Play({"wait CUICharacterInfoPopup/Card", "seconds 0.3", "shot character_info_" + c.Name + ".png"});
        for (const std::string rows : {"InfoTabs", "MonsterTabs", "SkillsOnly"})
            EXPECT_EQ(Shown(rows), rows == c.Tabs) << c.Name << " " << rows;
        // The index and the visible page are checked apart: the tab may be right while the wrong
        // page is on.
        EXPECT_EQ(Card()->CurrentTabIndex(), c.Page) << c.Name;
        // On its own switch: the details page stands behind the skills of a card without tabs.
        EXPECT_EQ(Card()->GetNode()->FindByName("MaxLevel")->IsActive(), c.Exp) << c.Name;
        EXPECT_TRUE(Shown(c.Page == CUICharacterToolTip::DetailPage ? "DetailPage" : "SkillPage")) << c.Name;
        EXPECT_FALSE(Shown("Gear")) << c.Name << ": nothing is worn, so no gear heading stands over the skills";
        // The bar may be absent or merely switched off; both pass.
        const Handle<Node> skillsBar = Card()->GetNode()->FindByName("Skills")->FindByName("Scrollbar");
        EXPECT_FALSE(skillsBar && skillsBar->IsActiveInTree())
            << c.Name << ": the skills fit, and a list that cannot scroll shows no bar";
        Play({"back", "gone CUICharacterInfoPopup"});
    }
}

// Each tab shows its own page alone, and a redraw of the card keeps the page of the tab that is on.
TEST_F(CharacterInfoPopup, ATabShowsItsPageAloneAndARedrawKeepsIt) {
    // Joins the names of the pages on screen, so that two pages shown together read
    // "DetailPage,SkillPage" and fail a comparison with either one alone.
    const auto pages = [] {
        std::string shown;
        for (const char* page : {"DetailPage", "SkillPage", "ImmunePage"})
            if (Shown(page)) shown += std::string(shown.empty() ? "" : ",") + page;
        return shown;
    };
    Ui().GetUI<CUICharacterInfoPopup>()->Open(Raider, 5);
    Play({"wait CUICharacterInfoPopup/Card", "seconds 0.3"});
    EXPECT_EQ(pages(), "SkillPage");
    Play({"tap MonsterTabs/Tabs/ImmuneTab"});
    EXPECT_EQ(pages(), "ImmunePage");
    // Setting the health is used here for the redraw it causes. The 5000 itself is not checked,
    // only that the page stays.
    Card()->SetMaxHP(5000);
    EXPECT_EQ(pages(), "ImmunePage") << "the immunities stay under their own tab";
    Play({"tap MonsterTabs/Tabs/MonsterDetailTab"});
    EXPECT_EQ(pages(), "DetailPage");
    Play({"back", "gone CUICharacterInfoPopup"});

    // The same rule on the other tab row: an owned hero starts on the details page where the
    // monster started on its skills, so the redraw is tried on a page that is not the first one.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero, .Level = 12});
    Ui().GetUI<CUICharacterInfoPopup>()->OpenOwned(7);
    Play({"wait CUICharacterInfoPopup/Card", "seconds 0.3"});
    EXPECT_EQ(pages(), "DetailPage");
    Play({"tap InfoTabs/Tabs/SkillTab"});
    EXPECT_EQ(pages(), "SkillPage");
    Card()->SetMaxHP(5000);
    EXPECT_EQ(pages(), "SkillPage");
    Play({"back", "gone CUICharacterInfoPopup"});
}

// Held down, a skill's icon in the card explains its skill beside it, towards the middle of the screen and inside it;
// let go, the explanation goes.
TEST_F(CharacterInfoPopup, HoldingASkillsIconExplainsItBesideTheIconUntilLetGo) {
    // The press lasts until the "lift 1" at the end, so the explanation is measured while the icon
    // is still held.
    Ui().GetUI<CUICharacterInfoPopup>()->Open(Raider, 5);
    Play({"wait CUICharacterInfoPopup/Card/SkillIcon", "seconds 0.5", "hold CUICharacterInfoPopup/SkillIcon 1",
          "seconds 0.2", "wait CUICharacterInfoPopup/SkillTip", "shot skill-tip.png"});
    const Handle<Node> icon =
        Card()->GetNode()->GetComponentsInChildren<CUISkillInfoScrollCell>(false).at(0)->GetNode()->FindByName(
            "SkillIcon");
    const Handle<Node> tip = Node::FindAnywhere("CUICharacterInfoPopup/SkillTip");
    // Both areas are taken in screen space, because the icon and the explanation hang under
    // different parents and their local positions could not be compared.
    const Rect iconArea = icon->GetRect()->ScreenRect();
    const Rect tipArea = tip->GetRect()->ScreenRect();
    EXPECT_GE(tipArea.x, iconArea.XMax()) << "an icon on the left half has its explanation to its right";
    // Only the height is checked against the screen, from 0 to the display's full height.
    EXPECT_GE(tipArea.y, 0);
    EXPECT_LE(tipArea.YMax(), Display::Size().y);
    EXPECT_NE(tip->GetComponentInChildren<Text>()->GetText(), "");
    Play({"lift 1", "seconds 0.1", "gone CUICharacterInfoPopup/SkillTip"});
}

// The guild raid's main boss stands with this season's health, and every grade past the last adds the configured
// attack and defence rates once more.
TEST_F(CharacterInfoPopup, AGuildRaidMainBossTakesTheSeasonsHealthAndGrowsByItsGradesPastTheLast) {
    // Entry 1 is the attack rate and entry 2 the defence rate, hence the check for at least three
    // entries before either is read.
    const std::vector<int>& rates =
        GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::GUILD_RAID_AFTER_10_BOSS_STAT);
    ASSERT_GE(rates.size(), 3u);
    const auto raid = MakeShared<CGuildRaidInfo>(CWebRES_GuildRaidInfo{});
    raid->m_MainBoss = MakeShared<CGuildRaidBossInfo>();
    raid->m_MainBoss->MaxHP = 123456;
    raid->m_MainBoss->OverGrade = 3;
    // The made-up raid replaces the player's own only while the popup opens; the old one is kept
    // for putting back.
    const auto before = std::exchange(CPlayer::Guild().m_RaidInfo, raid);
    constexpr int RaidBoss = 4000001, RaidDungeon = 8400543;
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(RaidDungeon);
    // Makes sure that the sample dungeon really is a main boss stage, since the season's health is
    // expected for that mode.
    ASSERT_TRUE(dungeon && dungeon->DungeonMode == DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS);
    Ui().GetUI<CUICharacterInfoPopup>()->Open(RaidBoss, 10, 0, {}, dungeon);
    Play({"wait CUICharacterInfoPopup/Card"});
    // Put back as soon as the card exists and before the checks, one of which can end the test
    // early. The values below were therefore taken over while opening.
    CPlayer::Guild().m_RaidInfo = before;
    const Shared<CCharacterData> shown = Card()->Character();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->Test);
    EXPECT_EQ(shown->MaxHP(), 123456);
    // With an OverGrade of 3 the configured rate counts three times, and the defence rate on the
    // next line likewise.
    EXPECT_EQ(shown->AddRateAtk, rates[1] * 3);
    EXPECT_EQ(shown->AddRateDef, rates[2] * 3);
    Play({"back", "gone CUICharacterInfoPopup"});
}

// Builds a record for a monster that the player does not own. The character made from it lives on
// the card alone, under the reserved temporary UID, and must not turn up in the player's
// inventory.
TEST_F(CharacterInfoPopup, ATemporaryCharacterHasTheTablesLevelAndTheGivenAdvantages) {
    const auto data = CUICHaracterInfoPopupDataBuilder()
                          .SetCharacterID(Raider)
                          .SetLevel(30)
                          .SetSpawnAdvantageRate_Atk(150)
                          .SetSpawnAdvantageRate_HP(200)
                          .Build();
    Ui().GetUI<CUICharacterInfoPopup>()->Open(data);
    Play({"wait CUICharacterInfoPopup/Card"});
    const Shared<CCharacterData> shown = Card()->Character();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->UID, CCommonDefine::CHARACTER_TEMP_UID);
    EXPECT_EQ(shown->Level(), 30);
    EXPECT_EQ(shown->SpawnAdvantageRateAtk, 150);
    EXPECT_EQ(shown->SpawnAdvantageRateHP, 200);
    // The record sets attack and health only, so the defence advantage keeps its default of zero.
    EXPECT_EQ(shown->SpawnAdvantageRateDef, 0);
    EXPECT_FALSE(CPlayer::CharacterInventory().GetCharacter(CCommonDefine::CHARACTER_TEMP_UID));
    EXPECT_EQ(shown->LevelMaxStep(), 0) << "no level cap rows for the monster's stars and element";

    // The skills listed are those of the monster's kinds, in its own order.
    const auto skills = Card()->GetNode()->GetComponentInChildren<CUISkillInfoScrollView>()->CellData();
    EXPECT_EQ(*skills, CUICharacterToolTip::ListedSkills(*shown));
    // Without this, two empty lists would pass the comparison above.
    EXPECT_FALSE(skills->empty());
    Play({"tap CUICharacterInfoPopup/CloseButton", "gone CUICharacterInfoPopup"});
}

// The level cap step of a hero made from the tables is the highest that its stars and element have, gaps and all.
TEST_F(CharacterInfoPopup, ATemporaryHeroTakesTheHighestLevelCapStepOfItsStarsAndElement) {
    const auto record = CharacterTables::Instance().GetCharacterTemplet(CompanyHero);
    ASSERT_TRUE(record);
    // Steps 1 and 3 match the hero's stars and element, so 3 is the answer although step 2 is
    // missing. Step 7 belongs to another element and must be passed over, high as it is. The rows
    // have to be in place before the popup opens, because that is when the hero is made.
    LoadRows(TEMPLET_TYPE::CharacterMaxLevelTemplet, Format(R"(<Defaults RequireLevel="100" MaxLevel="105" Price="1"/>
                       <Row ID="1" BasicStar="{0}" Element="{1}" Step="1"/>
                       <Row ID="2" BasicStar="{0}" Element="{1}" Step="3"/>
                       <Row ID="3" BasicStar="{0}" Element="CET_NONE" Step="7"/>)",
                                                            int(record->BasicStar), EnumName(record->Element)));
    Ui().GetUI<CUICharacterInfoPopup>()->Open(CUICHaracterInfoPopupDataBuilder().SetCharacterID(CompanyHero).Build());
    Play({"wait CUICharacterInfoPopup/Card"});
    ASSERT_TRUE(Card()->Character());
    EXPECT_EQ(Card()->Character()->LevelMaxStep(), 3);
    Play({"tap CUICharacterInfoPopup/CloseButton", "gone CUICharacterInfoPopup"});
}

TEST_F(CharacterInfoPopup, TheEditBlockNamesThePresetTheHeroWearsInFull) {
    // The hero is created without items. In a preset's braces stand its type, number, Base64 name,
    // item UIDs and bookmark flag, so a preset with an empty list of UIDs is the one that matches
    // him in full.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero, .Level = 12});
    // "Raid Kit" wants an item that the hero does not wear; "Bare" is the empty set that it does.
    CPlayer::ItemInventory().InitPresetList(
        {{PRESET_TYPE::PT_NONE, 1, "UmFpZCBLaXQ=", {91}, 0}, {PRESET_TYPE::PT_NONE, 2, "QmFyZQ==", {}, 0}}, {});
    const auto popup = Ui().GetUI<CUICharacterInfoPopup>();
    popup->OpenOwned(7);
    popup->SetActiveCharacterEditObject(true, {});
    Play({"wait CUICharacterInfoPopup/Card", "expect CUICharacterInfoPopup/Card/Presets/PresetName Bare"});
    EXPECT_FALSE(Shown("NoPreset"));

    // With the matching preset taken away, the one left asks for item 91, which the hero does not
    // wear. The block has to say that there is no preset instead of naming one that fits only in
    // part.
    CPlayer::ItemInventory().InitPresetList({{PRESET_TYPE::PT_NONE, 1, "UmFpZCBLaXQ=", {91}, 0}}, {});
    // The new preset list does not have to reach the block by itself; setting the edit block again
    // draws it from the current list.
    popup->SetActiveCharacterEditObject(true, {});
    Step();
    EXPECT_TRUE(Shown("NoPreset"));
    EXPECT_FALSE(Shown("PresetName"));
    Play({"back", "gone CUICharacterInfoPopup"});
}

TEST_F(CharacterInfoPopup, TheEditButtonStartsThePopupsCloseBeforeItsMoveRuns) {
    // The owner's callback is used in the lobby only, so the scene is set before the button is
    // tapped.
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::LOBBY;
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero, .Level = 12});
    const auto popup = Ui().GetUI<CUICharacterInfoPopup>();
    popup->OpenOwned(7);
    std::vector<bool> openWhenMoved;
    // Notes whether the popup still counts as open at the moment of the call. The vector also
    // counts the calls: a second one would add an entry and fail the comparison.
    popup->SetActiveCharacterEditObject(true, [&] { openWhenMoved.push_back(popup->IsOpen); });
    Play({"wait CUICharacterInfoPopup/Card/Edit", "seconds 0.5", "tap CUICharacterInfoPopup/Card/Edit"});
    EXPECT_EQ(openWhenMoved, std::vector<bool>{true}) << "the close tween has begun, not ended";
    Play({"gone CUICharacterInfoPopup"});
    // The scene manager is a singleton, so the scene is put back for the tests that follow.
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::NONE;
}

// Outside the lobby the edit button moves to the hero's window by itself: the owner's callback is the lobby's alone.
TEST_F(CharacterInfoPopup, TheEditButtonOutsideTheLobbyLeavesTheOwnersCallbackUncalled) {
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::DUNGEON;
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero, .Level = 12});
    const auto popup = Ui().GetUI<CUICharacterInfoPopup>();
    popup->OpenOwned(7);
    int called = 0;
    popup->SetActiveCharacterEditObject(true, [&] { ++called; });
    Play({"wait CUICharacterInfoPopup/Card/Edit", "seconds 0.5"});
    // Calls the button's handler directly, so its effects can be read on the next lines without
    // waiting for a frame.
    Card()->OnClickEdit();
    EXPECT_EQ(called, 0);
    // The selected hero shows that the move was made, and that it was not simply dropped along
    // with the callback.
    EXPECT_EQ(CPlayer::SelectedCharacterUID, 7);
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::NONE;
}

TEST_F(CharacterInfoPopup, PuttingOnAPresetFromTheQuickPanelRedrawsTheCardAndKeepsItsEditBlock) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero, .Level = 12});
    // The only preset asks for an item that the hero lacks, so the block starts out on NoPreset
    // and the later change to a name can be seen.
    CPlayer::ItemInventory().InitPresetList({{PRESET_TYPE::PT_NONE, 1, "UmFpZCBLaXQ=", {91}, 0}}, {});
    const auto popup = Ui().GetUI<CUICharacterInfoPopup>();
    popup->OpenOwned(7);
    popup->SetActiveCharacterEditObject(true, {});
    Play({"wait CUICharacterInfoPopup/Card/Presets/NoPreset", "tap CUICharacterInfoPopup/Card/Presets/ManageEquip",
          "wait CUIEquipPresetQuickEquipItem/QuickPresetList", "back", "gone CUIEquipPresetQuickEquipItem"});

    // The panel has put "Bare" on: the card now names it, and the panel is there again for the next change.
    CPlayer::ItemInventory().InitPresetList({{PRESET_TYPE::PT_NONE, 2, "QmFyZQ==", {}, 0}}, {});
    // Stands in for the panel's report that the equipment has changed. The card looks for the worn
    // preset again, now finds number 2, keeps its edit block and opens the panel once more.
    Card()->OnEquipChange();
    Play({"expect CUICharacterInfoPopup/Card/Presets/PresetName Bare",
          "gone CUICharacterInfoPopup/Card/Presets/NoPreset", "wait CUIEquipPresetQuickEquipItem/QuickPresetList"});
    // The reopened panel has the newly worn preset selected, not the one it was first opened with.
    EXPECT_EQ(Ui().GetUI<CUIEquipPresetQuickEquipItem>()->SelectedPresetID(), 2);
}

// The panel belongs to the hero that it was opened for: the card drawn on another hero closes it.
TEST_F(CharacterInfoPopup, TheCardOpenedOnAnotherHeroClosesTheQuickPanel) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero, .Level = 12});
    // The second hero is there only to be switched to; the panel is opened for UID 7.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 8, .ID = 2000002, .Level = 3});
    CPlayer::ItemInventory().InitPresetList({{PRESET_TYPE::PT_NONE, 2, "QmFyZQ==", {}, 0}}, {});
    const auto popup = Ui().GetUI<CUICharacterInfoPopup>();
    popup->OpenOwned(7);
    popup->SetActiveCharacterEditObject(true, {});
    Play({"wait CUICharacterInfoPopup/Card/Presets/ManageEquip", "tap CUICharacterInfoPopup/Card/Presets/ManageEquip",
          "wait CUIEquipPresetQuickEquipItem/QuickPresetList"});
    // Switches the card itself to UID 8 while the popup stays open, so the panel goes because of
    // the change of hero and not because its popup closed. The script then checks that the card is
    // still there.
    Card()->Open(int64_t(8));
    Play({"gone CUIEquipPresetQuickEquipItem", "wait CUICharacterInfoPopup/Card"});
}

TEST_F(CharacterInfoPopup, TheQuickPanelOpensWithTheWornPresetCentredWhereTheSortPutsIt) {
    // Twenty presets, the last bookmarked: it leads the list, and the worn one stands far below the first screen.
    std::vector<WSItemPresetData> presets;
    // The flag at the end is true for number 20 alone. If the others keep their order behind it,
    // Kit 15 moves from the fifteenth place to the sixteenth, so a panel that centred by preset
    // number would be one cell out.
    for (uint8_t num = 1; num <= 20; ++num)
        presets.push_back({PRESET_TYPE::PT_NONE, num, CExtension::EncodeBase64(Format("Kit {0}", num)), {}, num == 20});
    CPlayer::ItemInventory().InitPresetList(presets, {});
    const auto hero = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero});
    // The 15 is the number of the worn preset; the panel is opened directly, without a card.
    Ui().GetUI<CUIEquipPresetQuickEquipItem>()->Open(hero, {}, {}, 15, PRESET_TYPE::PT_NONE);
    Play({"wait CUIEquipPresetQuickEquipItem/QuickPresetList", "seconds 0.3"});

    const Handle<Node> list = Node::FindAnywhere("CUIEquipPresetQuickEquipItem/QuickPresetList");
    Handle<Node> worn;
    // Looks for the cell by its label text, because its place in the list is what is being tested.
    // If the list has not scrolled far enough to make that cell, worn stays null and the check
    // below reports it.
    for (const Handle<Text>& name : list->GetComponentsInChildren<Text>())
        if (name->GetNode()->Name() == "Name" && name->GetText() == "Kit 15") worn = name->GetNode();
    ASSERT_TRUE(worn) << "the worn preset's cell is on screen";
    const float listCentre = list->GetRect()->ScreenRect().Center().y;
    // The label is measured and not the whole cell, so its centre may lie a little off the middle
    // of the list; 40 units allow for that.
    EXPECT_NEAR(worn->GetRect()->ScreenRect().Center().y, listCentre, 40.f);
}

// Choosing a preset redraws the list: its mark moves to the chosen one.
TEST_F(CharacterInfoPopup, ChoosingAPresetInTheQuickPanelMovesItsMark) {
    CPlayer::ItemInventory().InitPresetList(
        {{PRESET_TYPE::PT_NONE, 1, "S2l0IDE=", {}, 0}, {PRESET_TYPE::PT_NONE, 2, "S2l0IDI=", {}, 0}}, {});
    const auto hero = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero});
    const auto quick = Ui().GetUI<CUIEquipPresetQuickEquipItem>();
    quick->Open(hero, {}, {}, 1, PRESET_TYPE::PT_NONE);
    Play({"wait CUIEquipPresetQuickEquipItem/QuickPresetList", "seconds 0.3"});
    // Collects the name of each cell whose Chosen mark is on. As a list it also catches a mark
    // left behind on the old cell or no mark at all.
    const auto marked = [] {
        std::vector<std::string> names;
        const Handle<Node> list = Node::FindAnywhere("CUIEquipPresetQuickEquipItem/QuickPresetList");
        for (const Handle<Text>& name : list->GetComponentsInChildren<Text>())
            if (name->GetNode()->Name() == "Name" && name->GetNode()->Parent()->FindByName("Chosen")->IsActive())
                names.push_back(name->GetText());
        return names;
    };
    EXPECT_EQ(marked(), std::vector<std::string>{"Kit 1"});
    const auto second = CPlayer::ItemInventory().GetPresetList(PRESET_TYPE::PT_NONE);
    // Chooses by preset number and not by position, so the order of the list does not matter. The
    // handler is called directly.
    for (const auto& preset : second)
        if (preset->m_nID == 2) quick->OnClickCellSelect(preset);
    // Nothing runs between the choice and this check, so the list has to be redrawn within the
    // call.
    EXPECT_EQ(marked(), std::vector<std::string>{"Kit 2"});
}

TEST_F(CharacterInfoPopup, TheBackKeyClosesAPresetsConfirmationBeforeTheQuickPanel) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero, .Level = 12});
    CPlayer::ItemInventory().InitPresetList({{PRESET_TYPE::PT_NONE, 2, "QmFyZQ==", {}, 0}}, {});
    const auto popup = Ui().GetUI<CUICharacterInfoPopup>();
    popup->OpenOwned(7);
    popup->SetActiveCharacterEditObject(true, {});
    // One press of the back key takes away the confirmation alone: the script waits until it is
    // gone, lets some time pass and still finds the panel's list. Only the next press, at the end
    // of the test, closes the panel.
    Play({"wait CUICharacterInfoPopup/Card/Presets/ManageEquip", "tap CUICharacterInfoPopup/Card/Presets/ManageEquip",
          "wait CUIEquipPresetQuickEquipItem/QuickPresetList/Select", "tap CUIEquipPresetQuickEquipItem/Select",
          "wait CUIEquipPresetQuickEquipItem/QuickConfirm", "back", "gone CUIEquipPresetQuickEquipItem/QuickConfirm",
          "seconds 0.3", "wait CUIEquipPresetQuickEquipItem/QuickPresetList"});
    // The card answers for that confirmation too, and only while it is shown.
    Play({"tap CUIEquipPresetQuickEquipItem/Select", "wait CUIEquipPresetQuickEquipItem/QuickConfirm"});
    // True means that the step was used up by closing the confirmation.
    EXPECT_TRUE(Card()->OnTopSubMenuBackStep());
    Play({"gone CUIEquipPresetQuickEquipItem/QuickConfirm"});
    // With no confirmation left the card declines the step and leaves the panel as it is, so that
    // the back key below has the panel to close.
    EXPECT_FALSE(Card()->OnTopSubMenuBackStep());
    Play({"back", "gone CUIEquipPresetQuickEquipItem", "wait CUICharacterInfoPopup/Card"});
}

// The panel's way on to the hero's equipment management: the panel goes, its owner hears of the move once, and the
// management window stands on that hero.
TEST_F(CharacterInfoPopup, TheQuickPanelLeavesForTheHerosEquipmentManagement) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero, .Level = 12});
    CPlayer::ItemInventory().InitPresetList({{PRESET_TYPE::PT_NONE, 2, "QmFyZQ==", {}, 0}}, {});
    int moved = 0;
    // Opens the panel without the popup, with a hero, its worn preset 2 and a callback for
    // leaving. That callback must run exactly once, so it counts and does not just set a flag.
    Ui().GetUI<CUIEquipPresetQuickEquipItem>()->Open(
        CPlayer::CharacterInventory().GetCharacter(7), {}, [&] { ++moved; }, 2, PRESET_TYPE::PT_NONE);
    Play({"wait CUIEquipPresetQuickEquipItem/QuickMoveManage", "seconds 0.3",
          "tap CUIEquipPresetQuickEquipItem/QuickMoveManage", "wait CUIEquipManage",
          "gone CUIEquipPresetQuickEquipItem"});
    EXPECT_EQ(moved, 1);
    // The management window has to take over the panel's hero, not merely open.
    EXPECT_EQ(Ui().GetUI<CUIEquipManage>()->NewCharacter()->UID, 7);
}

TEST_F(CharacterInfoPopup, ReleasingAPresetThatIsNotThereOnlySaysSo) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero, .Level = 12});
    // The one live arena preset loaded here does not count as this hero's, so there is nothing to
    // release.
    CPlayer::ItemInventory().InitPresetList({{PRESET_TYPE::PT_MASTER_LEAGUE, 1, "MzAwMDAwMQ==", {}, 0}}, {});
    bool released = false;
    const auto popup = Ui().GetUI<CUICharacterInfoPopup>();
    popup->OpenOwned(7);
    popup->SetActivePresetReleaseButton(true, CompanyHero, [&] { released = true; });
    // The toast takes the place of the question: no message box with a Yes button may stand there,
    // as there is nothing to confirm.
    Play({"wait CUICharacterInfoPopup/Card/PresetRelease", "tap CUICharacterInfoPopup/Card/PresetRelease",
          "expect Toast \"This hero has no live arena preset.\"", "gone CUIMessageBox/Yes"});
    EXPECT_FALSE(released);
    // Waits for the toast to go before the back key is pressed, so that the popup closes with
    // nothing else on screen.
    Play({"gone Toast", "back", "gone CUICharacterInfoPopup"});
}

TEST_F(CharacterInfoPopup, APresetsConfirmationDimsWhatTheHeroCannotWearAndTheExclusiveSlot) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero, .Level = 12});
    // A weapon of level 90, beyond the hero, and gloves that anyone wears.
    CPlayer::ItemInventory().CreateItems(
        {{.ItemUID = 901, .ItemID = 7300103, .Quantity = 1}, {.ItemUID = 902, .ItemID = 7300102, .Quantity = 1}});
    // The position in the list of UIDs is the slot: 901 is first and fills slot 1, 902 is fifth
    // and fills slot 5, and a 0 leaves its slot empty.
    CPlayer::ItemInventory().InitPresetList({{PRESET_TYPE::PT_NONE, 2, "QmFyZQ==", {901, 0, 0, 0, 902}, 0}}, {});
    const auto popup = Ui().GetUI<CUICharacterInfoPopup>();
    popup->OpenOwned(7);
    popup->SetActiveCharacterEditObject(true, {});
    Play({"wait CUICharacterInfoPopup/Card/Presets/ManageEquip", "tap CUICharacterInfoPopup/Card/Presets/ManageEquip",
          "wait CUIEquipPresetQuickEquipItem/QuickPresetList/Select", "tap CUIEquipPresetQuickEquipItem/Select",
          "wait CUIEquipPresetQuickEquipItem/QuickConfirm", "seconds 0.3", "shot preset_quick_confirm.png"});
    // Tells whether a slot in the confirmation is dimmed. A slot or cover that cannot be found
    // counts as not dimmed, just like one whose cover is switched off.
    const auto covered = [](int slot) {
        const Handle<Node> box = Node::FindAnywhere("CUIEquipPresetQuickEquipItem/QuickSlot" + std::to_string(slot));
        const Handle<Node> dim = box ? box->FindByName("Dim") : nullptr;
        return dim && dim->IsActiveInTree();
    };
    EXPECT_TRUE(covered(1)) << "the weapon is beyond the hero";
    EXPECT_FALSE(covered(5)) << "the gloves are not";
    // Slots 2 and 7 both have no item from the preset, yet only 7 is dimmed: being empty is not
    // the reason for a cover.
    EXPECT_TRUE(covered(7)) << "the exclusive slot is never part of a preset here";
    EXPECT_FALSE(covered(2)) << "an empty slot";
}

TEST_F(CharacterInfoPopup, AnotherPlayersItemsLoseTheirUIDAndLockBeforeTheCardIsMade) {
    WSCharacterData character;
    character.CharUID = 555;
    character.CharID = CompanyHero;
    character.First = character.Second = character.Ultimate = character.ChainPassive = 1;
    std::vector<WSItemData> items(2);
    // One item is locked and the other is not, so the loop below sees a lock cleared and also one
    // that was never set.
    items[0] = {.ItemUID = 91, .CharUID = 555, .ItemID = 10202, .IsLock = true};
    items[1] = {.ItemUID = 92, .CharUID = 555, .ItemID = 10202, .IsLock = false};
    Ui().GetUI<CUICharacterInfoPopup>()->Open(character, items, 3);
    Play({"wait CUICharacterInfoPopup/Card"});
    // Open works on the caller's own vector, which is why the change can be read here after the
    // call. UID 0 leaves the items with no identity that could be taken for one of the player's
    // own.
    for (const WSItemData& item : items) {
        EXPECT_EQ(item.ItemUID, 0);
        EXPECT_FALSE(item.IsLock);
    }
    // Showing another player's hero must not add it to the player's own inventory.
    EXPECT_FALSE(CPlayer::CharacterInventory().GetCharacter(555));
    Play({"tap CUICharacterInfoPopup/SkillTab", "wait CUICharacterInfoPopup/Gear/Equip1"});
    // Only an exclusive piece out of the hero's trust is barred; another player's weapon is simply worn.
    Play({"gone CUICharacterInfoPopup/Gear/Equip1/m_DisableObj", "seconds 0.3", "shot character_info_other_gear.png"});
    Play({"back", "gone CUICharacterInfoPopup"});
}

// The card shows every place a hero wears, the exclusive one too, and bars only the exclusive piece that the hero's
// trust does not reach yet: a helmet that asks for trust is worn regardless.
TEST_F(CharacterInfoPopup, TheCardShowsTheExclusivePieceAndBarsItWhileTheHerosTrustFallsShort) {
    // These go to places 1, 3 and 7 on the card. The helmet and the exclusive piece both ask for
    // trust, which allows the two to be told apart: only the kind of piece decides whether it is
    // barred.
    constexpr int Weapon = 10202, TrustHelmet = 7300104, TrustExclusive = 7300110;
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = CompanyHero, .Level = 12});
    // The CharUID of 7 puts the items on the hero; with it they count as worn.
    CPlayer::ItemInventory().CreateItems({{.ItemUID = 901, .CharUID = 7, .ItemID = Weapon, .Quantity = 1},
                                          {.ItemUID = 902, .CharUID = 7, .ItemID = TrustHelmet, .Quantity = 1},
                                          {.ItemUID = 903, .CharUID = 7, .ItemID = TrustExclusive, .Quantity = 1}});
    Ui().GetUI<CUICharacterInfoPopup>()->OpenOwned(7);
    Play({"wait CUICharacterInfoPopup/Card", "tap CUICharacterInfoPopup/SkillTab",
          "wait CUICharacterInfoPopup/Gear/Equip7", "seconds 0.3", "shot character_info_exclusive.png"});
    // Only for places that hold an item: the place's node is used without a check. The empty
    // places go through Shown instead, which accepts a node that is not there.
    const auto barred = [](int place) {
        const Handle<Node> bar = Card()->GetNode()->FindByName(Format("Equip{0}", place))->FindByName("m_DisableObj");
        return bar && bar->IsActiveInTree();
    };
    EXPECT_TRUE(barred(7)) << "the exclusive piece asks for trust 3";
    EXPECT_FALSE(barred(1)) << "a weapon asks for none";
    EXPECT_FALSE(barred(3)) << "only an exclusive piece is barred for trust";
    // The remaining places hold nothing and are not drawn at all, rather than drawn as empty
    // boxes.
    for (const int place : {2, 4, 5, 6, 8}) EXPECT_FALSE(Shown(Format("Equip{0}", place))) << place << " is empty";
    Play({"back", "gone CUICharacterInfoPopup"});
}

TEST_F(CharacterInfoPopup, TheInfoButtonOfAThumbnailSlotOpensTheCardOnlyWithALevelOrADungeon) {
    const Handle<Node> sheet = CUIRoot::Instance()->RootRectTransform->GetNode();
    // The slot is made by the test on the shared root node and belongs to no window, so the test
    // also destroys it at the end.
    const Handle<CUICharacterThumbnailSlot> slot =
        Instantiate("CUICharacterThumbnailSlot", sheet)->GetComponent<CUICharacterThumbnailSlot>();
    Step();
    constexpr int MissingDungeon = 999999;
    // Level 0 together with a dungeon ID that matches nothing leaves the card without a level to
    // show, so the tap must do nothing.
    slot->SetData(Raider, 0, MissingDungeon);
    slot->OnClickInfo(slot);
    // Three frames give a popup that was opened by mistake the time to appear before the check.
    Step(3);
    EXPECT_FALSE(Ui().IsOpen("CUICharacterInfoPopup"));

    // The same unknown dungeon, but now with level 8: the level alone is enough, and it is the one
    // the card shows.
    slot->SetData(Raider, 8, MissingDungeon);
    slot->OnClickInfo(slot);
    Play({"wait CUICharacterInfoPopup/Card"});
    EXPECT_EQ(Card()->Character()->Level(), 8);
    Play({"back", "gone CUICharacterInfoPopup"});
    slot->GetNode()->Destroy();
}

TEST_F(CharacterInfoPopup, AMonstersPortraitTakesThePlateOfItsKindAndGoesBackToThePoolOnClosing) {
    const auto popup = Ui().GetUI<CUICharacterInfoPopup>();
    popup->Open(Raider, 5);
    Play({"wait CUICharacterInfoPopup/Card"});
    const Handle<CUICharacterDetail> detail = Card()->GetNode()->GetComponentInChildren<CUICharacterDetail>(true);
    ASSERT_TRUE(detail);
    const Handle<CUICharacterThumbnail> portrait = detail->Thumbnail();
    ASSERT_TRUE(portrait) << "the card's panel shows the monster's portrait";
    // Reads a plate's own switch, without regard to whether its parents are shown.
    const auto plate = [&](int n) { return portrait->GetNode()->FindByName("Plate" + std::to_string(n))->IsActive(); };
    const struct {
        CHARACTER_TYPE Type;
        int Plate;
    } kinds[] = {
        {CHARACTER_TYPE::CT_NAMED_MONSTER, 2}, {CHARACTER_TYPE::CT_BOSS_MONSTER, 3}, {CHARACTER_TYPE::CT_MONSTER, 1}};
    // Each kind must switch its own plate on and the other two off, so a plate left over from the
    // kind before fails here. The popup stays open throughout.
    for (const auto& kind : kinds) {
        popup->SetMonsterBG(kind.Type);
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(plate(n), n == kind.Plate) << int(kind.Type) << " plate " << n;
    }
    // Opened again, the card keeps the portrait it has; closed, the panel gives it back.
    popup->Open(Raider, 6);
    // The popup was opened on level 6 without closing first, and the portrait must be the same
    // object, not a second one.
    EXPECT_EQ(detail->Thumbnail(), portrait);
    detail->Close();
    EXPECT_FALSE(detail->Thumbnail());
    // The portrait's node can still be asked after the panel has let go of it: it is switched off
    // and not destroyed.
    EXPECT_FALSE(portrait->GetNode()->IsActiveInTree());
}

// A hero lists its four own skills and, fused, its fusion passive last; a monster its own and its rage skills but the
// first rage's finish; the list scrolls only past four skills.
TEST_F(CharacterInfoPopup, TheSkillListTakesTheSkillsOfTheCharactersKind) {
    for (const auto& [skills, scrolls] : {std::pair{std::vector{1101, 1102, 1103, 1104}, false},
                                          std::pair{std::vector{40011, 40012, 40013, 40014, 40016, 30011}, true}}) {
        // Skill 1101 at the front marks the hero's set; the other set goes to the monster.
        const int id = skills.front() == 1101 ? CompanyHero : Raider;
        const auto character = MakeShared<CCharacterData>(CharacterSetup{.UID = 8, .ID = id, .Level = 1});
        // Gives the character exactly these skills, in place of what the tables would hand it.
        character->SkillManager().Create(skills, {}, *character);
        // The popup is opened on a monster only to get a card; the card is then opened on the
        // prepared character, whose skills decide whether the list scrolls.
        Ui().GetUI<CUICharacterInfoPopup>()->Open(Raider, 5);
        Play({"wait CUICharacterInfoPopup/Card"});
        Card()->Open(character, false);
        EXPECT_EQ(Card()
                      ->GetNode()
                      ->GetComponentInChildren<CUISkillInfoScrollView>(true)
                      ->GetComponentInChildren<ScrollRect>(true)
                      ->IsEnabled(),
                  scrolls)
            << skills.size() << " skills";
        Play({"back", "gone CUICharacterInfoPopup"});
    }

    // Monster skills are added to the heroes' table, so a row loaded that way joins the sample skills.
    LoadRows(TEMPLET_TYPE::MonsterSkillTemplet, R"(<Row ID="1199" SkillType="SKT_FUSION_PASSIVE"/>)");
    // The skill gets a level row of its own, tied to it through SkillID, so that 1199 can be
    // created at level 1 like the sample skills.
    LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet, R"(<Row ID="11991" SkillID="1199" SkillLevel="1"/>)");
    struct Case {
        const char* Name;
        int ID;
        int FusionCharID;
        std::vector<int> Skills;
        std::vector<int> Listed;
    };
    // For the heroes the order comes from the card: 1199 is given first but listed last, and only
    // with a fusion ID; 1105 is left out either way. The monster keeps the order given, with 40012
    // at the end, and loses 40015 and 40017.
    const Case cases[] = {
        {"hero", CompanyHero, 0, {1199, 1101, 1102, 1105, 1103, 1104}, {1101, 1102, 1103, 1104}},
        {"fused hero", CompanyHero, 7100011, {1199, 1101, 1102, 1105, 1103, 1104}, {1101, 1102, 1103, 1104, 1199}},
        {"monster", Raider, 0, {40011, 40014, 40015, 40016, 40017, 40012}, {40011, 40014, 40016, 40012}},
    };
    for (const Case& c : cases) {
        CCharacterData character(CharacterSetup{.UID = 8, .ID = c.ID, .Level = 1, .FusionCharID = c.FusionCharID});
        character.SkillManager().Create(c.Skills, {}, character);
        std::vector<int> listed;
        // ListedSkills works from the character alone, so these cases need no popup.
        for (const Shared<CSkill>& skill : CUICharacterToolTip::ListedSkills(character)) listed.push_back(skill->ID());
        EXPECT_EQ(listed, c.Listed) << c.Name;
    }
}

}  // namespace character_info_popup
