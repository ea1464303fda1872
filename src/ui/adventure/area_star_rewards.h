#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/dungeon_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "ui/display/reward_info.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CanvasGroup;
class CUIButton;
class CUIItemThumbnailSlot;
class Text;
struct CAreaTemplet;
struct CDungeonTemplet;

/// One step of an area's star rewards: the stars it needs, the first thing that it gives, and whether it is still
/// out of reach, waiting to be claimed or received. A tap on a waiting step runs the owner's claim.
class CUIAreaRewardIcon : public Behaviour {
public:
    void SetData(DUNGEON_MODE mode, int areaID, int star, int rewardIndex, int rewardID,
                 std::function<void()> onGetReward);
    /// True only for a step that has been reached and not yet received.
    bool SetRewardInfo(DUNGEON_MODE mode, int currentStar, const std::vector<int>* claimed);
    void OnClickRewardItem();
    void Release();

    /// Claims this one step.
    void ReqAreaStarReward();
    void ReqSideStoryStarReward();
    void ReqEventAreaStarReward();

    /// Whether a step counts as received: by its index for areas and event areas, by a count above 0 at its index
    /// for side stories.
    static bool IsRewarded(DUNGEON_MODE mode, int rewardIndex, const std::vector<int>* claimed);

    bool IsComplete() const { return m_bComplete; }
    bool IsRewarded() const { return m_bRewarded; }

private:
    Routine CoClaim(DUNGEON_MODE mode);

    int m_nAreaID = 0;
    int m_nStar = 0;
    int m_nRewardIndex = 0;
    int m_nRewardID = 0;
    DUNGEON_MODE m_eMode = DUNGEON_MODE::DM_NORMAL;
    bool m_bComplete = false;
    bool m_bRewarded = false;
    std::function<void()> m_OnGetReward;

    Handle<Node> m_OnStartObject;
    Handle<Node> m_OffStartObject;
    Handle<Text> m_StarText;
    Handle<CUIItemThumbnailSlot> m_RewardItem;
    Handle<Node> m_RedDot;

    REFLECT(CUIAreaRewardIcon, Optional(m_OnStartObject), Optional(m_OffStartObject), Optional(m_StarText),
            Optional(m_RewardItem), Optional(m_RedDot), OnClickRewardItem)
};

namespace AreaStarRewards {

/// The star count and its maximum of an area or side story, for the modes that have them.
int CurrentStars(DUNGEON_MODE mode, int areaID);
int MaxStars(DUNGEON_MODE mode, int areaID);
/// The claimed steps of an area, for the modes whose steps come from the area record.
const std::vector<int>* Claimed(DUNGEON_MODE mode, int areaID);
/// Fills the icons from the area's steps and gives the indices of those waiting.
std::vector<int> FillIcons(const std::vector<Handle<CUIAreaRewardIcon>>& icons, DUNGEON_MODE mode, int areaID,
                           const std::function<void()>& onClaim);
/// What claimed steps gave: new heroes through the recruit presentation, anything else in the reward popup under
/// `title`. Neither is waited for, so the claimer hears of the claim while they show.
void ShowClaimedRewards(const RewardInfoList& lines, const std::string& title);
/// Claims the listed steps, then shows what they gave. Ends without a word when the request fails.
Routine CoClaimSteps(DUNGEON_MODE mode, int areaID, std::vector<int> steps, std::function<void()> onClaimed,
                     bool showRewards);

}  // namespace AreaStarRewards

/// The star rewards of one area as a popup panel of the map and story screens: the steps, the area's stars and one
/// button that claims every waiting step.
class CUIAdventureAreaStarRewardPopup : public Behaviour {
public:
    void Open(int areaID, DUNGEON_MODE mode, std::function<void()> onGetReward);
    void Close();
    void OnClickRewardButton();
    void UpdateStarReward(int areaID);

