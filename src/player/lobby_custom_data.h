#pragma once

#include "base/geometry.h"
#include "net/wire/lobby_records.h"

#include <array>

/// Where the lobby puts its characters unless the player has moved them.
struct LobbyCharacterDefaultData {
    Vec3 position1{0, 0, 0};
    Vec3 position2{0, 0, 0};
    Vec3 position3{0, 0, 0};
    float roation1 = 0;
    float roation2 = 0;
    float roation3 = 0;
    REFLECT(LobbyCharacterDefaultData, position1, position2, position3, roation1, roation2, roation3)

    Vec3 GetPosition(int slot) const { return slot == 0 ? position1 : slot == 1 ? position2 : position3; }
    float GetRotation(int slot) const { return slot == 0 ? roation1 : slot == 1 ? roation2 : roation3; }
};

/// What the lobby shows: up to three characters, a background and a music.
class CLobbyCustomData {
public:
    static constexpr int SlotCount = 3;

    CLobbyCustomData() { SetDefaultValue(); }
    explicit CLobbyCustomData(const WSLobbyCustomData& data) { ApplyData(data); }

    void SetDefaultValue();
    void SetChangeDefaultPosition(const LobbyCharacterDefaultData& placement);

    /// What the record lacks reads as 0.
    CLobbyCustomData& ApplyData(const WSLobbyCustomData& data);
    WSLobbyCustomData SaveWSData(int presetNumber) const;

    bool IsEnableEditChar(int slot) const { return slot >= 0 && slot < SlotCount && m_SelectCharIDs[slot] != 0; }
    int GetCurrentMemberCount() const;
    void PlayBGM() const;

    std::array<int, SlotCount> m_SelectCharIDs{};  ///< 0 is an empty slot.
    std::array<Vec3, SlotCount> m_CharacterMovePositions{};
    std::array<float, SlotCount> m_CharacterRotations{};  ///< Degrees about the vertical.
    int m_SelectBGOID = 0;
    int m_SelectBGMID = 0;
    int m_IsUse = 0;  ///< 1 for the preset in use.
};
