#pragma once

#include "base/date_time.h"
#include "base/reflect.h"
#include "data/guild/guild_records.h"
#include "data/table.h"
#include "engine/scene/routine.h"
#include "features/guild/guild_raid_info.h"
#include "foundation/enum_list.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CTweenGroupPlayer;
class CGuildRaidBossInfo;
class CUIButton;
class CUICharacterThumbnail;
class CUIGuildRaidBattleHistoryPopup;
class CUIGuildRaidBossLevelInfoPopup;
class CUIGuildRaidLevelRewardPopup;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class CUIUserFrameItem;
class Image;
class RawImage;
class Slider;
class Text;

/// One geis: its icon on the plate of its grade, whether it helps or hinders, and its marks of chosen and dimmed.
class CUIGeisThumbnail : public Behaviour {
public:
    /// Nothing changes for an id without a record.
    void SetData(int geisID);
    void SetData(Row<CGuildRaidGeisTemplet> geis);
    void SetActiveDimmd(bool dimmed);
    void SetCheck(bool checked);
    void SetActiveSelect(bool selected) { SetCheck(selected); }
    void SetActiveLock(bool locked);
    void SetOnClickCB(std::function<void(CUIGeisThumbnail&)> onClick) { m_OnClickItem = std::move(onClick); }
    void SetOnLongClickCB(std::function<void(CUIGeisThumbnail&)> onLongClick) {
        m_LongOnClickItem = std::move(onLongClick);
    }
    /// A locked thumbnail, or one nobody listens to, explains its geis.
    void OnClickThisItem();
    void OnLongClickThisItem();
    /// The geis explained beside this thumbnail; with `pointUpClose`, until the touch ends.
    void OpenTooltip(bool pointUpClose);

    Row<CGuildRaidGeisTemplet> m_Templet;
    /// Called with the thumbnail on a press of an unlocked one.
    std::function<void(CUIGeisThumbnail&)> m_OnClickItem;
    std::function<void(CUIGeisThumbnail&)> m_LongOnClickItem;

private:
    std::vector<Handle<Node>> m_SlotBGImages;
    Handle<Image> m_PositiveIconImage;  ///< The geis's picture, for a boon.
    Handle<Image> m_NegativeIconImage;  ///< The geis's picture, for a handicap.
    Handle<Node> m_CheckImage;
    Handle<Node> m_DimmdImage;
    Handle<Text> m_LevelText;
    Handle<Node> m_LockImage;

    REFLECT(CUIGeisThumbnail, m_SlotBGImages, m_PositiveIconImage, m_NegativeIconImage, m_CheckImage, m_DimmdImage,
            m_LevelText, m_LockImage, OnClickThisItem, OnLongClickThisItem)
};

/// A geis of the guild with what it does and what it does to the points.
class CUIGuildRaidSelectGeisInfoScrollCell : public CUIReuseCell<Row<CGuildRaidGeisTemplet>> {
public:
    void UpdateContent(const Row<CGuildRaidGeisTemplet>& geis) override;

    /// The description, a line break and the change of the points, "+15%" or "-10%".
    static std::string DescriptionOf(const CGuildRaidGeisTemplet& geis);

private:
    Handle<CUIGeisThumbnail> m_GeisThumbnail;
    Handle<Text> m_DescText;
    Row<CGuildRaidGeisTemplet> m_Templet;

    REFLECT(CUIGuildRaidSelectGeisInfoScrollCell, m_GeisThumbnail, m_DescText)
};

class CUIGuildRaidSelectGeisInfoScrollView : public CUIReuseScrollView<Row<CGuildRaidGeisTemplet>> {
    REFLECT(CUIGuildRaidSelectGeisInfoScrollView)
};

/// One sub boss of the raid window: its grade, health, level, clear reward and the geis that its kill gives.
class CUIGuildRaidSubBossInfoItem : public Behaviour {
public:
    void SetData(Shared<CGuildRaidBossInfo> boss);
    void UpdateAlreadyBattleObjectActive();
    const Shared<CGuildRaidBossInfo>& Boss() const { return m_SubBossInfo; }
    /// The gauge fills up again with the boss that the last battle killed, as the next one comes in.
    Routine ShowKillEffect();
    void HideAnimationObject();

    void OnClickDungeonTeam();
    void OnClickRewardInfoPopup();

