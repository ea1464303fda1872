/*
 * Checks the filter state itself and the static functions that apply it to character records,
 * owned characters, items, gems and auto-selection entries. The first tests cover defaults, what
 * counts as filtering, Clear, copying and the change of slot type. The engine tests load small
 * tables, build a state, let a case change it, and compare the ids or uids that come back in
 * order. Characters and items live in fixtures that empty the player's global data when they end.
 * Expected orders depend on ties keeping their input order, so the order in which rows and objects
 * are made matters.
 */
#include "ui/filters/filter_result.h"
#include "data/characters/character_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/archive/archive_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"

#include <gmock/gmock.h>

namespace {

using namespace CUIEnums;
using enum CUIEnums::UI_FILTER_CATEGORY_TYPE;
using testing::ElementsAre;

// Builds a state for each type and expects its default sort, descending, and its default focus.
// These defaults must not count as filtering, so IsFillteringNew has to compare with the defaults
// of the state's own type and not with one fixed value.
TEST(FilterResultTest, TheKindOfListChoosesTheDefaultsThatCountAsNotFiltering) {
    struct Case {
        UI_FILTER_POPUP_TYPE type;
        UI_FILTER_CATEGORY_TYPE sort, focus;
    };
    // CHARACTER_ARCHIVE starts with a focus other than FOCUS_NONE and still counts as unfiltered.
    // The type cast from 77 gets the same defaults as CHARACTER.
    const Case cases[] = {
        {UI_FILTER_POPUP_TYPE::CHARACTER, SORT_BATTLEPOWER, FOCUS_NONE},
        {UI_FILTER_POPUP_TYPE::CHARACTER_ARCHIVE, SORT_STAR_BORN, FOCUS_CHARACTER_REDDOT},
        {UI_FILTER_POPUP_TYPE::CHARACTER_DETACHMENT, SORT_LEVEL, FOCUS_NONE},
        {UI_FILTER_POPUP_TYPE::CHARACTER_EXPLORATION_RUINISLAND, SORT_SELECT_ELEMENT, FOCUS_NONE},
        {UI_FILTER_POPUP_TYPE::CHARACTER_PVPREALTIME_TACTICS, SORT_STAR_BORN, FOCUS_NONE},
        {UI_FILTER_POPUP_TYPE::EQUIP_SPECIAL, SORT_STAR, FOCUS_NONE},
        {UI_FILTER_POPUP_TYPE::EQUIP_TALISMAN, SORT_BATTLEPOWER, FOCUS_NONE},
        {UI_FILTER_POPUP_TYPE::GEM, SORT_GEM_GRADE, FOCUS_NONE},
        {UI_FILTER_POPUP_TYPE(77), SORT_BATTLEPOWER, FOCUS_NONE},
    };
    for (const Case& c : cases) {
        CFilterResult state(c.type);
        // The type is streamed as a number so that a failure names the row of the table.
        EXPECT_EQ(state.m_SortOrder, std::pair(c.sort, true)) << int(c.type);
        EXPECT_EQ(state.m_Focus, c.focus) << int(c.type);
        EXPECT_EQ(state.m_ElementSelectSet, std::set{CHARACTER_ELEMENT_TYPE::CET_NONE});
        EXPECT_EQ(state.m_EnhanceSelectSet, std::set{UI_FILTER_ENHANCE::ALL});
        EXPECT_FALSE(state.IsFillteringNew()) << int(c.type);
        state.m_SortOrder.second = false;
        EXPECT_FALSE(state.IsFillteringNew()) << "the direction alone does not count";
    }
    // The older FILTER_POPUP_TYPE has its own sort enum, and this static function gives the
    // default key for a type without building a state.
    EXPECT_EQ(CFilterResult::GetFilterSortOrder(FILTER_POPUP_TYPE::GEM_MERGE), FILTER_SORT_ORDER::PHASE);
    EXPECT_EQ(CFilterResult::GetFilterSortOrder(FILTER_POPUP_TYPE::AUTOSELECT), FILTER_SORT_ORDER::STAR);
    EXPECT_EQ(CFilterResult::GetFilterSortOrder(FILTER_POPUP_TYPE::DETACHMENT), FILTER_SORT_ORDER::LEVEL);
}

// Applies one change at a time to a fresh CHARACTER state and checks whether IsFillteringNew
// notices it.
TEST(FilterResultTest, WhatCountsAsFiltering) {
    // Inserting a class leaves the neutral value in the set, so nothing is filtered, while
    // assigning a set without it does filter. An empty set does not filter either. The sort key,
    // the sort stat and the focus count, but the favoured element and the older HashStar do not.
    const std::pair<std::function<void(CFilterResult&)>, bool> cases[] = {
        {[](CFilterResult& s) { s.m_ClassSelectSet.insert(CHARACTER_CLASS_TYPE::CCT_MAGE); }, false},
        {[](CFilterResult& s) { s.m_ClassSelectSet = {CHARACTER_CLASS_TYPE::CCT_MAGE}; }, true},
        {[](CFilterResult& s) { s.m_EnhanceSelectSet = {UI_FILTER_ENHANCE::ENHANCE_0}; }, true},
        {[](CFilterResult& s) { s.m_GemGradeSet.clear(); }, false},
        {[](CFilterResult& s) { s.m_SortOrder = {SORT_LEVEL, true}; }, true},
        {[](CFilterResult& s) { s.m_SelectedSortStatOption = UI_FILTER_STAT_OPTION::DEF_ADD; }, true},
        {[](CFilterResult& s) { s.m_Focus = FOCUS_CHARACTER_ASSIGNED; }, true},
        {[](CFilterResult& s) { s.m_SelecteCharElement = CHARACTER_ELEMENT_TYPE::CET_DARK; }, false},
        {[](CFilterResult& s) { s.HashStar = {3}; }, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CFilterResult state(UI_FILTER_POPUP_TYPE::CHARACTER);
        cases[i].first(state);
        EXPECT_EQ(state.IsFillteringNew(), cases[i].second) << "case " << i;
    }
    // A state built without a type, or with the older type enum, starts out unfiltered too.
    EXPECT_FALSE(CFilterResult().IsFillteringNew());
    EXPECT_FALSE(CFilterResult(FILTER_POPUP_TYPE::ITEM).IsFillteringNew());
}

TEST(FilterResultTest, ClearKeepsTheKindsOfListAndTheFavouredElement) {
    // The archive type is used because its default focus is not FOCUS_NONE: Clear can restore
    // FOCUS_CHARACTER_REDDOT only if it still knows the type.
    CFilterResult archive(UI_FILTER_POPUP_TYPE::CHARACTER_ARCHIVE);
    archive.m_Focus = FOCUS_CHARACTER_OBTAINED;
    archive.m_StarBornSelectSet = {UI_FILTER_STAR::STAR_3};
    archive.HashStar = {2};
    archive.StarSelectList = {0, 1};
    archive.Clear();
    EXPECT_EQ(archive.m_Focus, FOCUS_CHARACTER_REDDOT);
    EXPECT_EQ(archive.m_StarBornSelectSet, std::set{UI_FILTER_STAR::ALL});
    // The older collections go back to empty, whereas the newer sets go back to holding ALL.
    EXPECT_TRUE(archive.HashStar.empty() && archive.StarSelectList.empty());
    EXPECT_FALSE(archive.IsFillteringNew());

    CFilterResult ruins(CFilterResultDataBuilder()
                            .SetUIFilterPopupType(UI_FILTER_POPUP_TYPE::CHARACTER_EXPLORATION_RUINISLAND)
                            .SetSelectedElement(CHARACTER_ELEMENT_TYPE::CET_WATER)
                            .Build());
    // Both halves of the pair differ from the default, so Clear has to restore the key and the
    // direction.
    ruins.m_SortOrder = {SORT_STAR, false};
    ruins.Clear();
    EXPECT_EQ(ruins.m_SortOrder, std::pair(SORT_SELECT_ELEMENT, true));
    // The default sort here is SORT_SELECT_ELEMENT, which orders by this element, so Clear keeps
    // the element along with the type.
    EXPECT_EQ(ruins.m_SelecteCharElement, CHARACTER_ELEMENT_TYPE::CET_WATER);

    // A state built from the older enum is checked through SortOrder, a separate field from
    // m_SortOrder, and Clear brings back that type's default as well.
    CFilterResult older(FILTER_POPUP_TYPE::DETACHMENT);
    older.SortOrder = {FILTER_SORT_ORDER::GET, false};
    older.Clear();
    EXPECT_EQ(older.SortOrder, std::pair(FILTER_SORT_ORDER::LEVEL, true));
}

TEST(FilterResultTest, ACopySharesNothing) {
    CFilterResult original(UI_FILTER_POPUP_TYPE::EQUIP_ALL);
    original.HashSetID = {4};
    CFilterResult copy(original);
    copy.m_ItemSetSelectSet = {UI_FILTER_SET::VAMPIRIC};
    // Inserting changes the set in place, so a set shared by the two states would show the 5 in
    // the original.
    copy.HashSetID.insert(5);
    EXPECT_EQ(original.m_ItemSetSelectSet, std::set{UI_FILTER_SET::ALL});
    EXPECT_EQ(original.HashSetID, std::set{4});
}

// ClearSetOptionFilter gets the new slot type and drops choices that have no meaning there. Each
// row starts from the same fully chosen state and lists what is left.
TEST(FilterResultTest, MovingToAnotherSlotTypeDropsWhatDoesNotApply) {
    // Returns a new state by value on each call, with all the fields under test set to something
    // other than their defaults, so that a dropped choice can be told from one never made.
    const auto chosen = [] {
        CFilterResult state(UI_FILTER_POPUP_TYPE::EQUIP_ALL);
        state.m_ItemBattleOptionSelectSet = {CHARACTER_CLASS_TYPE::CCT_MAGE};
        state.m_IteOopartsOptionSelectSet = {UI_FILTER_OOPARTS_OPTION::BT_CP_CHARGE};
        state.m_ItemSetSelectSet = {UI_FILTER_SET::ATK};
        state.m_ItemStatMainOptionSelectSet = {UI_FILTER_STAT_OPTION::HP_ADD};
        state.m_SortOrder = {SORT_OPTION, false};
        state.m_SelectedSortStatOption = UI_FILTER_STAT_OPTION::DEF_ADD;
        state.HashSetID = {1};
        state.HashLevel = {2};
        return state;
    };
    struct Case {
        ITEM_SUB_TYPE subType;
        bool classKept, oopartsKept, setKept, mainKept, sortKept, hashSetKept, hashLevelKept;
    };
    // Armour loses the class and ooparts options but keeps its sets, and a weapon keeps the class
    // options and loses the sets. Exclusive equipment keeps none of the choices, and ooparts keep
    // their own option alone. ITS_EQUIP_BEGIN keeps everything here except HashSetID.
    const Case cases[] = {
        {ITEM_SUB_TYPE::ITS_EQUIP_ARMOR, false, false, true, true, true, true, true},
        {ITEM_SUB_TYPE::ITS_EQUIP_WEAPON, true, false, false, true, true, false, true},
        {ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE, false, false, false, false, false, false, false},
        {ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS, false, true, false, false, false, false, false},
        {ITEM_SUB_TYPE::ITS_EQUIP_BEGIN, true, true, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        CFilterResult state = chosen();
        state.ClearSetOptionFilter(c.subType);
        const int sub = int(c.subType);
        EXPECT_EQ(state.m_ItemBattleOptionSelectSet.contains(CHARACTER_CLASS_TYPE::CCT_MAGE), c.classKept) << sub;
        EXPECT_EQ(state.m_IteOopartsOptionSelectSet.contains(UI_FILTER_OOPARTS_OPTION::BT_CP_CHARGE), c.oopartsKept)
            << sub;
        EXPECT_EQ(state.m_ItemSetSelectSet.contains(UI_FILTER_SET::ATK), c.setKept) << sub;
        EXPECT_EQ(state.m_ItemStatMainOptionSelectSet.contains(UI_FILTER_STAT_OPTION::HP_ADD), c.mainKept) << sub;
        // The whole pair is compared, so a kept sort must also keep its ascending direction.
        EXPECT_EQ(state.m_SortOrder == std::pair(SORT_OPTION, false), c.sortKept) << sub;
        // A dropped sort becomes SORT_STAR descending, so the chosen false direction goes with it.
        if (!c.sortKept) EXPECT_EQ(state.m_SortOrder, std::pair(SORT_STAR, true));
        EXPECT_EQ(!state.HashSetID.empty(), c.hashSetKept) << sub;
        EXPECT_EQ(!state.HashLevel.empty(), c.hashLevelKept) << sub;
    }
}

/// Records: 1 fire attacker born with 3 stars, a starter; 2 water mage born with 5, a striker; 3 water defender born
/// with 0 and no chain; 4 fire priest born with 5, a finisher.
class CharacterEngineTest : public TableTest {
protected:
    // Three tables work together for the chain filter: a chain row has the same ID as its
    // character and names a buff by BuffID, and that buff's BuffCreateType tells the part played
    // in the chain. Character 3 has no chain row. The tables must be loaded before the records are
    // fetched from them.
    CharacterEngineTest() {
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(
            <Row ID="1" NameID="N1" Class="CCT_ATTACKER" Element="CET_FIRE" BasicStar="3"/>
            <Row ID="2" NameID="N2" Class="CCT_MAGE" Element="CET_WATER" BasicStar="5"/>
            <Row ID="3" NameID="N3" Class="CCT_DEFENDER" Element="CET_WATER" BasicStar="0"/>
            <Row ID="4" NameID="N4" Class="CCT_PRIEST" Element="CET_FIRE" BasicStar="5"/>)");
        LoadRows(TEMPLET_TYPE::BuffTemplet, R"(
            <Row ID="1" BuffID="open" Level="1" BuffCreateType="CHAIN_STARTER_START"/>
            <Row ID="2" BuffID="strike" Level="1" BuffCreateType="CHAIN_STRIKER_FINISH"/>
            <Row ID="3" BuffID="close" Level="1" BuffCreateType="CHAIN_FINISHER_FINISH"/>)");
        LoadRows(TEMPLET_TYPE::ChainCombinationTemplet, R"(
            <Row ID="1" ShowBuffID="open"/> <Row ID="2" ShowBuffID="strike"/> <Row ID="4" ShowBuffID="close"/>)");
        for (int id = 1; id <= 4; ++id) Records.push_back(CharacterTables::Instance().GetCharacterTemplet(id));
        State = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::CHARACTER_ARCHIVE);
        // The archive type's own default focus is replaced, so that the expected orders come from
        // the sort alone.
        State->m_Focus = FOCUS_NONE;
    }

    // The player's data is global, so characters and decks made by one test must not reach the
    // next.
    ~CharacterEngineTest() override { CPlayer::RemoveAll(); }

    // Runs State over Records and returns the IDs in the order the filter gives them, so that one
    // comparison covers both the choice and the sort.
    std::vector<int> Passed() const {
        std::vector<int> ids;
        for (const auto& record : CFilterResult::GetFilterCharacterTempletData(State, Records))
            ids.push_back(record->ID);
        return ids;
    }

    std::vector<Row<CCharacterTemplet>> Records;
    Shared<CFilterResult> State;
};

// Values within one category are alternatives, while separate categories must all be met. Each
// case also fixes the order, which by default is the star at birth, descending.
TEST_F(CharacterEngineTest, RecordsPassEveryActiveCategory) {
    struct Case {
        std::function<void(CFilterResult&)> choose;
        std::vector<int> passed;
    };
    // Birth stars of 3, 5, 0 and 5 give 2, 4, 1, 3, with 2 before 4 because ties keep their input
    // order. Choosing STAR_5 in m_StarBornSelectSet also lets record 3 through with its 0 stars,
    // but m_StarSelectSet does not. FREEDOM passes record 3, which has no chain, and also the
    // striker, record 2. An item grade means nothing for a character, so that sort leaves the
    // input order.
    const Case cases[] = {
        {[](CFilterResult&) {}, {2, 4, 1, 3}},
        {[](CFilterResult& s) { s.m_ElementSelectSet = {CHARACTER_ELEMENT_TYPE::CET_WATER}; }, {2, 3}},
        {[](CFilterResult& s) { s.m_ElementSelectSet.insert(CHARACTER_ELEMENT_TYPE::CET_WATER); }, {2, 4, 1, 3}},
        {[](CFilterResult& s) { s.m_StarBornSelectSet = {UI_FILTER_STAR::STAR_5}; }, {2, 4, 3}},
        {[](CFilterResult& s) { s.m_StarSelectSet = {UI_FILTER_STAR::STAR_5}; }, {2, 4}},
        {[](CFilterResult& s) { s.m_ChainSelectSet = {UI_FILTER_CHAIN::FREEDOM}; }, {2, 3}},
        {[](CFilterResult& s) { s.m_ChainSelectSet = {UI_FILTER_CHAIN::STARTER, UI_FILTER_CHAIN::FINISHER}; }, {4, 1}},
        {[](CFilterResult& s) {
             // Records 2 and 4 meet the class choice, but of these only 4 is fire.
             s.m_ClassSelectSet = {CHARACTER_CLASS_TYPE::CCT_MAGE, CHARACTER_CLASS_TYPE::CCT_PRIEST};
             s.m_ElementSelectSet = {CHARACTER_ELEMENT_TYPE::CET_FIRE};
         },
         {4}},
        {[](CFilterResult& s) { s.m_SortOrder = {SORT_STAR_BORN, false}; }, {3, 1, 2, 4}},
        {[](CFilterResult& s) { s.m_SortOrder = {SORT_ITEM_GRADE, false}; }, {1, 2, 3, 4}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The cases write into the state, so each one gets a new state instead of the choices left
        // by the case before.
        State = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::CHARACTER_ARCHIVE);
        State->m_Focus = FOCUS_NONE;
        cases[i].choose(*State);
        EXPECT_EQ(Passed(), cases[i].passed) << "case " << i;
    }
    // A null state gives an empty result, not the unfiltered list.
    EXPECT_TRUE(CFilterResult::GetFilterCharacterTempletData(nullptr, Records).empty());
}

// Checks that a focus moves matching characters to the front without removing the others, that the
// sort then works inside both groups, and that equal keys keep their input order.
TEST_F(CharacterEngineTest, OwnedCharactersAreFocusedThenSortedStably) {
    CPlayer::RemoveAll();
    std::vector<Shared<CCharacterData>> owned;
    // Pairs of character ID and level. The uids run from 10 in this order, so uid 14 is a second
    // character with ID 1, at level 50.
    const std::pair<int, int> made[] = {{1, 30}, {2, 50}, {3, 30}, {4, 10}, {1, 50}};
    for (int i = 0; i < int(std::size(made)); ++i)
        owned.push_back(
            MakeShared<CCharacterData>(CharacterSetup{.UID = 10 + i, .ID = made[i].first, .Level = made[i].second}));
    CPlayer::Deck().CreateDeckList();
    // The first deck holds uids 12 and 14. The entries 0 and -1 match no owned character.
    // CreateDeckList has to run first, since front needs a deck to return.
    CPlayer::Deck().CharacterDeckList.front()->MemberList = {12, 0, 14, -1, 0};

    // Applies one change to a new CHARACTER state and returns the uids in filtered order. Uids are
    // used because the ID 1 occurs twice.
    const auto order = [&](auto change) {
        auto state = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::CHARACTER);
        change(*state);
        std::vector<int64_t> uids;
        for (const auto& c : CFilterResult::GetFilterCharacterData(state, owned)) uids.push_back(c->UID);
        return uids;
    };
    // The levels by uid are 30, 50, 30, 10 and 50, so 11 and 14 tie at 50, and 10 and 12 tie at
    // 30.
    EXPECT_THAT(order([](CFilterResult& s) { s.m_SortOrder = {SORT_LEVEL, true}; }), ElementsAre(11, 14, 10, 12, 13));
    // Ascending is not the descending list reversed: the groups change places, but 10 still
    // precedes 12 and 11 still precedes 14.
    EXPECT_THAT(order([](CFilterResult& s) { s.m_SortOrder = {SORT_LEVEL, false}; }), ElementsAre(13, 10, 12, 11, 14));
    // The assigned pair leads, with 14 at level 50 before 12 at level 30, and the remaining three
    // follow in the same descending order.
    EXPECT_THAT(order([](CFilterResult& s) {
                    s.m_Focus = FOCUS_CHARACTER_ASSIGNED;
                    s.m_SortOrder = {SORT_LEVEL, true};
                }),
                ElementsAre(14, 12, 11, 10, 13));
    // With a key that does not apply to characters, the focus is still applied and both groups
    // keep their input order.
    EXPECT_THAT(order([](CFilterResult& s) {
                    s.m_Focus = FOCUS_CHARACTER_ASSIGNED;
                    s.m_SortOrder = {SORT_ITEM_GRADE, true};
                }),
                ElementsAre(12, 14, 10, 11, 13));
    // Water characters 11 and 12 come first when descending. Ascending, in the next case, puts
    // them last, and the order inside each group stays the same.
    EXPECT_THAT(order([](CFilterResult& s) {
                    s.m_SortOrder = {SORT_SELECT_ELEMENT, true};
                    s.m_SelecteCharElement = CHARACTER_ELEMENT_TYPE::CET_WATER;
                }),
                ElementsAre(11, 12, 10, 13, 14));
    EXPECT_THAT(order([](CFilterResult& s) {
                    s.m_SortOrder = {SORT_SELECT_ELEMENT, false};
                    s.m_SelecteCharElement = CHARACTER_ELEMENT_TYPE::CET_WATER;
                }),
                ElementsAre(10, 13, 14, 11, 12));
    EXPECT_THAT(order([](CFilterResult& s) { s.m_ChainSelectSet = {UI_FILTER_CHAIN::FREEDOM}; }), ElementsAre(11, 12));
    // All five count as owned, so this focus moves nobody, and the result is the sort by birth
    // stars: 5, 5, 3, 3, 0.
    EXPECT_THAT(order([](CFilterResult& s) {
                    s.m_Focus = FOCUS_CHARACTER_OBTAINED;
                    s.m_SortOrder = {SORT_STAR_BORN, true};
                }),
                ElementsAre(11, 13, 10, 14, 12));
}

// For this key the sort direction changes how the focus weighs in. Descending keeps the assigned
// characters in front, while ascending lets the growth count decide and leaves the focus to settle
// ties.
TEST_F(CharacterEngineTest, GrowthGoalKeepsTheFocusFirstOnlyWhenDescending) {
    LoadRows(TEMPLET_TYPE::ArchiveCharacterTemplet, R"(
        <Row ID="1" CharacterID="1" ArchiveCharacterType="ACT_STAR_3"/>
        <Row ID="2" CharacterID="1" ArchiveCharacterType="ACT_STAR_4"/>
        <Row ID="3" CharacterID="4" ArchiveCharacterType="ACT_STAR_3"/>
        <Row ID="4" CharacterID="4" ArchiveCharacterType="ACT_STAR_4"/>)");
    // Two rewards for character 1 and one for character 4 make growth counts of 2 and 1.
    // Characters 2 and 3 have none.
    CArchiveManager::Instance().SetArchiveCharacterReward(1, 0);
    CArchiveManager::Instance().SetArchiveCharacterReward(1, 1);
    CArchiveManager::Instance().SetArchiveCharacterReward(4, 0);
    CPlayer::RemoveAll();
    std::vector<Shared<CCharacterData>> owned;
    for (const int id : {1, 2, 3, 4, 1})
        owned.push_back(MakeShared<CCharacterData>(CharacterSetup{.UID = 10 + int(owned.size()), .ID = id}));
    CPlayer::Deck().CreateDeckList();
    // Uid 12 has a count of 0 and uid 14 a count of 2, so the focused pair sits at both ends of
    // the count.
    CPlayer::Deck().CharacterDeckList.front()->MemberList = {12, 14};

    const auto order = [&](bool descending) {
        auto state = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::CHARACTER);
        state->m_Focus = FOCUS_CHARACTER_ASSIGNED;
        state->m_SortOrder = {SORT_GROWTH_GOAL, descending};
        std::vector<int64_t> uids;
        for (const auto& c : CFilterResult::GetFilterCharacterData(state, owned)) uids.push_back(c->UID);
        return uids;
    };
    // Growth counts by uid: 10 and 14 two, 13 one, 11 and 12 none.
    EXPECT_THAT(order(true), ElementsAre(14, 12, 10, 13, 11));
    // The counts now run 0, 0, 1, 2, 2 across the whole list. The assigned 12 comes before 11 and
    // the assigned 14 before 10, since the focus still orders equal counts.
    EXPECT_THAT(order(false), ElementsAre(12, 11, 13, 14, 10));

