/*
 * Checks the team rules of a dungeon: judging a given team, building one automatically and filling
 * a deck under them. A rule maps an element, class or basic star to a count, where -1 bans the key
 * and a positive count asks for at least that many members. The tests first own heroes at chosen
 * levels, which set their strength, then write the rules and compare the judgement or the picked
 * IDs. Inventory and deck belong to the player, not to the fixture, so the fixture empties both
 * before a test.
 */
#include "data/table_test.h"
#include "features/progression/decks/dungeon_team_ban_info.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using enum CHARACTER_ELEMENT_TYPE;
using enum CHARACTER_CLASS_TYPE;

// The sample heroes: element, class and basic star.
constexpr int Kael = 2000001;     // fire attacker, 3
constexpr int Lunette = 2000002;  // light priest, 3
constexpr int Sorrel = 2000003;   // earth ranger, 2
constexpr int Brand = 2000004;    // fire defender, 2
constexpr int Nyx = 2000005;      // dark mage, 3
constexpr int Mira = 2000006;     // water ranger, 1
constexpr int Tide = 2000007;     // water defender, 3

struct BanRulesTest : TableTest {
    BanRulesTest() {
        LoadSampleTables();
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::Deck().RemoveAll();
    }

    /// Owns the character with a UID of its own; a higher level makes it stronger.
    int64_t Own(int id, int level) {
        // UIDs start at 101 and rise by one, so they cannot be mistaken for the seven-digit
        // character IDs.
        const int64_t uid = ++m_NextUID;
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = uid, .ID = id, .Level = level});
        return uid;
    }

    // Keeps the order of the team, because the tests check the order of picking as well as the
    // members.
    static std::vector<int> IDs(const CDungeonTeamBanInfo::Characters& team) {
        std::vector<int> ids;
        for (const auto& member : team) ids.push_back(member->ID());
        return ids;
    }

    CDungeonTeamBanInfo Rules;

private:
    int64_t m_NextUID = 100;
};

// Teams are lists of UIDs in which 0 is an empty slot. A failed judgement returns the rules that
// were broken, with their counts. Kael and Brand together meet the two fire members, while Lunette
// alone breaks the priest ban. The empty team breaks no ban but still lacks its fire members.
TEST_F(BanRulesTest, ABanFailsOnAnyMemberAndARequirementBelowItsCount) {
    const int64_t kael = Own(Kael, 10), brand = Own(Brand, 10), lunette = Own(Lunette, 10), nyx = Own(Nyx, 10);
    Rules.m_ElemetBanDic = {{CET_FIRE, 2}};
    Rules.m_ClassBanDic = {{CCT_PRIEST, -1}};

    struct Case {
        std::vector<int64_t> team;
        bool enabled;
        CDungeonTeamBanInfo::ElementDic elements;
        CDungeonTeamBanInfo::ClassDic classes;
    };
    const Case cases[] = {
        {{kael, lunette, 0, 0}, false, {{CET_FIRE, 2}}, {{CCT_PRIEST, -1}}},
        {{kael, brand, 0, nyx}, true, {}, {}},
        {{kael, 0, brand, lunette}, false, {}, {{CCT_PRIEST, -1}}},
        {{0, 0, 0, 0}, false, {{CET_FIRE, 2}}, {}},
    };
    for (const Case& c : cases) {
        const auto result = Rules.IsEnableBattle(c.team);
        EXPECT_EQ(result.m_bEnable, c.enabled);
        EXPECT_EQ(result.m_ElementDic, c.elements);
        EXPECT_EQ(result.m_ClassDic, c.classes);
    }
}

TEST_F(BanRulesTest, ACountOfNoneIsAlwaysMetButStillAsksTheAutomaticTeamForOneEntry) {
    Own(Mira, 30), Own(Kael, 20);
    Rules.m_BasicStarBanDic = {{3, 0}};
    // Asking for zero members with three stars is met even by a team without members.
    EXPECT_TRUE(Rules.IsEnableBattle({}).m_bEnable);
    // Both meet the entry, so the strongest comes first and the rules are complete at once.
    EXPECT_THAT(IDs(Rules.MakeTeam(false)), ElementsAre(Mira, Kael));
}

// Brand (20) and Kael (10) fill the two fire places first, the stronger one leading. Sorrel (90)
// and Nyx (70) then take the rest, and Tide (30) is left out although stronger than both fire
// heroes.
TEST_F(BanRulesTest, TheAutomaticTeamTakesTheRequiredElementFirstThenTheStrongest) {
    Own(Sorrel, 90), Own(Kael, 10), Own(Nyx, 70), Own(Brand, 20), Own(Tide, 30);
    Rules.m_ElemetBanDic = {{CET_FIRE, 2}};
    EXPECT_THAT(IDs(Rules.MakeTeam(false)), ElementsAre(Brand, Kael, Sorrel, Nyx));
}

