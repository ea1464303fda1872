/*
 * Runs the window in which the player looks through a facility category's upgrades, picks one and
 * builds it. SetFacilityPage is the centre: opening, changing tabs and a finished upgrade all end
 * there, and it fills the rows, gathers their slots by upgrade id, shows the chosen one and draws
 * the connecting lines. The category, the chosen id and that slot map are the shared state; an id
 * of 0 means that nothing is chosen yet and lets the page pick its first slot. Building goes from
 * the question box to the request, then to the follow-up steps, and back to the page.
 */
#include "ui/home_base/facility_main.h"

#include "battle/rules/skill_manager.h"
#include "data/modes/home_base_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/home_base/aether_changer.h"
#include "features/home_base/facility_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/synchro.h"
#include "player/messages/facility_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/agit_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/display_item.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/home_base/facility_nodes.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

namespace {

using enum FACILITY_CATEGORY_TYPE;

/// The left inset of the rows, which leaves room for the step numbers' line.
constexpr int RowInset = 10;

// Both kinds of crystal count together: 30 of one and 20 of the other cover a price of 50.
int64_t Crystals() {
    return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL) + CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
}

// An upgrade is built exactly when the facility manager holds a record for it.
bool IsBuilt(int id) { return bool(CFacilityManager::Instance().GetFacilityData(id)); }

// Null means that the upgrade sets no hero requirement. SetRequirementText then shows nothing and
// IsEnchantable skips the count.
const char* RequirementKey(FACILITY_OPEN_NEED_TYPE kind) {
    switch (kind) {
        case FACILITY_OPEN_NEED_TYPE::FONT_CHARACTER_LEVEL: return "SYS_SYNCHRO_NEED_CHARACTER_LEVEL";
        case FACILITY_OPEN_NEED_TYPE::FONT_CHARACTER_EVOLUTION: return "SYS_SYNCHRO_NEED_CHARACTER_EVOLUTION";
        case FACILITY_OPEN_NEED_TYPE::FONT_CHARACTER_SKILL_LEVEL: return "SYS_SYNCHRO_NEED_CHARACTER_SKILL_LEVEL";
        default: return nullptr;
    }
}

}  // namespace

TextHash CUIFacilityMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_FACILITY"); }

void CUIFacilityMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT, TT_FACILITY};
}

void CUIFacilityMain::Open(FACILITY_CATEGORY_TYPE category) {
    // The category is set before the window opens because OnOpen draws the page from it.
    m_eCurrentCategoryType = category == FCT_NONE ? FCT_AETHER : category;
    OpenUI();
}

void CUIFacilityMain::OnAwake() {
    m_EnchantButton->m_UseDisableClick = false;
    // The rows are reused for every category, so one handler set here is enough; the id it
    // receives tells which upgrade was clicked.
    for (const Handle<CUIFacilityLevelCtr>& row : m_FacilityLevelCtrs)
        row->SetClickEvent(Guard([this](int id) { OnClickSlot(id); }));
}

void CUIFacilityMain::OnOpen() {
    if (const Handle<CAgitScene> scene = CAgitScene::Instance()) scene->SetCraftingNPC(false);
    // Forgetting the last choice makes the page select its first slot again.
    m_CurrentSelectedID = 0;
    SetFacilityPage(m_eCurrentCategoryType, 0);
}

void CUIFacilityMain::SetMainTab() {
    for (const Handle<CUIFacilityMainCtr>& tab : m_FacilityMainCtrs.Values())
        if (tab) tab->SetData();
}