    std::function<void(Shared<CGuildRaidBossInfo>)> OnClickSubBossDungeonTeam;
    std::function<void(Shared<CGuildRaidBossInfo>)> OnClickSubBossRewardInfo;

private:
    Handle<Text> m_NameText;
    Handle<Slider> m_HPSlider;
    Handle<Text> m_HPText;
    Handle<Text> m_LevelText;
    Handle<RawImage> m_BossRawImage;
    Handle<CUIItemThumbnailSlot> m_ClearRewardItem;
    std::vector<Handle<CUIGeisThumbnail>> m_GeisThumbnails;
    Handle<CUIButton> m_TeamSettingButton;
    Handle<Node> m_AlreadyBattleObject;
    Shared<CGuildRaidBossInfo> m_SubBossInfo;

    REFLECT(CUIGuildRaidSubBossInfoItem, m_NameText, m_HPSlider, m_HPText, m_LevelText, m_BossRawImage,
            m_ClearRewardItem, m_GeisThumbnails, m_TeamSettingButton, m_AlreadyBattleObject, OnClickDungeonTeam,
            OnClickRewardInfoPopup)
};

// The rankings

class CUIGuildRaidGuildRankingScrollCell : public CUIReuseCell<CGuildRaidGuildRankingData> {
public:
    void UpdateContent(const CGuildRaidGuildRankingData& row) override;
    /// The own guild when it is not ranked.
    void SetEmptyEntry();

private:
    Handle<Text> m_RankingText;
    Handle<Image> m_GuildIconImage;
    Handle<Text> m_LevelNameText;
    Handle<Text> m_PointText;

    REFLECT(CUIGuildRaidGuildRankingScrollCell, m_RankingText, m_GuildIconImage, m_LevelNameText, m_PointText)
};

class CUIGuildRaidGuildRankingScrollView : public CUIReuseScrollView<CGuildRaidGuildRankingData> {
    REFLECT(CUIGuildRaidGuildRankingScrollView)
};

class CUIGuildRaidMemberRankingScrollCell : public CUIReuseCell<CGuildRaidMemberRankingData> {
public:
    void UpdateContent(const CGuildRaidMemberRankingData& row) override;
    void Release() override;
    /// The player when not ranked.
    void SetNoEntryRanking();

private:
    Handle<Text> m_RankingText;
    Handle<Text> m_LevelNameText;
    Handle<Text> m_DamageText;
    Handle<Text> m_PointText;
    Handle<CUIUserFrameItem> m_UserFrameItem;

    REFLECT(CUIGuildRaidMemberRankingScrollCell, m_RankingText, m_LevelNameText, m_DamageText, m_PointText,
            m_UserFrameItem)
};

class CUIGuildRaidMemberRankingScrollView : public CUIReuseScrollView<CGuildRaidMemberRankingData> {
    REFLECT(CUIGuildRaidMemberRankingScrollView)
};

/// One honoured guild of a past season: its mark, name and place.
class CUIGuildRaidHonorRankCtr : public Behaviour {
public:
    void SetActive(bool active) { m_Root->SetActive(active); }
    void SetHonorRank(const WSGuildRaidHonorData& honor);

private:
    Handle<Node> m_Root;
    Handle<Image> m_GuildMarkImage;
    Handle<Text> m_GuildNameText;
    Handle<Text> m_GuildRankText;

    REFLECT(CUIGuildRaidHonorRankCtr, m_Root, m_GuildMarkImage, m_GuildNameText, m_GuildRankText)
};

/// A past season: its name and period, and the guilds honoured in it.
class CUIGuildRaidHonorRankingScrollCell : public CUIReuseCell<CGuildRaidHonorRankingData> {
public:
    void UpdateContent(const CGuildRaidHonorRankingData& season) override;

private:
    std::vector<Handle<CUIGuildRaidHonorRankCtr>> m_HonorRankingCtrs;
    Handle<CUICharacterThumbnail> m_MonsterThumbnail;
    Handle<Text> m_SeasonNameText;
    Handle<Text> m_SeasonPeriodText;

    REFLECT(CUIGuildRaidHonorRankingScrollCell, m_HonorRankingCtrs, m_MonsterThumbnail, m_SeasonNameText,
            m_SeasonPeriodText)
};

class CUIGuildRaidHonorRankingScrollView : public CUIReuseScrollView<CGuildRaidHonorRankingData> {
    REFLECT(CUIGuildRaidHonorRankingScrollView)
};

