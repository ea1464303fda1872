/*
 * Spends experience materials on a hero's level and, once the hero stands at its level cap, offers
 * the cap's extension on the same window instead. SetPage fetches the hero from the inventory and
 * picks the page, and SetData draws it. Taps on the material slots change one map of item UID to
 * count, m_MaterialDic, and RefreshChoice derives the added experience, both slot rows and the
 * gauge from it. The two routines at the end send a request, play the effects, wait for the result
 * panel to be closed and return to SetPage. m_bInteractable keeps the choice fixed from the
 * sending of a level-up until its answer has been shown.
 */
#include "ui/character/character_enchant.h"
#include "ui/character/evolution_info_popup.h"

#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "base/format.h"
#include "data/characters/growth_records.h"
#include "data/characters/growth_tables.h"
#include "data/characters/voice_enums.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/loader/table_loader.h"
#include "engine/io/preferences.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "scenes/lobby_scene.h"
#include "ui/character/character_detail.h"
#include "ui/character/character_info_page.h"
#include "ui/controls/button.h"
#include "ui/controls/pointer_down_up_handler.h"
#include "ui/controls/tween_group.h"
#include "ui/display/text_colors.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/item_growth/material_slot.h"
#include "ui/thumbnails/item_thumbnail.h"
#include "ui/thumbnails/stat_lines.h"

#include <algorithm>
#include <utility>

using CExtension::SetActive;

namespace {

// The initialiser runs for its side effect: the action is registered at static initialisation, and
// the window is looked up only when the action is called. The constant itself carries nothing that
// is read here.
const bool s_EnchantAction = CharacterInfoActions::Register("Enchant", [](int64_t uid) {
    if (const auto window = CUIManager::Instance().GetUI<CUICharacterEnchant>()) window->Open(uid);
});

// The cap page's heading and explanation are written in, in every language.
constexpr const char* ExtendTitle = "최대 레벨 확장";
constexpr const char* ExtendMessage = "최대 레벨 확장 시,\n성장 가능한 레벨의 상한선이 증가합니다.";
constexpr const char* ExtendedTitle = "최대 레벨 확장 완료";
constexpr const char* ExtendedMessage = "성장 가능한 레벨의 상한선이 증가하였습니다.";

void SayShortly(const char* key) { CUIManager::Instance().SimpleMessage(GetML(key)); }

/// The level-up's "nothing more fits" comes with the question sound.
void SayFull() { CUIManager::Instance().SimpleCommonMessage(GetML("SYS_REGISTERITEM_TOOLTIP02")); }

// Null outside the lobby scene, so callers test it before touching the model.
Handle<CLobbyCharacterController> EnchantDetailView() {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    return lobby ? lobby->DetailViewCharacter() : nullptr;
}

/// The cap step that comes next for the hero and that its level has reached.
Row<CCharacterMaxLevelTemplet> NextStep(const CCharacterData& character) {
    // The table answers with the next step whatever the hero's level, so the level is tested here.
    // A hero still below RequireLevel gets an empty row.
    const auto step = GrowthTables::Instance().GetNextCharacterMaxLevelTemplet(
        character.BasicStar(), character.Element(), character.LevelMaxStep());
    return step && step->RequireLevel <= character.Level() ? step : Row<CCharacterMaxLevelTemplet>();
}

// A position on the experience curve: the level reached, the experience gathered since that level,
// and the width of the level in progress.
struct LevelAt {
    int Level = 0;
    int Rest = 0;
    int Span = 0;
};

/// Where so much experience stands among the rows up to the cap.
LevelAt LevelOf(const RowList<CExpCharacterTemplet>& rows, int exp) {
    // TotalExp is cumulative. With totals 0, 100 and 250 for levels 1, 2 and 3, an experience of
    // 130 passes the first two rows, leaves Level 2 and Rest 30, and returns at the third with
    // Span 150.
    LevelAt at;
    int previous = 0;
    for (const auto& row : rows) {
        // Set before the test, so that on the early return Span is the width of the level being
        // filled and not of the one already completed.
        at.Span = row->TotalExp - previous;
        previous = row->TotalExp;
        if (row->TotalExp > exp) return at;
        at.Level = row->Level;
        at.Rest = exp - row->TotalExp;
    }
    // Reached when the experience meets or exceeds the last row. Level is then the last one, Rest
    // is what lies beyond its total, and Span is still the last row's width: 270 in the example
    // above gives 3, 20 and 150. An empty list gives zeroes.
    return at;
}

// A width of zero or less gives an empty gauge instead of a division by zero, and the clamp keeps
// overshoot at a full one.
float Fraction(int part, int whole) { return whole > 0 ? std::clamp(float(part) / float(whole), 0.f, 1.f) : 0.f; }

}  // namespace

