/*
 * Draws the guild raid window, its boss panels, ranking pages and geis cells from one shared raid
 * model held by the player's guild, and sends the requests that claim rewards and check who is
 * fighting. Opening the window fills it in one pass, then starts a routine that keeps the windows
 * locked while the boss entry, the tween, the tutorial, the notice and the claims follow one
 * another. A countdown runs beside it and ends either by redrawing for the new phase or by leaving
 * for the guild hall. Routines that act on the model after a wait fetch it again, and the screen
 * is redrawn from it after a claim.
 */
#include "ui/guild/guild_raid.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_tables.h"
#include "data/loader/table_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/conversions.h"
#include "foundation/graphic_helpers.h"
#include "foundation/player_prefs.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "scenes/guild_agit_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/dialogs/check_box_popup.h"
#include "ui/display/description_texts.h"
#include "ui/display/display_lists.h"
#include "ui/display/number_texts.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_geis_tooltip.h"
#include "ui/guild/guild_raid_geis_select.h"
#include "ui/guild/guild_raid_history.h"
#include "ui/guild/guild_raid_levels.h"
#include "ui/guild/guild_raid_notice.h"
#include "ui/guild/guild_raid_point_reward.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>

namespace {

constexpr float BossEntryLimitSeconds = 7.0f;
// Bounds both the claims made on opening and the slots shown, so a window with more slots hides
// the rest.
constexpr int DailyRewardCount = CGuildRaidInfo::GUILD_RAID_DAILY_REWARD_TOTAL_COUNT;

// Can be empty. A routine that holds the pointer over a wait keeps that object alive, but the
// guild may point to another by then, so code that goes on after a wait asks here again.
Shared<CGuildRaidInfo> RaidModel() { return CPlayer::Guild().m_RaidInfo; }

// The countdown, the test for the season's end and the stored day of the notice all read this one
// clock, so they agree with each other.
DateTime RaidClock() { return CPlayer::ServerTime_RealTime(); }

std::string Thousands(int64_t value) { return Format("{0:N0}", value); }

// Only the first item of the reward is shown, and a reward of 0 or one without items hides the
// slot. Callers then read the node's active state to learn whether there is an item to dim or
// check.
void ShowFirstItem(const Handle<CUIItemThumbnailSlot>& slot, int rewardID) {
    if (!slot) return;
    const auto items = rewardID == 0 ? DisplayItemList{} : CUtilUI::GetDisplayItemListFromRewardID(rewardID);
    slot->GetNode()->SetActive(!items.empty());
    if (!items.empty()) slot->SetData(items.front());
}

void RefreshTopBar() {
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->UpdateProperty();
}

}  // namespace

// Rules

GuildRaidPointOffer GuildRaidRules::PointOffer(const RowList<CGuildRaidPointRewardTemplet>& rows, int64_t guildPoint,
                                               const std::vector<int>& taken) {
    // Sorted in a copy, so the caller's list keeps its order. The sort is stable: rows that need
    // the same points stay in table order.
    RowList<CGuildRaidPointRewardTemplet> ordered = rows;
    std::ranges::stable_sort(ordered, {}, [](const auto& row) { return row->NeedPointValue; });
    GuildRaidPointOffer offer;
    // With needs of 100, 200 and 300, a guild at 250 points and the first row taken, the loop
    // passes over 100, offers 200 as claimable and gives 300 as next. A need equal to the guild's
    // points counts as reached.
    for (const auto& row : ordered) {
        if (row->NeedPointValue > guildPoint) {
            if (!offer.Next) offer.Next = row;
            continue;
        }
        // The lowest reached milestone that is not taken wins, so several open ones are offered
        // one by one from the bottom.
        if (!offer.Claimable && !std::ranges::count(taken, row->ID)) offer.Claimable = row;
    }
    // Both fields stay empty when nothing is left to take or to reach, or when there are no rows;
    // the window shows that as complete.
    return offer;
}

// Rewards are numbered from 1, and number n needs n attacks. With 2 attacks and 1 taken, number 1
// is closed as taken, 2 is open and 3 is still out of reach.
bool GuildRaidRules::IsDailyRewardOpen(int number, int attacks, const std::vector<int>& taken) {
    return attacks >= number && !std::ranges::count(taken, number);
}

// The caller's default of 0 is no day of a month, so the notice is due until a day has been
// stored.
bool GuildRaidRules::IsPhaseNoticeDue(int storedDay, DateTime now) { return storedDay != now.Day(); }

// Geis

void CUIGeisThumbnail::SetData(int geisID) {
    // An ID without a row changes nothing: the thumbnail goes on showing what it showed before.
    if (const auto geis = GuildTables::Instance().GetGuildRaidGeisTemplet(geisID)) SetData(geis);
}

// Fills the thumbnail and puts it back to a plain state, without check, dimming, lock or click
// actions. A caller that wants any of these must set them after this call. An empty row keeps the
// old pictures but drops the row, so no tooltip opens.
void CUIGeisThumbnail::SetData(Row<CGuildRaidGeisTemplet> geis) {
    m_Templet = geis;
    if (!geis) return;
    // Grades count from 1 and the backgrounds from 0, so grade 2 lights m_SlotBGImages[1] alone. A
    // grade beyond the list lights none.
    for (size_t i = 0; i < m_SlotBGImages.size(); ++i) m_SlotBGImages[i]->SetActive(int(i) + 1 == geis->Grade);
    const bool positive = geis->IsPositive == 1;
    // Positive and negative geis have separate icon images; only the one about to be shown gets
    // the sprite, and the other is hidden.
    const Handle<Image>& icon = positive ? m_PositiveIconImage : m_NegativeIconImage;
    icon->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_GUILD, geis->IconName));
    m_PositiveIconImage->GetNode()->SetActive(positive);
    m_NegativeIconImage->GetNode()->SetActive(!positive);
    m_LevelText->SetText(GetML("SYS_COMMON_LEVELTXT", geis->Grade));
    SetCheck(false);
    SetActiveDimmd(false);
    SetActiveLock(false);
    // Cells are reused, so an action left from the previous row would otherwise answer for this
    // one.
    m_OnClickItem = {};
    m_LongOnClickItem = {};
}

void CUIGeisThumbnail::SetActiveDimmd(bool dimmed) { m_DimmdImage->SetActive(dimmed); }

void CUIGeisThumbnail::SetCheck(bool checked) { m_CheckImage->SetActive(checked); }

void CUIGeisThumbnail::SetActiveLock(bool locked) { m_LockImage->SetActive(locked); }

void CUIGeisThumbnail::OnClickThisItem() {
    // A locked thumbnail, or one without an action, still answers a tap by explaining itself in
    // the tooltip.
    if (!m_LockImage->IsActive() && m_OnClickItem) return m_OnClickItem(*this);
    OpenTooltip(false);
}

void CUIGeisThumbnail::OnLongClickThisItem() {
    // The action is copied before the call, so a handler that fills this thumbnail again, which
    // clears the member, does not destroy the function it is running in.
    if (const auto action = m_LongOnClickItem) action(*this);
}

void CUIGeisThumbnail::OpenTooltip(bool pointUpClose) {
    if (!m_Templet) return;
    if (const auto tooltip = CUIManager::Instance().GetUI<CUIGeisTooltipPopup>())
        tooltip->Open(m_Templet, GetNode()->Position(), pointUpClose);
}

