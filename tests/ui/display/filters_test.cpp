/*
 * Tests the display helpers behind item filters and behind dungeon, rank and star displays, many
 * of them as small tables of inputs and expected answers. A test that needs game data loads a few
 * rows of its own before it calls a helper, because names, limits and groups are looked up in
 * those tables. Stored filters and settings go through Preferences, which the tests also write
 * directly to try damaged text. The star and icon tests build bare nodes or images and read back
 * what the helper left on them, and those that need icon sprites mount the ui content folder
 * first.
 */
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/assets/assets.h"
#include "engine/io/preferences.h"
#include "engine/ui/image.h"
#include "net/wire/item_records.h"
#include "player/items/item.h"
#include "player/items/item_option.h"
#include "player/player.h"
#include "support/paths.h"
#include "ui/display/dungeon_texts.h"
#include "ui/display/filter_options.h"
#include "ui/display/icons.h"
#include "ui/display/rank_grade.h"
#include "ui/display/stored_lists.h"
#include "ui/display/sub_options.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>

namespace {

using CUIEnums::UI_FILTER_STAT_OPTION;

class FiltersTest : public TableTest {};

/// A row of a filter popup with a toggle that only remembers its state.
struct FakeToggle {
    bool on = false;
    bool blocked = false;
    bool IsOn() const { return on; }
    void SetToggleOn(bool value) { on = value; }
    // Sets both flags to the one value, so passing false also lifts the block. SetToggleOn leaves
    // the block as it was.
    void SetToggleOnAndBlock(bool value) { on = value, blocked = value; }
};

// The click helper accepts this local type, so it is a template, and the member names here have to
// match the ones it uses on a real row. The toggle is held by pointer so that it is reached with
// an arrow.
struct FakeRow {
    int m_Type = 0;
    std::unique_ptr<FakeToggle> m_Toggle = std::make_unique<FakeToggle>();
};

TEST_F(FiltersTest, SubOptionLevelsKeepToTheirGroupsCounts) {
    // Group 7 has no row for level 2. Levels 0 and 1 may each occur four times, level 3 once.
    LoadRows(TEMPLET_TYPE::ItemSubOptionLevelTemplet, R"(
        <Row ID="1" GroupID="7" Level="0" MaxCount="4"/> <Row ID="2" GroupID="7" Level="1" MaxCount="4"/>
        <Row ID="3" GroupID="7" Level="3" MaxCount="1"/>)");
    // Two options at level 3 exceed its MaxCount of 1, while one beside a level 1 passes. Levels 2
    // and 4 fail because the group has no row for them, and a list without options is valid.
    const std::pair<std::vector<int>, bool> cases[] = {{{3, 3}, false}, {{3, 1}, true}, {{4}, false},
                                                       {{2}, false},    {{}, true},     {{0, 0, 1, 1}, true}};
    for (const auto& [levels, valid] : cases) EXPECT_EQ(CUtilUI::IsValidSubOptionLevelList(levels, 7), valid);
    // A group without rows sets no limit, so even three nines pass, and its highest level reads as
    // -1.
    EXPECT_TRUE(CUtilUI::IsValidSubOptionLevelList({9, 9, 9}, 8));
    EXPECT_EQ(CUtilUI::GetSubOptionMaxLevel(8), -1);
    // The top level of group 7 is 3, and the answer is that row's MaxCount, not the 4 of the lower
    // levels.
    EXPECT_EQ(CUtilUI::GetSubOptionTopLevelMaxCount(7), 1);

    // Levels are stored from 0 and shown from 1, so 3 reads Lv.4. Level 3 is coloured and level 2
    // is not; passing false leaves the colour tag out.
    EXPECT_EQ(CUtilUI::GetSubOptionLevelText(3), "<color=#1081c6>Lv.4</color>");
    EXPECT_EQ(CUtilUI::GetSubOptionLevelText(2), "Lv.3");
    EXPECT_EQ(CUtilUI::GetSubOptionLevelText(3, false), "Lv.4");

    const auto grade = [](std::initializer_list<uint8_t> levels) {
        std::vector<WSSubOption> options;
        for (const uint8_t level : levels) options.push_back({.Level = level});
        return CUtilUI::GetRewardEquipGrade(options);
    };
    // A single option at level 3 is enough for UNIQUE, whatever the lower ones beside it. Two at
    // level 2 do not add up to a grade.
    EXPECT_EQ(grade({0, 1, 3}), REWARD_EQUIP_GRADE::UNIQUE);
    EXPECT_EQ(grade({0, 2, 2}), REWARD_EQUIP_GRADE::NONE);
}

TEST_F(FiltersTest, OptionsFallIntoTheFiltersEntries) {
    using enum STAT_TYPE;
    using enum OPTION_APPLYING_TYPE;
    // The stat and the way it applies choose the entry together. A pair without an entry of its
    // own, such as speed by rate or attack with OAT_NONE, falls back to ALL.
    const struct {
        STAT_TYPE stat;
        OPTION_APPLYING_TYPE applying;
        UI_FILTER_STAT_OPTION entry;
    } cases[] = {{ST_HP, OAT_RATE, UI_FILTER_STAT_OPTION::HP_RATE},
                 {ST_SPEED, OAT_RATE, UI_FILTER_STAT_OPTION::ALL},
                 {ST_DMG_REDUCE_RATE, OAT_ADD, UI_FILTER_STAT_OPTION::DAMAGE_REDUCE},
                 {ST_ATK, OAT_NONE, UI_FILTER_STAT_OPTION::ALL},
                 {ST_VAMPIRIC, OAT_ADD, UI_FILTER_STAT_OPTION::ALL}};
    for (const auto& [stat, applying, entry] : cases) {
        EXPECT_EQ(CUtilUI::GetItemTypeToFilterStatOption(stat, applying), entry) << EnumName(stat);
    }

    // A bucket stands for a span of five levels, with level 0 on its own: bucket 1 takes 1 to 5
    // and bucket 2 ends at 10. An item is shown when one of the chosen buckets holds its level, so
    // {0, 2} shows 0 and 10 but not 11.
    const struct {
        std::set<int> buckets;
        int level;
        bool shown;
    } levels[] = {{{1}, 1, true},    {{1}, 5, true},     {{1}, 0, false},    {{1}, 6, false},
                  {{0, 2}, 0, true}, {{0, 2}, 10, true}, {{0, 2}, 11, false}};
    for (const auto& [buckets, level, shown] : levels) EXPECT_EQ(CUtilUI::CheckEnchantLevel(buckets, level), shown);
    EXPECT_EQ(CUtilUI::GetItemSubTypeToPopupType(ITEM_SUB_TYPE::ITS_EQUIP_GLOVES),
              CUIEnums::UI_FILTER_POPUP_TYPE::EQUIP_ARMOR);
}

TEST_F(FiltersTest, FilterEntriesAreNamedAndItemsMatchByTheirOptionsPlaces) {
    using enum UI_FILTER_STAT_OPTION;
    LoadRows(TEMPLET_TYPE::TextSkill, R"(<Row ID="SYS_FILETR_ALL" English="All"/>
        <Row ID="SYS_FILTER_OPTION_HP" English="HP %"/> <Row ID="SYS_STAT_HP" English="HP"/>
        <Row ID="SYS_FILTER_PIERCE_POWER_RATE" English="Pierce %"/> <Row ID="SYS_STAT_DMG_REDUCE_RATE" English="Guard"/>
        <Row ID="SYS_FILETR_TALISMAN_AP" English="AP charge"/>)");
    // The rate and the flat form of a stat have separate names: HP_RATE reads "HP %" and HP_ADD
    // reads "HP". COUNT is no choice and has no name.
    const std::pair<UI_FILTER_STAT_OPTION, std::string> names[] = {
        {ALL, "All"}, {HP_RATE, "HP %"}, {HP_ADD, "HP"}, {PIERCE_POWER_RATE, "Pierce %"}, {DAMAGE_REDUCE, "Guard"},
        {COUNT, ""}};
    for (const auto& [option, key] : names) EXPECT_EQ(CUtilUI::GetStatNameByFilterStatOption(option), key);
    EXPECT_EQ(CUtilUI::GetOopartsOptionText(CUIEnums::UI_FILTER_OOPARTS_OPTION::BT_AP_CHARGE), "AP charge");
    // A value that matches no set gives an empty name rather than an error.
    EXPECT_EQ(CUtilUI::GetSetNameByFilter(CUIEnums::UI_FILTER_SET(987654)), "");

    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="1" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON"/>)");
    LoadRows(TEMPLET_TYPE::ItemOptionTemplet, R"(<Row ID="10" StatType="ST_HP" ApplyingType="OAT_RATE"/>
        <Row ID="11" StatType="ST_DEF" ApplyingType="OAT_ADD"/> <Row ID="12" StatType="ST_VAMPIRIC" ApplyingType="OAT_ADD"/>)");
    // The item carries one main option and two sub options, and a match on one of the three is
    // enough to show it.
    CItem item(1, 1);
    item.m_MainOptionList.push_back(MakeShared<CItemMainOption>(10, 1.0f, 1.0f));
    item.m_SubOptionList.push_back(MakeShared<CItemSubOptionData>(11, 0, 0));
    item.m_SubOptionList.push_back(MakeShared<CItemSubOptionData>(12, 0, 0));
    // The places in the popup's list: hit points by rate 6, defence added 1; an option not in it is -1.
    const std::pair<std::set<int>, bool> cases[] = {{{6}, true}, {{1}, true}, {{0, 2}, false}, {{-1}, true}};
    // Place 6 matches the main option and place 1 the first sub option. Place 0 is no catch-all
    // here, so {0, 2} hides the item, while -1 shows it because ST_VAMPIRIC has no place in the
    // list.
    for (const auto& [positions, shown] : cases) EXPECT_EQ(CUtilUI::CheckStatOption(positions, item), shown);
}

