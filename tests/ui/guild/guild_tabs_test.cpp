#include "ui/guild/guild_joined.h"

#include "data/guild/guild_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/node.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "net/service_test.h"
#include "player/attendance.h"
#include "player/player.h"
#include "ui/events/attendance_popups.h"
#include "ui/guild/guild_raid_notice.h"
#include "ui/ui_test.h"

#include <string>
#include <vector>

namespace {

using enum GUILD_MEMBER_POSITION;

constexpr int Raid = 8400501;  // from 2024-12-31 to its reward time on 2025-01-11

/// The master's guild: the player at its head, an officer and a plain member, in that order.
class GuildTabsTest : public UITest {
protected:
    GuildTabsTest() {
        WSGuildInfo record;
        record.GuildUID = 77;
        const auto guild = MakeShared<CGuildInfo>(record);
        guild->m_MyGuildPosition = MASTER;
        for (const auto& [uid, position] : {std::pair{CPlayer::UserUID(), MASTER}, std::pair{int64_t(901), SUB_MASTER},
                                            std::pair{int64_t(902), NORMAL}}) {
            WSGuildMemberInfo member;
            member.UserUID = uid;
            member.MemberPosition = position;
            guild->m_MyGuildMemberList.push_back(MakeShared<CGuildMemberInfo>(member));
        }
        guild->m_nCurrentGuildRaidID = Raid;
        CPlayer::Guild().m_MyGuildInfo = guild;
        m_Before = CPlayer::ServerTime_RealTime();
    }
    ~GuildTabsTest() override {
        CPlayer::Guild().RemoveAll();
        CPlayer::Guild().m_bCheckSeasonRankingReward = false;
        CPlayer::SetServerTime(m_Before);
    }

    Handle<CUIGuildJoined> Opened() {
        const Handle<CUIGuildJoined> window = Ui().GetUI<CUIGuildJoined>();
        window->OpenUI();
        Step(2);
        return window;
    }

    /// The texts of a manage row's two buttons, empty for a hidden one.
    static std::vector<std::string> Buttons(const Handle<Node>& cell) {
        std::vector<std::string> texts;
        for (const char* name : {"Blue", "Gray"}) {
            const auto button = cell->FindByName(name);
            const auto label = button ? button->GetComponentInChildren<Text>() : nullptr;
            texts.push_back(button && button->IsActive() && label ? label->GetText() : "");
        }
        return texts;
    }

    DateTime m_Before;
};

}  // namespace

// The master's own row has no buttons; an officer's read hand over and demote, a member's promote and expel.
TEST_F(GuildTabsTest, EachManageRowOffersTheButtonsOfItsMembersPosition) {
    const auto window = Opened();
    window->OnChangeToggle(int(CUIGuildJoined::GUILD_TAB_TYPE::GUILD_MANAGE));
    Step(2);
    std::vector<Handle<Node>> cells;
    for (const auto& cell : Node::FindComponentsAnywhere<CUIGuildMemberManageScrollCell>())
        if (cell->GetNode()->IsActive()) cells.push_back(cell->GetNode());
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(Buttons(cells[0]), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Buttons(cells[1]),
              (std::vector<std::string>{GetML("SYS_GUILD_COMMISSION"), GetML("SYS_GUILD_GRADE_DOWN")}));
    EXPECT_EQ(Buttons(cells[2]), (std::vector<std::string>{GetML("SYS_GUILD_GRADE_UP"), GetML("SYS_GUILD_EXPULSION")}));
    window->CloseUI();
}

