#pragma once

#include "base/pointers.h"
#include "data/battle/skill_enums.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_behaviour.h"

#include <string>
#include <vector>

class CanvasGroup;
class CCharacterBattle;
class CSkill;
class CUIButton;
class CUISkillToolTip;
class CUIText;
class Image;

/// A skill's icon with its cool-down, unique resource, burst level and selection. The deck, the boss gauge and the
/// gauges of battles against players all use it; the latter two also show buffs with it.
class CHudSkillButton : public CanvasBehaviour {
public:
    void Initialize(CCharacterBattle* _Character, Shared<CSkill> _Skill);
    /// A buff shown as a skill that cannot be pressed, with a cool-down of its own.
    void InitializeCustomBuff(const std::string& _IconName, int _nMaxCool, int _nCool);
    /// `_nCool` counts up to `_nMaxCool`; the text counts down what is left.
    void SetCool(int _nCool, int _nMaxCool);
    void SetCoolColor(int _nCool, int _nMaxCool);
    void SetUniqueResource(int _nCount, int _nMaxCount);
    void SetUsable(bool _bOnOff);
    /// Once set, stays for the battle.
    void SetDisableRage() { IsDisableRage = true; }
    void OnOffSelectedEffect(bool _bOnOff, bool _IsBurst);
    void SetSkillBurstLevel(SKILL_TYPE _eBurstSkillType);
    void Release();

    void OnBtnClick();
    void OnBtnDoubleClick();
    /// Holding the button shows its skill's tooltip, from the deck or the boss gauge that shows it.
    void OnBtnLongPress();
    void OnBtnPointerUp();

    Handle<RectTransform> Rect() const { return RectTransform ? RectTransform : Handle<::RectTransform>(GetRect()); }
    const Shared<CSkill>& Skill() const { return m_Skill; }
    CCharacterBattle* Owner() const;

    Handle<::RectTransform> RectTransform;
    bool CanUse = false;
    bool IsPassive = false;
    bool IsDisableRage = false;

private:
    /// Puts the named skill icon on the button and its overlay; false when there is none.
    bool SetIcon(const std::string& iconName);
    /// The burst entry mark shows exactly for a burst entry skill.
    void ShowBurstIcon();
    bool TakesTaps() const { return CanUse && !IsPassive && !m_IsEnemyBoss; }

    Handle<CUIButton> m_Button;
    Handle<Image> m_CoolImage;
    Handle<CUIText> m_TextCool;
    Handle<CUIText> m_TextBurst;
    Color m_DisableColor = Color::Gray;
    bool m_IsEnemyBoss = false;
    Handle<Node> m_URObject;
    Handle<CUIText> m_UR;
    Handle<Node> m_BurstIcon;
    /// Shown while the skill is picked, and while it is picked for a burst.
    Handle<Node> m_SelectedEffect;
    Handle<Node> m_BurstEffect;
    Handle<Node> m_FusionActiveObject;
    Handle<Node> m_FusionPassiveObject;
    Shared<CSkill> m_Skill;
    Handle<CCharacterBattle> m_Owner;

    REFLECT(CHudSkillButton, Optional(RectTransform), m_Button, m_CoolImage, m_TextCool, m_TextBurst, m_DisableColor,
            m_IsEnemyBoss, m_URObject, m_UR, m_BurstIcon, m_SelectedEffect, m_BurstEffect, m_FusionActiveObject,
            m_FusionPassiveObject, OnBtnClick, OnBtnDoubleClick, OnBtnLongPress, OnBtnPointerUp)
};

/// The acting unit's skills at the bottom of the battle screen, with its action points and burst. A tap picks a
/// skill; a double tap also aims it where the automatic play would.
class CHudSkillDeckPanel : public CanvasBehaviour {
public:
    static CHudSkillDeckPanel* Instance() { return s_Instance.Get(); }

    void Initialize();
    void SetVisibleSkillButtons(bool _bVisible);
    void SetSkillButtons(CCharacterBattle* _Character);
    void OnSkillSelectButton(Handle<CHudSkillButton> _Button, bool _IsDoubleClick);
    /// The burst levels opened (true) or cancelled (false): the deck narrows to the burst entry skill, or widens.
    void OnSkillBurstButton(bool _IsBurst);
    Vec3 GetBurstEntryButtonPosition() const;
    void OnSkillBurstLevel(SKILL_TYPE _eBurstSkillType);
    void OpenToolTip(Handle<CHudSkillButton> _Button);
    void CloseToolTip();

    const std::vector<Handle<CHudSkillButton>>& SkillButtons() const { return m_SkillButtons; }

protected:
    void OnCreated() override;
    void OnDestroy() override;

private:
    /// The button whose index is the type of the acting unit's burst entry skill, if any.
    Handle<CHudSkillButton> BurstEntryButton() const;

    std::vector<Handle<CHudSkillButton>> m_SkillButtons;
    Handle<CUISkillToolTip> m_SkillToolTip;
    Handle<CanvasGroup> m_SkillToolTipCanvasGroup;
    /// The fade of the last close, which a press that comes before it has played out must stop.
    Tween m_ToolTipFade;

    static inline Handle<CHudSkillDeckPanel> s_Instance;

    REFLECT(CHudSkillDeckPanel, m_SkillButtons, m_SkillToolTip, m_SkillToolTipCanvasGroup, OpenToolTip, CloseToolTip)
};
