/*
 * Keeps the account's recruit state and answers small questions about it, such as the mileage text
 * and the cutscene to play. SetRecruitInfo takes a full answer of the server, builds the banner
 * objects, empties the manager and refills it through the other setters, some of which also serve
 * later, partial answers. Banners are shared pointers filed by group ID and by recruit type, so
 * both maps and the returned list refer to the same objects. The mileage and cutscene functions
 * are static and read what they need from CPlayer and the product tables.
 */
#include "features/recruit/recruit_manager.h"

#include "data/config/game_config_tables.h"
#include "data/shop/product_tables.h"
#include "data/shop/recruit_tables.h"
#include "features/recruit/recruit_messages.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/player.h"

#include <algorithm>

namespace {

constexpr int RareEquipmentStar = 3;

// The IsNull test comes first so that a reset does not ask for an instance when no manager exists.
const ResetHook s_ReleaseRecruit([] {
    if (!CRecruitManager::IsNull()) CRecruitManager::Instance()->Release();
});

// All character mileages share one product list, and equipment mileage has its own. Any other
// asset gives an empty list, which makes MakeMileageString show the held amount alone.
RowList<CProductTemplet> MileageProducts(ASSET_TYPE type) {
    using enum ASSET_TYPE;
    if (type == AT_EQUIP_MILEAGE)
        return ProductTables::Instance().GetProductTemplets(PRODUCT_CATEGORY::PC_MILEAGE_EQUIP);
    if (IsAnyOf(type, AT_MILEAGE, AT_DEMIURGE_MILEAGE, AT_ELEMENTAL_MILEAGE, AT_SEASONAL_MILEAGE, AT_TELVA_FES_MILEAGE,
                AT_CUSTOM_PICKUP_MILEAGE))
        return ProductTables::Instance().GetProductTemplets(PRODUCT_GOODS_TYPE::PGT_CHARACTER);
    return {};
}

}  // namespace

RecruitBanners CRecruitManager::SetRecruitInfo(const CWebRES_RecruitInfo& info) {
    // Appends to the player's log, so entries from an earlier answer stay in it.
    std::ranges::copy(info.AssetConvertLogList, std::back_inserter(CPlayer::AssetConvertData));

    RecruitBanners banners;
    for (const WSRecruitData& data : info.RecruitList) banners.push_back(MakeShared<CUIRecruitData>(data));
    for (const auto group : RecruitTables::Instance().GetValidRecruitGroupList()) {
        // If the answer lists group 3 and the tables have 3 and 5 open, 5 is added here with all
        // counters at 0.
        if (std::ranges::count(info.RecruitList, group->ID, &WSRecruitData::GroupID) == 0)
            banners.push_back(MakeShared<CUIRecruitData>(group->ID));
    }

    // Must come before the setters. SetRecruitData only adds, so a banner left from the previous
    // answer would be taken for a duplicate and keep its old counters.
    Release();
    for (const auto& selection : info.RecruitGroupSelectList) SetRecruitGroupSelectData(selection);
    SetCustomPickupData(info.CustomPickUpData);
    SetEquipmentPickupData(info.EquipRecruitSelectList, false);
    SetRecruitPityData(info.PityDataList);
    SetRecruitData(banners);
    return banners;
}

void CRecruitManager::Release() {
    m_RecruitDataDic.clear();
    m_RecruitDataListDic.clear();
    m_RecruitPityDataDic.clear();
    ClearRecruitGroupData();
    RecruitCustomPickup.Release();
    RecruitTelvaFesSeletion.Release();
    RecruitSeasonalSelection.Release();
    RecruitEquipmentPickup.Release();
}

void CRecruitManager::ClearRecruitGroupData() {
    m_nElementalPickupID = m_nDemiurgePickupID = 0;
    // With the end time at the minimum, IsOpenedElemental is false until a selection or
    // SetElementalDataNotSelected sets a later one.
    m_ElememntalPickupEndTime = m_DemiurgePickupStartTime = m_DemiurgePickupEndTime = DateTime::Min();
}

void CRecruitManager::SetRecruitData(const RecruitBanners& banners) {
    for (const auto& banner : banners) {
        // emplace keeps the first banner of an ID; a second one is logged and reaches neither map.
        if (!m_RecruitDataDic.emplace(banner->GroupID, banner).second) {
            CDebug::LogErrorFormat("recruitID duplicated. : {0}", banner->GroupID);
        } else if (banner->Templet) {
            m_RecruitDataListDic[banner->Templet->RecruitType].push_back(banner);
        }
    }
}

void CRecruitManager::SetRecruitPityData(const std::vector<WSRecruitPityData>& counters) {
    m_RecruitPityDataDic.clear();
    for (const WSRecruitPityData& counter : counters) {
        if (!m_RecruitPityDataDic.emplace(counter.RecruitGroupID, counter).second)
            CDebug::LogErrorFormat("RecruitPityData duplicated. : {0}", counter.RecruitGroupID);
    }
}

