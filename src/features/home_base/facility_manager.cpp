/*
 * Folds the upgrade ids that a player holds into one number for each enchant kind, and tells from
 * these numbers, the content locks and the player's assets what is built, affordable or worth a
 * red dot. SetFacilityData rebuilds two maps together, the upgrades by id and the folded values by
 * kind; the enchant queries read only the second. The facility objects are made with the manager,
 * and Initialize merely lists those that CoCheckFacilities asks after it has requested the
 * upgrades. Release empties the maps and the list, so the next check registers them again.
 */
#include "features/home_base/facility_manager.h"

#include "base/numeric.h"
#include "data/modes/home_base_tables.h"
#include "features/home_base/aether_changer.h"
#include "features/home_base/crafting.h"
#include "features/home_base/detachment.h"
#include "features/home_base/personal_shops.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/system_string.h"
#include "net/network.h"
#include "player/messages/facility_messages.h"
#include "player/player_queries.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

// Gold and facility points are both needed; plenty of one does not make up for a lack of the
// other.
bool CanPayForFacility(const CFacilityTemplet& facility) {
    return CPlayer::IsEnoughGold(facility.Price) &&
           CPlayer::IsEnoughAsset(ASSET_TYPE::AT_FACILITY, facility.EnchantPoint);
}

/// These kinds are levels, of which the highest counts. The others add up.
bool IsLevelEnchant(FACILITY_ENCHANT_TYPE type) {
    return type == FACILITY_ENCHANT_TYPE::FET_CRAFT_RECIPE || type == FACILITY_ENCHANT_TYPE::FET_DETACH_EXPAND;
}

}  // namespace

// The facilities exist from construction on, so the static accessors can dereference their
// pointers even before Initialize has run. Release resets the objects but does not replace them.
CFacilityManager::CFacilityManager()
    : m_AetherChanger(MakeShared<CAetherChanger>()),
      m_CraftWorkshop(MakeShared<CCraftWorkshop>()),
      m_CustomCraft(MakeShared<CCustomCraft>()),
      m_Detachment(MakeShared<CDetachment>()),
      m_LimitedPersonalShop(MakeShared<CLimitedPersonalShop>()),
      m_PersonalShop(MakeShared<CPersonalShop>()) {}

void CFacilityManager::Initialize() {
    if (m_IsInit) return;
    m_IsInit = true;
    // The dispatch is asked at the start too: the hub counts its free workers before its window is ever opened.
    m_FacilityManagerList = {m_AetherChanger, m_CraftWorkshop, m_LimitedPersonalShop, m_CustomCraft, m_Detachment};
}

void CFacilityManager::Release() {
    SetFacilityData({});
    for (const auto& facility : m_FacilityManagerList) facility->Release();
    // What the last account left in the dispatch and the shop is not the next one's.
    m_Detachment->Release();
    // The personal shop is not on the list, so the loop above does not reach it.
    m_PersonalShop->Release();
    m_FacilityManagerList.clear();
    // The flag must fall together with the list. If it stayed set, Initialize would return early
    // and the next check would ask no facility at all.
    m_IsInit = false;
}

Routine CFacilityManager::CoCheckFacilities() {
    Initialize();
    // The upgrades come first because the limited shop sends its own request only if HasEnchanted
    // finds FET_SHOP_OPEN. With the map still empty after a Release, it would skip that request.
    co_await CNetwork::Request(CWebREQ_FacilityInfo());
    for (const auto& facility : m_FacilityManagerList) co_await facility->CoCheckInfo();
    COption::SetPushLimitedPersonalShop();
}

// Replaces what was held instead of merging. Both maps start empty, since a folded value cannot be
// taken apart again: a maximum does not remember the lower levels.
void CFacilityManager::SetFacilityData(const std::vector<int>& ids) {
    m_FacilityDataDic.clear();
    m_FacilityEnchantDataDic.clear();
    for (const int id : ids) CreateFacilityData(id);
}

void CFacilityManager::CreateFacilityData(int id) {
    const auto templet = HomeBaseTables::Instance().GetFacilityTemplet(id);
    // The duplicate test has to come before the folding, or an additive upgrade of 5 that is
    // announced twice would count as 10.
    if (!templet || m_FacilityDataDic.contains(id)) return;
    m_FacilityDataDic[id] = MakeShared<CFacilityData>(templet);

    const int value = templet->FacilityEnchantValue;
    // The first upgrade of a kind stores its value as it is, and later ones are folded into it.
    // Values of 1, 3 and 2 end as 3 for a level kind and as 6 for one that adds up.
    const auto [entry, isFirst] = m_FacilityEnchantDataDic.try_emplace(templet->FacilityEnchantType, value);
    if (isFirst) return;
    entry->second = IsLevelEnchant(entry->first) ? std::max(entry->second, value) : WrappingAdd(entry->second, value);
}

std::vector<Shared<CFacilityData>> CFacilityManager::GetFacilityDatas(FACILITY_CATEGORY_TYPE category) const {
    auto held = m_FacilityDataDic.Values();
    std::erase_if(held, [&](const auto& facility) { return facility->Category() != category; });
    return held;
}

// Counts the upgrades of exactly this level, not of this level and above. With levels 1, 1 and 2
// held, level 1 gives 2.
int CFacilityManager::GetFacilityUpgradeCount(FACILITY_CATEGORY_TYPE category, int level) const {
    return int(std::ranges::count(GetFacilityDatas(category), level, &CFacilityData::EnchantLevel));
}

