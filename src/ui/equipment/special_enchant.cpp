/*
 * Runs the window in which a special piece of equipment gets gems in its sockets or is raised a
 * level, one tab for each. Opening stores the piece's UID and where the window was entered from,
 * then shows the enchant tab if the piece can be enchanted, else the gem tab. The rules near the
 * top read the growth rows and supply the step lines, the next row and the ring of pieces that the
 * arrows walk. An enchant sends the materials gathered at the last redraw, plays its effects while
 * the windows are locked, and then redraws from the inventory.
 */
#include "ui/equipment/special_enchant.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/battle/level_indexes.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/messages/item_growth_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween.h"
#include "ui/display/description_texts.h"
#include "ui/display/number_texts.h"
#include "ui/display/stat_texts.h"
#include "ui/filters/filter_result.h"
#include "ui/filters/gem_filter_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/inventory.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// Rows and options of this level count as active from the start, even on a piece at +0, and are
// worded without a level.
constexpr int SpecialFirstLevel = 1;
// {0} is the condition and {1} the effect it unlocks. Both formats take the same two texts, so a
// step's state changes only the colour of its first line.
constexpr std::string_view StepOnFormat = "<color=#e8a111>{0}</color>\n<size=18>{1}</size>";
constexpr std::string_view StepOffFormat = "{0}\n<size=18>{1}</size>";
constexpr std::string_view OptionColor = "28d9ed";

// An empty handle is passed over, so a part that is not bound in the layout needs no check by the
// caller.
void ShowSpecialPart(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// For a component the whole node that carries it is switched, together with its children.
template <class T>
void ShowSpecialPart(const Handle<T>& part, bool shown) {
    if (part) part->GetNode()->SetActive(shown);
}

std::string PlusLevel(int level) { return Format("+{0}", level); }

OptionColors SpecialOptionColors() {
    const std::string colour(OptionColor);
    return {colour, colour, colour};
}

/// The first of the item's unique options whose record has that level.
Shared<CItemSpecialOption> OptionOfLevel(const CItem& item, int level) {
    // Options without a record are passed over, so a caller may use Templet of a non-null result
    // unchecked.
    for (const Shared<CItemSpecialOption>& option : item.GetTotalSpecialOption())
        if (option && option->Templet && option->Templet->Level == level) return option;
    return nullptr;
}

/// The held stack of that record id, or null.
Shared<CItem> HeldStack(int itemID) {
    // Id 0 stands for no material. A single stack is looked up, and its count and its UID must
    // come from the same lookup, since the enchant pays with that stack.
    return itemID == 0 ? nullptr : CPlayer::ItemInventory().FindItemByTempletID(itemID);
}

int HeldCount(int itemID) {
    const Shared<CItem> stack = HeldStack(itemID);
    return stack ? stack->Quantity : 0;
}

}  // namespace

// --- Rules

RowList<CSpecialEquipEnchantTemplet> SpecialEnchantRules::Rows(const CItem& item) {
    return ItemGrowthTables::Instance().GetSpecialEquipEnchantTemplet(item.ItemSubType());
}

// Gives 0 when the sub type has no rows, which makes the enchant tab treat such a piece as being
// at its top level.
int SpecialEnchantRules::MaxLevel(const CItem& item) {
    int most = 0;
    for (const auto row : Rows(item)) most = std::max(most, row->EnchantLevel);
    return most;
}

// Looks for exactly one level more: a piece at +2 needs the row of level 3. Null at the top level,
// or where the table skips that level.
Row<CSpecialEquipEnchantTemplet> SpecialEnchantRules::NextRow(const CItem& item) {
    for (const auto row : Rows(item))
        if (row->EnchantLevel == item.EnchantLevel + 1) return row;
    return nullptr;
}

// Turns each row into at most one line, in row order. A row that gives a gem slot becomes a gem
// line with a null Option, which is how the drawing code tells the two kinds apart. Otherwise the
// row needs a unique option of its own level, and without one it gives no line.
std::vector<SpecialEnchantRules::StepLine> SpecialEnchantRules::StepLines(const CItem& item) {
    std::vector<StepLine> lines;
    for (const auto row : Rows(item)) {
        // A piece at +3 has the lines of levels 1 to 3 active and that of level 4 locked.
        const bool active = row->EnchantLevel == SpecialFirstLevel || item.EnchantLevel >= row->EnchantLevel;
        if (row->GemSlot >= 1) {
            lines.push_back({row, nullptr, active});
        } else if (const auto option = OptionOfLevel(item, row->EnchantLevel)) {
            lines.push_back({row, option, active});
        }
    }
    return lines;
}

