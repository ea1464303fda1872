#pragma once

#include <functional>

#include "base/pointers.h"
#include "data/characters/character_records.h"
#include "engine/assets/assets.h"
#include "engine/ui/rect_transform.h"

class CCharacterData;
class CUIColorController;
class Image;
class Sprite;
struct CCharacterTemplet;

REFLECT_ENUM(FACE_TYPE, int, THUMBNAIL, TURN, INGAME_SKILL, INGAME_ULTIMATESKILL, ULTIMATESKILL, PIECE, LONGTHUMBNAIL,
             EQUIP, LOBBY, CUTIN, CHAIN, RECRUIT, PVP_REALTIME_SMALL, PVP_REALTIME_LARGE, BREAK_PIECE)

REFLECT_ENUM(ILLUST_TYPE, int, SKILL_SKIP, VIEW_VERTICAL, VIEW_HORIZONTAL, VIEW_RECURIT_RESULT_LIST,
             VIEW_RECURIT_SELECT)

/// A character's face, from the pooled template `FI_<id>`. Each look-up takes the icon that the holder has now, if any,
/// and gives the one to keep: the same, in its present kind, if it shows that face already; null if there is none.
///
///     m_Face = CUIFaceIcon::GetFaceIcon(m_Face, characterID, FACE_TYPE::THUMBNAIL, m_FaceRoot);
class CUIFaceIcon : public Component {
public:
    using Icon = Handle<CUIFaceIcon>;
    using Parent = Handle<RectTransform>;
    using Callback = std::function<void(Icon)>;

    /// In the costume that the character wears.
    static Icon GetFaceIconModelCheck(Icon current, const CCharacterData& character, FACE_TYPE type, Parent parent);
    static Icon GetFaceIconByModelID(Icon current, int modelID, FACE_TYPE type, Parent parent);
    static Icon GetFaceIcon(Icon current, int characterID, FACE_TYPE type, Parent parent);
    static Icon GetFaceIcon(Icon current, Row<CCharacterTemplet> character, FACE_TYPE type, Parent parent);

    /// These don't call back when the holder is to keep what it has.
    static void GetAsyncFaceIcon(Icon current, int characterID, FACE_TYPE type, Parent parent, Callback callback);
    static void GetAsyncFaceIcon(Icon current, Row<CCharacterTemplet> character, FACE_TYPE type, Parent parent,
                                 Callback callback);

    /// Puts the holder's icon, if it has one, back into the pool, and clears the handle.
    static void Return(Icon& icon);

    /// Makes ready, a face a frame, the faces that the hero lists show first, so that opening one does not decode
    /// them: the player's heroes in what they wear, then the others. For a screen that waits on the player.
    static void PrepareHeroFaces();

    void SetType(FACE_TYPE type);
    void SetColor(float grey);
    void SetAlpha(float alpha);

    /// The name of the template that it was made from.
    std::string m_strLoadedIcon;

private:
    static Icon Replace(Icon current, const std::string& name, FACE_TYPE type, Parent parent);

    // One node may serve several kinds.
    Handle<Node> m_Thumbnail, m_Turn, m_IngameSkill, m_IngameUltimateSkill, m_UltimateSkill, m_Piece, m_LongThumbnail,
        m_Equip, m_Lobby, m_CutIn, m_Chain, m_Recruit, m_PVPRealtimeSmall, m_PVPRealtimeLarge, m_BreakPiece;
    Handle<CUIColorController> m_ColorController;
    /// The face and the bust, each put on its image when a kind first shows that image.
    Handle<Image> m_FaceImage, m_BustImage;
    Asset<Sprite> m_FaceSprite, m_BustSprite;

    REFLECT(CUIFaceIcon, m_Thumbnail, Optional(m_Turn), Optional(m_IngameSkill), Optional(m_IngameUltimateSkill),
            Optional(m_UltimateSkill), Optional(m_Piece), Optional(m_LongThumbnail), Optional(m_Equip),
            Optional(m_Lobby), Optional(m_CutIn), Optional(m_Chain), Optional(m_Recruit), Optional(m_PVPRealtimeSmall),
            Optional(m_PVPRealtimeLarge), Optional(m_BreakPiece), Optional(m_ColorController), Optional(m_FaceImage),
            Optional(m_BustImage), Optional(m_FaceSprite), Optional(m_BustSprite))
};

namespace CExtension {

/// Gives a face icon back to its pool. Forget it afterwards.
void ReturnObject(Handle<CUIFaceIcon> icon);

}  // namespace CExtension

/// A character's full picture, from the template `illust_<id>`. It is large, and so never pooled.
class CUIIllust : public Component {
public:
    /// Gives the illustration to keep in place of `current`; null if the character has none.
    static Handle<CUIIllust> GetIllist(Handle<CUIIllust> current, int characterID, ILLUST_TYPE type,
                                       Handle<RectTransform> parent);

    void SetType(ILLUST_TYPE type);
    /// Adds the character's offset to the present place, so call it once.
    void SetRealPVPCharacter(Row<CCharacterTemplet> character, bool left, bool draft);
    /// Whether the clips above it cut the shown view.
    void SetMask(bool masked);

    /// `Release` also frees the assets that nothing uses any more.
    void Release();
    void ReleaseOnly();

    int CharacterID = 0;

    /// The room that the full-screen view gives the picture, upright and across, and where it stands in it.
    Vec2 m_VerticalContentSize{720, 720};
    Vec2 m_VerticalPosition{0, 0};
    Vec2 m_HorizontalContentSize{720, 720};
    Vec2 m_HorizontalPosition{0, 0};

private:
    std::array<Handle<Node>, 5> Views() const;

    Handle<Node> m_SkillSkip, m_ViewVertical, m_ViewHorizontal, m_ViewRecuritResultList, m_ViewRecuritSelect;

    REFLECT(CUIIllust, Optional(m_SkillSkip), Optional(m_ViewVertical), Optional(m_ViewHorizontal),
            Optional(m_ViewRecuritResultList), Optional(m_ViewRecuritSelect), Optional(m_VerticalContentSize),
            Optional(m_VerticalPosition), Optional(m_HorizontalContentSize), Optional(m_HorizontalPosition))
};
