/*
 * Lets the player raise one hero's evolution and shows the outcome. Open stores the hero's UID;
 * Refresh resolves it, brings the lobby model in line and passes the hero to SetData, which
 * redraws the step view. The step button and the full button first check the cost and say what is
 * missing, and both ways end in CoCharacterEvolution, which sends the request, redraws and waits
 * for the result card. The click handlers look the hero up again through m_nUID instead of keeping
 * an object. UpdateFullEvolutionUI has to run before a full evolution is sent, because it stores
 * the target and the mode.
 */
#include "ui/growth/character_evolution.h"

#include "ui/growth/evolution_result.h"
#include "ui/growth/evolution_stat_info.h"

#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "base/format.h"
#include "data/characters/growth_tables.h"
#include "data/characters/voice_enums.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/debug.h"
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
#include "ui/character/character_info_page.h"
#include "ui/controls/button.h"
#include "ui/display/growth_checks.h"
#include "ui/display/icons.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/stat_lines.h"

namespace {

// Registered while statics are initialised, so the "Evolution" action exists without any call from
// this window. The window is looked up at the time of the action, and nothing happens if the
// manager has none.
const bool s_EvolutionAction = CharacterInfoActions::Register("Evolution", [](int64_t uid) {
    if (const auto window = CUIManager::Instance().GetUI<CUICharacterEvolution>()) window->Open(uid);
});

// Shown as the required level when the special item is chosen. It is display only here: whether a
// hero qualifies is decided by CUtilUI::UseEvolutionSpecialItem.
constexpr int SpecialItemLevel = 100;
constexpr int EffectLevel = 9;
// Length of one fade. The blink goes out and back, so a full cycle takes two of these.
constexpr float BlinkSeconds = 1;

void SayShortly(const char* key) { CUIManager::Instance().SimpleMessage(GetML(key), 1); }

// An item the player does not have counts as zero, so callers can compare the result with a need
// directly.
int64_t Held(int itemID) {
    const auto item = CPlayer::ItemInventory().FindItemByTempletID(itemID);
    return item ? item->Quantity : 0;
}

// Guards against a requirement that names an item missing from the tables. The cost checks refuse
// the step on false, and the slot code leaves that slot hidden.
bool Known(int itemID) {
    if (ItemTables::Instance().GetItemTemplet(itemID)) return true;
    CDebug::LogWarning(Format("Not Found EvolutionMaterial ItemID = {0}", itemID));
    return false;
}

// The first item of the special evolution kind stands for all of them. The row is empty when the
// tables hold none, so callers test it before reading its ID.
Row<CItemTemplet> SpecialItem() {
    const auto items = ItemTables::Instance().GetItemTempletListByItemType(
        ITEM_TYPE::IT_MATERIAL, ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_SPECIAL);
    return items.empty() ? Row<CItemTemplet>() : items.front();
}

Handle<CLobbyCharacterController> DetailView() {
    const auto lobby = CLobbyScene::Instance();
    return lobby ? lobby->DetailViewCharacter() : nullptr;
}

// IsUnLock also wants a variable for its second result; nothing here reads it.
bool EvolutionUnlocked() {
    bool changed = false;
    return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::CHARACTER_EVOLUTION, changed);
}

}  // namespace

TextHash CUICharacterEvolution::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_CHARACTER_EVOLUTION_TITLE"); }

void CUICharacterEvolution::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT};
}

// Back closes the result card first. False means no card was up and the step has not been used
// here.
bool CUICharacterEvolution::OnTopSubMenuBackStep() {
    if (!m_EvolutionResult->IsShown()) return false;
    m_EvolutionResult->Close();
    return true;
}

// A UID of 0 asks for a random hero, see Refresh. The UID has to be stored before OpenUI, because
// the drawing that follows an opening reads it.
void CUICharacterEvolution::Open(int64_t characterUID) {
    m_nUID = characterUID;
    OpenUI();
}

