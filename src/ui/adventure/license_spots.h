#pragma once

#include "data/table.h"
#include "engine/scene/behaviour.h"

#include <functional>
#include <vector>

class CMissionTaskData;
class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class CanvasGroup;
class Image;
class RectTransform;
class Slider;
class Text;
struct CAdventureDungeonTemplet;

/// A boss of the week's licence map: its picture, the lock of a challenge's boss over the missions still open, and the
/// marks of the choice and of a beaten boss.
class CUIAdventureLicenseSpotBattleItem : public Behaviour {
public:
    using OnClick = std::function<void(Handle<CUIAdventureLicenseSpotBattleItem>)>;

    void SetData(Row<CAdventureDungeonTemplet> dungeon, OnClick onClick, int rememberedID);
    void SetActiveSelectObject(bool active);
    void SetActiveCompleteObject(bool active);
    Routine ShowCompleteAnimation(std::function<void()> onEnd);
    /// Draws the spot again from its own record, without a remembered dungeon, so that a challenge's lock shrinks.
    void UpdateMainBossImage() { SetData(m_Templet, m_OnClickSpot, 0); }

    /// The share of a challenge's boss that the lock covers: the missions not yet done of all of them.
    static float LockShare(int missions, int done);

    Row<CAdventureDungeonTemplet> m_Templet;
    Handle<CanvasGroup> m_CanvasGroup;

private:
    void OnClickSpot();

    OnClick m_OnClickSpot;
    bool m_bEnableEnter = false;

    Handle<RawImage> m_BossImage;
    Handle<RawImage> m_LockBossImage;
    Handle<RectTransform> m_LockMask;
    Handle<Node> m_SelectObject;
    Handle<Node> m_CompleteObject;
    Handle<Node> m_CompleteEffect;
    Handle<Text> m_NameText;

    REFLECT(CUIAdventureLicenseSpotBattleItem, m_CanvasGroup, m_BossImage, m_LockBossImage, m_LockMask, m_SelectObject,
            m_CompleteObject, m_CompleteEffect, m_NameText, OnClickSpot)
};

/// The panel of a chosen boss: its rewards, the hit points left, the entries left, the way into the team setup and the
/// paid clear once the entries are used up.
class CUIAdventureLicenseSpotBattleInfoItem : public Behaviour {
public:
    void Open(Row<CAdventureDungeonTemplet> dungeon, std::function<void()> onClear, std::function<void()> onClose);
    void Hide() { GetNode()->SetActive(false); }

    /// The crystals of a paid clear: one for each whole share of the hit points left, and one more.
    static int64_t ClearPrice(int remainHP, int ratio);

private:
    void OnClickClose();
    void OnClickTeamSetting();
    void OnClickClear();
    Routine CoClear(int64_t price);

    Row<CAdventureDungeonTemplet> m_AdventureDungeonTemplet;
    std::function<void()> m_OnClickClear;
    std::function<void()> m_OnClickClose;

    Handle<CUICharacterThumbnail> m_BossThumbnail;
    Handle<Text> m_DungeonNameText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardSlots;
    Handle<Slider> m_HPSlider;
    Handle<Text> m_HPText;
    Handle<Text> m_EnterCountText;
    Handle<Node> m_ClearButton;

    REFLECT(CUIAdventureLicenseSpotBattleInfoItem, m_BossThumbnail, m_DungeonNameText, m_RewardSlots, m_HPSlider,
            m_HPText, m_EnterCountText, m_ClearButton, OnClickClose, OnClickTeamSetting, OnClickClear)
};

/// A mission of a rank-up challenge on the licence map.
class CUIAdventureLicenseSpotMissionItem : public Behaviour {
public:
    using OnClick = std::function<void(Handle<CUIAdventureLicenseSpotMissionItem>)>;

    void SetData(Shared<CMissionTaskData> mission, OnClick onClick, int rememberedID);
    void SetActiveSelectObject(bool active);
    void SetActiveCompleteObject(bool active);
    Routine ShowCompleteMission();

    Shared<CMissionTaskData> m_MissionTaskData;
    Handle<CanvasGroup> m_CanvasGroup;

private:
    void OnClickSpot();

    OnClick m_OnClickSpot;

    Handle<Node> m_SelectObject;
    Handle<Node> m_CompleteObject;
    Handle<Node> m_CompleteEffect;
    Handle<Node> m_RedDot;

    REFLECT(CUIAdventureLicenseSpotMissionItem, m_CanvasGroup, m_SelectObject, m_CompleteObject, m_CompleteEffect,
            m_RedDot, OnClickSpot)
};

/// The panel of a chosen mission: its progress, a shortcut to where it is played and the claim once it is done.
class CUIAdventureLicenseSpotMissionInfoItem : public Behaviour {
public:
    void Open(Shared<CMissionTaskData> mission, std::function<void()> onClear, std::function<void()> onClose);
    void Hide() { GetNode()->SetActive(false); }

private:
    void OnClickMove();
    void OnClickComplete();
    void OnClickClose();

    Shared<CMissionTaskData> m_MissionTaskData;
    std::function<void()> m_OnMissionClear;
    std::function<void()> m_OnClickClose;

    Handle<Text> m_DescText;
    Handle<Text> m_ProgressText;
    Handle<Slider> m_ProgressSlider;
    Handle<Node> m_MoveButton;
    Handle<Node> m_CompleteButton;

    REFLECT(CUIAdventureLicenseSpotMissionInfoItem, m_DescText, m_ProgressText, m_ProgressSlider, m_MoveButton,
            m_CompleteButton, OnClickMove, OnClickComplete, OnClickClose)
};
