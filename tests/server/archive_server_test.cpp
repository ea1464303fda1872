// The archive's rewards and event stories as the server takes them: a growth step only once a hero has reached it, a
// collection level only once enough items have been held, each only once, and the stories of an event only after it
// has ended, at the server's own price.

#include "data/config/game_config_tables.h"
#include "features/archive/archive_manager.h"
#include "player/messages/archive_messages.h"
#include "server/server_test.h"

namespace {

constexpr int Leader = 2000001;    // a new account's, at three stars: her first step is reached
constexpr int Teammate = 2000002;  // the same
constexpr int Junior = 2000009;    // a new account's, at two stars: his first step is not
constexpr int Stranger = 2000003;  // no new account has her

constexpr int FairArea = 7850011;  // the harvest fair, ended in the autumn before the clock's day
constexpr int Fair1 = 78500111, Fair2 = 78500112, Fair3 = 78500113;
constexpr int FestivalArea = 7850211;  // the winter festival, running on the clock's day

struct ArchiveServerTest : ServerTest {
    ArchiveServerTest() { Reload(); }

    void Reload() {
        CArchiveManager::Instance().Release();
        EXPECT_TRUE(Send(CWebREQ_ArchiveInfo{}));
    }

    static int64_t Crystals() {
        return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL) +
               CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    }
    static int64_t Gold() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD); }

    template <class R>
    void ExpectRefused(R request, const std::string& why) {
        const auto answer = CNetwork::Request(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << why;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    static CWebREQ_ArchiveCharacterReward Growth(std::vector<WSArchiveCharacterRewardData> claims) {
        CWebREQ_ArchiveCharacterReward request;
        request.RewardCharacterList = std::move(claims);
        return request;
    }

    static CWebREQ_ArchiveOpenEventStoryByGold Stories(int area, int dungeon) {
        CWebREQ_ArchiveOpenEventStoryByGold request;
        request.AreaID = area;
        request.DungeonID = dungeon;
        return request;
    }
};

TEST_F(ArchiveServerTest, AGrowthRewardIsPaidOnceAndOnlyForAStepTheHeroHasReached) {
    const int64_t before = Crystals();
    const std::vector<std::pair<std::vector<WSArchiveCharacterRewardData>, std::string>> forged{
        {{{Stranger, {0}}}, "a hero the account does not own"},
        {{{Leader, {1}}}, "a step she has not reached"},
        {{{Leader, {7}}}, "a step she does not have"},
        {{{Leader, {0, 0}}}, "the same step twice"},
        {{{Leader, {0}}, {Leader, {0}}}, "the same hero twice"},
        {{{Leader, {}}}, "no step"},
        {{}, "no hero"},
        {{{Leader, {0}}, {Junior, {0}}}, "one step not reached spoils the claim"},
    };
    for (const auto& [claims, why] : forged) ExpectRefused(Growth(claims), why);
    EXPECT_EQ(Crystals(), before);
    EXPECT_EQ(CArchiveManager::Instance().CharRewardCount(), 0);

    ASSERT_TRUE(Send(Growth({{Leader, {0}}, {Teammate, {0}}})));
    EXPECT_EQ(Crystals(), before + 40);
    ExpectRefused(Growth({{Leader, {0}}}), "received already");
    EXPECT_EQ(Crystals(), before + 40);

    // What the server has paid out is what the archive says after a fresh load.
    Reload();
    EXPECT_EQ(CArchiveManager::Instance().CharRewardCount(), 2);
    EXPECT_TRUE(CArchiveManager::Instance().IsCompleteCharacterReward(9310001));
    EXPECT_TRUE(CArchiveManager::Instance().IsCompleteCharacterReward(9310011));
    EXPECT_FALSE(CArchiveManager::Instance().CanGetCharacterReward(Leader));
    ExpectAgreement();
}

TEST_F(ArchiveServerTest, ACollectionLevelIsPaidOnceTheAccountHasHeldEnoughItemsOfItsKind) {
    const int64_t before = Crystals();
    const auto level = [](ITEM_SUB_TYPE kind, int rewardLevel) {
        CWebREQ_ArchiveItemReward request;
        request.ItemSubType = int(kind);
        request.RewardLevel = rewardLevel;
        return request;
    };
    using enum ITEM_SUB_TYPE;
    ExpectRefused(level(ITS_EQUIP_BEGIN, 1), "a kind without a track");
    ExpectRefused(level(ITS_EQUIP_WEAPON, 2), "one weapon held, two needed");
    ExpectRefused(level(ITS_EQUIP_WEAPON, 4), "no such level");
    ExpectRefused(level(ITS_EQUIP_WEAPON, 0), "no level");
    EXPECT_EQ(Crystals(), before);
    EXPECT_TRUE(CArchiveManager::Instance().IsNoticeItem(ITS_EQUIP_WEAPON));

    ASSERT_TRUE(Send(level(ITS_EQUIP_WEAPON, 1)));
    EXPECT_EQ(Crystals(), before + 20);
    ExpectRefused(level(ITS_EQUIP_WEAPON, 1), "received already");
    EXPECT_FALSE(CArchiveManager::Instance().IsNoticeItem(ITS_EQUIP_WEAPON));

    Reload();
    EXPECT_EQ(CArchiveManager::Instance().ArchiveItemRewardLevel(ITS_EQUIP_WEAPON), 1);
    ExpectAgreement();
}

TEST_F(ArchiveServerTest, AnEndedEventsStoriesOpenForGoldAtTheServersPrice) {
    const auto& config = GameConfigTables::Instance();
    const int64_t perStory = config.GetGameConfigValue(GAME_CONFIG::EVENT_CHAPTER_OPEN_VALUE);
    const int64_t perArea = config.GetGameConfigValue(GAME_CONFIG::EVENT_STORY_OPEN_VALUE);
    const int64_t before = Gold();
    ExpectRefused(Stories(FestivalArea, 0), "the event still runs");
    ExpectRefused(Stories(FairArea, 78502111), "a stage of another area");
    ExpectRefused(Stories(9999999, 0), "no such area");
    EXPECT_EQ(Gold(), before);

    // Up to the second story: two are closed, so two are paid for.
    ASSERT_TRUE(Send(Stories(FairArea, Fair2)));
    EXPECT_EQ(Gold(), before - 2 * perStory);
    const auto& archive = CArchiveManager::Instance();
    EXPECT_TRUE(archive.IsOpenEventDungeon(Fair1));
    EXPECT_TRUE(archive.IsOpenEventDungeon(Fair2));
    EXPECT_FALSE(archive.IsOpenEventDungeon(Fair3));
    ExpectRefused(Stories(FairArea, Fair1), "open already");

    ASSERT_TRUE(Send(Stories(FairArea, 0)));
    EXPECT_EQ(Gold(), before - 2 * perStory - perArea);
    EXPECT_TRUE(archive.IsOpenEventDungeon(Fair3));
    ExpectRefused(Stories(FairArea, 0), "the whole area is open");
    EXPECT_EQ(Gold(), before - 2 * perStory - perArea);

    Reload();
    EXPECT_TRUE(CArchiveManager::Instance().IsOpenEventDungeon(Fair3));
    ExpectAgreement();
}

}  // namespace