// Overwrites or adds the counter of one group. An answer without a counter changes nothing.
void CRecruitManager::UpdateRecruitPityData(const std::optional<WSRecruitPityData>& counter) {
    if (counter) m_RecruitPityDataDic[counter->RecruitGroupID] = *counter;
}

// Demiurge and elemental selections are kept as a plain group ID with times, while the other two
// have objects that process the record themselves. Other types are ignored.
void CRecruitManager::SetRecruitGroupSelectData(const std::optional<WSRecruitGroupSelectData>& data) {
    if (!data) return;
    switch (data->RecruitType) {
        case RECRUIT_TYPE::DEMIURGE:
            m_nDemiurgePickupID = data->GroupID;
            m_DemiurgePickupStartTime = data->StartTime;
            m_DemiurgePickupEndTime = data->ExpiryTime;
            break;
        case RECRUIT_TYPE::ELEMENTAL:
            m_nElementalPickupID = data->GroupID;
            m_ElememntalPickupEndTime = data->ExpiryTime;
            break;
        case RECRUIT_TYPE::TELVA_FES_SELECTION: RecruitTelvaFesSeletion.SetData(data); break;
        case RECRUIT_TYPE::SEASONAL_SELECTION: RecruitSeasonalSelection.SetData(data); break;
        default: break;
    }
}

// Leaves the elemental banner open with no group picked: the ID becomes 0 and a new period of the
// configured number of days starts from the server's present time. Without an elemental banner in
// the manager, nothing changes.
void CRecruitManager::SetElementalDataNotSelected() {
    if (!m_RecruitDataListDic.contains(RECRUIT_TYPE::ELEMENTAL)) return;
    const int days = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RECRUIT_ELEMENTAL_PERIOD);
    m_nElementalPickupID = 0;
    m_ElememntalPickupEndTime = CPlayer::ServerTime_RealTime().AddDays(days);
}

bool CRecruitManager::IsOpenedElemental() const { return CPlayer::ServerTime_RealTime() < m_ElememntalPickupEndTime; }

std::string CRecruitManager::GetDateStringDemiurge() const {
    return m_DemiurgePickupStartTime.ToString("yyyy.MM.dd") + "~" + m_DemiurgePickupEndTime.ToString("yyyy.MM.dd");
}

std::string CRecruitManager::MakeMileageString(ASSET_TYPE mileageType, int pickupID) {
    const std::string held = std::to_string(CPlayer::GetAssetQuantity(mileageType));
    for (const auto product : MileageProducts(mileageType)) {
        // The first match gives the price. Pick-up 0 takes the first product with a nonzero goods
        // ID, so with 120 held and a price of 200 the text is "120/200".
        if (pickupID == 0 ? product->ProductGoodsID != 0 : product->ProductGoodsID == pickupID)
            return held + Format("/{0}", product->PriceValue);
    }
    return held;
}

std::string CRecruitManager::GetMileageButtonName(ASSET_TYPE mileageType) {
    return GetML(mileageType == ASSET_TYPE::AT_EQUIP_MILEAGE ? "SYS_EQUIP_GACHA_MILEAGE" : "SYS_RECRUIT_MILEAGE");
}

RECRUIT_CUTSCENE_TYPE CRecruitManager::GetRecruitCutSceneType(RECRUIT_TYPE type, int recruitCount) {
    using enum RECRUIT_CUTSCENE_TYPE;
    if (type != RECRUIT_TYPE::EQUIPMENT_SELECTION) return NORMAL;
    // GachaHighestStar must already describe the draw to be shown. A highest star of 3 with a
    // count of 10 gives EQUIP_RARE_10; a count other than 1 is treated as a ten-draw.
    if (CPlayer::GachaHighestStar < RareEquipmentStar) return recruitCount == 1 ? EQUIP_1 : EQUIP_10;
    return recruitCount == 1 ? EQUIP_RARE_1 : EQUIP_RARE_10;
}

std::string CRecruitManager::GetRecruitCutScenePath(RECRUIT_CUTSCENE_TYPE type) {
    switch (type) {
        case RECRUIT_CUTSCENE_TYPE::EQUIP_1: return "CutScene/CutScene_Equip_Gacha_1";
        case RECRUIT_CUTSCENE_TYPE::EQUIP_10: return "CutScene/CutScene_Equip_Gacha_10";
        case RECRUIT_CUTSCENE_TYPE::EQUIP_RARE_1: return "CutScene/CutScene_Equip_Gacha_JackPot_1";
        case RECRUIT_CUTSCENE_TYPE::EQUIP_RARE_10: return "CutScene/CutScene_Equip_Gacha_JackPot_10";
        default: return "CutScene/CutScene_Gacha";
    }
}
