/*
 * Checks that an entry to content hidden by the server stays visible only if the running tutorial
 * focuses on it. Each entry is a bare node that differs from the others in its name alone, so the
 * name decides the outcome. The lock is set first and checked with no tutorial running; then the
 * tutorial rows are loaded and started, and fresh entries are tested.
 */
#include "ui/controls/content_lock_item.h"

#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "player/player.h"
#include "ui/ui_test.h"

namespace {

class ContentLockItem : public UITest {
protected:
    // Noon lies inside the 11:00 to 14:00 lock window used below, so the lock is in force.
    ContentLockItem() { CPlayer::SetServerTime(DateTime(2025, 1, 1, 12)); }
    // The tutorial, the notices and the server time outlive the fixture, so each is put back for
    // later tests.
    ~ContentLockItem() override {
        Tutorial.SetStop();
        Tutorial.Initialize();
        Tutorial.CurrentTutorialStep = 0;
        CNoticeManager::Instance()->ClearNoticeData();
        CPlayer::SetServerTime(m_ServerTime);
    }

    // The lock type is set after the component is added, so CheckOpen is called by hand to judge
    // the node with it.
    static Handle<Node> Entry(const char* name) {
        const Handle<Node> node = Node::Create(name);
        const auto item = node->AddComponent<CUIContentLockActiveCheckItem>();
        item->m_eContentLockType = CONTENT_LOCK_TYPE::GUILD;
        item->CheckOpen();
        return node;
    }

    CTutorialManager& Tutorial = CTutorialManager::Instance();
    // Initialised before the constructor's body runs, so it holds the time from before the change
    // to noon.
    DateTime m_ServerTime = CPlayer::ServerTime_RealTime();
};

// The server hides the guild; a tutorial step that points at a way in, by any of its actions, keeps that one shown,
// and no other.
TEST_F(ContentLockItem, AHiddenContentsWayInStaysOnlyWhereTheTutorialPointsAtIt) {
    CNoticeManager::Instance()->SetContentLockDatas(
        std::vector{WSContentLockData{.ContentLockID = int(CONTENT_LOCK_TYPE::GUILD),
                                      .StartTime = "2025-01-01T11:00:00Z",
                                      .EndTime = "2025-01-01T14:00:00Z",
                                      .Status = int(SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide)}});
    EXPECT_FALSE(Entry("GuildButton")->IsActive()) << "no tutorial runs";

    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Row ID="1" StartType="TST_CONTINUE" SkipList="1"/>)");
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet,
             R"(<Row ID="10" Group="1" NoticeType="FOCUS_BOX" FocusRootUI="CUILobby" FocusTargetUI="Menu,GuildButton"
                     FocusSizeX="20" FocusSizeY="20" IsButton="true"/>
                <Row ID="11" Group="1" StartTrigger="CHECK_TEAM_MEMBER" FocusTargetUI="ChatButton"/>)");
    // Run after the rows are loaded, and before CheckStart, so that the tutorial can find them.
    Tutorial.Initialize();
    Tutorial.SetTutorialList({});
    ASSERT_TRUE(Tutorial.CheckStart());
    ASSERT_TRUE(Tutorial.IsTutorial);

    EXPECT_TRUE(Entry("GuildButton")->IsActive());
    EXPECT_TRUE(Entry("ChatButton")->IsActive()) << "a later action of the step, one that waits on a check";
    // Same lock type and same running tutorial, but neither action names this node.
    EXPECT_FALSE(Entry("FriendButton")->IsActive());
}

}  // namespace
