#pragma once

#include "base/reflect.h"
#include "data/enums/menu_enums.h"
#include "data/pvp/realtime_records.h"
#include "ui/framework/window.h"

class CUIRedDot;
class Image;
class Text;

/// One mode of the lobby of battles between players: the arena, a real-time league or the friendly battle.
class CUIPVPArenaItem : public Component {
public:
    /// Whether the tile is shown at all: its lock does not hide it and, for a league, it has a week to show.
    bool IsActiveItem() const;
    void Init();
    void OnClickEnter();

    MENU_STATE m_MenuState = MENU_STATE::PVP;
    PVP_REALTIME_LEAGUE_TYPE m_LeagueType{};

private:
    void InitUI();
    void InitPvp();
    void InitPvpRealTime(Row<CPVPRealTimeScheduleTemplet> row);
    void InItPvpFriend();
    /// Hides the tile when its lock says so; gives true then.
    bool CheckHideCondition(CONTENT_LOCK_TYPE type);
    /// Shows the locked look unless the lock is open; gives true when locked.
    bool CheckLockConditio(CONTENT_LOCK_TYPE type);
    void SetClosedDayUI();

    Handle<Node> m_RemainTimeObj;
    Handle<Node> m_InfoObj;
    Handle<Text> m_RemainTime;
    Handle<Image> m_Grade;
    Handle<Text> m_SeasonName;
    Handle<Text> m_PVPName;
    Handle<Text> m_LeagueName;
    Handle<Node> m_DimObj;
    Handle<Node> m_LockObj;
    Handle<Node> m_RedDot;
    Row<CPVPRealTimeScheduleTemplet> m_PVPRealTimeScheduleTemplet;

    REFLECT(CUIPVPArenaItem, m_MenuState, m_LeagueType, Optional(m_RemainTimeObj), Optional(m_InfoObj),
            Optional(m_RemainTime), Optional(m_Grade), Optional(m_SeasonName), m_PVPName, Optional(m_LeagueName),
            Optional(m_DimObj), Optional(m_LockObj), Optional(m_RedDot), OnClickEnter)
};

/// The lobby of battles between players: a row of tiles, one for each mode that is open to the player.
class CUIPvpLobby : public CUIWindow {
public:
    void Open() { OpenUI(); }
    void OnClickPenaltyInfo();
    void OnClickTestMatching();
    void OnClickTestMasters();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_PVP"; }

    /// Where a tile stands among `count` shown ones: 240 wide and 20 apart, centred.
    static float TileX(int index, int count) { return -(count * 240.f + (count - 1) * 20.f) / 2 + 120 + index * 260.f; }

protected:
    void OnOpen() override;

private:
    Routine CoShowTiles();

    std::vector<Handle<CUIPVPArenaItem>> m_PVPs;
    Handle<Node> m_TestButtons;

    REFLECT(CUIPvpLobby, m_PVPs, Optional(m_TestButtons), OnClickPenaltyInfo, OnClickTestMatching, OnClickTestMasters)
};
