#include "features/progression/unlock/notice_manager.h"

#include "foundation/conversions.h"
#include "foundation/language.h"
#include "net/wire/notice_records.h"
#include "player/player.h"
#include "ui/ui_test.h"

namespace {

struct NoticeTest : UITest {
    NoticeTest() {
        COption::SetLanguageType(COption::LANGUAGE_TYPE::FRENCH);
        CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));
    }
    ~NoticeTest() override {
        CNoticeManager::Instance()->ClearNoticeData();
        COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
        CPlayer::SetServerTime(m_ServerTime);
    }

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
    DateTime m_ServerTime = CPlayer::ServerTime_RealTime();
};

using enum COption::LANGUAGE_TYPE;

TEST_F(NoticeTest, NoticesWithoutThePlayersLanguageShowInEnglishInTurnAndEachOnlyAsOftenAsItSays) {
    const std::vector<WSNoticeData> notices{Notice(1, KOREAN, "Hangul"), Notice(2, ENGLISH, "Alpha"),
                                            Notice(3, ENGLISH, "Never", 0), Notice(4, ENGLISH, "Bravo", 1, 5)};
    CNoticeManager::Instance()->ShowData(notices);
    // Without a time of its own a notice shows for three seconds, and the next follows a second later.
    Play({"expect CUISystemMessage Alpha", "seconds 3.5", "gone CUISystemMessage", "seconds 1",
          "expect CUISystemMessage Bravo", "seconds 3.5", "expect CUISystemMessage Bravo", "seconds 2",
          "gone CUISystemMessage"});

    // The same notices again are known already and have been shown as often as they ask; a new one starts the
    // turns again.
    CNoticeManager::Instance()->ShowData(notices);
    Play({"seconds 1", "gone CUISystemMessage"});
    CNoticeManager::Instance()->ShowData({Notice(5, ENGLISH, "Charlie")});
    Play({"expect CUISystemMessage Charlie", "seconds 4.5", "gone CUISystemMessage"});

    // Forgotten, as when the game starts again, they are shown anew.
    CNoticeManager::Instance()->ClearNoticeData();
    CNoticeManager::Instance()->ShowData(notices);
    Play({"expect CUISystemMessage Alpha"});
}

}  // namespace