// The result

Shared<WindowResult<>> CUICharacterEnchantResult::SetData(const Shared<CCharacterData>& before,
                                                          const Shared<CCharacterData>& after) {
    // The result handed back stays open until Close completes it, which is what lets CoEnchant
    // await the player's confirmation.
    const auto result = Show(true);
    // Kept for OnButtonOK, which asks it whether the hero has reached its maximum level.
    m_CharacterData = after;
    m_ResultLevelText->SetText(Format("Lv.{0}", int(after->Level())));
    const std::vector<STAT_TYPE> changed = CUICharacterDetail::GetChangedTypeList(*before, *after);
    for (size_t i = 0; i < m_StatTexts.size(); ++i) {
        // Lines beyond the number of risen stats are hidden, since the panel may still show those
        // of an earlier level-up. Risen stats beyond the number of lines are not shown.
        SetActive(m_StatTexts[i], i < changed.size());
        if (i < changed.size()) m_StatTexts[i]->SetStat(changed[i], before, after, false);
    }
    m_BattlePowerText->SetTextStat(before->BattlePower(), after->BattlePower());
    Run(CoPresent());
    return result;
}

// No hero is set here. Both results share the panel, and OnButtonOK tells them apart by which root
// is active.
Shared<WindowResult<>> CUICharacterEnchantResult::SetExtendResult() {
    const auto result = Show(false);
    Run(CoPresent());
    return result;
}

// Common start of both results. The confirm button stays hidden until CoPresent has finished, and
// m_bTopMenuHidden notes that this panel owes the top menu its return.
Shared<WindowResult<>> CUICharacterEnchantResult::Show(bool levelUp) {
    const auto result = NewResult();
    m_bWaitingForNotice = false;
    CUIManager::HideTopMenu(true);
    m_bTopMenuHidden = true;
    GetNode()->SetActive(true);
    SetActive(m_EnchantResultRoot, levelUp);
    SetActive(m_ExtendResultRoot, !levelUp);
    SetActive(m_ConfirmButton, false);
    return result;
}

// Holds the owning window's input during the animation, then reveals the confirm button. Without a
// tween player or a "Result" group the button comes up at once.
Routine CUICharacterEnchantResult::CoPresent() {
    const Handle<CUIWindow> window = GetComponentInParent<CUIWindow>(true);
    LockOwner(window, true);
    if (m_TweenGroupPlayer)
        if (const auto group = m_TweenGroupPlayer->Play("Result")) co_await group->WaitForCompletion();
    LockOwner(window, false);
    SetActive(m_ConfirmButton, true);
}

// m_bLocking mirrors the lock this panel holds, so that OnDisable can release it if the routine
// does not get that far. Lock through this method only, or the flag and the window drift apart.
void CUICharacterEnchantResult::LockOwner(const Handle<CUIWindow>& window, bool lock) {
    if (!window) return;
    window->LockWindow(lock);
    m_bLocking = lock;
}

void CUICharacterEnchantResult::OnDisable() {
    // The back step, or the window's own closing, may take the panel away while its presentation still holds the
    // window's input.
    if (std::exchange(m_bLocking, false))
        if (const Handle<CUIWindow> window = GetComponentInParent<CUIWindow>(true)) window->LockWindow(false);
    // Close clears the flag before it deactivates the node, so after a normal close this does
    // nothing. It acts when the panel is taken away by other means.
    if (std::exchange(m_bTopMenuHidden, false)) CUIManager::HideTopMenu(false);
}

void CUICharacterEnchantResult::OnButtonOK() {
    // One confirm serves both results; the extension's has nothing to say first.
    if (m_ExtendResultRoot && m_ExtendResultRoot->IsActive()) return OnClickExtendResult();
    // The notice is already up; a second press must not open another.
    if (m_bWaitingForNotice) return;
    if (!m_CharacterData || !m_CharacterData->IsMaxLevel()) return Close();
    m_bWaitingForNotice = true;
    // The flag is tested again in the callback because the back step can close the panel while the
    // notice is up. Close clears the flag, so a late answer to the notice does not complete the
    // result a second time.
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_CHARACTER_MAXLEVEL_02"), Guard([this] {
                                                     if (std::exchange(m_bWaitingForNotice, false)) Close();
                                                 }));
}

void CUICharacterEnchantResult::OnClickExtendResult() { Close(); }

// The state is cleared and the node hidden before Done, so whoever awaits the result goes on with
// the panel already gone. Deactivating the node also lets OnDisable release a lock still held.
void CUICharacterEnchantResult::Close() {
    m_bWaitingForNotice = false;
    m_CharacterData = nullptr;
    if (std::exchange(m_bTopMenuHidden, false)) CUIManager::HideTopMenu(false);
    GetNode()->SetActive(false);
    m_Result->Done();
}

