/*
 * Sends growth requests for heroes (evolution, stars, skills, costumes, nodes, synchro slots,
 * piece exchange, fusion) to the test server and checks what is paid, what changes and what is
 * refused. A fixture puts the account into a named state and loads it, and the assertions then
 * read the client's CPlayer data. Accepted requests are expected to move that data by exact
 * amounts. Refused ones go through the fixture's ExpectRefused, which also clears the prompt, so
 * that the next request starts from a clear screen. ExpectAgreement then holds the client's view
 * against the server's, so it belongs after the change it is to cover.
 */
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "features/home_base/facility_manager.h"
#include "foundation/data_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/synchro.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/messages/facility_messages.h"
#include "player/messages/gift_messages.h"
#include "player/messages/item_messages.h"
#include "player/messages/synchro_messages.h"
#include "server/server_test.h"

#include <functional>

namespace {

constexpr int Lunette = 2000002;  // three stars, human, at level 100 in the "growth" state
constexpr int Ember = 2000001;    // three stars, fire
// Has to be raised before NormalNode: asking for NormalNode while this one is still at level 0 is
// refused.
constexpr int MainNode = 7200301;
constexpr int NormalNode = 7200302;

// The constructor has loaded a state before the test body runs. A test that needs another one
// calls PutInState and LoadAccount again, in that order, as the evolution and synchro tests do.
class GrowthServerTest : public ServerTest {
protected:
    // An empty name skips PutInState and loads the account as it is; NewAccountGrowthTest depends
    // on that. The state must be in place before LoadAccount, or the client would hold the data
    // from before it.
    explicit GrowthServerTest(std::string_view state = "growth") {
        if (!state.empty()) Local.PutInState(CPlayer::UserUID(), std::string(state));
        LoadAccount();
    }

    // Looks the hero up anew at every call, so an assertion after a request or a reload reads the
    // present data. The result is null for a hero that is not held, which the summoning test uses
    // to find a newcomer.
    Shared<CCharacterData> Hero(int id) { return CPlayer::CharacterInventory().GetCharacterByID(id); }
    // For the requests that carry the UID as text; CharacterTranscendent and CharacterLevelExtend
    // take the number itself. The hero must be held, as the pointer is not checked.
    std::string UIDOf(int id) { return std::to_string(Hero(id)->UID); }

    /// Sends a request that the server must refuse for that reason, and answers whatever the client then asks.
    template <class R>
    void ExpectRefused(R request, std::string_view why) {
        // The answer is kept to read its message. Comparing the exact reason matters: a request
        // turned down by some other rule would otherwise pass for the refusal under test.
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        EXPECT_EQ(answer.resData().ErrMessage, why) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        // The prompt may come later than the answer, hence the wait before this. It has to be
        // pressed away here: one left standing would end the wait of the next refusal at once.
        Screen->PressAll(true);
        TakeError("");
    }
};

/// A new account, whose first area is still ahead of it.
struct NewAccountGrowthTest : GrowthServerTest {
    // The empty name makes the base class load the account without putting any state in.
    NewAccountGrowthTest() : GrowthServerTest("") {}
};

// Tries both ways to evolve, by step and by item, and expects the same lock to stop them.
TEST_F(NewAccountGrowthTest, EvolutionIsRefusedUntilItsContentOpens) {
    const int level = Hero(Ember)->EvolutionLevel();
    CWebREQ_CharacterEvolution evolve;
    evolve.CharUID = UIDOf(Ember);
    evolve.Evolution = level + 1;
    ExpectRefused(evolve, "evolution is still locked");
    CWebREQ_CharacterEvolutionSpecial special;
    special.CharUID = UIDOf(Ember);
    // A fixed text, not a UID looked up in the inventory: the reason expected is the lock, not
    // anything about the item.
    special.ItemUID = "1";
    ExpectRefused(special, "evolution is still locked");
    // Loaded again first, so that the level compared is the one the server kept and not merely the
    // client's old copy.
    LoadAccount();
    EXPECT_EQ(Hero(Ember)->EvolutionLevel(), level);
}

// The steps share one hero and one purse, so their order counts: later gold figures include what
// earlier steps cost.
TEST_F(GrowthServerTest, EachKindOfGrowthIsPaidAndAgreesWithTheServer) {
    const int star = Hero(Lunette)->Star();
    const int pieces = CPlayer::CharacterInventory().GetPieceCount(Lunette);
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);

