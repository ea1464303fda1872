/*
 * Declares the licence window and the map page inside it. The window switches between the
 * licence's own tab and the page through a toggle group, and gives out the page with SpotPage().
 * The page keeps bosses and missions as two parallel families, with a list, a selected item and an
 * info panel for each kind. CenterOn() and ActiveSpots() deal in plain nodes, so they fit both
 * kinds. Steps that take time are Routines, which can suspend while the rest of the game goes on.
 */
#pragma once

#include "base/date_time.h"
#include "engine/scene/behaviour.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CMissionTaskData;
class RawImage;
class CUIAdventureLicenseInfoItem;
class CUIAdventureLicenseSpotBattleInfoItem;
class CUIAdventureLicenseSpotBattleItem;
class CUIAdventureLicenseSpotMissionInfoItem;
class CUIAdventureLicenseSpotMissionItem;
class CUIToggleGroup;
class RectTransform;
class Text;

/// The week's map of the licence: the missions of a rank-up challenge first, then the bosses, at the adventure's spot
/// positions; a chosen spot opens its panel. A set that is all beaten sinks and the next set rises.
class CUIAdventureLicenseSpotPageItem : public Behaviour {
public:
    void Open(bool bInitNew);
    void Close();
    bool IsBattlePanelShown() const;
    bool IsMissionPanelShown() const;
    void HideBattlePanel();
    void HideMissionPanel();

    /// Where the spot at index `index` stands; beyond the list, at the map's origin.
    static Vec2 SpotPosition(const std::vector<Vec2>& positions, size_t index);

private:
    // Has the signature of the callback that a battle spot calls with its own handle. A locked
    // boss does not get that far: the spot answers the click itself with a message.
    void OnClickSpotBattleItem(Handle<CUIAdventureLicenseSpotBattleItem> spot);
    void OnClickSpotMissionItem(Handle<CUIAdventureLicenseSpotMissionItem> spot);
    void SetDeselectItems();
    // This and OnClickBossClear() take no arguments, like the `onClear` of the two panels. The
    // panels differ in order: the mission panel runs `onClear` and then hides, the battle panel
    // hides first.
    void OnMissionComplete();
    void OnClickBossClear();
    void OnClickReset();

    // Takes the callback by value. A coroutine keeps its parameters in its own frame, so `onEnd`
    // is still there after a suspension, when a reference could have gone stale.
    Routine AllClearAnimation(std::function<void()> onEnd, bool bReset);
    Routine ShowNewSpots();
    Routine SetTimeText();
    Routine PlayRememberedClear(Handle<CUIAdventureLicenseSpotBattleItem> spot);
    Routine OpenNewSpots(bool showChange);
    void ShowChallengeFailed();
    Routine FailChallenge();
    Routine ResetSpots();
    void ShowGradeChange();
    void ShowAllClearObject(bool remembered);
    void CenterOn(Handle<Node> spot, bool tween);
    std::vector<Handle<Node>> ActiveSpots() const;
    float SpotY(size_t index) const;

    std::vector<Handle<CUIAdventureLicenseSpotBattleItem>> m_BattleItemList;
    std::vector<Handle<CUIAdventureLicenseSpotMissionItem>> m_MissionItemList;
    Handle<CUIAdventureLicenseSpotBattleItem> m_SelectSpotBattleItem;
    Handle<CUIAdventureLicenseSpotMissionItem> m_SelectSpotMissionItem;
    Handle<CUIAdventureLicenseSpotBattleItem> m_MainBossSpotBattleItem;
    std::vector<Shared<CMissionTaskData>> m_MissionTaskDataList;
    DateTime m_ResetTime;
    int m_nSelectDungeonID = 0;
    int m_nSelectMissionID = 0;
    bool m_bDungeonClear = false;
    float m_fMoveAnimationValue = -800;
    float m_fMoveAnimationTime = 0.6f;
    float m_fAlphaAnimationTime = 0.3f;
    bool m_bIsChangeGrade = false;
    std::vector<Vec2> m_Positions;
    RoutineHandle m_CoTimeText;

    Handle<CUIAdventureLicenseSpotBattleInfoItem> m_BattleInfoItem;
    Handle<CUIAdventureLicenseSpotMissionInfoItem> m_MissionInfoItem;
    Handle<Node> m_MissionHeader;
    Handle<Text> m_MissionTitleText;
    Handle<Text> m_LicenseNameText;
    Handle<Text> m_LevelRangeText;
    Handle<Text> m_MissionTimeText;
    Handle<Node> m_ChallengeHeader;
    Handle<Text> m_ChallengeNameText;
    Handle<Text> m_ChallengeTimeText;
    Handle<RectTransform> m_ContentRect;
    Handle<Node> m_AllClearObject;
    Handle<Node> m_ListChangeEffect;

    // Names the widgets, the spot lists, the three animation numbers and one handler. Running
    // state, such as the selection, the reset time and the mission data, stays out of the list.
    REFLECT(CUIAdventureLicenseSpotPageItem, m_BattleItemList, m_MissionItemList, m_fMoveAnimationValue,
            m_fMoveAnimationTime, m_fAlphaAnimationTime, m_BattleInfoItem, m_MissionInfoItem, m_MissionHeader,
            m_MissionTitleText, m_LicenseNameText, m_LevelRangeText, m_MissionTimeText, m_ChallengeHeader,
            m_ChallengeNameText, m_ChallengeTimeText, m_ContentRect, m_AllClearObject, m_ListChangeEffect, OnClickReset)
};

/// The adventure licence: the licence's own tab and the week's map.
class CUIAdventureLicenseMain : public CUIWindow {
public:
    /// Asks for the week's spots first when new ones are due.
    void Open();
    // Calls OnOpen() itself, without passing through Open() and the request it may send first.
    void Reopen() { OnOpen(); }
    void SetLevelRewardNotiObject();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopMenuBackStep() override;

    Handle<CUIAdventureLicenseSpotPageItem> SpotPage() const { return m_SpotPage; }

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    Routine CoOpen();
    void OnToggle(int index);
    void SetMissionTexts(bool challenge);
    void OnClickMoveShop();

    Handle<CUIAdventureLicenseInfoItem> m_InfoItem;
    Handle<CUIAdventureLicenseSpotPageItem> m_SpotPage;
    Handle<CUIToggleGroup> m_TabToggleGroup;
    std::vector<Handle<Text>> m_TabNameTexts;
    Handle<Node> m_MapBackground;
    /// The map drawn behind the spots, loaded on the first opening.
    Handle<RawImage> m_MapBackgroundImage;
    RoutineHandle m_CoMapBackground;
    Handle<Node> m_LevelRewardRedDot;

    // The map image is the one entry wrapped in Optional, so reckon with an empty handle wherever
    // it is used.
    REFLECT(CUIAdventureLicenseMain, m_InfoItem, m_SpotPage, m_TabToggleGroup, m_TabNameTexts, m_MapBackground,
            Optional(m_MapBackgroundImage), m_LevelRewardRedDot, OnClickMoveShop)
};
