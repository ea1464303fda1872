#pragma once

#include "base/date_time.h"
#include "data/dungeons/dungeon_records.h"
#include "data/table.h"
#include "net/wire/singularity_records.h"
#include "player/contents/singularity.h"
#include "ui/controls/character_pictures.h"
#include "ui/framework/window.h"

#include <vector>

class CUIUserFrameItem;

class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class Image;
class RawImage;
class Text;

namespace SingularityRules {
/// The boss of a dungeon: its first monster of a boss kind.
std::string BossName(Row<CDungeonTemplet> dungeon);
/// The grade that follows the one a high score reaches: the first grade before any score, none at the top.
Row<CSingularityGradeTemplet> NextGrade(int seasonID, int highScore);
}  // namespace SingularityRules

/// A boss of the day, or a recorded battle against one.
class CUISingularityBossBanner : public Behaviour {
public:
    /// Today's boss counts down to the next midnight of the server; tomorrow's only names itself.
    void SetInfoData(bool bNowBoss, Row<CDungeonTemplet> dungeon);
    void SetRankData(const WSSingularityRecordData& record);
    void OnClickBossInfoButton();
    void Release();

private:
    Routine SingularityTimeChecker();
    void SetBanner(const CSingularityDungeonGroupTemplet& group);
    void ShowBoss(Row<CDungeonTemplet> dungeon);
    void StopTimer();

    Handle<Text> m_TitleText;
    Handle<Text> m_RemainTimeText;
    Handle<Text> m_BossNameText;
    Handle<Text> m_TurnText;
    Handle<Text> m_RankText;
    Handle<Text> m_ScoreText;
    Handle<RawImage> m_BannerImage;
    /// The boss's bust, where the banner's ring is.
    Handle<RectTransform> m_BossPictureRoot;
    Handle<CUIFaceIcon> m_BossPicture;
    RoutineHandle m_CoSingularityTimer;
    /// The banner's picture, decoded off the frame: the hub's first opening would otherwise decode both in one.
    RoutineHandle m_CoBanner;
    DateTime m_SingularityEndTime;
    Row<CDungeonTemplet> m_DungeonTemplet;

    REFLECT(CUISingularityBossBanner, Optional(m_TitleText), Optional(m_RemainTimeText), Optional(m_BossNameText),
            Optional(m_TurnText), Optional(m_RankText), Optional(m_ScoreText), Optional(m_BannerImage),
            Optional(m_BossPictureRoot), OnClickBossInfoButton)
};

/// The player's standing in the season, with today's and tomorrow's bosses: the hub and the team window show it.
class CUISingularityInfo : public Behaviour {
public:
    void Open();
    void Release();
    void OnClickBossInfoButton();

private:
    Handle<CUISingularityBossBanner> m_nowBossBanner;
    Handle<CUISingularityBossBanner> m_nextBossBanner;
    Handle<CUICharacterThumbnail> m_BossThumbnail;
    Handle<Text> m_NowRankText;
    Handle<Text> m_NowScoreText;
    Handle<Image> m_NowRankImage;
    Handle<Image> m_NextRankImage;
    /// The player's picture beside the best score, as the rankings show it.
    Handle<CUIUserFrameItem> m_BestUserFrame;
    std::vector<Handle<CUIItemThumbnailSlot>> m_NextRankRewardSlots;
    Row<CDungeonTemplet> m_DungeonTemplet;

    REFLECT(CUISingularityInfo, Optional(m_nowBossBanner), Optional(m_nextBossBanner), Optional(m_BossThumbnail),
            m_NowRankText, m_NowScoreText, m_NowRankImage, m_NextRankImage, Optional(m_BestUserFrame),
            m_NextRankRewardSlots, OnClickBossInfoButton)
};

/// The singularity's hub: what the server owes is settled first, then today's boss, the grade and the rank show, with
/// the ways to the grades, the ranking, the records, the mock battle and today's fight.
class CUISingularityMain : public CUIWindow {
public:
    void Open();
    void UpdateUI();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override;
    void Release() override;

    void OnClickBossRank();
    void OnClickRank();
    void OnClickRecord();
    void OnClickMockBattle();
    void OnClickTeam();
    void OnClickEquipGrowth();

protected:
    void OnOpen() override;

private:
    Routine CheckRankAndReward();

    Handle<Node> m_ContentRoot;
    Handle<Text> m_BossNameText;
    Handle<Image> m_BossImage;
    Handle<CUISingularityInfo> m_SingularityInfo;
    std::vector<Handle<CUIItemThumbnailSlot>> m_DailyRewardSlots;
    Handle<Text> m_PlayCountText;
    Row<CDungeonTemplet> m_DungeonTemplet;

    REFLECT(CUISingularityMain, m_ContentRoot, m_BossNameText, Optional(m_BossImage), m_SingularityInfo,
            m_DailyRewardSlots, Optional(m_PlayCountText), OnClickBossRank, OnClickRank, OnClickRecord,
            OnClickMockBattle, OnClickTeam, OnClickEquipGrowth)
};