std::string CUIGuildRaidSelectGeisInfoScrollCell::DescriptionOf(const CGuildRaidGeisTemplet& geis) {
    // The increase is kept in tenths of a percent: 250 becomes 25 and reads "+25%". A negative
    // rate brings its own sign, so -250 reads "-25%", and zero gets no plus.
    const float rate = float(geis.GuildRaidPointIncrease) / 1000 * 100;
    const std::string change = Format(rate > 0 ? "+{0}%" : "{0}%", rate);
    return CUtilUI::GetSkillDescReplaceText(GetML(geis.DescID), 1) + "\n" +
           GetML("SYS_GUILD_RAID_POINT_RATE_DISPLAY", change);
}

void CUIGuildRaidSelectGeisInfoScrollCell::UpdateContent(const Row<CGuildRaidGeisTemplet>& geis) {
    m_Templet = geis;
    m_GeisThumbnail->SetData(geis);
    // An empty row clears the text, while the thumbnail keeps its last pictures.
    m_DescText->SetText(geis ? DescriptionOf(*geis) : std::string());
}

// A sub boss

void CUIGuildRaidSubBossInfoItem::SetData(Shared<CGuildRaidBossInfo> boss) {
    // Without a boss the item keeps the one it had, and its buttons still hand that one on.
    if (!boss) return;
    m_SubBossInfo = boss;
    // The grade row may be missing. Everything drawn from it below then falls back: grade, level
    // and full HP to 0, the reward and the geis to hidden, the picture to the default.
    const Row<CGuildRaidGradeTemplet> grade = boss->m_GradeTemplet;
    const int grades = grade ? grade->Grade : 0;
    m_NameText->SetText(Format("{0}({1})", boss->m_strCharacterName, GetML("SYS_GUILD_RAID_GRADE", grades)));
    const int maxHP = grade ? grade->BossMonsterHP : 0;
    // The bar runs on a share from 0 to 1, not on HP: 2500 left of 10000 sets it to 0.25.
    // ShowKillEffect relies on this range. A full HP of 0 gives an empty bar instead of a division
    // by zero.
    m_HPSlider->SetMaxValue(1);
    m_HPSlider->SetValue(maxHP > 0 ? float(boss->m_nRemainHP) / float(maxHP) : 0);
    m_HPText->SetText(Format("{0}/{1}", Thousands(boss->m_nRemainHP), Thousands(maxHP)));
    const auto character = grade ? CGuildRaidInfo::GetCharacterDataByDungeonID(grade->BossDungeonID) : nullptr;
    m_LevelText->SetText(GetML("SYS_COMMON_LEVELTXT", character ? character->Level() : 0));
    if (m_BossRawImage) {
        const std::string picture = grade && !grade->BossImage.empty() ? grade->BossImage : "T_Raid_SubBoss_01";
        CExtension::SetTexture(m_BossRawImage, BundleNames::Tex_GuildRaid, picture);
    }

    const auto dungeon = grade ? TableLoader::GetTemplet<CDungeonTemplet>(grade->BossDungeonID) : nullptr;
    ShowFirstItem(m_ClearRewardItem, dungeon ? dungeon->RewardID : 0);
    const bool dead = boss->m_nRemainHP <= 0;
    // ShowFirstItem hides the slot when the dungeon gives nothing; only a slot with an item is
    // marked as taken by the kill.
    if (m_ClearRewardItem && m_ClearRewardItem->GetNode()->IsActive()) {
        m_ClearRewardItem->SetDim(dead);
        m_ClearRewardItem->SetCheck(dead);
    }
    // The grade may list fewer geis than there are thumbnails. A thumbnail past the list, one with
    // an ID of 0 and one whose row is unknown are all hidden.
    for (size_t i = 0; i < m_GeisThumbnails.size(); ++i) {
        const auto& thumbnail = m_GeisThumbnails[i];
        const int id = grade && i < grade->BossGeisRewardList.size() ? grade->BossGeisRewardList[i] : 0;
        const auto geis = id ? GuildTables::Instance().GetGuildRaidGeisTemplet(id) : nullptr;
        thumbnail->GetNode()->SetActive(bool(geis));
        if (!geis) continue;
        // This has to come first, because it clears the check and the dimming that the next two
        // lines set for a dead boss.
        thumbnail->SetData(geis);
        thumbnail->SetCheck(dead);
        thumbnail->SetActiveDimmd(dead);
    }
    const auto raid = RaidModel();
    // No team can be set for a dead boss, nor for any boss while the season is being settled.
    m_TeamSettingButton->SetInteractable(!dead && !(raid && raid->IsCalcSeason()));
    UpdateAlreadyBattleObjectActive();
}

// Blanks what the kill effect is about to count up, so the old figures do not stand there during
// its pause.
void CUIGuildRaidSubBossInfoItem::HideAnimationObject() {
    m_HPSlider->SetValue(0);
    m_HPText->SetText("");
    m_NameText->SetText("");
}

// Clears the item, waits 0.6 seconds, then fills the bar and the number again over 0.7 seconds.
// The routine does not wait for the tween and ends as soon as it has started it.
Routine CUIGuildRaidSubBossInfoItem::ShowKillEffect() {
    HideAnimationObject();
    co_await WaitSeconds(0.6f);
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, "UI_Guild_Raid_Boss_Change");
    // The opening routine empties this record at its end. Read after that, both figures are 0 and
    // the text counts from nothing to nothing.
    const Shared<CGuildRaidBossInfo> killed = CPlayer::Guild().m_KillSubBossInfo;
    const int remain = killed ? killed->m_nRemainHP : 0;
    const int most = killed && killed->m_GradeTemplet ? killed->m_GradeTemplet->BossMonsterHP : 0;
    // The figures are captured by value, since the tween outlives this routine. At a value of 0.5
    // with 8000 HP left, the bar stands half full and the number at 4000.
    CUtilUI::TweenFloat(
        GetNode(), 0, 1, 0.7f, Guard([this, remain, most](float value) {
            m_HPSlider->SetValue(value);
            m_HPText->SetText(Format("{0}/{1}", Thousands(int(float(remain) * value)), Thousands(most)));
        }));
}

// The boss record is shared, so the count is read from it at each call; the window calls this
// again after its checks.
void CUIGuildRaidSubBossInfoItem::UpdateAlreadyBattleObjectActive() {
    m_AlreadyBattleObject->SetActive(m_SubBossInfo && m_SubBossInfo->m_nAlreadyBattleCount > 0);
}

void CUIGuildRaidSubBossInfoItem::OnClickDungeonTeam() {
    // Without a callback the tap does nothing. The window sets both callbacks once, in OnAwake.
    if (const auto callback = OnClickSubBossDungeonTeam) callback(m_SubBossInfo);
}

void CUIGuildRaidSubBossInfoItem::OnClickRewardInfoPopup() {
    if (const auto callback = OnClickSubBossRewardInfo) callback(m_SubBossInfo);
}

// The rankings

void CUIGuildRaidGuildRankingScrollCell::UpdateContent(const CGuildRaidGuildRankingData& row) {
    // A row of this list always sets the mark's image, and an unknown mark clears it, so a reused
    // cell does not keep another guild's mark.
    m_RankingText->SetText(Format("{0}", row.Ranking));
    const auto mark = GuildTables::Instance().GetGuildMarkTemplet(row.GuildMarkID);
    m_GuildIconImage->SetSprite(mark ? mark->IconSprite() : nullptr);
    m_LevelNameText->SetText(Format("Lv.{0} {1}", row.Level, row.GuildName));
    m_PointText->SetText(Thousands(row.Point));
}

// Stands in for the player's own guild when it has no ranking record: dashes for rank and point,
// but its own mark and name.
void CUIGuildRaidGuildRankingScrollCell::SetEmptyEntry() {
    m_RankingText->SetText("-");
    m_PointText->SetText("-");
    const auto guild = CPlayer::Guild().m_MyGuildInfo;
    m_GuildIconImage->SetSprite(guild ? guild->GuildMarkIconSprite() : nullptr);
    m_LevelNameText->SetText(guild ? guild->LevelNameStr() : std::string());
}