// Steps round the list as a ring. Gives 0 for an empty list, which the callers take as nowhere to
// go.
int64_t SpecialEnchantRules::MoveTarget(const std::vector<int64_t>& list, int64_t current, int step) {
    if (list.empty()) return 0;
    const auto here = std::ranges::find(list, current);
    const auto count = std::ssize(list);
    // The current piece need not be in the list; going forward then enters at the front and going
    // back enters at the end.
    if (here == list.end()) return step > 0 ? list.front() : list.back();
    // The remainder of a negative step is negative, so count is added before the last remainder.
    // With three pieces, step -1 from index 0 gives (0 - 1 + 3) % 3 = 2, and step 1 from index 2
    // gives (2 + 1 + 3) % 3 = 0.
    return list[size_t(((here - list.begin()) + step % count + count) % count)];
}

// Collects the pieces of the item's own sub type. If the window was not entered from the
// inventory, only equipped pieces count. With sameEnchantable the others must match the item,
// enchantable or not; without it they must be enchantable, whatever the item is, so the item
// itself may be absent.
std::vector<int64_t> SpecialEnchantRules::ArrowList(const CItem& item, bool fromInventory, bool sameEnchantable) {
    const bool enchantable = item.IsSpecialItemEnchantable();
    const ITEM_SUB_TYPE subType = item.ItemSubType();
    std::vector<int64_t> uids;
    for (const Shared<CItem>& piece : CPlayer::ItemInventory().Where([&](const CItem& other) {
             if (other.ItemSubType() != subType) return false;
             if (!fromInventory && !other.IsEquippingItem()) return false;
             return sameEnchantable ? other.IsSpecialItemEnchantable() == enchantable
                                    : other.IsSpecialItemEnchantable();
         }))
        uids.push_back(piece->UID);
    return uids;
}

// --- Step line

void CUISpecialEnchantStep::ShowGemUI(bool active, const CSpecialEquipEnchantTemplet& row) {
    // Kept for ShowUnLockEffect, which needs to know whether this line was ever locked.
    enchantLevel = row.EnchantLevel;
    const std::string first = GetML("SYS_SPECIAL_EQUIP_AFTER_ENCHANT_ACTIVATE", row.EnchantLevel);
    const std::string second = GetML("SYS_SPECIAL_EQUIP_ENCHANT_GEM_SLOT", row.GemSlot);
    CExtension::SetText(m_DescText, Format(active ? StepOnFormat : StepOffFormat, first, second));
    UpdateLockUI(active);
}

// Words the line of a unique option. The first level gets a text without a number, since it asks
// for no enchanting; later levels name the level they wait for.
void CUISpecialEnchantStep::ShowSpecialUI(bool active, const CItemSpecialOption& option, const Shared<CItem>& item) {
    enchantLevel = option.Templet ? option.Templet->Level : 0;
    const std::string first = enchantLevel == SpecialFirstLevel
                                  ? GetML("SYS_SPECIAL_EQUIP_ENCHANT_ACTIVATE")
                                  : GetML("SYS_SPECIAL_EQUIP_AFTER_ENCHANT_ACTIVATE", enchantLevel);
    const std::string second = CUtilUI::GetUniqueNameOptionDescReplaceText(option, SpecialOptionColors(), item).Desc;
    CExtension::SetText(m_DescText, Format(active ? StepOnFormat : StepOffFormat, first, second));
    UpdateLockUI(active);
}

// Lock and icon exclude each other, so a reused line has to set both.
void CUISpecialEnchantStep::UpdateLockUI(bool active) {
    ShowSpecialPart(m_LockObject, !active);
    ShowSpecialPart(m_IconObject, active);
}

// Plays the opening of a lock, then leaves the icon in its place. A line of the first level has no
// lock to open and returns at once, as does a line without an effect node.
Routine CUISpecialEnchantStep::ShowUnLockEffect() {
    if (enchantLevel == SpecialFirstLevel || !m_UnlockEffect) co_return;
    ShowSpecialPart(m_UnlockEffect, true);
    // Both the lock and the icon stay hidden while the burst plays; only the icon comes back.
    ShowSpecialPart(m_LockObject, false);
    ShowSpecialPart(m_IconObject, false);
    // The burst decides how long the lock takes to open.
    for (const Handle<ParticleSystem> burst = m_UnlockEffect->GetComponentInChildren<ParticleSystem>();
         burst && burst->IsAlive();)
        co_await NextFrame();
    ShowSpecialPart(m_UnlockEffect, false);
    ShowSpecialPart(m_IconObject, true);
}

// --- Gem tab