/// A tab of the ranking popup.
class CUIGuildRaidRankingTab : public Behaviour {
public:
    virtual void Open() = 0;
    virtual void Release() {}
};

/// The guilds of the season by points, and the own guild's place below.
class CUIGuildRaidGuildRankingTab : public CUIGuildRaidRankingTab {
public:
    void Open() override;

private:
    Handle<CUIGuildRaidGuildRankingScrollView> m_GuildRankingScrollView;
    Handle<CUIGuildRaidGuildRankingScrollCell> m_MyGuildRankingCell;
    Handle<Node> m_NoneRankingObject;
    std::vector<CGuildRaidGuildRankingData> m_RankingList;

    REFLECT(CUIGuildRaidGuildRankingTab, m_GuildRankingScrollView, m_MyGuildRankingCell, m_NoneRankingObject)
};

/// The guild's members by their points, and the player's own place below.
class CUIGuildRaidMemberRankingTab : public CUIGuildRaidRankingTab {
public:
    void Open() override;
    /// The list's cells and the player's own give their portraits back.
    void Release() override;

private:
    Handle<CUIGuildRaidMemberRankingScrollView> m_GuildRiadMemberRankingScroll;
    Handle<CUIGuildRaidMemberRankingScrollCell> m_GuildRaidMyMemberInfoCell;
    Handle<Node> m_NoneRankingObject;
    std::vector<CGuildRaidMemberRankingData> m_MemberRankingList;

    REFLECT(CUIGuildRaidMemberRankingTab, m_GuildRiadMemberRankingScroll, m_GuildRaidMyMemberInfoCell,
            m_NoneRankingObject)
};

/// The guilds honoured in the past seasons, one row a season.
class CUIGuildRaidGuildHonorRankingTab : public CUIGuildRaidRankingTab {
public:
    void Open() override;

private:
    Handle<CUIGuildRaidHonorRankingScrollView> m_GuildRankingScrollView;
    Handle<Node> m_NoneRankingObject;

    REFLECT(CUIGuildRaidGuildHonorRankingTab, m_GuildRankingScrollView, m_NoneRankingObject)
};

/// A band of final ranks with its rewards and the guild buff it grants, whose tooltip a tap opens.
class CUIGuildRaidRankingRewardScrollCell : public CUIReuseCell<Row<CGuildRaidRankingRewardTemplet>> {
public:
    void UpdateContent(const Row<CGuildRaidRankingRewardTemplet>& row) override;
    void Release() override;
    void OnClickBuffButton();
    void OnClickBuffTooltip() { m_BuffToolTipObject->SetActive(false); }

private:
    Handle<Text> m_RankingText;
    Handle<CUIItemThumbnailSlot> m_RewardItemThumbnailSlot0;
    Handle<CUIItemThumbnailSlot> m_RewardItemThumbnailSlot1;
    Handle<Text> m_BuffLevelText;
    Handle<Node> m_BuffToolTipObject;
    Handle<Text> m_BuffNameText;
    Handle<Text> m_BuffDescText;
    Handle<Text> m_BuffTooltipLevelText;
    Row<CGuildBuffTemplet> m_BuffTemplet;

    REFLECT(CUIGuildRaidRankingRewardScrollCell, m_RankingText, m_RewardItemThumbnailSlot0, m_RewardItemThumbnailSlot1,
            m_BuffLevelText, m_BuffToolTipObject, m_BuffNameText, m_BuffDescText, m_BuffTooltipLevelText,
            OnClickBuffButton, OnClickBuffTooltip)
};

class CUIGuildRaidRankingRewardScrollView : public CUIReuseScrollView<Row<CGuildRaidRankingRewardTemplet>> {
    REFLECT(CUIGuildRaidRankingRewardScrollView)
};

/// The own guild's place in the running season and the reward of the band it stands in.
class CUIGuildRaidMyGuildRankingRewardInfoItem : public Behaviour {
public:
    void SetData();
    void Release();

private:
    Handle<Text> m_RankingText;
    Handle<Text> m_LevelNameText;
    Handle<Image> m_GuidMarkIconImage;
    Handle<CUIItemThumbnailSlot> m_RewardItemThumbnailSlot0;
    Handle<CUIItemThumbnailSlot> m_RewardItemThumbnailSlot1;

    REFLECT(CUIGuildRaidMyGuildRankingRewardInfoItem, m_RankingText, m_LevelNameText, m_GuidMarkIconImage,
            m_RewardItemThumbnailSlot0, m_RewardItemThumbnailSlot1)
};

