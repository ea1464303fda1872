#pragma once

#include "data/enums/character_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/framework/window_result.h"

#include <vector>

class CCharacterData;
class CUIButton;
class CUICharacterStatText;
class CTweenGroupPlayer;
class Image;
class RectTransform;
class Text;

/// What an evolution came to, over the evolution window: the steps before and after, the battle power and the stats
/// that the steps between them raised. It holds input until its reveal has played.
class CUICharacterEvolutionResult : public Behaviour, public IWindowResult<> {
public:
    Shared<WindowResult<>> SetData(const Shared<CCharacterData>& before, const Shared<CCharacterData>& after);
    void Close();
    void OnButtonOK() { Close(); }
    bool IsShown() const { return GetNode()->IsActive(); }

    /// The stats that the hero's evolution records past `before` up to `after` name, each once, in table order.
    static std::vector<STAT_TYPE> ChangedStats(int characterID, int before, int after);

protected:
    void OnDisable() override;

private:
    Routine CoPresent(int afterLevel);

    bool m_bOpen = false;
    Handle<CUIButton> m_ConfirmButton;
    Handle<Node> m_StatObj;
    Handle<CUICharacterStatText> m_BattlePowerText;
    std::vector<Handle<CUICharacterStatText>> m_StatTexts;
    /// Plays "Result", the reveal.
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Image> m_EvolutionImage;
    Handle<Image> m_BeforeEvolutionImage;
    Handle<Image> m_AfterEvolutionImage;
    Handle<Text> m_BeforeEvolutionText;
    Handle<Text> m_AfterEvolutionText;
    Handle<RectTransform> m_ContentRect;

    REFLECT(CUICharacterEvolutionResult, m_ConfirmButton, m_StatObj, m_BattlePowerText, m_StatTexts,
            Optional(m_TweenGroupPlayer), m_EvolutionImage, m_BeforeEvolutionImage, m_AfterEvolutionImage,
            m_BeforeEvolutionText, m_AfterEvolutionText, Optional(m_ContentRect), OnButtonOK)
};
