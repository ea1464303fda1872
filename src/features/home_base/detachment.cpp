/*
 * Keeps the dispatched parties in step with the server, and collects them when they return. A
 * party is one shared object, listed by its id and in its category, while its members' ids are
 * also held in `DetachedCharacterUIDs`. `CreateDetachment` fills all three; `RemoveDetachment`
 * leaves the cleared party in its category until `ReservedRemoveIDs` drops that category.
 * `ReqDetachmentFinish` collects a category, shows the rewards and can send the full parties out
 * again.
 */
#include "features/home_base/detachment.h"

#include "engine/scene/clock.h"
#include "foundation/debug.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/messages/facility_messages.h"
#include "player/player.h"
#include "player/server_dates.h"
#include "ui/display/growth_checks.h"
#include "ui/framework/message_box.h"

#include <algorithm>
#include "data/config/game_config_tables.h"
#include "data/modes/home_base_tables.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"

namespace {

// Copies the party into the request's form, with the ids as text, so that it survives the clearing
// of the dispatch.
WSDetachmentData PartyOf(const CDetachmentData& dispatch) {
    WSDetachmentData party;
    party.DetachmentID = dispatch.DetachmentID;
    for (const int64_t uid : dispatch.CharList) party.CharList.push_back(std::to_string(uid));
    return party;
}

bool CanLeaveAgain(const WSDetachmentData& party) {
    // The mission's row is used without a test, so the id must have one; `CreateDetachment` turns
    // away those that don't.
    const int needLevel = HomeBaseTables::Instance().GetDetachmentTemplet(party.DetachmentID)->NeedLevel;
    return std::ranges::all_of(party.CharList, [&](const std::string& uid) {
        const auto member = CPlayer::CharacterInventory().GetCharacter(AnswerSteps::ParseUID(uid));
        // A member who is no longer in the inventory fails the test, just like one below the
        // level.
        return member && member->Level() >= needLevel;
    });
}

/// The shared reward popup in its dispatch form, which answers whether to send the same parties again.
RoutineOf<bool> CoShowDispatchRewards(RewardInfoList rewards, std::vector<int> ids) {
    const Handle<CUIRewardPopup> popup = CUIManager::Instance().OpenReward(std::move(rewards));
    // With no popup there is nobody to ask, which counts as a no.
    if (!popup) co_return false;
    co_return co_await popup->SetDetachment(ids)->RewardResult();
}

}  // namespace

void CDetachmentData::Refresh(const WSDetachmentData& record) {
    CharList.clear();
    for (const std::string& text : record.CharList) {
        // A text that parses to 0 is not a character and is dropped, so `MemberCount` counts
        // usable ids.
        if (const int64_t uid = AnswerSteps::ParseUID(text)) CharList.push_back(uid);
    }
    EndTime = ParseServerDate(record.EndTime);
    IsProgress = true;
}

void CDetachmentData::Clear() {
    CharList.clear();
    IsProgress = false;
    // A date long past makes `IsCompleted` true for a cleared party, so `IsProgress` has to be
    // checked along with it.
    EndTime = DateTime(1900, 1, 1);
}

// Null for an id without a row. `CategoryType`, `RewardTimeSec` and `IsFull` use the row untested,
// so they need a valid id.
Row<CDetachmentTemplet> CDetachmentData::Templet() const {
    return HomeBaseTables::Instance().GetDetachmentTemplet(DetachmentID);
}

bool CDetachmentData::IsFull() const { return MemberCount() == CUtilUI::DetachmentLevelMaxCount(Templet()->Level); }

// With an `EndTime` of 12:00:30 this reaches zero at 12:00:25, and `IsCompleted` is true from then
// on.
TimeSpan CDetachmentData::RemainTime() const { return EndTime.AddSeconds(-5) - CPlayer::ServerTime_RealTime(); }

bool CFacilityManager::CDetachment::IsOpen() const {
    return Instance().HasEnchanted(FACILITY_ENCHANT_TYPE::FET_DETACH_OPEN);
}

Routine CFacilityManager::CDetachment::CoCheckInfo() {
    if (IsOpen()) co_await CNetwork::Request(CWebREQ_DetachmentInfo());
}

void CFacilityManager::CDetachment::Release() {
    m_DetachmentDataDic.clear();
    ProgressDetachmentDic.clear();
    DetachedCharacterUIDs.clear();
}

// Adds or refreshes the parties listed; those not listed stay, as nothing is cleared first.
void CFacilityManager::CDetachment::SetDetachment(const std::vector<WSDetachmentData>& records) {
    for (const WSDetachmentData& record : records) CreateDetachment(record);
}

void CFacilityManager::CDetachment::CreateDetachment(const WSDetachmentData& record) {
    // A known id is refreshed in place, so the id map and the category's list go on sharing one
    // object.
    auto dispatch = GetDetachmentData(record.DetachmentID);
    if (!dispatch) {
        dispatch = MakeShared<CDetachmentData>(record.DetachmentID);
        // Checked before anything is stored, because `CategoryType` on the next line needs the
        // row.
        if (!dispatch->Templet())
            return CDebug::LogErrorFormat("There is no dispatch mission {0}", record.DetachmentID);
        ProgressDetachmentDic[dispatch->CategoryType()].push_back(dispatch);
        m_DetachmentDataDic[record.DetachmentID] = dispatch;
    }

    dispatch->Refresh(record);
    DetachedCharacterUIDs.insert(dispatch->CharList.begin(), dispatch->CharList.end());
}

