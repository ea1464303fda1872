#pragma once

#include "data/modes/monad_gate_records.h"
#include "data/table.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CUIButton;
class CUICharacterThumbnail;
class CUIMonsterScrollViewV2;
class CUIMonsterSlotData;
class Image;
class RawImage;
class Text;

/// The enemies of a route's spawn, each of which opens its card at its own level when touched.
std::vector<Shared<CUIMonsterSlotData>> RouteMonsters(int spawnID);

/// One trait of a route: its icon in its colour and what it means.
class CUIMonadGateRouteInfo : public Behaviour {
public:
    void SetInfo(const std::string& icon, const std::string& key, Color color);

private:
    Handle<Image> m_Icon;
    Handle<Text> m_Desc;

    REFLECT(CUIMonadGateRouteInfo, m_Icon, m_Desc)
};

/// A route on the theme's map: its name, traits and picture, marked once it is done.
class CUIMonadGateRouteUI : public Behaviour {
public:
    void SetData(Row<CMonadGateRouteTemplet> route);
    void OnClickSelectRoute();
    void OnClickShowRouteinfo();

    std::function<void(Row<CMonadGateRouteTemplet>)> m_ShowRouteInfo;
    std::function<void(Row<CMonadGateRouteTemplet>)> m_SelectRoute;

private:
    Handle<Text> m_Title;
    Handle<RawImage> m_RouteImage;
    std::vector<Handle<Node>> m_RouteObj;
    std::vector<Handle<Image>> m_RouteInfo;
    Handle<RectTransform> m_Rect;
    Handle<Node> m_CompleteObj;
    Handle<CUIButton> m_Button;
    Row<CMonadGateRouteTemplet> m_data;

    REFLECT(CUIMonadGateRouteUI, m_Title, Optional(m_RouteImage), m_RouteObj, m_RouteInfo, m_Rect, m_CompleteObj,
            m_Button, OnClickSelectRoute, OnClickShowRouteinfo)
};

/// The routes of the started theme at its grade, on a map: the details of one, the weekly plays left, what the next
/// grade needs, and the weekly reset of every route. Picking a route goes on to the party.
class CUIMonadGateRouteSelectPopup : public CUIWindow {
public:
    void Open() { OpenUI(); }
    void SelectRoute(Row<CMonadGateRouteTemplet> route);
    void ShowRouteInfo(Row<CMonadGateRouteTemplet> route) { ShowRouteDetailUI(route); }
    void ShowRouteDetailUI(Row<CMonadGateRouteTemplet> route);
    void OnClickInitRoute();
    void OnClickCloseRouteInfo();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override { return "Monadgate"; }
    bool OnTopSubMenuBackStep() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void UpdateUI();
    Routine CoInitRoute();
    Routine CoGradeLevelUp();

    Handle<Text> m_GradeLevel;
    std::vector<Handle<CUIMonadGateRouteUI>> m_MonadGateRouteUI;
    Handle<Text> m_RouteInitCount;
    Handle<Text> m_RemainPlayCount;
    Handle<Text> m_NextGradePlayCount;
    Handle<CUIButton> m_RouteInitButton;
    Handle<Node> m_RouteResetButton;
    Handle<Node> m_RouteDetailInfoObj;
    Handle<Text> m_RouteName;
    std::vector<Handle<CUIMonadGateRouteInfo>> m_RouteInfos;
    Handle<CUIMonsterScrollViewV2> m_BossMonsterScrollView;
    std::vector<Handle<CUICharacterThumbnail>> m_BossSlots;  ///< The bosses show in the monster list instead.
    std::vector<Handle<CUICharacterThumbnail>> m_RecommandCharecterSlots;

    REFLECT(CUIMonadGateRouteSelectPopup, m_GradeLevel, m_MonadGateRouteUI, m_RouteInitCount, m_RemainPlayCount,
            m_NextGradePlayCount, m_RouteInitButton, m_RouteResetButton, m_RouteDetailInfoObj, m_RouteName,
            m_RouteInfos, m_BossMonsterScrollView, Optional(m_BossSlots), m_RecommandCharecterSlots, OnClickInitRoute,
            OnClickCloseRouteInfo)
};
