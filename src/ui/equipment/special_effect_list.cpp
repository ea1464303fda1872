/*
 * Draws one row of the special effects list, an icon and a label, where the label depends on
 * whether the entry is a unique option or a set bonus.
 */
#include "ui/equipment/special_effect_list.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/text.h"

std::string CItemManageSpecialEffectData::Label() const {
    const std::string name = GetML(m_strNameID);
    if (m_nSetOptionCount == 0) return name;
    return Format("{0} {1}{2}", name, m_nSetOptionCount, GetML("SYS_EQUIPMENT_SET"));
}

void CUIItemManageSpecialEffectScrollCell::UpdateContent(const CItemManageSpecialEffectData& entry) {
    // Cells are reused, so both parts are written anew for each entry.
    if (m_IconImage)
        m_IconImage->SetSprite(
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, entry.m_strIconName));
    if (m_EffectNameText) m_EffectNameText->SetText(entry.Label());
}
