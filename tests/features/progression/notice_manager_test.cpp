/*
 * Drives one shared notice manager through its three jobs: showing notices as system messages,
 * answering whether content is locked, and telling when real-time battle is open. The fixture pins
 * the server clock to noon on 1 January 2025, and the lock and window times are chosen around that
 * hour. The manager outlives a test, so the fixture clears the notices while the tests that set
 * locks or windows end by passing an empty list. Play scripts use up time, so a script starts
 * where the one before it stopped.
 */
#include "features/progression/unlock/notice_manager.h"

#include "foundation/conversions.h"
#include "foundation/language.h"
#include "net/account/login_messages.h"
#include "net/wire/notice_records.h"
#include "player/player.h"
#include "ui/controls/content_lock_item.h"
#include "ui/ui_test.h"

namespace {

struct NoticeTest : UITest {
    NoticeTest() {
        // None of the notices here is written in French, so the manager has to fall back to
        // English.
        COption::SetLanguageType(COption::LANGUAGE_TYPE::FRENCH);
        CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));
    }
    ~NoticeTest() override {
        CNoticeManager::Instance()->ClearNoticeData();
        COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
        CPlayer::SetServerTime(m_ServerTime);
    }

    // The text is encoded because the manager is given messages in Base64. The wide start and end
    // dates put the pinned clock inside the notice's period, which leaves the repeat count and the
    // life time to decide what shows.
    static WSNoticeData Notice(int uid, COption::LANGUAGE_TYPE language, const char* text, int repeat = 1,
                               int lifeTime = 0) {
        return {.NoticeUID = uid,
                .Message = CExtension::EncodeBase64(text),
                .RepeatCount = repeat,
                .StartTime = "2000-01-01T00:00:00Z",
                .EndTime = "2099-01-01T00:00:00Z",
                .Language = int(language),
                .LifeTime = lifeTime};
    }

private:
    // Member initialisers run before the constructor's body, so this holds the clock as it was
    // before the fixture changed it.
    DateTime m_ServerTime = CPlayer::ServerTime_RealTime();
};

using enum COption::LANGUAGE_TYPE;

TEST_F(NoticeTest, NoticesWithoutThePlayersLanguageShowInEnglishInTurnAndEachOnlyAsOftenAsItSays) {
    const std::vector<WSNoticeData> notices{Notice(1, KOREAN, "Hangul"), Notice(2, ENGLISH, "Alpha"),
                                            Notice(3, ENGLISH, "Never", 0), Notice(4, ENGLISH, "Bravo", 1, 5)};
    // Alpha is up from 0 to 3 seconds and Bravo, with a life time of 5, from 4 to 9. The checks
    // fall at 3.5, 4.5, 8 and 10 seconds, and the one at 8 would fail if Bravo had the usual three
    // seconds.
    CNoticeManager::Instance()->ShowData(notices);
    // Without a time of its own a notice shows for three seconds, and the next follows a second later.
    Play({"expect CUISystemMessage Alpha", "seconds 3.5", "gone CUISystemMessage", "seconds 1",
          "absent CUISystemMessage Never", "expect CUISystemMessage Bravo", "seconds 3.5",
          "expect CUISystemMessage Bravo", "seconds 2", "gone CUISystemMessage"});

    // The same notices again are known already and have been shown as often as they ask; a new one starts the
    // turns again.
    CNoticeManager::Instance()->ShowData(notices);
    Play({"seconds 1", "absent CUISystemMessage Alpha", "absent CUISystemMessage Bravo"});
    CNoticeManager::Instance()->ShowData({Notice(5, ENGLISH, "Charlie")});
    Play({"expect CUISystemMessage Charlie", "seconds 4.5", "gone CUISystemMessage"});

    // Forgotten, as when the game starts again, they are shown anew.
    CNoticeManager::Instance()->ClearNoticeData();
    // Clearing drops the counts of past showings too, so Alpha has its one showing to use again.
    CNoticeManager::Instance()->ShowData(notices);
    Play({"expect CUISystemMessage Alpha"});
}

TEST_F(NoticeTest, ANoticeThePlayerDeletesIsNotShownAgain) {
    WSNoticeData kept = Notice(1, ENGLISH, "Kept", 2);
    // The pause belongs to this notice alone; Dropped keeps the default.
    kept.RepeatTime = 2;
    CNoticeManager::Instance()->ShowData({kept, Notice(2, ENGLISH, "Dropped", 3)});
    // Kept is up until 3 seconds and Dropped from 4, so the tap at 4.5 meets Dropped. Skip only
    // asks; the Yes of the message box confirms.
    Play({"expect CUISystemMessage Kept", "seconds 4.5", "expect CUISystemMessage Dropped", "tap CUISystemMessage/Skip",
          "tap CUIMessageBox/Yes", "gone CUISystemMessage"});
    // The next turn comes after the first notice's pause and shows only the one that was kept.
    Play({"seconds 6", "expect CUISystemMessage Kept", "seconds 4", "absent CUISystemMessage Dropped", "seconds 10",
          "absent CUISystemMessage Dropped"});
}