std::optional<int> CFacilityManager::GetFacilityEnchantValue(FACILITY_ENCHANT_TYPE type) const {
    const int* value = m_FacilityEnchantDataDic.Find(type);
    return value ? std::optional(*value) : std::nullopt;
}

// The fallback stands in only for a kind that no upgrade grants. With a fallback of 20, a held
// value of 0 still comes back as 0.
int CFacilityManager::EnchantValue(FACILITY_ENCHANT_TYPE type, int fallback) {
    return Instance().GetFacilityEnchantValue(type).value_or(fallback);
}

// Holding the kind is enough, even with a value of 0. The result does not wait for the message
// box: it is false whatever the player presses there.
bool CFacilityManager::HasEnchanted(FACILITY_ENCHANT_TYPE type, bool bPopup) const {
    if (m_FacilityEnchantDataDic.contains(type)) return true;
    if (!bPopup) return false;

    CUIMessageBox::NotifyMessage(GetML("SYS_FACILITY_NEED_ENCHANT_MSG"))
        ->SetNo(CSystemString::SYS_CANCEL)
        ->SetMove(CSystemString::SYS_MENU_AGIT)
        ->SetButton([](bool confirmed) {
            if (confirmed) CUIManager::MoveWindow(MENU_STATE::FACILITY);
        });
    return false;
}

bool CFacilityManager::IsOpenFacility(FACILITY_CATEGORY_TYPE category) const {
    using enum FACILITY_CATEGORY_TYPE;
    using enum FACILITY_ENCHANT_TYPE;
    // The upgrade and the content lock are both required. HasEnchanted runs without its popup
    // here, so asking never opens a message box.
    const auto isOpen = [this](FACILITY_ENCHANT_TYPE opening, CONTENT_LOCK_TYPE lock) {
        return HasEnchanted(opening) && CUIContentManager::IsUnLock(lock);
    };

    switch (category) {
        case FCT_AETHER: return m_AetherChanger->IsOpen();
        // Both shops inherit IsOpen from ShopFacility, so the limited one can answer for either
        // category.
        case FCT_SHOP:
        case FCT_LIMITED_PERSONAL_SHOP: return m_LimitedPersonalShop->IsOpen();
        case FCT_CRAFT: return m_CraftWorkshop->IsOpen();
        case FCT_CUSTOM_CRAFT: return isOpen(FET_CUSTOM_CRAFT_OPEN, CONTENT_LOCK_TYPE::AGIT_CUSTOM_CRAFT);
        case FCT_GIFT: return isOpen(FET_GIFT_SYSTEM_OPEN, CONTENT_LOCK_TYPE::AGIT_GIFT);
        case FCT_SYNCHRO: return isOpen(FET_SYNCHRO_OPEN, CONTENT_LOCK_TYPE::AGIT_SYNCHRO_ROOM);
        default: return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::AGIT_MAIN);
    }
}

bool CFacilityManager::IsEnableOpenPrice(FACILITY_CATEGORY_TYPE category) const {
    const auto buildings = HomeBaseTables::Instance().GetFacilityTemplets(category, 0);
    if (!buildings.empty()) return CanPayForFacility(*buildings.front());

    // A category without such a row is an error in the tables. It counts as not affordable.
    CDebug::LogErrorFormat("{0} data is required in FacilityTemplet", category);
    return false;
}

bool CFacilityManager::CanUpgrade(const CFacilityCategoryTemplet& step) const {
    const auto facility = HomeBaseTables::Instance().GetFacilityTemplet(step.ID);
    if (!facility || GetFacilityData(step.ID)) return false;
    if (facility->PrevFacilityID > 0 && !GetFacilityData(facility->PrevFacilityID)) return false;
    // The condition counts held upgrades one level below the step. For EnchantStep 3 and
    // ActiveCondition 2, two upgrades of level 2 in the category are needed, and those of level 1
    // do not count.
    return GetFacilityUpgradeCount(step.Category, step.EnchantStep - 1) >= step.ActiveCondition &&
           CanPayForFacility(*facility);
}

bool CFacilityManager::IsEnableUpgrade() const {
    // Walks the categories by number, so one placed after FCT_SYNCHRO in the enum would not be
    // looked at.
    for (int category = 1; category <= int(FACILITY_CATEGORY_TYPE::FCT_SYNCHRO); ++category) {
        for (const auto step :
             HomeBaseTables::Instance().GetFacilityCategoryTemplets(FACILITY_CATEGORY_TYPE(category))) {
            if (CanUpgrade(*step)) return true;
        }
    }
    return false;
}

bool CFacilityManager::IsNotice() const {
    return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::AGIT_MAIN) &&
           (m_AetherChanger->IsNoticeGetReward() || m_LimitedPersonalShop->IsNotice() || m_CraftWorkshop->IsNotice() ||
            m_CustomCraft->IsNotice() || IsNoticeGift() || IsNoticeSynchro());
}

// The dot invites the player to build, and goes out once the facility is built. As the lock is
// tested first, IsOpenFacility can then fail only for want of the upgrade.
bool CFacilityManager::IsNoticeGift() const {
    return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::AGIT_GIFT) &&
           !IsOpenFacility(FACILITY_CATEGORY_TYPE::FCT_GIFT) && IsEnableOpenPrice(FACILITY_CATEGORY_TYPE::FCT_GIFT);
}

bool CFacilityManager::IsNoticeSynchro() const {
    return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::AGIT_SYNCHRO_ROOM) &&
           !IsOpenFacility(FACILITY_CATEGORY_TYPE::FCT_SYNCHRO) &&
           IsEnableOpenPrice(FACILITY_CATEGORY_TYPE::FCT_SYNCHRO);
}