// Opening

TextHash CUICharacterEnchant::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_CHARLEVELUP_TITLE"); }

void CUICharacterEnchant::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT};
}

void CUICharacterEnchant::OnAwake() {
    // The active state of this object is the sort order itself: OnClickAuto reads it, and the
    // preference only carries it from one session to the next. A stored 1 means ascending.
    SetActive(m_AescUseObject, Preferences().GetInt(SortPreference) == 1);
    // A chosen slot takes one away at a tap and keeps doing so while held; a held one adds the same way. The press
    // stays with the slot when the finger slides off it.
    for (const auto& slot : m_RegisterMaterialUIs) slot->m_GrayScaleMaterial = m_GrayScaleMaterial;
    for (const auto& slot : m_MaterialUIs) slot->m_GrayScaleMaterial = m_GrayScaleMaterial;
    for (size_t i = 0; i < m_RegisterMaterialUIs.size(); ++i) {
        const Handle<CPointerDownUpHandler> handler = m_RegisterMaterialUIs[i]->m_Handler;
        if (!handler) continue;
        handler->KeepPressOnPointerExit = true;
        handler->m_WhilePointerPressed.Add(Guard([this, i] { OnClickRegisterMaterialSlot(int(i)); }));
    }
    for (size_t i = 0; i < m_MaterialUIs.size(); ++i) {
        const Handle<CPointerDownUpHandler> handler = m_MaterialUIs[i]->m_Handler;
        if (!handler) continue;
        handler->KeepPressOnPointerExit = true;
        // The index is the position in m_EnchantMaterialList, which UpdateEnchantItemSlot lays out
        // in slot order. The slots above work differently and go by the data drawn in them.
        handler->m_OnClick.Add(Guard([this, i] { OnClickEnchantMaterialSlot(int(i)); }));
        handler->m_WhilePointerPressed.Add(Guard([this, i] { OnClickEnchantMaterialSlot(int(i)); }));
    }
    // The highest level of the game, as opposed to the hero's own MaxLevel, which extensions
    // raise. ShowsExtension compares the two.
    CHAR_MAX_LEVEL = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL);
}

void CUICharacterEnchant::OnOpen() {
    // Hidden through its node and not through Close, so opening the window completes no result.
    m_Result->GetNode()->SetActive(false);
    SetPage();
    if (m_EvolutionInfoPopup) m_EvolutionInfoPopup->OnClickClose();
}

// Takes away the topmost layer first: the evolution popup, then the result, then the window. True
// tells the caller that the step has been used up.
bool CUICharacterEnchant::OnTopSubMenuBackStep() {
    if (m_EvolutionInfoPopup && m_EvolutionInfoPopup->GetNode()->IsActive()) {
        m_EvolutionInfoPopup->OnClickClose();
        return true;
    }
    if (m_Result->IsShown()) {
        // Close completes the result, so the routine awaiting it carries on to SetPage just as
        // after the confirm button.
        m_Result->Close();
        return true;
    }
    return CUIWindow::OnTopSubMenuBackStep();
}

bool CUICharacterEnchant::ShowsExtension() const {
    if (!m_TargetCharacter) return false;
    const int level = m_TargetCharacter->Level();
    // At its cap the hero needs an extension, unless that cap is the game's highest level. With a
    // highest level of 100, a hero at 60 of 60 gets the extension page and one at 100 of 100 stays
    // on the level-up page.
    return level >= m_TargetCharacter->MaxLevel && level != CHAR_MAX_LEVEL;
}

void CUICharacterEnchant::SetPage() {
    // Without a valid UID, or with a hero the inventory does not hold, the page is left as it
    // stands.
    if (m_nUID <= 0) return;
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nUID);
    if (!character) return;
    m_TargetCharacter = character;
    const bool extension = ShowsExtension();
    m_EnchantLevelRoot->SetActive(!extension);
    m_ExtendLevelRoot->SetActive(extension);
    SetActive(m_GaugeEffect, false);
    for (const Handle<CUIMaterial>& slot : m_RegisterMaterialUIs) SetActive(slot->m_Effect, false);
    // The model is loaded only for another hero or when the view shows none. SetPage also runs
    // after each result, and without this test the same hero would be loaded again and replay its
    // entry animation.
    if (const auto view = EnchantDetailView();
        view && (CPlayer::SelectedCharacterUID != m_nUID || !view->IsCharacter())) {
        view->LoadCharacterByUID(m_nUID, ANIMATION_TYPE::LOBBY_ENTRY);
        CPlayer::SelectedCharacterUID = m_nUID;
    }
    SetData(m_TargetCharacter);
}