void CUIGuildRaidMemberRankingScrollCell::UpdateContent(const CGuildRaidMemberRankingData& row) {
    m_RankingText->SetText(Format("{0}", row.Ranking));
    m_LevelNameText->SetText(Format("Lv.{0} {1}", row.Level, row.Name));
    m_DamageText->SetText(Thousands(row.Damage));
    m_PointText->SetText(Thousands(row.Point));
    m_UserFrameItem->SetData(row.FavoriteCharacterID, row.CostumeID, row.FusionCharID, row.FrameID);
}

// The base releases its part of the cell first, then the frame nested in it is released as well.
void CUIGuildRaidMemberRankingScrollCell::Release() {
    CUIReuseCell::Release();
    m_UserFrameItem->Release();
}

// The player has no row in the list, so name, level and frame come from the player's own data.
// Without a favourite character its IDs are passed as 0.
void CUIGuildRaidMemberRankingScrollCell::SetNoEntryRanking() {
    m_RankingText->SetText("-");
    m_DamageText->SetText("-");
    m_PointText->SetText("-");
    m_LevelNameText->SetText(Format("Lv.{0} {1}", CPlayer::UserLevel(), CPlayer::HeroName()));
    CCharacterInventory& heroes = CPlayer::CharacterInventory();
    const auto favourite = heroes.GetCharacter(heroes.FavoriteCharacterUID());
    m_UserFrameItem->SetData(favourite ? favourite->ID() : 0, heroes.GetFavoriteCharacterCostumeID(),
                             favourite ? favourite->FusionCharID : 0, CPlayer::SelectedFrameID);
}

void CUIGuildRaidGuildRankingTab::Open() {
    GetNode()->SetActive(true);
    const auto raid = RaidModel();
    // A model without a list and an empty list look the same here: no rows and the "none" object.
    // The window requests the list before it opens this popup.
    m_RankingList = raid && raid->m_RankingList ? *raid->m_RankingList : std::vector<CGuildRaidGuildRankingData>{};
    m_NoneRankingObject->SetActive(m_RankingList.empty());
    m_GuildRankingScrollView->SetData(m_RankingList);
    // The own guild comes as a separate record, so it can be shown even when it is not among the
    // listed guilds.
    if (raid && raid->m_MyGuildRankingData)
        m_MyGuildRankingCell->UpdateContent(*raid->m_MyGuildRankingData);
    else
        m_MyGuildRankingCell->SetEmptyEntry();
}

void CUIGuildRaidMemberRankingTab::Open() {
    GetNode()->SetActive(true);
    const auto raid = RaidModel();
    m_MemberRankingList = raid ? raid->m_MemberRankingList : std::vector<CGuildRaidMemberRankingData>{};
    m_NoneRankingObject->SetActive(m_MemberRankingList.empty());
    m_GuildRiadMemberRankingScroll->SetData(m_MemberRankingList);
    // Members have no separate record for the player, unlike the guild ranking: the own row is
    // looked up in the list by user UID.
    const auto mine = std::ranges::find(m_MemberRankingList, CPlayer::UserUID(), &CGuildRaidMemberRankingData::UserUID);
    if (mine != m_MemberRankingList.end())
        m_GuildRaidMyMemberInfoCell->UpdateContent(*mine);
    else
        m_GuildRaidMyMemberInfoCell->SetNoEntryRanking();
}

void CUIGuildRaidMemberRankingTab::Release() {
    m_GuildRiadMemberRankingScroll->Release();
    m_GuildRaidMyMemberInfoCell->Release();
}

void CUIGuildRaidHonorRankCtr::SetHonorRank(const WSGuildRaidHonorData& honor) {
    // The guild's name arrives in Base64 and has to be decoded before it can be shown.
    m_GuildNameText->SetText(CExtension::DecodeBase64(honor.GuildName));
    m_GuildRankText->SetText(GetML("SYS_PVP_RANK", int(honor.Rank)));
    // A mark without its record leaves the image as it was.
    if (const auto mark = GuildTables::Instance().GetGuildMarkTemplet(honor.MarkUID))
        m_GuildMarkImage->SetSprite(mark->IconSprite());
}

// Places are filled in the order of the list. Places without a guild are hidden, and guilds beyond
// the last place are not shown.
void CUIGuildRaidHonorRankingScrollCell::UpdateContent(const CGuildRaidHonorRankingData& season) {
    for (size_t i = 0; i < m_HonorRankingCtrs.size(); ++i) {
        const bool shown = i < season.HonorGuildList.size();
        m_HonorRankingCtrs[i]->SetActive(shown);
        if (shown) m_HonorRankingCtrs[i]->SetHonorRank(season.HonorGuildList[i]);
    }
    const auto templet = GuildTables::Instance().GetGuildRaidTemplet(season.SeasonID);
    // The guilds above are drawn even when the season has no row; only its name, period and boss
    // then stay as they were.
    if (!templet) return;
    m_SeasonNameText->SetText(GetML(templet->TitleStr));
    m_SeasonPeriodText->SetText(templet->StartDateTime.ToString("yyyy.MM.dd") + " ~ " +
                                templet->EndDateTime.ToString("yyyy.MM.dd"));
    // The season's boss, as it stood at its first grade.
    const auto grades = GuildRaidRules::GradesOf(season.SeasonID, GuildRaidBossType::MainBoss);
    const auto first = std::ranges::find_if(grades, [](const auto& row) { return row && row->Grade == 1; });
    // The end iterator must be tested before it is read, as a season may have no first grade.
    // Without a dungeon the old thumbnail stays.
    const auto dungeon =
        first == grades.end() ? nullptr : StageTables::Instance().GetDungeonTemplet((*first)->BossDungeonID);
    if (dungeon) CExtension::SetBossThumbnail(m_MonsterThumbnail, dungeon);
}

void CUIGuildRaidGuildHonorRankingTab::Open() {
    GetNode()->SetActive(true);
    const auto raid = RaidModel();
    std::vector<CGuildRaidHonorRankingData> seasons;
    if (raid)
        for (const auto& [id, season] : raid->m_HonorRankingDic) seasons.push_back(season);
    m_NoneRankingObject->SetActive(seasons.empty());
    m_GuildRankingScrollView->SetData(seasons);
}

// The open end is tested first: 101 to 999999 reads "101~", 1 to 1 reads "1" and 4 to 10 reads
// "4~10".
std::string GuildRaidRankingRules::RankRange(int min, int max) {
    if (max >= 999999) return Format("{0}~", min);
    if (max == min) return std::to_string(min);
    return Format("{0}~{1}", min, max);
}

void CUIGuildRaidRankingRewardScrollCell::UpdateContent(const Row<CGuildRaidRankingRewardTemplet>& row) {
    // The cell is reused while scrolling, so a tooltip opened for the former row is closed before
    // anything else, even when the new row is empty.
    m_BuffToolTipObject->SetActive(false);
    if (!row) return;
    m_RankingText->SetText(GuildRaidRankingRules::RankRange(row->Min, row->Max));
    const auto items = row->RewardID == 0 ? DisplayItemList{} : CUtilUI::GetDisplayItemListFromRewardID(row->RewardID);
    const Handle<CUIItemThumbnailSlot> slots[] = {m_RewardItemThumbnailSlot0, m_RewardItemThumbnailSlot1};
    // Two items at most are shown. A reward with one item hides the second slot, and a reward of 0
    // hides both.
    for (size_t i = 0; i < std::size(slots); ++i) {
        slots[i]->GetNode()->SetActive(i < items.size());
        if (i < items.size()) slots[i]->SetData(items[i]);
    }
    // A band without a buff hides the level text and leaves m_BuffTemplet empty, which also makes
    // the buff button do nothing.
    m_BuffTemplet = GuildTables::Instance().GetGuildBuffTempletByID(row->GuildBuffReward);
    m_BuffLevelText->GetNode()->SetActive(bool(m_BuffTemplet));
    if (m_BuffTemplet) m_BuffLevelText->SetText(GetML("SYS_COMMON_LEVELTXT", m_BuffTemplet->Level));
}