// Also run by CloseResult to redraw a window that is already open. The order matters: the step
// view is switched on before Refresh because SetData can only hide it, and the popup is switched
// off before Refresh so that its totals are not computed again.
void CUICharacterEvolution::OnOpen() {
    if (!m_bInit) {
        m_bInit = true;
        // A tap on a greyed button still comes through, to say what is missing.
        m_EvolutionButton->m_UseDisableClick = true;
        m_EvolutionFullButton->m_UseDisableClick = true;
    }
    m_CUIFullEvolutionPopup->SetActive(false);
    m_EvolutionRootObj->SetActive(true);
    m_EvolutionResult->GetNode()->SetActive(false);
    Refresh();
}

void CUICharacterEvolution::OnClose() {
    // The blink loops without end, so it has to be stopped by hand when the window goes.
    m_AlphaAnimationTweener.Kill();
    for (const auto& slot : m_MaterialItemSlots) slot->Release();
    for (const auto& slot : m_FullEvolutionMaterialItemSlots) slot->Release();
    CUIWindow::OnClose();
}

void CUICharacterEvolution::Refresh() {
    m_StatInfoItem->GetNode()->SetActive(false);
    auto& inventory = CPlayer::CharacterInventory();
    Shared<CCharacterData> character;
    // The random pick is written back to m_nUID, so later redraws and requests stay with the same
    // hero.
    if (m_nUID == 0) {
        character = inventory.GetRandomCharacter();
        if (character) m_nUID = character->UID;
    } else {
        character = inventory.GetCharacter(m_nUID);
    }
    if (!character) return;
    // The model is loaded again only if another hero was selected or the view shows no character,
    // so a plain redraw does not restart the entry animation. This has to come before
    // SelectedCharacterUID is overwritten below, or the comparison would always match.
    if (const auto view = DetailView();
        view && (CPlayer::SelectedCharacterUID != character->UID || !view->IsCharacter()))
        view->LoadCharacterByUID(character->UID, ANIMATION_TYPE::LOBBY_ENTRY);
    CPlayer::SelectedCharacterUID = character->UID;
    SetData(character);
    // Opening a box from a material card lands here, and the popup's totals are planned anew in
    // material mode. The popup closes itself if the plan no longer adds a step.
    if (m_CUIFullEvolutionPopup->IsActive()) UpdateFullEvolutionUI(false);
}

// Tests in turn the unlock, the existence of a next step, the hero's level, the materials and the
// gold. CanEvolutionShowMessage walks the same conditions with messages, so a new condition
// belongs in both.
bool CUICharacterEvolution::CanEvolution(const CCharacterData& character) {
    if (!EvolutionUnlocked()) return false;
    const auto next = character.GetCharacterEvolutionTemplet();
    if (!next || character.Level() < next->RequireLevel) return false;
    // IDs and quantities are parallel lists, read in pairs up to the shorter one, so lists of
    // uneven length are never read past their end.
    const size_t count = std::min(next->RequireItemIDList.size(), next->RequireItemQuantityList.size());
    for (size_t i = 0; i < count; ++i) {
        if (!Known(next->RequireItemIDList[i])) return false;
        if (Held(next->RequireItemIDList[i]) < next->RequireItemQuantityList[i]) return false;
    }
    return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) >= next->Price;
}

// The row is tested before its ID is read, so the order of these conditions has to stay.
bool CUICharacterEvolution::CanUseSpecialItem(const CCharacterData& character) {
    const auto special = SpecialItem();
    return EvolutionUnlocked() && special && Held(special->ID) > 0 && CUtilUI::UseEvolutionSpecialItem(character);
}

// Held and Known are passed as functions, which lets the planning rules ask about the player's
// items without knowing the inventory.
EvolutionPlan CUICharacterEvolution::FullPlan(const CCharacterData& character) {
    return EvolutionRules::PlanFull(character.GetCharacterEvolutionTempletList(), character.EvolutionLevel(),
                                    character.Level(), Held, Known, CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD));
}