    CWebREQ_CharacterTranscendent transcend;
    transcend.CharUID = Hero(Lunette)->UID;
    ASSERT_TRUE(Send(transcend));
    EXPECT_EQ(Hero(Lunette)->Star(), star + 1);
    EXPECT_EQ(CPlayer::CharacterInventory().GetPieceCount(Lunette), pieces - 40);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 40000);

    // Two skill levels in one request cost both rows' gold.
    CWebREQ_CharacterSkillEnchant skill;
    skill.CharUID = UIDOf(Lunette);
    skill.SkillType = 0;
    skill.SkillLevel = 3;
    ASSERT_TRUE(Send(skill));
    // Gold is still counted from before the transcendence, so its price stays in the sum: 40,000 +
    // 6,000 + 12,000 makes 58,000 less than at the start.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 40000 - 6000 - 12000);

    CWebREQ_CharacterCostume dress;
    dress.CharUID = UIDOf(Ember);
    dress.CostumeID = 7200101;
    ASSERT_TRUE(Send(dress));
    EXPECT_EQ(Hero(Ember)->CostumeID, 7200101);

    CWebREQ_GiftEnchant awaken;
    awaken.GiftID = MainNode;
    awaken.Level = 1;
    ASSERT_TRUE(Send(awaken));

    CWebREQ_SynchroEnchant seat;
    seat.ID = 1;
    seat.CharUID = UIDOf(Lunette);
    ASSERT_TRUE(Send(seat));
    EXPECT_TRUE(CPlayer::CharacterInventory().InSynchroRoom(Hero(Lunette)));
    ExpectAgreement();

    CWebREQ_SynchroRemove leave;
    leave.ID = 1;
    const auto left = Send(leave);
    ASSERT_TRUE(left);
    EXPECT_FALSE(CPlayer::CharacterInventory().InSynchroRoom(Hero(Lunette)));
    // The answer carries the slot that was left. This must stop the test on any other size, as the
    // next line reads the first entry.
    ASSERT_EQ(left->SynchroList.size(), 1u);
    // Leaving starts the slot's rest: left at 09:00, it is free again at 20:00. The comparison is
    // exact, so the test clock must not move between the request and this line.
    EXPECT_EQ(DateTime::Parse(left->SynchroList[0].coolTime), Local.Now().AddHours(11));
    ExpectAgreement();
}