    // Records keep the focus in both directions.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 50, .ID = 4});
    // Of the characters made in this test, uid 50 with ID 4 is the one created in the player's
    // inventory, so record 4 is the obtained one.
    State->m_Focus = FOCUS_CHARACTER_OBTAINED;
    State->m_SortOrder = {SORT_GROWTH_GOAL, false};
    // Record 4 leads although its count is 1 and the sort is ascending. The others follow by their
    // counts of 0, 0 and 2.
    EXPECT_EQ(Passed(), (std::vector<int>{4, 2, 3, 1}));
    // The archive manager is a single shared instance, so it is released here and its rewards do
    // not carry over.
    CArchiveManager::Instance().Release();
}

/// Items: 1 a normal one-star weapon, 2 a rare three-star armour of set 4, 3 a unique three-star helmet, 4 a rare
/// three-star armour of set 2, each with the options that a case needs.
class ItemEngineTest : public TableTest {
protected:
    // Items get UIDs 101 to 104 in the order of their IDs. The option rows cover one HP stat with
    // OAT_NONE, one with OAT_RATE and a DEF stat with OAT_ADD, so a match depends on the applying
    // type as well as the stat.
    ItemEngineTest() {
        LoadRows(TEMPLET_TYPE::ItemTemplet, R"(
            <Row ID="1" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON" ItemGrade="IG_NORMAL" BasicStar="1"/>
            <Row ID="2" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_ARMOR" ItemGrade="IG_RARE" BasicStar="3" SetOptionID="4"/>
            <Row ID="3" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_HELMET" ItemGrade="IG_UNIQUE" BasicStar="3"/>
            <Row ID="4" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_ARMOR" ItemGrade="IG_RARE" BasicStar="3" SetOptionID="2"/>)");
        LoadRows(TEMPLET_TYPE::ItemOptionTemplet, R"(
            <Row ID="9" StatType="ST_HP" ApplyingType="OAT_NONE"/>
            <Row ID="10" StatType="ST_HP" ApplyingType="OAT_RATE"/>
            <Row ID="11" StatType="ST_DEF" ApplyingType="OAT_ADD"/>)");
        for (int id = 1; id <= 4; ++id) {
            Items.push_back(MakeShared<CItem>(id, 1));
            Items.back()->UID = 100 + id;
        }
    }