void CUICharacterEvolution::SetData(const Shared<CCharacterData>& character) {
    m_TargetCharacter = character;
    m_CharacterNameText->SetText(character->Name());
    // The step view is shown by the window's opening and by the end of a result, never here: a redraw under the
    // result card leaves it hidden.
    const bool next = bool(character->GetCharacterEvolutionTemplet());
    if (!next) m_EvolutionRootObj->SetActive(false);
    m_MaxEvolutionObj->SetActive(!next);
    m_LockObj->SetActive(!EvolutionUnlocked());
    UpdateEvolutionItemSlot(character);
    SetEvolutionMaterial(*character);
    const bool can = CanEvolution(*character);
    m_EvolutionButton->SetInteractable(can);
    // The full button also lights up for the special item alone. With 3 of 5 materials held and a
    // usable special item, the step button is grey while this one is active.
    m_EvolutionFullButton->SetInteractable(can || CanUseSpecialItem(*character));
    const bool fusion = bool(character->EnableFusionTemplet());
    m_FusionDescText->GetNode()->SetActive(fusion);
    if (fusion) m_FusionDescText->SetText(GetML("SYS_CHARACTER_FUSION_INFO_03"));
}

// Fills the before and after comparison. A hero at step 3 shows step 3 beside step 4, with the
// icons for 3 and 4. At the maximum there is nothing to compare, and the widgets keep their last
// contents.
void CUICharacterEvolution::UpdateEvolutionItemSlot(const Shared<CCharacterData>& character) {
    const auto next = character->GetCharacterEvolutionTemplet();
    if (!next) return;
    const bool levelShort = character->Level() < next->RequireLevel;
    m_NeedLevelText->SetText(Format("{0} <color=#{1}>{2}</color>", GetML("SYS_SKILLENCHANT_CONDITION"),
                                    levelShort ? "fc3a3a" : "ffffff",
                                    GetML("SYS_COMMON_LEVELTXT", int(next->RequireLevel))));
    // The next step is previewed on a clone, so the raised level is not written to the hero being
    // shown. The stats are marked dirty after the level changes so that the power and stat lines
    // below reflect the new step.
    const Shared<CCharacterData> after = character->Clone();
    after->SetEvolutionLevel(character->EvolutionLevel() + 1);
    after->SetStatDirty();
    m_BeforeEvolutionText->SetText(GetML("SYS_EVOLUTION_STEP", int(character->EvolutionLevel())));
    m_AfterEvolutionText->SetText(GetML("SYS_EVOLUTION_STEP", int(after->EvolutionLevel())));
    m_BattlePowerText->SetTextStat(character->BattlePower(), after->BattlePower());
    std::vector<STAT_TYPE> changed;
    // Only stats that the new step touches get a line. Spare lines are hidden, and stats beyond
    // the number of lines are not shown.
    for (const auto& [stat, value] : after->GetEvolutionStat(false, after->EvolutionLevel())) changed.push_back(stat);
    for (size_t i = 0; i < m_StatTexts.size(); ++i) {
        m_StatTexts[i]->GetNode()->SetActive(i < changed.size());
        if (i < changed.size()) m_StatTexts[i]->SetStat(changed[i], character, after, false);
    }

    // From the ninth step on the step's own flourish stands in for its icon.
    const int nextLevel = after->EvolutionLevel();
    // At step 7 nextLevel is 8 and the icon stays; at step 8 nextLevel is 9, so the icon goes and
    // the effect appears.
    m_EvolutionIconImage->GetNode()->SetActive(nextLevel < EffectLevel);
    m_EvolutionEffectObj->SetActive(nextLevel >= EffectLevel);
    CUtilUI::SetCharacterEvolutionIcon(m_EvolutionIconImage, nextLevel);
    CUtilUI::SetCharacterEvolutionIcon(m_PreEvolutionIconImage, nextLevel - 1);
    StartBlink();
}

// Shared by the step view and the full popup, so both show the need against the amount held in the
// same way.
void CUICharacterEvolution::ShowMaterial(const Handle<CUIItemThumbnailSlot>& slot, int itemID, int64_t count) {
    slot->GetNode()->SetActive(true);
    slot->SetItemDataWithNeedCount(itemID, int(count));
    slot->SetHaveCount(count, Held(itemID));
    // A short material's card offers the boxes that hold it; opening one changes what is held.
    slot->SetCheckItemConsumableInventory(true);
    slot->SetAction(Guard([this] { Refresh(); }));
}

