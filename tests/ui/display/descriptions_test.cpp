/*
 * Checks the texts that CUtilUI builds for stats, buffs, awakening nodes, skills, item options and
 * crystal costs. The fixture loads short English rows, so each expected string can be traced to a
 * row and a number, and the tests add the further rows they need before calling the function.
 * Rates are stored in tenths of a percent throughout, so 125 is shown as 12.5%. The option tests
 * share one option, which Describe refills with a new wording and buffs before the text functions
 * read it.
 */
#include "data/battle/buff_records.h"
#include "data/items/item_growth_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/ui/text.h"
#include "net/wire/item_records.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/player.h"
#include "ui/display/description_texts.h"
#include "ui/display/stat_texts.h"

namespace {

// Builds a buff on ST_ATK with the numbers the placeholders read. Type, target and condition keep
// their defaults, so tests that depend on those set them afterwards.
CBuffTemplet Buff(int value, OPTION_APPLYING_TYPE applying = OPTION_APPLYING_TYPE::OAT_ADD, int createRate = 0,
                  int turns = 0) {
    CBuffTemplet buff;
    buff.StatType = STAT_TYPE::ST_ATK;
    buff.ApplyingType = applying;
    buff.Value = value;
    buff.CreateRate = createRate;
    buff.TurnDuration = turns;
    return buff;
}

class DescriptionsTest : public TableTest {
protected:
    // The option points at the fixture's own templet, so a later change to Templet, such as its
    // OptionType, is seen through Option without setting it again.
    DescriptionsTest() {
        LoadRows(TEMPLET_TYPE::TextCharacter, R"(
            <Row ID="SYS_STAT_ATK" English="Attack"/> <Row ID="SYS_STAT_CRITICAL_RATE" English="Critical"/>
            <Row ID="SYS_POINT_UP" English="+"/> <Row ID="SYS_POINT_DOWN" English="-"/>
            <Row ID="SYS_EVENTBUFF_DESC_0003" English="Drops +{0}%"/> <Row ID="SYS_EMPTY" English="Empty"/>
            <Row ID="SYS_GEM_FREE_USE" English="{0} paid"/>
            <Row ID="OPTION_NAME" English="Fury"/>)");
        Templet.NameIDSymbol = Symbol("OPTION_NAME");
        Option.Templet = &Templet;
    }

    /// The option with that description and buffs.
    CItemSpecialOption& Describe(std::string_view desc, std::initializer_list<const CBuffTemplet*> buffs) {
        // A fresh key for each call keeps a new description from sharing an ID with one loaded
        // earlier in the same test.
        const std::string key = Format("OPTION_DESC_{0}", ++m_Descriptions);
        LoadRows(TEMPLET_TYPE::TextItem, Format(R"(<Row ID="{0}" English="{1}"/>)", key, desc));
        Templet.DescIDList = {key};
        // The list holds plain pointers, so the buffs passed in must outlive every use of the
        // returned option. The tests keep them as locals for that reason.
        Option.BuffTempletList.assign(buffs.begin(), buffs.end());
        // This is the one shared Option: a second call overwrites what an earlier returned
        // reference shows.
        return Option;
    }

