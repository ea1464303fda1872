/*
 * Runs the information requests of a new account against the test server, then drives the archive
 * and the heroes' trust directly. A test first loads small tables, because rewards, bonuses and
 * levels are worked out from their rows, and then reads back flags, counts and red dots. The
 * archive is one shared instance that takes a single fill until it is released, so a test that
 * fills it by hand calls Release first. Trust hangs on the hero: a test changes the hero's fields
 * and calls GetTrust, which brings the same trust object up to date.
 */
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/archive/archive_manager.h"
#include "features/event_dungeons/event_boss.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "features/support_events/support_messages.h"
#include "features/trust/trust.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/messages/archive_messages.h"
#include "player/messages/facility_messages.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"

namespace {

struct CollectionTest : ServerTest {
    // Set while the fixture is constructed, after the ServerTest base and before any SetUp, so the
    // inventory must hold a character by then: begin() of an empty one must not be read.
    Shared<CCharacterData> Hero = CPlayer::CharacterInventory().Datas.begin()->second;
    // A reference to the shared instance, so the tests see what the ArchiveInfo request changes in
    // it.
    CArchiveManager& Archive = CArchiveManager::Instance();
};

}  // namespace

TEST_F(CollectionTest, ANewAccountsInformationIsAnswered) {
    EXPECT_TRUE(Send(CWebREQ_FacilityInfo()));
    EXPECT_TRUE(Send(CWebREQ_UserItemCraftConsume()));
    EXPECT_TRUE(Send(CWebREQ_EventSupportInit()));
    EXPECT_TRUE(Send(CWebREQ_EventSupportDemiurgeInfo()));

    // The row must be in place before the request, whose answer is expected to find a reward for
    // an account that has just begun.
    LoadRows(TEMPLET_TYPE::EventBossRewardTemplet, R"(<Row ID="1" Type="PERSONAL" WorldScore="0"/>)");
    EXPECT_TRUE(Send(CWebREQ_EventBossInfo()));
    EXPECT_TRUE(CPlayer::EventBoss().hasReward);
}

TEST_F(CollectionTest, AnArchiveRewardIsClaimableUntilReceived) {
    // Row 1 needs a value of 1 and row 2 one of 99, so the hero reaches just the first, and the
    // list of claimable rewards below is {1}.
    LoadRows(TEMPLET_TYPE::ArchiveCharacterTemplet,
             Format(R"(<Row ID="1" CharacterID="{0}" ArchiveCharacterType="ACT_STAR_3" Value="1"/>
                       <Row ID="2" CharacterID="{0}" ArchiveCharacterType="ACT_STAR_4" Value="99"/>)",
                    Hero->ID()));
    // Item 5 is added ahead of the answer and item 6 after it. Just 6 is found below, so an
    // addition made before the fill does not last.
    Archive.AddArchiveItem(5);
    ASSERT_TRUE(Send(CWebREQ_ArchiveInfo()));
    Archive.AddArchiveItem(6);
    EXPECT_FALSE(Archive.IsArchiveItem(5));
    EXPECT_TRUE(Archive.IsArchiveItem(6));
    EXPECT_EQ(Archive.GetEnableCharacterReward(Hero->ID()), std::vector{1});
    EXPECT_TRUE(Archive.IsNoticeCharacter());

    // The second argument is a place in the hero's list of flags, counted from 0: here the flag of
    // row 1.
    Archive.SetArchiveCharacterReward(Hero->ID(), 0);
    // With row 1 received and row 2 still out of reach, checking the hero again leaves nothing to
    // claim, and the red dot goes out.
    Archive.CheckArchiveRewardID(*Hero);
    EXPECT_EQ(Archive.CharRewardCount(), 1);
    EXPECT_FALSE(Archive.IsNoticeCharacter());
}