void CUICharacterEvolution::StartBlink() {
    // The previous blink has to end first, or two tweens would write the same alpha. Setting alpha
    // to 1 starts the new one from a fully visible icon.
    m_AlphaAnimationTweener.Kill();
    const Handle<Image> icon = m_EvolutionIconImage;
    icon->SetAlpha(1);
    // The callback holds its own handle to the icon and does not reach through the window.
    m_AlphaAnimationTweener = Tweens::Value(icon, 1, 0, BlinkSeconds, [icon](float alpha) {
                                  icon->SetAlpha(alpha);
                              }).SetLoops(-1, LoopType::Yoyo);
}

// Materials fill the slots from the front and gold takes the one after them. With two materials,
// slots 0 and 1 hold items, slot 2 holds the gold and the rest stay hidden. An unknown item leaves
// a gap, so gold does not move forward.
void CUICharacterEvolution::SetEvolutionMaterial(const CCharacterData& character) {
    const auto next = character.GetCharacterEvolutionTemplet();
    if (!next) return;
    const size_t count = std::min(next->RequireItemIDList.size(), next->RequireItemQuantityList.size());
    for (size_t i = 0; i < m_MaterialItemSlots.size(); ++i) {
        const auto& slot = m_MaterialItemSlots[i];
        slot->GetNode()->SetActive(false);
        if (i < count && Known(next->RequireItemIDList[i]))
            ShowMaterial(slot, next->RequireItemIDList[i], next->RequireItemQuantityList[i]);
        else if (i == count)
            ShowGold(slot, next->Price);
    }
}

void CUICharacterEvolution::ShowGold(const Handle<CUIItemThumbnailSlot>& slot, int64_t price) {
    slot->GetNode()->SetActive(true);
    slot->SetData(UI_REWARD_ITEM_TYPE::UIT_ASSET, int(ASSET_TYPE::AT_GOLD), price);
    // Holding exactly the price is enough, the same rule as in CanEvolution.
    slot->SetCount(price, CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) >= price);
}

// Both handles are taken by value because the routine outlives the call that started it.
Routine CUICharacterEvolution::StartUnLockEffect(Handle<Node> lockObject, Handle<Node> effectObject) {
    const Handle<Node> icon = lockObject ? lockObject->FindByName("icon_Lock") : nullptr;
    // Without a lock icon there is nothing to shake, so cover and effect are both switched off at
    // once, with no wait.
    if (!icon) {
        CExtension::SetActive(lockObject, false);
        CExtension::SetActive(effectObject, false);
        co_return;
    }
    co_await WaitSeconds(1);
    StartShake(icon, 5, 1, [lockObject, effectObject](Handle<Node>) {
        CExtension::SetActive(lockObject, false);
        CExtension::SetActive(effectObject, true);
    });
    // This wait runs alongside the shake and starts with it, so the effect gets the part that is
    // left once the shake has ended.
    co_await WaitSeconds(2);
    CExtension::SetActive(lockObject, false);
    CExtension::SetActive(effectObject, false);
}

void CUICharacterEvolution::CloseResult(int64_t characterUID) {
    m_nUID = characterUID;
    OnOpen();
}

void CUICharacterEvolution::OnClickLockEvolution() {
    CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::CHARACTER_EVOLUTION);
}

// Stops at the first unmet condition, so at most one reason is given. A missing next step is
// refused without a word, and an unknown item leaves only a log warning.
bool CUICharacterEvolution::CanEvolutionShowMessage(const CCharacterData& character, bool full) {
    if (!EvolutionUnlocked()) {
        CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::CHARACTER_EVOLUTION);
        return false;
    }
    const auto next = character.GetCharacterEvolutionTemplet();
    if (!next) return false;
    if (character.Level() < next->RequireLevel) {
        SayShortly("SYS_NOT_ENOUGH_LEVEL");
        return false;
    }
    const size_t count = std::min(next->RequireItemIDList.size(), next->RequireItemQuantityList.size());
    for (size_t i = 0; i < count; ++i) {
        const int itemID = next->RequireItemIDList[i];
        if (!Known(itemID)) return false;
        if (Held(itemID) >= next->RequireItemQuantityList[i]) continue;
        // When this check answers true, the step is refused without the shortage message, and the
        // special item is not considered.
        if (CPlayer::ItemInventory().CheckItemConsumableInventory(itemID, REWARD_ITEM_TYPE::RIT_ITEM)) return false;
        // Returns at once, without looking at further materials or gold: CanEvolution fails for
        // this hero, so the popup will open in special item mode.
        if (full && CanUseSpecialItem(character)) return true;
        SayShortly("SYS_NOT_ENOUGH_MATERIAL");
        return false;
    }
    if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) >= next->Price) return true;
    SayShortly("SYS_NOT_ENOUGH_ASSET");
    return false;
}

