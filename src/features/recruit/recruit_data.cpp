/*
 * Answers what the account may still draw on a recruit banner and which picked characters apply to
 * it. The banner data holds the counts of its own group, but some limits are shared, and those are
 * summed over all banners of the kind through the recruit manager. The pickup and selection
 * classes take optional server data, tie it to a group from the recruit tables and judge by that
 * group's period whether they are open. Absent data leaves their state as it was.
 */
#include "features/recruit/recruit_data.h"

#include "base/numeric.h"
#include "data/shop/recruit_tables.h"
#include "features/recruit/recruit_manager.h"
#include "player/player.h"
#include "ui/display/period.h"

#include <algorithm>

namespace {

// A missing group counts as closed, so holders need no null check of their own.
bool IsBannerOpen(Row<CRecruitGroupTemplet> group) {
    return group && CUtilUI::IsValidPeriod(group->StartDateTime, group->EndDateTime);
}

// Gives 0 for a group without pickups. The group itself must not be null.
int FirstPickupOf(Row<CRecruitGroupTemplet> group) {
    return group->PickupIDsList.empty() ? 0 : group->PickupIDsList.front();
}

RowList<CRecruitGroupTemplet> GroupsOfKind(RECRUIT_TYPE type) {
    return RecruitTables::Instance().m_dicRecruitGroupTemplet.Where(&CRecruitGroupTemplet::RecruitType, type);
}

Row<CRecruitGroupTemplet> FirstOf(const RowList<CRecruitGroupTemplet>& groups) {
    return groups.empty() ? nullptr : groups.front();
}

Row<CRecruitGroupTemplet> FirstOpenGroup(RECRUIT_TYPE type) {
    return FirstOf(RecruitTables::Instance().GetRecruitGroupList(type));
}

// The counter is passed as a member pointer, so one loop serves both free and crystal draws.
int SumOverKind(RECRUIT_TYPE type, int CUIRecruitData::* counter) {
    int sum = 0;
    for (const auto& banner : CRecruitManager::Instance()->GetRecruitDataList(type))
        sum = WrappingAdd(sum, (*banner).*counter);
    return sum;
}

}  // namespace

CUIRecruitData::CUIRecruitData(int groupID, uint8_t freeCount, int buy1Count, int buy10Count, int crystalCount)
    : m_FreeCount(freeCount),
      GroupID(groupID),
      Buy10Count(buy10Count),
      Buy1Count(buy1Count),
      CrystalCount(crystalCount),
      Templet(RecruitTables::Instance().GetRecruitGroupTemplet(groupID)) {}

// Banners of the DEMIURGE kind share their free draws. With 1 used on one and 2 on another, each
// of them reports 3.
int CUIRecruitData::FreeCount() const {
    if (!Templet || Templet->RecruitType != RECRUIT_TYPE::DEMIURGE) return m_FreeCount;
    return SumOverKind(RECRUIT_TYPE::DEMIURGE, &CUIRecruitData::m_FreeCount);
}

bool CUIRecruitData::IsBuyFree() const { return Templet && FreeCount() < Templet->FreeCount; }

bool CUIRecruitData::IsBuyCrystal() const {
    // A PricePayCount of 0 means no such draws at all, not unlimited ones. The limit is compared
    // with the draws over the whole kind, so using it up on one banner closes it on the others.
    return Templet && Templet->PricePayCount > 0 &&
           SumOverKind(Templet->RecruitType, &CUIRecruitData::CrystalCount) < Templet->PricePayCount;
}

// A ten-draw counts as ten: 3 single and 2 ten-draws give 23.
int CUIRecruitData::GetTotal() const { return WrappingAdd(Buy1Count, WrappingMul(Buy10Count, 10)); }

std::vector<int> CUIRecruitData::PickupIDList() const {
    if (!Templet) return {};
    if (Templet->RecruitType != RECRUIT_TYPE::CUSTOM) return Templet->PickupIDsList;
    return CRecruitManager::Instance()->RecruitCustomPickup.SelectedCharIDList;
}

