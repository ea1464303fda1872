#pragma once

#include "base/pointers.h"
#include "data/enums/item_kind_enums.h"
#include "data/items/item_records.h"
#include "engine/scene/routine.h"
#include "player/lobby_custom_data.h"

struct CLobbyCustomResourceTemplet;

/// The player's lobby set-ups, and the backgrounds, music and figures that they own: `CPlayer::LobbyCustom()`.
class CLobbyCustom {
public:
    static constexpr int PresetCount = 5;

    void SetLobbyCustomData(const std::vector<WSLobbyCustomData>& presets, std::vector<int> figures,
                            std::vector<int> resources);

    void AddResource(int id);
    void AddFigure(int id);
    bool HasFigure(int id) const;
    /// Something was gained that the player has not seen.
    bool IsNoti() const { return !m_LobbyResourceNewList.empty() || !m_LobbyFigureNewList.empty(); }

    /// Makes sure that the set-up in use shows somebody.
    void InitData();
    int GetNowLobbyPresetIndex() const;
    static bool IsSameAs(const Shared<CLobbyCustomData>& a, const Shared<CLobbyCustomData>& b,
                         float tolerance = 0.0001f);

    /// The background record of the set-up in use; null without a set-up or for an unknown background.
    Row<CLobbyCustomResourceTemplet> SelectedBackground() const;
    // The kind of the background in use.
    bool HasSideStoryLobby() const { return HasBackground(LobbyCustomResourceType::LRT_SIDESTORY); }
    bool HasSpecialLobby() const { return HasBackground(LobbyCustomResourceType::LRT_SPECIAL); }
    bool HasEventLobby() const { return HasBackground(LobbyCustomResourceType::LRT_EVENT); }
    bool HasStoryLobby() const { return HasBackground(LobbyCustomResourceType::LRT_STORY); }
    bool IsOpenEventBG(int areaID) const;

    /// Makes sure that some set-up is in use.
    Routine CheckLobbyCustomDataTemp();
    Routine SetRandomRobbyPreset();
    /// Puts a preset in use and tells the server; a failed save leaves the choice in place.
    Routine LoadPreset(int slot);

    void Release() { *this = {}; }

    std::array<Shared<CLobbyCustomData>, PresetCount> m_LobbyCustomDataPresets;  ///< Null is an empty slot.
    Shared<CLobbyCustomData> m_LobbyCustomDataTemp;                              ///< The one in use.
    std::vector<Shared<CLobbyCustomData>> m_TempLobbyCustomDataPresets;          ///< Copies being edited.
    bool m_bChangePreset = false;                                                ///< The lobby has started once.
    std::vector<int> m_LobbyFigureList;
    std::vector<int> m_LobbyResourceList;
    std::vector<int> m_LobbyResourceNewList;
    std::vector<int> m_LobbyFigureNewList;

private:
    bool HasBackground(LobbyCustomResourceType type) const;
    bool HasPreset() const;
};