TEST_F(NoticeTest, TheFirstActiveLockOfAKindDecidesAndALockSeenToEndStaysEnded) {
    using enum CONTENT_LOCK_TYPE;
    using enum SEVER_CONTENT_LOCK_CONDITION_TYPE;
    // The start is an hour before the pinned clock, so a lock's end alone decides whether it is
    // still in force.
    const auto lock = [](CONTENT_LOCK_TYPE type, SEVER_CONTENT_LOCK_CONDITION_TYPE status, const char* end) {
        return WSContentLockData{
            .ContentLockID = int(type), .StartTime = "2025-01-01T11:00:00Z", .EndTime = end, .Status = int(status)};
    };
    CNoticeManager& notices = *CNoticeManager::Instance();
    // Both battle chain locks are in force and differ in status, so the answer shows which of them
    // is used.
    notices.SetContentLockDatas(std::vector{
        lock(BATTLE_CHAIN, Normal, "2025-01-01T14:00:00Z"), lock(BATTLE_CHAIN, Lock, "2025-01-01T14:00:00Z"),
        lock(CHARACTER_TRANSCENDENT, Hide, "2025-01-01T13:00:00Z"), lock(PVP_REAL_TIME, Lock, "2024-12-31T00:00:00Z")});
    // An open lock still counts as one, and it hides the closing one after it.
    EXPECT_TRUE(notices.IsAnyLockContent());
    EXPECT_TRUE(notices.IsEnableOpenContent(BATTLE_CHAIN));
    EXPECT_EQ(notices.GetConditionLockCondition(CHARACTER_TRANSCENDENT), Hide);
    EXPECT_FALSE(notices.IsEnableOpenContent(CHARACTER_TRANSCENDENT));
    EXPECT_TRUE(notices.IsEnableOpenContent(PVP_REAL_TIME)) << "a lock already over is not kept";

    // Half an hour past the end of the Hide lock. Asking at this time is what marks the lock as
    // ended; without this question the next check would prove nothing.
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 13, 30));
    EXPECT_TRUE(notices.IsEnableOpenContent(CHARACTER_TRANSCENDENT));
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));
    EXPECT_TRUE(notices.IsEnableOpenContent(CHARACTER_TRANSCENDENT)) << "a clock set back does not lock it again";
    notices.SetContentLockDatas(std::vector<WSContentLockData>{});
}

// An entry that asks before the first locks have come shows itself, and hides when they say its content is hidden.
TEST_F(NoticeTest, AnEntryAskingBeforeTheFirstLocksShowsAndChecksAgainWhenTheyCome) {
    using enum SEVER_CONTENT_LOCK_CONDITION_TYPE;
    // CheckOpen looks up the lock of the item's content and switches the node on or off, so the
    // node's activity is the answer.
    const auto entry = [](const char* name) {
        const Handle<Node> node = Node::Create(name);
        const auto item = node->AddComponent<CUIContentLockActiveCheckItem>();
        item->m_eContentLockType = CONTENT_LOCK_TYPE::GUILD;
        item->CheckOpen();
        return node;
    };
    const Handle<Node> early = entry("Early");
    EXPECT_TRUE(early->IsActive());

    // An answer that says nothing of the locks is not their first list: the entry goes on waiting for it.
    CWebRES_NotifyInfo silent;
    silent.OnApply(CWebREQ_NotifyInfo{});

    CNoticeManager::Instance()->SetContentLockDatas(
        std::vector{WSContentLockData{.ContentLockID = int(CONTENT_LOCK_TYPE::GUILD),
                                      .StartTime = "2025-01-01T11:00:00Z",
                                      .EndTime = "2025-01-01T14:00:00Z",
                                      .Status = int(Hide)}});
    EXPECT_FALSE(early->IsActive()) << "told again when the list came";
    // This entry is made after the list has come and is hidden by its own first CheckOpen.
    EXPECT_FALSE(entry("Late")->IsActive());
    CNoticeManager::Instance()->SetContentLockDatas(std::vector<WSContentLockData>{});
}

TEST_F(NoticeTest, RealTimeBattleOpensInItsWindowsOrAlwaysWhenAWindowRunsFromMidnightToMidnight) {
    using enum CONTENT_LOCK_TYPE;
    CNoticeManager& notices = *CNoticeManager::Instance();
    // One window from 01:00 to 02:00, with the clock at 12:00, so both kinds are closed.
    notices.SetMatchLockDatas({{1, "2025-01-01T01:00:00Z", "2025-01-01T02:00:00Z"}});
    EXPECT_FALSE(notices.IsEnablePvpOpen(PVP_REAL_TIME));
    EXPECT_FALSE(notices.IsEnablePvpOpen(PVP_REAL_TIME_FRIENDLY));
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 2));
    EXPECT_TRUE(notices.IsEnablePvpOpen(PVP_REAL_TIME)) << "both ends are inside";
    EXPECT_TRUE(notices.IsEnablePvpOpen(PVP_REAL_TIME_FRIENDLY));
    EXPECT_FALSE(notices.IsEnablePvpOpen(BATTLE_CHAIN)) << "only the two real-time kinds have windows";

    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));
    // Noon is outside the first window, so only the second, midnight to midnight, can open the
    // battle.
    notices.SetMatchLockDatas(
        {{1, "2025-01-01T01:00:00Z", "2025-01-01T02:00:00Z"}, {2, "2025-01-01T00:00:00Z", "2025-01-02T00:00:00Z"}});
    EXPECT_TRUE(notices.IsEnablePvpOpen(PVP_REAL_TIME));
    // No windows at all means open, not closed.
    notices.SetMatchLockDatas({});
    EXPECT_TRUE(notices.IsEnablePvpOpen(PVP_REAL_TIME));
}

}  // namespace
