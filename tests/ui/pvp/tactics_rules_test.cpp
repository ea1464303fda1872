/*
 * Checks the rules behind the tactics screens directly, without a server, on the rows of the
 * content tables. The helpers turn preset IDs into table rows and rows back into IDs, so a test
 * hands over and compares plain lists of numbers. Most tests call a static rule and look at its
 * result; the one about stored presets instead takes a CPvPRealtimeTactics through a chain of
 * changes, where each expectation depends on the steps before it. The expected IDs, stars and
 * bands come from the content data, so a change there can alter them without any change to the
 * rules.
 */
#include "assets/content_test.h"
#include "data/characters/character_tables.h"
#include "data/pvp/pvp_tables.h"
#include "features/realtime/model/tactics.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/items/item.h"
#include "ui/pvp/pvp_realtime_result.h"
#include "ui/pvp/pvp_tactics.h"
#include "ui/pvp/pvp_tactics_rules.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using TacticsRulesTest = ContentTest;

Row<CPVPPresetEquipTemplet> Preset(int id) { return PvpTables::Instance().GetPVPPresetEquipTemplets().Find(id); }

// Keeps the order of the IDs given, so a test can pass presets out of kind order on purpose, as
// the save test does.
RowList<CPVPPresetEquipTemplet> Presets(std::initializer_list<int> ids) {
    RowList<CPVPPresetEquipTemplet> rows;
    for (const int id : ids) rows.push_back(Preset(id));
    return rows;
}

// Order is kept here too, so an ElementsAre on the result checks the sequence as well as the
// contents.
std::vector<int> IDs(const RowList<CPVPPresetEquipTemplet>& rows) {
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row->ID);
    return ids;
}

TEST_F(TacticsRulesTest, TheWeeksStatCapsReadPairsOfANameAndAValue) {
    using Caps = std::vector<std::pair<STAT_TYPE, int>>;
    // Copies the parsed caps into a vector of pairs, so that one comparison covers the stats,
    // their values and the number of entries.
    const auto read = [](std::string_view text) {
        const auto caps = TacticsRules::ParseStatCap(text);
        return Caps(caps.begin(), caps.end());
    };
    // Spaces around names and values are dropped, and the case of a stat's name does not matter.
    EXPECT_EQ(read(" ST_ATK , 100, st_def ,50 "), (Caps{{STAT_TYPE::ST_ATK, 100}, {STAT_TYPE::ST_DEF, 50}}));
    EXPECT_EQ(read("3,180"), (Caps{{STAT_TYPE::ST_SPEED, 180}})) << "a stat may be named by its number";
    EXPECT_EQ(read("ST_ATK,100,ST_ATK,80"), (Caps{{STAT_TYPE::ST_ATK, 80}})) << "a later pair wins";
    // A value that is no number costs only its own pair: "lots" still takes up its place, so
    // ST_DEF,50 is read as a pair. The closing ST_HP has no value and is dropped.
    EXPECT_EQ(read("ST_ATK,lots,ST_DEF,50,ST_HP"), (Caps{{STAT_TYPE::ST_DEF, 50}}));
    EXPECT_TRUE(read(",,,").empty());
    EXPECT_TRUE(read("ST_ATK").empty());
    EXPECT_TRUE(read("  ").empty());
}

