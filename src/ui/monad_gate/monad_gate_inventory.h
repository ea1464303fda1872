#pragma once

#include "ui/framework/window.h"

class CUIInventoryScrollView;
class CUIRewardItemSlotData;
class CUIRewardScrollView;
class Text;

/// The run's bag: the theme's two monad gate assets held, and what the route holds for the player with the key
/// items found on the way. It only shows.
class CUIMonadGateNodeInventoryPopup : public PopupWindow {
public:
    void Open();
    void OnClickItem(const Shared<CUIRewardItemSlotData>&) {}

protected:
    void OnOpen() override;
    void OnClose() override {}

private:
    Handle<CUIInventoryScrollView> m_ScrollView;
    Handle<CUIRewardScrollView> m_ScrollViewReward;
    Handle<Text> m_textCountAsset1, m_textCountAsset2;
    // A bag to look at: nothing in it is ever chosen.
    int64_t m_nSelectedItemUID = 0;

    REFLECT(CUIMonadGateNodeInventoryPopup, Optional(m_ScrollView), m_ScrollViewReward, m_textCountAsset1,
            m_textCountAsset2, m_nSelectedItemUID)
};
