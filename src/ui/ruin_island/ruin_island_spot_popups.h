#pragma once

#include "data/modes/exploration_records.h"
#include "data/table.h"
#include "features/ruin_island/spot_data.h"
#include "ui/framework/window.h"

class CUIButton;
class CUIItemThumbnailSlot;
class Text;

/// A spot of supplies: the player picks one of the closed boxes, and the server decides what it held.
class CUIRuinIslandRewardBoxPopup : public PopupWindow {
public:
    void Open(Shared<CRuinIslandSpotData> spot);
    void Close() override;
    void OnClickOk();
    void OnClickBox(int index);

protected:
    void OnAwake() override;
    void OnClose() override;

private:
    Routine CoBoxResult();
    bool IsOpening() const { return m_OpenEffect && m_OpenEffect->IsActive(); }

    std::vector<Handle<CUIItemThumbnailSlot>> m_CUIItemThumbnailSlotList;
    Handle<Node> m_OpenEffect;
    Handle<Node> m_SelectText;
    Handle<Node> m_ResultText;
    Handle<CUIButton> m_OkBtn;
    Row<CExplorationStageTemplet> m_ExplorationStageTemplet;
    Shared<CRuinIslandSpotData> m_Data;
    RoutineHandle m_CoBoxResult;
    std::string m_HideBosImgName = "TI_Item_Reward_Random";
    int m_SelectThumbnailIndex = -1;
    float m_OpenEffectWaitTime = 0;  ///< How long the opening effect plays, read once from its particles.

    REFLECT(CUIRuinIslandRewardBoxPopup, m_CUIItemThumbnailSlotList, m_OpenEffect, m_SelectText, m_ResultText, m_OkBtn,
            OnClickOk, OnClickBox)
};

/// An explorer who came back empty-handed: the hidden reward turns out to be the spot's own little find.
class CUIRuinIslandExplorationFailPopup : public PopupWindow {
public:
    void Open(Shared<CRuinIslandSpotData> spot);
    void Close() override;
    void OnClickOk();

protected:
    void OnClose() override;

private:
    Routine CoFailResult();

    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Node> m_OpenEffect;
    Shared<CRuinIslandSpotData> m_Data;
    RoutineHandle m_CoFailResult;
    std::string m_HideBosImgName = "TI_Item_Reward_Random";

    REFLECT(CUIRuinIslandExplorationFailPopup, m_ItemThumbnailSlot, m_OpenEffect, OnClickOk)
};