TEST_F(FiltersTest, TogglingRowsKeepsTheSelectionMeaningful) {
    constexpr int all = -1;
    std::map<int, std::unique_ptr<FakeRow>> rows;
    // The keys run from -1, the catch-all row, through 0 to 4. That makes five real rows, which is
    // the 5 handed to the helper below.
    for (int value = -1; value < 5; ++value) rows[value] = std::make_unique<FakeRow>(FakeRow{value});
    std::set<int> selected{all};
    // Starting state: nothing picked, so the catch-all row is on and blocked.
    rows.at(all)->m_Toggle->SetToggleOnAndBlock(true);
    // The toggle is changed before the helper runs, as a tap would do it. The helper is not told
    // the new state separately and has to read it from the row. FakeToggle does not enforce its
    // block, so a blocked row can be clicked here too.
    const auto click = [&](int value, bool on) {
        rows.at(value)->m_Toggle->on = on;
        CUtilUI::SetFilterResultDataOnToggleClick(all, rows.at(value), rows, 5, selected);
    };

    click(2, true);
    EXPECT_EQ(selected, std::set{2});
    EXPECT_FALSE(rows.at(all)->m_Toggle->on || rows.at(all)->m_Toggle->blocked) << "the catch-all row is free again";
    for (const int value : {0, 1, 3}) click(value, true);
    EXPECT_EQ(selected, (std::set{0, 1, 2, 3}));
    // The fifth pick would make the set 0 to 4, which is all the real rows, so it folds into the
    // catch-all value alone. Row 4 keeps its toggle on: after the fold the set and the toggles no
    // longer say the same thing.
    click(4, true);
    EXPECT_EQ(selected, std::set{all});
    EXPECT_TRUE(rows.at(4)->m_Toggle->on);

    // Writes the set directly and leaves the toggles as the earlier clicks left them. Removing the
    // last value must not leave an empty set, so the catch-all value returns, though its toggle is
    // not switched on by this path.
    selected = {1};
    click(1, false);
    EXPECT_EQ(selected, std::set{all});
    EXPECT_FALSE(rows.at(all)->m_Toggle->on);

    // 9 was kept from a filter that had a row for it.
    selected = {0, 3, 9};
    // Choosing the catch-all row switches off the rows of the values dropped. It has to pass over
    // 9, which has no entry in rows.
    click(all, true);
    EXPECT_EQ(selected, std::set{all});
    EXPECT_FALSE(rows.at(0)->m_Toggle->on || rows.at(3)->m_Toggle->on);
    EXPECT_TRUE(rows.at(all)->m_Toggle->blocked);
}