void CUICharacterEnchant::SetData(const Shared<CCharacterData>& character) {
    // CoEnchant hides this root while the result is up; this brings it back.
    m_EnchantRootObj->SetActive(true);
    m_TargetCharacter = character;
    // The rows depend on MaxLevel, so they are read again whenever the hero is drawn. LevelOf,
    // CapRow and the gauge all work on this list.
    m_TemletList = GrowthTables::Instance().GetExpTempletList(m_TargetCharacter->MaxLevel);
    // The last row's total is the fallback; the row of the cap level replaces it when the list has
    // one.
    m_nTotalNeedExp = m_TemletList.empty() ? 0 : m_TemletList.back()->TotalExp;
    if (const auto cap = CapRow()) m_nTotalNeedExp = cap->TotalExp;
    UpdateExpGauge(m_TargetCharacter->Exp(), m_TargetCharacter->Exp() + m_nAddExp);
    if (ShowsExtension())
        SetExtendMaxLevelMaterial();
    else
        SetEnchantMaterial();
}

Row<CExpCharacterTemplet> CUICharacterEnchant::CapRow() const {
    const int level = m_TargetCharacter->MaxLevel;
    const auto cap = std::ranges::find_if(m_TemletList, [level](const auto& row) { return row->Level == level; });
    return cap == m_TemletList.end() ? Row<CExpCharacterTemplet>() : *cap;
}

// Materials

void CUIMaterial::Set(const LevelMaterial& item, int count, bool showCount, bool bBtnDisalbe) {
    m_Data = item;
    GetNode()->SetActive(true);
    m_Thumbnail->GetNode()->SetActive(true);
    m_Thumbnail->SetData(item.ItemID);
    m_Thumbnail->SetShowCountText(showCount);
    if (showCount) m_Thumbnail->SetCountText(Format("{0:N0}", count));
    m_bSet = true;
    // A slot goes dead only when the caller asks for it and the count is 0. The chosen slots pass
    // true; the owned materials pass false and stay pressable at 0.
    IsUse = !bBtnDisalbe || count != 0;
    if (m_Button) m_Button->SetInteractable(IsUse);
}

void CUIMaterial::CheckDim(int count) { m_Thumbnail->SetGray(count == 0); }

// Only the thumbnail goes; the slot's node stays active and m_Data keeps its last value. Test
// m_bSet before relying on m_Data.
void CUIMaterial::Reset() {
    m_Thumbnail->GetNode()->SetActive(false);
    SetMaxIcon(false);
    m_bSet = false;
    IsUse = false;
}

void CUIMaterial::SetMaxIcon(bool shown) { CExtension::SetActive(m_MaxIcon, shown); }

void CUICharacterEnchant::SetEnchantMaterial() {
    // The choice is dropped first, and the list must be rebuilt before RefreshChoice, which looks
    // the chosen UIDs up in it.
    m_MaterialDic.clear();
    m_bInteractable = true;
    UpdateEnchantItemSlot();
    RefreshChoice();
}

void CUICharacterEnchant::UpdateEnchantItemSlot() {
    m_EnchantMaterialList.clear();
    const CItemInventory& items = CPlayer::ItemInventory();
    const auto entry = [&](const CItemTemplet& record, bool special) {
        const auto held = items.GetItemFromTempleteID(record.ID);
        // A material the player does not hold is listed too, with UID 0 and quantity 0, so its
        // slot is drawn dimmed and without a count.
        m_EnchantMaterialList.push_back({record.ID, held ? held->UID : 0, held ? held->Quantity : 0, record.ItemGrade,
                                         record.MaterialValue, special});
    };
    Row<CItemTemplet> special;
    for (const auto& record : TableLoader::GetTemplets<CItemTemplet>()) {
        // Only the first special record counts, and it is set aside here so that it can be
        // appended last. UpdateScrollList relies on that place.
        if (!special && record->ItemType == ITEM_TYPE::IT_MATERIAL &&
            record->ItemSubType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL_SPECIAL)
            special = record;
        if (record->ItemSubType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL) entry(*record, false);
    }
    if (special) entry(*special, true);
    m_RegisterItemList = m_EnchantMaterialList;
    for (LevelMaterial& chosen : m_RegisterItemList) chosen.Count = 0;

    const bool extended = m_TargetCharacter->LevelMaxStep() > 0;
    for (size_t i = 0; i < m_MaterialUIs.size(); ++i) {
        const Handle<CUIMaterial>& slot = m_MaterialUIs[i];
        if (i >= m_EnchantMaterialList.size()) {
            slot->Reset();
            continue;
        }
        const LevelMaterial& material = m_EnchantMaterialList[i];
        slot->Set(material, material.Owned, material.UID != 0, false);
        // The special material serves only a hero whose cap has not been extended yet. For others
        // it is dimmed even when held, in step with the refusal in OnClickEnchantMaterialSlot.
        slot->CheckDim(material.Special && extended ? 0 : material.Owned);
        slot->SetMaxIcon(material.Special);
    }
}

