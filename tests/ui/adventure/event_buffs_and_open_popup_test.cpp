#include "engine/io/preferences.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "foundation/conversions.h"
#include "player/player.h"
#include "ui/adventure/event_buff_icons.h"
#include "ui/adventure/event_reward_popup.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

struct EventBuffsAndOpenPopupTest : UITest {
    ~EventBuffsAndOpenPopupTest() override { CPlayer::SetServerTime(m_Before); }

    DateTime m_Before = CPlayer::ServerTime_RealTime();
};

TEST_F(EventBuffsAndOpenPopupTest, ABuffRowGrowsByCopiesAndHidesWithoutBuffs) {
    using enum EVENT_BUFF_TYPE;
    const Handle<Node> root = Instantiate("CUIEventBuffIconItem", CUIRoot::Instance()->GetNode());
    const auto row = root->GetComponent<CUIEventBuffIconItem>();
    row->SetData({EBT_GOLD, EBT_DROP, EBT_USER_EXP});
    EXPECT_TRUE(root->IsActive());
    EXPECT_EQ(row->Icons().size(), 3u);

    row->SetData({EBT_GOLD, EBT_DROP, EBT_USER_EXP, EBT_CHAR_EXP, EBT_MAX_HP});
    ASSERT_EQ(row->Icons().size(), 5u) << "two more copies for five buffs after three";
    for (const auto& icon : row->Icons()) EXPECT_TRUE(icon->GetNode()->IsActive());

    row->SetData({EBT_GOLD});
    EXPECT_TRUE(row->Icons()[0]->GetNode()->IsActive());
    EXPECT_FALSE(row->Icons()[4]->GetNode()->IsActive()) << "icons beyond the list stay hidden";
    row->SetData({});
    EXPECT_FALSE(root->IsActive());
}

TEST_F(EventBuffsAndOpenPopupTest, DismissingHidesForThreeDaysAndEnteringForTheRestOfTheDay) {
    const DateTime ten = DateTime(2030, 3, 4, 10, 0, 0);
    CPlayer::SetServerTime(ten);
    const auto key = CUIEventRewardPopup::PrefKey(DUNGEON_MODE::DM_WORLD_BOSS);
    Preferences().DeleteKey(key);
    EXPECT_TRUE(CUIEventRewardPopup::IsDue(DUNGEON_MODE::DM_WORLD_BOSS)) << "never dismissed";

    const auto popup = Ui().GetUI<CUIEventRewardPopup>();
    popup->Open(DUNGEON_MODE::DM_WORLD_BOSS);
    Play(
        {"wait CUIEventRewardPopup/Later", "tap CUIEventRewardPopup/Later", "gone CUIEventRewardPopup", "seconds 0.5"});
    EXPECT_EQ(CExtension::ParseDateTime(Preferences().GetString(key), true), ten.AddDays(3));
    EXPECT_FALSE(CUIEventRewardPopup::IsDue(DUNGEON_MODE::DM_WORLD_BOSS));

    Ui().GetUI<CUIEventRewardPopup>()->Open(DUNGEON_MODE::DM_EVENT_CHALLENGE);
    Play({"wait CUIEventRewardPopup/Enter", "tap CUIEventRewardPopup/Enter", "gone CUIEventRewardPopup"});
    const auto challenge = CUIEventRewardPopup::PrefKey(DUNGEON_MODE::DM_EVENT_CHALLENGE);
    EXPECT_EQ(CExtension::ParseDateTime(Preferences().GetString(challenge), true), DateTime(2030, 3, 4, 23, 59, 59));
}

}  // namespace
