#pragma once

#include "base/ordered_map.h"
#include "base/pointers.h"
#include "data/modes/home_base_records.h"
#include "engine/scene/routine.h"
#include "foundation/singleton.h"

#include <optional>
#include <vector>

/// An upgrade that the player holds.
struct CFacilityData {
    FACILITY_CATEGORY_TYPE Category() const { return Templet->Category; }
    int EnchantLevel() const { return Templet->EnchantLevel; }
    FACILITY_ENCHANT_TYPE EnchantType() const { return Templet->FacilityEnchantType; }

    Row<CFacilityTemplet> Templet;
};

/// The home base. It folds the upgrades that the player holds into one value of each kind, from which the facilities
/// read their numbers. Each facility has a header of its own.
class CFacilityManager : public Singleton<CFacilityManager>, public EnableShared<CFacilityManager> {
public:
    class CFacility : public EnableShared<CFacility> {
    public:
        virtual ~CFacility() = default;

        /// It has been built.
        virtual bool IsOpen() const = 0;
        /// Asks the server for its state, if it is open.
        virtual Routine CoCheckInfo() = 0;
        virtual void Release() = 0;
    };

    enum class AETHER_REWARD_TYPE {
        AETHER,
        POINT,
        GOLD,
        CHAR_LEVEL,
        EQUIP_ENCHANT,
        EQUIP_TRANSCEND,
        CHAR_PRESENT,
        ITEM
    };

    class CAetherChanger;
    class CCraftWorkshop;
    class CCustomCraft;
    class CDetachment;
    class CLimitedPersonalShop;
    class CPersonalShop;

    /// What the synchro room lends.
    struct CSynchroUpgrade {
        int SlotCount() const { return EnchantValue(FACILITY_ENCHANT_TYPE::FET_SYNCHRO_SLOT) + 1; }
        int Level() const { return EnchantValue(FACILITY_ENCHANT_TYPE::FET_SYNCHRO_LEVEL, 20); }
        int SkillLevel() const { return EnchantValue(FACILITY_ENCHANT_TYPE::FET_SYNCHRO_SKILL_LEVEL) + 1; }
    };

    static CAetherChanger& AetherChanger() { return *Instance().m_AetherChanger; }
    static CCraftWorkshop& CraftWorkshop() { return *Instance().m_CraftWorkshop; }
    static CCustomCraft& CustomCraft() { return *Instance().m_CustomCraft; }
    static CDetachment& Detachment() { return *Instance().m_Detachment; }
    static CLimitedPersonalShop& LimitedPersonalShop() { return *Instance().m_LimitedPersonalShop; }
    static CPersonalShop& PersonalShop() { return *Instance().m_PersonalShop; }
    static CSynchroUpgrade SynchroUpgrade() { return {}; }

    CFacilityManager();
    /// Registers, once, the facilities that the start-up check asks for.
    void Initialize();
    void Release();

    /// Asks for the upgrades, and then for the state of each open facility. A failed step does not stop the next.
    Routine CoCheckFacilities();

    void SetFacilityData(const std::vector<int>& ids);
    /// Ignores an unknown id, and one that is already held.
    void CreateFacilityData(int id);

    Shared<CFacilityData> GetFacilityData(int id) const { return m_FacilityDataDic.ValueOr(id); }
    std::vector<Shared<CFacilityData>> GetFacilityDatas(FACILITY_CATEGORY_TYPE category) const;
    int GetFacilityUpgradeCount(FACILITY_CATEGORY_TYPE category, int level) const;

    /// Nothing while no upgrade grants that kind, which differs from a value of 0.
    std::optional<int> GetFacilityEnchantValue(FACILITY_ENCHANT_TYPE type) const;
    static int EnchantValue(FACILITY_ENCHANT_TYPE type, int fallback = 0);

    /// With `bPopup`, a player who lacks it is offered the way to the home base.
    bool HasEnchanted(FACILITY_ENCHANT_TYPE type, bool bPopup = false) const;

    bool IsOpenFacility(FACILITY_CATEGORY_TYPE category) const;
    /// The player can pay for building it.
    bool IsEnableOpenPrice(FACILITY_CATEGORY_TYPE category) const;
    /// Something could be built or upgraded now.
    bool IsEnableUpgrade() const;

    bool IsNotice() const;
    bool IsNoticeGift() const;
    bool IsNoticeSynchro() const;

private:
    bool CanUpgrade(const CFacilityCategoryTemplet& step) const;

    Shared<CAetherChanger> m_AetherChanger;
    Shared<CCraftWorkshop> m_CraftWorkshop;
    Shared<CCustomCraft> m_CustomCraft;
    Shared<CDetachment> m_Detachment;
    Shared<CLimitedPersonalShop> m_LimitedPersonalShop;
    Shared<CPersonalShop> m_PersonalShop;

    std::vector<Shared<CFacility>> m_FacilityManagerList;  ///< Those that are asked for at the start, in order.
    OrderedMap<int, Shared<CFacilityData>> m_FacilityDataDic;
    OrderedMap<FACILITY_ENCHANT_TYPE, int> m_FacilityEnchantDataDic;
    bool m_IsInit = false;
};