// Checks agreement after every step rather than once at the end, so that a difference points to
// the step that made it. The recall comes last because it takes back the level and the raised cap
// that the earlier steps rely on.
TEST_F(GrowthServerTest, AHeroGrowsEveryWayFromItsPiecesAndTheClientAgreesWithTheServerAfterEachStep) {
    Local.PutInState(CPlayer::UserUID(), "growth-evolution");
    LoadAccount();
    // Summoned from its pieces.
    int newcomer = 0;
    // Takes the first playable hero that the account lacks, so the test is not tied to one id. If
    // every hero were held, newcomer would stay 0 and the assertion below would stop the test.
    for (const auto& record : CharacterTables::Instance().GetPlayerableCharacters())
        if (!Hero(record->ID)) {
            newcomer = record->ID;
            break;
        }
    ASSERT_NE(newcomer, 0);
    // The basic star is passed both as the basic and as the current star, which gives the row of a
    // hero that has not risen yet; its material count serves as the price of the summons.
    const auto base = GrowthTables::Instance().GetCharacterTranscendent(
        CharacterTables::Instance().GetCharacterTemplet(newcomer)->BasicStar,
        CharacterTables::Instance().GetCharacterTemplet(newcomer)->BasicStar, newcomer);
    ASSERT_TRUE(base);
    // At least one piece is granted, even where the row asks for none: a count of 0 becomes 1,
    // while 30 stays 30.
    Grant(REWARD_ITEM_TYPE::RIT_PIECE, newcomer, std::max(base->MaterialCount, 1));
    CWebREQ_CharacterSummon summon;
    summon.CharID = newcomer;
    ASSERT_TRUE(Send(summon));
    ASSERT_TRUE(Hero(newcomer));
    ExpectAgreement();

    // Levelled with level materials.
    // Four journals lift the newcomer past level 20, where its second evolution stands.
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 21002, 4);
    const int level = Hero(newcomer)->Level();
    CWebREQ_CharacterLevelup levelup;
    levelup.CharUID = UIDOf(newcomer);
    // Materials are named by the UID of their stack, not by the item's table id, so the grant has
    // to come before this lookup. The second value is how many to use, here all four.
    levelup.ItemList.emplace_back(CPlayer::ItemInventory().FindItemByTempletID(21002)->UID, 4);
    ASSERT_TRUE(Send(levelup));
    EXPECT_GT(Hero(newcomer)->Level(), level);
    ExpectAgreement();

    // The hero at level 100 has its cap raised and takes a star; the fire hero evolves a step.
    Grant(REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE, Lunette, 10);
    // Several later steps draw on this gold. Elsewhere in these tests a star costs 40,000 and the
    // first two evolution steps 25,000 together, so a million leaves room.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_GOLD), 1'000'000);
    CWebREQ_CharacterLevelExtend extend;
    extend.CharUID = Hero(Lunette)->UID;
    ASSERT_TRUE(Send(extend));
    // Counts the times the cap was raised, not levels; the recall at the end brings it back to 0.
    EXPECT_EQ(Hero(Lunette)->LevelMaxStep(), 1);
    ExpectAgreement();

    // The fire hero's level is past its next evolution, which costs gold alone.
    ASSERT_EQ(Hero(Ember)->EvolutionLevel(), 1);
    CWebREQ_CharacterEvolution evolve;
    evolve.CharUID = UIDOf(Ember);
    evolve.Evolution = 2;
    ASSERT_TRUE(Send(evolve));
    EXPECT_EQ(Hero(Ember)->EvolutionLevel(), 2);
    ExpectAgreement();

    // A newcomer's record holds no evolution: it stands where its level puts it, on both sides.
    const int derived = Hero(newcomer)->EvolutionLevel();
    CWebREQ_CharacterEvolution again;
    again.CharUID = UIDOf(newcomer);
    // Asks for the very level that the client worked out. The reason expected below shows that the
    // server worked out the same one; had it put the hero lower, it would not answer that the hero
    // is already there.
    again.Evolution = derived;
    ExpectRefused(again, "the hero is already at that evolution");

    const int star = Hero(Lunette)->Star();
    CWebREQ_CharacterTranscendent transcend;
    transcend.CharUID = Hero(Lunette)->UID;
    ASSERT_TRUE(Send(transcend));
    EXPECT_EQ(Hero(Lunette)->Star(), star + 1);
    ExpectAgreement();

    // A skill, a costume, a weapon worn and taken off, a node of the board.
    CWebREQ_CharacterSkillEnchant skill;
    skill.CharUID = UIDOf(Lunette);
    skill.SkillType = 0;
    skill.SkillLevel = 2;
    ASSERT_TRUE(Send(skill));
    ExpectAgreement();

    CWebREQ_CharacterCostume dress;
    dress.CharUID = UIDOf(Ember);
    dress.CostumeID = 7200101;
    ASSERT_TRUE(Send(dress));
    ExpectAgreement();

    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 10201, 1);
    const std::string weapon = std::to_string(CPlayer::ItemInventory().FindItemByTempletID(10201)->UID);
    CWebREQ_ItemEquip wear;
    wear.CharUID = UIDOf(Lunette);
    wear.ToEquipUID = weapon;
    ASSERT_TRUE(Send(wear));
    // The item itself records its wearer: CharacterUID is the hero's UID while it is worn and 0
    // once it is taken off.
    EXPECT_EQ(CPlayer::ItemInventory().FindItemByTempletID(10201)->CharacterUID, Hero(Lunette)->UID);
    ExpectAgreement();
    CWebREQ_ItemEquip takeOff;
    takeOff.CharUID = UIDOf(Lunette);
    // Taking off uses the same request as putting on: "0" stands for nothing to wear, and the worn
    // item goes into ToInvenUID.
    takeOff.ToEquipUID = "0";
    takeOff.ToInvenUID = weapon;
    ASSERT_TRUE(Send(takeOff));
    EXPECT_EQ(CPlayer::ItemInventory().FindItemByTempletID(10201)->CharacterUID, 0);
    ExpectAgreement();

    CWebREQ_GiftEnchant awaken;
    awaken.GiftID = MainNode;
    awaken.Level = 1;
    ASSERT_TRUE(Send(awaken));
    ExpectAgreement();

    // In and out of the synchro room, then its growth undone.
    CWebREQ_SynchroEnchant seat;
    seat.ID = 1;
    seat.CharUID = UIDOf(Lunette);
    ASSERT_TRUE(Send(seat));
    ExpectAgreement();
    CWebREQ_SynchroRemove leave;
    leave.ID = 1;
    ASSERT_TRUE(Send(leave));
    ExpectAgreement();

    // The recall is paid with an item whose id comes from the game config, so the grant reads it
    // from there too.
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RECALL_MATERIAL_ID));
    CWebREQ_CharacterRecall reset;
    reset.CharUID = UIDOf(Lunette);
    ASSERT_TRUE(Send(reset));
    // A recalled hero lands on level 5, not 1, and loses the raised cap as well: from level 100
    // with one raise to level 5 with none.
    EXPECT_EQ(Hero(Lunette)->Level(), 5);
    EXPECT_EQ(Hero(Lunette)->LevelMaxStep(), 0);
    ExpectAgreement();
}

