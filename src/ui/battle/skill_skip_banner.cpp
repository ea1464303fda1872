/*
 * Shows a skipped skill as a banner that hides itself again after SHOW_SECONDS. OnCreated fills
 * the colour tables, and Open turns the character's element into a single index that picks the
 * effect, the gradients, the decoration textures and the tints. GetIllust keeps the portraits it
 * has made in a list, while m_Illust marks the one on show. Open reads the tables, so OnCreated
 * has to run first.
 */
#include "ui/battle/skill_skip_banner.h"

#include "assets/resource_manager.h"
#include "data/battle/battle_tables.h"
#include "data/battle/skill_records.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/text_colors.h"

// The banner of a skipped skill.

void CUITextGradient2::SetKeys(Color start, Color end) {
    m_Color1 = start;
    m_Color2 = end;
    // A graphic builds its mesh again when it is marked dirty; without the mark the new colours
    // could wait for some other change before they show. The keys are stored even when the node
    // has no graphic.
    if (const Handle<Graphic> graphic = GetComponent<Graphic>()) graphic->SetVerticesDirty();
}

void CUIHudSkillSkipPopup::OnCreated() {
    using CUtilUI::HexToColor;
    // Earth, water, fire, light and dark.
    m_BGGradientColorSettings = {{{HexToColor(0x104641FF), HexToColor(0x5EC0B9FF)},
                                  {HexToColor(0x1B233AFF), HexToColor(0x5F7AC4FF)},
                                  {HexToColor(0x44112CFF), HexToColor(0xC95A78FF)},
                                  {HexToColor(0x3D2A1BFF), HexToColor(0xEEC693FF)},
                                  {HexToColor(0x25234DFF), HexToColor(0xA26ECEFF)}}};
    m_SymbolGradientColorSettings = {{{HexToColor(0x00937FFF), HexToColor(0x9FEED8FF)},
                                      {HexToColor(0x2B4C9FFF), HexToColor(0xA9C1FFFF)},
                                      {HexToColor(0xC8434EFF), HexToColor(0xFAA7C0FF)},
                                      {HexToColor(0xE2B756FF), HexToColor(0xE7DEBFFF)},
                                      {HexToColor(0x7F3ED1FF), HexToColor(0xD5B8FCFF)}}};
    m_TintColorSettings = {HexToColor(0x7CDCD510), HexToColor(0x8D92D710), HexToColor(0xDB95A210),
                           HexToColor(0xD2C19010), HexToColor(0xD5B8FC10)};
}

void CUIHudSkillSkipPopup::Open(TEAM_TYPE team, int characterID, int skillID) {
    // The x scale is set outright, not multiplied, so a banner used for the enemy and then for the
    // user goes from -1 back to 1.
    const float mirror = team == TEAM_TYPE::USER ? 1.0f : -1.0f;
    for (const Handle<RectTransform>& rect : {m_RootRectTransform, m_TextRectTransform}) {
        const Vec3 scale = rect->GetNode()->LocalScale();
        rect->GetNode()->SetLocalScale({mirror, scale.y, scale.z});
    }
    CExtension::SetActiveAll(m_ElementEffects, false);
    GetNode()->SetActive(true);

    m_Illust = GetIllust(characterID);
    if (m_Illust) m_Illust->GetNode()->SetActive(true);
    const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    // The index stays within 0 to 4, the size of the colour tables: an element of 7 becomes 4, and
    // a character without a row uses 0.
    const size_t element = character ? std::min<size_t>(size_t(character->Element), 4) : 0;
    if (element < m_ElementEffects.size()) CExtension::SetActive(m_ElementEffects[element], true);

    if (const Row<CSkillTemplet> skill = BattleTables::Instance().GetSkillTemplet(skillID))
        m_SkillNameText->SetText(skill->SkipNameID.empty() ? GetML(skill->NameIDSymbol) : GetML(skill->SkipNameID));
    if (character)
        if (const Shared<Texture> race = CResourceManager::Instance()->GetTexture(
                "texture/CharacterRace", CExtension::GetRaceTextureName(character->Race)))
            m_RaceRawImage->SetTexture(race);

    // The banner may open again while it still shows. Without the kill, the first call's timer
    // would hide the second banner before its time was up.
    m_HideCall.Kill();
    m_HideCall = Tweens::DelayedCall(GetNode(), SHOW_SECONDS, Guard([this] { GetNode()->SetActive(false); }));

    m_BGGradient->SetKeys(m_BGGradientColorSettings[element].Start, m_BGGradientColorSettings[element].End);
    m_SymbolGradient->SetKeys(m_SymbolGradientColorSettings[element].Start, m_SymbolGradientColorSettings[element].End);
    for (const Handle<RawImage>& picture : m_DecoRawImages)
        if (picture && element < m_DecoTextures.size()) picture->SetTexture(m_DecoTextures[element]);
    for (const Handle<Image>& image : m_DecoImages)
        if (image) image->SetColor(m_TintColorSettings[element]);
}

Handle<CUIIllust> CUIHudSkillSkipPopup::GetIllust(int characterID) {
    // The last portrait goes dark before the search, even when the same character is asked for
    // again; Open lights the returned one.
    if (m_Illust) m_Illust->GetNode()->SetActive(false);
    for (const Handle<CUIIllust>& illust : m_IllustList)
        if (illust && illust->CharacterID == characterID) return illust;
    const Handle<CUIIllust> made =
        CUIIllust::GetIllist(nullptr, characterID, ILLUST_TYPE::SKILL_SKIP, m_CharacterCutInTransform);
    // A failed attempt is not stored, so the next request for that character tries again.
    if (made) m_IllustList.push_back(made);
    return made;
}