void CRecruitCustomPickup::SetData(const std::optional<WSCustomPickUpData>& data) {
    if (!data) return;
    m_RecruitGroupTemplet = FirstOpenGroup(RECRUIT_TYPE::CUSTOM);
    // Both lists start out equal; PickupIDList reads the selected one.
    SelectedCharIDList = CustomPickupCharIDList = data->CharIDList;
}

bool CRecruitCustomPickup::IsOpen() const { return IsBannerOpen(m_RecruitGroupTemplet); }

bool CRecruitCustomPickup::IsAllSelected() const {
    return std::ranges::all_of(SelectedCharIDList, [](int id) { return id > 0; });
}

bool CRecruitSeletionData::IsOpen() const { return IsBannerOpen(m_RecruitGroupTemplet); }

void CRecruitSeletionData::Release() { Unselect(FirstOpenGroup(m_RecruitType)); }

// Clears the choice and its times but keeps a group, because IsOpen still needs a period to judge.
void CRecruitSeletionData::Unselect(Row<CRecruitGroupTemplet> group) {
    m_RecruitGroupTemplet = group;
    PickupCharID = 0;
    m_SeletionStartTime = m_SelectionEndTime = DateTime::Min();
}

void CRecruitSeletionData::SetData(const std::optional<WSRecruitGroupSelectData>& data) {
    if (!data) return;
    auto groups = GroupsOfKind(m_RecruitType);
    // A group ID of 0 names no particular group, so all groups of the kind stay and the first one
    // is used.
    if (data->GroupID != 0) std::erase_if(groups, [&](auto group) { return group->ID != data->GroupID; });

    const auto group = FirstOf(groups);
    // A selection that expired by the time the group starts belongs to an earlier run. If the
    // expiry equals the start, it is dropped too.
    if (!group || group->StartDateTime >= data->ExpiryTime) return Unselect(group);
    AddSelectedCharacter(group, *data);
    // Has to follow AddSelectedCharacter, which fills in the group's first pickup. With no group
    // named, the period and times are kept but no character counts as chosen.
    if (data->GroupID == 0) PickupCharID = 0;
}

void CRecruitSeletionData::AddSelectedCharacter(Row<CRecruitGroupTemplet> group, const WSRecruitGroupSelectData& data) {
    m_RecruitGroupTemplet = group;
    m_SeletionStartTime = data.StartTime;
    m_SelectionEndTime = data.ExpiryTime;
    PickupCharID = FirstPickupOf(group);
}

bool CRecruitSeasonalSelectionData::IsOpen() const {
    // A selection without a ten-draw limit is never used up.
    const auto isUsedUp = [](const auto& banner) {
        const int limit = banner->Templet->MaxBuyCount_10;
        return limit > 0 && banner->Buy10Count >= limit;
    };
    // Opens only after some SELECTION banner has reached its limit, for example 3 of 3 ten-draws.
    // Once a character is selected, the selection's own expiry applies as well, and that exact
    // moment still counts as open.
    return std::ranges::any_of(CRecruitManager::Instance()->GetRecruitDataList(RECRUIT_TYPE::SELECTION), isUsedUp) &&
           CRecruitSeletionData::IsOpen() && (!IsSelected() || CPlayer::ServerTime_RealTime() <= m_SelectionEndTime);
}

void CRecruitSeasonalSelectionData::Release() { Unselect(FirstOf(GroupsOfKind(m_RecruitType))); }

std::vector<int> CRecruitSeasonalSelectionData::GetRecruitPickUpList() const {
    std::vector<int> ids;
    // Each group adds one entry, 0 if it has no pickup, so positions follow the order of the
    // groups.
    for (const auto group : GroupsOfKind(m_RecruitType)) ids.push_back(FirstPickupOf(group));
    return ids;
}
