/*
 * Shows a player's picture by turning IDs from several sources into one model ID and one frame ID.
 * The SetData overloads narrow down to SetDataByModelID, which sets the frame sprite and then the
 * face icon. The icon is borrowed from CUIFaceIcon and must be returned, so m_FaceIconStr
 * remembers which one is held, and Release has to clear both together.
 */
#include "ui/thumbnails/user_frame.h"

#include "assets/resource_manager.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "features/guild/guild_info.h"
#include "foundation/debug.h"
#include "net/wire/account_records.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/item_names.h"
#include "ui/framework/ui_manager.h"

// Picks the look in the order costume, fusion, base character. With character 10, fusion 20 and
// costume 5, it is costume 5's model for 20; without the costume, 20's own model; without both,
// 10's.
void CUIUserFrameItem::SetData(int characterID, int costumeID, int fusionCharID, int frameID) {
    if (costumeID != 0) {
        const Row<CCostumeTemplet> costume = CharacterTables::Instance().GetCostumeTemplet(costumeID);
        if (costume) SetDataByModelID(costume->GetModelNameID(fusionCharID != 0 ? fusionCharID : characterID), frameID);
        // A costume ID without a record ends here and does not fall back to the fusion or base
        // look.
        return;
    }
    if (fusionCharID != 0) {
        if (const Row<CCharacterTemplet> fusion = CharacterTables::Instance().GetCharacterTemplet(fusionCharID))
            SetData(fusion, frameID);
        return;
    }
    const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!character)
        return CDebug::LogWarning("characterTemplet is null.  _nCharacterID : " + std::to_string(characterID));
    SetData(character, frameID);
}

void CUIUserFrameItem::SetData(const WSUserProfileData& profile) {
    SetData(profile.FavoriteCharID, profile.CostumeID, profile.FusionCharID, profile.FrameID);
}

void CUIUserFrameItem::SetData(const CGuildMemberInfo& member) {
    SetData(member.FavoriteCharacterID, member.CostumeID, member.FusionCharID, member.FrameID);
}

void CUIUserFrameItem::SetData(Row<CCharacterTemplet> character, int frameID) {
    if (character) SetDataByModelID(character->ModelID, frameID);
}

// The 64-bit first argument selects this overload; a plain int is taken as a character ID instead.
// An unknown UID changes nothing.
void CUIUserFrameItem::SetData(int64_t characterUID, int frameID) {
    const Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    if (character) SetData(character->ID(), character->CostumeID, character->FusionCharID, frameID);
}

void CUIUserFrameItem::SetDataByModelID(int modelID, int frameID) {
    SetFrame(frameID);
    SetFaceIcon(CUtilUI::GetFaceIconName(modelID));
}

void CUIUserFrameItem::SetFrame(int frameID) {
    const Row<CFrameTemplet> frame = ItemTables::Instance().GetFrameTemplet(frameID);
    // Release disables the image, so it has to be enabled again on reuse. A frame ID without a
    // record gets the default frame.
    m_FrameImage->SetEnabled(true);
    m_FrameImage->SetSprite(CResourceManager::Instance()->GetSprite(
        RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_CHARACTER, frame ? frame->ImageName : "CT_Account_Frame_Default"));
}

void CUIUserFrameItem::SetFaceIcon(const std::string& name) {
    // The same face is not fetched twice. This holds only while the stored name matches the held
    // icon.
    if (name == m_FaceIconStr) return;
    m_FaceIconStr = name;
    CUIFaceIcon::Return(m_FaceIcon);
    m_FaceIcon = CUIManager::GetFaceIcon(name, FACE_TYPE::LOBBY, m_FaceIconParentTransfrom, {0, 0});
}

// Clearing the name matters: otherwise showing the same face again would return early in
// SetFaceIcon and leave the picture without an icon.
void CUIUserFrameItem::Release() {
    m_FaceIconStr.clear();
    if (m_FaceIcon) m_FaceIcon->SetColor(1);
    CUIFaceIcon::Return(m_FaceIcon);
    m_FrameImage->SetEnabled(false);
}
