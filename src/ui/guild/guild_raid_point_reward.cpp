/*
 * Shows the raid season's guild point milestones and claims the reward of one that is reached. On
 * opening, the popup builds a row for each milestone, hands the rows to the scroll view and moves
 * it to the one the rules pick. A click on a cell goes through the row's callback back to the
 * popup, which sends the claim and then redraws the cells. Cells read the points and the claimed
 * list from the raid model at each redraw, so the rows hold no claimed state of their own.
 */
#include "ui/guild/guild_raid_point_reward.h"

#include "data/guild/guild_tables.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

Shared<CGuildRaidInfo> PointRaid() { return CPlayer::Guild().m_RaidInfo; }

int64_t GuildPoint() {
    const auto raid = PointRaid();
    return raid ? raid->m_nGuildPoint : 0;
}

}  // namespace

bool CGuildRaidPointRewardScrollData::IsAlreadyGet() const {
    return m_Templet && m_AlreadyGetRewardIDList && std::ranges::count(*m_AlreadyGetRewardIDList, m_Templet->ID) > 0;
}

bool CGuildRaidPointRewardScrollData::GetIsEnableGetReward(int64_t guildPoint) const {
    // With 500 points, untaken milestones at 500 and 700 qualify and one at 300 does not. This
    // only picks the row to open on; whether a cell can be clicked is decided in UpdateContent,
    // where the points must be at or above the threshold.
    return m_Templet && m_Templet->NeedPointValue >= guildPoint && !IsAlreadyGet();
}

float GuildRaidPointRules::GaugeValue(const std::vector<int64_t>& thresholds, int64_t point) {
    // Without milestones there is nothing to fill.
    if (thresholds.empty()) return 0;
    // Index of the first threshold above the points. For 100, 200, 300 and 150 points it is 1.
    const size_t reached =
        size_t(std::ranges::find_if(thresholds, [&](int64_t need) { return point < need; }) - thresholds.begin());
    const float count = float(thresholds.size());
    if (reached == thresholds.size()) return 1;
    // 50 points towards a first threshold of 100, with three milestones, give 0.5 * 0.5 / 3, about
    // 0.083.
    if (reached == 0) return float(point) / float(thresholds.front()) * 0.5f / count;
    const float share = 1.0f / (count - 0.5f);
    const int64_t gained = point - thresholds[reached - 1];
    // Cannot be zero: the search stopped at a threshold above the points, and the one before it
    // was not above them.
    const int64_t span = thresholds[reached] - thresholds[reached - 1];
    // For 100, 200, 300 and 150 points the share is 0.4, so this gives 0.5 / 3 + 0 + 0.4 * 0.5,
    // about 0.367.
    return 0.5f / count + share * float(reached - 1) + share * (float(gained) / float(span));
}

int GuildRaidPointRules::OpenIndex(const std::vector<CGuildRaidPointRewardScrollData>& rows, int64_t point) {
    const auto open = std::ranges::find_if(rows, [&](const auto& row) { return row.GetIsEnableGetReward(point); });
    return open == rows.end() ? -1 : int(open - rows.begin());
}

// A milestone

void CUIGuildRaidPointRewardScrollCell::UpdateContent(const CGuildRaidPointRewardScrollData& data) {
    m_Data = data;
    const auto& row = data.m_Templet;
    if (!row) return;
    m_TargetPointText->SetText(CExtension::ToCurrency(row->NeedPointValue));
    const auto items = CUtilUI::GetDisplayItemListFromRewardID(row->RewardID);
    m_ItemThumbnail->GetNode()->SetActive(!items.empty());
    if (!items.empty()) m_ItemThumbnail->SetData(items.front());
    m_ItemThumbnail->SetDim(false);
    m_ItemThumbnail->SetCheck(false);
    m_bOverPoint = GuildPoint() >= row->NeedPointValue;
    // The locked look is set first, so a reused cell drops the check, dot and button of its last
    // milestone before the early returns below.
    m_bAlreadyGet = false;
    m_RedDot->SetActive(false);
    m_RewardButton->SetActive(false);
    if (!m_bOverPoint) return;
    m_bAlreadyGet = data.IsAlreadyGet();
    if (m_bAlreadyGet) {
        m_ItemThumbnail->SetDim(true);
        m_ItemThumbnail->SetCheck(true);
        return;
    }
    m_RewardButton->SetActive(true);
    const auto raid = PointRaid();
    // Without points of the player's own only the dot goes. The button stays, and a click on it
    // brings the popup's refusal message.
    m_RedDot->SetActive(raid && raid->m_nMyPoint > 0);
}

void CUIGuildRaidPointRewardScrollCell::OnClickThisItem() {
    if (!m_bOverPoint || m_bAlreadyGet) return;
    // The callback is copied to a local, so it stays alive even if the cell is given other data
    // while it runs.
    if (const auto action = m_Data.m_OnClickRewardButton) action(m_Data);
}

// The popup

Shared<WindowResult<bool>> CUIGuildRaidPointRewardPopup::Open() {
    const auto result = NewResult();
    OpenUI();
    return result;
}

void CUIGuildRaidPointRewardPopup::OnOpen() {
    PopupWindow::OnOpen();
    const auto raid = PointRaid();
    const int64_t point = GuildPoint();
    m_CurrentPointText->SetText(CExtension::ToCurrency(point));
    std::vector<CGuildRaidPointRewardScrollData> rows;
    std::vector<int64_t> thresholds;
    if (raid) {
        // This pointer aims at the list inside the raid model but shares ownership of the whole
        // model, so the list lives as long as a row refers to it.
        const Shared<const std::vector<int>> claimed(
            std::shared_ptr<const std::vector<int>>(raid.Std(), &raid->m_AlreayGetPointRewardIDList));
        for (const auto& row : GuildTables::Instance().GetGuildRaidPointRewardTempletList(raid->m_nSeasonID)) {
            thresholds.push_back(row->NeedPointValue);
            rows.push_back({row, claimed,
                            Guard([this](const CGuildRaidPointRewardScrollData& data) { OnClickRewardItem(data); })});
        }
    }
    // Must come before the rows are moved into the scroll view.
    const int openIndex = GuildRaidPointRules::OpenIndex(rows, point);
    m_ScrollView->SetData(std::move(rows));
    if (openIndex >= 0) m_ScrollView->GotoCell(openIndex, JumpOffset::Center);
    m_PointGauge->SetMinValue(0);
    m_PointGauge->SetMaxValue(1);
    m_PointGauge->SetValueWithoutNotify(GuildRaidPointRules::GaugeValue(thresholds, point));
}

void CUIGuildRaidPointRewardPopup::OnClickRewardItem(const CGuildRaidPointRewardScrollData& data) {
    const auto raid = PointRaid();
    if (!raid || !data.m_Templet) return;
    if (raid->m_nMyPoint <= 0) {
        CUIManager::Instance().SimpleCommonMessage(GetML("SYS_GUILD_RAID_POINT_REWARD_FAIL_MES"));
        return;
    }
    Run(CoGetReward(data.m_Templet->ID));
}

Routine CUIGuildRaidPointRewardPopup::CoGetReward(int rewardID) {
    CWebREQ_GuildRaidRewardPoint request;
    request.RequestID = rewardID;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;
    co_await CUIManager::Instance()
        .OpenReward(answer->ResultInfoList)
        ->SetTitle(GetML("SYS_REWARD_ITEM"))
        ->RewardResult();
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->UpdateProperty();
    m_ScrollView->UpdateCells();
}
