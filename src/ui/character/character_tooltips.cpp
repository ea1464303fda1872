/*
 * Fills the hero tooltips with localized text for element, class passive, sub class, affinity
 * bonuses and single stats. Callers hand over the data and the tooltip rewrites its labels in
 * place, so one instance can serve one hero after another. Two of the tooltips keep something
 * between calls. The sub class one holds a texture borrowed from the resource manager, which has
 * to be returned before another replaces it. The stat one remembers the place it was created at
 * and starts from it whenever it is moved clear of the screen's bottom edge.
 */
#include "ui/character/character_tooltips.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "data/battle/level_indexes.h"
#include "data/characters/trust_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/node_helpers.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "ui/display/stat_texts.h"

#include <map>

using CExtension::SetActive;

// --- CUIElementToolTip

void CUIElementToolTip::SetData(const CCharacterData& character) {
    // The awakening text is joined straight on, so a gap or line break between the two parts has
    // to come from the texts themselves.
    m_Text->SetText(GetML(CSystemString::CHARACTER_ELEMENT_LONGNAMES[character.Element()]) +
                    character.GetAwakeningMainNodeText(AWAKENING_APPLYING_TYPE::AAT_ELEMENTAL));
}

// --- CUIBPToolTip

std::string CUIBPToolTip::ClassPassiveKey(CHARACTER_CLASS_TYPE type) {
    // A class outside these five yields an empty key, which SetData takes as having no passive
    // text.
    switch (type) {
        case CHARACTER_CLASS_TYPE::CCT_DEFENDER: return "SYS_CLASS_PASSIVE_DEFENDER";
        case CHARACTER_CLASS_TYPE::CCT_ATTACKER: return "SYS_CLASS_PASSIVE_ATTACKER";
        case CHARACTER_CLASS_TYPE::CCT_RANGER: return "SYS_CLASS_PASSIVE_RANGER";
        case CHARACTER_CLASS_TYPE::CCT_MAGE: return "SYS_CLASS_PASSIVE_MAGE";
        case CHARACTER_CLASS_TYPE::CCT_PRIEST: return "SYS_CLASS_PASSIVE_PRIEST";
        default: return {};
    }
}

void CUIBPToolTip::SetData(const CCharacterData& character) {
    const std::string key = ClassPassiveKey(character.Class());
    // An empty key is not looked up; the label then holds just the awakening part.
    m_Text->SetText((key.empty() ? std::string() : GetML(key)) +
                    character.GetAwakeningMainNodeText(AWAKENING_APPLYING_TYPE::AAT_CLASS));
}

// --- CUISubClassToolTip

void CUISubClassToolTip::SetData(CHARACTER_SUB_CLASS_TYPE type) {
    // The enum name forms both text keys and the picture name, so a type without a name is hidden
    // like NONE.
    if (type == CHARACTER_SUB_CLASS_TYPE::NONE || EnumName(type).empty()) return GetNode()->SetActive(false);
    GetNode()->SetActive(true);
    const std::string name = EnumName(type);
    m_TextTitle->SetText(GetML("SYS_CLASS_NAME_" + name));
    m_TextDesc->SetText(GetML("SYS_CLASS_INFO_" + name));
    // The image is an optional part of the template; without it the texts alone are updated.
    if (!m_StatInfoImage) return;
    const std::string picture = "T_Sub_Class_" + name;
    const Shared<Texture>& shown = m_StatInfoImage->GetTexture();
    // Showing the same sub class again keeps the loaded texture and saves a return and a reload.
    if (shown && shown->Name() == picture) return;
    // The old texture goes back before the new one is set, because the image holds the only handle
    // this class has to it.
    Relese();
    m_StatInfoImage->SetTexture(CResourceManager::Instance()->GetTexture(BundleNames::Tex_SubClass, picture));
}

// Clearing the image after the return makes a second call do nothing, so a Relese followed by the
// one in OnDisable gives the texture back once.
void CUISubClassToolTip::Relese() {
    if (!m_StatInfoImage || !m_StatInfoImage->GetTexture()) return;
    CResourceManager::Instance()->ReturnTexture(m_StatInfoImage->GetTexture());
    m_StatInfoImage->SetTexture(nullptr);
}

// --- CUICharacterAffinityInfoToolTip

void CUICharacterAffinityInfoToolTip::ShowToolTip(int characterID) {
    GetNode()->SetActive(true);
    std::vector<Row<CBuffTemplet>> buffs;
    for (const auto& gesture : TrustTables::Instance().GetEmotionConnectTempletListByCharacterID(characterID)) {
        // Tested before a gesture is read, so the first gesture with a known buff supplies the
        // whole list. If the first gesture has just empty or unknown IDs and the second has two
        // known buffs, those two are shown and a third gesture is not looked at.
        if (!buffs.empty()) break;
        for (const std::string& buffID : gesture->BuffIDList) {
            if (buffID.empty()) continue;
            if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(buffID, 1)) buffs.push_back(buff);
        }
    }
    // Every label is switched off first, since this hero may have fewer buffs than the one shown
    // before.
    CExtension::SetActiveAll(m_StatNameTexts, false);
    CExtension::SetActiveAll(m_StatValueTexts, false);
    // Names and values are bounded separately because the two label lists may differ in length;
    // buffs beyond a list's end get no label there.
    for (size_t i = 0; i < buffs.size(); ++i) {
        if (i < m_StatNameTexts.size()) {
            SetActive(m_StatNameTexts[i], true);
            m_StatNameTexts[i]->SetText(GetML(CSystemString::STAT_TYPE_NAMES[buffs[i]->StatType]));
        }
        if (i < m_StatValueTexts.size()) {
            SetActive(m_StatValueTexts[i], true);
            m_StatValueTexts[i]->SetText(CUtilUI::GetStatBuffValue(buffs[i], true));
        }
    }
}