void CUISpecialEnchantGemEquip::Open(int64_t itemUID) {
    // The item is fetched by UID on each opening. If it is no longer held, the page returns before
    // anything is redrawn.
    m_EquipItem = CPlayer::ItemInventory().GetItem(itemUID);
    if (!m_EquipItem) return;
    // Read once per opening and passed along with each insertion; Init_2 does not read it again.
    m_nGemSlotCount = m_EquipItem->GetGemSlotCount();
    m_ScrollView->OnClickAction = Guard([this](const Shared<CItem>& gem) { OnClickGemAction(gem); });
    Init_2();
}

// Asks for pieces that match this one in being enchantable or not, so the arrows also work for a
// piece that cannot be enchanted.
std::vector<int64_t> CUISpecialEnchantGemEquip::GetSpeicalItemList() const {
    return m_EquipItem ? SpecialEnchantRules::ArrowList(*m_EquipItem, m_bIsBeforePopupInventory, true)
                       : std::vector<int64_t>{};
}

// Redraws the whole tab, and also serves as the callback of inserting, removing and filtering.
// Such a callback may come after Release has dropped the item, hence the check.
void CUISpecialEnchantGemEquip::Init_2() {
    if (!m_EquipItem) return;
    // Clear drops the filter when the window closes, so it is made again here on the next use.
    if (!m_FilterResult) m_FilterResult = MakeShared<CFilterResult>(CFilterResult::UI_FILTER_POPUP_TYPE::GEM);
    const auto gems = CFilterResult::GetFilterGemItemData(
        m_FilterResult,
        CPlayer::ItemInventory().Where([](const CItem& item) { return item.ItemType() == ITEM_TYPE::IT_GEM; }));
    // An empty result shows the notice instead of the list; the hidden list keeps its former data.
    ShowSpecialPart(m_EmptyListObject, gems.empty());
    ShowSpecialPart(m_ScrollView, !gems.empty());
    if (!gems.empty()) m_ScrollView->SetData(gems, false, true);

    // All sockets are hidden first, as the piece shown before may have had more of them.
    for (const auto& socket : m_EquipSlotItems) ShowSpecialPart(socket, false);
    // Bounded by the views as well as by the piece: a maximum of 4 slots with 3 views draws 3. The
    // index i is also the socket number given to SetData.
    const int sockets = std::min<int>(m_EquipItem->GetMaxSlotCount(), int(m_EquipSlotItems.size()));
    for (int i = 0; i < sockets; ++i) {
        ShowSpecialPart(m_EquipSlotItems[size_t(i)], true);
        m_EquipSlotItems[size_t(i)]->SetData(m_EquipItem, i, Guard([this](int socket) { OnClickEquipedSlot(socket); }));
    }
    m_ItemThumbnail->SetData(m_EquipItem, nullptr);
    CExtension::SetText(m_ItemNameText, m_EquipItem->Name());
    // A single entry would only lead back to itself, so the arrows need at least two.
    const bool arrows = GetSpeicalItemList().size() > 1;
    ShowSpecialPart(m_RightArrowObject, arrows);
    ShowSpecialPart(m_LeftArrowObject, arrows);
}

void CUISpecialEnchantGemEquip::OnClickGemAction(const Shared<CItem>& gem) {
    GemRules::AskInsert(m_EquipItem, gem, Guard([this] { Init_2(); }), m_nGemSlotCount);
}

void CUISpecialEnchantGemEquip::OnClickEquipedSlot(int socket) {
    GemRules::AskRemove(m_EquipItem, socket, Guard([this] { Init_2(); }));
}

void CUISpecialEnchantGemEquip::OnClickFilterButton() {
    if (!m_FilterResult) m_FilterResult = MakeShared<CFilterResult>(CFilterResult::UI_FILTER_POPUP_TYPE::GEM);
    CUIManager::Instance().GetUI<CUIFilterGemPopup>()->Open(CFilterResult::UI_FILTER_POPUP_TYPE::GEM, m_FilterResult,
                                                            Guard([this](Shared<CFilterResult> result) {
                                                                // A null result leaves the present filter in force;
                                                                // the tab is redrawn either way.
                                                                if (result) m_FilterResult = result;
                                                                Init_2();
                                                            }));
}

void CUISpecialEnchantGemEquip::MoveItem(int step) {
    if (!m_EquipItem) return;
    const int64_t next = SpecialEnchantRules::MoveTarget(GetSpeicalItemList(), m_EquipItem->UID, step);
    if (next != 0 && m_MoveItem) m_MoveItem(next);
}

void CUISpecialEnchantGemEquip::Clear() { m_FilterResult = nullptr; }

// Empties the list so that it no longer holds the gems, and drops the item, after which Init_2 and
// MoveItem return at once.
void CUISpecialEnchantGemEquip::Release() {
    for (const auto& socket : m_EquipSlotItems) socket->Release();
    m_ScrollView->SetData(std::vector<Shared<CItem>>{});
    m_EquipItem = nullptr;
}