/// The running season's ranking rewards, band by band, under the own guild's.
class CUIGuildRaidRewardTab : public CUIGuildRaidRankingTab {
public:
    void Open() override;
    void Release() override {
        m_RankingRewardScrollView->Clear();
        if (m_MyGuildRewardInfo) m_MyGuildRewardInfo->Release();
    }

private:
    Handle<CUIGuildRaidRankingRewardScrollView> m_RankingRewardScrollView;
    Handle<CUIGuildRaidMyGuildRankingRewardInfoItem> m_MyGuildRewardInfo;

    REFLECT(CUIGuildRaidRewardTab, m_RankingRewardScrollView, Optional(m_MyGuildRewardInfo))
};

namespace GuildRaidRankingRules {
/// "1", "2~3", or "11~" for a band that runs to the end of the ranking.
std::string RankRange(int min, int max);
}  // namespace GuildRaidRankingRules

/// The season's rankings, a panel of the raid window: the guilds, and the members of the player's guild.
class CUIGuildRaidRankingPopup : public Behaviour {
public:
    REFLECT_NESTED_ENUM(RankingTabType, int, GUILD_RANKING = 0, REWARD = 1, MEMBER_RANKING = 2, HONOR_RANKING = 3)

    /// Opens on the tab that was shown last.
    void Open();
    void SetPage(RankingTabType tab);
    void OnClickTabButton(int tab);
    void OnClickConfirm() { Close(); }
    /// Plays its closing and hides once that ends.
    void Close();
    void Release();

    RankingTabType CurrentTab() const { return m_CurrentTabType; }

protected:
    void OnCreated() override;

private:
    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<CUIGuildRaidGuildRankingTab> m_GuildRankingTab;
    Handle<CUIGuildRaidRewardTab> m_RewardTab;
    Handle<CUIGuildRaidMemberRankingTab> m_MemberRankingTab;
    Handle<CUIGuildRaidGuildHonorRankingTab> m_HonorRankingTab;
    EnumList<RankingTabType, Handle<CUIGuildRaidRankingTab>> m_RankingTabList;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    RankingTabType m_CurrentTabType = RankingTabType::GUILD_RANKING;

    REFLECT(CUIGuildRaidRankingPopup, m_ToggleGroup, m_GuildRankingTab, m_RewardTab, m_MemberRankingTab,
            m_HonorRankingTab, Optional(m_TweenGroupPlayer), OnClickTabButton, OnClickConfirm)
};

/// What the point reward panel offers for the guild's points.
struct GuildRaidPointOffer {
    Row<CGuildRaidPointRewardTemplet> Claimable;  ///< The first row reached and not taken.
    Row<CGuildRaidPointRewardTemplet> Next;       ///< The first row above the points.
};

namespace GuildRaidRules {
/// Over the season's rows in order of their points: equal points make a row claimable.
GuildRaidPointOffer PointOffer(const RowList<CGuildRaidPointRewardTemplet>& rows, int64_t guildPoint,
                               const std::vector<int>& taken);
/// Whether the daily reward of that number (from 1) can be taken after so many attacks.
bool IsDailyRewardOpen(int number, int attacks, const std::vector<int>& taken);
/// A skip of the phase popup holds for its day of the month, whatever the month.
bool IsPhaseNoticeDue(int storedDay, DateTime now);
}  // namespace GuildRaidRules

/// The hub of a guild raid season, over the guild hall's raid view: the phase and the time left, the guild's mark,
/// ranking and points with the next point reward, the day's entry rewards, the guild's geis and the bosses of the
/// phase, whose buttons lead to the team window.
class CUIGuildRaid : public CUIWindow, public IEventHandler {
public:
    void Open() { OpenUI(); }

    void OnClickGuildRaidNotice();
    void OnClickPointRewardInfoButton();
    void OnClickPointRewardButton();
    void OnClickRankingButton();
    void OnClickBattleHistoryButton();
    void OnClickGeisSettingButton();
    void OnClickMainBossLevelInfo();
    void OnClickMainBossTeamSetting();
    void OnClickSubBossDungeonTeam(Shared<CGuildRaidBossInfo> boss);
    void OnClickSubBossRewardInfo(Shared<CGuildRaidBossInfo> boss);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;
    void Release() override;