void CUIFacilityMain::SetFacilityPage(FACILITY_CATEGORY_TYPE category, int upgradedID) {
    m_eCurrentCategoryType = category;
    SetMainTab();
    // The toggle's index is the category's enum value, which OnClickMainTab casts back. It is set
    // without notifying, so that selecting it here does not come back as a click.
    m_ToggleGroup->SetIsOnWithoutNotify(int(category));

    // The slots of the last page must go: selection, lines and NodeOf all work on what is in this
    // map.
    m_EnchantSlotDic.clear();
    for (const Handle<CUIFacilityLevelCtr>& row : m_FacilityLevelCtrs) row->GetNode()->SetActive(false);
    Margins padding = m_LayoutGroup->Padding();
    padding.Left = RowInset;
    m_LayoutGroup->SetPadding(padding);
    m_EnchantTipDescText->GetNode()->SetActive(true);

    const Handle<RectTransform> rows = RectTransform::Of(m_LayoutGroup->GetNode());
    const auto steps = HomeBaseTables::Instance().GetFacilityCategoryTemplets(category);
    if (steps.size() > m_FacilityLevelCtrs.size())
        CDebug::LogWarning(Format("{0} has more steps than the facility window has rows", category));
    // Steps beyond the last row are left out after the warning: seven steps on five rows draw the
    // first five.
    for (size_t i = 0; i < steps.size() && i < m_FacilityLevelCtrs.size(); ++i) {
        const Handle<CUIFacilityLevelCtr>& row = m_FacilityLevelCtrs[i];
        row->GetNode()->SetActive(true);
        // The row has only just become active, so the layout is brought up to date before its
        // slots are filled.
        RebuildLayoutNow(rows);
        // After an upgrade each row learns which id was just built; on a plain visit the id is 0.
        if (upgradedID >= 1)
            row->SetDataUpgrade(*steps[i], upgradedID);
        else
            row->SetData(*steps[i]);
        for (const Handle<CUIFacilityEnchantSlot>& slot : row->m_EnchantSlotList()) {
            // Slots that this step does not use are passed over. DrawLines reads the templet of
            // every slot in the map without a test, so one without a templet must not get in.
            if (!slot->GetNode()->IsActive() || !slot->Templet()) continue;
            m_EnchantSlotDic[slot->FacilityID()] = slot;
            // Only an empty choice is filled, by the first slot in step order; after an upgrade in
            // the same category the player's choice stays.
            if (m_CurrentSelectedID == 0) m_CurrentSelectedID = slot->FacilityID();
        }
    }
    RebuildLayoutNow(rows);
    // For a category without slots the id is still 0, and this does nothing.
    SetFacilityInfo(m_CurrentSelectedID);
    DrawLines();
    // Rows shown for the first time have their places only once the frame's layout has run.
    CExtension::StopAndStartCoroutine(this, m_LineRoutine, CoDrawLines());
}

Routine CUIFacilityMain::CoDrawLines() {
    // The lines are drawn a second time once the frame has ended, now from final positions.
    co_await EndOfFrame();
    DrawLines();
}

void CUIFacilityMain::DrawLines() {
    const Handle<RectTransform> rows = RectTransform::Of(m_LayoutGroup->GetNode());
    for (const Handle<CUIFacilityLevelCtr>& row : m_FacilityLevelCtrs)
        if (row->GetNode()->IsActive()) row->RedrawLine();
    for (const Handle<CUIFacilityEnchantSlot>& slot : m_EnchantSlotDic.Values()) {
        // The line belongs to the required slot and runs to the one that depends on it. If the
        // required upgrade is not on this page, no line is drawn.
        const Handle<CUIFacilityEnchantSlot> required = NodeOf(slot->Templet()->PrevFacilityID);
        if (required) required->SetLine(*slot, *rows);
    }
}

Handle<CUIFacilityEnchantSlot> CUIFacilityMain::NodeOf(int upgradeID) const {
    // Find gives a pointer into the map, null when the id is absent; the copy or empty handle
    // returned stays valid when the map is cleared.
    const Handle<CUIFacilityEnchantSlot>* slot = m_EnchantSlotDic.Find(upgradeID);
    return slot ? *slot : Handle<CUIFacilityEnchantSlot>();
}

// The chosen upgrade

