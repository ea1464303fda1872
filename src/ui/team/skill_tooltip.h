#pragma once

#include "data/battle/buff_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

#include <string>
#include <vector>

class CCharacterBattle;
class CCharacterData;
class CSkill;
class CUISkillToolTip;
class CUIContentSizeFitter;
class Image;
class RectTransform;
class ScrollRect;
class Text;

/// One buff of a skill: its icon, name and description, coloured as a buff, a debuff or one that nothing stops.
class CUIBuffToolTip : public Behaviour {
public:
    void SetData(int buffToolTipID);
    void Release();
    Handle<RectTransform> Rect() const;

    Handle<Image> m_BgImage;
    Handle<Image> m_IconImage;
    Handle<Text> m_NameText;
    Handle<Text> m_DescText;
    Handle<RectTransform> m_RectTransform;  ///< Its own, taken when it is made.

protected:
    void OnCreated() override;
    void OnDisable() override { Release(); }

    REFLECT(CUIBuffToolTip, m_BgImage, Optional(m_IconImage), m_NameText, m_DescText)
};

/// What a boss is immune to, a line each.
class CUIBuffImmuneToolTip : public Behaviour {
public:
    void SetData(const std::vector<int>& buffToolTipIDs);

    std::vector<Handle<Node>> m_LineObjects;
    std::vector<Handle<Image>> m_IconImages;
    std::vector<Handle<Text>> m_NameTexts;

    REFLECT(CUIBuffImmuneToolTip, m_LineObjects, m_IconImages, m_NameTexts)
};

/// The header of a skill: icon, name, level, and its action-point, cooldown and weak-gauge lines.
class CUISkillInfoGroup : public Behaviour {
public:
    void SetData(Shared<CSkill> skill);
    /// The held skill button shows the linked tooltip in its simple form, and letting go hides it.
    void OnClickSkillButton();
    void OnReleaseSkillButton();
    void ShowRedDot();
    void Release();

    /// The lines of a skill, as the header writes them.
    struct Lines {
        std::string Info, SpWp, Turn;
        bool ShowSpWp = false, ShowTurn = false;
    };
    static Lines LinesOf(const CSkill& skill);

    Handle<Image> m_SkillImage;
    Handle<Text> m_NameText;
    Handle<Text> m_LevelText;
    Handle<Node> m_LevelTextBG;
    Handle<Text> m_InfoText;
    Handle<Text> m_SpWpText;
    Handle<Text> m_TurnText;
    Handle<Text> m_StartTurnText;
    Handle<CUISkillToolTip> m_SkillToolTip;
    Shared<CSkill> Skill;
    Handle<Node> m_BurstIcon;
    Handle<Node> m_SynchroIcon;
    Handle<Node> m_RedDotIcon;
    Handle<RectTransform> m_Rect;  ///< Its own, taken when it is made.

protected:
    void OnCreated() override;

    REFLECT(CUISkillInfoGroup, Optional(m_SkillImage), Optional(m_NameText), Optional(m_LevelText),
            Optional(m_LevelTextBG), Optional(m_InfoText), Optional(m_SpWpText), Optional(m_TurnText),
            Optional(m_StartTurnText), Optional(m_SkillToolTip), Optional(m_BurstIcon), Optional(m_SynchroIcon),
            Optional(m_RedDotIcon), OnClickSkillButton, OnReleaseSkillButton)
};

/// A skill explained: its header, the description with its numbers, the levels of enchantment or of burst, and the
/// buffs it gives. The custom form explains things that are not skills, such as the arena's penalty.
class CUISkillToolTip : public Behaviour {
public:
    static constexpr float MAX_HEIGHT_ADDITIONAL_INFO = 300.0f;
    static constexpr float BASE_SKILLDESC_HEIGHT = 185.0f;

    void SetData(Shared<CSkill> skill, bool simple);
    void SetDataCustomBuff(const std::string& iconName, const std::string& name, const std::string& description,
                           int level, int cool, bool showTurn);
    void OnAdditionalInfoButtonUp();
    void OnAdditionalInfoButtonDown();
    void ShowEnchantInfo();
    void ShowBurstInfo();
    /// What the size fitter reports once the description is laid out.
    void OnSizeChanged(float height);
    void Release();