TEST_F(TacticsRulesTest, ALeaderBuffReachesTheMembersThatItsTargetNames) {
    const auto hero = [](int id) {
        CharacterSetup setup;
        setup.ID = id;
        setup.Level = 60;
        return MakeShared<CCharacterData>(setup);
    };
    // An attacker, a priest, a ranger and a defender; the priest leads.
    CCharacterDeck deck;
    const std::vector<int> ids = {2000001, 2000002, 2000003, 2000004};
    for (int place = 0; place < 4; ++place) deck.AddCharactrer(place, 0, hero(ids[size_t(place)]));
    // The leader stands at place 1, not 0, so a rule that mistook the first place for the leader
    // would fail at ME.
    const int ace = 2000002;
    // Asks the rule about each member in turn and collects those it accepts, in the order of ids,
    // which is also the order of the places.
    const auto reached = [&](BUFF_TARGET_TYPE target) {
        std::vector<int> members;
        for (const int id : ids)
            if (TacticsRules::IsLeaderBuffTarget(target, deck, ace,
                                                 *deck.GetCharacterDataByIndex(deck.GetPositionByID(id))))
                members.push_back(id);
        return members;
    };
    using enum BUFF_TARGET_TYPE;
    EXPECT_THAT(reached(ME), ElementsAre(ace));
    EXPECT_THAT(reached(MY_TEAM), ElementsAre(2000001, 2000002, 2000003, 2000004));
    EXPECT_THAT(reached(MY_TEAM_WITHOUT_ME), ElementsAre(2000001, 2000003, 2000004));
    EXPECT_THAT(reached(MY_TEAM_RANGER), ElementsAre(2000003));
    // Places count from 0, so MY_TEAM_2 is the third member, 2000003. The line before reaches the
    // same member by class.
    EXPECT_THAT(reached(MY_TEAM_2), ElementsAre(2000003));
    EXPECT_THAT(reached(MY_TEAM_LOWEST_HP_RATE), ElementsAre(2000001)) << "every health is full: the first place";
    EXPECT_THAT(reached(ENEMY_TEAM), ElementsAre());

    // The strongest member is worked out from the deck's own stats instead of being written down.
    // The strict comparison keeps the earlier place on a tie.
    int strongest = ids.front();
    for (const int id : ids)
        if (deck.GetCharacterDataByIndex(deck.GetPositionByID(id))->GetStatValue(STAT_TYPE::ST_ATK) >
            deck.GetCharacterDataByIndex(deck.GetPositionByID(strongest))->GetStatValue(STAT_TYPE::ST_ATK))
            strongest = id;
    EXPECT_THAT(reached(MY_TEAM_HIGHEST_ATK), ElementsAre(strongest));
    // Which member has the lowest defence is left open; the two checks ask only that exactly one
    // is reached and that it is not the leader.
    EXPECT_THAT(reached(MY_TEAM_LOWEST_DEF_WITHOUT_ME), testing::Not(testing::Contains(ace)));
    EXPECT_EQ(reached(MY_TEAM_LOWEST_DEF_WITHOUT_ME).size(), 1u);

    // A pool character outside the team, seen as the team would see it: another attacker.
    const auto outsider = hero(2000001);
    // Place 0 stays empty, and the outsider has the ID of the attacker who stood there. Targets
    // that name the team or a class accept the outsider, while those that name the leader, a place
    // or the best or worst of a stat do not. MY_TEAM_0 refuses even though that place is vacant.
    CCharacterDeck three;
    for (int place = 1; place < 4; ++place) three.AddCharactrer(place, 0, hero(ids[size_t(place)]));
    for (const auto& [target, reaches] : {std::pair{MY_TEAM, true},
                                          {MY_TEAM_ATTACKER, true},
                                          {MY_TEAM_WITHOUT_ME, true},
                                          {ME, false},
                                          {MY_TEAM_0, false},
                                          {MY_TEAM_HIGHEST_ATK, false},
                                          {MY_TEAM_LOWEST_HP_RATE, false}})
        EXPECT_EQ(TacticsRules::IsLeaderBuffTarget(target, three, ace, *outsider), reaches) << int(target);

    // The same target and outsider were accepted with three members, so the empty deck alone makes
    // the difference.
    CCharacterDeck empty;
    EXPECT_FALSE(TacticsRules::IsLeaderBuffTarget(MY_TEAM, empty, ace, *outsider)) << "no members, no buff";
}

TEST_F(TacticsRulesTest, ThePoolPutsTheTeamFirstThenThreeStarsThenTwoStarsInItsOwnOrder) {
    const auto hero = [](int id) {
        CharacterSetup setup;
        setup.ID = id;
        setup.Level = 1;
        return MakeShared<CCharacterData>(setup);
    };
    // Basic stars: 2000008 and 2000006 one, 2000001 three, 2000003 two; only 2000006 is in the team.
    const std::vector<int> ids = {2000008, 2000001, 2000006, 2000003};
    // With one nickname shared by all four, the expected order cannot come from their names and
    // has to come from the team and the stars.
    for (const int id : ids)
        ASSERT_EQ(CharacterTables::Instance().GetCharacterVisibleNickNameByID(id),
                  CharacterTables::Instance().GetCharacterVisibleNickNameByID(ids.front()))
            << id;
    CCharacterDeck deck;
    // The team member has one star, so by stars alone it could not come first.
    deck.AddCharactrer(0, 0, hero(2000006));
    CharacterList pool;
    for (const int id : ids) pool.push_back(hero(id));
    std::vector<int> order;
    for (const auto& character : TacticsRules::SortPool(std::move(pool), deck)) order.push_back(character->ID());
    // 2000006 leads as the team's member, then 2000001 with three stars and 2000003 with two.
    // 2000008, first in the input, ends last with one star.
    EXPECT_THAT(order, ElementsAre(2000006, 2000001, 2000003, 2000008));
}

