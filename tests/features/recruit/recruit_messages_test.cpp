#include "features/recruit/recruit_messages.h"
#include "base/json.h"
#include "data/table_test.h"
#include "features/progression/task_recorder.h"
#include "features/recruit/recruit_manager.h"
#include "net/service_test.h"

namespace {

struct RecruitMessagesTest : WithService<TableTest> {
    RecruitMessagesTest() {
        CRecruitManager::Instance()->Release();
        CContentTaskManager::Instance().AddContentManager(Recorder);
    }
    ~RecruitMessagesTest() override {
        CContentTaskManager::Instance().RemoveContentManager(Recorder);
        CRecruitManager::Instance()->Release();
    }

    void Select(RECRUIT_TYPE type, int groupID) {
        CWebRES_RecruitSelectGroup answer;
        answer.RecruitGroupSelectData = WSRecruitGroupSelectData{.RecruitType = type, .GroupID = groupID};
        CWebREQ_RecruitSelectGroup request;
        request.GroupID = groupID;
        ASSERT_TRUE(Send(request, ToJson(answer)));
    }

    TaskRecorder Recorder;
};

// The game makes the first demiurge choice itself, so only a change of it counts; a hero of the season counts at
// once; an element counts nothing.
TEST_F(RecruitMessagesTest, AChoiceOfBannerCountsOnlyForAChangedDemiurgeOrAHeroOfTheSeason) {
    using enum CONTENT_TASK_TYPE;
    Select(RECRUIT_TYPE::DEMIURGE, 7600014);
    EXPECT_EQ(CRecruitManager::Instance()->m_nDemiurgePickupID, 7600014);
    EXPECT_FALSE(Recorder.Feeds.contains(CTT_DEMI_RECRUIT_SELECT));
    Select(RECRUIT_TYPE::DEMIURGE, 7600015);
    Select(RECRUIT_TYPE::DEMIURGE, 7600014);
    EXPECT_EQ(Recorder.Feeds[CTT_DEMI_RECRUIT_SELECT], 2);
    EXPECT_EQ(Recorder.Checked[CTT_DEMI_RECRUIT_SELECT], 1);

    Select(RECRUIT_TYPE::ELEMENTAL, 7600011);
    EXPECT_EQ(CRecruitManager::Instance()->m_nElementalPickupID, 7600011);
    EXPECT_FALSE(Recorder.Feeds.contains(CTT_SEASONAL_SELECTION_START));
    Select(RECRUIT_TYPE::SEASONAL_SELECTION, 7600016);
    EXPECT_EQ(Recorder.Feeds[CTT_SEASONAL_SELECTION_START], 1);
    EXPECT_EQ(Recorder.Feeds[CTT_DEMI_RECRUIT_SELECT], 2);
}

}  // namespace