// --- Enchant tab

void CUISpecialEnchantGrowth::Init(std::function<void(int64_t)> update, bool fromInventory) {
    // Has to run before Open, because UpdateUI uses the inventory flag to decide whether the
    // arrows are shown.
    m_UpdateUID = std::move(update);
    m_bIsBeforePopupInventory = fromInventory;
}

void CUISpecialEnchantGrowth::Open(int64_t itemUID) {
    m_EquipItem = CPlayer::ItemInventory().GetItem(itemUID);
    UpdateUI();
}

// Only enchantable pieces are offered here, unlike on the gem tab.
std::vector<int64_t> CUISpecialEnchantGrowth::GetSpeicalItemList() const {
    return m_EquipItem ? SpecialEnchantRules::ArrowList(*m_EquipItem, m_bIsBeforePopupInventory, false)
                       : std::vector<int64_t>{};
}

// Redraws every part of the tab and prepares what OnClickEnchant relies on: m_GemChange, the price
// and the material list. Without an item it leaves all of that as it was.
void CUISpecialEnchantGrowth::UpdateUI() {
    if (!m_EquipItem) return;
    const CItem& item = *m_EquipItem;
    const int maxLevel = SpecialEnchantRules::MaxLevel(item);
    const int currentLevel = item.EnchantLevel;
    // At the top level only the single values are shown; below it, each value is shown before and
    // after the next enchant.
    const bool atMax = currentLevel >= maxLevel;

    ShowSpecialPart(m_LevelChangeObject, !atMax);
    ShowSpecialPart(m_LevelMaxText, atMax);
    if (atMax) {
        CExtension::SetText(m_LevelMaxText, PlusLevel(currentLevel));
    } else {
        CExtension::SetText(m_LevelBeforeText, PlusLevel(currentLevel));
        CExtension::SetText(m_LevelAfterText, PlusLevel(currentLevel + 1));
    }
    UpdateMainStat(currentLevel, atMax);

    // Cleared first, since at the top level nothing below sets it. The tweens are stopped here
    // too: the level and stat tweens start again below, the socket tween only if the count
    // changes.
    m_GemChange = false;
    for (const Handle<CTween>& tween : {m_LevelTween, m_StatTween, m_SocketTween})
        if (tween) tween->Release();
    ShowSpecialPart(m_SocketChangeObject, !atMax);
    ShowSpecialPart(m_SocketMaxText, atMax);
    const int sockets = item.GetGemSlotCount();
    if (atMax) {
        CExtension::SetText(m_SocketMaxText, std::to_string(sockets));
    } else {
        // Compares the slots open now with those of the next level: from 1 to 2 colours the arrow
        // and plays the tween, from 1 to 1 leaves it grey and still.
        const int after = item.GetSpecialGemSlotCount(currentLevel + 1);
        m_GemChange = after != sockets;
        CExtension::SetText(m_SocketBeforeText, std::to_string(sockets));
        CExtension::SetText(m_SocketAfterText, std::to_string(after));
        if (m_SocketArrowImage) m_SocketArrowImage->SetColor(Color::FromRgb(m_GemChange ? 0x28D7EA : 0xBFBFBF));
        if (m_GemChange && m_SocketTween) m_SocketTween->Play();
    }
    if (m_LevelTween) m_LevelTween->Play();
    if (m_StatTween) m_StatTween->Play();

    UpdateSpecialOption(currentLevel);
    UpdateExclusiveStat(currentLevel, atMax);

    // The line views are a fixed set. All are hidden, then filled from the front; lines beyond the
    // last view are not drawn.
    for (const auto& view : m_SpecialEnchantSteplIst) ShowSpecialPart(view, false);
    size_t k = 0;
    for (const SpecialEnchantRules::StepLine& line : SpecialEnchantRules::StepLines(item)) {
        if (k >= m_SpecialEnchantSteplIst.size()) break;
        const auto& view = m_SpecialEnchantSteplIst[k++];
        if (line.Option) {
            view->ShowSpecialUI(line.Active, *line.Option, m_EquipItem);
        } else {
            view->ShowGemUI(line.Active, *line.Row);
        }
        ShowSpecialPart(view, true);
    }

    UpdateMaterials(atMax);
    const bool arrows = GetSpeicalItemList().size() > 1;
    ShowSpecialPart(m_RightArrowObject, arrows);
    ShowSpecialPart(m_LeftArrowObject, arrows);
    m_ItemThumbnail->SetData(m_EquipItem, nullptr);
    m_ItemThumbnail->SetSpeicalitemEnchantIcon(item.UID);
}

