/*
 * These tests drive three pieces of adventure UI: the row of buff icons, the popup that announces
 * an event, and the tooltip that lists running buffs. The icon pieces are instantiated alone under
 * the UI root and fed directly, while the popup is opened through Ui() and tapped by script. What
 * each piece shows depends on the server clock, so the tests set it before they open anything, and
 * the fixture puts it back. The popup also writes to Preferences, where its tests read the
 * outcome.
 */
#include "data/battle/world_boss_tables.h"
#include "data/table_test.h"
#include "engine/io/preferences.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "ui/adventure/event_buff_icons.h"
#include "ui/adventure/event_reward_popup.h"
#include "ui/framework/ui_root.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/ui_test.h"

namespace {

struct EventBuffsAndOpenPopupTest : UITest {
    // The clock is restored in the destructor because a failed ASSERT leaves the test body early,
    // and a restoring line at the body's end would then be skipped.
    ~EventBuffsAndOpenPopupTest() override { CPlayer::SetServerTime(m_Before); }

    // Read while the fixture is being constructed, so it holds the time from before the test body
    // sets its own.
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

    // Shrinking from five buffs to one keeps the copies already made: index 4 can still be read,
    // and its node is merely inactive. Code that walks Icons() therefore has to check for active
    // nodes.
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
    // A date left under this key would decide the first IsDue, so the check for a popup never
    // dismissed needs the key gone.
    Preferences().DeleteKey(key);
    EXPECT_TRUE(CUIEventRewardPopup::IsDue(DUNGEON_MODE::DM_WORLD_BOSS)) << "never dismissed";
    Preferences().SetString(key, "soon");
    EXPECT_TRUE(CUIEventRewardPopup::IsDue(DUNGEON_MODE::DM_WORLD_BOSS)) << "a date that cannot be read is none";
    Preferences().DeleteKey(key);

    const auto popup = Ui().GetUI<CUIEventRewardPopup>();
    popup->Open(DUNGEON_MODE::DM_WORLD_BOSS);
    Play(
        {"wait CUIEventRewardPopup/Later", "tap CUIEventRewardPopup/Later", "gone CUIEventRewardPopup", "seconds 0.5"});
    // The stored text is parsed back instead of compared, so its format stays free. Later keeps
    // the time of day: 10:00 on 4 March becomes 10:00 on 7 March.
    EXPECT_EQ(CExtension::ParseDateTime(Preferences().GetString(key), true), ten.AddDays(3));
    EXPECT_FALSE(CUIEventRewardPopup::IsDue(DUNGEON_MODE::DM_WORLD_BOSS));

    Ui().GetUI<CUIEventRewardPopup>()->Open(DUNGEON_MODE::DM_EVENT_CHALLENGE);
    Play({"wait CUIEventRewardPopup/Enter", "tap CUIEventRewardPopup/Enter", "gone CUIEventRewardPopup"});
    const auto challenge = CUIEventRewardPopup::PrefKey(DUNGEON_MODE::DM_EVENT_CHALLENGE);
    // Enter stores the last second of the current day whatever the hour, here 13:59:59 after ten,
    // and not a full day.
    EXPECT_EQ(CExtension::ParseDateTime(Preferences().GetString(challenge), true), DateTime(2030, 3, 4, 23, 59, 59));
}

// The third league of the season that runs on 2025-01-01 fights two bosses in turn; its rewards come on 2025-01-08,
// six days and fourteen hours after ten in the morning of the first.
TEST_F(EventBuffsAndOpenPopupTest, TheWorldBossAnnouncementNamesEachPhasesBossAndTheTimeLeft) {
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 10, 0, 0));
    auto& boss = CPlayer::WorldBoss();
    const auto league = boss.m_CurrentLeagueTemplet;
    // The league is set on the player before the popup opens, so the texts below describe this
    // one.
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100013);
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet);

    Ui().GetUI<CUIEventRewardPopup>()->Open(DUNGEON_MODE::DM_WORLD_BOSS);
    Play({"wait CUIEventRewardPopup/Later"});
    const auto text = [](const Handle<Node>& node) { return node->GetComponent<Text>()->GetText(); };
    EXPECT_EQ(text(Node::FindAnywhere("CUIEventRewardPopup/Period")),
              GetML("SYS_POPUP_OPEN_CONTENTS_PERIOD", "2024.12.20", "2025.01.08", 6, 14));
    std::vector<std::string> phases;
    // Inactive children are passed over, so the list holds just the phases on show, in the order
    // of the nodes.
    for (const auto& entry : Node::FindAnywhere("CUIEventRewardPopup/Bosses")->Children())
        if (entry->IsActive()) phases.push_back(text(entry->FindByName("Phase")));
    EXPECT_EQ(phases, (std::vector{GetML("SYS_POPUP_OPEN_CONTENTS_BOSS_PHASE", "1"),
                                   GetML("SYS_POPUP_OPEN_CONTENTS_BOSS_PHASE", "2")}));
    Play({"tap CUIEventRewardPopup/Later", "gone CUIEventRewardPopup"});
    // The fixture restores the clock alone, so the player's league is put back here, once the
    // popup is gone.
    boss.m_CurrentLeagueTemplet = league;
}

