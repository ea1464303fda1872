#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_records.h"
#include "data/modes/monad_gate_records.h"
#include "engine/scene/behaviour.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

class CDungeonData;
class CUIButton;
class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class CUIMonsterSlotData;
class CUIRewardItemSlotData;
class CUIRewardScrollView;
class Text;
struct CDungeonMissionTemplet;
struct CDungeonTemplet;
struct CMonadGateNodeStageTemplet;

/// The clear missions of a dungeon, each with whether it has been achieved.
class CUIAdventureMissionInfoPopup : public Behaviour {
public:
    /// The look of one mission: [0] not achieved yet, [1] achieved.
    struct CUIMission {
        Handle<Node> m_StarObj;
        Handle<Text> m_MissionText;
        REFLECT(CUIMission, m_StarObj, m_MissionText)
    };

    void Open(Row<CDungeonTemplet> dungeon, const std::optional<std::vector<uint8_t>>& clears,
              std::function<void()> onClickSelectTeam);
    void OnClickSelectTeam();
    void OnClickClose() { GetNode()->SetActive(false); }

    /// The text of a clear mission, with its character or number put in.
    static std::string MissionText(const CDungeonMissionTemplet& mission);

private:
    static void SetMission(std::vector<CUIMission>& row, Row<CDungeonMissionTemplet> mission, bool cleared);

    std::vector<CUIMission> m_Mission0;
    std::vector<CUIMission> m_Mission1;
    std::vector<CUIMission> m_Mission2;
    std::function<void()> m_OnClickSelectTeam;

    REFLECT(CUIAdventureMissionInfoPopup, m_Mission0, m_Mission1, m_Mission2, OnClickSelectTeam, OnClickClose)
};

/// Every reward of a dungeon: the first clear's, the repeat ones, the bonuses and the pieces.
class CUIAdventureDungeonRewardInfoPopup : public Behaviour {
public:
    void Open(Row<CDungeonTemplet> dungeon, std::function<void()> onClickSelectTeam);
    void Open(Row<CMonadGateNodeStageTemplet> stage, std::function<void()> onClickSelectTeam);
    void OnClickClose() { GetNode()->SetActive(false); }
    void OnClickSelectTeam();
    void Release();

    const std::vector<Shared<CUIRewardItemSlotData>>& Shown() const { return m_Slots; }

private:
    void Show(std::vector<Shared<CUIRewardItemSlotData>> slots, std::function<void()> onClickSelectTeam);

    Handle<CUIRewardScrollView> m_ScrollView;
    std::function<void()> m_OnClickSelectTeam;
    std::vector<Shared<CUIRewardItemSlotData>> m_Slots;

    REFLECT(CUIAdventureDungeonRewardInfoPopup, m_ScrollView, OnClickClose, OnClickSelectTeam)
};

/// The chosen dungeon of a campaign map: number, name, stars, boss, rewards and research points, with the enter
/// button of the window that holds it. It never enters anything itself.
class CUIAdventureDungeonInfoItem : public Behaviour {
public:
    void Open(Row<CDungeonTemplet> dungeon, std::function<void()> onClickEnter, bool starsShown);
    void SetSelectTeamButton(bool bInteractable);
    bool OnTopSubMenuBackStep();

    void OnClickSelectTeam();
    void OnClickMissionInfo();
    void OnClickRewardInfo();
    void OnClickBossInfoButton();

    /// The first boss, figure or season boss among the dungeon's monsters; null for none.
    static Shared<CUIMonsterSlotData> FindBoss(Row<CDungeonTemplet> dungeon);

private:
    void HidePopups();

    Row<CDungeonTemplet> m_DungeonTemplet;
    Shared<CDungeonData> m_DungeonData;
    std::function<void()> m_OnClickEnter;

    Handle<Text> m_StageNumberText;
    Handle<Text> m_DungeonNameText;
    Handle<Text> m_MoveButtonText;
    Handle<Node> m_NormalDungeonObject;
    Handle<Node> m_ScenarioDungeonObject;
    Handle<Node> m_SideStoryRewardSelectButton;
    Handle<Node> m_ResearchPointEventNotice;
    Handle<Node> m_StarObject;
    std::vector<Handle<Node>> m_StarImages;
    Handle<Node> m_BossObject;
    Handle<CUICharacterThumbnail> m_BossThumbnail;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardSlots;
    Handle<CUIItemThumbnailSlot> m_ScenarioRewardSlot;
    Handle<CUIButton> m_MissionInfoButton;
    Handle<CUIAdventureDungeonRewardInfoPopup> m_RewardInfoPopup;
    Handle<CUIAdventureMissionInfoPopup> m_MissionInfoPopup;
    Handle<Node> m_ResearchPointObject;
    Handle<Text> m_ResearchPointText;
    Handle<CUIButton> m_SelectTeamButton;

    REFLECT(CUIAdventureDungeonInfoItem, m_StageNumberText, m_DungeonNameText, m_MoveButtonText, m_NormalDungeonObject,
            m_ScenarioDungeonObject, Optional(m_SideStoryRewardSelectButton), Optional(m_ResearchPointEventNotice),
            m_StarObject, m_StarImages, m_BossObject, m_BossThumbnail, m_RewardSlots, m_ScenarioRewardSlot,
            m_MissionInfoButton, m_RewardInfoPopup, m_MissionInfoPopup, m_ResearchPointObject, m_ResearchPointText,
            m_SelectTeamButton, OnClickSelectTeam, OnClickMissionInfo, OnClickRewardInfo, OnClickBossInfoButton)
};
