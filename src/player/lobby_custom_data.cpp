/*
 * Converts one lobby set-up between the server's flat lists and the character slots, and fills in
 * a default one. ApplyData and SaveWSData mirror each other, so a change to the layout of one must
 * be made in both. Positions travel as text and rotations as whole numbers, which means that
 * saving and reading back drops the fraction of a rotation.
 */
#include "player/lobby_custom_data.h"

#include "assets/sound_manager.h"
#include "base/numeric.h"
#include "data/items/item_tables.h"
#include "foundation/conversions.h"
#include "foundation/text_setters.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "scenes/lobby_scene.h"

namespace {

// Two characters are preferred, in this order; failing them, the first in the inventory's
// collection is taken. The result is 0 if the player has no characters.
int DefaultLobbyCharacterID() {
    const CCharacterInventory& characters = CPlayer::CharacterInventory();
    for (const int id : {2000103, 2000009}) {
        if (characters.GetCharacterByID(id)) return id;
    }
    return characters.Datas.empty() ? 0 : characters.Datas.begin()->second->ID();
}

}  // namespace

void CLobbyCustomData::SetDefaultValue() {
    // The default places are the lobby scene's; without it there is no default to take.
    const auto lobby = CLobbyScene::Instance();
    if (!lobby) return;
    // An id of 0 skips the assignment, so the earlier selection stays; in the list itself, 0 is an
    // empty slot.
    if (const int id = DefaultLobbyCharacterID()) m_SelectCharIDs = {id, 0, 0};
    SetChangeDefaultPosition(lobby->GetDefaultPosition(1));
    m_IsUse = 0;
    m_SelectBGOID = 1;
    m_SelectBGMID = 101;
}

void CLobbyCustomData::SetChangeDefaultPosition(const LobbyCharacterDefaultData& placement) {
    for (int slot = 0; slot < SlotCount; ++slot) {
        m_CharacterMovePositions[slot] = placement.GetPosition(slot);
        m_CharacterRotations[slot] = placement.GetRotation(slot);
    }
}

CLobbyCustomData& CLobbyCustomData::ApplyData(const WSLobbyCustomData& data) {
    // The lists may be shorter than the slots need. A resized copy fills the gaps with 0 or empty
    // text and cuts off what is too much, so the loops can index freely.
    WSLobbyCustomData whole = data;
    whole.CharIDs.resize(SlotCount);
    whole.CharacterMovePositions.resize(SlotCount * 3);
    whole.CharacterRotations.resize(SlotCount);

    for (int slot = 0; slot < SlotCount; ++slot) {
        m_SelectCharIDs[slot] = whole.CharIDs[slot];
        m_CharacterRotations[slot] = float(whole.CharacterRotations[slot]);
        for (int axis = 0; axis < 3; ++axis) {
            m_CharacterMovePositions[slot][axis] =
                CExtension::ParseFloat(whole.CharacterMovePositions[slot * 3 + axis]);
        }
    }
    m_SelectBGOID = data.SelectBGID;
    m_SelectBGMID = data.SelectBGMID;
    m_IsUse = data.IsUse;
    return *this;
}

// A set-up does not know its own number, so the caller supplies it, counted from 1.
WSLobbyCustomData CLobbyCustomData::SaveWSData(int presetNumber) const {
    WSLobbyCustomData data;
    data.Num = presetNumber;
    data.SelectBGID = m_SelectBGOID;
    data.SelectBGMID = m_SelectBGMID;
    data.IsUse = m_IsUse;
    for (int slot = 0; slot < SlotCount; ++slot) {
        data.CharIDs.push_back(m_SelectCharIDs[slot]);
        // The fraction is cut off, not rounded: 90.7 is saved as 90.
        data.CharacterRotations.push_back(TruncateToInt(m_CharacterRotations[slot]));
        for (int axis = 0; axis < 3; ++axis) {
            data.CharacterMovePositions.push_back(CExtension::ToString(m_CharacterMovePositions[slot][axis], 6));
        }
    }
    return data;
}

// Slots with an id of 0 are empty, so a selection of {id, 0, 0} counts as 1.
int CLobbyCustomData::GetCurrentMemberCount() const { return SlotCount - int(std::ranges::count(m_SelectCharIDs, 0)); }

void CLobbyCustomData::PlayBGM() const {
    // An id without a record starts nothing, and whatever is playing is left alone.
    if (const auto music = ItemTables::Instance().GetLobbyCustomResourceTemplet(m_SelectBGMID)) {
        CSoundManager::Instance()->PlayBGM(music->ResourceFile);
    }
}
