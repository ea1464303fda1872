#pragma once

#include "base/ordered_map.h"
#include "base/reflect.h"
#include "data/modes/home_base_records.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <vector>

class CUIButton;
class CUIFacilityEnchantSlot;
class CUIFacilityLevelCtr;
class CUIFacilityMainCtr;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class ColumnLayoutGroup;
class Image;
class Text;

/// The home base's upgrade trees: a tab for each facility, its steps as rows of upgrades, the chosen upgrade with
/// what it asks for and costs, and the button that builds it.
class CUIFacilityMain : public CUIWindow {
public:
    /// The facility building itself has no tree of its own and shows the aether changer's.
    void Open(FACILITY_CATEGORY_TYPE category);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    void SetFacilityPage(FACILITY_CATEGORY_TYPE category, int upgradedID);
    void SetMainTab();
    void SetFacilityInfo(int upgradeID);
    bool IsEnchantable(int upgradeID) const;
    void EnchantFacility(int upgradeID);

    void OnClickMainTab(int category);
    void OnClickSlot(int upgradeID) { SetFacilityInfo(upgradeID); }
    void OnClickEnchant() { EnchantFacility(m_CurrentSelectedID); }

    FACILITY_CATEGORY_TYPE CurrentCategory() const { return m_eCurrentCategoryType; }
    int SelectedID() const { return m_CurrentSelectedID; }

    /// How many heroes, or skills of heroes, meet an upgrade's call for heroes; 0 when it makes none.
    static int RequirementCount(const CFacilityTemplet& upgrade);
    /// Where the window goes after building an upgrade of that kind: a facility that opens shows its own tree.
    static FACILITY_CATEGORY_TYPE CategoryAfter(FACILITY_ENCHANT_TYPE type, FACILITY_CATEGORY_TYPE shown);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override { m_CurrentSelectedID = 0; }

private:
    Routine CoEnchant(int upgradeID);
    Routine CoDrawLines();
    void DrawLines();
    Routine CoEnchantResult(int upgradeID);
    void SetRequirementText(const CFacilityTemplet& upgrade);
    void SetCosts(const CFacilityTemplet& upgrade);
    Handle<CUIFacilityEnchantSlot> NodeOf(int upgradeID) const;

    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<ColumnLayoutGroup> m_LayoutGroup;
    OrderedMap<FACILITY_CATEGORY_TYPE, Handle<CUIFacilityMainCtr>> m_FacilityMainCtrs;  ///< The template's tabs.
    std::vector<Handle<CUIFacilityLevelCtr>> m_FacilityLevelCtrs;
    Handle<Node> m_ToolTipIconRoot;
    Handle<Image> m_ToolTipIconImage;
    Handle<Text> m_ToolTipNameText;
    Handle<Text> m_ToolTipDescText;
    Handle<Text> m_ToolTipDescSynchroText;
    Handle<Text> m_EnchantTipDescText;
    Handle<CUIItemThumbnailSlot> m_FacilityPointThumbnailSlot;
    Handle<CUIItemThumbnailSlot> m_PriceThumbnailSlot;
    Handle<CUIItemThumbnailSlot> m_PriceSynchroThumbnailSlot;
    Handle<CUIButton> m_EnchantButton;

    FACILITY_CATEGORY_TYPE m_eCurrentCategoryType = FACILITY_CATEGORY_TYPE::FCT_AETHER;
    int m_CurrentSelectedID = 0;
    OrderedMap<int, Handle<CUIFacilityEnchantSlot>> m_EnchantSlotDic;
    RoutineHandle m_LineRoutine;

    REFLECT(CUIFacilityMain, m_ToggleGroup, m_LayoutGroup, m_FacilityMainCtrs, m_FacilityLevelCtrs, m_ToolTipIconRoot,
            m_ToolTipIconImage, m_ToolTipNameText, m_ToolTipDescText, m_ToolTipDescSynchroText, m_EnchantTipDescText,
            m_FacilityPointThumbnailSlot, m_PriceThumbnailSlot, m_PriceSynchroThumbnailSlot, m_EnchantButton,
            OnClickMainTab, OnClickSlot, OnClickEnchant)
};