TEST_F(FiltersTest, StoredListsDropWhatIsNoNumber) {
    CUtilUI::SetPlayerPrefsIntList("DisplayListKey", std::vector{3, -1, 20});
    EXPECT_EQ(CUtilUI::GetPlayerPrefsIntList("DisplayListKey"), (std::vector{3, -1, 20}));
    // The text is split at commas and each piece is trimmed. "+5" reads as 5 and " -8 " as -8,
    // while "x", the blank piece, "7y" and "+-6" are dropped whole, so a number followed by a
    // letter is not cut down to its digits.
    Preferences().SetString("DisplayListKey", "4, x,+5,,7y,+-6, -8 ");
    EXPECT_EQ(CUtilUI::GetPlayerPrefsIntList("DisplayListKey"), (std::vector{4, 5, -8}));
    // A key never stored reads as an empty list, which is not the same answer as nullopt. Callers
    // have to keep the two apart.
    EXPECT_EQ(CUtilUI::GetPlayerPrefsIntList("NeverStoredKey"), std::vector<int>());
    EXPECT_EQ(CUtilUI::GetPlayerPrefsIntList(""), std::nullopt);
    // Starts with a 9 in it to show that the call replaces the caller's list. It answers true
    // although this test has stored nothing for that filter.
    std::vector<int> filter{9};
    EXPECT_TRUE(
        CUtilUI::GetFilterList(CUIEnums::FILTER_LIST_TYPE::GEM_OPTION, CUIEnums::FILTER_POPUP_TYPE::GEM_MERGE, filter));
    EXPECT_TRUE(filter.empty());

    CPlayer::SetUserUID(42);
    // The key joins the popup's name, the list's name, the word Filter and the user's UID, so two
    // accounts on one device keep separate filters. Changing the order or the wording would leave
    // lists already stored under keys that are no longer read.
    EXPECT_EQ(CUtilUI::GetFilterListKey(CUIEnums::FILTER_LIST_TYPE::GRADE, CUIEnums::FILTER_POPUP_TYPE::CHARACTER),
              "CHARACTERGRADEFilter42");

    // The index is stored as given even when it is out of range, and the time stored with it is
    // then 0. Index 2 stands for 30.
    const std::pair<int, int> sleeps[] = {{2, 30}, {7, 0}, {-1, 0}};
    for (const auto& [index, minutes] : sleeps) {
        CUtilUI::SetSleepTime(index);
        EXPECT_EQ(Preferences().GetInt("BR_SleepModeIndex"), index);
        EXPECT_EQ(Preferences().GetInt("BR_SleepModeTime"), minutes);
    }

    Preferences().SetString("DisplayJsonKey", "null");
    EXPECT_TRUE(CUtilUI::LoadPlayerPrefsFromJson<std::vector<int>>("DisplayJsonKey").empty());
    EXPECT_TRUE(Preferences().HasKey("DisplayJsonKey")) << "a stored null is no damage";
    CUtilUI::SavePlayerPrefsToJson("DisplayJsonKey", std::vector{7, 3});
    EXPECT_EQ(CUtilUI::LoadPlayerPrefsFromJson<std::vector<int>>("DisplayJsonKey"), (std::vector{7, 3}));
    // Text that does not parse reads as an empty value, and the load itself removes the key. That
    // is why HasKey is checked after the load.
    Preferences().SetString("DisplayJsonKey", "not json");
    EXPECT_TRUE(CUtilUI::LoadPlayerPrefsFromJson<std::vector<int>>("DisplayJsonKey").empty());
    EXPECT_FALSE(Preferences().HasKey("DisplayJsonKey"));
}