    CItemSpecialOptionTemplet Templet;
    CItemSpecialOption Option;

private:
    int m_Descriptions = 0;
};

TEST_F(DescriptionsTest, StatValuesAreNumbersOrTenthsOfAPercent) {
    using enum STAT_TYPE;
    using enum OPTION_APPLYING_TYPE;
    // A value is a percentage either because it is applied as a rate or because the stat itself is
    // one: critical rate 50 reads "5.0%" even when added. Other values are whole numbers with
    // thousands separators and keep their minus sign.
    const struct {
        STAT_TYPE stat;
        OPTION_APPLYING_TYPE applying;
        int value;
        const char* text;
    } cases[] = {{ST_ATK, OAT_ADD, 1500, "1,500"},
                 {ST_ATK, OAT_RATE, 125, "12.5%"},
                 {ST_CRITICAL_RATE, OAT_ADD, 50, "5.0%"},
                 {ST_SPEED, OAT_NONE, -3, "-3"}};
    for (const auto& [stat, applying, value, text] : cases)
        EXPECT_EQ(CUtilUI::GetStatValue(stat, applying, value), text);

    // Here the "(%)" follows the applying type alone, so critical rate goes without it when added,
    // unlike the value above.
    EXPECT_EQ(CUtilUI::GetStatTypeText(ST_CRITICAL_RATE, OAT_RATE), "Critical (%)");
    EXPECT_EQ(CUtilUI::GetStatTypeText(ST_CRITICAL_RATE, OAT_ADD), "Critical");
    EXPECT_EQ(CUtilUI::GetOptionText(ST_ATK, OAT_RATE, 100), "Attack +10.0%");
    // The last argument colours the number but leaves the stat name and the plus sign outside the
    // tag.
    EXPECT_EQ(CUtilUI::GetOptionText(ST_ATK, OAT_ADD, 30, true), "Attack +<color=#38B0F4>30</color>");

    const CBuffTemplet weakening = Buff(-300);
    EXPECT_EQ(CUtilUI::GetStatBuffValue(&weakening), "-300");
    // With the second argument set the sign is dropped, for wording that already says the stat
    // goes down.
    EXPECT_EQ(CUtilUI::GetStatBuffValue(&weakening, true), "300");
}

TEST_F(DescriptionsTest, AwakeningNodesAreNamedByTheirKindAndWhatTheyReach) {
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(
        <Row ID="SYS_ELEMENT_FIRE" English="Fire"/> <Row ID="SYS_CLASS_DEFENDER" English="Defender"/>
        <Row ID="SYS_CLASS_NAME_SAGE" English="Sage"/> <Row ID="SYS_GIFT_CATEGORY_PVE" English="Campaign"/>
        <Row ID="SYS_ADVENTURE_LICENSE" English="Licence"/>)");
    using enum AWAKENING_TYPE;
    using enum AWAKENING_APPLYING_TYPE;
    // What subType means depends on the applying type: for JOB it is read as a class under
    // AAT_CLASS and as a subclass under AAT_SUBCLASS. A pairing that doesn't fit, such as JOB with
    // AAT_ELEMENTAL, gives an empty text, and so does the type value 9.
    const struct {
        AWAKENING_TYPE type;
        AWAKENING_APPLYING_TYPE applying;
        int subType;
        const char* text;
    } cases[] = {{ELEMENTAL, AAT_ELEMENTAL, int(CHARACTER_ELEMENT_TYPE::CET_FIRE), "Fire"},
                 {JOB, AAT_CLASS, int(CHARACTER_CLASS_TYPE::CCT_DEFENDER), "Defender"},
                 {JOB, AAT_SUBCLASS, int(CHARACTER_SUB_CLASS_TYPE::SAGE), "Sage"},
                 {JOB, AAT_ELEMENTAL, int(CHARACTER_CLASS_TYPE::CCT_DEFENDER), ""},
                 {PVE, AAT_NONE, 0, "Campaign"},
                 {ADVENTURE_LICENSE, AAT_ADVENTUR_LICENSE, 0, "Licence"},
                 {AWAKENING_TYPE(9), AAT_NONE, 0, ""}};
    for (const auto& [type, applying, subType, text] : cases)
        EXPECT_EQ(CUtilUI::GetAwakeningApplyTypeText(type, applying, subType), text) << EnumName(type);
}

TEST_F(DescriptionsTest, GrowthShowsTheNewValueAndTheChange) {
    EXPECT_EQ(CUtilUI::GetTextResultStat(100, 100), "100");
    // The arguments are the old and the new value: 150 is shown with 150 - 100 = +50 beside it.
    // Equal values give the bare number without any colour tags.
    EXPECT_EQ(CUtilUI::GetTextResultStat(100, 150), "<color=#26D7EB>150</color> <color=#42F43E>(+50)</color>");
    EXPECT_EQ(CUtilUI::GetTextResultStat(150, 100), "<color=#26D7EB>100</color> <color=#E65666>(-50)</color>");
    // The same layout in tenths of a percent: 125 becomes 12.5%, and the difference of 25 becomes
    // +2.5%.
    EXPECT_EQ(CUtilUI::GetTextResultStatPersent(100, 125),
              "<color=#26D7EB>12.5%</color> <color=#42F43E>(+2.5%)</color>");
    // Unlike the calls above, the second argument is the change itself and not a new value, so 56
    // is printed as given. The trailing space is part of the result.
    EXPECT_EQ(CUtilUI::GetResultStatText(1234, 56), "1,234<color=#42f43e>(+56)</color> ");
    EXPECT_EQ(CUtilUI::GetSystemBuffDesc(EVENT_BUFF_TYPE::EBT_DAILY_DROP, 20), "Drops +20%");
    EXPECT_EQ(CUtilUI::GetSystemBuffDesc(EVENT_BUFF_TYPE::EBT_PVP_MEDAL_DROP, 20), "");
}

TEST_F(DescriptionsTest, BuffsAreNamedForTheTeamOrTheElementTheyServe) {
    LoadRows(TEMPLET_TYPE::TextSkill, R"(<Row ID="SYS_TEAM_OPTION" English="Team"/>
        <Row ID="SYS_STAT_ATK_OWNER_FIRE" English="Attack of fire heroes"/>
        <Row ID="SYS_BT_DMG_REDUCE_TARGET_WATER" English="Less damage from water"/>
        <Row ID="SYS_STAT_ATK_ATTACKER_ELEMENT_WIN" English="Attack when stronger"/>)");
    // A passive stat buff aimed at the player's team gets the team word in brackets before the
    // usual stat name, and the rate still adds "(%)".
    CBuffTemplet team = Buff(10);
    team.Type = BUFF_TYPE::BT_STAT;
    team.BuffCreateType = BUFF_CREATE_TYPE::PASSIVE;
    team.TargetType = BUFF_TARGET_TYPE::MY_TEAM;
    EXPECT_EQ(CUtilUI::GetStatTypeBuffText(&team, OPTION_APPLYING_TYPE::OAT_RATE), "[Team] Attack (%)");

    // With an element condition the whole text comes from one row named after the stat, the
    // condition and the element, here SYS_STAT_ATK_OWNER_FIRE.
    CBuffTemplet fire = Buff(10);
    fire.Type = BUFF_TYPE::BT_STAT;
    fire.BuffConditionType = BUFF_CONDITION_TYPE::OWNER_ELEMENT;
    fire.BuffConditionValue = int(CHARACTER_ELEMENT_TYPE::CET_FIRE);
    EXPECT_EQ(CUtilUI::GetStatTypeBuffText(&fire, OPTION_APPLYING_TYPE::OAT_ADD), "Attack of fire heroes");

    // The copy still has ST_ATK, but a damage reduction buff takes its row name from the buff type
    // instead of the stat.
    CBuffTemplet water = fire;
    water.Type = BUFF_TYPE::BT_DMG_REDUCE;
    water.BuffConditionType = BUFF_CONDITION_TYPE::TARGET_ELEMENT;
    water.BuffConditionValue = int(CHARACTER_ELEMENT_TYPE::CET_WATER);
    EXPECT_EQ(CUtilUI::GetStatTypeBuffText(&water, OPTION_APPLYING_TYPE::OAT_ADD), "Less damage from water");

    // The fire value copied along plays no part here: the row for this condition names no element.
    CBuffTemplet stronger = fire;
    stronger.BuffConditionType = BUFF_CONDITION_TYPE::ATTACKER_ELEMENT_WIN;
    EXPECT_EQ(CUtilUI::GetStatTypeBuffText(&stronger, OPTION_APPLYING_TYPE::OAT_NONE), "Attack when stronger");
    // No row loaded here covers equal elements, and the result is an empty text, without even a
    // "(%)" for the rate.
    stronger.BuffConditionType = BUFF_CONDITION_TYPE::ATTACKER_ELEMENT_EQUAL;
    EXPECT_EQ(CUtilUI::GetStatTypeBuffText(&stronger, OPTION_APPLYING_TYPE::OAT_RATE), "");
}

TEST_F(DescriptionsTest, SkillPlaceholdersTakeTheirLevelsNumbers) {
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet,
             R"(<Row ID="1001" SkillID="5" SkillLevel="1" DamageFactor="1500"/>)");
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(
        <Row ID="1" BuffID="b_atk" Level="1" ApplyingType="OAT_RATE" Value="-200" CreateRate="350" TurnDuration="2"/>)");