void CUIGuildRaidRankingRewardScrollCell::Release() {
    CUIReuseCell::Release();
    m_RewardItemThumbnailSlot0->Release();
    m_RewardItemThumbnailSlot1->Release();
    // Dropped so that a released cell cannot open the tooltip of its last row.
    m_BuffTemplet = nullptr;
}

void CUIGuildRaidRankingRewardScrollCell::OnClickBuffButton() {
    if (!m_BuffTemplet) return;
    m_BuffNameText->SetText(GetML("SYS_GUILD_BUFF_LEVEL_TITLE", m_BuffTemplet->Level));
    m_BuffDescText->SetText(GetML(m_BuffTemplet->DescID));
    m_BuffTooltipLevelText->SetText(GetML("SYS_COMMON_LEVELTXT", m_BuffTemplet->Level));
    // The rows below are drawn after this one: the tooltip is lifted over them, and out of the list's clip, one
    // above the canvas that the list is drawn in (the ranking panel's, which lies over the top bar).
    if (const Handle<Canvas> canvas = m_BuffToolTipObject->GetComponent<Canvas>()) {
        Handle<Canvas> own;
        // Looks through the canvases around the cell for the first that sets its own sorting
        // order; the tooltip's own canvas and those that merely follow their parent are passed
        // over.
        for (const Handle<Canvas>& outer : GetNode()->GetComponentsInParent<Canvas>(true)) {
            if (outer == canvas || !(outer->OverrideSorting() || outer->IsRoot())) continue;
            own = outer;
            break;
        }
        canvas->SetOverrideSorting(true);
        // Inside a panel sorted at 20 the tooltip gets 21. When no such canvas is found it gets 1.
        canvas->SetSortingOrder((own ? own->SortingOrder() : 0) + 1);
    }
    m_BuffToolTipObject->SetActive(true);
}

void CUIGuildRaidRewardTab::Open() {
    GetNode()->SetActive(true);
    const auto raid = RaidModel();
    // Without a running season the list is emptied; the own guild's block below is filled in
    // either case.
    const auto season = raid ? raid->m_CurrentGuildRaidTemplet : nullptr;
    m_RankingRewardScrollView->SetData(season ? GuildTables::Instance().GetGuildRaidRankingRewardTemplets(season->ID)
                                              : RowList<CGuildRaidRankingRewardTemplet>{});
    if (m_MyGuildRewardInfo) m_MyGuildRewardInfo->SetData();
}

void CUIGuildRaidMyGuildRankingRewardInfoItem::SetData() {
    const auto raid = RaidModel();
    // A rank of 0 means that the guild is not ranked, and shows as a dash.
    const int ranking = raid ? raid->m_nMyGuildRanking : 0;
    m_RankingText->SetText(ranking > 0 ? std::to_string(ranking) : std::string("-"));
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    m_LevelNameText->SetText(guild ? guild->LevelNameStr() : std::string());
    if (guild) m_GuidMarkIconImage->SetSprite(guild->GuildMarkIconSprite());
    const auto season = raid ? raid->m_CurrentGuildRaidTemplet : nullptr;
    Row<CGuildRaidRankingRewardTemplet> band;
    // Both ends of a band belong to it, so rank 10 falls into 4 to 10, and the first match wins.
    // Without a match both reward slots are hidden below.
    if (season)
        for (const auto& row : GuildTables::Instance().GetGuildRaidRankingRewardTemplets(season->ID))
            if (row && row->Min <= ranking && ranking <= row->Max) {
                band = row;
                break;
            }
    const auto items =
        band && band->RewardID != 0 ? CUtilUI::GetDisplayItemListFromRewardID(band->RewardID) : DisplayItemList{};
    const Handle<CUIItemThumbnailSlot> slots[] = {m_RewardItemThumbnailSlot0, m_RewardItemThumbnailSlot1};
    for (size_t i = 0; i < std::size(slots); ++i) {
        slots[i]->GetNode()->SetActive(i < items.size());
        if (i < items.size()) slots[i]->SetData(items[i]);
    }
}

void CUIGuildRaidMyGuildRankingRewardInfoItem::Release() {
    m_RewardItemThumbnailSlot0->Release();
    m_RewardItemThumbnailSlot1->Release();
}

// Registers the pages under their types before the toggles are connected. The toggle's index is
// cast straight to RankingTabType, so the toggles must stand in the order of that enum.
void CUIGuildRaidRankingPopup::OnCreated() {
    Behaviour::OnCreated();
    m_RankingTabList[RankingTabType::GUILD_RANKING] = m_GuildRankingTab;
    m_RankingTabList[RankingTabType::REWARD] = m_RewardTab;
    m_RankingTabList[RankingTabType::MEMBER_RANKING] = m_MemberRankingTab;
    m_RankingTabList[RankingTabType::HONOR_RANKING] = m_HonorRankingTab;
    if (m_ToggleGroup) m_ToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickTabButton(index); }));
}

void CUIGuildRaidRankingPopup::Open() {
    CExtension::OpenPanel(*this, m_TweenGroupPlayer);
    // Returns to the page shown last. It calls SetPage directly, because OnClickTabButton ignores
    // the current tab and the page would not be filled again.
    SetPage(m_CurrentTabType);
}

void CUIGuildRaidRankingPopup::Close() { CExtension::ClosePanel(*this, m_TweenGroupPlayer); }

void CUIGuildRaidRankingPopup::OnClickTabButton(int tab) {
    // A tap on the tab already shown is ignored, so the page is not rebuilt and its list is left
    // alone.
    if (RankingTabType(tab) != m_CurrentTabType) SetPage(RankingTabType(tab));
}

void CUIGuildRaidRankingPopup::SetPage(RankingTabType tab) {
    // The toggle is set without telling its listener: m_CurrentTabType changes only on the last
    // line, so a notice here would enter SetPage again.
    if (m_ToggleGroup) m_ToggleGroup->SetIsOnWithoutNotify(int(tab));
    // All pages are hidden first, and Open then activates the chosen one itself. A tab without a
    // page leaves the panel empty.
    for (const RankingTabType each : m_RankingTabList.sEnumList())
        if (const auto& page = m_RankingTabList[each]) page->GetNode()->SetActive(false);
    if (const auto& page = m_RankingTabList[tab]) page->Open();
    m_CurrentTabType = tab;
}

// Goes through all registered pages, not just the current one, since the player may have opened
// several.
void CUIGuildRaidRankingPopup::Release() {
    for (const RankingTabType each : m_RankingTabList.sEnumList())
        if (const auto& page = m_RankingTabList[each]) page->Release();
}

// The window

TextHash CUIGuildRaid::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_GUILD_RAID_TITLE"); }

void CUIGuildRaid::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU,   TT_TITLE,       TT_MAIL,
                            TT_CHAT, TT_GUILD_COIN, TT_GUILD_MEDAL, TT_TICKET_GUILD_RAID};
    const auto raid = RaidModel();
    const auto guild = CPlayer::Guild().m_MyGuildInfo;
    // Either of the two flags, the raid's or the guild's, is enough to add the special ticket to
    // the top bar.
    if ((raid && raid->IsFreePlay) || (guild && guild->m_IsFreePlay))
        m_maskTopMenuHashSet.insert(TT_SPECIAL_TICKET_GUILD_RAID);
}