// A greyed button still reports taps, so the cost is checked here again and not left to the
// button's state.
void CUICharacterEvolution::OnClickEvolution() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nUID);
    if (!character || !CanEvolutionShowMessage(*character, false)) return;
    Run(CoCharacterEvolution(character->EvolutionLevel() + 1, false));
}

void CUICharacterEvolution::OnClickShowFullEvolution() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nUID);
    if (!character || !CanEvolutionShowMessage(*character, true)) return;
    const bool materials = CanEvolution(*character);
    const bool special = CanUseSpecialItem(*character);
    // The toggle is a choice between two ways to pay, so it appears only when both are open. With
    // just one, the popup starts in that mode.
    m_UseEvolutionSpecialItemToggle->SetActive(materials && special);
    // Shown before it is filled, because UpdateFullEvolutionUI may switch the popup off again when
    // the plan adds no step.
    m_CUIFullEvolutionPopup->SetActive(true);
    UpdateFullEvolutionUI(!materials);
}

// Asks for the other mode. UpdateFullEvolutionUI stores the mode it really used, which can be
// material mode again if the special item cannot be shown.
void CUICharacterEvolution::OnClickUseSpeicalItem() { UpdateFullEvolutionUI(!m_UseSpecialItem); }

void CUICharacterEvolution::OnClickStatInfoButton() {
    const auto table = m_StatInfoItem->GetNode();
    if (table->IsActive()) {
        table->SetActive(false);
        return;
    }
    if (const auto character = CPlayer::CharacterInventory().GetCharacter(m_nUID))
        m_StatInfoItem->Open(character->ID());
}

void CUICharacterEvolution::OnClickFullEvolutionClose() { m_CUIFullEvolutionPopup->SetActive(false); }

// Draws the popup for one of the two modes and records what OnClickFullEvolution will send. The
// recording comes last, so an early return leaves the earlier target and mode as they were.
void CUICharacterEvolution::UpdateFullEvolutionUI(bool specialItem) {
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_nUID);
    if (!character) return;
    for (const auto& slot : m_FullEvolutionMaterialItemSlots) slot->GetNode()->SetActive(false);
    int target = 0;
    int requireLevel = 0;
    const auto special = SpecialItem();
    if (specialItem && special && !m_FullEvolutionMaterialItemSlots.empty()) {
        // The item is spent alone: its card shows what is held, and offers no box to open.
        const auto& slot = m_FullEvolutionMaterialItemSlots.front();
        slot->GetNode()->SetActive(true);
        slot->SetItemDataWithNeedCount(special->ID, 1);
        slot->SetHaveCount(1, Held(special->ID));
        slot->SetCheckItemConsumableInventory(false);
        slot->SetAction({});
        target = special->MaterialValue;
        requireLevel = SpecialItemLevel;
    } else {
        // Also reached when special mode was asked for but there is no such item or no slot to
        // show it in, so the flag is brought in line with what is drawn.
        specialItem = false;
        const EvolutionPlan plan = FullPlan(*character);
        // A plan that ends at the hero's present step has nothing to offer, so the popup closes.
        if (plan.TargetLevel <= character->EvolutionLevel()) {
            m_CUIFullEvolutionPopup->SetActive(false);
            return;
        }
        const auto& slots = m_FullEvolutionMaterialItemSlots;
        for (size_t i = 0; i < plan.Materials.size() && i < slots.size(); ++i)
            if (Known(plan.Materials[i].first))
                ShowMaterial(slots[i], plan.Materials[i].first, plan.Materials[i].second);
        // Gold follows the last material of the plan: with 3 materials and 5 slots it goes into
        // slot 3. If the materials fill every slot, gold is not shown.
        if (plan.Materials.size() < slots.size()) ShowGold(slots[plan.Materials.size()], plan.Gold);
        target = plan.TargetLevel;
        requireLevel = plan.RequireLevel;
    }
    m_UseSpecialItem = specialItem;
    m_CheckObj->SetActive(specialItem);
    m_FullEvolutionDescText->SetText(GetML("SYS_MAX_EVOLUTION_01", target));
    m_FullEvolutionNeedLevelText->SetText(Format("{0} Lv.{1}", GetML("SYS_SKILLENCHANT_CONDITION"), requireLevel));
    m_FullEvolutionCount = target;
}

