#pragma once

#include "base/date_time.h"
#include "base/reflect.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"

#include <vector>

struct CGuildRaidTemplet;
class CUIItemThumbnailSlot;
class Image;
class Text;
struct CWebRES_GuildRaidRankingReward;

namespace GuildRaidSeasonRules {
/// The season's start shows once a raid and player: from its start to its reward time, both ends included.
bool ShowsStart(int raidID, int shownRaidID, DateTime start, DateTime reward, DateTime now);
}  // namespace GuildRaidSeasonRules

/// The raid season's start with its dates, or its end with the guild's rank and the rewards of the guild and the MVP.
class CUIGuildRaidStartEndPopUp : public PopupWindow {
public:
    void OpenGuildRaidStart(const CGuildRaidTemplet& raid);
    void OpenGuildRaidReward(const CWebRES_GuildRaidRankingReward& answer);
    void OnClickClose() { Close(); }
    void OnClickMoveGuildRaid();

protected:
    void OnOpen() override;

private:
    static void FillRewards(const std::vector<Handle<CUIItemThumbnailSlot>>& slots, const Handle<Node>& root,
                            const RewardInfoList& lines);

    Handle<Node> m_StartRootObject;
    Handle<Node> m_EndRootObject;
    Handle<Text> m_RaidSeasonDateText;
    Handle<Text> m_GuildNameText;
    Handle<Image> m_GuildMarkImage;
    Handle<Text> m_GuildRankText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItems;
    std::vector<Handle<CUIItemThumbnailSlot>> m_MvpRewardItems;
    Handle<Node> m_RewardObject;
    Handle<Node> m_MvpRewardObject;
    int m_nRank = 0;
    RewardInfoList m_ResultInfoList;
    RewardInfoList m_MvpResultInfoList;
    bool isStart = false;

    REFLECT(CUIGuildRaidStartEndPopUp, m_StartRootObject, m_EndRootObject, m_RaidSeasonDateText, m_GuildNameText,
            m_GuildMarkImage, m_GuildRankText, m_RewardItems, m_MvpRewardItems, m_RewardObject, m_MvpRewardObject,
            OnClickClose, OnClickMoveGuildRaid)
};