TEST_F(TacticsRulesTest, ThePresetChangeLeavesOutTheCurrentPresetAndTheDefaultItemsOnceMore) {
    constexpr int Attacker = 2000001;
    const auto available = PvpTables::Instance().GetAvailableEquipPresetTempletList(Attacker);
    const auto weapon = ITEM_SUB_TYPE::ITS_EQUIP_WEAPON;
    // The attacker's own weapon (8211001) is its default group's: the shared copy of the same blade is left out too.
    const auto owned = Presets({8211001, 8211002, 8211003, 8211004});
    // Picks the preset of the asked kind out of the mixed owned list; here the weapon 8211001 out
    // of four.
    const auto current = TacticsRules::CurrentPreset(owned, weapon);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->ID, 8211001);
    EXPECT_THAT(IDs(TacticsRules::PresetCandidates(available, current, weapon, Attacker)),
                ElementsAre(8212002, 8212003, 8212004));
    // Wearing a shared blade, the default one may be taken back.
    EXPECT_THAT(IDs(TacticsRules::PresetCandidates(available, Preset(8212002), weapon, Attacker)),
                ElementsAre(8212001, 8212003, 8212004));
    // The current preset passed here is still the weapon; the kind asked for decides what is
    // offered, and gloves lead to whole armour sets.
    EXPECT_THAT(IDs(TacticsRules::PresetCandidates(available, current, ITEM_SUB_TYPE::ITS_EQUIP_GLOVES, Attacker)),
                ElementsAre(8212007, 8212008))
        << "every armour place offers the armour sets";
}

TEST_F(TacticsRulesTest, APresetItemTakesItsGradeAsEnchantLevelAndItsBreakLimitOrTheUsualOneOfItsKind) {
    // The first three numbers go into CreateItem, the last two are expected. A break limit of -1
    // asks for the kind's usual one, 4 for the weapon and 0 for the talisman, while 0 is a real
    // limit and stays 0. Grades 11 and 0 both give level 10.
    struct Case {
        int item, grade, breakLimit, level, breaks;
    };
    // A weapon, then a talisman, whose usual break limit is none; a grade past the list, or none, is the highest.
    for (const Case& c :
         {Case{10201, 3, 2, 3, 2}, Case{10201, 11, -1, 10, 4}, Case{10201, 0, 0, 10, 0}, Case{7300111, 3, -1, -1, 0}}) {
        const auto item = CPvPRealtimeTactics::CreateItem(c.item, c.grade, c.breakLimit);
        ASSERT_TRUE(item) << c.item;
        // A negative level marks a case whose enchant level is not checked, as for the talisman.
        if (c.level >= 0) EXPECT_EQ(item->EnchantLevel, c.level) << c.item << " at grade " << c.grade;
        EXPECT_EQ(item->BreakLimitCount, c.breaks) << c.item << " with break limit " << c.breakLimit;
        EXPECT_LE(item->m_SubOptionList.size(), 4u);
    }
    EXPECT_FALSE(CPvPRealtimeTactics::CreateItem(2000001, 1, -1)) << "not an equipment item";
}

TEST_F(TacticsRulesTest, AStoredWeaponKeepsTheOtherDefaultsAndANewArmourSetDisplacesTheWornOne) {
    constexpr int Attacker = 2000001;
    CPvPRealtimeTactics tactics;
    // The five numbers stand for preset kinds, the weapon first, and 0 leaves a kind to the hero's
    // default. So 8212002 replaces the default weapon 8211001, while 8211002, 8211003 and 8211004
    // stay.
    tactics.InitCharacterPreset({{.CharID = Attacker, .PresetIDList = {8212002, 0, 0, 0, 0}}});
    const auto worn = [&] { return IDs(tactics.GetOwnedPVPPresetEquipTempletList(Attacker)); };
    EXPECT_THAT(worn(), ElementsAre(8212002, 8211002, 8211003, 8211004));
    // The handle is kept and read again after the armour change, so the new set must reach this
    // same character object.
    const auto character = tactics.GetCharacterData(Attacker);
    ASSERT_TRUE(character);
    ASSERT_TRUE(character->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON));
    // These are item IDs, not preset IDs: a preset is turned into the items that the character
    // wears.
    EXPECT_EQ(character->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON)->Templet->ID, 10202);
    EXPECT_EQ(character->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_HELMET)->Templet->ID, 10401);

    // The calculation says what has to come off and what would be worn in the end;
    // SetPVPPresetEquip then applies that plan. m_Result is false here, where the worn armour set
    // 8211003 must give way.
    const PresetEquipResult change = tactics.CalculatePresetEquipResult(Attacker, Preset(8212007));
    EXPECT_FALSE(change.m_Result);
    EXPECT_THAT(IDs(change.m_UnEquiptList), ElementsAre(8211003));
    EXPECT_THAT(IDs(change.m_TotalEquiptList), ElementsAre(8212007, 8212002, 8211002, 8211004));
    tactics.SetPVPPresetEquip(Attacker, change);
    // The presets that stay keep their order and the new one goes to the end, whereas the plan
    // above lists it first.
    EXPECT_THAT(worn(), ElementsAre(8212002, 8211002, 8211004, 8212007));
    EXPECT_EQ(character->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_HELMET)->Templet->ID, 7300106);

    // A set worn already, or taken off without being worn, changes nothing.
    tactics.SetPVPPresetEquip(Attacker, Preset(8212007));
    tactics.UnsetPVPPresetEquip(Attacker, Preset(8211003));
    EXPECT_THAT(worn(), ElementsAre(8212002, 8211002, 8211004, 8212007));
    EXPECT_TRUE(IDs(tactics.GetOwnedPVPPresetEquipTempletList(9999999)).empty()) << "no such preset hero";
}

