#pragma once

#include "data/characters/character_records.h"
#include "data/characters/growth_records.h"
#include "data/record.h"
#include "engine/scene/component.h"

#include <string>

class CCharacterData;
struct CCharacterTemplet;
class ContentSizeFitter;
class RectTransform;
class Image;
class Text;

/// One transcendence step in a list: its star in the step's colour (empty while the hero is below it, when compared),
/// the star count with its plus signs, what it does to the hero's unique passive, and its health rate.
class CUICharacterTranscendentInfo : public Component {
public:
    virtual ~CUICharacterTranscendentInfo() = default;
    virtual void SetDataUICharacterTranscendent(const Row<CCharacterTranscendentTemplet>& step,
                                                const CCharacterData& character, bool compare);
    /// The same, for the long list of every step: a skill text taller than `MaxSkillTextHeight` keeps that height
    /// and shrinks its letters to fit.
    void SetDataUICharacterTranscendentTextResize(const Row<CCharacterTranscendentTemplet>& step,
                                                  const CCharacterData& character, bool compare);
    /// The archive's form, for a hero the player need not own: the star in the step's colour, its grade with the plus
    /// signs, and the record's own passive at the step's skill level. Nothing without the step or the record.
    void SetDataUIArchiveCharacterInfo(const Row<CCharacterTranscendentTemplet>& step,
                                       const Row<CCharacterTemplet>& character);
    /// Holds the skill text as it now reads to `MaxSkillTextHeight`, or lets it take its own height.
    void FitSkillText();

    static constexpr float MaxSkillTextHeight = 100;

    /// "+5%" for a rate of 50, in tenths of a percent.
    static std::string RateText(int rate);
    /// The star count and its plus signs, as "6++".
    static std::string StarCountText(const CCharacterTranscendentTemplet& step);
    /// The passive's description at the step's skill level; empty where the step changes no skill level.
    static std::string SkillText(const Row<CCharacterTranscendentTemplet>& step, const CCharacterData& character);
    /// The same read from the hero's record: its eighth skill is its unique passive.
    static std::string SkillText(const Row<CCharacterTranscendentTemplet>& step, const CCharacterTemplet& character);
    /// The grade as the archive names it, with the step's plus signs: "6-star++".
    static std::string GradeText(const CCharacterTranscendentTemplet& step);

protected:
    /// Rebuilt after each drawing: the step's own row and the list that holds it.
    void RebuildLayouts();

    Handle<RectTransform> m_rect;
    Handle<RectTransform> m_List;
    Handle<Image> m_StatIcon;
    Handle<Image> m_Star1;
    Handle<Text> m_StartCount1;
    Handle<Text> m_Desc1;
    Handle<Text> m_Desc2;
    /// Lets the skill text take its own height while it is measured; a step whose layout fits it has none.
    Handle<ContentSizeFitter> m_TextContentSizeFilter;

    REFLECT(CUICharacterTranscendentInfo, Optional(m_rect), Optional(m_List), Optional(m_StatIcon), m_Star1,
            m_StartCount1, m_Desc1, m_Desc2, Optional(m_TextContentSizeFilter))
};

/// The step that comes next, beside the rate the hero has now.
class CUICharacterTranscendentNextInfo : public CUICharacterTranscendentInfo {
public:
    void SetDataUICharacterTranscendentNext(const Row<CCharacterTranscendentTemplet>& current,
                                            const Row<CCharacterTranscendentTemplet>& next,
                                            const CCharacterData& character, bool compare);

private:
    Handle<Text> m_CurrentStat;

    REFLECT(CUICharacterTranscendentNextInfo, m_CurrentStat)
};
