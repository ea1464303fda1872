/*
 * Puts the replies of the support events into the player's state. Support records go through
 * ApplyEventSupportInfo, which hands each to its event, and rewards go to the reward functions
 * together with the reply's own ResultInfoList.
 */
#include "features/support_events/support_messages.h"

#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/support_events/rurezi_supporters.h"
#include "features/support_events/support_event.h"

void CWebRES_EventSupportInit::OnApply(const CWebRequestBase&) { ApplyEventSupportInfo(EventSupportInfo); }

void CWebRES_EventSupportDemiurgeSelect::OnApply(const CWebRequestBase&) {
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_EventSupportUseHeritage::OnApply(const CWebRequestBase&) {
    // Records go in before the rewards, so the event state is already renewed when the rewards are
    // received.
    ApplyEventSupportInfo(EventSupportInfo);
    ResultInfoList.clear();
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_EventSupportGetHeritage::OnApply(const CWebRequestBase&) { ApplyEventSupportInfo(EventSupportInfo); }

void CWebRES_EventSupportDemiurgeReward::OnApply(const CWebRequestBase&) {
    ResultInfoList.clear();
    if (RewardList) ReceiveReward(*RewardList, ResultInfoList);
}

void CWebRES_ZivodoDemiurgeSelect::OnApply(const CWebRequestBase&) {
    // The shared demiurgeSelect reply leaves its mission list to the sender; this one sets the
    // tasks itself.
    CZivodoMissionManager::Instance().SetTaskData(DemiurgeMissionList);
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_ZivodoDemiurgeReward::OnApply(const CWebRequestBase&) {
    ResultInfoList.clear();
    if (RewardList) ReceiveReward(*RewardList, ResultInfoList);
}

void CWebRES_RureziSupportFactionSelect::OnApply(const CWebRequestBase& request) {
    CRureziSupporters& supporters = CPlayer::RureziSupportors();
    // The reply does not carry the chosen side, so it is read back from the request that it
    // answers.
    supporters.Type = CHARACTER_ELEMENT_TYPE(request.As<CWebREQ_RureziSupportFactionSelect>().Type);
    CBuffSystemManager::Instance().SetEventBuff(PersonalBuffInfo);
    supporters.CheckLogin();
}