std::string CUIGuildRaid::GetBgmGroupSound() {
    const auto raid = RaidModel();
    if (CPlayer::Guild().IsEnableRaidSeason()) return raid->m_CurrentGuildRaidTemplet->BGMName;
    return CUIWindow::GetBgmGroupSound();
}

void CUIGuildRaid::HandleEvent(IEventType type, const EventArgs&) {
    // This ends the wait in GuildRaidProcess. Other events are ignored.
    if (type == IEventType::CHARACTER_LOBBY_ENTRY_FINISH) m_IsBossEntryFinish = true;
}

void CUIGuildRaid::Release() { CExtension::Release(m_DailyRewardItemThumbnails); }

void CUIGuildRaid::OnAwake() {
    for (const auto& item : m_SubBossInfos) {
        item->OnClickSubBossDungeonTeam =
            Guard([this](Shared<CGuildRaidBossInfo> boss) { OnClickSubBossDungeonTeam(boss); });
        item->OnClickSubBossRewardInfo =
            Guard([this](Shared<CGuildRaidBossInfo> boss) { OnClickSubBossRewardInfo(boss); });
    }
}

void CUIGuildRaid::OnOpen() {
    // A refused point claim leaves this set, so opening the window is what makes the button work
    // again.
    m_IsRunGetPointReward = false;
    CUIManager& ui = CUIManager::Instance();
    // Attached before SetGuildRaidInfo places the boss, so that the event which ends its entry
    // cannot be missed.
    ui.AttachEvent(this);
    // Popups left over from the last visit are closed, so the window starts with none of them on
    // top.
    if (m_RankingPopup && m_RankingPopup->GetNode()->IsActive()) m_RankingPopup->Close();
    if (m_BattleHistoryPopup && ui.IsOpen<CUIGuildRaidBattleHistoryPopup>()) m_BattleHistoryPopup->Close();
    if (m_LevelRewardPopup && ui.IsOpen<CUIGuildRaidLevelRewardPopup>()) m_LevelRewardPopup->Close();
    if (m_BossLevelInfoPopup && ui.IsOpen<CUIGuildRaidBossLevelInfoPopup>()) m_BossLevelInfoPopup->Close();
    m_TweenGroupPlayer->Reset("Open", true);
    // Must run before the opening routine: it decides whether there is a boss entry to wait for,
    // and it starts the countdown whose remaining time the phase notice quotes.
    SetGuildRaidInfo();
    Run(GuildRaidProcess());
}

void CUIGuildRaid::OnClose() {
    CUIManager::Instance().DetachEvent(this);
    // The opening routine ends with the window; the lock that it held on the other windows must not outlive it.
    if (std::exchange(m_IsLockingWindows, false)) CUIManager::Instance().LockWindows(false);
    // Left running, the countdown would at its end close the open windows and take the player to
    // the guild hall from wherever they are by then.
    m_CoResetTime.Stop();
    if (m_RankingPopup) m_RankingPopup->Release();
}

// Redraws the whole window from the model. It runs on opening and again from the countdown when
// the raid passes to the main boss. Without a current season nothing is drawn.
void CUIGuildRaid::SetGuildRaidInfo() {
    const auto raid = RaidModel();
    if (!raid || !raid->m_CurrentGuildRaidTemplet) return;
    const CGuildRaidTemplet& season = *raid->m_CurrentGuildRaidTemplet;
    m_TitleText->SetText(GetML(season.TitleStr));
    m_RaidPhaseText->SetText(raid->IsCalcSeason()
                                 ? GetML("SYS_GUILD_RAID_REWARD_MES")
                                 : GetML("SYS_GUILD_RAID_TITLE_PHASE_RESET_TIME", raid->CurrentPhase()));
    // A placeholder until the countdown started below writes its first time.
    m_RaidTotalTimeText->SetText("-");
    if (const auto guild = CPlayer::Guild().m_MyGuildInfo) {
        m_GuildIconImage->SetSprite(guild->GuildMarkIconSprite());
        m_GuilLevelNameText->SetText(guild->LevelNameStr());
    }
    m_MyGuildRankingText->SetText(raid->m_nMyGuildRanking == 0
                                      ? std::string("-")
                                      : GetML("SYS_GUILD_RAID_RANK_DISPLAY", raid->m_nMyGuildRanking));
    // Stops the countdown that is running and starts one for the phase as it is now, with a new
    // target time.
    StartRemainTime();
    UpdateAlreadyBattleObjectActive();

    const auto scene = CGuildAgitScene::Instance();
    if (scene) scene->SetRaid(season);
    const bool mainPhase = raid->IsMainBossPhase();
    m_MainBossRoot->SetActive(mainPhase);
    m_SubBossRoot->SetActive(!mainPhase);
    if (mainPhase) {
        // While FirstShowGuildRaid is false, the boss starts in LOBBY_STAND and the opening waits
        // for its entry to finish. The flag is set in the same step, so later calls use
        // DIALOG_STAND and have nothing to wait for.
        m_IsBossEntryFinish = std::exchange(FirstShowGuildRaid, true);
        if (scene)
            scene->SetRaidBoss(season,
                               m_IsBossEntryFinish ? ANIMATION_TYPE::DIALOG_STAND : ANIMATION_TYPE::LOBBY_STAND);
        m_MainBossTeamSettingButton->SetInteractable(!raid->IsCalcSeason());
        SetMainBossInfo();
    } else {
        // No boss model is placed for the sub bosses here, so no event would come to end the
        // opening's wait.
        m_IsBossEntryFinish = true;
        SetSubBossInfo();
    }
    SetPointReward();
    SetDailyReward();

    RowList<CGuildRaidGeisTemplet> geis;
    // IDs without a row are left out, so the view is given existing rows only.
    for (const int id : raid->m_GeisList)
        if (const auto row = GuildTables::Instance().GetGuildRaidGeisTemplet(id)) geis.push_back(row);
    m_NoGeisText->SetActive(raid->m_GeisList.empty());
    m_GeisScrollView->SetData(geis);
}

void CUIGuildRaid::SetMainBossInfo() {
    const auto raid = RaidModel();
    // The full record is looked up by the main boss's ID. Without one the texts and the bar keep
    // what they showed.
    const auto boss = raid && raid->m_MainBoss ? raid->GetBossInfo(raid->m_MainBoss->ID()) : nullptr;
    if (!boss) return;
    m_MainBossNameText->SetText(GetML("SYS_GUILD_RAID_TITLE_PHASE", raid->CurrentPhase(), boss->m_strCharacterName));
    m_MainBossLevelText->SetText(GetML("SYS_GUILD_RAID_GRADE", boss->Grade) + " (" +
                                 GetML("SYS_COMMON_LEVELTXT", boss->m_nCharacterLevel) + ")");
    // This bar runs on HP itself, unlike the sub bosses' share. The maximum is at least 1, so the
    // range is never empty.
    m_MainBossHPSlider->SetMaxValue(float(std::max(boss->MaxHP, 1)));
    m_MainBossHPSlider->SetValue(float(boss->m_nRemainHP));
    m_MainBossHPValueText->SetText(Thousands(boss->m_nRemainHP) + "/" + Thousands(boss->MaxHP));
}

