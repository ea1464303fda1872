#pragma once

#include "data/enums/character_enums.h"
#include "data/enums/shop_enums.h"
#include "features/progression/missions/mission_data.h"

/// The faction that a new player has joined, with its missions and packages: `CPlayer::RureziSupportors()`. A logout
/// keeps the side; the next user information sets it again.
class CRureziSupporters {
public:
    /// How long the lobby's icon stays after the last mission.
    static constexpr int MISSION_CLEAR_DISPLAY_DAYS = 3;

    bool IsSelectedType() const;
    PRODUCT_CATEGORY CurrentProductCategory() const;

    /// The account is old enough.
    bool IsOpenCondtionDay() const;
    bool IsEnableSelect() const;

    bool IsNoti() const { return IsEnableSelect() || IsMissisionNoti() || IsShopNoti(); }
    bool IsMissisionNoti() const;
    bool IsShopNoti() const;
    bool IsShowLobbyIcon() const;

    /// True for only the first caller of a day, on the whole device, who finds the choice open.
    bool IsShowPopup();

    /// The mission group that the player has reached.
    int ClearMissionGroupID() const;

    /// Counts today's login for that group, if nothing has been counted yet.
    void CheckLogin();

    CHARACTER_ELEMENT_TYPE Type{};  ///< CET_LIGHT or CET_DARK once chosen.

private:
    // Without a faction these are the dark side's.
    MissionTasks FactionMissions() const;
    MissionTasks CompleteMissions() const;
};