void CUICharacterEnchant::RefreshChoice() {
    // The experience comes first, because the gauge drawn at the end reads m_nAddExp.
    UpdateEnchantAddExp();
    UpdateScrollList();
    UpdateExpGauge(m_TargetCharacter->Exp(), m_TargetCharacter->Exp() + m_nAddExp);
}

void CUICharacterEnchant::UpdateEnchantAddExp() {
    m_nAddExp = 0;
    const CItemInventory& items = CPlayer::ItemInventory();
    for (const auto& [uid, count] : m_MaterialDic) {
        const auto material = std::ranges::find(m_EnchantMaterialList, uid, &LevelMaterial::UID);
        // A chosen item that has left the inventory adds nothing, though its entry stays in the
        // map.
        if (material == m_EnchantMaterialList.end() || !items.GetItem(uid)) continue;
        if (material->Special) {
            const auto cap = CapRow();
            // The special material is worth exactly what is missing to the cap: with a cap total
            // of 5000 and a hero at 3200 it gives 1800. It goes alone, so the sum ends here.
            m_nAddExp = cap ? std::max(0, cap->TotalExp - m_TargetCharacter->Exp()) : 0;
            break;
        }
        // Ordinary materials add up by value and count: two of 500 and three of 100 give 1300. A
        // negative table value counts as 0.
        m_nAddExp += std::max(material->Value, 0) * count;
    }
    m_EnchantButton->SetInteractable(!m_MaterialDic.empty() && m_bInteractable);
}

void CUICharacterEnchant::UpdateScrollList() {
    const CItemInventory& items = CPlayer::ItemInventory();
    const auto chosen = [&](const LevelMaterial& material) {
        const auto found = material.UID != 0 ? m_MaterialDic.find(material.UID) : m_MaterialDic.end();
        return found == m_MaterialDic.end() || !items.GetItem(material.UID) ? 0 : found->second;
    };

    // Each material has its own slot; the filling one, which goes alone, takes that of the last ordinary one.
    // A slot drawn again stays up, so that a finger holding it goes on taking away.
    std::vector<bool> drawn(m_RegisterMaterialUIs.size(), false);
    for (LevelMaterial& material : m_RegisterItemList) material.Count = chosen(material);
    const size_t kinds = m_RegisterItemList.size();
    for (size_t i = 0; i < kinds; ++i) {
        const LevelMaterial& material = m_RegisterItemList[i];
        const int count = material.Count;
        size_t index = i;
        if (material.Special) {
            // The special entry is the last one, so leaving the loop skips nothing else. Without
            // an ordinary material beside it there is no slot to borrow.
            if (count < 1 || kinds < 2) break;
            // With four kinds the special one is entry 3 and is drawn in slot 2, over the ordinary
            // material drawn there one turn earlier.
            index = kinds - 2;
        }
        if (index >= m_RegisterMaterialUIs.size()) continue;
        const Handle<CUIMaterial>& slot = m_RegisterMaterialUIs[index];
        // A material that is not held shows no count in either row.
        slot->Set(material, count, material.UID != 0, true);
        slot->CheckDim(count);
        slot->SetMaxIcon(material.Special);
        drawn[index] = true;
    }
    for (size_t i = 0; i < drawn.size(); ++i)
        if (!drawn[i]) m_RegisterMaterialUIs[i]->Reset();

    const bool extended = m_TargetCharacter->LevelMaxStep() > 0;
    for (size_t i = 0; i < m_EnchantMaterialList.size() && i < m_MaterialUIs.size(); ++i) {
        const Handle<CUIMaterial>& slot = m_MaterialUIs[i];
        if (!slot->m_bSet) continue;
        const LevelMaterial& material = m_EnchantMaterialList[i];
        // The owned row shows what remains after the choice: 12 held and 5 chosen leave 7.
        const int left = material.Owned - chosen(material);
        slot->CheckDim(material.Special && extended ? 0 : left);
        slot->m_Thumbnail->SetCountText(Format("{0:N0}", left));
        slot->m_Thumbnail->SetShowCountText(left > 0);
    }
}

