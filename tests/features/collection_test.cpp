#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/archive/archive_manager.h"
#include "features/event_dungeons/event_boss.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "features/support_events/support_messages.h"
#include "features/trust/trust.h"
#include "player/characters/character_inventory.h"
#include "player/messages/archive_messages.h"
#include "player/messages/facility_messages.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"

namespace {

struct CollectionTest : ServerTest {
    Shared<CCharacterData> Hero = CPlayer::CharacterInventory().Datas.begin()->second;
    CArchiveManager& Archive = CArchiveManager::Instance();
};

}  // namespace

TEST_F(CollectionTest, ANewAccountsInformationIsAnswered) {
    EXPECT_TRUE(Send(CWebREQ_FacilityInfo()));
    EXPECT_TRUE(Send(CWebREQ_UserItemCraftConsume()));
    EXPECT_TRUE(Send(CWebREQ_EventSupportInit()));
    EXPECT_TRUE(Send(CWebREQ_EventSupportDemiurgeInfo()));

    LoadRows(TEMPLET_TYPE::EventBossRewardTemplet, R"(<Row ID="1" Type="PERSONAL" WorldScore="0"/>)");
    EXPECT_TRUE(Send(CWebREQ_EventBossInfo()));
    EXPECT_TRUE(CPlayer::EventBoss().hasReward);
}

TEST_F(CollectionTest, AnArchiveRewardIsClaimableUntilReceived) {
    LoadRows(TEMPLET_TYPE::ArchiveCharacterTemplet,
             Format(R"(<Row ID="1" CharacterID="{0}" ArchiveCharacterType="ACT_STAR_3" Value="1"/>
                       <Row ID="2" CharacterID="{0}" ArchiveCharacterType="ACT_STAR_4" Value="99"/>)",
                    Hero->ID()));
    Archive.AddArchiveItem(5);
    ASSERT_TRUE(Send(CWebREQ_ArchiveInfo()));
    Archive.AddArchiveItem(6);
    EXPECT_FALSE(Archive.IsArchiveItem(5));
    EXPECT_TRUE(Archive.IsArchiveItem(6));
    EXPECT_EQ(Archive.GetEnableCharacterReward(Hero->ID()), std::vector{1});
    EXPECT_TRUE(Archive.IsNoticeCharacter());

    Archive.SetArchiveCharacterReward(Hero->ID(), 0);
    Archive.CheckArchiveRewardID(*Hero);
    EXPECT_EQ(Archive.CharRewardCount(), 1);
    EXPECT_FALSE(Archive.IsNoticeCharacter());
}

TEST_F(CollectionTest, TrustFollowsTheCharactersExperienceBothWays) {
    LoadRows(TEMPLET_TYPE::TrustRewardTemplet,
             Format(R"(<Row ID="1" CharacterID="{0}" TrustLevel="3" RewardVoiceID="0,41"/>)", Hero->ID()));
    const auto trust = Hero->GetTrust();
    for (const auto [exp, level, voices] : {std::tuple{209, 2, 0u}, {210, 3, 1u}, {0, 1, 0u}}) {
        Hero->m_nTrustExp = exp;
        ASSERT_EQ(Hero->GetTrust(), trust);
        EXPECT_EQ(trust->Level(), level);
        EXPECT_EQ(trust->GetOpenVoiceList(false).size(), voices);
    }
    EXPECT_FALSE(CTrust::GetData(0));
}