void CUIGuildRaid::SetSubBossInfo() {
    const auto raid = RaidModel();
    const auto bosses = raid ? raid->GetSubBossList() : std::vector<Shared<CGuildRaidBossInfo>>{};
    // Bosses are matched to items by position and the shorter list ends the loop; an item without
    // a boss is not touched.
    for (size_t i = 0; i < m_SubBossInfos.size() && i < bosses.size(); ++i) m_SubBossInfos[i]->SetData(bosses[i]);
    m_SubBossTitleText->SetText(
        GetML("SYS_GUILD_RAID_TITLE_PHASE", raid ? raid->CurrentPhase() : 1, GetML("SYS_GUIDE_GUILD_RAID_03_NAME")));
}

// Brings the block into one of three states: a milestone to claim, the next one as a preview, or
// everything complete. Called again after a claim, it moves on to the following milestone.
void CUIGuildRaid::SetPointReward() {
    const auto raid = RaidModel();
    if (!raid) return;
    m_PointValueText->SetText(Thousands(raid->m_nGuildPoint));
    const auto offer =
        GuildRaidRules::PointOffer(GuildTables::Instance().GetGuildRaidPointRewardTempletList(raid->m_nSeasonID),
                                   raid->m_nGuildPoint, raid->m_AlreayGetPointRewardIDList);
    m_NextPointRewardText->SetText(offer.Next ? Thousands(offer.Next->NeedPointValue) : std::string("-"));
    // 0 means that there is nothing to claim, and the button's handler relies on it. It is reset
    // before the branches, so an ID already claimed cannot stay behind.
    m_nEnablePointRewardID = 0;
    m_PointRewardRedDot->SetActive(false);
    m_PointRewardGetButton->SetActive(false);
    m_CompleteObject->SetActive(false);
    m_NonCompleteObject->SetActive(true);
    if (offer.Claimable) {
        m_nEnablePointRewardID = offer.Claimable->ID;
        ShowFirstItem(m_PointRewardItem, offer.Claimable->RewardID);
        // The guild's points open the milestone, but the player needs points of their own to take
        // it. Without them the button still shows, without the red dot, and a tap explains why.
        m_PointRewardRedDot->SetActive(raid->m_nMyPoint > 0);
        m_PointRewardGetButton->SetActive(true);
    } else if (offer.Next) {
        ShowFirstItem(m_PointRewardItem, offer.Next->RewardID);
    } else {
        // Nothing is claimable and nothing lies ahead, so the complete mark replaces the usual
        // view.
        m_NonCompleteObject->SetActive(false);
        m_CompleteObject->SetActive(true);
    }
}

void CUIGuildRaid::SetDailyReward() {
    const auto raid = RaidModel();
    if (!raid) return;
    m_DailyRewardTitleText->SetText(
        Format(GetML("SYS_DAILY_ENTER_REWARD_DISPLAY", raid->m_nDailyAttackCount, m_DailyRewardItemThumbnails.size())));
    for (size_t n = 0; n < m_DailyRewardItemThumbnails.size(); ++n) {
        const auto& slot = m_DailyRewardItemThumbnails[n];
        const bool shown = int(n) < DailyRewardCount;
        // Slots count from 0, while the rewards and the list of those taken count from 1.
        const int number = int(n) + 1;
        const bool open = shown && GuildRaidRules::IsDailyRewardOpen(number, raid->m_nDailyAttackCount,
                                                                     raid->m_nAlreadyDailyRewardList);
        // The buttons and red dots are separate lists that may be shorter than the slots, so each
        // is checked before it is used.
        if (n < m_DailyRewardButtonObjects.size()) m_DailyRewardButtonObjects[n]->SetActive(open);
        if (n < m_DailyRewardRedDots.size()) m_DailyRewardRedDots[n]->SetActive(open);
        if (!shown) {
            slot->GetNode()->SetActive(false);
            continue;
        }
        // This call takes the slot's index from 0, not the number from 1 used around it.
        ShowFirstItem(slot, raid->GetDailyRewardID(int(n)));
        // Claimed is not simply the opposite of open: after 1 attack with number 1 taken, the
        // first slot is claimed, and the second is neither open nor claimed.
        const bool claimed = std::ranges::count(raid->m_nAlreadyDailyRewardList, number) > 0;
        if (slot->GetNode()->IsActive()) {
            slot->SetDim(claimed);
            slot->SetCheck(claimed);
        }
    }
}

void CUIGuildRaid::UpdateAlreadyBattleObjectActive() {
    for (const auto& item : m_SubBossInfos) item->UpdateAlreadyBattleObjectActive();
    const auto raid = RaidModel();
    // Hidden when there is no model or no main boss, so this can be called in either phase.
    m_MainBossAlreadyBattleObject->SetActive(raid && raid->m_MainBoss && raid->m_MainBoss->m_nAlreadyBattleCount > 0);
}

void CUIGuildRaid::StartRemainTime() {
    // Stopped first, so two countdowns never write the same text.
    m_CoResetTime.Stop();
    m_CoResetTime = Run(RemainTimeSetter());
}

// The opening

Routine CUIGuildRaid::GuildRaidProcess() {
    // Everything here runs in strict order, each step waiting for the one before, so popups do not
    // cover each other. A step with nothing to do falls through at once.
    CUIManager& ui = CUIManager::Instance();
    // Every window takes no input until the opening is over; the popups opened on the way take theirs.
    ui.LockWindows(true);
    // Records that the lock is this window's. The end of the routine and OnClose both clear the
    // flag as they read it, so the lock is released once, whichever comes first.
    m_IsLockingWindows = true;
    // A boss whose entry never says it is over holds the opening no longer than the limit; its model lacks the event.
    float entryTimer = BossEntryLimitSeconds;
    while (!m_IsBossEntryFinish) {
        co_await NextFrame();
        entryTimer -= Time::Delta();
        if (entryTimer > 0) continue;
        m_IsBossEntryFinish = true;
        const auto raid = RaidModel();
        CDebug::LogWarning(
            Format("[{0}] 보스에게 EventLobbyEntryFinish가 없음",
                   raid && raid->m_CurrentGuildRaidTemplet ? raid->m_CurrentGuildRaidTemplet->BossModelID : 0));
    }
    // Play may return no group, and then there is nothing to wait for.
    if (const auto group = m_TweenGroupPlayer->Play("Open")) co_await group->WaitForCompletion();
    // While the season is being settled there is no fight to teach or announce, so the tutorial
    // and the notice are skipped, but the rewards below are still claimed.
    if (const auto raid = RaidModel(); raid && !raid->IsCalcSeason()) {
        CTutorialManager::Instance().CheckStartIndependentMenu(
            raid->IsMainBossPhase() ? MENU_STATE::GUILD_RAID : MENU_STATE::GUILD_RAID_SUBBOSS);
        // The notice waits until the tutorial is over. When none was started the condition holds
        // already.
        co_await Until([] { return !CTutorialManager::Instance().IsTutorial; });
        co_await ShowPhaseNotice();
    }
    co_await ClaimDailyRewards();
    co_await ClaimKillRewards();
    if (CGuildRaidInfo::GetIsEnableRaidBattle(false) && RaidModel()) {
        // The IDs are copied out first, so no iterator into the dictionary is held over the waits
        // in which an answer may change it.
        std::vector<int> grades;
        for (const auto& [id, boss] : RaidModel()->m_RaidBossDic) grades.push_back(id);
        for (const int grade : grades) {
            CWebREQ_GuildRaidCheck request;
            request.BossGradeID = grade;
            // The result is not looked at: a check that fails does not keep the others from being
            // sent.
            co_await CNetwork::Request(std::move(request));
        }
    }
    // Drawn once after all the checks, when the counts of every boss asked about are in.
    UpdateAlreadyBattleObjectActive();
    // The kill has had its turn in this opening; emptied here, it does not come up again at the
    // next one.
    CPlayer::Guild().m_KillSubBossInfo = nullptr;
    if (std::exchange(m_IsLockingWindows, false)) ui.LockWindows(false);
}