    const std::vector<int>& ClaimableSteps() const { return m_nAreaRewardIndexList; }

private:
    std::vector<Handle<CUIAreaRewardIcon>> m_AreaRewardIcons;
    Handle<Text> m_AreaStarText;
    Handle<CUIButton> m_RewardButton;
    Handle<Node> m_RedDotObj;
    int m_nAreaID = 0;
    DUNGEON_MODE m_eDungeonMode = DUNGEON_MODE::DM_NORMAL;
    std::vector<int> m_nAreaRewardIndexList;
    std::function<void()> m_OnGetReward;

    REFLECT(CUIAdventureAreaStarRewardPopup, m_AreaRewardIcons, m_AreaStarText, Optional(m_RewardButton),
            Optional(m_RedDotObj), OnClickRewardButton, Close)
};

/// The star rewards of the area in view, as a section of the screen: the stars, a red dot while a step waits, and a
/// block of steps that folds out.
class CUIAdventureAreaStarRewardSection : public Behaviour {
public:
    void SetData(int areaID, DUNGEON_MODE mode, std::function<void()> onGetReward);
    void OnClickRewardInfoButton();
    void OnClickRewardButton();
    void ReleaseIcon();
    void UpdateStarReward(int areaID);

    bool IsRewardInfoOpen() const { return m_bOpen; }
    const std::vector<int>& ClaimableSteps() const { return m_nAreaRewardIndexList; }

protected:
    void OnCreated() override;
    void OnDisable() override;

private:
    void Initialize();
    void SetRewardInfoImmediate(bool open);
    void KillTween();
    Vec2 HiddenPosition() const { return m_RewardInfoOriginPosition - Vec2{0, m_RewardInfoHideOffsetY}; }

    Handle<Node> m_RewardInfoObject;
    Handle<Node> m_RewardRedDotObject;
    std::vector<Handle<CUIAreaRewardIcon>> m_AreaRewardIcons;
    Handle<Text> m_AreaStarText;
    Handle<CanvasGroup> m_RewardInfoGroup;
    float m_RewardInfoTweenDuration = 0.5f;
    float m_RewardInfoHideOffsetY = 30;

    int m_nAreaID = 0;
    DUNGEON_MODE m_eDungeonMode = DUNGEON_MODE::DM_NORMAL;
    std::vector<int> m_nAreaRewardIndexList;
    std::function<void()> m_OnGetReward;
    Vec2 m_RewardInfoOriginPosition{};
    Sequence m_Tween;
    bool m_bInitialized = false;
    bool m_bOpen = false;
    bool m_bTweening = false;

    REFLECT(CUIAdventureAreaStarRewardSection, m_RewardInfoObject, Optional(m_RewardRedDotObject), m_AreaRewardIcons,
            m_AreaStarText, Optional(m_RewardInfoGroup), m_RewardInfoTweenDuration, m_RewardInfoHideOffsetY,
            OnClickRewardInfoButton, OnClickRewardButton)
};

/// After the last stage of an area: the star rewards still waiting there, claimed with one button on the way to the
/// next area.
class CUIAdventureAreaStarRewardAndNextPopup : public Behaviour {
public:
    void Open(Row<CDungeonTemplet> dungeon, std::function<void()> onGetReward = {});
    void OnClickRewardButton();
    void Close();

    const std::vector<int>& ClaimableSteps() const { return m_nAreaRewardIndexList; }

private:
    void UpdateStarReward();
    Routine CoClaimAndMove();
    void ToAreaScene();

    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItemThumbnail;
    Handle<Node> m_goItemsBlank;
    Handle<Text> m_AreaNameText;
    Handle<Text> m_AreaDescText;
    Row<CDungeonTemplet> m_DungeonTemplet;
    Row<CAreaTemplet> m_AreaTemplet;
    int m_nAreaID = 0;
    DUNGEON_MODE m_eDungeonMode = DUNGEON_MODE::DM_NORMAL;
    std::vector<int> m_nAreaRewardIndexList;
    std::function<void()> m_OnGetReward;

    REFLECT(CUIAdventureAreaStarRewardAndNextPopup, m_RewardItemThumbnail, m_goItemsBlank, m_AreaNameText,
            m_AreaDescText, OnClickRewardButton, Close)
};
