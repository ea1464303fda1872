#pragma once

#include "data/missions/mission_records.h"
#include "engine/video/video_player.h"
#include "features/progression/missions/mission_data.h"
#include "ui/framework/window.h"
#include "ui/recruit/recruit_pages.h"

#include <functional>
#include <vector>

class CUICharacterMainPageScrollCell;
class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class Slider;

/// The tasks of a seasonal banner: they count its draws, and their rewards are taken along one gauge.
namespace SeasonalMissions {

/// The category of a banner's tasks; MCT_NONE for a banner without them.
MISSION_CATEGORY_TYPE CategoryOf(RECRUIT_TYPE type);

/// The tasks of the banner, by target from the smallest.
MissionTasks Tasks(MISSION_CATEGORY_TYPE category, int groupID);

/// The task on show: the first whose reward has not been taken, or the last once all have been.
Shared<CMissionTaskData> Current(const MissionTasks& tasks);

/// Where the gauge of all the tasks stands, from 0 to their number: the first target sits at 0.5, the last at the end,
/// and the ones between evenly after the first.
float GaugeValue(const MissionTasks& tasks);

/// Takes a task's reward, shows it, then calls `refresh` and tells the windows. Nothing happens without a task, or when
/// an equipment reward finds the inventory full; an answer that pays nothing to show still redraws the page.
Routine Claim(Shared<CMissionTaskData> task, MISSION_CATEGORY_TYPE category, std::function<void()> refresh);

/// Where a page shows the task on offer.
struct TaskDisplay {
    Handle<CUIItemThumbnailSlot> Reward;
    Handle<Slider> Gauge;
    Handle<Text> Name;
    Handle<Text> Points;
    Handle<CUIButton> Claim;
    Handle<Node> Ready;
};

/// Draws the task on show of the banner, and gives it; a banner without tasks leaves the display as it was.
Shared<CMissionTaskData> ShowCurrent(const TaskDisplay& display, MISSION_CATEGORY_TYPE category, int groupID);

}  // namespace SeasonalMissions

/// The page of a seasonal pick-up: its period and character, and the task of its draws with the reward on offer.
class CUIRecruitSeasonalPage : public CUIRecruitPage {
public:
    void SetData(const Shared<CUIRecruitData>& banner) override;
    void Close() override;
    void OnClickInfoButton();
    void OnClickGetRewardButton();
    void OnClickRewardInfoButton();

    const Shared<CMissionTaskData>& CurrentMissionTask() const { return m_CurrentMissionTaskData; }

protected:
    void OnCreated() override;

private:
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    Handle<CUIItemThumbnailSlot> m_MissionRewardItemThumbnailSlot;
    Handle<Slider> m_GaugeSlider;
    Handle<Text> m_MissionNameText;
    Handle<Text> m_PointText;
    Handle<CUIButton> m_GetRerwardButton;
    Handle<Node> m_EnableGetRewardNotiObject;
    Handle<VideoPlayer> m_PickupVideo;
    Asset<VideoClip> m_CurrentVideoClip;
    Shared<CUIRecruitData> m_Recruitdata;
    Shared<CMissionTaskData> m_CurrentMissionTaskData;

    REFLECT(CUIRecruitSeasonalPage, Optional(m_CharacterThumbnail), m_MissionRewardItemThumbnailSlot, m_GaugeSlider,
            m_MissionNameText, m_PointText, m_GetRerwardButton, m_EnableGetRewardNotiObject, Optional(m_PickupVideo),
            OnClickInfoButton, OnClickGetRewardButton, OnClickRewardInfoButton)
};

/// One task of the seasonal list: its target, its reward and the claim.
class CUIRecruitSeasonalMissionListItem : public Behaviour {
public:
    void SetData(Shared<CMissionTaskData> task, std::function<void()> onGetReward);
    void OnClickRewardButton();

private:
    Handle<CUIItemThumbnailSlot> m_ExtraRewardThumbnailSlot;
    Handle<CUIButton> m_RewardButton;
    Handle<Text> m_PointText;
    Handle<Node> m_AlreadyRewardedIconObject;
    Shared<CMissionTaskData> m_MissionTaskData;
    std::function<void()> m_OnGetReward;

    REFLECT(CUIRecruitSeasonalMissionListItem, m_ExtraRewardThumbnailSlot, m_RewardButton, m_PointText,
            m_AlreadyRewardedIconObject, OnClickRewardButton)
};

/// Every task of a seasonal banner on one gauge, each with its reward and claim.
class CUIRecruitSeasonalMission : public PopupWindow {
public:
    void SetData(Row<CRecruitGroupTemplet> group);
    void UpdateSlider();
    void OnClickClose() { Close(); }

