/*
 * Sends recruit requests with scripted answers and checks what they leave behind: the choices held
 * in CRecruitManager and the counts told to the content tasks. A TaskRecorder is hooked into
 * CContentTaskManager for the length of a test to catch those counts. Both managers are shared by
 * the whole process, so the fixture clears the one and unhooks from the other when a test ends.
 */
#include "features/recruit/recruit_messages.h"
#include "base/json.h"
#include "data/table_test.h"
#include "features/progression/task_recorder.h"
#include "features/recruit/recruit_manager.h"
#include "net/service_test.h"

namespace {

struct RecruitMessagesTest : WithService<TableTest> {
    RecruitMessagesTest() {
        // Drops choices held from an earlier test; with one left over, the first demiurge choice
        // could pass for a change.
        CRecruitManager::Instance()->Release();
        CContentTaskManager::Instance().AddContentManager(Recorder);
    }
    ~RecruitMessagesTest() override {
        // Recorder is destroyed after this body has run, so it has to leave the manager's list
        // here, while it still exists.
        CContentTaskManager::Instance().RemoveContentManager(Recorder);
        CRecruitManager::Instance()->Release();
    }

    void Select(RECRUIT_TYPE type, int groupID) {
        CWebRES_RecruitSelectGroup answer;
        answer.RecruitGroupSelectData = WSRecruitGroupSelectData{.RecruitType = type, .GroupID = groupID};
        CWebREQ_RecruitSelectGroup request;
        request.GroupID = groupID;
        // A failed ASSERT ends this helper alone; the test that called it runs on.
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
    // Away and back again are two changes: a choice is compared with the one held at the time, not
    // with the first one made.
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

// An equipment draw counts each piece it drew; its answer replaces the pick-up choice only when it carries one.
TEST_F(RecruitMessagesTest, AnEquipmentDrawCountsItsPiecesAndKeepsThePickupUnlessTheAnswerCarriesOne) {
    CRecruitEquipmentPickup& pickup = CRecruitManager::Instance()->RecruitEquipmentPickup;
    pickup.SetPickupData(0, MakeShared<WSRecruitEquipmentPickupData>(WSRecruitEquipmentPickupData{.ItemID = 7500001}));
    CWebREQ_RecruitEquipmentRecruit request;
    request.GroupID = 7600020;
    request.RecruitBuyType = int(RECRUIT_BUY_TYPE::RBT_RECRUIT_10);
    CWebRES_RecruitEquipmentRecruit answer;
    // The count follows this list: three grades make three pieces, although the request asks for a
    // ten-draw.
    answer.RecruitGradeList = {1, 3, 2};
    ASSERT_TRUE(Send(request, ToJson(answer)));
    EXPECT_EQ(Recorder.Checked[CONTENT_TASK_TYPE::CTT_RECRUIT_EQUIP_COUNT], 3);
    ASSERT_EQ(pickup.EquipmentPickupList.size(), 1u);
    EXPECT_EQ(pickup.EquipmentPickupList[0]->ItemID, 7500001) << "an answer without a choice leaves it as it was";

    // An empty list is still a choice the answer carries, unlike the field left unset in the first
    // answer.
    answer.EquipRecruitSelectList = std::vector<WSRecruitEquipmentPickupData>{};
    ASSERT_TRUE(Send(request, ToJson(answer)));
    EXPECT_TRUE(pickup.EquipmentPickupList.empty()) << "the answer's choice, empty here, replaces the held one";
}

}  // namespace
