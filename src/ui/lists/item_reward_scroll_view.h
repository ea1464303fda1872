#pragma once

#include "data/enums/item_enums.h"
#include "player/messages/item_messages.h"
#include "ui/display/reward_info.h"
#include "ui/lists/reuse_scroll_view.h"

class CTween;
class CTweenGroupPlayer;
class CUIGeisThumbnail;
class CUIItemThumbnailSlot;

/// One line of the reward popup. It stays hidden until it is revealed, then plays its tween and the effect of the
/// reward's grade or stars; equipment that is sold or dissolved on arrival shows that too.
class CUIItemRewardScrollCell : public CUIReuseCell<Shared<CUIRewardInfo>> {
public:
    void UpdateContent(const Shared<CUIRewardInfo>& line) override;
    void Release() override;
    void SetEnabled(bool on);
    void GetReward();
    /// Shows what the reward was turned into.
    void ChangeReward();
    void ShowConvertEffect(ITEM_CONVERT_TYPE type);

    const Shared<CUIRewardInfo>& RewardInfo() const { return m_RewardInfo; }
    /// Also indexes the effects by star count, for characters.
    ITEM_GRADE RewardEffectType = ITEM_GRADE::IG_NORMAL;

private:
    void DrawSlot(CUIRewardInfo& line);
    void SetEffect(bool on);

    Handle<Node> m_Root;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    std::vector<Handle<Node>> m_EffectObjects;
    Handle<Node> m_EffectObjectDissolve;
    Handle<Node> m_EffectObjectSell;
    Handle<CTween> m_ItemTween;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    /// Draws a geis in place of the slot.
    Handle<CUIGeisThumbnail> m_GeisThumbnail;
    Shared<CUIRewardInfo> m_RewardInfo;

    REFLECT(CUIItemRewardScrollCell, m_Root, m_ItemThumbnailSlot, m_EffectObjects, Optional(m_EffectObjectDissolve),
            Optional(m_EffectObjectSell), Optional(m_ItemTween), Optional(m_TweenGroupPlayer),
            Optional(m_GeisThumbnail))
};

/// The reward popup's lines, revealed one by one by `TweenItem`, or all at once by `Skip`.
class CUIItemRewardScrollView : public CUIReuseScrollView<Shared<CUIRewardInfo>> {
public:
    Routine TweenItem();
    void Skip();
    /// Shows on each line that waits to change whether it is sold or dissolved.
    void ChangeItemShowEffect(ITEM_CONVERT_TYPE type);
    void ChangeItemImmediately();

private:
    Handle<CUIItemRewardScrollCell> CellOf(int index) const;

    int m_nCurrentIndex = 0;

    REFLECT(CUIItemRewardScrollView)
};
