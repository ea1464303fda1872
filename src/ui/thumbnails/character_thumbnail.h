#pragma once

#include "data/characters/character_records.h"
#include "data/characters/character_type_enums.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/character_enums.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/controls/button_parts.h"

class CCharacterData;
class CUIDisplayCharacter;
class CUIFaceIcon;
struct CCharacterTemplet;
struct CDungeonTemplet;
enum class FACE_TYPE : int;

/// The portrait of a hero or a monster. Take one from `CUIManager::GetCharacterThumbnail` or `GetMonsterThumbnail`, or
/// put `<UICharacterThumbnail>` or `<UIMonsterThumbnail>` into a template.
///
/// Every fill resets the marks, so set them afterwards; without a record it leaves the portrait blank.
class CUICharacterThumbnail : public Component {
public:
    void SetData(const Shared<CCharacterData>& character);
    void SetData(const Shared<CUIDisplayCharacter>& character);
    void SetData(int templetID, int level, int star, int battlePower);
    void SetData(Row<CCharacterTemplet> templet, int costumeID, int fusionCharID, int level, int star, int battlePower);
    /// The look of the player's character or the supporter of that UID overrides the costume and the fusion.
    void SetData(int64_t uid, Row<CCharacterTemplet> templet, int costumeID, int fusionCharID, int level, int star,
                 int battlePower);
    void SetLongData(const Shared<CCharacterData>& character);
    void SetLongData(int64_t uid, Row<CCharacterTemplet> templet, int level, int star, int battlePower);

    void SetSupporter(bool show);
    void SetDim(bool show);
    void SetGrayBG(bool grey);
    void SetBossFrame(bool show);
    void SetUnusable(bool show);
    void SetNew(bool show);
    void SetBonus(bool show);
    void SetSelectModeImage(bool show);
    void SetRecommand(bool show);
    void SetCheck(bool show);
    void SetHiddenImage(bool show);
    bool IsHiddenImageShown() const;
    void SetFusionIcon(bool show);
    void SetBookMark(bool show);
    void SetBan(bool show);
    void SetAce(bool show);
    void SetLock(bool show);
    /// The frame that a locked hero of more than two basic stars wears.
    void SetLockRareFrame(bool show);
    void SetBlind(bool blind);
    void SetHiddenlabel(bool hidden, bool boss);
    /// Hides the class, the element and the monster's label.
    void SetOnlyIcon();
    /// Hides the stars, the class, the element and the level.
    void HideInfoUIs();
    void SetBGActive(int index);
    void SetMonsterBG(CHARACTER_TYPE type);
    void SetStar(int basicStar, int star, CHARACTER_TYPE type);

    void SetVisbleLevel(bool show);
    void SetLevelText(std::string_view level);
    void SetLevelColor(Color color);
    /// The level that the character has without the synchro's help.
    void SetDataSynchroDisabled(const CCharacterData& character);
    void SetEvolution(int stage);
    void SetEvolutionMoand(int stage);
    void SetEventBonusText(int rate);
    void SetNumber(bool show, int count);
    /// For both, -1 hides the box, and too few bar the character.
    void SetEnterCountText(int count);
    void SetAntiBodyText(int remaining, int needed);
    void SetAdditionalNameText(bool show, std::string_view text);
    /// Null clears the effect.
    void SetEffect(const Shared<CCharacterData>& character);
    void SetSynchroEffect();
    /// The mark of a hero that stands in the synchro room.
    void SetSynchro(bool show);

    void ShowNoneUI();
    virtual void Release();
    void Close();

    Handle<CUIColorController> m_ColorController;

private:
    struct Face {
        int CostumeID = 0;
        int FusionCharID = 0;
        FACE_TYPE Type;
        int64_t UID = 0;
    };

    void Fill(Row<CCharacterTemplet> templet, int level, int star, int battlePower, const Face& face,
              std::optional<CHARACTER_TYPE> ownType = {});
    /// The part of every fill that needs no record: texts, marks, stars and plates, but not the face.
    void SetData(const Symbol& nameKey, CHARACTER_CLASS_TYPE classType, CHARACTER_ELEMENT_TYPE element, int level,
                 uint8_t basicStar, int star, int battlePower, CHARACTER_TYPE type);
    void SetFaceIcon(const CCharacterTemplet& templet, const Face& face);
    void ShowNoEnter();
    bool ReplaceEffect(const std::string& name);

