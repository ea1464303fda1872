/*
 * Fills the lent-character entry of a list from one of two sources. A server record supplies the
 * fields directly, while the player's own entry is looked up in the inventory by UID. Level and
 * model are then derived on demand from the experience and ids that were stored.
 */
#include "player/characters/supporter_data.h"

#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "engine/log.h"
#include "net/wire/friend_records.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"

CSupporterData& CSupporterData::Set(const WSSupporterData& data) {
    UserUID = data.UserUID;
    CharUID = data.CharUID;
    CharID = data.CharID;
    CostumeID = data.CostumeID;
    FusionCharID = data.FusionCharID;
    Exp = data.Exp;
    TransStar = data.TransStar;
    BattlePower = data.BattlePower;
    LevelMaxStep = data.LevelMaxStep;
    // A new record may bring other equipment, so it has to be fetched again.
    IsInitItem = false;

    const auto character = CharacterTables::Instance().GetCharacterTemplet(CharID);
    Type = character ? character->Element : CHARACTER_ELEMENT_TYPE::CET_NONE;
    return *this;
}

CSupporterData& CSupporterData::Set(const WSMySupporterData& data) {
    UserUID = CPlayer::UserUID();
    // Text that is no number becomes UID 0.
    CharUID = ParseInt64(data.CharUID).value_or(0);

    if (const auto character = CPlayer::CharacterInventory().GetCharacter(CharUID)) {
        CharID = character->ID();
        Exp = character->Exp();
        TransStar = character->Star();
        BattlePower = character->BattlePower();
        Type = character->Element();
        LevelMaxStep = character->LevelMaxStep();
    }
    return *this;
}

uint8_t CSupporterData::Level() const {
    // 0 marks a level not yet worked out, so this const method fills the mutable field once.
    if (m_nLevel == 0) m_nLevel = uint8_t(GrowthTables::Instance().GetCharacterLevel(Exp));
    return m_nLevel;
}

int CSupporterData::GetModelID() const {
    const int id = FusionCharID != 0 ? FusionCharID : CharID;
    // An unknown costume falls through to the character's own model.
    if (const auto costume = CostumeID != 0 ? CharacterTables::Instance().GetCostumeTemplet(CostumeID) : nullptr) {
        return costume->GetModelNameID(id);
    }
    if (const auto character = CharacterTables::Instance().GetCharacterTemplet(id)) return character->ModelID;

    Log::Error("invalid {} :{}", FusionCharID != 0 ? "FusionCharID" : "CharID", id);
    return 0;
}
