/*
 * Resets a hero's growth after listing what comes back. Open finds the hero and answers false at
 * once if there is none or nothing to undo; otherwise OnOpen shows the lines that ReturnsOf works
 * out from the tables. That list is for display only: the rewards shown after the reset come from
 * the server's reply. Confirming starts CoReset, which sends the request, plays the effect with
 * the windows locked, shows the rewards and sets the answer to true before closing, as OnClose is
 * what hands the answer over.
 */
#include "ui/character/growth_reset_popup.h"

#include "assets/sound_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "data/characters/growth_records.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_records.h"
#include "data/loader/table_loader.h"
#include "features/trust/trust.h"
#include "features/trust/trust_presents.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/display_item.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/item_scroll_view.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// Experience up to this level is not given back, and a hero at or below it has no levels to undo.
constexpr int RecalledLevel = 5;

// Entries merge only if both kind and id match, since an asset and an item may share a number.
// Counts of 0 or less are dropped here, so callers can pass a division that came to nothing.
void AddReturn(std::vector<GrowthReturn>& list, bool asset, int id, int64_t count) {
    if (count <= 0) return;
    const auto found =
        std::ranges::find_if(list, [&](const GrowthReturn& r) { return r.Asset == asset && r.ID == id; });
    if (found != list.end())
        found->Count += count;
    else
        list.push_back({asset, id, count});
}

Shared<CUIDisplayItem> DisplayOf(const GrowthReturn& entry) {
    // For an asset the ID is an ASSET_TYPE number: it becomes the reward kind, and the display
    // gets 0 as its id.
    if (entry.Asset)
        return CUIDisplayItem::OfType(CExtension::ConvertToRewardItemType(ASSET_TYPE(entry.ID)), 0, entry.Count);
    return CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, entry.ID, entry.Count);
}

}  // namespace

// One sign of growth is enough: a hero at level 5 and evolution 1 with a single skill at level 2
// can be reset. A skill or trust the hero lacks is passed over.
bool CUICharacterGrowthResetPopup::CanResetGrowth(const CCharacterData& character) {
    if (character.Level() > RecalledLevel || character.EvolutionLevel() >= 2) return true;
    using enum SKILL_TYPE;
    for (const SKILL_TYPE type : {SKT_FIRST, SKT_SECOND, SKT_ULTIMATE, SKT_CHAIN_PASSIVE})
        if (const auto skill = character.SkillManager().GetSkill(type); skill && skill->Level() > 1) return true;
    const auto trust = character.GetTrust();
    return trust && trust->Level() > 1;
}

std::vector<GrowthReturn> CUICharacterGrowthResetPopup::ReturnsOf(const CCharacterData& character) {
    std::vector<GrowthReturn> list;
    // The experience above the fifth level, as level materials from the largest down; what is left over is lost.
    const auto base = GrowthTables::Instance().GetExpCharacterTemplet(RecalledLevel);
    // Without a row for the base level all of the experience counts. A hero below that level comes
    // out negative, which ends the material loop at once.
    int rest = character.Exp() - (base ? base->TotalExp : 0);
    std::vector<Row<CItemTemplet>> materials;
    // The lower bound on the value also keeps the division below from dividing by 0.
    for (const auto& item : TableLoader::GetTemplets<CItemTemplet>())
        if (item->ItemSubType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL && item->MaterialValue >= 1)
            materials.push_back(item);
    // Largest first, each material takes what it can: 2750 with materials worth 1000, 200 and 100
    // gives 2, 3 and 1, and 50 is lost. Of two materials with equal value the earlier row takes
    // everything.
    std::ranges::stable_sort(materials, std::greater<>(), &CItemTemplet::MaterialValue);
    for (const auto& item : materials) {
        if (rest <= 0) break;
        AddReturn(list, false, item->ID, rest / item->MaterialValue);
        rest %= item->MaterialValue;
    }
    // Each extension of the cap.
    const auto steps = TableLoader::GetTemplets<CCharacterMaxLevelTemplet>();
    for (int step = 1; step <= character.LevelMaxStep(); ++step) {
        const auto row = std::ranges::find_if(steps, [&](const auto& r) {
            return r->BasicStar == character.BasicStar() && r->Element == character.Element() && r->Step == step;
        });
        // A step without a row for this star and element adds nothing, and the later steps still
        // count.
        if (row == steps.end()) continue;
        AddReturn(list, true, int(ASSET_TYPE::AT_GOLD), (*row)->Price);
        // The shorter list sets the count, so an id without an amount, or the reverse, is ignored.
        const size_t count = std::min((*row)->MaterialIDList.size(), (*row)->MaterialCountList.size());
        for (size_t i = 0; i < count; ++i)
            if ((*row)->MaterialIDList[i] != 0 && (*row)->MaterialCountList[i] != 0)
                AddReturn(list, false, (*row)->MaterialIDList[i], (*row)->MaterialCountList[i]);
        // Pieces spent on the step come back as the recall item named in the row, one for each
        // piece.
        if ((*row)->CharBreakPieceQuantity > 0 && (*row)->CharBreakPieceRecallItemID > 0)
            AddReturn(list, false, (*row)->CharBreakPieceRecallItemID, (*row)->CharBreakPieceQuantity);
    }
    // Each skill, from its level down to the first level without a row.
    auto enchants = TableLoader::GetTemplets<CCharacterSkillEnchantTemplet>();
    std::erase_if(enchants, [&](const auto& row) { return row->BasicStar != character.BasicStar(); });
    // The descending order lets one pass follow a skill down. At level 4 the rows 4, 3 and 2 each
    // match in turn; if row 3 were absent, `level` would stay at 3 and nothing lower would match.
    std::ranges::stable_sort(enchants, std::greater<>(), &CCharacterSkillEnchantTemplet::EnchantLevel);
    using enum SKILL_TYPE;
    for (const SKILL_TYPE type : {SKT_FIRST, SKT_SECOND, SKT_ULTIMATE, SKT_CHAIN_PASSIVE}) {
        const auto skill = character.SkillManager().GetSkill(type);
        if (!skill) continue;
        int level = skill->Level();
        for (const auto& row : enchants) {
            if (row->EnchantLevel != level) continue;
            AddReturn(list, true, int(ASSET_TYPE::AT_GOLD), row->UpgradePrice);
            if (row->ItemID_1 >= 1) AddReturn(list, false, row->ItemID_1, row->ItemCnt_1);
            if (row->ItemID_2 >= 1) AddReturn(list, false, row->ItemID_2, row->ItemCnt_2);
            --level;
        }
    }
    // Trust, as liked presents.
    for (const auto& [id, count] : TrustPresents::RecalledPresents(character.ID(), character.m_nTrustExp))
        AddReturn(list, false, id, count);
    std::ranges::stable_partition(list, &GrowthReturn::Asset);
    return list;
}

