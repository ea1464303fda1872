#pragma once

#include "base/ordered_map.h"
#include "base/ordered_set.h"
#include "features/recruit/equipment_pickup.h"
#include "features/recruit/recruit_data.h"
#include "foundation/singleton.h"
#include "net/wire/account_records.h"

struct CWebRES_RecruitInfo;

/// The account's banners, pity counters and selections between two answers of the server.
class CRecruitManager : public CSingletonBehaviour<CRecruitManager> {
public:
    /// Replaces the whole state, for the recruit's data scheduler. Gives the banners of the answer, and then the open
    /// ones that it left out.
    RecruitBanners SetRecruitInfo(const CWebRES_RecruitInfo& info);
    void Release();
    void ClearRecruitGroupData();

    /// A banner that the tables lack is found by its id only.
    void SetRecruitData(const RecruitBanners& banners);
    Shared<CUIRecruitData> GetRecruitData(int recruitID) const { return m_RecruitDataDic.ValueOr(recruitID); }
    RecruitBanners GetRecruitDataList(RECRUIT_TYPE type) const { return m_RecruitDataListDic.ValueOr(type); }

    void SetRecruitPityData(const std::vector<WSRecruitPityData>& counters);
    void UpdateRecruitPityData(const std::optional<WSRecruitPityData>& counter);
    const WSRecruitPityData* GetRecruitPityData(int groupID) const { return m_RecruitPityDataDic.Find(groupID); }

    void SetRecruitGroupSelectData(const std::optional<WSRecruitGroupSelectData>& data);
    void SetCustomPickupData(const std::optional<WSCustomPickUpData>& data) { RecruitCustomPickup.SetData(data); }
    void SetEquipmentPickupData(const std::vector<WSRecruitEquipmentPickupData>& choices, bool isUpdate) {
        RecruitEquipmentPickup.SetData(choices, isUpdate);
    }
    void SetElementalDataNotSelected();
    bool IsOpenedElemental() const;
    std::string GetDateStringDemiurge() const;

    /// "held/price", or what is held alone where nothing is for sale. A pick-up of 0 stands for any.
    static std::string MakeMileageString(ASSET_TYPE mileageType, int pickupID);
    static std::string GetMileageButtonName(ASSET_TYPE mileageType);
    static RECRUIT_CUTSCENE_TYPE GetRecruitCutSceneType(RECRUIT_TYPE type, int recruitCount);
    static std::string GetRecruitCutScenePath(RECRUIT_CUTSCENE_TYPE type);

    int m_nElementalPickupID = 0;  ///< A group, like the demiurge's; 0 for none.
    DateTime m_ElememntalPickupEndTime;
    int m_nDemiurgePickupID = 0;
    DateTime m_DemiurgePickupStartTime;
    DateTime m_DemiurgePickupEndTime;

    CRecruitCustomPickup RecruitCustomPickup;
    CRecruitSeletionData RecruitTelvaFesSeletion{RECRUIT_TYPE::TELVA_FES_SELECTION};
    CRecruitSeasonalSelectionData RecruitSeasonalSelection;
    CRecruitEquipmentPickup RecruitEquipmentPickup;

    // The lobby fills these from the open banners, and `Release` leaves them.
    DateTime PickupEndTime;
    OrderedSet<int> m_SeasonalPickupIds;
    OrderedSet<int> m_TelvaFesPickupIds;

private:
    OrderedMap<int, Shared<CUIRecruitData>> m_RecruitDataDic;
    OrderedMap<RECRUIT_TYPE, RecruitBanners> m_RecruitDataListDic;
    OrderedMap<int, WSRecruitPityData> m_RecruitPityDataDic;
};