// No request here may be accepted, so the account stays the same throughout and one agreement
// check at the end covers them all. An accepted request would also upset the cases after it.
TEST_F(GrowthServerTest, ForgedGrowthRequestsAreRefusedAndChangeNothing) {
    CWebREQ_CharacterSkillEnchant pastTheLastRow;
    pastTheLastRow.CharUID = UIDOf(Lunette);
    pastTheLastRow.SkillType = 1;
    pastTheLastRow.SkillLevel = 6;
    ExpectRefused(pastTheLastRow, "the skill has no such level");

    // Each of levels 2 to 4 alone takes fewer than the ten books held; the three together take twelve.
    CWebREQ_CharacterSkillEnchant booksShort;
    booksShort.CharUID = UIDOf(Lunette);
    booksShort.SkillType = 1;
    booksShort.SkillLevel = 4;
    // A server that held each row against the full stock would let this through, so the reason
    // shows that the rows are added up first.
    ExpectRefused(booksShort, "the account has too little");

    CWebREQ_CharacterCostume anotherHerosCostume;
    anotherHerosCostume.CharUID = UIDOf(Ember);
    anotherHerosCostume.CostumeID = 7200103;
    ExpectRefused(anotherHerosCostume, "the costume is another hero's");

    CWebREQ_CharacterCostume notOwned;
    notOwned.CharUID = UIDOf(Lunette);
    notOwned.CostumeID = 7200104;
    ExpectRefused(notOwned, "the costume is not owned");

    // A hero that this account does not hold.
    CWebREQ_CharacterEvolution someoneElses;
    someoneElses.CharUID = std::to_string(Hero(Lunette)->UID + 1'000'000);
    someoneElses.Evolution = 2;
    ExpectRefused(someoneElses, "the character is not owned");

    // Level 1 heroes lack the level for the second evolution, however much gold there is.
    CWebREQ_CharacterEvolution tooLow;
    tooLow.CharUID = UIDOf(Ember);
    tooLow.Evolution = 2;
    ExpectRefused(tooLow, "the hero's level is too low");

    CWebREQ_GiftEnchant skippingALevel;
    skippingALevel.GiftID = MainNode;
    // The node is still at 0, so level 2 would be two steps at once; level 1 is accepted in the
    // growth tests.
    skippingALevel.Level = 2;
    ExpectRefused(skippingALevel, "a node rises one level at a time");

    CWebREQ_GiftEnchant beforeItsMainNode;
    // The refusal just before has left the main node at 0, which is what keeps this node shut.
    beforeItsMainNode.GiftID = NormalNode;
    beforeItsMainNode.Level = 1;
    ExpectRefused(beforeItsMainNode, "the main node is not high enough");

    CWebREQ_SynchroEnchant lockedSlot;
    // Slot 1 is open in this state, as other tests seat a hero there; the second slot needs the
    // room's upgrades.
    lockedSlot.ID = 2;
    lockedSlot.CharUID = UIDOf(Lunette);
    ExpectRefused(lockedSlot, "the slot is locked");

    CWebREQ_CharacterPieceTransform belowSixStars;
    // Ten is a whole exchange, so the amount is not at fault; what stops it is that the hero is
    // still below six stars.
    belowSixStars.PieceList = {{Lunette, 10}};
    ExpectRefused(belowSixStars, "the hero's pieces are still needed for its stars");

    ExpectAgreement();
}