int CUIFacilityMain::RequirementCount(const CFacilityTemplet& upgrade) {
    // The first value is the threshold to reach and the second, which the callers compare with, is
    // how many must reach it.
    const int threshold = upgrade.FacilityOpenNeedValue_1;
    int count = 0;
    for (const Shared<CCharacterData>& hero : CPlayer::CharacterInventory().Datas.Values()) {
        switch (upgrade.FacilityOpenNeedType) {
            // The comparison adds 1 or 0.
            case FACILITY_OPEN_NEED_TYPE::FONT_CHARACTER_LEVEL: count += hero->Level() >= threshold; break;
            case FACILITY_OPEN_NEED_TYPE::FONT_CHARACTER_EVOLUTION: count += hero->EvolutionLevel() >= threshold; break;
            case FACILITY_OPEN_NEED_TYPE::FONT_CHARACTER_SKILL_LEVEL:
                // This kind counts skills, not heroes: at a threshold of 5, one hero with skills
                // at 5, 7 and 3 adds 2.
                for (const uint8_t level : hero->SkillManager().GetSkillLevelList()) count += level >= threshold;
                break;
            default: return 0;
        }
    }
    return count;
}

void CUIFacilityMain::SetFacilityInfo(int upgradeID) {
    if (upgradeID == 0) return;
    const auto upgrade = HomeBaseTables::Instance().GetFacilityTemplet(upgradeID);
    if (!upgrade) return;
    // The choice changes only after the id has proved to exist, so an unknown id leaves the
    // earlier selection and its details in place.
    m_CurrentSelectedID = upgradeID;
    // Every slot is told, which also takes the mark off the one chosen before.
    for (const auto& [id, slot] : m_EnchantSlotDic) slot->SetSelect(id == upgradeID);

    m_ToolTipIconRoot->SetActive(true);
    m_ToolTipIconImage->SetSprite(CUICommonSprites::GetIcon(upgrade->FacilityEnchantType, upgrade->EnchantLevel));
    m_ToolTipNameText->SetText(upgrade->EnchantName());
    m_ToolTipDescText->SetText(GetML(upgrade->DescIDSymbol, upgrade->FacilityEnchantValue));
    SetRequirementText(*upgrade);
    SetCosts(*upgrade);
    // This reads the slot map through NodeOf, so the page must have been filled first.
    m_EnchantButton->SetInteractable(IsEnchantable(upgradeID));
}

void CUIFacilityMain::SetRequirementText(const CFacilityTemplet& upgrade) {
    const char* key = RequirementKey(upgrade.FacilityOpenNeedType);
    // The text is emptied, since the upgrade shown before may have had a requirement.
    if (!key) return m_ToolTipDescSynchroText->SetText({});
    const int count = RequirementCount(upgrade);
    std::string shown = std::to_string(count);
    // Only the reached count turns red, not the whole line. If three heroes are needed and two
    // qualify, the 2 is red; with three it keeps the normal colour.
    if (count < upgrade.FacilityOpenNeedValue_2) shown = "<color=#ff0000>" + shown + "</color>";
    m_ToolTipDescSynchroText->SetText(
        GetML(key, upgrade.FacilityOpenNeedValue_1, shown, upgrade.FacilityOpenNeedValue_2));
}

void CUIFacilityMain::SetCosts(const CFacilityTemplet& upgrade) {
    const auto show = [](const Handle<CUIItemThumbnailSlot>& slot, ASSET_TYPE asset, int64_t need, int64_t have) {
        slot->GetNode()->SetActive(true);
        slot->SetData(UI_REWARD_ITEM_TYPE::UIT_ASSET, int(asset), need);
        // The plain count is switched off because SetHaveCount shows the need against what the
        // player owns.
        slot->SetShowCount(false);
        slot->SetHaveCount(need, have);
    };
    show(m_FacilityPointThumbnailSlot, ASSET_TYPE::AT_FACILITY, upgrade.EnchantPoint,
         CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FACILITY));
    show(m_PriceThumbnailSlot, ASSET_TYPE::AT_GOLD, upgrade.Price, CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD));
    // Most of the panel is fixed, but the crystal slot appears only for an upgrade with a crystal
    // price. What the player has is the sum of both kinds.
    if (upgrade.GemPrice >= 1)
        show(m_PriceSynchroThumbnailSlot, ASSET_TYPE::AT_CRYSTAL_FREE, upgrade.GemPrice, Crystals());
    else
        m_PriceSynchroThumbnailSlot->GetNode()->SetActive(false);
}

