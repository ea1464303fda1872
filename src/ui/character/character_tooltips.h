#pragma once

#include "base/geometry.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "data/characters/character_type_enums.h"
#include "data/enums/character_enums.h"
#include "engine/scene/behaviour.h"

#include <string>
#include <vector>

class RectTransform;

class CCharacterData;
class RawImage;
class Text;

/// The text of a hero's element: its long name, and what the account's elemental main node of that element adds.
class CUIElementToolTip : public Behaviour {
public:
    void SetData(const CCharacterData& character);

private:
    Handle<Text> m_Text;
    REFLECT(CUIElementToolTip, m_Text)
};

/// The passive of a hero's class, and what the account's main node of that class adds.
class CUIBPToolTip : public Behaviour {
public:
    void SetData(const CCharacterData& character);
    static std::string ClassPassiveKey(CHARACTER_CLASS_TYPE type);

private:
    Handle<Text> m_Text;
    REFLECT(CUIBPToolTip, m_Text)
};

/// The name, the description and the picture of a hero's sub class; no sub class hides it.
class CUISubClassToolTip : public Behaviour {
public:
    void SetData(CHARACTER_SUB_CLASS_TYPE type);
    /// Gives the picture back; hiding the tooltip does it too.
    void Relese();

protected:
    void OnDisable() override { Relese(); }

private:
    Handle<Text> m_TextTitle;
    Handle<Text> m_TextDesc;
    /// The sub class's picture, loaded only when it shows another.
    Handle<RawImage> m_StatInfoImage;
    REFLECT(CUISubClassToolTip, m_TextTitle, m_TextDesc, Optional(m_StatInfoImage))
};

/// The stat bonuses that a hero's affinity gestures grant: the buffs of its first gesture whose buffs are known.
class CUICharacterAffinityInfoToolTip : public Behaviour {
public:
    void ShowToolTip(int characterID);

private:
    std::vector<Handle<Text>> m_StatNameTexts;
    std::vector<Handle<Text>> m_StatValueTexts;
    REFLECT(CUICharacterAffinityInfoToolTip, m_StatNameTexts, m_StatValueTexts)
};

/// The name and the description of one stat, kept above the bottom of the screen.
class CUIStatToolTip : public Behaviour {
public:
    /// A stat that has no description keeps the texts it had.
    void SetData(STAT_TYPE type);

    static constexpr float SCREEN_BOTTOM_PADDING = 10.0f;

protected:
    /// The place that the template gives it is the one each showing starts from.
    void OnCreated() override;

private:
    void AdjustPositionToFitScreen();

    Handle<Text> m_NameText;
    Handle<Text> m_DescText;
    Handle<RectTransform> m_RectTransform;
    Vec3 m_DefaultLocalPosition{0};
    bool m_IsDefaultPositionSaved = false;
    REFLECT(CUIStatToolTip, m_NameText, m_DescText)
};