    Handle<RectTransform> m_RectTransform;
    Handle<CUISkillInfoGroup> m_SkillInfoGroup;
    Handle<Text> m_SkillDescription;
    /// The header and the description, which report their height as they change.
    Handle<CUIContentSizeFitter> m_SizeFitter;
    Handle<RectTransform> m_SkillDescriptionParentRect;
    Handle<ScrollRect> m_SkillDescriptionScrollRect;
    Handle<Node> m_AdditionalInfoObject;
    Handle<Node> m_BurstToolTipButton;
    Handle<Image> m_SubTitleBGImage;
    Handle<RectTransform> m_EnchantTransform;
    Handle<Node> m_EnchantUpButton;
    Handle<Text> m_EnchantLevelDescriptionTitle;
    std::vector<Handle<Text>> m_EnchantLevelTexts;
    std::vector<Handle<Text>> m_EnchantLevelDescriptions;
    Handle<ScrollRect> m_EnchantScrollRect;
    Handle<RectTransform> m_BurstTransform;
    Handle<Node> m_BurstDownButton;
    Handle<Text> m_BurstLevelDescriptionTitle;
    std::vector<Handle<Text>> m_BurstLevelTexts;
    std::vector<Handle<Text>> m_BurstLevelDescriptions;
    std::vector<Handle<Text>> m_BurstRequireAPTexts;
    Handle<ScrollRect> m_BurstScrollRect;
    Handle<RectTransform> m_AdditionalInfoRect;
    Handle<RectTransform> m_BuffToolTipTransform;
    std::vector<Handle<CUIBuffToolTip>> m_BuffToolTips;
    bool UseControlSize = false;
    bool IsBurst = false;
    Tween m_EnchantTween;
    Tween m_BurstTween;

protected:
    void OnCreated() override;

private:
    /// The buff list opens towards the middle of the screen.
    void PlaceBuffPanel();
    void Slide(float enchantY, float burstY);
    float AdditionalHeight() const;
    Handle<RectTransform> SizeFitterRect() const;
    /// The description's own height, wrapped at its width.
    float DescriptionHeight() const;
    static Routine InitPosScrollRect(Handle<CUISkillToolTip> self);

    REFLECT(CUISkillToolTip, m_SkillInfoGroup, m_SkillDescription, Optional(m_SizeFitter),
            Optional(m_SkillDescriptionParentRect), Optional(m_SkillDescriptionScrollRect), m_AdditionalInfoObject,
            Optional(m_BurstToolTipButton), Optional(m_SubTitleBGImage), m_EnchantTransform,
            Optional(m_EnchantUpButton), m_EnchantLevelDescriptionTitle, m_EnchantLevelTexts,
            m_EnchantLevelDescriptions, Optional(m_EnchantScrollRect), m_BurstTransform, Optional(m_BurstDownButton),
            m_BurstLevelDescriptionTitle, m_BurstLevelTexts, m_BurstLevelDescriptions, Optional(m_BurstRequireAPTexts),
            Optional(m_BurstScrollRect), m_AdditionalInfoRect, Optional(m_BuffToolTipTransform), m_BuffToolTips,
            OnAdditionalInfoButtonUp, OnAdditionalInfoButtonDown)
};

/// Whether one member's chain buff works from its place in the chain.
class CUIChainDetailInfoListItem : public Behaviour {
public:
    void SetData(const Shared<CCharacterData>& character, int position);
    static bool CheckBuffAndChainPosition(BUFF_CREATE_TYPE type, int position);

    Handle<Text> m_EnableTypeText;
    Handle<Text> m_DisableTypeText;
    Handle<Image> m_CharacterImage;
    Handle<Text> m_DescText;
    Handle<Text> m_WGText;

    REFLECT(CUIChainDetailInfoListItem, m_EnableTypeText, m_DisableTypeText, Optional(m_CharacterImage), m_DescText,
            Optional(m_WGText))
};

class CUIChainDetailInfoItem : public Behaviour {
public:
    /// The team's units in chain order; row i is unit i.
    void SetData(const std::vector<Handle<CCharacterBattle>>& units);

    std::vector<Handle<CUIChainDetailInfoListItem>> m_DetailInfoListItems;

    REFLECT(CUIChainDetailInfoItem, m_DetailInfoListItems)
};
