#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/dungeon_enums.h"
#include "engine/scene/behaviour.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CDungeonData;
class CUIAdventureAreaStarRewardPopup;
class CUIAdventureAreaStarRewardSection;
class CUIAdventureBg;
class CUIAdventureDungeonInfoItem;
class CUIEventCharacterBonusInfo;
class CUIItemThumbnailSlot;
class CUIRewardItemSlotData;
class CUISupportSurveyBtn;
class CUIToggle;
class CUIToggleGroup;
class Image;
class RectTransform;
class Text;

/// One dungeon of an area's map: its number, stars, first-clear rewards, the day's entries and whether it is open.
class CUIAdventureSpotItem : public Behaviour {
public:
    void SetData(Row<CDungeonTemplet> dungeon, int index, std::function<void(Handle<CUIAdventureSpotItem>)> onClick);
    void InitSlotIconActive(bool select);
    void SetSelectIcon(bool select) { InitSlotIconActive(select); }
    void ShowOpenEffect(std::function<void()> onEnd);
    void Release();
    void OnClickSpot();

    Row<CDungeonTemplet> DungeonTemplet() const { return m_DungeonTemplet; }
    const Shared<CDungeonData>& DungeonData() const { return m_DungeonData; }
    bool IsOpenSpot() const { return m_bOpen; }

private:
    Routine CoOpenEffect(std::function<void()> onEnd);

    Row<CDungeonTemplet> m_DungeonTemplet;
    int m_nIndex = 0;
    bool m_bOpen = false;
    Shared<CDungeonData> m_DungeonData;
    std::vector<Shared<CUIRewardItemSlotData>> m_FirstRewardSlotDatas;
    std::function<void(Handle<CUIAdventureSpotItem>)> m_OnClickSpot;

    Handle<Image> m_NumberBG;
    Handle<Text> m_NumberText;
    Handle<Node> m_NormalIcon;
    Handle<Node> m_NormalSelectIcon;
    Handle<Node> m_ScenarioIcon;
    Handle<Node> m_ScenarioSelectIcon;
    Handle<Node> m_LockIcon;
    Handle<Node> m_StarRoot;
    std::vector<Handle<Node>> m_StarImages;
    Handle<Node> m_GuideQuestMark;
    std::vector<Handle<CUIItemThumbnailSlot>> m_FirstRewardSlots;
    Handle<Node> m_OpenEffect;
    Handle<Node> m_FarmingTargetRoot;
    Handle<CUIItemThumbnailSlot> m_FarmingTargetSlot;
    Handle<Node> m_LimitObject;
    Handle<Text> m_LimitText;

    REFLECT(CUIAdventureSpotItem, m_NumberBG, m_NumberText, m_NormalIcon, m_NormalSelectIcon, m_ScenarioIcon,
            m_ScenarioSelectIcon, m_LockIcon, m_StarRoot, m_StarImages, Optional(m_GuideQuestMark), m_FirstRewardSlots,
            m_OpenEffect, m_FarmingTargetRoot, m_FarmingTargetSlot, m_LimitObject, m_LimitText, OnClickSpot)
};

/// The map of one area of the old chronicle: its dungeons as spots on a map that scrolls sideways, the switch to its
/// twin of the other difficulty, and the area's star rewards. A spot's panel leads to the team window.
class CUIAdventureMap : public CUIWindow {
public:
    void Open(int dungeonID, std::function<void(int areaID)> onClose);
    void PreEntrance(Row<CDungeonTemplet> dungeon);
    void Entrance(DUNGEON_PLAY_MODE playMode, Row<CDungeonTemplet> dungeon);
    /// An event chapter's header over its area: the bonus heroes and, in an event area, the chapter's top bar.
    void SetEventDungeonInfo(int eventDungeonChapterID);

    void OnClickSpotItem(Handle<CUIAdventureSpotItem> spot);
    void OnClickDifficulty(int index);
    void OnClickHardDisableButton();
    void OnClickAreaStarReward();
    /// The research shop, from the research button of a normal or hard area.
    void OnClickSupportSurveyShop();
    void UpdateAreaStarRewardRedDot();

    /// The area at the same place among the areas of the other difficulty of its season; 0 for none.
    static int ConvertAreaID(int areaID);
    /// Switching to hard needs an open dungeon in the hard area.
    static bool EnableChangeAreaGroup(AREA_GROUP_TYPE group, int areaID, bool showMessage);

    int AreaID() const { return m_nAreaID; }
    Handle<CUIAdventureSpotItem> SelectedSpot() const { return m_SelectSpotItem; }

    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override { return {}; }
    bool OnTopSubMenuBackStep() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void SetTopMenu();
    void SelectOnOpen();
    void EnterSelected();
    void ChekOpenSupportSurveryShop();
    Routine CoPlayOpenEffect(Handle<CUIAdventureSpotItem> spot);
    void UnlockInput();

    std::vector<Handle<CUIAdventureSpotItem>> m_SpotItems;
    Handle<CUIAdventureSpotItem> m_SelectSpotItem;
    int m_nDungeonID = 0;
    int m_nAreaID = 0;
    Row<CAreaTemplet> m_AreaTemplet;
    std::function<void(int)> m_OnClose;
    AREA_GROUP_TYPE m_CurrentAreaGroupType = AREA_GROUP_TYPE::AGT_NORMAL;
    /// Where the area's star reward button stands, in a normal or hard area and in an event area.
    Vec2 m_AreaPos{170, 122};
    Vec2 m_EventAreaPos{620, 56};
    std::vector<Handle<CUIToggle>> m_DifficultyToggles;
    bool m_InputLocked = false;

    Handle<RectTransform> m_ContentRect;
    Handle<Node> m_AreaStarRewardRedDot;
    Handle<RectTransform> m_AreaStarRewardButton;
    Handle<CUIAdventureDungeonInfoItem> m_DungeonInfoItem;
    Handle<CUIAdventureAreaStarRewardPopup> m_StarRewardPopup;
    Handle<CUIAdventureAreaStarRewardSection> m_StarRewardSection;
    Handle<CUIToggleGroup> m_DifficultyToggleGroup;
    Handle<Node> m_HardDisableButton;
    Handle<CUIAdventureBg> m_AdventureBg;
    Handle<CUISupportSurveyBtn> m_SupportSurveyBtn;
    Handle<CUIEventCharacterBonusInfo> m_EventBonusInfo;
    /// The area's reward marker, placed on one of two anchors: one for a normal or hard area, one for an event area.
    Handle<Node> m_AreaRewardObject;
    Handle<Node> m_AreaRewardNormalAnchor;
    Handle<Node> m_AreaRewardEventAnchor;

    REFLECT(CUIAdventureMap, m_SpotItems, m_ContentRect, m_AreaStarRewardRedDot, m_DungeonInfoItem, m_StarRewardPopup,
            m_StarRewardSection, m_DifficultyToggleGroup, m_HardDisableButton, Optional(m_AdventureBg),
            Optional(m_SupportSurveyBtn), Optional(m_AreaStarRewardButton), Optional(m_EventBonusInfo),
            Optional(m_AreaRewardObject), Optional(m_AreaRewardNormalAnchor), Optional(m_AreaRewardEventAnchor),
            m_AreaPos, m_EventAreaPos, OnClickSpotItem, OnClickHardDisableButton, OnClickAreaStarReward,
            OnClickSupportSurveyShop)
};