TEST_F(CollectionTest, AnEventAreasStoriesAreOpenUpToItsStoredDungeonWhichMayMoveBack) {
    // 9003 stands first on purpose: the order that counts is that of the IDs, not of the rows, or
    // 9003 would come out open below.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Defaults AreaID="900"/><Row ID="9003"/><Row ID="9001"/><Row ID="9002"/>
        <Row ID="9101" AreaID="901"/>)");
    Archive.Release();
    Archive.AddArchiveEventDungeon(900, 9002);
    // With 9002 stored for area 900, 9001 and 9002 are open and 9003 is not. 9101 lies in area
    // 901, which has no entry, and 12345 has no row at all.
    const struct {
        int Dungeon;
        bool Open;
    } cases[] = {{9001, true}, {9002, true}, {9003, false}, {9101, false}, {12345, false}};
    for (const auto& [dungeon, open] : cases) EXPECT_EQ(Archive.IsOpenEventDungeon(dungeon), open) << dungeon;

    // A new entry replaces the area's old one even when it is lower; the higher of the two is not
    // kept.
    Archive.AddArchiveEventDungeon(900, 9001);
    EXPECT_FALSE(Archive.IsOpenEventDungeon(9002)) << "the area's entry moved back";
    // 9101 is a higher number than 9001, but it belongs to area 901, so a comparison of the
    // numbers alone would wrongly open 9001.
    Archive.AddArchiveEventDungeon(900, 9101);
    EXPECT_FALSE(Archive.IsOpenEventDungeon(9001)) << "a dungeon of another area opens nothing here";
    Archive.Release();
}

TEST_F(CollectionTest, TheArchiveTakesOneFillAndCountsAnItemRewardPastAHigherNeed) {
    using enum ITEM_SUB_TYPE;
    // One weapon misses the first level's 5 but meets the second level's 1, so the search for a
    // reward must go on past a level that is not reached.
    LoadRows(TEMPLET_TYPE::ArchiveItemTemplet, R"(<Defaults ItemSubType="ITS_EQUIP_WEAPON"/>
        <Row ID="1" RewardLevel="1" RewardCount="5"/><Row ID="2" RewardLevel="2" RewardCount="1"/>)");
    // Values of 99 keep both character rows out of the hero's reach, so the list of claimable
    // rewards is empty at the end.
    LoadRows(TEMPLET_TYPE::ArchiveCharacterTemplet,
             Format(R"(<Row ID="1" CharacterID="{0}" ArchiveCharacterType="ACT_STAR_3" Value="99"/>
                       <Row ID="2" CharacterID="{0}" ArchiveCharacterType="ACT_STAR_4" Value="99"/>)",
                    Hero->ID()));
    CWebRES_ArchiveInfo info;
    info.ArchiveItemInfo = {10201};
    Archive.Release();
    Archive.SetArchiveInfo(info);
    EXPECT_TRUE(Archive.IsNoticeItem(ITS_EQUIP_WEAPON)) << "the second level needs one weapon, the first five";
    EXPECT_FALSE(Archive.IsNoticeItem(ITS_EQUIP_SHOES)) << "no rows for shoes";

    info.ArchiveItemInfo = {10301};
    Archive.SetArchiveInfo(info);
    EXPECT_FALSE(Archive.IsArchiveItem(10301)) << "a second fill without a release changes nothing";

    // A first reward makes the hero a list of one flag for each of its archive rows.
    Archive.SetArchiveCharacterReward(Hero->ID(), 0);
    // Counts the flags that are set, not the length of the list: the hero has two rows and so two
    // flags, of which one is set.
    EXPECT_EQ(Archive.GetCount(Hero->ID()), 1);
    EXPECT_TRUE(Archive.IsCompleteCharacterReward(1));
    EXPECT_FALSE(Archive.IsCompleteCharacterReward(2)) << "its flag is there, not yet set";
    EXPECT_TRUE(Archive.GetEnableCharacterReward(Hero->ID()).empty());
}

