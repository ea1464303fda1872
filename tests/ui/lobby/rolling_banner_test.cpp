#include "ui/lobby/rolling_banner.h"

#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "engine/scene/node.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/event_dungeons/event_boss.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "player/player.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/ui_test.h"

namespace {

struct RollingBannerTest : UITest {
    RollingBannerTest() {
        Cell = Instantiate("RollingBannerCell", CUIRoot::Instance()->RootRectTransform->GetNode())
                   ->GetComponent<CUIRollingBannerScrollCell>();
    }

    void Show(EVENT_BANNER_TYPE type, int id) {
        Cell->UpdateContent(MakeShared<CEventRollingData>(type, id));
        Step(2);
    }

    /// The text of the named line that is shown, or "-" when none is.
    std::string ShownLine(std::string_view name) const {
        for (const auto& text : Cell->GetNode()->GetComponentsInChildren<Text>())
            if (text->GetNode()->Name() == name && text->GetNode()->IsActiveInTree()) return text->GetText();
        return "-";
    }

    Handle<CUIRollingBannerScrollCell> Cell;
};

// A banner's cell bears its kind's name, with the id of an event dungeon; it shows its kind's group of lines alone.
TEST_F(RollingBannerTest, ABannerShowsItsKindsOwnLinesAndBearsTheNameTheTutorialFinds) {
    using enum EVENT_BANNER_TYPE;
    Show(EVENT_BOSS_DUNGEON, 9130001);
    EXPECT_EQ(Cell->GetNode()->Name(), "EVENT_BOSS_DUNGEON9130001");
    const Handle<Node> own = Cell->GetNode()->FindByName("EVENT_BOSS_DUNGEON");
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->IsActive());
    EXPECT_FALSE(Cell->GetNode()->FindByName("WORLD_BOSS")->IsActive());
    EXPECT_EQ(ShownLine("BannerTitle"), GetML("EVENT_BOSS_9130001_NAME"));
    EXPECT_EQ(ShownLine("BannerPeriod"), "01.08~03.31");
    EXPECT_EQ(ShownLine("Tag"), GetML("SYS_TAG_EVENT"));
    // The boss calls while the day's tries are not used up.
    ASSERT_TRUE(CPlayer::EventBoss().IsNoti());
    EXPECT_TRUE(Cell->GetNode()->FindByName("Notice")->IsActive());

    // The kinds between the event dungeon and the guild raid carry their words in their pictures.
    Show(BATTLE_TUTORIAL, 0);
    EXPECT_EQ(Cell->GetNode()->Name(), "BATTLE_TUTORIAL");
    EXPECT_EQ(ShownLine("BannerTitle"), "-");
    EXPECT_EQ(ShownLine("BannerPeriod"), "-");

    Show(WORLD_BOSS, 0);
    EXPECT_EQ(Cell->GetNode()->Name(), "WORLD_BOSS");
    EXPECT_FALSE(own->IsActive());
    EXPECT_EQ(ShownLine("Tag"), GetML("SYS_TAG_WORLD_BOSS"));
}

// Past its end an event boss's banner only says the boss has left.
TEST_F(RollingBannerTest, AnEventBossBannerPressedAfterItsEndSaysSoAndLeadsNowhere) {
    const auto boss = EventDungeonTables::Instance().GetEventBossDungeonTemplet(9130001);
    ASSERT_TRUE(boss);
    CPlayer::SetServerTime(boss->EndDateTime.AddSeconds(1));
    Show(EVENT_BANNER_TYPE::EVENT_BOSS_DUNGEON, 9130001);
    Cell->OnClickBanner();
    Play({"expect Toast \"" + GetML("SYS_EVENT_BOSS_PERIOD_END") + "\""});
    EXPECT_FALSE(Ui().IsOpen("CUIEventBossDungeon"));
}

struct TimedEventButtonTest : LobbyUITest {};

// The festival's recruit button: never for another event, and for its own only while the event runs and, once that
// event is shown, one of its recruits too, as the recruit schedule has them.
TEST_F(TimedEventButtonTest, ShowsOnlyWhileItsOwnEventRunsAndWhenShownWithOneOfItsRecruits) {
    const Handle<Node> node = Node::Create("Timed", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto button = node->AddComponent<CUITimedEventButton>();
    button->m_EventDungeonTempletID = 7850201;
    CPlayer::SetServerTime(DateTime(2025, 3, 1, 12));
    const auto shownFor = [&](int eventID) {
        button->UpdateUI(eventID);
        Play({"seconds 1"});
        return node->IsActive();
    };
    EXPECT_FALSE(shownFor(7850299));
    EXPECT_TRUE(shownFor(0)) << "without an event shown the recruits are not asked";
    EXPECT_FALSE(shownFor(7850201)) << "none of its recruits runs";
    EXPECT_FALSE(Service.Requests("recruit/info").empty()) << "the schedule was asked for";
    button->m_RecruitID = {7600002};
    EXPECT_TRUE(shownFor(7850201));
    // A schedule that comes after another event has been shown is for the event shown before.
    button->UpdateUI(7850201);
    button->UpdateUI(7850299);
    Play({"seconds 1"});
    EXPECT_FALSE(node->IsActive());
    CPlayer::SetServerTime(DateTime(2026, 1, 2, 12));
    EXPECT_FALSE(shownFor(0)) << "the event is over";
    EXPECT_FALSE(shownFor(7850201));
}

// A guild raid's banner dates the fight until the rewards, then the rewards until the end, then nothing.
TEST_F(RollingBannerTest, AGuildRaidBannerDatesItsPhaseAndShowsADashOnceItHasEnded) {
    CPlayer::Guild().m_MyGuildInfo = MakeShared<CGuildInfo>(WSGuildInfo{});
    CPlayer::Guild().m_MyGuildInfo->m_nCurrentGuildRaidID = 8400500;
    for (const auto& [now, line] : {std::pair{DateTime(2024, 11, 10), "11.1 ~ 11.15"},
                                    {DateTime(2024, 11, 16), "11.15 ~ 11.17"},
                                    {DateTime(2024, 11, 17, 0, 0, 1), "-"}}) {
        CPlayer::SetServerTime(now);
        Show(EVENT_BANNER_TYPE::GUILD_RAID, 0);
        EXPECT_EQ(ShownLine("BannerPeriod"), line) << now.ToString();
    }
    CPlayer::Guild().m_MyGuildInfo = nullptr;
}

}  // namespace