// A tap on a row of any of the four member lists, through the row itself, hands on the member drawn in that row: the
// first row of the guild's lists is the master's, that of the requests the one applicant's.
TEST_F(GuildTabsTest, ATapOnAMemberRowHandsOnThatRowsMember) {
    WSGuildMemberInfo asking;
    asking.UserUID = 903;
    CPlayer::Guild().m_MyGuildInfo->m_GuildWaitAcceptUserList = {MakeShared<CGuildMemberInfo>(asking)};
    const auto window = Opened();
    int64_t tapped = 0;
    const GuildMemberAction onClick = [&tapped](Shared<CGuildMemberInfo> member) {
        tapped = member ? member->UserUID : -1;
    };
    struct Case {
        const char* panel;
        const char* row;
        std::function<void(const Handle<Node>&)> open;
        int64_t member;
    };
    const Case cases[] = {
        {"MemberPanel", "MemberName",
         [&](const Handle<Node>& p) { p->GetComponent<CUIGuildTabMember>()->Open(onClick); }, CPlayer::UserUID()},
        {"ReportPanel", "ReportName",
         [&](const Handle<Node>& p) { p->GetComponent<CUIGuildTabReport>()->Open(onClick); }, CPlayer::UserUID()},
        {"ManagePanel", "ManageName",
         [&](const Handle<Node>& p) { p->GetComponent<CUIGuildTabManage>()->Open(onClick, {}, {}); },
         CPlayer::UserUID()},
        {"WaitAcceptPanel", "ApplicantName",
         [&](const Handle<Node>& p) { p->GetComponent<CUIGuildTabWaitAccept>()->Open(onClick, {}, {}); }, 903},
    };
    window->GetNode()->FindByName("AttendPanel")->SetActive(false);
    for (const Case& c : cases) {
        for (const Case& other : cases) window->GetNode()->FindByName(other.panel)->SetActive(false);
        const auto panel = window->GetNode()->FindByName(c.panel);
        panel->SetActive(true);
        c.open(panel);
        tapped = 0;
        Play({"seconds 0.2", std::string("tap ") + c.panel + "/" + c.row});
        EXPECT_EQ(tapped, c.member) << c.panel;
    }
    window->CloseUI();
}

// Refilled after the last request was answered, the request list empties while its empty marker waits for the tab
// to be opened again.
TEST_F(GuildTabsTest, TheRequestListEmptiedInPlaceKeepsItsEmptyMarkerUntilOpenedAgain) {
    WSGuildMemberInfo asking;
    asking.UserUID = 903;
    CPlayer::Guild().m_MyGuildInfo->m_GuildWaitAcceptUserList = {MakeShared<CGuildMemberInfo>(asking)};
    const auto window = Opened();
    const auto panel = window->GetNode()->FindByName("WaitAcceptPanel");
    panel->SetActive(true);
    const auto tab = panel->GetComponent<CUIGuildTabWaitAccept>();
    tab->Open({}, {}, {});
    Step(2);
    const auto rows = [] {
        int shown = 0;
        for (const auto& cell : Node::FindComponentsAnywhere<CUIGuildWaitAcceptScrollCell>())
            shown += cell->GetNode()->IsActive();
        return shown;
    };
    const auto empty = window->GetNode()->FindByName("WaitAcceptEmpty");
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(empty->IsActive());

    CPlayer::Guild().m_MyGuildInfo->m_GuildWaitAcceptUserList.clear();
    tab->UpdateList();
    Step(2);
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(empty->IsActive());

    tab->Open({}, {}, {});
    Step(1);
    EXPECT_TRUE(empty->IsActive());
    window->CloseUI();
}

// Before the raid's reward time the home page tells of the raid; after it, of the ranking reward only while the
// guild still has one to take.
TEST_F(GuildTabsTest, TheHomePageTellsOfTheRaidBeforeItsRewardTimeAndOfItsRewardAfter) {
    const struct {
        DateTime now;
        bool rewardWaits;
        bool open, reward;
    } cases[] = {
        {DateTime(2025, 1, 5), true, true, false},
        {DateTime(2025, 1, 11, 0, 1), false, false, false},
        {DateTime(2025, 1, 11, 0, 1), true, false, true},
    };
    const auto window = Opened();
    for (const auto& c : cases) {
        CPlayer::SetServerTime(c.now);
        CPlayer::Guild().m_bCheckSeasonRankingReward = c.rewardWaits;
        window->OnChangeToggle(int(CUIGuildJoined::GUILD_TAB_TYPE::GUILD_ATTENDANCE));
        Step(1);
        EXPECT_EQ(window->GetNode()->FindByName("RaidOpen")->IsActive(), c.open) << c.now.ToString();
        EXPECT_EQ(window->GetNode()->FindByName("RaidReward")->IsActive(), c.reward) << c.now.ToString();
    }
    window->CloseUI();
}

