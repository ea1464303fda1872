#pragma once

#include "ui/framework/window.h"

class CUIRewardScrollView;

/// What one reward of the tables may give, one slot after another.
class CUIRewardInfoPopup : public PopupWindow {
public:
    /// An unknown reward shows an empty list.
    void Open(int rewardID);
    void OnClickClose() { Close(); }

private:
    Handle<CUIRewardScrollView> m_ScrollView;

    REFLECT(CUIRewardInfoPopup, m_ScrollView, OnClickClose)
};