void CUICharacterEnchant::OnClickEnchantMaterialSlot(int index) {
    if (!m_bInteractable) return;
    // The test comes before the piece is added, so the last piece may overshoot. With 5000 needed
    // and 4900 reached, a piece of 500 is still taken and the next press is refused. A chosen
    // special material reaches the total exactly, which keeps ordinary ones from joining it.
    if (!m_TargetCharacter || m_TargetCharacter->Exp() + m_nAddExp >= m_nTotalNeedExp) return SayFull();
    if (index < 0 || index >= int(m_EnchantMaterialList.size())) return;
    const LevelMaterial& material = m_EnchantMaterialList[size_t(index)];
    if (material.Special) {
        if (m_TargetCharacter->LevelMaxStep() >= 1 || material.Owned < 1) return;
        // Replaces the whole choice, since the special material is used alone and once.
        m_MaterialDic = {{material.UID, 1}};
        return RefreshChoice();
    }
    if (material.Owned < 1) return;
    int& count = m_MaterialDic[material.UID];
    // Held presses keep arriving, so the count stops at the quantity owned.
    count = std::min(count + 1, material.Owned);
    RefreshChoice();
}

void CUICharacterEnchant::OnClickRegisterMaterialSlot(int index) {
    if (!m_bInteractable || index < 0 || index >= int(m_RegisterMaterialUIs.size()) ||
        index >= int(m_RegisterItemList.size()))
        return;
    const Handle<CUIMaterial>& slot = m_RegisterMaterialUIs[size_t(index)];
    if (!slot->m_bSet) return;
    // Goes by the UID drawn in the slot and not by the list index, because the special material
    // sits in an ordinary one's slot.
    const auto found = m_MaterialDic.find(slot->m_Data.UID);
    if (found == m_MaterialDic.end()) return;
    // An entry is removed at 0, so that an empty map means nothing is chosen; the level-up button
    // depends on that.
    if (--found->second <= 0) m_MaterialDic.erase(found);
    RefreshChoice();
}

void CUICharacterEnchant::OnClickAuto() {
    if (!m_TargetCharacter) return;
    if (m_TargetCharacter->IsMaxLevel()) return SayFull();
    const bool ascending = m_AescUseObject->IsActive();
    // The automatic choice replaces whatever was picked by hand. It is given the experience still
    // missing to the cap.
    m_MaterialDic = LevelUpRules::AutoChoice(m_EnchantMaterialList, m_nTotalNeedExp - m_TargetCharacter->Exp(),
                                             ascending, m_TargetCharacter->LevelMaxStep());
    RefreshChoice();
}

void CUICharacterEnchant::OnClickEvolutionInfo() {
    if (m_EvolutionInfoPopup) m_EvolutionInfoPopup->Open(m_TargetCharacter, -1);
}

void CUICharacterEnchant::OnClickAescSortButton() {
    const bool ascending = !m_AescUseObject->IsActive();
    // The choice already made is left alone; the new order takes effect at the next automatic
    // choice.
    m_AescUseObject->SetActive(ascending);
    Preferences().SetInt(SortPreference, ascending ? 1 : 0);
    Preferences().Save();
    SayShortly(ascending ? "SYS_ENCHANT_ASCENDING" : "SYS_ENCHANT_DESCENDING");
}

// The gauge

void CUICharacterEnchant::UpdateExpGauge(int baseExp, int totalExp) {
    const int cap = m_TargetCharacter->MaxLevel;
    const RowList<CExpCharacterTemplet>& rows = m_TemletList;
    // For totals 0, 100 and 250, going from 60 to 130 experience moves from level 1 to level 2:
    // the texts read "(+1)" and "30/150", and the after gauge stands at 0.2.
    const LevelAt before = LevelOf(rows, baseExp);
    const LevelAt after = LevelOf(rows, totalExp);
    m_LevelText->SetText(GetML("SYS_COMMON_LEVELTXT", after.Level));
    if (m_EvolutionText) {
        std::string levels;
        for (const auto& step : GrowthTables::Instance().GetCharacterEvolutionTempletList(
                 m_TargetCharacter->Element(), m_TargetCharacter->Templet->BasicStar)) {
            if (!levels.empty()) levels += "/";
            // Evolution levels that the previewed level reaches are coloured, so the line changes
            // as materials are chosen.
            levels += after.Level < step->RequireLevel ? Format("{0}", step->RequireLevel)
                                                       : Format("<color=#26d7ea>{0}</color>", step->RequireLevel);
        }
        m_EvolutionText->SetText(levels + GetML("SYS_CHARACTER_LEVELUP_BONUS_DESC"));
    }
    m_MaxLevelText->SetText(Format("/{0}", cap));
    m_AddLevelText->SetText(after.Level > before.Level ? Format("(+{0})", after.Level - before.Level) : "");
    const bool gained = after.Level > before.Level;
    // Once a level is gained, the old fill belongs to a narrower or wider level than the one now
    // shown, so it is hidden.
    SetActive(m_ExpBeforeGaugeSlider, !gained);
    if (before.Level >= cap) {
        m_ExpBeforeGaugeSlider->SetFillAmount(1);
        m_ExpAfterGaugeSlider->SetFillAmount(1);
        m_ExpText->SetText("");
        m_MaxExpText->SetText("(MAX)");
        return;
    }
    // At the cap Rest holds only the overshoot, so the full width is shown instead: with a width
    // of 150 and 20 too much, the text reads "150/150(MAX)" and not "20/150(MAX)".
    const bool atCap = after.Level >= cap;
    m_ExpBeforeGaugeSlider->SetFillAmount(Fraction(before.Rest, before.Span));
    m_ExpAfterGaugeSlider->SetFillAmount(atCap ? (after.Span > 0 ? 1.f : 0.f) : Fraction(after.Rest, after.Span));
    m_ExpText->SetText(Format("{0}", atCap ? after.Span : after.Rest));
    m_MaxExpText->SetText(Format("/{0}", after.Span) + (atCap ? "(MAX)" : ""));
}

