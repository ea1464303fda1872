/*
 * Sends hero growth requests to the server and checks what the account holds after a success and
 * after a refusal. The fixture puts the account into one named state and loads it, so each of its
 * tests starts from the same heroes and items. Tests choose heroes by their place in the
 * inventory: the first stands at its level cap, the second below its own. Requests that should
 * pass go through Send, forged ones through ExpectRefused, and results are read back from the
 * CPlayer inventories.
 */
#include "data/characters/character_tables.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player_queries.h"
#include "server/population.h"
#include "server/server_test.h"

namespace {

struct CharactersServerTest : ServerTest {
    CharactersServerTest() {
        // The state has to be set before the load, because the tests read the heroes and items
        // that the load brings in.
        Local.PutInState(CPlayer::UserUID(), "character-heroes");
        LoadAccount();
    }

    /// Sends a request that must be refused, and answers the message that the player is shown.
    template <class R>
    void ExpectRefused(R request) {
        const auto answer = CNetwork::Request(std::move(request));
        // A failed ASSERT here leaves only this helper; the calling test goes on with its next
        // line.
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        // Pressing comes after the wait, since a prompt that appears later would stay open. The
        // result of the wait is dropped, so a refusal without a prompt does not fail here.
        Screen->PressAll(true);
        TakeError("");
    }

