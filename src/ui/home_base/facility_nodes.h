#pragma once

#include "base/reflect.h"
#include "data/modes/home_base_records.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"

#include <functional>
#include <vector>

class CUIToggle;
class Image;
class RectTransform;
class RowLayoutGroup;
class Text;

/// One upgrade of the facility window's tree: built, not built, locked behind its prerequisite or its row, and the
/// lines to the upgrades that need it.
class CUIFacilityEnchantSlot : public Behaviour {
public:
    /// 0 empties the node.
    void SetData(int id);
    /// Everything but whether it is built.
    void SetDataPrev(int id);
    /// Whether it is built.
    void SetDataNext(int id);
    /// Plays the upgrade and then shows it built.
    void UpdateData(int id);
    void SetLock(bool locked);
    /// Unlocking plays the unlock effect.
    void SetLockUpgrade(bool locked);
    void SetSelect(bool on);
    /// Draws this node's line towards an upgrade that needs it: along the row, or down to a later row.
    void SetLine(const CUIFacilityEnchantSlot& other, const RectTransform& layoutRect);
    void OnClickSlot();

    const Row<CFacilityTemplet>& Templet() const { return m_Templet; }
    int FacilityID() const { return m_CurrentFacilityID; }
    bool IsEffect() const { return m_bIsEffect; }

    std::function<void(int id)> OnClickAction;
    bool IsLock = false;

private:
    Routine CoUpgrade(int id);
    Routine CoUnlock();
    void HideEffects();

    Handle<Node> m_Root;
    Handle<Image> m_EnchantIconImage;
    Handle<Text> m_StepText;
    Handle<Node> m_OpenImage;
    Handle<Node> m_SelectImage;
    Handle<Node> m_DimImage;
    Handle<Node> m_LockImage;
    Handle<Node> m_UnLockEffect;
    Handle<Node> m_UpgradeLoopEffect;
    Handle<Node> m_UpgradeEndEffect;
    std::vector<Handle<RectTransform>> m_LineTrans;  ///< Along the row, then across the rows.
    Row<CFacilityTemplet> m_Templet;
    int m_CurrentFacilityID = 0;
    bool m_bIsEffect = false;

    REFLECT(CUIFacilityEnchantSlot, m_Root, m_EnchantIconImage, m_StepText, m_OpenImage, m_SelectImage, m_DimImage,
            m_LockImage, m_UnLockEffect, m_UpgradeLoopEffect, m_UpgradeEndEffect, m_LineTrans, OnClickSlot)
};

/// One step of a facility: its number, its upgrades by column, and whether the step before lets it open.
class CUIFacilityLevelCtr : public Component {
public:
    void SetClickEvent(const std::function<void(int id)>& action);
    void SetData(const CFacilityCategoryTemplet& step);
    /// After an upgrade: the upgraded node plays its effect, and the nodes that it unlocked theirs.
    void SetDataUpgrade(const CFacilityCategoryTemplet& step, int upgradedID);
    /// The row's line runs to the node of that column.
    void SetLine(int index);
    /// Once the rows have been laid out, the row's line reaches its last upgrade.
    void RedrawLine() { SetLine(m_LastIndex); }

    const std::vector<Handle<CUIFacilityEnchantSlot>>& m_EnchantSlotList() const { return m_EnchantSlots; }

    /// Whether a node of this step is locked: its prerequisite is not built, or the row is still closed.
    static bool IsLocked(const CFacilityTemplet& upgrade, const CFacilityCategoryTemplet& step);
    /// The step still waits for `ActiveCondition` upgrades of the step before.
    static bool IsRowClosed(const CFacilityCategoryTemplet& step);

private:
    void Fill(const CFacilityCategoryTemplet& step, int upgradedID);

    Handle<Text> m_FacilityLevelText;
    Handle<RectTransform> m_LineImage;
    Handle<Node> m_DimImage;
    std::vector<Handle<CUIFacilityEnchantSlot>> m_EnchantSlots;
    Handle<RowLayoutGroup> m_LayoutGroup;
    int m_LastIndex = -1;

    REFLECT(CUIFacilityLevelCtr, m_FacilityLevelText, m_LineImage, m_DimImage, m_EnchantSlots, m_LayoutGroup)
};

/// A facility's tab: its name with how much of it is built, locked until the facility is.
class CUIFacilityMainCtr : public Behaviour {
public:
    void SetData();

    FACILITY_CATEGORY_TYPE m_Type = FACILITY_CATEGORY_TYPE::FCT_NONE;

protected:
    void OnCreated() override;

private:
    Routine CoRefresh();

    Handle<Image> m_IconImage;
    Handle<Node> m_LockImage;
    Handle<Text> m_NameText;
    Handle<CUIToggle> m_Toggle;
    Handle<Node> m_LockEffect;
    RoutineHandle m_Refresh;
    float m_ParticleSecond = 0;
    bool m_IsOpen = false;

    REFLECT(CUIFacilityMainCtr, m_Type, m_IconImage, m_LockImage, m_NameText, m_Toggle, m_LockEffect)
};