TEST_F(FiltersTest, StoredEnumerationNamesReadInAnyCaseOrAsNumbers) {
    using enum DUNGEON_FARMING_MODE;
    // The whole name is needed, in upper or lower case, or the number of the value, so "3" gives
    // DFT_GEM. "gift" lacks the prefix and gets the fallback passed as second argument.
    const std::pair<std::string_view, DUNGEON_FARMING_MODE> cases[] = {
        {"DFT_GIFT", DFT_GIFT}, {"dft_gift", DFT_GIFT}, {"3", DFT_GEM}, {"", DFT_NONE}, {"gift", DFT_NONE}};
    for (const auto& [text, mode] : cases) EXPECT_EQ(CUtils::StringToEnum(text, DFT_NONE), mode) << text;
}

TEST_F(FiltersTest, DungeonModesMapToTheirTicketsAndTabs) {
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="SYS_DSM_FIRE" English="Fire"/>
                                            <Row ID="SYS_FARMING_GIFT" English="Gifts"/>)");
    using enum DUNGEON_MODE;
    // A day-of-week dungeon is named after its element.
    EXPECT_EQ(CUtilUI::GetDungeonModeName(DM_DAYOFWEEK, DUNGEON_SUB_MODE::DSM_FIRE), "Fire");
    // In farming mode the same kind of sub mode names what is farmed, so DSM_WATER gives the gift
    // text and not an element.
    EXPECT_EQ(CUtilUI::GetDungeonModeName(DM_FARMING, DUNGEON_SUB_MODE::DSM_WATER), "Gifts");
    // A mode without a text of its own falls back to the name of its enumerator.
    EXPECT_EQ(CUtilUI::GetDungeonModeName(DM_TOWER, DUNGEON_SUB_MODE::DSM_NONE), "DM_TOWER");
    EXPECT_EQ(CUtilUI::ConvertSubSubModeToCategory(DUNGEON_SUB_MODE::DSM_NONE), MISSION_CATEGORY_SUB_TYPE::NONE);
    EXPECT_EQ(CUtilUI::ConvertSubSubModeToCategory(DUNGEON_SUB_MODE::DSM_DARK), MISSION_CATEGORY_SUB_TYPE::DARK);
    EXPECT_EQ(CUtilUI::ConvertDungeonModeTicket(DM_GUILD_RAID_MAIN_BOSS), TICKET_TYPE::TICKET_GUILD_RAID);
    EXPECT_EQ(CUtilUI::ConvertDungeonModeTicket(DM_TOWER), TICKET_TYPE::TICKET_STAMINA);
    EXPECT_EQ(CUtilUI::GetStarCountFromDungeonList(std::vector<int>{}), 0);
    EXPECT_EQ(CUtilUI::GetDungeonFarmingModeByItemSubType(ITEM_SUB_TYPE::ITS_PRESENT_03),
              DUNGEON_FARMING_MODE::DFT_GIFT);
}

