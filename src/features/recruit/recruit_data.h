#pragma once

#include "base/pointers.h"
#include "base/reflect.h"
#include "data/shop/recruit_records.h"
#include "net/wire/recruit_records.h"
#include "ui/dialogs/scheduler_data.h"

#include <optional>
#include <vector>

struct CRecruitGroupTemplet;

/// How a draw is paid. `RBT_CRYSTAL` is one draw for paid crystals.
REFLECT_ENUM(RECRUIT_BUY_TYPE, int, RBT_INVALID, RBT_CRYSTAL, RBT_RECRUIT_1, RBT_RECRUIT_10, RBT_FREE_PER_DAY);

REFLECT_ENUM(RECRUIT_CUTSCENE_TYPE, int, NORMAL, EQUIP_1, EQUIP_10, EQUIP_RARE_1, EQUIP_RARE_10);

/// The player's counters of one banner.
class CUIRecruitData : public ISimpleSchedulerData {
public:
    explicit CUIRecruitData(const WSRecruitData& data)
        : CUIRecruitData(data.GroupID, data.FreeCount, data.BuyCount, data.BuyCount_10, data.CrystalCount) {}
    explicit CUIRecruitData(int groupID, uint8_t freeCount = 0, int buy1Count = 0, int buy10Count = 0,
                            int crystalCount = 0);

    /// The free draws used. The demiurge banners share theirs.
    int FreeCount() const;
    bool IsBuyFree() const;
    /// The banners of one kind share their draws for paid crystals.
    bool IsBuyCrystal() const;
    int GetTotal() const;
    std::vector<int> PickupIDList() const;

    int m_FreeCount;
    int GroupID;
    int Buy10Count;
    int Buy1Count;
    int CrystalCount;
    Row<CRecruitGroupTemplet> Templet;  ///< Null for a group that the tables lack.
};

using RecruitBanners = std::vector<Shared<CUIRecruitData>>;

/// One thing that a draw gave.
struct CRecuritData {
    int64_t itemUID = 0;
    int templetID = 0;
    int itemCount = 0;
    bool m_bIsChar = true;
    bool m_bIsPiece = false;
};

/// The banner whose pick-up characters the player chooses.
class CRecruitCustomPickup {
public:
    static constexpr int MAX_SLOT_COUNT = 3;

    void SetData(const std::optional<WSCustomPickUpData>& data);
    bool IsOpen() const;
    bool IsLock() const { return false; }
    bool IsAllSelected() const;
    void AddSelectedCharacter(int index, int characterID) { SelectedCharIDList.at(index) = characterID; }
    void Release() { *this = {}; }

    Row<CRecruitGroupTemplet> m_RecruitGroupTemplet;
    std::vector<int> CustomPickupCharIDList;  ///< As the server has them. 0 is an empty slot.
    std::vector<int> SelectedCharIDList;      ///< As the player is editing them.
};

/// A kind of banner of which the player picks one group, and with it one character.
class CRecruitSeletionData {
public:
    explicit CRecruitSeletionData(RECRUIT_TYPE type) : m_RecruitType(type) {}
    virtual ~CRecruitSeletionData() = default;

    virtual bool IsOpen() const;
    virtual void Release();

    /// A selection that ended before its group began is void.
    void SetData(const std::optional<WSRecruitGroupSelectData>& data);
    void AddSelectedCharacter(Row<CRecruitGroupTemplet> group, const WSRecruitGroupSelectData& data);
    Row<CRecruitGroupTemplet> Templet() const { return m_RecruitGroupTemplet; }
    bool IsSelected() const { return PickupCharID != 0; }

    DateTime m_SeletionStartTime;
    DateTime m_SelectionEndTime;
    int PickupCharID = 0;

protected:
    void Unselect(Row<CRecruitGroupTemplet> group);

    RECRUIT_TYPE m_RecruitType;
    Row<CRecruitGroupTemplet> m_RecruitGroupTemplet;
};

/// Opens only once a selection banner has been used up.
class CRecruitSeasonalSelectionData : public CRecruitSeletionData {
public:
    CRecruitSeasonalSelectionData() : CRecruitSeletionData(RECRUIT_TYPE::SEASONAL_SELECTION) {}

    bool IsOpen() const override;
    void Release() override;
    std::vector<int> GetRecruitPickUpList() const;
};
