#pragma once

#include "data/characters/character_records.h"
#include "engine/ui/image.h"

class CGuildMemberInfo;
class CUIFaceIcon;
struct CCharacterTemplet;
struct WSUserProfileData;

/// A player's picture: their favourite character inside their frame. It stays as it is if a record is missing.
class CUIUserFrameItem : public Component {
public:
    void SetData(int characterID, int costumeID, int fusionCharID, int frameID);
    void SetData(int characterID, int frameID) { SetData(characterID, 0, 0, frameID); }
    void SetData(const WSUserProfileData& profile);
    void SetData(const CGuildMemberInfo& member);
    void SetData(Row<CCharacterTemplet> character, int frameID);
    /// One of the player's own characters, as it is dressed.
    void SetData(int64_t characterUID, int frameID);
    void SetDataByModelID(int modelID, int frameID);

    void SetFrame(int frameID);
    void SetFaceIcon(const std::string& name);
    void Release();

private:
    Handle<Node> m_FaceIconParentTransfrom;
    Handle<Image> m_FrameImage;
    Handle<CUIFaceIcon> m_FaceIcon;
    std::string m_FaceIconStr;

    REFLECT(CUIUserFrameItem, m_FaceIconParentTransfrom, m_FrameImage)
};