bool CUIFacilityMain::IsEnchantable(int upgradeID) const {
    const auto upgrade = HomeBaseTables::Instance().GetFacilityTemplet(upgradeID);
    if (!upgrade || IsBuilt(upgradeID)) return false;
    // An id of 0 means that no earlier upgrade is required.
    if (upgrade->PrevFacilityID > 0 && !IsBuilt(upgrade->PrevFacilityID)) return false;
    // The upgrade must have a slot on the page being shown, so one from another category is
    // refused here.
    const Handle<CUIFacilityEnchantSlot> node = NodeOf(upgradeID);
    if (!node || node->IsLock) return false;
    if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) < upgrade->Price ||
        CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FACILITY) < upgrade->EnchantPoint)
        return false;
    // Without a crystal price the balance is not looked at.
    if (upgrade->GemPrice >= 1 && Crystals() < upgrade->GemPrice) return false;
    // Only the three kinds of hero requirement hold an upgrade back.
    return !RequirementKey(upgrade->FacilityOpenNeedType) ||
           RequirementCount(*upgrade) >= upgrade->FacilityOpenNeedValue_2;
}

// Building

void CUIFacilityMain::EnchantFacility(int upgradeID) {
    const auto upgrade = HomeBaseTables::Instance().GetFacilityTemplet(upgradeID);
    // The tabs come here directly as well, without the button's check, so an unknown or built
    // upgrade is turned away before a question is asked.
    if (!upgrade || IsBuilt(upgradeID)) return;

    std::vector<Shared<CUIDisplayItem>> costs{
        CUIDisplayItem::OfAsset(UI_ASSET_TYPE::CREDIT, upgrade->Price),
        CUIDisplayItem::OfAsset(UI_ASSET_TYPE::FACILITY, upgrade->EnchantPoint),
    };
    if (upgrade->GemPrice > 0) costs.push_back(CUIDisplayItem::OfAsset(UI_ASSET_TYPE::CRISTAL_FREE, upgrade->GemPrice));
    // Level 0 is the step that opens a facility, and its question names the category; any later
    // level names the upgrade itself.
    const std::string text =
        upgrade->EnchantLevel != 0
            ? GetML("SYS_FACILITY_ENCHANT_TOOLTIP", upgrade->EnchantName())
            : GetML("SYS_FACILITY_OPEN_TOOLTIP", GetML(CSystemString::FACILITY_CATEGORY_NAMES[upgrade->Category]));
    const auto box = CUIMessageBox::QuestionMessage(std::string(), text);
    if (!box) return;
    box->SetItem(costs);
    // The handler runs when the player answers, long after this method has returned, so it gets
    // its own copies of the id and the amounts.
    const int64_t price = upgrade->Price;
    const int64_t points = upgrade->EnchantPoint;
    box->SetButton(Guard([this, upgradeID, price, points](bool yes) {
        if (!yes) return;
        // The balances are read again at the answer, as they may have changed while the box was
        // open.
        if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) < price ||
            CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FACILITY) < points)
            return void(CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET")));
        Run(CoEnchant(upgradeID));
    }));
}

Routine CUIFacilityMain::CoEnchant(int upgradeID) {
    CWebREQ_FacilityEnchant request;
    request.FacilityID = upgradeID;
    // On failure nothing else runs: the page and the choice stay as they were.
    if (!co_await CNetwork::Request(request)) co_return;
    CUIManager::Instance().UpdateTopMenuProperty();
    co_await CoEnchantResult(upgradeID);
}