TEST_F(TacticsRulesTest, AnArmourSetListsTheSetOptionsThatTwoOfItsPiecesShare) {
    // Three tideglass pieces and one warden piece: the warden set is held once and is not listed.
    EXPECT_THAT(TacticsRules::SharedSetOptionIDs(Preset(8212007)->GetItemIDList()), ElementsAre(7300501));
    // An option is listed once however many pieces share it, so a whole set comes down to a single
    // ID.
    EXPECT_THAT(TacticsRules::SharedSetOptionIDs(Preset(8211003)->GetItemIDList()), ElementsAre(1));
    // Two loose items with no set option in common give an empty list.
    EXPECT_THAT(TacticsRules::SharedSetOptionIDs({10201, 10301}), ElementsAre());
}

TEST_F(TacticsRulesTest, ASaveSendsFivePresetIDsInKindOrder) {
    // The presets come in as 8211004, 8212002, 8211003 and are placed by kind. A kind without a
    // preset sends 0, so the IDs after the gap keep their places.
    EXPECT_THAT(TacticsRules::PresetSaveIDs(Presets({8211004, 8212002, 8211003})),
                ElementsAre(8212002, 0, 8211003, 8211004, 0));
    EXPECT_THAT(TacticsRules::PresetSaveIDs({}), ElementsAre(0, 0, 0, 0, 0));
}

TEST_F(TacticsRulesTest, TheAcePanelNamesTheBuffOfEachClassInTheTeamScreenAndInTheDraft) {
    using Panel = CUIPvpRealtimeTacticsPresetAceSelectResult;
    // The pair holds text keys, not translated text: the notice first, then the description of the
    // class. The flag tells the team screen from the draft.
    const auto [notice, desc] = Panel::ClassTexts(CHARACTER_CLASS_TYPE::CCT_DEFENDER, false);
    EXPECT_EQ(notice, "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_04");
    EXPECT_EQ(desc, "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DEFENDER");
    EXPECT_EQ(Panel::ClassTexts(CHARACTER_CLASS_TYPE::CCT_MAGE, true).first,
              "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_07");
    EXPECT_EQ(Panel::ClassTexts(CHARACTER_CLASS_TYPE::CCT_PRIEST, true).first,
              "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_10");
    // Without a class the notice is empty, not a key that has no text.
    EXPECT_EQ(Panel::ClassTexts(CHARACTER_CLASS_TYPE::CCT_NONE, false).first, "");
}

TEST_F(TacticsRulesTest, TheResultShowsTheSignOfTheOutcomeAndTheBandOfThePoints) {
    using Result = CUIPvpRealtimeResultWindow;
    // The arrow and the colour follow the flag, not the number: a change of 0 can point either
    // way, and -10 keeps its minus sign behind the down arrow.
    EXPECT_EQ(Result::ChangePointText(0, true), "<color=#6495ed>(▲0)</color>");
    EXPECT_EQ(Result::ChangePointText(0, false), "<color=#fa5a2c>(▼0)</color>");
    EXPECT_EQ(Result::ChangePointText(-10, false), "<color=#fa5a2c>(▼-10)</color>");
    const PvpTables& tables = PvpTables::Instance();
    // The gauge counts from the bottom of the rank's band while the text shows whole points. This
    // band starts at 100, so 280 points give 280 - 100 = 180 out of 299 - 100 = 199.
    const auto band = Result::GaugeOf(tables.GetPvpRealtimeRankTemplet(3).Get(), 280);
    EXPECT_EQ(band.Text, "280/299");
    EXPECT_FLOAT_EQ(band.Max, 199);
    EXPECT_FLOAT_EQ(band.Value, 180);
    // The top rank has no upper end to show, so its text is the points alone, with a thousands
    // separator.
    const auto top = Result::GaugeOf(tables.GetPvpRealtimeRankTemplet(1).Get(), 1500);
    EXPECT_EQ(top.Text, "1,500");
    EXPECT_FLOAT_EQ(top.Value, top.Max) << "the open-ended top shows a full gauge";
}

}  // namespace
