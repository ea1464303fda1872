/*
 * Shows an item's current singularity option above the table of options for its subtype. Open
 * stores the item and OpenUI leads to OnOpen, which fills the texts and sets the list's height
 * from the one measured in OnAwake.
 */
#include "ui/singularity/singularity_options.h"

#include "data/dungeons/challenge_tables.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "player/items/item.h"
#include "player/items/item_option.h"
#include "ui/display/description_texts.h"

void CUISingularityOptionScrollCell::UpdateContent(const Row<CSingularityOptionPopUpTemplet>& row) {
    // An empty row leaves the cell's texts untouched.
    if (!row) return;
    m_EffectText->SetText(GetML(row->SingularityOptionPopUpString1));
    m_AreaText->SetText(GetML(row->SingularityOptionPopUpString2));
    // The figures stand as the table writes them.
    m_MinText->SetText(row->SingularityOptionPopUpValueMin);
    m_MaxText->SetText(row->SingularityOptionPopUpValueMax);
}

void CUISingularityOptionInfo::Open(Shared<CItem> item) {
    // Without an item the window does not open, which lets OnOpen read the item without a test.
    if (!item) return;
    m_Item = std::move(item);
    OpenUI();
}

void CUISingularityOptionInfo::OnAwake() {
    m_ScrollViewRect = RectTransform::Of(m_ScrollView->GetNode());
    // The layout is worked out at once, so that the height read next is the laid out one.
    RebuildLayoutNow(RectTransform::Of(GetNode()));
    m_DefaultScrollViewHeight = m_ScrollViewRect->Height();
}

void CUISingularityOptionInfo::OnOpen() {
    m_TitleText->SetText(GetML(CSystemString::EQUIP_ITEM_NAMES[m_Item->ItemSubType()]) +
                         GetML("SYS_SINGULAR_ENCHANT_15_OPTION"));
    const std::string now = m_Item->m_SingularityOption
                                ? CUtilUI::GetUniqueNameOptionDescReplaceText(*m_Item->m_SingularityOption).Desc
                                : GetML("SYS_EMPTY");
    m_NowOptionText->SetText(GetML("SYS_SINGULAR_RERALL_OPTION_02", now));

    const auto rows = ChallengeTables::Instance().GetSingularityOptionPopUpTemplets(m_Item->ItemSubType());
    m_ScrollView->SetData(std::vector<Row<CSingularityOptionPopUpTemplet>>(rows.begin(), rows.end()));
    // Only the first row's description is shown; without one the list takes its room.
    const bool described = !rows.empty() && !rows.front()->SingularityOptionPopUpString3.empty();
    m_DescRoot->SetActive(described);
    if (described) m_DescText->SetText(GetML(rows.front()->SingularityOptionPopUpString3));
    // Set from the template's height at each opening, so the extra room never adds up.
    const float height = m_DefaultScrollViewHeight + (described ? 0 : SCROLLVIEW_HEIGHT_OFFSET);
    // The layout element and the rectangle get the same height, so a layout group that reads the
    // element agrees with the rectangle. A measured height of 400 stays 400 with a description and
    // becomes 512 without one.
    const auto size = m_ScrollViewRect->GetNode()->GetOrAddComponent<LayoutElement>();
    size->SetMinHeight(height);
    size->SetPreferredHeight(height);
    m_ScrollViewRect->SetSizeDelta({m_ScrollViewRect->SizeDelta().x, height});
}