void CUISpecialEnchantGrowth::UpdateMainStat(int currentLevel, bool atMax) {
    const CItem& item = *m_EquipItem;
    ShowSpecialPart(m_StatChangeObject, !atMax);
    ShowSpecialPart(m_StatMaxText, atMax);
    // Only the first main option is shown, and a piece may have none.
    const Shared<CItemMainOption> main = item.m_MainOptionList.empty() ? nullptr : item.m_MainOptionList.front();
    ShowSpecialPart(m_StatIcon, main && main->Templet);
    // The texts are emptied so that the values of the piece shown before do not remain.
    if (!main || !main->Templet) {
        CExtension::SetText(m_StatNameText, "");
        CExtension::SetText(m_StatMaxText, "");
        CExtension::SetText(m_StatBeforeText, "");
        CExtension::SetText(m_StatAfterText, "");
        return;
    }
    // A buff option grows by its buff's level; a plain stat by the enchant factor of each level.
    std::string now;
    std::string next;
    if (main->IsBuffOption()) {
        const auto buffAt = [&](int level) {
            return CUtilUI::GetStatBuffValue(CBuffTempletContainer::Instance().GetBuffTemplet(main->BuffID(), level),
                                             true);
        };
        if (m_StatIcon && main->BuffTemplet)
            m_StatIcon->SetSprite(CUICommonSprites::GetIcon(main->BuffTemplet->StatType));
        CExtension::SetText(m_StatNameText,
                            CUtilUI::GetStatTypeBuffText(main->BuffTemplet, OPTION_APPLYING_TYPE::OAT_NONE));
        // Buff levels run one ahead of enchant levels: a piece at +0 has buff level 1, and one at
        // +3 goes from buff level 4 to 5.
        now = buffAt(currentLevel + 1);
        next = buffAt(currentLevel + 2);
    } else {
        const auto statAt = [&](int level) {
            // A temporary option is built for the asked level. The break limit and singularity
            // factors are those of the real option, so the two values differ by the enchant alone.
            const CItemMainOption option(main->ID(), item.GetEnchantFactor(level), main->BreakLimitFactor, &item,
                                         main->SingularityFactor);
            return CUtilUI::GetStatValue(option);
        };
        if (m_StatIcon) m_StatIcon->SetSprite(CUICommonSprites::GetIcon(main->Templet->StatType));
        CExtension::SetText(m_StatNameText,
                            CUtilUI::GetStatTypeText(main->Templet->StatType, main->Templet->ApplyingType));
        now = statAt(currentLevel);
        next = statAt(currentLevel + 1);
    }
    if (atMax) {
        CExtension::SetText(m_StatMaxText, now);
    } else {
        CExtension::SetText(m_StatBeforeText, now);
        CExtension::SetText(m_StatAfterText, next);
    }
}

// Shows the option of the first level as the main text and the option of the highest enchant level
// as an extra one. Reaching that level may replace the main text instead of adding to it.
void CUISpecialEnchantGrowth::UpdateSpecialOption(int currentLevel) {
    const CItem& item = *m_EquipItem;
    const OptionColors colours = SpecialOptionColors();
    // Shown again on each redraw, because the replacing case below hides it.
    ShowSpecialPart(m_OptionDescText, true);
    const auto first = OptionOfLevel(item, SpecialFirstLevel);
    const Shared<Sprite> icon = first ? CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM,
                                                                                first->Templet->IconName)
                                      : nullptr;
    ShowSpecialPart(m_OptionIcon, icon != nullptr);
    if (m_OptionIcon && icon) m_OptionIcon->SetSprite(icon);
    if (first) {
        const OptionWording wording = CUtilUI::GetUniqueNameOptionDescReplaceText(*first, colours, m_EquipItem);
        CExtension::SetText(
            m_OptionNameText,
            Format("{0} {1}", GetML("SYS_COMMON_LEVELTXT", item.GetSpecialOptionEncahntLevel()), wording.Name));
        CExtension::SetText(m_OptionDescText, wording.Desc);
    } else {
        CExtension::SetText(m_OptionNameText, "");
        CExtension::SetText(m_OptionDescText, "");
    }

    const auto top = OptionOfLevel(item, CItem::MAX_ITEM_ENCHANT_LEVEL);
    ShowSpecialPart(m_EnchantOptionDescText, top != nullptr);
    if (top) {
        const OptionWording wording = CUtilUI::GetUniqueNameOptionDescReplaceText(*top, colours, m_EquipItem);
        const bool reached = currentLevel == CItem::MAX_ITEM_ENCHANT_LEVEL;
        // An option with IsAdd works beside the first one, so both descriptions stay. Without it
        // the top option takes over: the first description is hidden and the name and level become
        // its own.
        if (reached && !top->Templet->IsAdd) {
            ShowSpecialPart(m_OptionDescText, false);
            CExtension::SetText(m_OptionNameText, GetML("SYS_COMMON_LEVELTXT", top->BuffLevel) + wording.Name);
        }
        CExtension::SetText(m_EnchantOptionDescText,
                            Format(reached ? "<color=#e8a111>{0}</color>\n{1}" : "{0}\n{1}",
                                   GetML("SYS_SPECIAL_EQUIP_ENCHANT_NEW_OPTION"), wording.Desc));
    }
    // The lines below the option move with its texts at once, not at the next layout.
    if (m_OptionDescText) RebuildLayoutNow(RectTransform::Of(m_OptionDescText->GetNode()->Parent()));
}