TEST_F(FiltersTest, AssetDungeonsHaveTwoLinesAndTheDayDungeonsNameTheirKindAndDays) {
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="SYS_DSM_FIRE" English="Fire"/>
                                            <Row ID="SYS_FARMING_GEM" English="Gems"/>
                                            <Row ID="SYS_MONDAY" English="Mon"/> <Row ID="SYS_FRIDAY" English="Fri"/>
                                            <Row ID="SYS_PERIOD" English="/"/>
                                            <Row ID="SYS_DUNGEON_MODE_GOLD_INFO_2" English="gold two"/>
                                            <Row ID="SYS_DUNGEON_MODE_DAYOFWEEK_INFO_2" English="{0} on {1}"/>)");
    // Groups 2 and 3 share element and farming kind and differ in mode, which shows that the mode
    // decides which of the two is named.
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet,
             R"(<Row ID="1" DungeonMode="DM_GOLD"/>
                <Row ID="2" DungeonMode="DM_DAYOFWEEK" DungeonSubMode="DSM_FIRE" DungeonFarmingMode="DFT_GEM"
                     DayOfWeek="DOW_MON,DOW_FRI"/>
                <Row ID="3" DungeonMode="DM_FARMING" DungeonSubMode="DSM_FIRE" DungeonFarmingMode="DFT_GEM"
                     DayOfWeek="DOW_MON"/>
                <Row ID="4" DungeonMode="DM_TOWER"/>)");
    const auto desc = [](int group, int line) {
        return CUtilUI::GetDungeonModeDesc(DungeonGroupTables::Instance().GetPVEGroupTemplet(group), line);
    };
    for (const auto& [group, line, text] :
         {std::tuple{1, 1, "gold two"}, {1, 2, ""}, {2, 1, "Fire on Mon/Fri"}, {3, 1, "Gems on Mon"}, {4, 0, ""}})
        EXPECT_EQ(desc(group, line), text) << group << " line " << line;
}