// Levelling

void CUICharacterEnchant::OnClickEnchant() {
    if (m_MaterialDic.empty() || !m_bInteractable) return;
    Run(CoEnchant());
}

Routine CUICharacterEnchant::CoEnchant() {
    // Cleared before the first wait, so neither a second press nor a change of the choice gets in
    // while the request is under way.
    m_bInteractable = false;
    m_EnchantButton->SetInteractable(false);
    const Shared<CCharacterData> character = m_TargetCharacter;
    const int startExp = character->Exp(), span = m_nAddExp;
    m_nEffectStartExp = startExp;
    m_nEffectAddExp = span;
    // A copy, because `after` below may turn out to be the very object `character` points to; the
    // comparison of levels and stats needs the old values.
    const Shared<CCharacterData> before = character->Clone();
    CWebREQ_CharacterLevelup request;
    request.CharUID = Format("{0}", character->UID);
    for (const auto& [uid, count] : m_MaterialDic) request.ItemList.emplace_back(uid, count);
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Without an answer the choice is kept and can be sent again.
    if (!answer) {
        m_bInteractable = true;
        m_EnchantButton->SetInteractable(!m_MaterialDic.empty());
        co_return;
    }
    // The gauge fills with what the materials gave while the window takes no input, let go however it ends.
    LockWindow(true);
    struct Unlock {
        Handle<CUIWindow> window;
        ~Unlock() {
            if (window) window->LockWindow(false);
        }
    } unlock{Handle<CUIWindow>(this)};
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Char_Enchant");
    SetActive(m_GaugeEffect, true);
    for (const Handle<CUIMaterial>& slot : m_RegisterMaterialUIs)
        if (slot->m_bSet && slot->IsUse) SetActive(slot->m_Effect, true);
    const Tween fill =
        Tweens::Value(this, float(m_nEffectStartExp), float(m_nEffectStartExp + m_nEffectAddExp), 1.6f,
                      [this](float exp) {
                          // The animation runs on the old rows, as SetData reads new ones only
                          // after it. The gauge starts over at each level the value passes.
                          const LevelAt at = LevelOf(m_TemletList, int(exp));
                          const bool atCap = m_TargetCharacter && at.Level >= m_TargetCharacter->MaxLevel;
                          m_ExpBeforeGaugeSlider->SetFillAmount(atCap ? 1.f : Fraction(at.Rest, at.Span));
                          m_ExpText->SetText(Format("{0}", at.Rest));
                      })
            .SetEase(Ease::OutQuad);
    while (fill.KeepWaiting()) co_await NextFrame();
    if (const auto view = EnchantDetailView()) view->PlayAnimationLeaderExpression(ANIMATION_TYPE::LOBBY_LVUP, false);
    if (const auto voices = CVoiceManager::Instance())
        voices->PlaySoundVoicePrevStop(character->VoiceCharacterID(), VOICE_TYPE::VT_LOBBY_LVUP);
    const auto named =
        answer->Character ? CPlayer::CharacterInventory().GetCharacter(answer->Character->CharUID) : nullptr;
    // The hero named in the answer is taken from the inventory; if there is none, the one already
    // shown is used.
    const Shared<CCharacterData> after = named ? named : character;
    SetData(after);
    // Input is given back before the result opens, as the panel takes its own lock while it
    // presents. Clearing the handle keeps the destructor from unlocking once more.
    unlock.window->LockWindow(false);
    unlock.window = nullptr;
    // Materials that fill part of a level bring no result panel, and the page is simply drawn
    // again.
    if (after->Level() > before->Level()) {
        m_EnchantRootObj->SetActive(false);
        co_await m_Result->SetData(before, after);
    }
    m_bInteractable = true;
    // A hero that has just reached its cap moves to the extension page here.
    SetPage();
}

// The cap's extension