// Shows the extra stat of exclusive equipment. It takes the first record of the item's option
// group; a piece of another sub type, or one without such records, hides the whole block.
void CUISpecialEnchantGrowth::UpdateExclusiveStat(int currentLevel, bool atMax) {
    const CItem& item = *m_EquipItem;
    const bool exclusive = item.ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE;
    const auto group =
        exclusive ? ItemTables::Instance().GetItemOptionTempletFromGroup(item.ID()) : RowList<CItemOptionTemplet>{};
    ShowSpecialPart(m_ExclusiveStatObject, exclusive && !group.empty());
    if (!exclusive || group.empty()) return;
    const auto record = group.front();
    if (m_ExclusiveIcon) m_ExclusiveIcon->SetSprite(CUICommonSprites::GetIcon(record->StatType));
    CExtension::SetText(m_ExclusiveNameText, CUtilUI::GetStatTypeText(record->StatType));
    ShowSpecialPart(m_ExclusiveMaxText, atMax);
    ShowSpecialPart(m_ExclusiveCurrentText, !atMax);
    ShowSpecialPart(m_ExclusiveArrowObject, !atMax);
    ShowSpecialPart(m_ExclusiveNextText, !atMax);
    const auto valueOf = [](const CItemOption& option) { return CUtilUI::GetStatValue(option); };
    if (atMax) {
        // A piece that has no exclusive option yet is shown with "0".
        CExtension::SetText(m_ExclusiveMaxText,
                            item.m_ExclusiveStatOption ? valueOf(*item.m_ExclusiveStatOption) : "0");
        return;
    }
    CExtension::SetText(m_ExclusiveCurrentText,
                        item.m_ExclusiveStatOption ? valueOf(*item.m_ExclusiveStatOption) : std::string("0"));
    // The next value comes from a temporary option made for the following level; the item's own
    // option is not touched.
    CExtension::SetText(m_ExclusiveNextText, valueOf(CItemSubOptionData(record->ID, 0, currentLevel + 1)));
}

// Fills the material slots and price, and gathers what the next enchant will pay with. The list
// and price are cleared first, so nothing is carried over from the previous piece or level.
void CUISpecialEnchantGrowth::UpdateMaterials(bool atMax) {
    ShowSpecialPart(m_MaterialRoot, !atMax);
    for (const auto& slot : m_MaterialSlots) ShowSpecialPart(slot, !atMax);
    m_MaterailItemList.clear();
    m_nPrice = 0;
    const auto row = atMax ? nullptr : SpecialEnchantRules::NextRow(*m_EquipItem);
    // At the top level, or without a row for the next one, there is nothing to buy and the button
    // is off.
    if (!row) {
        m_EnchantButton->SetInteractable(false);
        CExtension::SetText(m_PriceText, "0");
        return;
    }
    bool enough = true;
    for (size_t i = 0; i < 2 && i < m_MaterialSlots.size(); ++i) {
        const int material = row->RequireMaterials[i];
        const int need = row->MaterialCounts[i];
        const int held = HeldCount(material);
        const auto& slot = m_MaterialSlots[i];
        slot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, material, held);
        slot->SetHaveCount(need, held);
        // A need of 0 dims the slot but does not block the enchant. Needing 5 and holding 3 does
        // both; needing 0 and holding 0 only dims.
        slot->SetDim(held < need || need == 0);
        slot->SetAction(Guard([this] { UpdateUI(); }));
        // Keeps an earlier shortage: one material too few is enough to switch the button off.
        enough = enough && held >= need;
    }
    const bool gold = CPlayer::IsEnoughGold(row->UpgradePrice);
    m_EnchantButton->SetInteractable(gold && enough);
    CExtension::SetText(m_PriceText, CUtilUI::GetNumberText(row->UpgradePrice));
    if (m_PriceText) m_PriceText->SetColor(gold ? Color::White : Color::FromRgb(0xFF3C28));
    // Set even when the gold is short, so that OnClickEnchant compares against the real price.
    m_nPrice = row->UpgradePrice;
    // The list is filled only when everything can be paid, so it is either ready to send or empty.
    if (!gold || !enough) return;
    for (size_t i = 0; i < 2; ++i) {
        const Shared<CItem> stack = HeldStack(row->RequireMaterials[i]);
        if (stack) m_MaterailItemList.emplace_back(stack->UID, row->MaterialCounts[i]);
    }
}