    Handle<Node> m_DefaultBG;
    Handle<Node> m_GrayBG;
    Handle<Node> m_StarObjRoot;
    std::vector<Handle<Image>> m_StarImage;
    std::vector<Handle<Node>> m_ClassObjs;    ///< From defender to priest.
    std::vector<Handle<Node>> m_ElementObjs;  ///< From earth to dark.
    Handle<Text> m_NameText;
    Handle<Text> m_LevelText;
    Handle<Text> m_BattlePowerText;
    Handle<Node> m_SelectLineImage;
    Handle<Node> m_FaceIconRect;
    Handle<Node> m_PieceObj;
    Handle<Text> m_PieceText;
    Handle<Node> m_BossImage;
    Handle<Node> m_HiddenImage;
    Handle<Node> m_HiddenBossImage;
    Handle<Node> m_FrameBossImage;
    Handle<Node> m_LockImage;
    Handle<Node> m_LockRareFrameImage;
    Handle<Node> m_DimImage;
    Handle<Node> m_BonusImage;
    Handle<Node> m_SupporterImage;
    Handle<Node> m_UnusablekImage;
    Handle<Node> m_NewImage;
    Handle<Node> m_RareFrameImage;
    Handle<Node> m_RecommandImage;
    std::vector<Handle<Node>> m_BGObjects;  ///< By basic star, or by a monster's rank.
    Handle<Node> m_EventBonusObj;
    Handle<Text> m_EventBonusText;
    Handle<Image> m_EvolutionIconImage;
    Handle<Node> m_SynchroObj;
    Handle<Node> m_EnterCountObj;
    Handle<Text> m_EnterCountText;
    Handle<Node> m_NoEnterObject;
    Handle<Node> m_AntiBodyObj;
    Handle<Text> m_AntiBodyText;
    Handle<Node> m_CheckObj;
    Handle<Node> m_HiddenEyeObj;
    Handle<Node> m_NumberObj;
    Handle<Text> m_NumberText;
    Handle<Text> m_AdditionalNameText;
    Handle<Node> m_EffectHolder;
    Handle<Node> m_FusionIconObj;
    Handle<Node> m_BookMark;
    Handle<Node> m_Ban;
    Handle<Node> m_Ace;

    std::string m_strLoadedIcon;
    Handle<CUIFaceIcon> m_FaceIcon;

    REFLECT(CUICharacterThumbnail, m_StarImage, m_ClassObjs, Required(m_ElementObjs), m_BGObjects, m_FaceIconRect,
            Optional(m_ColorController), Optional(m_DefaultBG), Optional(m_GrayBG), Optional(m_StarObjRoot),
            Optional(m_NameText), Optional(m_LevelText), Optional(m_BattlePowerText), Optional(m_SelectLineImage),
            Optional(m_PieceObj), Optional(m_PieceText), Optional(m_BossImage), Optional(m_HiddenImage),
            Optional(m_HiddenBossImage), Optional(m_FrameBossImage), Optional(m_LockImage),
            Optional(m_LockRareFrameImage), Optional(m_DimImage), Optional(m_BonusImage), Optional(m_SupporterImage),
            Optional(m_UnusablekImage), Optional(m_NewImage), Optional(m_RareFrameImage), Optional(m_RecommandImage),
            Optional(m_EventBonusObj), Optional(m_EventBonusText), Optional(m_EvolutionIconImage),
            Optional(m_SynchroObj), Optional(m_EnterCountObj), Optional(m_EnterCountText), Optional(m_NoEnterObject),
            Optional(m_AntiBodyObj), Optional(m_AntiBodyText), Optional(m_CheckObj), Optional(m_HiddenEyeObj),
            Optional(m_NumberObj), Optional(m_NumberText), Optional(m_AdditionalNameText), Optional(m_EffectHolder),
            Optional(m_FusionIconObj), Optional(m_BookMark), Optional(m_Ban), Optional(m_Ace))
};

namespace CExtension {

/// Releases a thumbnail that `CUIManager` handed out, and gives it back to the pool. Forget it afterwards.
void ReturnObject(Handle<CUICharacterThumbnail> thumbnail);
/// Shows the dungeon's first boss, if it has one.
void SetBossThumbnail(Handle<CUICharacterThumbnail> thumbnail, Row<CDungeonTemplet> dungeon);

}  // namespace CExtension