TEST_F(GrowthServerTest, TheRoomOpensTheSlotsItsUpgradesGiveAndARestingSlotWaitsOutItsTime) {
    Local.PutInState(CPlayer::UserUID(), "growth-synchro");
    LoadAccount();
    // The slot count checked next is the client's own, held by the facility manager, so the
    // facility data is fetched first.
    ASSERT_TRUE(Send(CWebREQ_FacilityInfo()));
    // With two slots open, the three requests below meet three different reasons: slot 1 is
    // occupied, slot 2 is resting and slot 3 lies beyond the upgrades.
    ASSERT_EQ(CFacilityManager::SynchroUpgrade().SlotCount(), 2);

    CWebREQ_SynchroEnchant taken;
    taken.ID = 1;
    taken.CharUID = UIDOf(Lunette);
    ExpectRefused(taken, "the slot is taken");

    CWebREQ_SynchroEnchant resting;
    resting.ID = 2;
    resting.CharUID = UIDOf(Lunette);
    ExpectRefused(resting, "the slot is cooling down");

    CWebREQ_SynchroEnchant beyondTheUpgrades;
    beyondTheUpgrades.ID = 3;
    beyondTheUpgrades.CharUID = UIDOf(Lunette);
    ExpectRefused(beyondTheUpgrades, "the slot is locked");

    // Moves the clock past the end of slot 2's rest, with a minute to spare so that the result
    // does not hang on the exact moment.
    Local.SetTime(Local.Now().AddHours(5).AddMinutes(1));
    // The same request that was refused above: ExpectRefused takes its argument by value, so this
    // one is unchanged, and only the time differs.
    ASSERT_TRUE(Send(resting));
    // The account and the synchro data are fetched anew, so the seat found below is one that the
    // server stored.
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_SynchroInfo()));
    EXPECT_TRUE(CPlayer::CharacterInventory().InSynchroRoom(Hero(Lunette)));
}

TEST_F(GrowthServerTest, AFullEvolutionPaysTheCrystalsOfEveryStepTogether) {
    Local.PutInState(CPlayer::UserUID(), "growth-evolution");
    LoadAccount();
    ASSERT_EQ(Hero(Ember)->EvolutionLevel(), 1);
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    // Looks the stack up at each call, so it gives the present quantity. It does not check for a
    // missing stack, which is enough here because the count goes from 5 to 2 and never runs out.
    const auto crystals = [] { return CPlayer::ItemInventory().FindItemByTempletID(7200002)->Quantity; };
    ASSERT_EQ(crystals(), 5);

    // The third step takes three crystals and the fourth six: five cover either alone, not both.
    CWebREQ_CharacterEvolution tooFar;
    tooFar.CharUID = UIDOf(Ember);
    // Evolution names the level to reach, not the number of steps: from 1, a 4 means three steps,
    // which need 3 + 6 = 9 crystals.
    tooFar.Evolution = 4;
    ExpectRefused(tooFar, "the account has too little");
    EXPECT_EQ(Hero(Ember)->EvolutionLevel(), 1);
    ExpectAgreement();

    CWebREQ_CharacterEvolution twoSteps;
    twoSteps.CharUID = UIDOf(Ember);
    twoSteps.Evolution = 3;
    ASSERT_TRUE(Send(twoSteps));
    EXPECT_EQ(Hero(Ember)->EvolutionLevel(), 3);
    // The step to 2 takes gold alone and the step to 3 takes three crystals: 5 - 3 = 2. The gold
    // of both steps, 5,000 and 20,000, is paid in the same request.
    EXPECT_EQ(crystals(), 2);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 5000 - 20000);
    ExpectAgreement();
}