// The arena's tooltip opens even without its medal buff, then empty; the modes' tooltip stays away without a buff.
TEST_F(EventBuffsAndOpenPopupTest, TheArenaTooltipOpensEmptyWithoutItsMedalBuff) {
    // The Defaults give both rows their title and description; the rows differ in buff type and in
    // the modes they name.
    LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults Title="SYS_OK" Desc="SYS_OK"/>
        <Row ID="1" GroupID="1" BuffType="EBT_GOLD" DungeonModeList="DM_GOLD"/>
        <Row ID="2" GroupID="2" BuffType="EBT_PVP_MEDAL_DROP" DungeonModeList="DM_ALL"/>)");
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    CBuffSystemManager& buffs = CBuffSystemManager::Instance();
    const Handle<Node> root = Instantiate("CUIEventBuffIconTooltipItem", CUIRoot::Instance()->GetNode());
    const auto tooltip = root->GetComponent<CUIEventBuffIconTooltipItem>();
    // Counts active nodes, since the length of Icons() would include hidden ones.
    const auto shownIcons = [&] {
        return std::ranges::count_if(tooltip->Icons(), [](const auto& icon) { return icon->GetNode()->IsActive(); });
    };

    buffs.SetEventBuff({{1, "2030-05-03T13:00:00Z"}});
    tooltip->OpenPVPHotTime();
    EXPECT_TRUE(root->IsActive());
    EXPECT_EQ(shownIcons(), 0) << "gold is no arena buff";
    tooltip->Open({DUNGEON_MODE::DM_GOLD}, 0);
    EXPECT_TRUE(root->IsActive());
    EXPECT_EQ(shownIcons(), 1);

    // Only the clock moves, from 12:00 to 14:00. The buff is still set with its end at 13:00, so
    // Open itself must compare that end with the server time.
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 14));
    tooltip->Open({DUNGEON_MODE::DM_GOLD}, 0);
    EXPECT_FALSE(root->IsActive()) << "the gold buff has run out";

    // Back before 13:00, because the medal buff set next ends at that hour too.
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    buffs.SetEventBuff({{2, "2030-05-03T13:00:00Z"}});
    tooltip->OpenPVPHotTime();
    EXPECT_TRUE(root->IsActive());
    // An ASSERT, because the next line reads the first icon and needs one to be there.
    ASSERT_EQ(shownIcons(), 1);
    EXPECT_EQ(tooltip->Icons()[0]->GetSprite(), CUICommonSprites::GetIcon(EVENT_BUFF_TYPE::EBT_PVP_MEDAL_DROP));
}

}  // namespace
