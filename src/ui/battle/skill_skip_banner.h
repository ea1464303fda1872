#pragma once

#include "battle/rules/team_type.h"
#include "data/enums/character_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"
#include "ui/controls/text_gradient.h"

#include <array>
#include <vector>

class CUIIllust;
class Image;
class RawImage;
class RectTransform;
class Text;
class Texture;

/// A gradient of two colour keys, at its start and its end.
class CUITextGradient2 : public CUITextGradient {
public:
    void SetKeys(Color start, Color end);

    REFLECT(CUITextGradient2)
};

/// The short banner that stands in for a skill's cut scene while skill animations are skipped: the character, the
/// skill's name and the colours of its element, mirrored for the enemy.
class CUIHudSkillSkipPopup : public Behaviour {
public:
    static constexpr float SHOW_SECONDS = 1.25f;

    void Open(TEAM_TYPE team, int characterID, int skillID);
    /// Made on first use; the battle asks for every unit's while it loads.
    Handle<CUIIllust> GetIllust(int characterID);

protected:
    void OnCreated() override;

private:
    struct GradientColors {
        Color Start, End;
    };

    Handle<RectTransform> m_RootRectTransform;
    Handle<RectTransform> m_TextRectTransform;
    Handle<RectTransform> m_CharacterCutInTransform;
    Handle<RawImage> m_RaceRawImage;
    Handle<Text> m_SkillNameText;
    Handle<CUITextGradient2> m_BGGradient;
    Handle<CUITextGradient2> m_SymbolGradient;
    std::vector<Handle<RawImage>> m_DecoRawImages;
    std::vector<Shared<Texture>> m_DecoTextures;  ///< By element.
    std::vector<Handle<Image>> m_DecoImages;
    std::vector<Handle<Node>> m_ElementEffects;  ///< By element.
    std::vector<Handle<CUIIllust>> m_IllustList;
    Handle<CUIIllust> m_Illust;
    std::array<GradientColors, 5> m_BGGradientColorSettings{};
    std::array<GradientColors, 5> m_SymbolGradientColorSettings{};
    std::array<Color, 5> m_TintColorSettings{};
    Tween m_HideCall;

    REFLECT(CUIHudSkillSkipPopup, m_RootRectTransform, m_TextRectTransform, m_CharacterCutInTransform, m_RaceRawImage,
            m_SkillNameText, m_BGGradient, m_SymbolGradient, m_DecoRawImages, m_DecoTextures, m_DecoImages,
            m_ElementEffects)
};