Routine CUIGuildRaid::ShowPhaseNotice() {
    const int phase = RaidModel() ? RaidModel()->CurrentPhase() : 1;
    if (!GuildRaidRules::IsPhaseNoticeDue(CUtils::GetIntPrefs(CPlayerPrefs::GUILD_RAID_NOTICE_POPUP, 0), RaidClock()))
        co_return;
    // The time left is the value the countdown last stored, written into the text once; it does
    // not run on while the popup is open.
    const std::string content =
        GetML(phase == 2 ? "SYS_POPUP_GUILD_RAID_DESC_PHASE_2" : "SYS_POPUP_GUILD_RAID_DESC_PHASE_1") + "\n\n" +
        GetML("SYS_GUILD_RAID_PROCEED_DATE_DISPLAY", CUtilUI::GetRemainTimeText(m_GuildRaidRemainTimeSpan));
    const auto popup = CUIManager::Instance().GetUI<CUIMessageCheckBoxPopup>();
    if (!popup) co_return;
    const auto result =
        popup->Open(GetML("SYS_POPUP_GUILD_RAID_TITLE_PHASE", phase), content, GetML("SYS_POPUP_GUILD_RAID_SKIP"));
    // The buttons are set after the popup is opened, and only then is its answer awaited.
    popup->SetButton(false, true);
    const auto [confirmed, checked] = co_await result;
    // The day is stored only when the player confirms with the box ticked. Otherwise the notice is
    // due again at the next opening.
    if (confirmed && checked) CUtils::SetIntPrefs(CPlayerPrefs::GUILD_RAID_NOTICE_POPUP, RaidClock().Day());
}

// Asks for each open reward in turn, lowest number first, and shows each in its own popup. With 2
// attacks and number 1 taken, only number 2 is requested.
Routine CUIGuildRaid::ClaimDailyRewards() {
    for (int number = 1; number <= DailyRewardCount; ++number) {
        // Fetched on every turn, so a reward marked as taken by an earlier answer is seen by the
        // next test.
        const auto raid = RaidModel();
        if (!raid ||
            !GuildRaidRules::IsDailyRewardOpen(number, raid->m_nDailyAttackCount, raid->m_nAlreadyDailyRewardList))
            continue;
        CWebREQ_GuildRaidRewardDaily request;
        request.RequestID = number;
        const auto answer = co_await CNetwork::Request(std::move(request));
        // A refused number is left as it is, and the loop goes on with the next.
        if (!answer) continue;
        co_await CUIManager::Instance()
            .OpenReward(answer->ResultInfoList)
            ->SetTitle(GetML("SYS_GUILD_RAID_DAILY_ENTER_REWARD"))
            ->RewardResult();
        RefreshTopBar();
        // Redrawn after each popup, so the slot just claimed is marked before the next reward
        // appears.
        SetDailyReward();
    }
}

Routine CUIGuildRaid::ClaimKillRewards() {
    const auto raid = RaidModel();
    if (!raid) co_return;
    // The answer empties the model's list, so the grades are taken first.
    const std::vector<int> grades = raid->m_SubBossKillRewardList;
    // Sub boss kills come as a list and the main boss kill as a flag. Either is reason enough for
    // the one request, which names neither.
    if (grades.empty() && !raid->m_IsMainBossKillReward) co_return;
    const auto answer = co_await CNetwork::Request(CWebREQ_GuildRaidRewardKill());
    if (!answer) co_return;
    RewardInfoList lines = answer->ResultInfoList;
    // The geis that a killed sub boss gives are read from its grade row and added behind the items
    // of the answer, so one popup shows both. A grade without a row adds nothing.
    for (const int id : grades) {
        const auto grade = GuildTables::Instance().GetGuildRaidGradeTemplet(id);
        if (!grade) continue;
        for (const int geis : grade->BossGeisRewardList) {
            auto line = CUIRewardInfo::OfType(UI_REWARD_ITEM_TYPE::UIT_GEIS, geis, 1);
            line->m_bChangeReward = true;
            lines.push_back(std::move(line));
        }
    }
    co_await CUIManager::Instance().OpenReward(lines)->RewardResult();
    // The popup has been closed by now, so the top bar changes after the player has seen the gain.
    RefreshTopBar();
}

// The countdown

Routine CUIGuildRaid::RemainTimeSetter() {
    const auto raid = RaidModel();
    if (!raid || !raid->m_CurrentGuildRaidTemplet) co_return;
    const CGuildRaidTemplet& season = *raid->m_CurrentGuildRaidTemplet;
    // The phase is remembered from the start, so that at the end the routine can tell a change of
    // phase from the close of the main boss's time.
    const bool mainPhase = raid->IsMainBossPhase();
    // The sub bosses count down to the end of their phase, the main boss to the start of the
    // settlement, and the settlement to the end of the season.
    m_CheckTargetDateTime =
        mainPhase ? (raid->IsCalcSeason() ? season.EndDateTime : season.RewardDateTime) : season.PhaseEndDateTime;
    while (true) {
        // Worked out from the target each time instead of counting down by one, so late wakes do
        // not add up. The stored span also serves the phase notice.
        m_GuildRaidRemainTimeSpan = m_CheckTargetDateTime - RaidClock();
        // The clock counts whole seconds, and the main boss's phase begins only after the first one's end: on the
        // very second of that end the season would still read as phase 1, as if it were over.
        if (m_CheckTargetDateTime < RaidClock()) break;
        m_RaidTotalTimeText->SetText(
            GetML("SYS_GUILD_RAID_TIME_INFO", CUtilUI::GetRemainTimeText(m_GuildRaidRemainTimeSpan)));
        co_await WaitRealSeconds(1);
    }
    // A running tutorial holds back both the redraw and the departure, which would take its screen
    // away; a dash stands in for the time.
    while (CTutorialManager::Instance().IsTutorial) {
        m_RaidTotalTimeText->SetText("-");
        co_await NextFrame();
    }
    // The model is read again, as its phase may have changed during the waits.
    const auto now = RaidModel();
    if (now && now->IsMainBossPhase() != mainPhase) {
        CDebug::Log("메인 보스 페이즈로 변경하자. 연출 추가 필요");
        // This starts a countdown for the new phase, so the old one has to end right after it.
        SetGuildRaidInfo();
        co_return;
    }
    // The message stays over the guild hall, where the player is taken at once.
    const bool seasonOver = RaidClock() >= season.EndDateTime;
    CUIMessageBox::OpenMessage(GetML("SYS_DEFAULT_NOTIFY"),
                               GetML(seasonOver ? "SYS_GUILD_RAID_REWARD_FINISH" : "SYS_GUILD_RAID_FINISH"));
    // The open steps are closed before the move, so that going back from the guild hall does not
    // lead to a raid that is over.
    CUIManager::Instance().CloseAllStepExcludeLobby();
    CUIManager::MoveWindow(MENU_STATE::GUILD_AGIT);
}

// The buttons

void CUIGuildRaid::OnClickGuildRaidNotice() {
    if (const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidNoticePopup>()) popup->Open();
}

void CUIGuildRaid::OnClickPointRewardInfoButton() { Run(CoOpenPointRewards()); }

Routine CUIGuildRaid::CoOpenPointRewards() {
    const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidPointRewardPopup>();
    if (!popup) co_return;
    co_await popup->Open();
    // A milestone taken in the list is taken here too; the list has told the top bar itself.
    SetPointReward();
}