FACILITY_CATEGORY_TYPE CUIFacilityMain::CategoryAfter(FACILITY_ENCHANT_TYPE type, FACILITY_CATEGORY_TYPE shown) {
    using enum FACILITY_ENCHANT_TYPE;
    // An upgrade that opens a facility leads to that facility's page; every other kind stays on
    // the page it was bought from.
    switch (type) {
        case FET_AETHER_OPEN: return FCT_AETHER;
        case FET_DETACH_OPEN: return FCT_DETACH;
        case FET_SHOP_OPEN:
        case FET_LIMITED_SHOP_OPEN: return FCT_SHOP;
        case FET_CRAFT_OPEN: return FCT_CRAFT;
        case FET_SYNCHRO_OPEN: return FCT_SYNCHRO;
        default: return shown;
    }
}

Routine CUIFacilityMain::CoEnchantResult(int upgradeID) {
    const auto upgrade = HomeBaseTables::Instance().GetFacilityTemplet(upgradeID);
    if (!upgrade) co_return;
    const FACILITY_ENCHANT_TYPE type = upgrade->FacilityEnchantType;
    // The aether changer's rates and cap come from its upgrades: its state is asked for again.
    if (int(type) >= int(FACILITY_ENCHANT_TYPE::FET_AETHER_OPEN) &&
        int(type) <= int(FACILITY_ENCHANT_TYPE::FET_AETHER_ITEM_INCREASE))
        co_await CFacilityManager::AetherChanger().CoCheckInfo();
    if (type == FACILITY_ENCHANT_TYPE::FET_SYNCHRO_SKILL_LEVEL) {
        // The synchro data may be absent, and then there are no skill levels to override.
        if (const auto synchro = CDataManager::SynchroData()) synchro->SetSkillLevelOverrideAll();
    }
    const FACILITY_CATEGORY_TYPE category = CategoryAfter(type, m_eCurrentCategoryType);
    // The old id belongs to the page being left, so it is dropped and the new page picks its own
    // first slot. On the same page the choice is kept.
    if (category != m_eCurrentCategoryType) m_CurrentSelectedID = 0;
    if (const Handle<CAgitScene> scene = CAgitScene::Instance()) scene->SetLock(category, false);

    // The flag is shared between this coroutine and the message's callback, so it stays alive
    // whichever of the two ends first.
    const auto shown = MakeShared<bool>(false);
    CUIManager::Instance().SimpleMessageWithSound(upgrade->EnchantName() + GetML("SYS_AGIT_FACILITY"),
                                                  "UI_Button_Success", [shown] { *shown = true; });
    // The page is redrawn only after the message has called back, so the new state does not appear
    // behind it.
    co_await Until([shown] { return *shown; });
    // Passing the id, not 0, makes the rows draw themselves as just upgraded.
    SetFacilityPage(category, upgradeID);
}

// Tabs

void CUIFacilityMain::OnClickMainTab(int index) {
    const auto category = FACILITY_CATEGORY_TYPE(index);
    if (CFacilityManager::Instance().IsOpenFacility(category)) {
        // Another category has other ids, so the choice starts over.
        m_CurrentSelectedID = 0;
        return SetFacilityPage(category, 0);
    }
    // The synchro room has a content lock of its own, which must be lifted before the question to
    // open it is asked.
    if (category == FCT_SYNCHRO) {
        const bool unlocked = CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::AGIT_SYNCHRO_ROOM);
        CDebug::Log(std::string("synchro room ") + (unlocked ? "true" : "false"));
        if (!unlocked) return CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::AGIT_SYNCHRO_ROOM);
    }
    // A facility that is not open yet is opened by building its level 0 upgrade, so the tab leads
    // to that question and the page stays where it is. A category without such a step does
    // nothing.
    const auto opening = HomeBaseTables::Instance().GetFacilityTemplets(category, 0);
    if (!opening.empty()) EnchantFacility(opening.front()->ID);
}