void CUICharacterEnchant::SetExtendMaxLevelMaterial() {
    const Row<CCharacterMaxLevelTemplet> step = NextStep(*m_TargetCharacter);
    if (!step) return;
    m_MaxLevelTitleText->SetText(ExtendTitle);
    m_MaxLevelMsgText->SetText(ExtendMessage);
    m_ExtendMaterialRoot->SetActive(true);
    m_PrevMaxLevelText->SetText(GetML("SYS_COMMON_LEVELTXT", step->RequireLevel));
    m_NextMaxLevelText->SetText(GetML("SYS_COMMON_LEVELTXT", step->MaxLevel));

    for (const Handle<CUIMaterialSlot>& slot : m_ExtendItemSlots) SetActive(slot, false);
    // Each cost keeps its place in the row: the materials in list order, then the break pieces, then gold.
    size_t next = 0;
    // Hands out the slots from left to right, and an empty handle once they run out.
    const auto slot = [&]() -> Handle<CUIMaterialSlot> {
        if (next >= m_ExtendItemSlots.size()) return {};
        return m_ExtendItemSlots[next++];
    };
    const size_t materials = std::min(step->MaterialIDList.size(), step->MaterialCountList.size());
    for (size_t i = 0; i < materials; ++i) {
        // The slot is taken before the entry is tested, so an empty entry leaves a gap: with IDs
        // 11, 0 and 13 the first and third slots show and the second stays hidden. Pieces and gold
        // take a slot only when they cost something.
        const Handle<CUIMaterialSlot> cost = slot();
        const int id = step->MaterialIDList[i];
        const int count = step->MaterialCountList[i];
        if (!cost || id == 0 || count == 0) continue;
        cost->GetNode()->SetActive(true);
        cost->SetData(id, count);
    }
    if (step->CharBreakPieceQuantity > 0)
        if (const Handle<CUIMaterialSlot> cost = slot()) {
            cost->GetNode()->SetActive(true);
            cost->SetBreakPiece(m_TargetCharacter->ID(), step->CharBreakPieceQuantity);
        }
    if (step->Price > 0)
        if (const Handle<CUIMaterialSlot> cost = slot()) {
            cost->GetNode()->SetActive(true);
            cost->SetAsset(ASSET_TYPE::AT_GOLD, step->Price);
        }
    m_ExtendLevelButton->SetInteractable(CheckExtendMaterial());
}

bool CUICharacterEnchant::CheckExtendMaterial() const {
    if (!m_TargetCharacter) return false;
    const auto step = GrowthTables::Instance().GetNextCharacterMaxLevelTemplet(
        m_TargetCharacter->BasicStar(), m_TargetCharacter->Element(), m_TargetCharacter->LevelMaxStep());
    if (!step) return false;
    // The shorter of the two lists decides, as in the drawing above, so both look at the same
    // costs.
    const size_t materials = std::min(step->MaterialIDList.size(), step->MaterialCountList.size());
    for (size_t i = 0; i < materials; ++i) {
        const auto held = CPlayer::ItemInventory().GetItemFromTempleteID(step->MaterialIDList[i]);
        // A count of 0 passes even when nothing is held.
        if ((held ? held->Quantity : 0) < step->MaterialCountList[i]) return false;
    }
    if (CPlayer::CharacterInventory().GetBreakPieceCount(m_TargetCharacter->ID()) < step->CharBreakPieceQuantity)
        return false;
    return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) >= step->Price;
}

void CUICharacterEnchant::OnClickExtendMaxLevel() {
    // Checked again at the tap, against what the player holds at that moment.
    if (!CheckExtendMaterial()) return SayShortly("SYS_NOT_ENOUGH_MATERIAL");
    Run(CoExtend());
}

Routine CUICharacterEnchant::CoExtend() {
    m_ExtendLevelButton->SetInteractable(false);
    const Shared<CCharacterData> character = m_TargetCharacter;
    CWebREQ_CharacterLevelExtend request;
    request.CharUID = character->UID;
    if (!co_await CNetwork::Request(std::move(request))) {
        m_ExtendLevelButton->SetInteractable(true);
        co_return;
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Char_Enchant");
    if (const auto view = EnchantDetailView()) view->PlayAnimationLeaderExpression(ANIMATION_TYPE::LOBBY_LVUP, false);
    if (const auto voices = CVoiceManager::Instance())
        voices->PlaySoundVoicePrevStop(character->ID(), VOICE_TYPE::VT_LOBBY_EVOLUTION);
    // The page announces the raised cap by itself for a second before the result covers it.
    // SetPage then chooses the page anew from the hero's level and cap.
    m_ExtendMaterialRoot->SetActive(false);
    m_MaxLevelTitleText->SetText(ExtendedTitle);
    m_MaxLevelMsgText->SetText(ExtendedMessage);
    co_await WaitSeconds(1);
    co_await m_Result->SetExtendResult();
    SetPage();
}