TEST_F(GrowthServerTest, TranscendingWithTooFewPiecesIsRefusedUntilTheyAreThere) {
    // Her pieces take her to six shown stars; past them the spare ones go for memory stars, ten at a time, and what
    // is below ten stays.
    CWebREQ_CharacterTranscendent transcend;
    transcend.CharUID = Hero(Lunette)->UID;
    // Goes by the stars shown, not by Star(). The limit of nine ends the loop even if the shown
    // count never reached six; the assertion after it then fails instead of the test running on.
    for (int step = 0; step < 9 && Hero(Lunette)->ShowStarUI() < 6; ++step) ASSERT_TRUE(Send(transcend));
    ASSERT_GE(Hero(Lunette)->ShowStarUI(), 6);
    const int held = CPlayer::CharacterInventory().GetPieceCount(Lunette);
    if (held >= 10) {
        CWebREQ_CharacterPieceTransform exchange;
        // Integer division rounds down to whole tens: 37 pieces give 30 and leave 7. With fewer
        // than ten the result would be 0, so nothing is sent in that case.
        exchange.PieceList = {{Lunette, held / 10 * 10}};
        ASSERT_TRUE(Send(exchange));
    }
    // Holds with or without an exchange, as a count below ten is its own remainder.
    EXPECT_EQ(CPlayer::CharacterInventory().GetPieceCount(Lunette), held % 10);

    // At most nine pieces are left, fewer than the next star costs.
    ExpectRefused(transcend, "the account has too little");
    ExpectAgreement();

    const auto& tables = GrowthTables::Instance();
    const auto hero = Hero(Lunette);
    // Finds the row of the hero's present star, then the one after it. There may be none after the
    // last star, hence the check before its material count is read.
    const auto next =
        tables.GetNextCharacterTranscendent(tables.GetCharacterTranscendent(hero->BasicStar(), hero->Star(), Lunette));
    ASSERT_TRUE(next);
    Grant(REWARD_ITEM_TYPE::RIT_PIECE, Lunette, next->MaterialCount);
    // The request is the one refused above; what has changed since is the number of pieces.
    EXPECT_TRUE(Send(transcend));
    ExpectAgreement();
}

// The refusals must all come from the seat, so the requests are ones that name real items or the
// next level. The last part shows the two exceptions: stars rise while seated, and the item works
// once the seat is given up.
TEST_F(GrowthServerTest, AHeroInTheSynchroRoomIsNeitherLevelledNorEvolvedNorSkilledNorResetButTranscendsWhileSeated) {
    CWebREQ_SynchroEnchant seat;
    seat.ID = 1;
    seat.CharUID = UIDOf(Lunette);
    ASSERT_TRUE(Send(seat));

    const auto item = CPlayer::ItemInventory().FindItemByTempletID(7200003);
    ASSERT_TRUE(item);
    CWebREQ_CharacterEvolutionSpecial special;
    special.CharUID = UIDOf(Lunette);
    special.ItemUID = std::to_string(item->UID);
    ExpectRefused(special, "the hero is in the synchro room");

    CWebREQ_CharacterEvolution evolve;
    evolve.CharUID = UIDOf(Lunette);
    evolve.Evolution = Hero(Lunette)->EvolutionLevel() + 1;
    ExpectRefused(evolve, "the hero is in the synchro room");

    CWebREQ_CharacterLevelup levelup;
    levelup.CharUID = UIDOf(Lunette);
    // This is the evolution item from above, not one of the level materials; the reason expected
    // is the seat, whatever the item.
    levelup.ItemList.emplace_back(item->UID, 1);
    ExpectRefused(levelup, "the hero is in the synchro room");

    CWebREQ_CharacterLevelExtend extend;
    extend.CharUID = Hero(Lunette)->UID;
    ExpectRefused(extend, "the hero is in the synchro room");

    CWebREQ_CharacterSkillEnchant skill;
    skill.CharUID = UIDOf(Lunette);
    skill.SkillType = 0;
    skill.SkillLevel = 2;
    ExpectRefused(skill, "the hero is in the synchro room");

    CWebREQ_CharacterRecall reset;
    reset.CharUID = UIDOf(Lunette);
    ExpectRefused(reset, "the hero is in the synchro room");
    ExpectAgreement();

    // The room lends no stars: the seated hero transcends and keeps its seat.
    const int star = Hero(Lunette)->Star();
    CWebREQ_CharacterTranscendent transcend;
    transcend.CharUID = Hero(Lunette)->UID;
    ASSERT_TRUE(Send(transcend));
    EXPECT_EQ(Hero(Lunette)->Star(), star + 1);
    ExpectAgreement();
    ASSERT_TRUE(Send(CWebREQ_SynchroInfo()));
    EXPECT_TRUE(CPlayer::CharacterInventory().InSynchroRoom(Hero(Lunette)));

    // Out of the room, the same hero at level 100 of its own takes it.
    CWebREQ_SynchroRemove leave;
    leave.ID = 1;
    ASSERT_TRUE(Send(leave));
    // Sent again unchanged. That it now succeeds shows that the seat was the obstacle and that the
    // earlier refusal did not use up the item.
    ASSERT_TRUE(Send(special));
    // The request names no level; the item alone decides that the hero ends at 6.
    EXPECT_EQ(Hero(Lunette)->EvolutionLevel(), 6);
    ExpectAgreement();
}

}  // namespace

