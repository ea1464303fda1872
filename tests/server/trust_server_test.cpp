#include "features/trust/trust.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "server/server_test.h"
#include "ui/character/growth_reset_popup.h"

#include <algorithm>

namespace {

constexpr int Ember = 2000001;      // trust 1; likes the first kind of present, and has rewards at 5 and 10
constexpr int Nine = 2000009;       // trust 9, one short of the special-equipment level
constexpr int Topped = 2000003;     // trust 100
constexpr int Almost = 2000002;     // trust 99, 1080 short of the top
constexpr int Everbloom = 7410004;  // first kind, unique: 320, or 480 liked
constexpr int Wildflowers = 7410001;
constexpr int Locket = 7410007;  // the fourth kind, which the trust-9 hero likes

class TrustServerTest : public ServerTest {
protected:
    void Begin() {
        Local.PutInState(CPlayer::UserUID(), "trust");
        LoadAccount();
    }

    Shared<CCharacterData> Hero(int id) { return CPlayer::CharacterInventory().GetCharacterByID(id); }
    Shared<CItem> Present(int id) { return CPlayer::ItemInventory().FindItemByTempletID(id); }

    CWebREQ_CharacterTrustEnchant Give(int hero, std::vector<std::pair<std::string, int>> lines) {
        CWebREQ_CharacterTrustEnchant request;
        request.CharUID = std::to_string(Hero(hero)->UID);
        for (auto& [uid, count] : lines) {
            WSItemSimpleData& line = request.ItemList.emplace_back();
            line.ItemUID = uid;
            line.Quantity = count;
        }
        return request;
    }
    int TrustExp(int hero) { return CTrust::GetData(Hero(hero)->UID)->Exp(); }
    std::string UIDOf(int item) { return std::to_string(Present(item)->UID); }

    void ExpectRefused(CWebREQ_CharacterTrustEnchant request, std::string_view why) {
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded());
        EXPECT_EQ(answer.resData().ErrMessage, why);
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
};

TEST_F(TrustServerTest, ALikedPresentIsWorthMoreAndPaysTheLevelReward) {
    Begin();
    const int64_t crystals = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    const int held = Present(Everbloom)->Quantity;

    ASSERT_TRUE(Send(Give(Ember, {{UIDOf(Everbloom), 1}})));
    EXPECT_EQ(TrustExp(Ember), 480);
    EXPECT_GE(CTrust::GetData(Hero(Ember)->UID)->Level(), 5);
    EXPECT_EQ(Present(Everbloom)->Quantity, held - 1);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), crystals + 50);

    // The same kind to a hero who does not like it: the plain worth.
    const int before = TrustExp(Nine);
    ASSERT_TRUE(Send(Give(Nine, {{UIDOf(Wildflowers), 2}})));
    EXPECT_EQ(TrustExp(Nine), before + 80);
    ExpectAgreement();
}

TEST_F(TrustServerTest, ForgedPresentsAreRefusedWithNothingChanged) {
    Guest = "second guest";
    SignIn();
    Begin();
    const std::string foreign = UIDOf(Everbloom);
    Guest = "first guest";
    SignIn();
    Begin();

    const int exp = TrustExp(Nine);
    const int held = Present(Locket)->Quantity;
    ExpectRefused(Give(Nine, {{foreign, 1}}), "the item is not owned");
    ExpectRefused(Give(Topped, {{UIDOf(Wildflowers), 1}}), "the hero's trust is at its highest");
    // Four would leave the trust-99 hero below the top before the last; the fifth present starts above it.
    ExpectRefused(Give(Almost, {{UIDOf(Everbloom), 5}}), "the presents would carry the hero too far");
    ExpectRefused(Give(Nine, {{UIDOf(Wildflowers), held + 1}}), "fewer presents are held");
    ExpectRefused(Give(Nine, {{UIDOf(Wildflowers), 1}, {UIDOf(Wildflowers), 1}}), "a present is listed twice");
    ExpectRefused(Give(Nine, {{UIDOf(Wildflowers), 0}}), "a present is given at least once");

    EXPECT_EQ(TrustExp(Nine), exp);
    EXPECT_EQ(Present(Locket)->Quantity, held);
    ExpectAgreement();
}