// Sends the enchant, waits for the answer, plays the effects and redraws. The windows are locked
// from just before the request to the end, so each way out after that point has to unlock them.
Routine CUISpecialEnchantGrowth::OnClickEnchant() {
    if (!m_EquipItem) co_return;
    if (!CPlayer::IsEnoughGold(m_nPrice)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_ERROR_TOOLTIP003"), 2);
        co_return;
    }
    // Noted before the request, as it is the lower bound for the locks that open below.
    const int before = m_EquipItem->EnchantLevel;
    CWebREQ_SpecialEnchant request;
    request.ItemUID = std::to_string(m_EquipItem->UID);
    // Copied rather than moved: a failed request does not redraw the tab, and the list must still
    // be there for another try.
    request.ItemList = m_MaterailItemList;

    if (m_Window) m_Window->LockAllWindows();
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer || !answer->Item) {
        if (m_Window) m_Window->UnLockAllWindows();
        co_return;
    }

    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Equip_Enchant");
    AnswerSteps::RefreshTopBar();
    const int64_t uid = answer->Item->ItemUID;
    const Shared<CItem> grown = CPlayer::ItemInventory().GetItem(uid);
    // If the piece cannot be found, the level counts as unchanged and no lock opens.
    const int after = grown ? grown->EnchantLevel : before;
    ShowSpecialPart(m_EffectObject, true);
    for (const Handle<Node>& effect : m_SuccessEffects) ShowSpecialPart(effect, true);
    // Still the value for the level just gained; Open below works it out anew for the level after
    // it, so it has to be used before that.
    ShowSpecialPart(m_SocketEffectObject, m_GemChange);
    for (const auto& view : m_SpecialEnchantSteplIst) {
        // Only the levels just passed open their locks: from +2 to +3 that is the line of level 3.
        // The effects are started without waiting, so they play side by side during the pause
        // below.
        if (view->GetEnchantLevel() > before && view->GetEnchantLevel() <= after) Run(view->ShowUnLockEffect());
    }
    co_await WaitSeconds(1.8f);

    ShowSpecialPart(m_EffectObject, false);
    for (const Handle<Node>& effect : m_SuccessEffects) ShowSpecialPart(effect, false);
    ShowSpecialPart(m_SocketEffectObject, false);
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_ENCHANT_TOOLTIP_01"));
    if (m_UpdateUID) m_UpdateUID(uid);
    // Fetches the piece again and redraws it at its new level, with the materials and price of the
    // next step, before the windows accept input again.
    Open(uid);
    if (m_Window) m_Window->UnLockAllWindows();
}

void CUISpecialEnchantGrowth::MoveItem(int step) {
    if (!m_EquipItem) return;
    const int64_t next = SpecialEnchantRules::MoveTarget(GetSpeicalItemList(), m_EquipItem->UID, step);
    if (next != 0 && m_MoveItem) m_MoveItem(next);
}

// --- Window

void CUISpecialEnchant::Open(int64_t itemUID) {
    // Stored before OpenUI, since Init and OnClickTab look the piece up by this UID.
    m_ItemUID = itemUID;
    // Where it was entered from is read before this window takes the focus.
    const Handle<CUIWindow> focus = CUIManager::Instance().m_CurrentFocusWindow;
    // With this window itself in focus the flag is left alone. Otherwise it is true only if the
    // inventory had the focus, and false when no window did.
    if (!focus || !focus.As<CUISpecialEnchant>())
        m_bIsBeforePopupInventory = focus && focus.As<CUIInventory>() != nullptr;
    OpenUI();
}

TextHash CUISpecialEnchant::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_GEM_EQUIP"); }

void CUISpecialEnchant::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_MENU, TT_TITLE};
}

// The arrows of both tabs lead to MoveTo, so a step changes the UID of the whole window and not
// just the piece of one tab.
void CUISpecialEnchant::OnAwake() {
    m_Growth->m_Window = Handle<CUIWindow>(this);
    m_Growth->m_MoveItem = Guard([this](int64_t uid) { MoveTo(uid); });
    m_GemEquip->m_MoveItem = Guard([this](int64_t uid) { MoveTo(uid); });
}

