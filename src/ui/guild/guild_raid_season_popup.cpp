/*
 * Shows one popup in two forms, the start of a raid season or its result with the rewards, and
 * holds the rule for when the start is due. Each open method stores its form and data before it
 * opens the window, because OnOpen draws from those members and shows the root that isStart
 * selects.
 */
#include "ui/guild/guild_raid_season_popup.h"

#include "data/guild/guild_records.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_raid_messages.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <string>

bool GuildRaidSeasonRules::ShowsStart(int raidID, int shownRaidID, DateTime start, DateTime reward, DateTime now) {
    // For raid 7 this is true up to and including its reward time, unless 7 is also the raid
    // already shown. A raid ID of 0 never shows.
    return raidID != 0 && raidID != shownRaidID && start <= now && now <= reward;
}

void CUIGuildRaidStartEndPopUp::OpenGuildRaidStart(const CGuildRaidTemplet& raid) {
    isStart = true;
    m_RaidSeasonDateText->SetText(raid.StartDateTime.ToString("yyyy.MM.dd") + " ~ " +
                                  raid.RewardDateTime.ToString("yyyy.MM.dd"));
    OpenUI();
}

void CUIGuildRaidStartEndPopUp::OpenGuildRaidReward(const CWebRES_GuildRaidRankingReward& answer) {
    isStart = false;
    m_nRank = answer.Ranking;
    m_ResultInfoList = answer.ResultInfoList;
    m_MvpResultInfoList = answer.MvpResultInfoList;
    OpenUI();
}

void CUIGuildRaidStartEndPopUp::OnOpen() {
    PopupWindow::OnOpen();
    m_StartRootObject->SetActive(isStart);
    m_EndRootObject->SetActive(!isStart);
    const auto guild = CPlayer::Guild().m_MyGuildInfo;
    m_GuildNameText->SetText(guild ? guild->LevelNameStr() : "");
    // Without a guild or a mark the old sprite is cleared and its node hidden, so a reopened popup
    // keeps no earlier mark.
    const auto mark = guild ? guild->GuildMarkIconSprite() : nullptr;
    m_GuildMarkImage->SetSprite(mark);
    m_GuildMarkImage->GetNode()->SetActive(bool(mark));
    m_GuildRankText->SetText(std::to_string(m_nRank));
    FillRewards(m_RewardItems, m_RewardObject, m_ResultInfoList);
    FillRewards(m_MvpRewardItems, m_MvpRewardObject, m_MvpResultInfoList);
}

void CUIGuildRaidStartEndPopUp::FillRewards(const std::vector<Handle<CUIItemThumbnailSlot>>& slots,
                                            const Handle<Node>& root, const RewardInfoList& lines) {
    root->SetActive(!lines.empty());
    for (size_t i = 0; i < slots.size(); ++i) {
        // Lines beyond the slots are left out, and a null line hides its slot: three slots and
        // five lines show the first three lines.
        const bool shown = i < lines.size() && lines[i];
        // The slot's place in the row goes with it, so the shown ones stay together.
        const auto place = slots[i]->GetNode()->Parent();
        (place ? place : slots[i]->GetNode())->SetActive(shown);
        if (shown) slots[i]->SetData(lines[i]->m_eType, lines[i]->m_nItemID, lines[i]->m_nValue);
    }
}

void CUIGuildRaidStartEndPopUp::OnClickMoveGuildRaid() {
    CUIManager::MoveWindow(MENU_STATE::GUILD_RAID);
    Close();
}