TEST_F(FiltersTest, RankNamesAreReadInExactCase) {
    for (const auto& [name, grade] : {std::pair{"E", RANK_GRADE::E},
                                      {"AA+", RANK_GRADE::AA_PLUS},
                                      {"SSS++", RANK_GRADE::SSS_PLUS_PLUS},
                                      {"EX+++", RANK_GRADE::EX_PLUS_PLUS_PLUS}})
        EXPECT_EQ(CUtilUI::ParseRankGrade(name), grade) << name;
    // Unlike StringToEnum, this lookup does not fold case: "aa+" gives NONE and reports one error,
    // which has to be collected here.
    EXPECT_EQ(CUtilUI::ParseRankGrade("aa+"), RANK_GRADE::NONE);
    EXPECT_EQ(TakeError("Invalid RankName : aa+"), 1);
}

TEST_F(FiltersTest, SideStoryLocksNameTheDungeonOfEveryStoryLine) {
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="SYS_SIDE_STORY_OPEN_DUNGEON_CLEAR" English="Clear {0}"/>
                                            <Row ID="SYS_SIDE_STORY_OPEN_HARD_DUNGEON_CLEAR" English="Hard {0}"/>
                                            <Row ID="D1" English="1-1"/>)");
    LoadRows(TEMPLET_TYPE::AreaTemplet, R"(<Row ID="1" AreaGroupType="AGT_NORMAL"/>
                                          <Row ID="2" AreaGroupType="AGT_NEW_NORMAL"/>
                                          <Row ID="3" AreaGroupType="AGT_NEW_HARD"/>
                                          <Row ID="4" AreaGroupType="AGT_EVENT_NORMAL"/>)");
    // All five dungeons share one short name and DM_NORMAL, so differences in the texts can come
    // just from the area. Dungeon 15 points to area 9, which has no row.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Defaults ShortNameIDSymbol="D1" DungeonMode="DM_NORMAL"/>
                                             <Row ID="11" AreaID="1"/><Row ID="12" AreaID="2"/>
                                             <Row ID="13" AreaID="3"/><Row ID="14" AreaID="4"/>
                                             <Row ID="15" AreaID="9"/>)");
    const auto text = [](int id) {
        return CUtilUI::GetOpenClearDungeonText(StageTables::Instance().GetDungeonTemplet(id));
    };
    // The area's group picks the sentence: both normal groups read "Clear" and the hard one
    // "Hard", even though dungeon 13 itself is DM_NORMAL. An event area or an area that is not
    // found gives no text.
    EXPECT_EQ(text(11), "Clear 1-1");
    EXPECT_EQ(text(12), "Clear 1-1");
    EXPECT_EQ(text(13), "Hard 1-1");
    EXPECT_EQ(text(14), "");
    EXPECT_EQ(text(15), "");
}

TEST_F(FiltersTest, StarRowsLightTheirCount) {
    std::vector<Handle<Node>> stars;
    for (int i = 0; i < 10; ++i) stars.push_back(Node::Create("Star"));
    const auto lit = [&] {
        int count = 0;
        for (const Handle<Node>& star : stars) count += star->IsActive();
        return count;
    };
    // Up to 6 each step lights one star, and each step past 6 lights two: 7 gives 6 + 2 = 8 and 8
    // gives 10. Higher counts stop at the ten stars of the row.
    const std::pair<int, int> smelting[] = {{0, 0}, {6, 6}, {7, 8}, {8, 10}, {20, 10}};
    for (const auto& [count, shown] : smelting) {
        CUtilUI::SetSmeltingStarCount(stars, count);
        EXPECT_EQ(lit(), shown) << count;
    }
    // Ten stars are still lit from the last case, so this also checks that the surplus is switched
    // off and that the stars kept are the first three.
    CUtilUI::SetStarCount(stars, 3);
    EXPECT_EQ(lit(), 3);
    EXPECT_TRUE(stars[2]->IsActive() && !stars[3]->IsActive());
    // A colour value outside the known ones gives no image name.
    EXPECT_EQ(CUtilUI::GetStarColorImageName(CHARACTER_STAR_COLOR(7)), "");
    // Rank 0 means unranked, whatever icon name is passed with it.
    EXPECT_EQ(CUtilUI::PvpRealtimeRankIcon(0, "PVP_Rank_Gold"), "PVP_Rank_Unrank");
}