// --- CUIStatToolTip

namespace {
struct StatToolTipKeys {
    const char* Name;
    const char* Desc;
};

// Built once, on the first call. The keys are spelled out since they follow no single pattern:
// some descriptions start with SYS_DESC_, others with SYS_STAT_DESC_.
const std::map<STAT_TYPE, StatToolTipKeys>& StatToolTipTexts() {
    static const std::map<STAT_TYPE, StatToolTipKeys> texts = {
        {STAT_TYPE::ST_HP, {"SYS_STAT_HP", "SYS_DESC_HP"}},
        {STAT_TYPE::ST_SPEED, {"SYS_STAT_SPEED", "SYS_DESC_SPEED"}},
        {STAT_TYPE::ST_ATK, {"SYS_STAT_ATK", "SYS_DESC_ATK"}},
        {STAT_TYPE::ST_DEF, {"SYS_STAT_DEF", "SYS_DESC_DEF"}},
        {STAT_TYPE::ST_DMG_REDUCE_RATE, {"SYS_STAT_DMG_REDUCE_RATE", "SYS_STAT_DESC_DMG_REDUCE_RATE"}},
        {STAT_TYPE::ST_CRITICAL_RATE, {"SYS_STAT_CRITICAL_RATE", "SYS_DESC_CRITICAL_RATE"}},
        {STAT_TYPE::ST_CRITICAL_DMG_RATE, {"SYS_STAT_CRITICAL_DMG_RATE", "SYS_DESC_CRITICAL_DMG_RATE"}},
        {STAT_TYPE::ST_PIERCE_POWER_RATE, {"SYS_STAT_PIERCE_POWER_RATE", "SYS_STAT_DESC_PIERCE_POWER_RATE"}},
        {STAT_TYPE::ST_ACCURACY, {"SYS_STAT_ACCURACY", "SYS_DESC_ACCURACY"}},
        {STAT_TYPE::ST_AVOID, {"SYS_STAT_AVOID", "SYS_DESC_AVOID"}},
        {STAT_TYPE::ST_BUFF_CHANCE, {"SYS_STAT_BUFF_CHANCE", "SYS_DESC_BUFF_CHANCE"}},
        {STAT_TYPE::ST_BUFF_RESIST, {"SYS_STAT_BUFF_RESIST", "SYS_DESC_BUFF_RESIST"}},
        {STAT_TYPE::ST_DMG_BOOST, {"SYS_STAT_DMG_BOOST", "SYS_STAT_DESC_DMG_BOOST"}},
        {STAT_TYPE::ST_E_CRI_DMG_REDUCE, {"SYS_STAT_E_CRI_DMG_REDUCE", "SYS_STAT_DESC_E_CRI_DMG_REDUCE"}},
    };
    return texts;
}
}  // namespace

void CUIStatToolTip::SetData(STAT_TYPE type) {
    if (const auto found = StatToolTipTexts().find(type); found != StatToolTipTexts().end()) {
        m_NameText->SetText(GetML(found->second.Name));
        m_DescText->SetText(GetML(found->second.Desc));
    }
    // Runs after the texts are set, as the layout is measured with them.
    AdjustPositionToFitScreen();
}

void CUIStatToolTip::OnCreated() {
    m_RectTransform = GetNode()->GetRect();
    m_DefaultLocalPosition = GetNode()->LocalPosition();
    // Marks the saved place as real, because a zero vector could also be a genuine position.
    m_IsDefaultPositionSaved = true;
}

void CUIStatToolTip::AdjustPositionToFitScreen() {
    const Handle<RectTransform> rect = m_RectTransform;
    if (!rect) return;
    // Going back to the saved place first keeps the lifts of earlier showings from adding up.
    if (m_IsDefaultPositionSaved) GetNode()->SetLocalPosition(m_DefaultLocalPosition);
    RebuildLayoutNow(rect);
    const float bottom = rect->ScreenRect().y;
    // With a padding of 10, a lower edge at 4 is raised by 6 and one at -30 by 40; at 10 or above
    // the tooltip stays put.
    if (bottom < SCREEN_BOTTOM_PADDING)
        GetNode()->SetLocalPosition(GetNode()->LocalPosition() + Vec3(0, SCREEN_BOTTOM_PADDING - bottom, 0));
}