// Until the archive has arrived nothing counts as received, so no red dot shows for it: a relation of owned heroes
// would look unclaimed although it may have been claimed long ago.
TEST_F(CollectionTest, NoArchiveRedDotShowsBeforeTheArchiveHasArrived) {
    LoadRows(TEMPLET_TYPE::ArchiveRelationTemplet,
             Format(R"(<Row ID="1" CharacterIDList="{0}" RewardID="0"/>)", Hero->ID()));
    LoadRows(TEMPLET_TYPE::ArchiveCharacterTemplet,
             Format(R"(<Row ID="1" CharacterID="{0}" ArchiveCharacterType="ACT_STAR_3" Value="1"/>)", Hero->ID()));
    Archive.Release();
    // The hero already meets the row's value of 1, so a dot here would come from reading an
    // archive that has not been filled.
    Archive.CheckArchiveRewardID(*Hero);
    EXPECT_FALSE(Archive.IsNoticeArchive());

    CWebRES_ArchiveInfo info;
    // Relation 1 is listed as claimed and no character reward is, so the character's dot lights,
    // and that one is enough to light the archive's own.
    info.ArchiveRelationRewardInfo = {1};
    Archive.SetArchiveInfo(info);
    EXPECT_FALSE(Archive.IsNoticeRelation()) << "the relation was claimed";
    EXPECT_TRUE(Archive.IsNoticeCharacter());
    EXPECT_TRUE(Archive.IsNoticeArchive());
    Archive.Release();
}

// Every received character reward counts towards the one bonus that every owned hero carries.
TEST_F(CollectionTest, TheReceivedCharacterRewardsSetEveryHerosArchiveBonus) {
    // The counts run 0, 2, 1 on purpose. With nothing received only row 1 is reached, giving 100.
    // With one received rows 1 and 3 are reached, giving 300. With two all three are reached, and
    // row 3 still wins over row 2 and its higher count.
    LoadRows(TEMPLET_TYPE::ArchiveBonusTemplet,
             R"(<Row ID="1" CompleteCount="0" Level="1" CharacterArchiveStatID="100"/>
        <Row ID="2" CompleteCount="2" Level="2" CharacterArchiveStatID="200"/>
        <Row ID="3" CompleteCount="1" Level="3" CharacterArchiveStatID="300"/>)");
    LoadRows(TEMPLET_TYPE::ArchiveCharacterTemplet,
             Format(R"(<Row ID="1" CharacterID="{0}" ArchiveCharacterType="ACT_STAR_3" Value="99"/>)", Hero->ID()));
    Archive.Release();
    Archive.SetArchiveInfo(CWebRES_ArchiveInfo{});
    EXPECT_FALSE(Archive.IsRefreshData);
    EXPECT_EQ(Hero->ArchiveStatID, 100) << "an empty archive counts nothing";

    // The last row in table order whose count is reached wins, not the highest count.
    Archive.SetArchiveCharacterReward(Hero->ID(), 0);
    EXPECT_EQ(Hero->ArchiveStatID, 300);
    Archive.SetArchiveCharacterReward(Hero->ID(), 1);
    EXPECT_EQ(Archive.GetCount(Hero->ID()), 2) << "a type just past the end of the list is appended";
    EXPECT_EQ(Hero->ArchiveStatID, 300);
    Archive.Release();
}

TEST_F(CollectionTest, TrustFollowsTheCharactersExperienceBothWays) {
    // The 0 in the voice list stands for no voice, so level 3 opens one voice and not two.
    LoadRows(TEMPLET_TYPE::TrustRewardTemplet,
             Format(R"(<Row ID="1" CharacterID="{0}" TrustLevel="3" RewardVoiceID="0,41"/>)", Hero->ID()));
    const auto trust = Hero->GetTrust();
    // 210 is the exact threshold of level 3, and 209 falls one short. The last case drops the
    // experience to 0, and the level and the voices go down with it.
    for (const auto [exp, level, voices] : {std::tuple{209, 2, 0u}, {210, 3, 1u}, {0, 1, 0u}}) {
        Hero->m_nTrustExp = exp;
        // GetTrust is what brings the object up to date after the field was written; as it returns
        // the same object, the pointer held here shows the new level.
        ASSERT_EQ(Hero->GetTrust(), trust);
        EXPECT_EQ(trust->Level(), level);
        EXPECT_EQ(trust->GetOpenVoiceList(false).size(), voices);
    }
    EXPECT_FALSE(CTrust::GetData(0));
}

