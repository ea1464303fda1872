/*
 * Picks which running event buffs get a card and lays out each card, including the dungeon mode
 * labels that flow over its rows. On opening, BuildEntries wraps each chosen buff in a group of
 * its own, and UpdateContent later reads that buff back with CurrentEventBuff to fill a cell. The
 * labels come from LabelledModes and are set down one after another by PlaceLabel, which carries a
 * row and a label position from call to call. Wrapping depends on measured widths, so rows and
 * labels must be active and laid out before they are compared.
 */
#include "ui/lobby/event_buff_popup.h"

#include "assets/sound_manager.h"
#include "data/dungeons/stage_tables.h"
#include "data/events/event_tables.h"
#include "engine/template/clone.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "ui/controls/tween_group.h"
#include "ui/display/dungeon_texts.h"
#include "ui/display/stat_texts.h"
#include "ui/display/time_texts.h"
#include "ui/thumbnails/common_sprites.h"

namespace {

using enum DUNGEON_MODE;

bool InFamily(DUNGEON_MODE mode, std::initializer_list<DUNGEON_MODE> family) {
    return std::ranges::find(family, mode) != family.end();
}

/// Modes of one family share a label.
int FamilyOf(DUNGEON_MODE mode) {
    if (InFamily(mode, {DM_GUILD_RAID_SUB_BOSS, DM_GUILD_RAID_MAIN_BOSS})) return 1;
    if (InFamily(mode, {DM_TOWER, DM_TOWER_HARD, DM_TOWER_ELEMENT, DM_TOWER_VERY_HARD})) return 2;
    if (InFamily(mode, {DM_EXPLORATION_NORMAL, DM_EXPLORATION_SPOT_BOSS, DM_EXPLORATION_MAIN_BOSS})) return 3;
    return 0;
}

/// The buff's own modes and those of the further stages of its group, each once, `DM_ALL` spelled out.
std::vector<DUNGEON_MODE> ModesOf(const CEventBuffData& buff, const Row<CBuffSystemTemplet>& record) {
    // Works on a copy, so the modes added below never reach the buff's own list.
    std::vector<DUNGEON_MODE> modes = buff.m_eDungeonModeList;
    if (record) {
        for (const auto& group : CBuffSystemManager::Instance().BuffGroupDatas()) {
            if (!group || group->GroupID() != record->GroupID) continue;
            const auto current = group->CurrentEventBuff();
            for (const auto& stage : group->GetBuffs()) {
                // Only stages of the same type as the group's current buff add their modes. The
                // buff itself is skipped because its modes are already in the list, and a group
                // without a current buff adds nothing.
                if (!current || stage->m_nBuffType != current->m_nBuffType || stage->m_nEventBuffID == record->ID)
                    continue;
                for (const DUNGEON_MODE mode : stage->m_eDungeonModeList)
                    if (std::ranges::count(modes, mode) == 0) modes.push_back(mode);
            }
            // Only the first group with a matching GroupID is read.
            break;
        }
    }
    // The result goes into a second list, so values put in for DM_ALL are not expanded again. They
    // are sorted by their number, which keeps the label order independent of the order in which
    // EnumValues returns them.
    std::vector<DUNGEON_MODE> spelled;
    for (const DUNGEON_MODE mode : modes) {
        if (mode != DM_ALL) {
            spelled.push_back(mode);
            continue;
        }
        std::vector<DUNGEON_MODE> all = EnumValues<DUNGEON_MODE>();
        std::ranges::sort(all, {}, [](DUNGEON_MODE value) { return int(value); });
        spelled.insert(spelled.end(), all.begin(), all.end());
    }
    return spelled;
}

}  // namespace

bool CUIEventBuffInfoApplyDungeonModeItem::SetData(DUNGEON_MODE mode) {
    GetNode()->SetActive(true);
    m_DungeonModeNameText->SetText(CUtilUI::GetDungeonModeNameText(mode));
    // The label's width follows its text only after this rebuild, and the overflow test below
    // needs that width.
    RebuildLayoutNow(GetRect());
    const Handle<Node> row = GetNode()->Parent();
    // The row placed this label while it was still hidden; place it again with its name in it.
    if (row) RebuildLayoutNow(row->GetComponent<RectTransform>());
    const RectTransform* rowRect = row ? row->GetComponent<RectTransform>().Get() : nullptr;
    // A label at x 250 that is 80 wide ends at 330, so in a row 300 wide this is true. Without a
    // parent row it is false, and the caller leaves the label where it is.
    return rowRect && GetNode()->LocalPosition().x + GetRect()->Width() > rowRect->Width();
}

// One card