    /// Whether the first main boss entry of this run of the client has been shown.
    static inline bool FirstShowGuildRaid = false;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void SetGuildRaidInfo();
    void SetMainBossInfo();
    void SetSubBossInfo();
    void SetPointReward();
    void SetDailyReward();
    void UpdateAlreadyBattleObjectActive();
    void StartRemainTime();
    Routine GuildRaidProcess();
    Routine RemainTimeSetter();
    Routine ShowPhaseNotice();
    Routine ClaimDailyRewards();
    Routine ClaimKillRewards();
    Routine CoMainBossEntry();
    Routine CoSubBossEntry(Shared<CGuildRaidBossInfo> boss);
    Routine CoClaimPointReward();
    Routine CoOpenPointRewards();
    Routine CoOpenRanking();
    Routine CoOpenHistory();
    void OpenTeam(Shared<CGuildRaidBossInfo> boss);

    Handle<Text> m_TitleText;
    Handle<Text> m_RaidPhaseText;
    Handle<Text> m_RaidTotalTimeText;
    Handle<Image> m_GuildIconImage;
    Handle<Text> m_GuilLevelNameText;
    Handle<Text> m_MyGuildRankingText;
    Handle<Text> m_PointValueText;
    Handle<Text> m_NextPointRewardText;
    Handle<CUIItemThumbnailSlot> m_PointRewardItem;
    Handle<Node> m_PointRewardRedDot;
    Handle<Node> m_PointRewardGetButton;
    Handle<Node> m_NonCompleteObject;
    Handle<Node> m_CompleteObject;
    Handle<Text> m_DailyRewardTitleText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_DailyRewardItemThumbnails;
    std::vector<Handle<Node>> m_DailyRewardButtonObjects;
    std::vector<Handle<Node>> m_DailyRewardRedDots;
    Handle<Node> m_NoGeisText;
    Handle<CUIGuildRaidSelectGeisInfoScrollView> m_GeisScrollView;
    Handle<Node> m_MainBossRoot;
    Handle<Text> m_MainBossNameText;
    Handle<Text> m_MainBossLevelText;
    Handle<Slider> m_MainBossHPSlider;
    Handle<Text> m_MainBossHPValueText;
    Handle<CUIButton> m_MainBossTeamSettingButton;
    Handle<Node> m_MainBossAlreadyBattleObject;
    Handle<Node> m_SubBossRoot;
    Handle<Text> m_SubBossTitleText;
    std::vector<Handle<CUIGuildRaidSubBossInfoItem>> m_SubBossInfos;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUIGuildRaidRankingPopup> m_RankingPopup;
    // Popups of their own, fetched when first opened from here and kept, so that an opening closes them.
    Handle<CUIGuildRaidBattleHistoryPopup> m_BattleHistoryPopup;
    Handle<CUIGuildRaidLevelRewardPopup> m_LevelRewardPopup;
    Handle<CUIGuildRaidBossLevelInfoPopup> m_BossLevelInfoPopup;

    DateTime m_CheckTargetDateTime;
    TimeSpan m_GuildRaidRemainTimeSpan;
    int m_nEnablePointRewardID = 0;
    bool m_IsBossEntryFinish = false;
    bool m_IsRunGetPointReward = false;
    bool m_IsLockingWindows = false;
    RoutineHandle m_CoResetTime;

    REFLECT(CUIGuildRaid, m_TitleText, m_RaidPhaseText, m_RaidTotalTimeText, m_GuildIconImage, m_GuilLevelNameText,
            m_MyGuildRankingText, m_PointValueText, m_NextPointRewardText, m_PointRewardItem, m_PointRewardRedDot,
            m_PointRewardGetButton, m_NonCompleteObject, m_CompleteObject, m_DailyRewardTitleText,
            m_DailyRewardItemThumbnails, m_DailyRewardButtonObjects, m_DailyRewardRedDots, m_NoGeisText,
            m_GeisScrollView, m_MainBossRoot, m_MainBossNameText, m_MainBossLevelText, m_MainBossHPSlider,
            m_MainBossHPValueText, m_MainBossTeamSettingButton, m_MainBossAlreadyBattleObject, m_SubBossRoot,
            m_SubBossTitleText, m_SubBossInfos, m_TweenGroupPlayer, m_RankingPopup, OnClickGuildRaidNotice,
            OnClickPointRewardInfoButton, OnClickPointRewardButton, OnClickRankingButton, OnClickBattleHistoryButton,
            OnClickGeisSettingButton, OnClickMainBossLevelInfo, OnClickMainBossTeamSetting)
};
