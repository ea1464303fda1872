/*
 * Applies the home base answers: facility, aether and detachment state goes to CFacilityManager,
 * prices and rewards to the account. Answers that only load state stop there, while those that
 * spend or collect also build task contents and feed them last. The facility enchant and the
 * detachment finish read their request again, because the answers do not name what was changed.
 */
#include "player/messages/facility_messages.h"

#include "base/numeric.h"
#include "data/modes/home_base_tables.h"
#include "features/home_base/aether_changer.h"
#include "features/home_base/detachment.h"
#include "features/home_base/facility_manager.h"
#include "features/home_base/personal_shops.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "player/characters/synchro.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"
#include "player/ticket_manager.h"

namespace {

// Shared by both aether rewards. The new state is set even when no reward is found, but then no
// task is fed. An answer with a reward counts as one conversion, whatever the amount.
void CollectAether(const std::optional<WSAetherData>& state, const std::vector<WSRewardData>& rewards,
                   RewardInfoList& lines) {
    CFacilityManager::AetherChanger().SetAetherChanger(state);
    const WSRewardData* reward = FindReward(rewards);
    if (!reward) return;

    CTaskContents tasks;
    tasks.CustomTask[CONTENT_TASK_TYPE::CTT_AETHER_CONVERT] = 1;
    tasks.SetAsset(ReceiveReward(*reward, lines).Assets);
    AnswerSteps::FeedTasks(tasks);
}

// ReservedRemoveIDs runs once, after the whole list has been removed, and also when the list is
// empty.
void EndDetachments(const std::vector<int>& ids) {
    for (const int id : ids) CFacilityManager::Detachment().RemoveDetachment(id);
    CFacilityManager::Detachment().ReservedRemoveIDs();
}

}  // namespace

void CWebRES_FacilityInfo::OnApply(const CWebRequestBase&) {
    CFacilityManager::Instance().SetFacilityData(FacilityList);
}

void CWebRES_FacilityEnchant::OnApply(const CWebRequestBase& request) {
    const int facilityID = request.As<CWebREQ_FacilityEnchant>().FacilityID;
    CFacilityManager::Instance().CreateFacilityData(facilityID);

    CTaskContents tasks = AnswerSteps::SettleAssets(AssetList);
    // The task value is the facility's record id, not a count.
    tasks.CustomTask[CONTENT_TASK_TYPE::CTT_FACILITY_ENCHANT] = facilityID;
    const auto facility = HomeBaseTables::Instance().GetFacilityTemplet(facilityID);
    if (facility && facility->FacilityEnchantType == FACILITY_ENCHANT_TYPE::FET_SHOP_LEVEL) {
        // CreateFacilityData has already run, so the shop level is read after the enchant and not
        // before it.
        if (const auto level = CFacilityManager::LimitedPersonalShop().CurLevelTemplet()) {
            tasks.CustomTask[CONTENT_TASK_TYPE::CTT_LIMITED_SHOP_LEVEL] = level->LimitedProductLevel;
        }
    }
    CDataManager::SynchroData()->RefreshSynchroDatas();
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_AetherInfo::OnApply(const CWebRequestBase&) {
    CFacilityManager::AetherChanger().CreateAetherChange(AetherInfo);
}

void CWebRES_AetherReward::OnApply(const CWebRequestBase&) { CollectAether(AetherInfo, RewardList, ResultInfoList); }

void CWebRES_AetherRewardSpecial::OnApply(const CWebRequestBase&) {
    CollectAether(AetherInfo, RewardList, ResultInfoList);
}

void CWebRES_DetachmentInfo::OnApply(const CWebRequestBase&) {
    CFacilityManager::Detachment().SetDetachment(DetachmentList);
}

void CWebRES_DetachmentStart::OnApply(const CWebRequestBase&) {
    for (const WSDetachmentData& record : DetachmentList) CFacilityManager::Detachment().CreateDetachment(record);
    // Without a ticket the detachments have still been created, but no task is fed.
    if (!Ticket) return;

    CTaskContents tasks;
    // The used count is fed negated: 3 becomes 0 - 3 = -3. It is taken before the ticket record is
    // synced in the next step.
    tasks.TicketList = {{TICKET_TYPE(Ticket->TicketType), WrappingSub(0, CPlayer::UseTicketCount(*Ticket))}};
    CTicketManager::Instance()->SetSyncTicketData(*Ticket, true);
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_DetachmentFinish::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_DetachmentFinish>();
    // A party called back ends without a reward; one collected ends only with the reward that it brings.
    if (asked.Finish == 0) return EndDetachments(asked.DetachmentIDList);
    // A value other than 0 or 1 does nothing, and a reward that cannot be received leaves the
    // detachments in place.
    if (asked.Finish != 1 || !ReceiveTotalReward(RewardList, ResultInfoList)) return;

    CTaskContents tasks;
    // Counts 1 per answer, even when several detachments end together.
    tasks.CustomTask[CONTENT_TASK_TYPE::CTT_DETACHMENT] = 1;
    EndDetachments(asked.DetachmentIDList);
    AnswerSteps::FeedTasks(tasks);
}

bool CWebRES_DetachmentFinish::OnError(const CWebRequestBase& request) {
    using enum SYSTEM_LOG;
    // The listed codes return true without reaching the base class; any other code is left to its
    // handling.
    return ErrorCode() == SL_DETACHMENT_START_10 ||
           AnswerSteps::IsBetween(ErrorCode(), SL_DETACHMENT_FINISH_1, SL_DETACHMENT_FINISH_4) ||
           CWebResponseBase::OnError(request);
}