namespace {

// Starts from heroes that already have six stars, without which an exchange would be refused as
// needed for the stars.
class PieceExchangeServerTest : public ServerTest {
protected:
    PieceExchangeServerTest() {
        Local.PutInState(CPlayer::UserUID(), "character-pieces");
        LoadAccount();
    }

    static int Pieces(int id) { return CPlayer::CharacterInventory().GetPieceCount(id); }

    // Unlike the growth fixture's version this takes no reason, so it shows that a request fails
    // but not why. The piece count and the agreement check afterwards show that nothing was taken.
    template <class R>
    void ExpectRefused(R request) {
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
};

TEST_F(PieceExchangeServerTest, SparePiecesBecomeMemoryStarsAndForgedExchangesChangeNothing) {
    // Kael holds 25 and Lunette 14, both at six stars; ten three-star pieces bring ten stars.
    CWebREQ_CharacterPieceTransform tooMany;
    // More than the 25 held.
    tooMany.PieceList = {{Ember, 30}};
    ExpectRefused(tooMany);
    CWebREQ_CharacterPieceTransform notOwned;
    notOwned.PieceList = {{2000003, 10}};
    ExpectRefused(notOwned);
    CWebREQ_CharacterPieceTransform twice;
    // Ten and ten make 20, which the 25 held would cover, so what is wrong is the repeated hero
    // and not the amount.
    twice.PieceList = {{Ember, 10}, {Ember, 10}};
    ExpectRefused(twice);
    CWebREQ_CharacterPieceTransform notWholeExchanges;
    // Also within the 25 held, but not a multiple of ten.
    notWholeExchanges.PieceList = {{Ember, 15}};
    ExpectRefused(notWholeExchanges);
    EXPECT_EQ(Pieces(Ember), 25);
    ExpectAgreement();

    const int64_t stars = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MEMORY_STAR);
    CWebREQ_CharacterPieceTransform honest;
    honest.PieceList = {{Ember, 20}, {Lunette, 10}};
    ASSERT_TRUE(Send(honest));
    // Both entries are paid in one answer: 20 + 10 pieces bring 30 stars and leave 25 - 20 = 5 and
    // 14 - 10 = 4.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MEMORY_STAR), stars + 30);
    EXPECT_EQ(Pieces(Ember), 5);
    EXPECT_EQ(Pieces(Lunette), 4);
    ExpectAgreement();
}

class FusionServerTest : public ServerTest {
protected:
    FusionServerTest() {
        Local.PutInState(CPlayer::UserUID(), "character-fusion");
        LoadAccount();
    }

    Shared<CCharacterData> Hero(int id) { return CPlayer::CharacterInventory().GetCharacterByID(id); }
    std::string UIDOf(int id) { return std::to_string(Hero(id)->UID); }
    // A missing stack counts as 0, so a test can check an item that has been used up.
    int64_t Held(int itemID) {
        const auto item = CPlayer::ItemInventory().FindItemByTempletID(itemID);
        return item ? item->Quantity : 0;
    }

    // Count is the number of levels to add, not the level to reach: at fusion level 1, a count of
    // 3 leads to 4.
    CWebREQ_CharacterFusion Fusion(int heroID, int count) {
        CWebREQ_CharacterFusion request;
        request.CharUID = UIDOf(heroID);
        request.Count = count;
        return request;
    }