std::vector<DUNGEON_MODE> CUIEventBuffInfoScrollCell::LabelledModes(const CEventBuffData& buff) {
    const auto record = EventTables::Instance().GetBuffSystemTemplet(buff.m_nEventBuffID);
    std::vector<DUNGEON_MODE> labelled;
    for (const DUNGEON_MODE mode : ModesOf(buff, record)) {
        // Only a buff with a record leaves out the ignored and the nameless modes.
        if (record && (std::ranges::count(record->IgnoreDungeonModeList, mode) > 0 ||
                       CUtilUI::GetDungeonModeNameText(mode).empty()))
            continue;
        // The first mode of a family stands for the rest: DM_TOWER followed by DM_TOWER_HARD gives
        // one label, for DM_TOWER. Family 0 means no family, so such modes are not merged with
        // each other.
        const int family = FamilyOf(mode);
        if (family != 0 && std::ranges::any_of(labelled, [&](DUNGEON_MODE shown) { return FamilyOf(shown) == family; }))
            continue;
        labelled.push_back(mode);
    }
    return labelled;
}

std::string CUIEventBuffInfoScrollCell::Description(const CEventBuffGroupData& entry, const CEventBuffData& buff) {
    // The buff's own text wins over the fixed texts by type, and the text composed from the modes
    // is the last resort.
    if (!buff.m_EventBuffDesc.empty()) return GetML(buff.m_EventBuffDesc, buff.m_nBuffValue);
    if (buff.m_nBuffType == EVENT_BUFF_TYPE::EBT_CRAFT_COST_DOWN)
        return GetML("SYS_EVENTBUFF_DESC_0012", entry.GetCraftCostDownRate());
    if (buff.m_nBuffType == EVENT_BUFF_TYPE::EBT_PVP_MEDAL_DROP)
        return GetML("SYS_EVENTBUFF_DESC_0010", entry.GetEnableHotTimePVPMedalRate());

    // Adds one piece for each mode in the buff's own list, without the further stages that the
    // labels include. DM_NORMAL leaves out the mode name, so such a piece names just the area, if
    // there is one. An empty list gives an empty text.
    std::string text;
    const auto area = buff.m_nAreaID != 0 ? StageTables::Instance().GetAreaTemplet(buff.m_nAreaID) : nullptr;
    for (const DUNGEON_MODE mode : buff.m_eDungeonModeList) {
        text += " " + CUtilUI::GetSystemBuffDesc(buff.m_nBuffType, buff.m_nBuffValue) + " : ";
        if (mode != DM_NORMAL) text += CUtilUI::GetDungeonModeNameText(mode);
        if (area) text += GetML(area->NameIDSymbol) + " - ";
    }
    return text;
}

void CUIEventBuffInfoScrollCell::ShowRow(const Handle<Node>& row) {
    // A row that already shows has its width, so the whole card is laid out again only when a new
    // row comes into use.
    if (row->IsActive()) return;
    row->SetActive(true);
    // A row gets its width from the card: it must have it before a label is measured against it.
    RebuildLayoutNow(GetRect());
}

// The caller owns row and label and passes them on from one mode to the next. The label position
// doubles as an index into m_ItemList, so it must grow by one for each label placed.
void CUIEventBuffInfoScrollCell::PlaceLabel(DUNGEON_MODE mode, size_t& row, size_t& label) {
    if (row >= m_ApplyDungeonModeLayoutGroups.size()) return;
    const Handle<Node> rowNode = m_ApplyDungeonModeLayoutGroups[row];
    ShowRow(rowNode);
    m_AlreadyShowDungeonMode.push_back(mode);
    Handle<CUIEventBuffInfoApplyDungeonModeItem> item;
    // Labels from earlier fills are taken again in order, moving to whichever row is current. A
    // new one is cloned only when the list runs out, so its length is the largest number of labels
    // this cell has needed.
    if (label < m_ItemList.size()) {
        item = m_ItemList[label];
        item->GetNode()->SetParent(rowNode, false);
    } else {
        const Handle<Node> copy = Clone(m_ApplyDungeonModeItem, rowNode);
        item = copy->GetComponent<CUIEventBuffInfoApplyDungeonModeItem>();
        m_ItemList.push_back(item);
    }
    RebuildLayoutNow(rowNode->GetComponent<RectTransform>());
    // A label that overflows row 0 moves to row 1, and the following labels continue there. In the
    // last row it stays in place and only a warning is logged.
    if (item->SetData(mode)) {
        if (row + 1 < m_ApplyDungeonModeLayoutGroups.size()) {
            ++row;
            const Handle<Node> next = m_ApplyDungeonModeLayoutGroups[row];
            ShowRow(next);
            item->GetNode()->SetParent(next, false);
            // The next row may still hold hidden labels from an earlier fill, so the moved label
            // has to go in front of them.
            item->GetNode()->SetSiblingIndex(0);
            RebuildLayoutNow(next->GetComponent<RectTransform>());
        } else {
            CDebug::LogWarning("end of layout group index");
        }
    }
    ++label;
}