// The trust window's present panel runs past the special-equipment level, and the server takes what it sends.
TEST_F(TrustServerTest, PresentsRunPastTheSpecialEquipmentLevelAndStopAtTheTop) {
    Begin();
    ASSERT_TRUE(Send(Give(Nine, {{UIDOf(Locket), 1}})));
    EXPECT_GT(CTrust::GetData(Hero(Nine)->UID)->Level(), 10);

    ASSERT_TRUE(Send(Give(Almost, {{UIDOf(Everbloom), 4}})));
    EXPECT_EQ(CTrust::GetData(Hero(Almost)->UID)->Level(), CTrustData::MaxLevel);
    ExpectAgreement();
}

TEST_F(TrustServerTest, AGrowthResetGivesTheTrustBackAsTheHerosLikedPresents) {
    Begin();
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 7100003);  // the recall item
    const auto hero = Hero(Nine);
    // Trust alone is growth enough to reset, and the popup names what will come back before it is asked.
    ASSERT_TRUE(CUICharacterGrowthResetPopup::CanResetGrowth(*hero));
    const auto preview = CUICharacterGrowthResetPopup::ReturnsOf(*hero);
    const auto lockets = std::ranges::find(preview, Locket, &GrowthReturn::ID);
    ASSERT_NE(lockets, preview.end());
    const int held = Present(Locket) ? Present(Locket)->Quantity : 0;

    CWebREQ_CharacterRecall recall;
    recall.CharUID = std::to_string(hero->UID);
    recall.ExItemUID = "0";
    ASSERT_TRUE(Send(recall));
    EXPECT_EQ(TrustExp(Nine), 0);
    EXPECT_EQ(Present(Locket)->Quantity, held + lockets->Count);
    EXPECT_FALSE(CUICharacterGrowthResetPopup::CanResetGrowth(*hero));
    ExpectAgreement();
}

}  // namespace

namespace {

constexpr int Sixth = 2000004;       // trust 1: the sixth talk of a day is one too many
constexpr int EmberEarly = 7420101;  // Ember's question up to trust 4: 120 for a good answer, 40 for a poor one
constexpr int EmberLater = 7420102;  // from trust 5
constexpr int CampTalk = 7420103;    // everyone else's: 250 for a good answer to the trust-9 hero

class TrustTalkServerTest : public TrustServerTest {
protected:
    CWebREQ_CharacterInteractionTalk Talk(int hero, int question, bool good) {
        CWebREQ_CharacterInteractionTalk request;
        request.CharUID = std::to_string(Hero(hero)->UID);
        request.QuestionID = question;
        request.IsGoodAnswer = good;
        return request;
    }
    CWebREQ_CharacterInteractionGift Gift(int hero) {
        CWebREQ_CharacterInteractionGift request;
        request.CharUID = std::to_string(Hero(hero)->UID);
        return request;
    }
    template <class R>
    void ExpectRefusedWith(R request, std::string_view why) {
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded());
        EXPECT_EQ(answer.resData().ErrMessage, why);
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
    const std::vector<int64_t>& Talked() { return CPlayer::CharacterInventory().DailyCommunicationCharacterUIDList; }
};

TEST_F(TrustTalkServerTest, TheAnswerDecidesTheTrustAndEachHeroTalksOnceADay) {
    Begin();
    const int64_t crystals = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);

    const auto good = Send(Talk(Ember, EmberEarly, true));
    ASSERT_TRUE(good.IsSucceeded());
    EXPECT_EQ(TrustExp(Ember), 120);
    EXPECT_EQ(good->PrevLevel, 1);
    EXPECT_EQ(CTrust::GetData(Hero(Ember)->UID)->Level(), 2);
    EXPECT_EQ(Talked(), std::vector<int64_t>{Hero(Ember)->UID});