    template <class R>
    void ExpectRefused(R request, std::string_view why) {
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        EXPECT_EQ(answer.resData().ErrMessage, why) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    static constexpr int Core = 7100101, Essence = 7100102;
};

// Kael fuses at three stars for one core; levels 2 and 3 take two and three cores, 4 and 5 one and two essences.
// The state holds six cores and one essence.
TEST_F(FusionServerTest, AFusionNotAllowedIsRefusedAndChangesNothing) {
    ExpectRefused(Fusion(Lunette, 1), "the hero's star is too low");
    ExpectRefused(Fusion(2000005, 1), "the hero has no fusion");
    ExpectRefused(Fusion(Ember, 0), "no level was asked for");
    ExpectRefused(Fusion(Ember, 6), "the fusion has no such level");
    ExpectRefused(Fusion(Ember, INT_MAX), "the fusion has no such level");  // past the end, not round to none
    // All five levels: six cores are there, three essences are not.
    ExpectRefused(Fusion(Ember, 5), "the account has too little");
    // Switches a fused hero between its two forms, so it has nothing to switch before the first
    // fusion.
    CWebREQ_CharacterFusionChange notFused;
    notFused.CharUID = UIDOf(Ember);
    ExpectRefused(notFused, "the hero has not been fused");
    CWebREQ_CharacterFusion someoneElses = Fusion(Ember, 1);
    someoneElses.CharUID = std::to_string(Hero(Ember)->UID + 1'000'000);
    ExpectRefused(someoneElses, "the character is not owned");

    // Checked after all the refusals: neither the hero nor either material may have moved, even
    // for the request that could have paid its cores.
    EXPECT_EQ(Hero(Ember)->FusionLevel, 0);
    EXPECT_FALSE(Hero(Ember)->IsFusion());
    EXPECT_EQ(Held(Core), 6);
    EXPECT_EQ(Held(Essence), 1);
    ExpectAgreement();
}

TEST_F(FusionServerTest, FusionLevelsArePaidPerItemAndAFailedBuyKeepsEveryStack) {
    ASSERT_TRUE(Send(Fusion(Ember, 1)));
    EXPECT_EQ(Hero(Ember)->FusionLevel, 1);
    EXPECT_EQ(Hero(Ember)->FusionCharID, 7100011);
    EXPECT_EQ(Held(Core), 5);

    // Levels 2 to 5: the five cores would do, the essences would not; not even the cores are taken.
    ExpectRefused(Fusion(Ember, 4), "the account has too little");
    EXPECT_EQ(Held(Core), 5);
    EXPECT_EQ(Held(Essence), 1);

    // Levels 2 and 3 take 2 + 3 cores and level 4 one essence, which uses up exactly the five
    // cores and the one essence left.
    ASSERT_TRUE(Send(Fusion(Ember, 3)));
    EXPECT_EQ(Hero(Ember)->FusionLevel, 4);
    EXPECT_EQ(Held(Core), 0);
    EXPECT_EQ(Held(Essence), 0);

    CWebREQ_CharacterFusionChange change;
    change.CharUID = UIDOf(Ember);
    // The first change puts the hero back into its own form but keeps the fusion level it paid
    // for; sending the same request again returns it to the fused form at no further cost in
    // levels.
    ASSERT_TRUE(Send(change));
    EXPECT_FALSE(Hero(Ember)->IsFusion());
    EXPECT_EQ(Hero(Ember)->FusionLevel, 4);
    ASSERT_TRUE(Send(change));
    EXPECT_EQ(Hero(Ember)->FusionCharID, 7100011);
    ExpectAgreement();
}

// Before the stage that opens transcendence is cleared, the server refuses it whatever the client asks.
class LockedGrowthServerTest : public ServerTest {
protected:
    // The pieces are granted on the server before the account is loaded, so the client knows of
    // them from the start. With 150 in hand, a lack of pieces cannot be what stops the request.
    LockedGrowthServerTest() {
        Local.PutInState(CPlayer::UserUID(), "road-first-day");
        Local.Grant(CPlayer::UserUID(), REWARD_ITEM_TYPE::RIT_PIECE, Ember, 150);
        LoadAccount();
    }
};

TEST_F(LockedGrowthServerTest, TranscendingBeforeItOpensIsRefusedAndChangesNothing) {
    // Kept through the whole test, which works because the account is not loaded again in between.
    const auto ember = CPlayer::CharacterInventory().GetCharacterByID(Ember);
    ASSERT_TRUE(ember);
    const int star = ember->Star();
    const int pieces = CPlayer::CharacterInventory().GetPieceCount(Ember);
    CWebREQ_CharacterTranscendent transcend;
    transcend.CharUID = ember->UID;
    const auto answer = Send(transcend);
    EXPECT_FALSE(answer.IsSucceeded());
    // The reason must be the lock; a bare failure could also come from some missing material.
    EXPECT_EQ(answer.resData().ErrMessage, "transcendence is still locked");
    (void)RunUntil([&] { return !Screen->Prompts.empty(); });
    Screen->PressAll(true);
    TakeError("");
    EXPECT_EQ(ember->Star(), star);
    EXPECT_EQ(CPlayer::CharacterInventory().GetPieceCount(Ember), pieces);
    ExpectAgreement();
}

}  // namespace
