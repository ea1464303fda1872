#pragma once

#include "base/reflect.h"
#include "data/guild/guild_records.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CGuildRaidInfo;
class CUIItemThumbnailSlot;
class Slider;
class Text;

/// One of the season's guild point milestones, read against the raid model's claimed list as it stands.
struct CGuildRaidPointRewardScrollData {
    Row<CGuildRaidPointRewardTemplet> m_Templet;
    /// The raid model's own list of the milestones taken, shared so that a claim's answer shows on the next redraw.
    Shared<const std::vector<int>> m_AlreadyGetRewardIDList;
    std::function<void(const CGuildRaidPointRewardScrollData&)> m_OnClickRewardButton;

    bool IsAlreadyGet() const;
    /// The milestone is not passed yet, or reached right now, and is not taken: the one the list opens on.
    bool GetIsEnableGetReward(int64_t guildPoint) const;
};

namespace GuildRaidPointRules {
/// The gauge under the milestones: each threshold reached fills its share, the first one half a share.
float GaugeValue(const std::vector<int64_t>& thresholds, int64_t point);
/// The milestone the list opens centred on: the first one not passed yet and not taken; -1 leaves it at its start.
int OpenIndex(const std::vector<CGuildRaidPointRewardScrollData>& rows, int64_t point);
}  // namespace GuildRaidPointRules

class CUIGuildRaidPointRewardScrollCell : public CUIReuseCell<CGuildRaidPointRewardScrollData> {
public:
    void UpdateContent(const CGuildRaidPointRewardScrollData& data) override;
    void OnClickThisItem();

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;
    Handle<Node> m_RedDot;
    Handle<Node> m_RewardButton;
    Handle<Text> m_TargetPointText;
    CGuildRaidPointRewardScrollData m_Data;
    bool m_bOverPoint = false;
    bool m_bAlreadyGet = false;

    REFLECT(CUIGuildRaidPointRewardScrollCell, m_ItemThumbnail, m_RedDot, m_RewardButton, m_TargetPointText,
            OnClickThisItem)
};

class CUIGuildRaidPointRewardScrollView : public CUIReuseScrollView<CGuildRaidPointRewardScrollData> {
protected:
    /// The cell's template stays first in the content; the milestones stand after it.
    int IgnoreSiblingIndex() const override { return 1; }

    REFLECT(CUIGuildRaidPointRewardScrollView)
};

/// The season's guild point milestones with their rewards, a gauge of the guild's points and the claim of one reached.
class CUIGuildRaidPointRewardPopup : public PopupWindow, public IWindowResult<bool> {
public:
    /// Done when the popup closes.
    Shared<WindowResult<bool>> Open();
    void OnClickConfirmButton() { Close(); }
    void OnClickRewardItem(const CGuildRaidPointRewardScrollData& data);

protected:
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }

private:
    Routine CoGetReward(int rewardID);

    Handle<CUIGuildRaidPointRewardScrollView> m_ScrollView;
    Handle<Slider> m_PointGauge;
    Handle<Text> m_CurrentPointText;

    REFLECT(CUIGuildRaidPointRewardPopup, m_ScrollView, m_PointGauge, m_CurrentPointText, OnClickConfirmButton)
};