// The home page's row of days: each day names itself and its reward, and the days up to the member's count are done.
TEST_F(GuildTabsTest, TheAttendanceDaysUpToTheMembersCountAreDone) {
    CPlayer::SetServerTime(DateTime(2025, 1, 5, 12));
    CPlayer::Attendance().CreateAttendance(
        WSAttendanceData{.AttendanceType = ATTENDANCE_TYPE::ATT_GUILD, .Day = 3, .AttenTime = "2025-01-05 11:00:00"});
    const auto window = Opened();
    window->OnChangeToggle(int(CUIGuildJoined::GUILD_TAB_TYPE::GUILD_ATTENDANCE));
    Step(2);
    auto cells = window->GetComponentsInChildren<CUIGuildAttendRewardScrollCell>();
    std::erase_if(cells, [](const auto& cell) { return !cell->GetNode()->IsActiveInTree(); });
    std::ranges::sort(cells, {}, [](const auto& cell) { return cell->DataIndex; });
    // The day reached stands on its own above the week, with the reward of that day.
    const auto today = window->GetNode()->FindByName("AttendDay");
    ASSERT_TRUE(today && today->IsActiveInTree());
    EXPECT_EQ(today->FindByName("Day")->GetComponent<Text>()->GetText(), "3");
    ASSERT_EQ(cells.size(), 7u) << "the guild's week";
    for (size_t i = 0; i < cells.size(); ++i) {
        const int day = int(i) + 1;
        const auto node = cells[i]->GetNode();
        EXPECT_EQ(node->FindByName("AttendRewardDay")->GetComponent<Text>()->GetText(),
                  GetML("SYS_ATTEND_DAY_FORMAT", day));
        EXPECT_FALSE(node->FindByName("AttendRewardName")->GetComponent<Text>()->GetText().empty()) << day;
        EXPECT_EQ(node->FindByName("AttendRewardSlot")->GetComponent<CUIAttendanceSlot>()->IsComplete(), day <= 3)
            << day;
    }
    window->CloseUI();
}

// The raid notice is the master's to write; another member reads it, and sees a word that there is none when empty.
TEST_F(GuildTabsTest, OnlyTheMasterWritesTheRaidNoticeAndAnEmptyOneSaysSoToTheOthers) {
    const struct {
        GUILD_MEMBER_POSITION position;
        std::string notice;
        bool writes, empty;
    } cases[] = {
        {MASTER, "", true, false},
        {NORMAL, "", false, true},
        {SUB_MASTER, "Hit the left boss first", false, false},
    };
    const Handle<CUIGuildRaidNoticePopup> popup = Ui().GetUI<CUIGuildRaidNoticePopup>();
    for (const auto& c : cases) {
        CPlayer::Guild().m_MyGuildInfo->m_MyGuildPosition = c.position;
        CPlayer::Guild().m_MyGuildInfo->m_GuildRaidNoticeStr = c.notice;
        popup->Open();
        Step(2);
        const auto shown = [&](const char* name) { return popup->GetNode()->FindByName(name)->IsActive(); };
        EXPECT_EQ(popup->GetNode()->FindByName("NoticeInput")->GetComponent<InputField>()->IsInteractable(), c.writes)
            << EnumName(c.position);
        EXPECT_EQ(shown("NoNotice"), c.empty) << EnumName(c.position);
        EXPECT_EQ(shown("NoticeConfirm"), !c.writes) << EnumName(c.position);
        EXPECT_EQ(shown("NoticeSave"), c.writes) << EnumName(c.position);
        EXPECT_EQ(shown("NoticeCancel"), c.writes) << EnumName(c.position);
        popup->CloseUI();
        Step(2);
    }
}

namespace {

/// The same guild, with a service that takes the settings.
class GuildOptionTest : public WithService<GuildTabsTest> {
protected:
    GuildOptionTest() {
        LoadRows(TEMPLET_TYPE::BadWordNameTemplet, R"(<Row ID="1" Word="admin"/>)");
        Service.Answer("guild/infoChange", "{}");
    }
};

}  // namespace