Shared<WindowResult<bool>> CUICharacterGrowthResetPopup::Open(int64_t characterUID) {
    const auto result = NewResult();
    // The answer starts as false, so a cancelled popup reports no reset.
    result->Value = false;
    m_CurrentCharacterData = CPlayer::CharacterInventory().GetCharacter(characterUID);
    if (!m_CurrentCharacterData) {
        CDebug::Log(Format("Not found char UID : {0}", characterUID));
        // The window never opens on this path, so OnClose cannot finish the result and it is done
        // here; otherwise a waiting caller would hang.
        result->Done(false);
        return result;
    }
    if (!CanResetGrowth(*m_CurrentCharacterData)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_GROWTH_RECALL_IMPOSSIBLE"));
        result->Done(false);
        return result;
    }
    // CoReset leaves the effect switched on, so it is turned off before the next showing.
    CExtension::SetActive(m_RecallEffect, false);
    OpenUI();
    return result;
}

void CUICharacterGrowthResetPopup::OnAwake() {
    PopupWindow::OnAwake();
    m_RecallMaterialID = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RECALL_MATERIAL_ID);
}

int CUICharacterGrowthResetPopup::HeldRecallMaterials() const {
    const auto held = CPlayer::ItemInventory().GetItemFromTempleteID(m_RecallMaterialID);
    return held ? held->Quantity : 0;
}

void CUICharacterGrowthResetPopup::OnOpen() {
    PopupWindow::OnOpen();
    m_ReturnItemDic.clear();
    // Relies on Open having set the hero; opening the window by another way would dereference
    // null.
    for (const GrowthReturn& entry : ReturnsOf(*m_CurrentCharacterData)) {
        const auto kind = entry.Asset ? UI_REWARD_ITEM_TYPE::UIT_ASSET : UI_REWARD_ITEM_TYPE::UIT_ITEM;
        // ReturnsOf has already merged equal ids of a kind, so no line is lost to a key that is
        // taken.
        m_ReturnItemDic.emplace({entry.ID, kind}, DisplayOf(entry));
    }
    m_ItemScrollView->SetData(m_ReturnItemDic.Values());
    m_MaterialItem->SetItemDataWithNeedCount(m_RecallMaterialID, 1);
    m_ResetButton->SetInteractable(HeldRecallMaterials() >= 1);
}

void CUICharacterGrowthResetPopup::OnClose() {
    m_ItemScrollView->Release();
    m_MaterialItem->Release();
    m_CurrentCharacterData = nullptr;
    m_ReturnItemDic.clear();
    // Passes on the Value that stands: false from Open, or true once CoReset has come to its end.
    m_Result->Done();
}

void CUICharacterGrowthResetPopup::OnClickResetGrowth() {
    if (HeldRecallMaterials() < 1 || !m_CurrentCharacterData) return;
    // The routine gets the UID, as OnClose may clear the hero while it is still waiting.
    Run(CoReset(m_CurrentCharacterData->UID));
}

Routine CUICharacterGrowthResetPopup::CoReset(int64_t uid) {
    CWebREQ_CharacterRecall request;
    request.CharUID = Format("{0}", uid);
    // Stays "0" for a hero who wears no exclusive equipment.
    request.ExItemUID = "0";
    if (const auto character = CPlayer::CharacterInventory().GetCharacter(uid))
        for (const auto& item : character->GetEquipItems())
            if (item && item->ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE)
                request.ExItemUID = Format("{0}", item->UID);
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Without an answer the popup stays open with its result still false. This must come before
    // the lock, or the windows would stay locked.
    if (!answer) co_return;
    CUIManager& ui = CUIManager::Instance();
    // Nothing returns between here and the unlock; an early exit added in between would have to
    // unlock first.
    ui.LockWindows(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Char_Recall");
    CExtension::SetActive(m_RecallEffect, true);
    co_await CExtension::WaitForParticleCompletion(m_RecallEffect);
    CUITopMenu::UpdateProperties();
    ui.LockWindows(false);
    const auto popup = CUIManager::Instance().OpenReward(answer->ResultInfoList);
    if (popup) co_await popup->SetTitle(GetML("SYS_GROWTH_RECALL_RESULT"))->RewardResult();
    // Set before Close, because OnClose hands the value to whoever waits for the popup.
    m_Result->Value = true;
    Close();
}
