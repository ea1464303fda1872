#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

#include <functional>
#include <vector>

class CanvasGroup;
class CUIAdventureDungeonRewardInfoPopup;
class CUIAdventureMissionInfoPopup;
class CDungeonData;
class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class CUIMonsterSlotData;
class CUIRewardItemSlotData;
class Text;
struct CDungeonMissionTemplet;
struct CDungeonTemplet;

/// The chosen stage of a story area: its number and name, then either its stars, missions, boss, rewards and research
/// points, or, for a stage that only tells a story, its first-clear reward. It enters nothing itself: its buttons hand
/// the stage to the window's enter action, once the area's downloads are present.
class CUIStoryStageInfoItem : public Behaviour {
public:
    using EnterAction = std::function<void(Row<CDungeonTemplet>)>;

    static constexpr float TWEEN_DURATION = 0.3f;
    static constexpr float TWEEN_OFFSET_X = 400;

    /// One row of the clear missions.
    struct CUIStoryMissionInfo {
        Handle<Node> m_RootObject;
        Handle<Node> m_ClearObject;
        Handle<Node> m_NotClearObject;
        std::vector<Handle<Text>> m_MissionText;
        REFLECT(CUIStoryMissionInfo, m_RootObject, m_ClearObject, m_NotClearObject, m_MissionText)
    };

    void Open(Row<CDungeonTemplet> dungeon, EnterAction onClickEnter, bool playTween);
    void Close();
    void PlayOpenTween();
    /// Hides an open reward or mission list first; true when it did.
    bool OnTopSubMenuBackStep();

    void OnClickSelectTeam();
    void OnClickAutoContinueBattle();
    void DoOnClickAutoContinueBattle();
    void OnClickMissionInfo();
    void OnClickRewardInfo();
    void OnClickBossInfoButton();

    /// The text of a clear mission, with its character or number put in.
    static std::string MissionText(const CDungeonMissionTemplet& mission);
    /// What a clear brings in research points with the hot times now running; 0 for none.
    static int ResearchPoints(Row<CDungeonTemplet> dungeon, int* rate = nullptr);
    /// The points with the event's percentage added, the share cut to whole points.
    static int WithResearchRate(int points, int percent);

    Row<CDungeonTemplet> Dungeon() const { return m_DungeonTemplet; }
    const std::vector<Shared<CUIRewardItemSlotData>>& RewardSlotDatas() const { return m_RewardSlotDatas; }

protected:
    void OnDisable() override;

private:
    void SetScenarioInfo();
    void SetBattleInfo();
    void FillFirstReward();
    void HidePopups();
    void MeasurePosition();
    void KillTween();
    void EnterAfterDownload(bool autoContinue);
    Routine DownloadSafetyWait(bool autoContinue);
    Routine OpenSettings();
    Shared<CUIMonsterSlotData> FindBoss() const;

    Row<CDungeonTemplet> m_DungeonTemplet;
    Shared<CDungeonData> m_DungeonData;
    EnterAction m_OnClickEnter;
    std::vector<Shared<CUIRewardItemSlotData>> m_RewardSlotDatas;
    Sequence m_TweenSequence;
    Vec2 m_DefaultAnchoredPosition;
    bool m_IsTweenPositionInitialized = false;
    bool m_bAutoContinueContentLock = false;

    Handle<Text> m_StageNumberText;
    Handle<Text> m_StageNameText;
    Handle<Text> m_EnterButtonText;
    Handle<Node> m_AutoContinueButton;
    Handle<Node> m_AutoContinueLockObject;
    Handle<Node> m_BattleObject;
    Handle<Node> m_ScenarioObject;
    Handle<Node> m_StarRoot;
    std::vector<Handle<Node>> m_StarImages;
    std::vector<CUIStoryMissionInfo> m_MissionInfos;
    Handle<Node> m_MissionRoot;
    Handle<Node> m_BossObject;
    Handle<CUICharacterThumbnail> m_BossThumbnail;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardSlots;
    Handle<CUIItemThumbnailSlot> m_ScenarioRewardSlot;
    Handle<CUIAdventureMissionInfoPopup> m_MissionInfoPopup;
    Handle<CUIAdventureDungeonRewardInfoPopup> m_RewardInfoPopup;
    Handle<Node> m_ResearchPointObject;
    Handle<Text> m_ResearchPointText;
    Handle<Node> m_ResearchPointEventObject;
    Handle<CanvasGroup> m_FadeGroup;
    Handle<Node> m_Root;

    REFLECT(CUIStoryStageInfoItem, m_bAutoContinueContentLock, m_StageNumberText, m_StageNameText, m_EnterButtonText,
            m_AutoContinueButton, Optional(m_AutoContinueLockObject), m_BattleObject, m_ScenarioObject, m_StarRoot,
            m_StarImages, m_MissionInfos, Optional(m_MissionRoot), m_BossObject, m_BossThumbnail, m_RewardSlots,
            m_ScenarioRewardSlot, Optional(m_MissionInfoPopup), Optional(m_RewardInfoPopup), m_ResearchPointObject,
            m_ResearchPointText, Optional(m_ResearchPointEventObject), Optional(m_FadeGroup), Optional(m_Root),
            OnClickSelectTeam, OnClickAutoContinueBattle, OnClickMissionInfo, OnClickRewardInfo, OnClickBossInfoButton)
};