void CFacilityManager::CDetachment::RemoveDetachment(int id) {
    const auto dispatch = GetDetachmentData(id);
    if (!dispatch) return;

    // Must come before `Clear`, which empties the list that says whose ids to free.
    for (const int64_t uid : dispatch->CharList) DetachedCharacterUIDs.erase(uid);
    dispatch->Clear();
    // The category's list still holds the cleared party. A later record with this id gets a new
    // object, added beside it.
    m_DetachmentDataDic.erase(id);
}

void CFacilityManager::CDetachment::ReservedRemoveIDs() {
    for (const auto category : ProgressDetachmentDic.Keys()) {
        // One running party is enough to keep the category, together with the stopped ones in its
        // list.
        if (GetProgressDetachmentDatas(category).empty()) ProgressDetachmentDic.erase(category);
    }
}

std::vector<Shared<CDetachmentData>> CFacilityManager::CDetachment::GetProgressDetachmentDatas(
    DETACHMENT_CATEGORY_TYPE category) const {
    Dispatches running = GetDetachmentDatas(category);
    // Works on a copy, so the stopped parties stay in the stored list.
    std::erase_if(running, [](const auto& dispatch) { return !dispatch->IsProgress; });
    return running;
}

int CFacilityManager::CDetachment::MaxDetachmentCount() const {
    return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::DETACHMENT_BASIC_WORKER) +
           EnchantValue(FACILITY_ENCHANT_TYPE::FET_DETACH_ADD_WORKER);
}

int CFacilityManager::CDetachment::CurrentProgressCount() const {
    // Counts categories, not parties: three running in one category and one in another make 2.
    // Categories with nothing but stopped parties take no worker.
    return int(std::ranges::count_if(ProgressDetachmentDic, [](const auto& category) {
        return std::ranges::any_of(category.second, &CDetachmentData::IsProgress);
    }));
}

DateTime CFacilityManager::CDetachment::GetShortestEndLocalTime() const {
    std::optional<TimeSpan> shortest;
    for (const auto& [id, dispatch] : m_DetachmentDataDic) {
        const TimeSpan remaining = dispatch->RemainTime();
        // Parties already due are skipped: with -3, 40 and 90 minutes left, the answer is 40.
        if (remaining >= TimeSpan::Zero() && (!shortest || remaining < *shortest)) shortest = remaining;
    }
    // The time left comes from the server clock and is added to the device's clock, so a device
    // set wrongly still shows the right wait.
    return shortest ? Time::UtcNow().ToLocalTime() + *shortest : DateTime::Min();
}

bool CFacilityManager::CDetachment::IsNotice() const {
    if (!IsOpen()) return Instance().IsEnableOpenPrice(FACILITY_CATEGORY_TYPE::FCT_DETACH);
    // Once open, the mark means that a worker is idle, not that a party has returned.
    return CurrentProgressCount() < MaxDetachmentCount();
}

Routine CFacilityManager::CDetachment::ReqDetachmentFinish(DETACHMENT_CATEGORY_TYPE category,
                                                           std::function<void()> onFinish) {
    // A dispatch stopped earlier stays in its category's list, cleared and long past its end: only the running ones
    // are finished, or a stopped one ahead of them would keep the rest from ever coming back.
    const Dispatches dispatches = GetProgressDetachmentDatas(category);
    // One completed party is enough to go on, and the request then names every running party of
    // the category.
    if (std::ranges::none_of(dispatches, &CDetachmentData::IsCompleted)) co_return;
    // An empty `std::function` throws when called, so a blank one stands in for the calls below.
    if (!onFinish) onFinish = [] {};

    // The answer clears the parties, so they are noted first.
    CWebREQ_DetachmentFinish finish;
    CWebREQ_DetachmentStart again;
    finish.Finish = 1;
    for (const auto& dispatch : dispatches) {
        finish.DetachmentIDList.push_back(dispatch->DetachmentID);
        // Parties short of the mission's member count are collected but not noted for another run.
        if (dispatch->IsFull()) again.DetachmentList.push_back(PartyOf(*dispatch));
    }

    const auto answer = co_await CNetwork::Request(finish);
    // If the request fails, the local state is left alone and `onFinish` doesn't run.
    if (!answer) co_return;
    AnswerSteps::RefreshTopBar();
    // Runs before the popup, so the caller is told of the collected parties while the player still
    // looks at the rewards.
    onFinish();
    if (!co_await CoShowDispatchRewards(answer->ResultInfoList, finish.DetachmentIDList)) co_return;

    // Checked as a whole: one member who is missing or below the level keeps all the parties at
    // home, and the player is offered the dispatch window instead.
    if (std::ranges::all_of(again.DetachmentList, CanLeaveAgain)) {
        co_await CNetwork::Request(again);
        AnswerSteps::RefreshTopBar();
    } else if (co_await CUIMessageBox::OpenMessage("", GetML("SYS_DETACHMENT_CONDITION_CHECK_TOOTIP"))
                   ->SetYes(GetML("SYS_MOVE"))
                   ->ResultButton()) {
        CUIManager::MoveWindow(MENU_STATE::DETACH);
        co_return;
    }
    // Reached after the second request, whatever its answer, and also when the player declines to
    // move. Moving to the window returns earlier and skips it.
    onFinish();
}
