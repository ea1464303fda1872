#pragma once

#include "data/characters/growth_records.h"
#include "data/record.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <vector>

class CCharacterData;
class CUIButton;
class CUICharacterStatText;
class Image;
class Text;

/// Raises a hero's transcendence star by one, paid with its own pieces and gold: the stars now and next, what the
/// next star changes, and its cost. A hero without a next row stands at its highest star.
class CUICharacterTranscendent : public CUIWindow {
public:
    void Open(int64_t characterUID);

    void OnClickConfirm();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    /// The row after the hero's present one; none at the highest star.
    static Row<CCharacterTranscendentTemplet> NextStep(const CCharacterData& character);
    /// Whether the player can pay for the next star now; with `showMessages` the first reason why not is shown.
    static bool IsTranscendentable(const CCharacterData& character, bool showMessages);

protected:
    void OnOpen() override;

private:
    void SetCharacterData();
    Routine CoTranscend();

    Handle<Text> m_NameText;
    Handle<Text> m_NickNameText;
    Handle<Node> m_MaxTranscendentText;
    Handle<Node> m_AfterStarObj;
    std::vector<Handle<Image>> m_BeforeStarImages;
    std::vector<Handle<Image>> m_AfterStarImages;
    Handle<Text> m_BeforePlusText;
    Handle<Text> m_AfterPlusText;
    Handle<CUICharacterStatText> m_BattlePowerText;
    std::vector<Handle<CUICharacterStatText>> m_StatTexts;
    Handle<Node> m_CostRoot;
    Handle<Text> m_PieceText;
    Handle<Text> m_GoldText;
    Handle<CUIButton> m_ConfirmButton;
    int64_t m_nUID = 0;

    REFLECT(CUICharacterTranscendent, m_NameText, m_NickNameText, m_MaxTranscendentText, m_AfterStarObj,
            m_BeforeStarImages, m_AfterStarImages, m_BeforePlusText, m_AfterPlusText, m_BattlePowerText, m_StatTexts,
            m_CostRoot, m_PieceText, m_GoldText, m_ConfirmButton, OnClickConfirm)
};
