#pragma once

#include "data/modes/remains_records.h"
#include "ui/framework/window.h"

#include <vector>

class CUIDisplayItem;
class CUIDisplayItemScrollView;
class CUIRewardScrollView;

/// What all normal or all rare boxes of a floor hold, each marked once it has been taken.
class CUIRemainBoxRewardInfo : public PopupWindow {
public:
    /// `boxType` is `NT_NORMAL_BOX` or `NT_RARE_BOX`.
    void Open(int floorID, NODE_TYPE boxType);
    void OnClickClose() { Close(); }
    void Close() override;
    void Release() override;

protected:
    void OnOpen() override;

private:
    Handle<CUIRewardScrollView> m_RewardScrollView;
    int m_nFloorId = 0;
    NODE_TYPE m_EBoxType = NODE_TYPE::NT_NORMAL_BOX;

    REFLECT(CUIRemainBoxRewardInfo, m_RewardScrollView, OnClickClose)
};

/// The choice of the weekly reward once every rare box of a loop floor is open.
class CUIRemainClearRewardPopup : public PopupWindow {
public:
    void Open(std::vector<Shared<CUIDisplayItem>> items, int floorID);
    void OnClickItem(const Shared<CUIDisplayItem>& item);
    void OnClickConfirmReward();
    void Release() override;

    int SelectedID() const { return m_nSelectID; }

protected:
    void OnOpen() override;

private:
    Handle<CUIDisplayItemScrollView> m_ItemScrollView;
    std::vector<Shared<CUIDisplayItem>> m_DisplayItems;
    int m_nSelectID = 0;
    int m_CurrentFloorID = 0;

    REFLECT(CUIRemainClearRewardPopup, m_ItemScrollView, OnClickConfirmReward)
};