// Sends the target and mode the popup last displayed, so what the player read is what is
// requested.
void CUICharacterEvolution::OnClickFullEvolution() {
    Run(CoCharacterEvolution(m_FullEvolutionCount, m_UseSpecialItem));
}

Routine CUICharacterEvolution::CoCharacterEvolution(int targetLevel, bool specialItem) {
    const auto shown = CPlayer::CharacterInventory().GetCharacter(m_nUID);
    if (!shown) co_return;
    // The old state is copied before the request, because the result card compares it with the
    // hero as found after the answer.
    const Shared<CCharacterData> before = shown->Clone();
    int64_t uid = 0;
    if (specialItem) {
        const auto special = SpecialItem();
        const auto item = special ? CPlayer::ItemInventory().FindItemByTempletID(special->ID) : nullptr;
        if (!item || item->Quantity < 1) {
            CDebug::LogWarning("ITS_MATERIAL_CHAR_EVO_SPECIAL item count = 0");
            co_return;
        }
        // This request names the item and carries no target step, so targetLevel plays no part on
        // this branch.
        CWebREQ_CharacterEvolutionSpecial request;
        request.CharUID = Format("{0}", m_nUID);
        request.ItemUID = Format("{0}", item->UID);
        const auto answer = co_await CNetwork::Request(std::move(request));
        if (!answer) co_return;
        uid = answer->Character ? answer->Character->CharUID : 0;
    } else {
        CWebREQ_CharacterEvolution request;
        request.CharUID = Format("{0}", m_nUID);
        request.Evolution = targetLevel;
        const auto answer = co_await CNetwork::Request(std::move(request));
        // No answer ends the routine here: nothing is redrawn, and an open popup stays open.
        if (!answer) co_return;
        uid = answer->Character ? answer->Character->CharUID : 0;
    }
    // The hero is fetched again to show the state after the answer. If the answer names no
    // character, uid is 0 and the window's own UID is used.
    const auto character = CPlayer::CharacterInventory().GetCharacter(uid ? uid : m_nUID);
    if (!character) co_return;
    SetData(character);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Char_Evolution");
    if (const auto view = DetailView()) view->PlayAnimationLeaderExpression(ANIMATION_TYPE::LOBBY_LVUP, false);
    if (const auto voices = CVoiceManager::Instance())
        voices->PlaySoundVoicePrevStop(character->VoiceCharacterID(), VOICE_TYPE::VT_LOBBY_EVOLUTION);

    // Step view and popup make room for the result card. This has to follow SetData above, and
    // both stay hidden while the card is awaited.
    m_EvolutionRootObj->SetActive(false);
    m_CUIFullEvolutionPopup->SetActive(false);
    co_await m_EvolutionResult->SetData(before, character);
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
    // If a step remains, the view is switched on by hand, since SetData never does that. At the
    // maximum the window steps back and the message appears after it.
    if (character->GetCharacterEvolutionTemplet()) {
        m_EvolutionRootObj->SetActive(true);
        SetData(character);
    } else {
        CUIManager::Instance().Back();
        CUIManager::Instance().SimpleMessage(GetML("SYS_EVOLUTION_MAX_MSG"), 2);
    }
}