    ~ItemEngineTest() override { CPlayer::RemoveAll(); }

    // The value is written directly after construction, so the option sort compares exactly the
    // number given by the test.
    Shared<CItemSubOptionData> SubOption(int id, int value) {
        auto option = MakeShared<CItemSubOptionData>(id, 0, 0);
        option->m_OptionValue = value;
        return option;
    }

    // Runs one changed EQUIP_ALL state over Items and returns the item IDs in filtered order. The
    // state is new on each call, but Items is shared, so changes to the items last for the rest of
    // the test.
    std::vector<int> Passed(const std::function<void(CFilterResult&)>& choose) const {
        auto state = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::EQUIP_ALL);
        choose(*state);
        std::vector<int> ids;
        for (const auto& item : CFilterResult::GetFilterItemData(state, Items)) ids.push_back(item->ID());
        return ids;
    }

    std::vector<Shared<CItem>> Items;
};

// Ties under the chosen key are settled by further keys. By default the three-star items come
// before item 1, the unique item 3 leads them, and 4 comes before 2, which has the same star and
// grade.
TEST_F(ItemEngineTest, EquipmentIsNarrowedAndSortedByTheChosenKeyThenTheFixedOnes) {
    Items[1]->m_SubOptionList = {SubOption(11, 50)};
    Items[3]->m_SubOptionList = {SubOption(10, 7), SubOption(11, 80)};
    Items[2]->m_MainOptionList = {MakeShared<CItemMainOption>(10, 1.0f, 1.0f)};
    // The 900 belongs to an HP option with OAT_NONE. It does not lift item 1 in either option sort
    // below.
    Items[0]->m_SubOptionList = {SubOption(9, 900)};
    struct Case {
        std::function<void(CFilterResult&)> choose;
        std::vector<int> passed;
    };
    // Sorting by DEF_ADD gives 80, then 50, then the items without that option in their usual
    // order. SORT_OPTION with no stat chosen falls back to that usual order completely. A focus
    // removes items here, whereas for characters it moves them forward.
    const Case cases[] = {
        {[](CFilterResult&) {}, {3, 4, 2, 1}},
        {[](CFilterResult& s) { s.m_SortOrder = {SORT_STAR, false}; }, {1, 2, 4, 3}},
        {[](CFilterResult& s) { s.m_SortOrder = {SORT_GET, true}; }, {4, 3, 2, 1}},
        {[](CFilterResult& s) { s.m_SortOrder = {SORT_BATTLEPOWER, true}; }, {3, 4, 2, 1}},
        {[](CFilterResult& s) {
             s.m_SortOrder = {SORT_OPTION, true};
             s.m_SelectedSortStatOption = UI_FILTER_STAT_OPTION::DEF_ADD;
         },
         {4, 2, 3, 1}},
        {[](CFilterResult& s) { s.m_SortOrder = {SORT_OPTION, true}; }, {3, 4, 2, 1}},
        {[](CFilterResult& s) { s.m_ItemGradeSelectSet = {UI_FILTER_ITEM_GRADE::RARE}; }, {4, 2}},
        {[](CFilterResult& s) { s.m_StarSelectSet = {UI_FILTER_STAR::STAR_1, UI_FILTER_STAR::STAR_2}; }, {1}},
        {[](CFilterResult& s) { s.m_ItemStatSubOptionSelectSet = {UI_FILTER_STAT_OPTION::DEF_ADD}; }, {4, 2}},
        {[](CFilterResult& s) { s.m_ItemStatMainOptionSelectSet = {UI_FILTER_STAT_OPTION::HP_RATE}; }, {3}},
        {[](CFilterResult& s) { s.m_ItemSetSelectSet = {UI_FILTER_SET(4)}; }, {2}},
        {[](CFilterResult& s) { s.m_IteOopartsOptionSelectSet = {UI_FILTER_OOPARTS_OPTION::BT_AP_CHARGE}; }, {}},
        {[](CFilterResult& s) { s.m_ItemOopartsTeamOptionSelectSet = {UI_FILTER_STAT_OPTION::ATK_ADD}; }, {}},
        {[](CFilterResult& s) { s.m_Focus = FOCUS_EXCLUDINGEQUIPMENT; }, {4, 2, 1}},
        {[](CFilterResult& s) { s.m_Focus = FOCUS_SINGULARITY; }, {1}},
    };
    // Item 3 is now worn by a character, so FOCUS_EXCLUDINGEQUIPMENT leaves it out, and item 1
    // becomes the one that FOCUS_SINGULARITY finds.
    Items[2]->CharacterUID = 5;
    Items[0]->SingularityStep = 1;
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Passed(cases[i].choose), cases[i].passed) << "case " << i;

    Items[0]->IsNew = true;
    // Without the flag, item 1 with its single star comes last in this order.
    EXPECT_EQ(Passed([](CFilterResult&) {}), (std::vector{1, 3, 4, 2})) << "a new item leads in either direction";
    EXPECT_EQ(Passed([](CFilterResult& s) { s.m_SortOrder = {SORT_STAR, false}; }), (std::vector{1, 2, 4, 3}));
    EXPECT_TRUE(CFilterResult::GetFilterItemData(nullptr, Items).empty());
}