    // A poor answer is worth less, but it still counts; the trust-9 hero's good answer reaches 10 and its reward.
    const int nine = TrustExp(Nine);
    ASSERT_TRUE(Send(Talk(Sixth, CampTalk, false)));
    EXPECT_EQ(TrustExp(Sixth), 50);
    const auto levelled = Send(Talk(Nine, CampTalk, true));
    ASSERT_TRUE(levelled.IsSucceeded());
    EXPECT_EQ(TrustExp(Nine), nine + 250);
    EXPECT_EQ(CTrust::GetData(Hero(Nine)->UID)->Level(), 10);
    EXPECT_FALSE(levelled->RewardInfos.empty());
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), crystals + 100);
    EXPECT_EQ(Talked().size(), 3u);

    // At the top a talk still counts and changes nothing else.
    ASSERT_TRUE(Send(Talk(Topped, CampTalk, true)));
    EXPECT_EQ(CTrust::GetData(Hero(Topped)->UID)->Level(), CTrustData::MaxLevel);

    ExpectRefusedWith(Talk(Ember, EmberEarly, true), "the hero has talked enough today");
    ExpectAgreement();

    // The day's list comes with the roster too.
    LoadAccount();
    EXPECT_EQ(Talked().size(), 4u);
}

TEST_F(TrustTalkServerTest, ForgedTalksAreRefusedWithNothingChanged) {
    Guest = "second guest";
    SignIn();
    Begin();
    const std::string foreign = std::to_string(Hero(Ember)->UID);
    Guest = "first guest";
    SignIn();
    Begin();

    CWebREQ_CharacterInteractionTalk other = Talk(Ember, EmberEarly, true);
    other.CharUID = foreign;
    ExpectRefusedWith(other, "the character is not owned");
    ExpectRefusedWith(Talk(Ember, EmberLater, true), "the question is not asked at this trust level");
    ExpectRefusedWith(Talk(Ember, CampTalk, true), "the hero asks no such question");
    ExpectRefusedWith(Talk(Ember, 0, true), "the hero asks no such question");
    EXPECT_EQ(TrustExp(Ember), 0);
    EXPECT_TRUE(Talked().empty());

    // Five talks a day for the whole account.
    for (const auto& [hero, question] :
         {std::pair{Ember, EmberEarly}, {Nine, CampTalk}, {2000005, CampTalk}, {2000002, CampTalk}, {Topped, CampTalk}})
        ASSERT_TRUE(Send(Talk(hero, question, false)));
    const int sixth = TrustExp(Sixth);
    ExpectRefusedWith(Talk(Sixth, CampTalk, true), "today's talks are used up");
    EXPECT_EQ(TrustExp(Sixth), sixth);
    ExpectAgreement();
}

TEST_F(TrustTalkServerTest, AQuestionIsAskedFromItsLowestToItsHighestTrustLevelOnly) {
    Begin();
    ASSERT_TRUE(Send(Give(Ember, {{UIDOf(Everbloom), 1}})));
    ASSERT_EQ(CTrust::GetData(Hero(Ember)->UID)->Level(), 5);

    // The early question stops at trust 4; the later one starts at 5.
    ExpectRefusedWith(Talk(Ember, EmberEarly, true), "the question is not asked at this trust level");
    EXPECT_TRUE(Talked().empty());
    ASSERT_TRUE(Send(Talk(Ember, EmberLater, true)));
    EXPECT_EQ(Talked(), std::vector<int64_t>{Hero(Ember)->UID});
    ExpectAgreement();
}

TEST_F(TrustTalkServerTest, TheAccountHasOneGiftADayForAHeroWithATouchOpen) {
    Guest = "second guest";
    SignIn();
    Begin();
    const std::string foreign = std::to_string(Hero(Ember)->UID);
    Guest = "first guest";
    SignIn();
    Begin();

    CWebREQ_CharacterInteractionGift other = Gift(Ember);
    other.CharUID = foreign;
    ExpectRefusedWith(other, "the character is not owned");
    // Its one touch opens at trust 10.
    ExpectRefusedWith(Gift(Nine), "the hero has no interaction open");
    EXPECT_FALSE(CPlayer::CharacterInventory().HasDailyGiftCharacter());

    ASSERT_TRUE(Send(Gift(Ember)));
    EXPECT_TRUE(Hero(Ember)->IsDailyGift());
    ExpectRefusedWith(Gift(Ember), "today's gift is taken");
    EXPECT_EQ(CPlayer::CharacterInventory().DailyGiftCharacterUIDList, std::vector<int64_t>{Hero(Ember)->UID});

    LoadAccount();
    EXPECT_TRUE(Hero(Ember)->IsDailyGift());
}

}  // namespace