// Nyx fills one of the two mage places and nobody can fill the other. The rule then gives way, and
// Tide (50), Mira (40) and Lunette (30) follow by strength.
TEST_F(BanRulesTest, AnUnmetRequirementIsRelaxedUntilTheStrongestFill) {
    Own(Sorrel, 10), Own(Nyx, 60), Own(Tide, 50), Own(Mira, 40), Own(Lunette, 30), Own(Kael, 20);
    Rules.m_ClassBanDic = {{CCT_MAGE, 2}};  // Nyx is the only mage.
    EXPECT_THAT(IDs(Rules.MakeTeam(false)), ElementsAre(Nyx, Tide, Mira, Lunette));
}

TEST_F(BanRulesTest, BannedAndAlreadyUsedCharactersAreNeverPicked) {
    const int64_t nyx = Own(Nyx, 60);
    Own(Kael, 50), Own(Mira, 40), Own(Lunette, 30), Own(Sorrel, 20), Own(Tide, 10);
    Rules.m_BasicStarBanDic = {{1, -1}};  // Mira
    // Used characters are listed by UID, not by character ID.
    Rules.m_AlreadyUseCharacter = std::vector<int64_t>{nyx};
    EXPECT_THAT(IDs(Rules.MakeTeam(false)), ElementsAre(Kael, Lunette, Sorrel, Tide));
}

TEST_F(BanRulesTest, WithoutCandidatesOrWithRulesNobodyMeetsTheWalkEnds) {
    EXPECT_THAT(Rules.MakeTeam(false), IsEmpty());
    // Two allowed characters, a requirement that neither meets and cannot be relaxed away.
    Own(Kael, 10), Own(Brand, 20);
    Rules.m_ElemetBanDic = {{CET_WATER, 3}};
    // Both heroes are fire, so nobody meets the water rule. The team still takes them, strongest
    // first, and ends with two members instead of searching on.
    EXPECT_THAT(IDs(Rules.MakeTeam(false)), ElementsAre(Brand, Kael));
}

// Without rules the levels 90, 70, 30 and 20 win and Kael (10) stays out. With earth banned Sorrel
// drops out and Kael is needed to reach four members.
TEST_F(BanRulesTest, TheDeckFillsItselfUnderTheRulesOrWithTheFourStrongest) {
    Own(Sorrel, 90), Own(Kael, 10), Own(Nyx, 70), Own(Brand, 20), Own(Tide, 30);
    CPlayer::Deck().CreateDeckList();
    const auto deck = CPlayer::Deck().CharacterDeckList.at(0);

    deck->AutoSetting();
    std::vector<int> ids;
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot)
        ids.push_back(deck->GetCharacterDataByIndex(slot)->ID());
    EXPECT_THAT(ids, ElementsAre(Sorrel, Nyx, Tide, Brand));

    Rules.InitElement({CET_EARTH});  // banned
    deck->AutoSetting(&Rules);
    EXPECT_EQ(deck->MemberCount(), 4);
    // A position of -1 means that the character is not in the deck.
    EXPECT_EQ(deck->GetPositionByID(Sorrel), -1);
}

TEST_F(BanRulesTest, TheFirstKeyOfEachMapOrNone) {
    EXPECT_EQ(Rules.GetElementBan(), CET_NONE);
    EXPECT_EQ(Rules.GetClassBan(), CCT_NONE);
    EXPECT_EQ(Rules.GetBasicStarBan(), 0);
    const std::vector<int> counts{1, 2};
    // Counts belong to the keys by position: ranger 1, mage 2. Without a list of counts a key gets
    // -1, a ban, as the three-star rule shows.
    Rules.InitClass({CCT_RANGER, CCT_MAGE}, &counts);
    Rules.InitBasicStar({3});
    EXPECT_EQ(Rules.GetClassBan(), CCT_RANGER);
    EXPECT_EQ(Rules.m_ClassBanDic, (CDungeonTeamBanInfo::ClassDic{{CCT_RANGER, 1}, {CCT_MAGE, 2}}));
    EXPECT_EQ(Rules.m_BasicStarBanDic, (CDungeonTeamBanInfo::BasicStarDic{{3, -1}}));
}

}  // namespace