TEST_F(FiltersTest, ATierIconIsFetchedOnlyWhenItsNameChangesAndEvolutionIconsCountFromNought) {
    Assets::Mount(AssetSource::OpenFolder(SourcePath("content/ui")));
    const Handle<Image> image = Spawn<Image>();
    // Made by hand under the name of a real icon. Fetching the icon again would put another sprite
    // object in its place, which the comparison below would notice.
    const auto gold =
        MakeShared<Sprite>("PVP_Rank_Gold", Vec2(10), Vec4(0), [](glm::ivec2 size) { return Bitmap(size); });
    image->SetSprite(gold);

    // The icon already shown stays that very sprite.
    CUtilUI::SetPvpTierIcon(image, "PVP_Rank_Gold");
    EXPECT_EQ(image->GetSprite(), gold);

    // Without a name the helper shows the unranked icon. The name differs from the one on display,
    // so this time the sprite is fetched from the mounted folder.
    CUtilUI::SetPvpTierIcon(image);
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->Name(), "PVP_Rank_Unrank");
    // A missing image has to be tolerated; getting past this call is the whole check.
    CUtilUI::SetPvpTierIcon(nullptr, "PVP_Rank_Gold");

    // The icons are numbered from 00, so step 3 uses number 02.
    CUtilUI::SetCharacterEvolutionIcon(image, 3);
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->Name(), "CM_Evolution_02");
}

}  // namespace

namespace {

TEST_F(FiltersTest, CharacterStarsShowTheTranscendentStepsCountWithItsColourOnTheLast) {
    Assets::Mount(AssetSource::OpenFolder(SourcePath("content/ui")));
    // The row is found by basic and transcend star together, here 2 and 4. It asks for four stars,
    // the last of them red.
    LoadRows(TEMPLET_TYPE::CharacterTranscendentTemplet,
             R"(<Row ID="1" BasicStar="2" TransStar="4" ShowUIStar="4" StarColor="RED"/>)");
    std::vector<Handle<Image>> stars;
    for (int i = 0; i < 5; ++i) stars.push_back(Spawn<Image>());
    // Writes the row of stars as names: "-" for a star that is switched off, "?" for one that is
    // on but has no sprite.
    const auto shown = [&] {
        std::vector<std::string> names;
        for (const Handle<Image>& star : stars)
            names.push_back(!star->GetNode()->IsActive() ? "-" : star->GetSprite() ? star->GetSprite()->Name() : "?");
        return names;
    };
    using testing::ElementsAre;

    // Monsters show one yellow star for each transcend star.
    CUtilUI::SetStarImage(stars, 2, 3, CHARACTER_TYPE::CT_MONSTER);
    EXPECT_THAT(shown(), ElementsAre("CM_icon_star_y", "CM_icon_star_y", "CM_icon_star_y", "-", "-"));

    CUtilUI::SetStarImage(stars, 2, 4, CHARACTER_TYPE::CT_PC);
    // ShowUIStar 4 lights four stars: three stay yellow, the fourth takes the row's red, and the
    // fifth is switched off.
    EXPECT_THAT(shown(), ElementsAre("CM_icon_star_y", "CM_icon_star_y", "CM_icon_star_y", "CM_icon_star_r", "-"));

    // A hero of a step that no row describes shows none.
    CUtilUI::SetStarImage(stars, 2, 5, CHARACTER_TYPE::CT_PC);
    // Four stars were lit by the call before, so the dashes show that a missing row clears old
    // stars as well.
    EXPECT_THAT(shown(), ElementsAre("-", "-", "-", "-", "-"));
}

}  // namespace