    const MissionTasks& Tasks() const { return m_MissionTaskDataList; }

protected:
    void OnClose() override;

private:
    Handle<Text> m_CurrentPointText;
    Handle<Slider> m_Guage;
    std::vector<Handle<CUIRecruitSeasonalMissionListItem>> m_MissionListItems;
    MissionTasks m_MissionTaskDataList;
    Row<CRecruitGroupTemplet> m_RecruitTemplet;

    REFLECT(CUIRecruitSeasonalMission, m_CurrentPointText, m_Guage, m_MissionListItems, OnClickClose)
};

/// One hero to choose among: the hero's card, and whether the player has the hero already.
class CUIZivodoDemiSlotItem : public Component {
public:
    void SetData(int characterID);
    void SetSelect(bool selected);
    int CharacterID() const;

private:
    Handle<CUICharacterMainPageScrollCell> m_Cell;
    Handle<Node> m_HaveIconObject;
    Handle<Node> m_NewIconObject;
    Handle<Node> m_SelectObject;

    REFLECT(CUIZivodoDemiSlotItem, m_Cell, m_HaveIconObject, m_NewIconObject, m_SelectObject)
};

/// The seasonal selection: before the choice the heroes of the season, one of whom the player chooses for good; after
/// it, the chosen hero's banner with its period and the task of its draws.
class CUIRecruitSeasonalSelectionPage : public CUIRecruitPage {
public:
    void SetData(const Shared<CUIRecruitData>& banner) override;
    void Close() override;
    void OnClickSelectCharacter(int index);
    void OnClickSelect();
    void OnClickCharacterInfo();
    void OnClickInfoButton();
    void OnClickGetRewardButton();
    void OnClickRewardInfoButton();

    /// The candidate highlighted before the choice.
    Row<CRecruitGroupTemplet> SelectRecruit() const { return m_SelectRecruit; }
    const Shared<CMissionTaskData>& CurrentMissionTask() const { return m_CurrentMissionTaskData; }

protected:
    void OnCreated() override;

private:
    void SetBeforeSelect();
    void SetAfterSelect();
    Routine CoSelect(Row<CRecruitGroupTemplet> group, std::string name);

    std::vector<Handle<Node>> m_BeforeSelectObjectList;
    std::vector<Handle<Node>> m_AfterSelectObjectList;
    std::vector<Handle<CUIZivodoDemiSlotItem>> m_CharacterMainPageScrollList;
    Handle<Text> m_BeforeNameText;
    std::vector<Handle<Node>> m_StarObjects;
    Handle<Image> m_ClassIconImage;
    std::vector<Handle<Node>> m_CharacterImages;
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    Handle<Text> m_AfterNameText;
    Handle<CUIItemThumbnailSlot> m_MissionRewardItemThumbnailSlot;
    Handle<Slider> m_GaugeSlider;
    Handle<Text> m_MissionNameText;
    Handle<Text> m_PointText;
    Handle<CUIButton> m_GetRerwardButton;
    Handle<Node> m_EnableGetRewardNotiObject;
    Handle<VideoPlayer> m_PickupVideo;
    Asset<VideoClip> m_CurrentVideoClip;
    Shared<CUIRecruitData> m_Data;
    /// The recruit manager's seasonal selection, while the page is shown.
    const CRecruitSeletionData* m_RecruitSeletionData = nullptr;
    Row<CRecruitGroupTemplet> m_SelectRecruit;
    RowList<CRecruitGroupTemplet> m_RecruitGroupTempletList;
    Shared<CMissionTaskData> m_CurrentMissionTaskData;
    /// The large portraits of the candidates, one in each of `m_CharacterImages`.
    std::vector<Handle<CUICharacterThumbnail>> m_Portraits;

    REFLECT(CUIRecruitSeasonalSelectionPage, m_BeforeSelectObjectList, m_AfterSelectObjectList,
            m_CharacterMainPageScrollList, m_BeforeNameText, m_StarObjects, m_ClassIconImage, m_CharacterImages,
            m_CharacterThumbnail, m_AfterNameText, m_MissionRewardItemThumbnailSlot, m_GaugeSlider, m_MissionNameText,
            m_PointText, m_GetRerwardButton, m_EnableGetRewardNotiObject, m_Portraits, Optional(m_PickupVideo),
            OnClickSelectCharacter, OnClickSelect, OnClickCharacterInfo, OnClickInfoButton, OnClickGetRewardButton,
            OnClickRewardInfoButton)
};