// The level follows from the whole table: none below the first row, exactly at a row's threshold, and no more than a
// hundred however far the table and the experience go.
TEST_F(CollectionTest, TrustLevelsComeFromTheWholeTableUpToAHundred) {
    LoadRows(TEMPLET_TYPE::ExpCharacterTemplet, R"(
        <Row ID="1" Level="1" TrustExp="10"/> <Row ID="2" Level="2" TrustExp="20"/>
        <Row ID="99" Level="99" TrustExp="990"/> <Row ID="100" Level="100" TrustExp="1000"/>
        <Row ID="101" Level="101" TrustExp="1010"/>)");
    // What an earlier table gave is worked out again.
    const auto trust = CTrust::SetTrustData(Hero->UID);
    // At 0 the first row's 10 is still ahead, so the level is 0. At 20 level 2 is reached, and as
    // the table has no level 3 the next threshold is 0. At 5000 the level stops at 100, yet the
    // next threshold is still read from row 101.
    for (const auto [exp, level, next] : {std::tuple{0, 0, 10}, {20, 2, 0}, {5000, 100, 1010}}) {
        Hero->m_nTrustExp = exp;
        ASSERT_EQ(Hero->GetTrust(), trust);
        EXPECT_EQ(trust->Level(), level) << exp;
        EXPECT_EQ(trust->NextTrustExp, next) << exp;
    }
}

// The experience setter only ever climbs; the fusion form's rewards stand apart and fall back to the hero's own.
TEST_F(CollectionTest, TrustClimbsOnlyFromItsNextThresholdAndAFusionFormKeepsItsOwnRewards) {
    LoadRows(TEMPLET_TYPE::TrustRewardTemplet,
             Format(R"(<Row ID="1" CharacterID="{0}" TrustLevel="3" RewardVoiceID="41"/>
                       <Row ID="2" CharacterID="7" TrustLevel="0" RewardVoiceID="0,42,43"/>)",
                    Hero->ID()));
    Hero->m_nTrustExp = 210;
    const auto trust = Hero->GetTrust();
    ASSERT_EQ(trust->Level(), 3);
    const int next = trust->NextTrustExp;
    EXPECT_GT(next, 210);
    // SetExp stores what it is given, even a negative number, but leaves the level and the
    // threshold alone below the next one. Writing m_nTrustExp and calling GetTrust, by contrast,
    // can lower the level.
    for (const int exp : {next - 1, 0, -5}) {
        trust->SetExp(exp);
        EXPECT_EQ(trust->Exp(), exp);
        EXPECT_EQ(trust->Level(), 3) << exp;
        EXPECT_EQ(trust->NextTrustExp, next) << exp;
    }
    trust->SetExp(next);
    EXPECT_EQ(trust->Level(), 4);

    Hero->FusionCharID = 7;
    ASSERT_EQ(Hero->GetTrust(), trust) << "a changed fusion form rebuilds the same object";
    // Of 0, 42 and 43 the 0 is left out.
    EXPECT_EQ(trust->FusionVoiceList.size(), 2u);
    EXPECT_EQ(trust->GetRewardTempletList(true).front()->ID, 2);
    // No row names character 8, so its voice list is empty and the fusion rewards asked for are
    // the hero's own row 1.
    Hero->FusionCharID = 8;
    EXPECT_TRUE(Hero->GetTrust()->FusionVoiceList.empty());
    EXPECT_EQ(trust->GetRewardTempletList(true).front()->ID, 1);
    Hero->FusionCharID = 0;

    using enum EXPRESSION_TYPE;
    EXPECT_EQ(CTrust::GetExpressionTypeText(NONE), "");
    // The numbers run against each other, ETC7 with 01 and ETC4 with 04, so the text key cannot be
    // made from the number in the enumerator's name.
    EXPECT_EQ(CTrust::GetExpressionTypeText(ETC7), GetML("SYS_EXPRESSION_SPECIAL_01"));
    EXPECT_EQ(CTrust::GetExpressionTypeText(ETC4), GetML("SYS_EXPRESSION_SPECIAL_04"));
    EXPECT_EQ(CTrust::GetExpressionTypeText(PAIN), GetML("SYS_EXPRESSION_HIT"));
}