void CUIGuildRaid::OnClickPointRewardButton() {
    const auto raid = RaidModel();
    if (!raid) return;
    // Tested before anything else, so a player without points of their own gets the reason even
    // when no milestone is open.
    if (raid->m_nMyPoint <= 0) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_RAID_POINT_REWARD_FAIL_MES"), 2);
        return;
    }
    // One claim at a time, and none when SetPointReward found nothing to take.
    if (m_IsRunGetPointReward || m_nEnablePointRewardID == 0) return;
    // Set before the routine starts, so a second tap during the request is turned away.
    m_IsRunGetPointReward = true;
    Run(CoClaimPointReward());
}

Routine CUIGuildRaid::CoClaimPointReward() {
    CWebREQ_GuildRaidRewardPoint request;
    request.RequestID = m_nEnablePointRewardID;
    // With the request lock off for this call, m_IsRunGetPointReward is what holds back a second
    // claim.
    request.UseRequestLock = false;
    const auto answer = co_await CNetwork::Request(std::move(request));
    // A refused claim stays marked: the button waits for the window to open again.
    if (!answer) co_return;
    co_await CUIManager::Instance()
        .OpenReward(answer->ResultInfoList)
        ->SetTitle(GetML("SYS_REWARD_ITEM"))
        ->RewardResult();
    RefreshTopBar();
    // Picks the next milestone before the button is freed, so a quick tap cannot ask for the one
    // just claimed.
    SetPointReward();
    m_IsRunGetPointReward = false;
}

void CUIGuildRaid::OnClickRankingButton() { Run(CoOpenRanking()); }

Routine CUIGuildRaid::CoOpenRanking() {
    const auto raid = RaidModel();
    // The ranking is requested only while the model has no list; after that the stored one is
    // shown. When the request fails, the popup stays closed.
    if (raid && !raid->m_RankingList && !co_await CNetwork::Request(CWebREQ_GuildRaidRanking())) co_return;
    if (m_RankingPopup) m_RankingPopup->Open();
}

void CUIGuildRaid::OnClickBattleHistoryButton() { Run(CoOpenHistory()); }

Routine CUIGuildRaid::CoOpenHistory() {
    // The history is requested at every opening, unlike the ranking, and a failure leaves the
    // popup closed.
    if (!co_await CNetwork::Request(CWebREQ_GuildRaidHistory())) co_return;
    if (!m_BattleHistoryPopup) m_BattleHistoryPopup = CUIManager::Instance().GetUI<CUIGuildRaidBattleHistoryPopup>();
    if (m_BattleHistoryPopup) m_BattleHistoryPopup->Open();
}

void CUIGuildRaid::OnClickGeisSettingButton() {
    const auto raid = RaidModel();
    // Only the main boss phase adds the list of owned geis; the sub boss phase, or a missing
    // model, gives the boss's level information alone.
    if (const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidGeisSelectPopup>())
        popup->Open(raid && raid->IsMainBossPhase() ? UI_GEIS_POPUP_TYPE::BossLevelInfoAndOwnedList
                                                    : UI_GEIS_POPUP_TYPE::BossLevelInfo);
}

void CUIGuildRaid::OnClickMainBossLevelInfo() {
    // The popup is fetched on first use and kept; OnOpen closes it by this handle.
    if (!m_BossLevelInfoPopup) m_BossLevelInfoPopup = CUIManager::Instance().GetUI<CUIGuildRaidBossLevelInfoPopup>();
    if (m_BossLevelInfoPopup) m_BossLevelInfoPopup->Open();
}

void CUIGuildRaid::OnClickSubBossRewardInfo(Shared<CGuildRaidBossInfo> boss) {
    if (!boss) return;
    if (!m_LevelRewardPopup) m_LevelRewardPopup = CUIManager::Instance().GetUI<CUIGuildRaidLevelRewardPopup>();
    // The second argument tells the popup whether this boss is already dead.
    if (m_LevelRewardPopup) m_LevelRewardPopup->Open(boss->ID(), boss->m_nRemainHP <= 0);
}

void CUIGuildRaid::OnClickMainBossTeamSetting() { Run(CoMainBossEntry()); }

Routine CUIGuildRaid::CoMainBossEntry() {
    // Checked again at the tap, because the button's state was set when the window was drawn and
    // time has passed since.
    if (!CGuildRaidInfo::GetIsEnableRaidBattle(true)) co_return;
    auto raid = RaidModel();
    if (!raid || !raid->m_MainBoss) co_return;
    CWebREQ_GuildRaidCheck request;
    request.BossGradeID = raid->m_MainBoss->ID();
    // Without an answer the team window opens all the same, only without the question of who is fighting.
    const bool checked = bool(co_await CNetwork::Request(std::move(request)));
    if (checked) UpdateAlreadyBattleObjectActive();
    // The model is fetched again after each wait here, the request and the question, as either may
    // take long enough for the main boss to change or go.
    raid = RaidModel();
    if (checked && raid && raid->m_MainBoss && raid->m_MainBoss->m_nAlreadyBattleCount > 0) {
        const auto box = CUIMessageBox::QuestionMessage(std::string(), GetML("SYS_GUILD_RAID_OVERENTER_MES"));
        // Saying no stops here, and so does a box that could not be opened.
        if (!box || !co_await box->ResultButton()) co_return;
    }
    raid = RaidModel();
    if (!raid || !raid->m_MainBoss) co_return;
    // The main boss's grade is kept in a field of its own, besides the general selection that
    // OpenTeam makes.
    raid->m_SelectMainBossGradeTemplet = raid->m_MainBoss->m_GradeTemplet;
    OpenTeam(raid->m_MainBoss);
}

void CUIGuildRaid::OnClickSubBossDungeonTeam(Shared<CGuildRaidBossInfo> boss) { Run(CoSubBossEntry(boss)); }

// The boss is passed by value, so the routine keeps it alive over its waits.
Routine CUIGuildRaid::CoSubBossEntry(Shared<CGuildRaidBossInfo> boss) {
    if (!boss || boss->m_nRemainHP <= 0 || !CGuildRaidInfo::GetIsEnableRaidBattle(true)) co_return;
    auto raid = RaidModel();
    if (!raid) co_return;
    raid->m_SelectGradeTemplet = boss->m_GradeTemplet;
    CWebREQ_GuildRaidCheck request;
    request.BossGradeID = boss->ID();
    // Stricter than the main boss: without an answer the team window does not open.
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    UpdateAlreadyBattleObjectActive();
    // Read from the same shared record after the answer, so it is the count that the item on
    // screen has just drawn.
    if (boss->m_nAlreadyBattleCount > 0) {
        const auto box = CUIMessageBox::QuestionMessage(std::string(), GetML("SYS_GUILD_RAID_OVERENTER_MES"));
        if (!box || !co_await box->ResultButton()) co_return;
    }
    OpenTeam(boss);
}

// The last step of both entries. It leaves the chosen grade and boss in the model before it opens
// the team window.
void CUIGuildRaid::OpenTeam(Shared<CGuildRaidBossInfo> boss) {
    const auto raid = RaidModel();
    if (!raid || !boss || !boss->m_GradeTemplet) return;
    raid->m_SelectGradeTemplet = boss->m_GradeTemplet;
    raid->m_SelectBoss = boss;
    const int dungeonID = boss->m_GradeTemplet->BossDungeonID;
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // The dungeon's data may not exist yet on a first visit, so it is prepared on demand and
    // looked up again. If there is still none, the team window stays closed.
    if (!dungeons.GetDungeonData(dungeonID)) dungeons.SetDungeonNextData(dungeonID);
    const auto data = dungeons.GetDungeonData(dungeonID);
    if (!data) return;
    // The UIDs of the characters that have already fought go along with the dungeon.
    CUIManager::Instance().GetUI<CUIDungeonTeam>()->OnGuildRiad(data, raid->m_AlreadyBattleCharacterUIDList);
}