    // The number after dmg_ is the ID of the skill level row, whose factor 1500 reads 150%. For
    // b_atk, v takes the value without its sign (-200 gives 20%), c the create rate (350 gives
    // 35%) and t the turns. Upper case works too, and unknown placeholders vanish. A missing skill
    // level row is different: its message replaces the whole sentence, not just the placeholder.
    const std::pair<const char*, const char*> cases[] = {
        {"Deals [dmg_1001] damage.", "Deals 150% damage."},
        {"[BUFF_V_b_atk], [buff_c_b_atk] for [buff_t_b_atk] turns", "20%, 35% for 2 turns"},
        {"[buff_x_b_atk][nothing]end", "end"},
        {"Plain words.", "Plain words."},
        {"Deals [dmg_1002] damage.", "SkillLevelTemplet not Found!! [dmg_1002]"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(CUtilUI::GetSkillDescReplaceText(text, 1), shown);
}

TEST_F(DescriptionsTest, TheSkillLevelListShowsEachDescribedLevelFromTheSecondAndDimsThoseNotReached) {
    LoadRows(TEMPLET_TYPE::TextSkill, R"(<Row ID="SYS_COMMON_LEVELTXT" English="Lv.{0}"/>
        <Row ID="LEVEL_UP_A" English="Harder"/><Row ID="LEVEL_UP_B" English="Faster"/>)");
    // Level 1 has a description too, which shows that the list leaves it out on purpose. Level 4
    // has none, which leaves the third slot without anything to show.
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, R"(
        <Row ID="51" SkillID="5" SkillLevel="1" DescID="LEVEL_UP_A"/>
        <Row ID="52" SkillID="5" SkillLevel="2" DescID="LEVEL_UP_A,LEVEL_UP_B"/>
        <Row ID="53" SkillID="5" SkillLevel="3" DescID="LEVEL_UP_B"/>
        <Row ID="54" SkillID="5" SkillLevel="4"/>)");
    // The two lists run in parallel, and slot n stands for level n + 2, so three slots cover
    // levels 2 to 4.
    std::vector<Handle<Text>> levels, descs;
    for (int slot = 0; slot < 3; ++slot) {
        levels.push_back(Spawn<Text>());
        descs.push_back(Spawn<Text>());
    }
    // Skill 5 is at level 2, so slot 0 counts as reached and slot 1 doesn't.
    CUtilUI::SetSkillLvEnchantText(5, 2, levels, descs);

    EXPECT_EQ(levels[0]->GetText(), "Lv.2");
    // The comma-separated DescID of level 2 becomes one line of text for each ID.
    EXPECT_EQ(descs[0]->GetText(), "Harder\nFaster");
    EXPECT_EQ(levels[0]->GetColor(), Color::White);
    EXPECT_EQ(levels[1]->GetText(), "Lv.3");
    EXPECT_EQ(descs[1]->GetColor(), (Color{1, 1, 0.95f, 0.6f}));
    for (int slot : {0, 1}) EXPECT_TRUE(descs[size_t(slot)]->GetNode()->IsActive());
    // A level with nothing to say keeps its place hidden.
    EXPECT_FALSE(levels[2]->GetNode()->IsActive());
    EXPECT_FALSE(descs[2]->GetNode()->IsActive());
}

TEST_F(DescriptionsTest, APlaceholderRunsFromTheFirstOpeningToTheNextClosingAndStrayBracketsAreShownAsWritten) {
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet,
             R"(<Row ID="7" SkillID="5" SkillLevel="1" DamageFactor="100"/>)");
    // In the second case the placeholder starts at the first opening bracket, so "[ and [dmg_7]"
    // is taken as one unknown name and removed, and the valid name inside it is lost too. A
    // closing bracket before any opening one, or an opening one that is never closed, stays in the
    // text.
    const std::pair<const char*, const char*> cases[] = {
        {"a ] b [dmg_7]", "a ] b 10%"},
        {"open [ and [dmg_7]", "open "},
        {"[dmg_7] then [ never closed", "10% then [ never closed"},
        {"][", "]["},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(CUtilUI::GetSkillDescReplaceText(text, 1), shown) << text;
}

TEST_F(DescriptionsTest, OptionPlaceholdersNameTheirBuffAndKeepTheirPrefix) {
    const CBuffTemplet first = Buff(30, OPTION_APPLYING_TYPE::OAT_ADD, 150, 2);
    const CBuffTemplet second = Buff(-125, OPTION_APPLYING_TYPE::OAT_RATE);
    // Three different colours make the expected text show which kind of number each tag was chosen
    // for.
    const OptionColors colors{.Rate = "111111", .Turn = "222222", .Value = "333333"};

    // A placeholder without a number reads the first buff, and value2 reads the second. The plus
    // in [+value2] is kept inside the colour tag, while the buff's own minus is dropped, so -125
    // reads +12.5%. The two unknown placeholders disappear but the spaces before them stay, hence
    // the two spaces at the end.
    const OptionWording wording = CUtilUI::GetUniqueNameOptionDescReplaceText(
        Describe("[rate] for [turn], [+value2] and [value] [junk] [value9]", {&first, &second}), colors);
    EXPECT_EQ(wording.Name, "Fury");
    EXPECT_EQ(wording.Desc,
              "<color=#111111>15%</color> for <color=#222222>2</color>, <color=#333333>+12.5%</color> and "
              "<color=#333333>30</color>  ");

    // For this option type an empty buff list replaces both the name and the description with the
    // SYS_EMPTY text, so neither "Fury" nor the placeholder is shown.
    Templet.OptionType = ITEM_OPTION_TYPE::IOT_BUFF;
    const OptionWording empty = CUtilUI::GetUniqueNameOptionDescReplaceText(Describe("[value]", {}));
    EXPECT_EQ(empty.Name, "Empty");
    EXPECT_EQ(empty.Desc, "Empty");
}

TEST_F(DescriptionsTest, RangesShowOneNumberWhenBothEndsAgree) {
    const CBuffTemplet low = Buff(10, OPTION_APPLYING_TYPE::OAT_ADD, 15),
                       high = Buff(20, OPTION_APPLYING_TYPE::OAT_ADD, 15);
    // Only the buffs are filled in here; the wording comes from the second option. The rates agree
    // at 15 and give a single 1.5%, while the values differ and give 10~20.
    CItemSpecialOption lowest;
    lowest.BuffTempletList = {&low};
    const OptionWording range =
        CUtilUI::GetUniqueNameOptionDescReplaceText(lowest, Describe("[rate] [value]", {&high}), OptionColors{});
    EXPECT_EQ(range.Desc, "<color=#28d9ed>1.5%</color> <color=#28d9ed>10~20</color>");
}

TEST_F(DescriptionsTest, ALevelledOptionOfAnItemShowsWhatItAddsOverTheLevelsBelow) {
    LoadRows(TEMPLET_TYPE::TextItem, R"(<Row ID="LEVELLED_DESC" English="[rate] [turn] [value]"/>)");
    // Both levels share one BuffID, and the numbers in these rows are totals for their level, so
    // what level 2 adds has to be worked out by subtraction.
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Defaults BuffID="u_fury" ApplyingType="OAT_RATE" StatType="ST_ATK"/>
        <Row ID="1" Level="1" Value="50" CreateRate="100" TurnDuration="1"/>
        <Row ID="2" Level="2" Value="80" CreateRate="150" TurnDuration="3"/>)");
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet, R"(<Defaults DescID="LEVELLED_DESC" BuffID="u_fury"/>
        <Row ID="11" Level="1"/><Row ID="12" Level="2"/>)");
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="900" ItemType="IT_EQUIP" UniqueOptionIDList="11,12"/>)");
    // The player's inventory is static, so items from earlier tests are cleared before this one is
    // made.
    CPlayer::RemoveAll();
    const Shared<CItem> item =
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 1, .ItemID = 900, .Quantity = 1}, false);
    const auto options = item->GetTotalSpecialOption();
    // An assertion rather than an expectation, because the next lines index both options. They
    // come in the order of the item's ID list, level 1 first.
    ASSERT_EQ(options.size(), 2u);
    const CItemSpecialOption& second = *options[1];

    // Level 2 less level 1: rate 150 - 100 = 50 reads 5%, turns 3 - 1 = 2, and value 80 - 50 = 30
    // reads 3%.
    EXPECT_EQ(CUtilUI::GetUniqueNameOptionDescReplaceText(second, {}, item).Desc,
              "<color=#28d9ed>5%</color> <color=#28d9ed>2</color> <color=#28d9ed>3%</color>");
    // The first level has none below it, and without the item each number stands whole.
    EXPECT_EQ(CUtilUI::GetUniqueNameOptionDescReplaceText(*options[0], {}, item).Desc,
              "<color=#28d9ed>10%</color> <color=#28d9ed>1</color> <color=#28d9ed>5%</color>");
    EXPECT_EQ(CUtilUI::GetUniqueNameOptionDescReplaceText(second, {}, nullptr).Desc,
              "<color=#28d9ed>15%</color> <color=#28d9ed>3</color> <color=#28d9ed>8%</color>");
}

