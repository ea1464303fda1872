#pragma once

#include "base/pointers.h"
#include "engine/ui/canvas_behaviour.h"

#include <vector>

class CanvasGroup;
class CCharacterBattle;
class CPointerDownUpHandler;
class CSkill;
class CUIBuffToolTip;
class CUISkillToolTip;
class CUIText;
class Image;

/// One row of the status board: a unit's portrait, how full its turn is, its HP and action points, its skills and its
/// buffs.
class CHudStatusBoardUnit : public CanvasBehaviour {
public:
    void SetData(const CCharacterBattle* unit);
    void Release();

    void OnBtnLongPressSkill(Shared<CSkill> skill);
    void OnBtnUpSkill();
    void OnBtnLongPressBuff(int _BuffToolTipID);
    void OnBtnUpBuff();

private:
    void SetSkills(const CCharacterBattle* unit);
    void SetBuffs(const CCharacterBattle* unit);

    Handle<Image> m_ImageFrame;
    Handle<Image> m_ImageOnTurnUser;
    Handle<Image> m_ImageOnTurnEnemy;
    Handle<CUIText> m_ActionGaugeText;
    Handle<Image> m_HPImage;
    Handle<Image> m_BPImage;
    std::vector<Handle<CPointerDownUpHandler>> m_SkillDownUpHandlers;
    std::vector<Handle<CUIText>> m_SkillCoolTexts;
    std::vector<Handle<CPointerDownUpHandler>> m_BuffDownUpHandlers;
    std::vector<Handle<CUIText>> m_BuffTurnCountTexts;
    /// The row's buff tooltip.
    Handle<CUIBuffToolTip> m_BuffToolTip;

    REFLECT(CHudStatusBoardUnit, m_ImageFrame, Optional(m_ImageOnTurnUser), Optional(m_ImageOnTurnEnemy),
            m_ActionGaugeText, m_HPImage, m_BPImage, m_SkillDownUpHandlers, m_SkillCoolTexts, m_BuffDownUpHandlers,
            m_BuffTurnCountTexts, m_BuffToolTip)
};

/// The living units in the order in which they will act, a row each, over the battle display.
class CHudStatusBoard : public CanvasBehaviour {
public:
    void Open();
    void OnBtnClose();
    void Release();
    void OpenSkillToolTip(Shared<CSkill> skill);
    void CloseSkillToolTip();

    /// The units in the order that `Open` lists them.
    static std::vector<const CCharacterBattle*> ActingOrder();

protected:
    void OnAppPause(bool paused) override;

private:
    std::vector<Handle<CHudStatusBoardUnit>> m_StatusBoardUnits;
    Handle<CUISkillToolTip> m_SkillToolTip;
    Handle<CanvasGroup> m_SkillToolTipCanvasGroup;

    REFLECT(CHudStatusBoard, m_StatusBoardUnits, m_SkillToolTip, m_SkillToolTipCanvasGroup, OnBtnClose)
};