    // Dereferences begin() unchecked, so the account must hold at least one hero.
    static Shared<CCharacterData> FirstHero() { return CPlayer::CharacterInventory().Datas.begin()->second; }
    // Looks up by the item's table ID, not by the UID of a stack. The result can be null, so a
    // test checks it or relies on the state to hold the item.
    static Shared<CItem> Held(int itemID) { return CPlayer::ItemInventory().GetItemFromTempleteID(itemID); }
    // Walks the table in its own order and returns the first hero missing from the inventory, or 0
    // when none is missing. After a summon the same call therefore gives a different hero.
    static int NotOwnedHero() {
        for (const auto& record : CharacterTables::Instance().GetPlayerableCharacters())
            if (!CPlayer::CharacterInventory().GetCharacterByID(record->ID)) return record->ID;
        return 0;
    }
};

TEST_F(CharactersServerTest, ForgedGrowthRequestsAreRefusedAndChangeNothing) {
    const auto hero = FirstHero();
    const auto material = Held(21001);
    ASSERT_TRUE(hero && material);
    // Copied as a number, so the check at the end compares with the count from before the
    // requests.
    const int held = material->Quantity;

    CWebREQ_CharacterLevelup tooMany;
    tooMany.CharUID = Format("{0}", hero->UID);
    tooMany.ItemList.emplace_back(material->UID, held + 1);
    ExpectRefused(tooMany);
    // The same stack in two lines whose sum passes the largest count.
    tooMany.ItemList.assign(2, WSItemSimpleData(material->UID, INT_MAX));
    // 2147483647 twice is 4294967294, which a 32-bit signed sum cannot hold; wrapped, it would be
    // -2 and look affordable.
    ExpectRefused(tooMany);

    CWebREQ_CharacterLevelup notMaterial;  // the recall item gives no experience
    notMaterial.CharUID = Format("{0}", hero->UID);
    notMaterial.ItemList.emplace_back(Held(7100003)->UID, 1);
    ExpectRefused(notMaterial);

    CWebREQ_CharacterLevelup anotherAccounts;  // a UID that this account does not hold
    anotherAccounts.CharUID = "987654321";
    anotherAccounts.ItemList.emplace_back(material->UID, 1);
    ExpectRefused(anotherAccounts);

    CWebREQ_CharacterSummon owned;
    // The hero is already in the inventory, so summoning it again must fail.
    owned.CharID = hero->ID();
    ExpectRefused(owned);

    CWebREQ_CharacterLevelExtend belowCap;  // only the first hero stands at its cap
    belowCap.CharUID = std::next(CPlayer::CharacterInventory().Datas.begin())->second->UID;
    ExpectRefused(belowCap);

    EXPECT_EQ(Held(21001)->Quantity, held);
    ExpectAgreement();
}

TEST_F(CharactersServerTest, SummoningPaysThePiecesAndAHeroWithTooFewIsRefused) {
    const int summonable = NotOwnedHero();
    ASSERT_NE(summonable, 0);
    const int pieces = CPlayer::CharacterInventory().GetPieceCount(summonable);
    // A precondition of the state: the first hero not owned must have enough pieces, or the
    // request below would prove nothing.
    ASSERT_TRUE(CPlayer::IsCharacterRecruit(summonable)) << pieces << " pieces";

    CWebREQ_CharacterSummon summon;
    summon.CharID = summonable;
    ASSERT_TRUE(Send(summon));
    EXPECT_TRUE(CPlayer::CharacterInventory().GetCharacterByID(summonable));
    // Only a drop is asked for, so the test does not depend on the price in the tables.
    EXPECT_LT(CPlayer::CharacterInventory().GetPieceCount(summonable), pieces);
    ExpectAgreement();

    // The hero just summoned is now owned, so this finds another one.
    const int next = NotOwnedHero();
    ASSERT_FALSE(CPlayer::IsCharacterRecruit(next));
    CWebREQ_CharacterSummon noPieces;
    noPieces.CharID = next;
    ExpectRefused(noPieces);
    ExpectAgreement();
}

TEST_F(CharactersServerTest, LevellingStopsAtTheCapAndTheCapRisesForItsCost) {
    // The pointer is taken once and read again after the request, so the hero has to be updated in
    // place.
    const auto second = std::next(CPlayer::CharacterInventory().Datas.begin())->second;
    CWebREQ_CharacterLevelup levelup;
    levelup.CharUID = Format("{0}", second->UID);
    levelup.ItemList.emplace_back(Held(7100001)->UID, 100);  // far more than the cap takes
    ASSERT_TRUE(Send(levelup));
    EXPECT_EQ(int(second->Level()), second->MaxLevel) << "experience past the cap is not kept";
    ExpectAgreement();

    // Extending needs a hero at its cap, which is why this part uses the first hero and not the
    // second.
    const auto first = FirstHero();
    const int gold = int(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD));
    CWebREQ_CharacterLevelExtend extend;
    extend.CharUID = first->UID;
    ASSERT_TRUE(Send(extend));
    EXPECT_EQ(first->LevelMaxStep(), 1);
    EXPECT_GT(first->MaxLevel, 100);
    EXPECT_LT(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    ExpectAgreement();
}

TEST_F(CharactersServerTest, AGrowthResetTakesTheRecallItemAndGivesTheExperienceBack) {
    const auto hero = FirstHero();
    CWebREQ_CharacterRecall recall;
    recall.CharUID = Format("{0}", hero->UID);
    recall.ExItemUID = "0";
    // The account may hold none of this item before the reset, which counts as zero. Afterwards it
    // must exist, as the check below reads it directly.
    const int held = Held(21002) ? Held(21002)->Quantity : 0;
    ASSERT_TRUE(Send(recall));
    EXPECT_EQ(int(hero->Level()), 5);
    EXPECT_GT(Held(21002)->Quantity, held);
    EXPECT_EQ(Held(7100003)->Quantity, 2);
    ExpectAgreement();
}

TEST_F(CharactersServerTest, TheLevelItemRaisesAHeroToItsOwnLevelOnce) {
    const auto second = std::next(CPlayer::CharacterInventory().Datas.begin())->second;
    CWebREQ_CharacterLevelup fill;
    fill.CharUID = Format("{0}", second->UID);
    fill.ItemList.emplace_back(Held(7100002)->UID, 1);
    ASSERT_TRUE(Send(fill));
    EXPECT_EQ(int(second->Level()), 100);
    // Passes both when the used-up stack is gone from the inventory and when it remains with a
    // quantity of zero.
    EXPECT_FALSE(Held(7100002) && Held(7100002)->Quantity > 0) << "the only level item is used up";
    ExpectAgreement();
}

TEST_F(CharactersServerTest, AGrowthItemThatThePlayerLacksOrAHeroAtItsLevelIsRefused) {
    const auto second = std::next(CPlayer::CharacterInventory().Datas.begin())->second;
    const int level = second->Level();
    // An item UID that this account does not hold, and the level item on the hero already at level 100.
    CWebREQ_CharacterLevelup notHeld;
    notHeld.CharUID = Format("{0}", second->UID);
    // Shifting a held UID by a million gives a number of plausible form that belongs to no stack
    // here.
    notHeld.ItemList.emplace_back(Held(7100002)->UID + 1'000'000, 1);
    ExpectRefused(notHeld);
    CWebREQ_CharacterLevelup atItsLevel;
    atItsLevel.CharUID = Format("{0}", FirstHero()->UID);
    atItsLevel.ItemList.emplace_back(Held(7100002)->UID, 1);
    ExpectRefused(atItsLevel);
    CWebREQ_CharacterEvolutionSpecial notAnEvolutionItem;
    notAnEvolutionItem.CharUID = Format("{0}", FirstHero()->UID);
    // The item is really held, so the refusal has to come from its kind and not from ownership.
    notAnEvolutionItem.ItemUID = Format("{0}", Held(7100002)->UID);
    ExpectRefused(notAnEvolutionItem);
    EXPECT_EQ(int(second->Level()), level);
    EXPECT_EQ(Held(7100002)->Quantity, 1);
    ExpectAgreement();
}

}  // namespace

// A held hero's star is its whole star: the power that friends, the island, the remains and the leagues are shown
// counts only the stars above the hero's basic star, as a simulated player's hero of the same star is reckoned.
TEST_F(CharactersServerTest, AHeldHerosPowerCountsOnlyTheStarsAboveItsBasicStar) {
    const auto hero = FirstHero();
    WSCharacterData held;
    held.CharID = hero->ID();
    // No experience means level 1, the level passed to BattlePower in both comparisons.
    held.Exp = 0;
    held.TransStar = hero->BasicStar();
    EXPECT_EQ(Population::HeroBattlePower(held), Population::BattlePower(held.CharID, 1, 0));
    // Two stars above the basic one must count as 2: for a hero with basic star 3, TransStar is 5
    // and 5 - 3 = 2.
    held.TransStar = uint8_t(hero->BasicStar() + 2);
    EXPECT_EQ(Population::HeroBattlePower(held), Population::BattlePower(held.CharID, 1, 2));
}
