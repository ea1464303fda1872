/*
 * Shows the running event buffs as a row of icons, either for a content entry or in a tooltip.
 * Both classes pass their icon list to the shared Fill, which hides the old icons, reuses them in
 * order and clones the original when there are too few. The list grows and is never shortened, so
 * icons carry over from one call to the next.
 */
#include "ui/adventure/event_buff_icons.h"

#include "engine/template/clone.h"
#include "engine/ui/image.h"
#include "features/event_buffs/buff_system_manager.h"
#include "ui/thumbnails/common_sprites.h"

void EventBuffIcons::Fill(std::vector<Handle<Image>>& icons, const Handle<Image>& original, const Handle<Node>& parent,
                          const std::vector<EVENT_BUFF_TYPE>& types) {
    for (const auto& icon : icons)
        if (icon) icon->GetNode()->SetActive(false);
    for (size_t i = 0; i < types.size(); ++i) {
        if (i >= icons.size()) {
            const Handle<Node> copy = Clone(original->GetNode(), parent);
            // A failed copy is stored as null, so that later icons keep the index of their type.
            icons.push_back(copy ? copy->GetComponent<Image>() : nullptr);
        }
        const auto& icon = icons[i];
        if (!icon) continue;
        icon->GetNode()->SetActive(true);
        icon->SetSprite(CUICommonSprites::GetIcon(types[i]));
    }
}

void CUIEventBuffIconItem::SetData(const std::vector<EVENT_BUFF_TYPE>& types) {
    GetNode()->SetActive(!types.empty());
    // The original serves only as a template and stays hidden; Fill activates each copy itself.
    m_BuffIconImage->GetNode()->SetActive(false);
    EventBuffIcons::Fill(m_BuffIconList, m_BuffIconImage, m_IconParentTransform, types);
}

void CUIEventBuffIconTooltipItem::HideAll() {
    m_BuffIconObject->GetNode()->SetActive(false);
    for (const auto& icon : m_BuffIconImageList)
        if (icon) icon->GetNode()->SetActive(false);
}

void CUIEventBuffIconTooltipItem::Open(const std::vector<DUNGEON_MODE>& modes, int areaID) {
    HideAll();
    const auto types = CBuffSystemManager::Instance().GetEnableBuffTypes(modes, areaID);
    GetNode()->SetActive(!types.empty());
    if (!types.empty()) EventBuffIcons::Fill(m_BuffIconImageList, m_BuffIconObject, m_GridLayoutGroup, types);
}

void CUIEventBuffIconTooltipItem::OpenPVPHotTime() {
    // Unlike Open, this keeps the tooltip visible even when the buff is not running, just without
    // an icon.
    GetNode()->SetActive(true);
    HideAll();
    if (CBuffSystemManager::Instance().CheckEnableTimeByEventBuffType(EVENT_BUFF_TYPE::EBT_PVP_MEDAL_DROP))
        EventBuffIcons::Fill(m_BuffIconImageList, m_BuffIconObject, m_GridLayoutGroup,
                             {EVENT_BUFF_TYPE::EBT_PVP_MEDAL_DROP});
}