void CUISpecialEnchant::OnOpen() {
    // Both tabs learn where the window was entered from before Init opens one of them, as their
    // arrow lists depend on it.
    m_Growth->Init(Guard([this](int64_t uid) { UpdateUI(uid); }), m_bIsBeforePopupInventory);
    m_GemEquip->Init(m_bIsBeforePopupInventory);
    Init();
}

void CUISpecialEnchant::Init() {
    // Reset so that OnClickTab does not take the starting tab for the one already open and return
    // early.
    m_TabType = SPECIAL_EQUIP_TABTYPE::NONE;
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(m_ItemUID);
    const bool valid = item && item->IsSpecialItemEnchantable() && item->GetISEnableSpecialItemEnchant();
    const SPECIAL_EQUIP_TABTYPE start =
        valid ? SPECIAL_EQUIP_TABTYPE::SPECIAL_EQUIP_ENCHANT : SPECIAL_EQUIP_TABTYPE::SPECIAL_EQUIP_GEM;
    size_t k = 0;
    for (const Handle<CUIToggle>& toggle : m_TabToggleGroup->Toggles()) {
        // Locks are matched to toggles by position; a toggle beyond the last lock image gets an
        // empty handle, which ShowSpecialPart ignores.
        const Handle<Node> lock = k < m_TabToggleLockImageList.size() ? m_TabToggleLockImageList[k] : Handle<Node>{};
        ShowSpecialPart(lock, false);
        if (toggle->m_nIndex == int(SPECIAL_EQUIP_TABTYPE::SPECIAL_EQUIP_ENCHANT)) {
            // A locked tab still hears the tap, so that the player is told why.
            toggle->m_UseDisableClick = !valid;
            toggle->SetInteractable(valid);
            ShowSpecialPart(lock, !valid);
        }
        toggle->SetToggleOn(toggle->m_nIndex == int(start));
        ++k;
    }
    // Switching one tab on may have switched another off in the group: the starting tab is set once more.
    for (const Handle<CUIToggle>& toggle : m_TabToggleGroup->Toggles())
        toggle->SetToggleOn(toggle->m_nIndex == int(start));
    // Opens the page itself. If setting the toggles has already done so, the call returns at once,
    // because the tab is then the current one.
    OnClickTab(start);
}

// Switches pages. The enchant tab is checked again on each tap against the same conditions as in
// Init; a refusal only shows the message and leaves the current tab and page as they are.
void CUISpecialEnchant::OnClickTab(SPECIAL_EQUIP_TABTYPE tab) {
    if (tab == m_TabType) return;
    if (tab == SPECIAL_EQUIP_TABTYPE::SPECIAL_EQUIP_ENCHANT) {
        const Shared<CItem> item = CPlayer::ItemInventory().GetItem(m_ItemUID);
        if (!item || !item->IsSpecialItemEnchantable() || !item->GetISEnableSpecialItemEnchant())
            return OnClickLockButton(int(tab));
    }
    m_TabType = tab;
    ShowSpecialPart(m_GemEquip, false);
    ShowSpecialPart(m_Growth, false);
    if (tab == SPECIAL_EQUIP_TABTYPE::SPECIAL_EQUIP_GEM) {
        ShowSpecialPart(m_GemEquip, true);
        m_GemEquip->Open(m_ItemUID);
    } else if (tab == SPECIAL_EQUIP_TABTYPE::SPECIAL_EQUIP_ENCHANT) {
        ShowSpecialPart(m_Growth, true);
        m_Growth->Open(m_ItemUID);
    }
}

// Explains the locked enchant tab; other indexes are ignored.
void CUISpecialEnchant::OnClickLockButton(int index) {
    if (index == int(SPECIAL_EQUIP_TABTYPE::SPECIAL_EQUIP_ENCHANT))
        CUIManager::Instance().SimpleMessage(GetML("SYS_SPECIAL_EQUIP_ENCHANT_FAIL"), 2);
}

void CUISpecialEnchant::MoveTo(int64_t itemUID) {
    // A piece that is no longer held is not moved to, and the window stays on the present one.
    if (!CPlayer::ItemInventory().GetItem(itemUID)) return;
    // The window opens again on the next piece; having the focus itself, it keeps where it was entered from.
    CUIManager::Instance().GetUI<CUISpecialEnchant>()->Open(itemUID);
}

void CUISpecialEnchant::OnClose() {
    // The gem filter ends with the window, so the next opening lists the gems with a new one.
    m_GemEquip->Clear();
    CUIWindow::OnClose();
}

void CUISpecialEnchant::Release() {
    m_GemEquip->Release();
    m_Growth->Release();
    CUIWindow::Release();
}