// The settings go out whole: the raid notice, which this tab never shows, as the guild holds it, and the mark chosen
// since the tab opened; a description with a forbidden word goes nowhere.
TEST_F(GuildOptionTest, SavingSendsTheRaidNoticeAsItStandsWithTheNewMarkAndAForbiddenWordSendsNothing) {
    std::vector<Row<CGuildMarkTemplet>> marks;
    for (const auto mark : GuildTables::Instance().GetGuildMarkTemplets()) marks.push_back(mark);
    ASSERT_GE(marks.size(), 2u);
    const auto guild = CPlayer::Guild().m_MyGuildInfo;
    guild->m_GuildRaidNoticeStr = "Left warden first";
    guild->m_nMarkUID = marks[0]->ID;
    const auto window = Opened();
    window->OnChangeToggle(int(CUIGuildJoined::GUILD_TAB_TYPE::GUILD_OPTION));
    Step(2);
    const auto tab = window->GetNode()->FindByName("OptionBox")->GetComponent<CUIGuildTabOption>();
    tab->OnChangeGuildMark(marks[1]);

    Play({"tap CUIGuildJoined/SaveOption"});
    ASSERT_TRUE(StepUntil([&] { return !Service.Last("guild/infoChange").IsNull(); }));
    const Json sent = Service.Last("guild/infoChange");
    EXPECT_EQ(sent["RaidNotice"].AsString(), CExtension::EncodeBase64("Left warden first"));
    EXPECT_EQ(sent["MarkUID"].AsInt64(), marks[1]->ID);
    Play({"wait CUIMessageBox/Toast"});

    Play({"type CUIGuildJoined/OptionDesc \"The admin's guild\"", "tap CUIGuildJoined/SaveOption",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_GUILD_INFO_FORBIDDEN_ERROR") + "\""});
    EXPECT_EQ(Service.Requests("guild/infoChange").size(), 1u);
    window->CloseUI();
}

// The picker starts from the saved mark each time, whatever was chosen since; a notice with a forbidden word is refused
// with its own words once the description has passed.
TEST_F(GuildOptionTest, ThePickerReopensOnTheSavedMarkAndAForbiddenNoticeIsRefusedOnItsOwn) {
    std::vector<Row<CGuildMarkTemplet>> marks;
    for (const auto mark : GuildTables::Instance().GetGuildMarkTemplets()) marks.push_back(mark);
    ASSERT_GE(marks.size(), 2u);
    CPlayer::Guild().m_MyGuildInfo->m_nMarkUID = marks[0]->ID;
    const auto window = Opened();
    window->OnChangeToggle(int(CUIGuildJoined::GUILD_TAB_TYPE::GUILD_OPTION));
    Step(2);
    const auto tab = window->GetNode()->FindByName("OptionBox")->GetComponent<CUIGuildTabOption>();
    const auto picker = window->GetNode()->FindByName("MarkPopup")->GetComponent<CUIGuildMarkPopup>();

    Play({"tap CUIGuildJoined/ChangeMark", "wait CUIGuildJoined/MarkPopup"});
    EXPECT_EQ(picker->SelectedMarkID(), marks[0]->ID);
    Play({"tap CUIGuildJoined/MarkPopup/MarkCell[1]", "tap CUIGuildJoined/MarkConfirm"});
    Step(2);
    EXPECT_FALSE(picker->GetNode()->IsActive());
    EXPECT_EQ(tab->ChosenMarkID(), marks[1]->ID);
    Play({"tap CUIGuildJoined/ChangeMark", "wait CUIGuildJoined/MarkPopup"});
    EXPECT_EQ(picker->SelectedMarkID(), marks[0]->ID);
    Play({"tap CUIGuildJoined/MarkCancel"});
    EXPECT_EQ(tab->ChosenMarkID(), marks[1]->ID) << "a cancel keeps the choice";

    Play({"type CUIGuildJoined/OptionNotice \"Ask the admin\"", "tap CUIGuildJoined/SaveOption",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_GUILD_NOTICE_FORBIDDEN_ERROR") + "\""});
    EXPECT_TRUE(Service.Requests("guild/infoChange").empty());
    window->CloseUI();
}