// The gem function uses the star of the item as its grade: in descending order items 2, 3 and 4
// tie at 3 and keep their input order, although item 3 has a higher ItemGrade. A new item gets no
// lead, and any other sort key, such as SORT_STAR, leaves the input order.
TEST_F(ItemEngineTest, GemsSortByGradeAlone) {
    Items[0]->IsNew = true;
    const auto gems = [&](auto choose) {
        auto state = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::GEM);
        choose(*state);
        std::vector<int> ids;
        for (const auto& gem : CFilterResult::GetFilterGemItemData(state, Items)) ids.push_back(gem->ID());
        return ids;
    };
    EXPECT_THAT(gems([](CFilterResult&) {}), ElementsAre(2, 3, 4, 1));
    EXPECT_THAT(gems([](CFilterResult& s) { s.m_SortOrder.second = false; }), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(gems([](CFilterResult& s) { s.m_SortOrder = {SORT_STAR, true}; }), ElementsAre(1, 2, 3, 4));
    // GRADE_1 finds item 1, whose BasicStar is 1.
    EXPECT_THAT(gems([](CFilterResult& s) { s.m_GemGradeSet = {UI_FILTER_GEM_GRADE::GRADE_1}; }), ElementsAre(1));
}

// Entries name items by uid and carry a mode. Selling and dissolving each need the item's own
// permission and an item that is not locked, and the state's filters are applied on top.
TEST_F(ItemEngineTest, AutoSelectionTakesOnlyFreeItemsThatMayGo) {
    // The items are loaded again with permissions. Item 3 has CanDissolve but no CanSell, which
    // separates the two modes.
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(
        <Row ID="1" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON" ItemGrade="IG_NORMAL" BasicStar="1" CanSell="true" CanDissolve="true"/>
        <Row ID="2" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_ARMOR" ItemGrade="IG_RARE" BasicStar="3" CanSell="true" CanDissolve="true"/>
        <Row ID="3" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_HELMET" ItemGrade="IG_UNIQUE" BasicStar="3" CanDissolve="true"/>)");
    CPlayer::RemoveAll();
    auto& inventory = CPlayer::ItemInventory();
    inventory.CreateItem(WSItemData{.ItemUID = 1, .ItemID = 1, .Quantity = 1});
    inventory.CreateItem(WSItemData{.ItemUID = 2, .ItemID = 2, .Quantity = 1});
    inventory.CreateItem(WSItemData{.ItemUID = 3, .ItemID = 3, .Quantity = 1});
    // A second piece of item 2, so that uid 2 and uid 4 differ in the lock and not in the
    // template.
    inventory.CreateItem(WSItemData{.ItemUID = 4, .ItemID = 2, .Quantity = 1, .IsLock = true});
    // Level 3 lies just outside the ENHANCE_0 to ENHANCE_2 choice used below.
    inventory.GetItem(2)->EnchantLevel = 3;

    using State = CInventoryItem::INVENTORY_STATE;
    const auto chosen = [](State mode, auto choose) {
        auto state = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::AUTO_SELECT);
        choose(*state);
        std::vector<CInventoryItem> entries;
        // No item was created with uid 5, so this entry has to be dropped and not looked up
        // further.
        for (int64_t uid = 1; uid <= 5; ++uid) entries.push_back({uid, mode});
        std::vector<int64_t> uids;
        for (const auto& entry : CFilterResult::GetFilterAutoSelectItem(state, entries)) uids.push_back(entry.ItemUID);
        return uids;
    };
    const auto nothing = [](CFilterResult&) {};
    // Uid 3 may not be sold, and uid 4 is locked.
    EXPECT_THAT(chosen(State::SELL, nothing), ElementsAre(1, 2));
    EXPECT_THAT(chosen(State::DISSOLVE, nothing), ElementsAre(1, 2, 3));
    // Uid 2 is dropped for its enchant level of 3, while uids 1 and 3 were never enchanted and
    // match ENHANCE_0.
    EXPECT_THAT(chosen(State::DISSOLVE,
                       [](CFilterResult& s) {
                           s.m_EnhanceSelectSet = {UI_FILTER_ENHANCE::ENHANCE_0, UI_FILTER_ENHANCE::ENHANCE_1,
                                                   UI_FILTER_ENHANCE::ENHANCE_2};
                       }),
                ElementsAre(1, 3));
    EXPECT_THAT(chosen(State::DEFAULT, [](CFilterResult& s) { s.m_StarSelectSet = {UI_FILTER_STAR::STAR_3}; }),
                ElementsAre(2, 3, 4))
        << "outside selling and dissolving a locked item may be chosen";
    EXPECT_THAT(
        chosen(State::DEFAULT, [](CFilterResult& s) { s.m_ItemGradeSelectSet = {UI_FILTER_ITEM_GRADE::UNIQUE}; }),
        ElementsAre(3));
}

}  // namespace