TEST_F(DescriptionsTest, TheNextLevelStandsOutWhereItsNumberChanges) {
    const CBuffTemplet now = Buff(30, OPTION_APPLYING_TYPE::OAT_ADD, 100),
                       later = Buff(40, OPTION_APPLYING_TYPE::OAT_ADD, 100);
    // The next level needs nothing but its buffs, because the wording is taken from the current
    // option.
    const auto next = MakeShared<CItemSpecialOption>();
    next->BuffTempletList = {&later};
    const CItemSpecialOption& current = Describe("[rate] [value]", {&now});
    EXPECT_EQ(CUtilUI::GetUniqueOptionDescReplaceText(current, nullptr), "10% 30");
    // Given a next level, the text shows that level's numbers: the rate stays at 10% and gets the
    // plain colour, while 30 turning into 40 gets the highlight. Without one, the current numbers
    // come with no colour tags at all.
    EXPECT_EQ(CUtilUI::GetUniqueOptionDescReplaceText(current, next),
              "<color=#FEFEFE>10%</color> <color=#38B0F4>40</color>");
}

TEST_F(DescriptionsTest, ACrystalNoteTellsThePaidShare) {
    // Free crystals are spent first, so a cost of 100 with 30 free leaves 70 to be paid.
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 30);
    EXPECT_EQ(CUtilUI::GetUseCristalDesc(100, "Buy?"), "Buy?\n70 paid");
    EXPECT_EQ(CUtilUI::GetUseCristalDesc(100), "70 paid");
    // With nothing to pay the question stands alone, with no note or line break after it. The same
    // holds below, where the free crystals cover the cost exactly.
    EXPECT_EQ(CUtilUI::GetUseCristalDesc(0, "Buy?"), "Buy?");
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 100);
    EXPECT_EQ(CUtilUI::GetUseCristalDesc(100, "Buy?"), "Buy?");
}

}  // namespace