void CUIEventBuffInfoScrollCell::UpdateContent(const EventBuffEntry& entry) {
    // A cell is filled again for other entries. Labels and rows are hidden before the early
    // return, so an entry without a buff shows none of the previous one's modes.
    for (const auto& item : m_ItemList)
        if (item) item->GetNode()->SetActive(false);
    for (const auto& row : m_ApplyDungeonModeLayoutGroups)
        if (row) row->SetActive(false);
    m_CurrentEventBuffGroupData = entry;
    const Shared<CEventBuffData> buff = entry ? entry->CurrentEventBuff() : nullptr;
    if (!buff) return;

    m_BuffEventTitleText->SetText(buff->m_EventBuffTitle);
    // An end time of DateTime::Min stands for no end, and a dash takes the place of the countdown.
    const std::string left = buff->m_EndTime == DateTime::Min() ? "-" : CUtilUI::GetRemainTimeText(buff->m_EndTime);
    m_BuffEventRemainTimeText->SetText(GetML("SYS_PVP_LIST_RESET_MES", left));
    if (m_BuffEventIconImage) m_BuffEventIconImage->SetSprite(CUICommonSprites::GetIcon(buff->m_nBuffType));
    if (m_NormalBGObject) m_NormalBGObject->SetActive(!buff->m_bIsPurchaseBuff);
    if (m_PremiumBGObject) m_PremiumBGObject->SetActive(buff->m_bIsPurchaseBuff);

    m_AlreadyShowDungeonMode.clear();
    if (!CBuffSystemManager::IsIgnoreCheckDungeonModeHotTime(buff->m_nBuffType)) {
        // Both positions start at zero for each fill, so labels and rows are used again from the
        // first.
        size_t row = 0, label = 0;
        for (const DUNGEON_MODE mode : LabelledModes(*buff)) PlaceLabel(mode, row, label);
    }
    if (m_BuffEventBuyBtnObject) m_BuffEventBuyBtnObject->SetActive(false);
    m_BuffEventDescText->SetText(Description(*entry, *buff));
    // The description and the number of visible rows affect the card's size, so this layout pass
    // has to come last.
    RebuildLayoutNow(GetRect());
}

// The popup

std::vector<EventBuffEntry> CUIEventBuffInfoPopup::BuildEntries(
    const std::vector<Shared<CEventBuffGroupData>>& groups) {
    std::vector<EventBuffEntry> entries;
    for (const auto& group : groups) {
        if (!group || !group->IsHotAnyTime() || group->IsGiftBuff) continue;
        const Shared<CEventBuffData> current = group->CurrentEventBuff();
        // Take a current buff A, a stage B of the same type without a description and a stage C of
        // that type with one: A and C get cards, B does not. A stage of another type gets its card
        // either way.
        for (const Shared<CEventBuffData>& buff : group->GetBuffs()) {
            // A further stage of the same bonus that says nothing of its own is the same card.
            if (buff != current && buff->m_nBuffType == current->m_nBuffType && buff->m_EventBuffDesc.empty()) continue;
            // Cells work on groups, not on buffs. A group holding this one buff lets
            // CurrentEventBuff answer for this card alone, and the partition below relies on that
            // answer too.
            const auto entry = MakeShared<CEventBuffGroupData>();
            entry->AddBuff(buff);
            entries.push_back(entry);
        }
    }
    // The partition is stable, so bought buffs move to the front while both halves keep the order
    // of the groups.
    std::ranges::stable_partition(
        entries, [](const EventBuffEntry& entry) { return entry->CurrentEventBuff()->m_bIsPurchaseBuff; });
    return entries;
}

void CUIEventBuffInfoPopup::OnOpen() {
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    *m_Datas = BuildEntries(CBuffSystemManager::Instance().BuffGroupDatas());
    m_EventBuffListScrollView->Release();
    // The flag is false only at the first opening, when the scroll view receives the shared
    // vector. Later openings refill that same vector in place, so Reload is enough; replacing the
    // pointer instead would leave the view with the old list.
    if (!std::exchange(m_isInit, true))
        m_EventBuffListScrollView->SetData(m_Datas);
    else
        m_EventBuffListScrollView->Reload();
}

void CUIEventBuffInfoPopup::Close() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    CloseUI();
}

void CUIEventBuffInfoPopup::Release() { m_EventBuffListScrollView->Release(); }
