/*
 * Drives the hero card window, which shows one hero out of a list through tabs filled from a
 * registry of page templates. OpenTabType stores the list and the wanted tab, then OnOpen finds
 * the selected hero in the list, puts the model into the lobby's detail view and opens the tab.
 * Pages and buttons share CPlayer::SelectedCharacterUID, which LoadCharacter sets when it puts up
 * another hero. Tab clicks go through OnTabClick, which closes the old tab before SetMainTab opens
 * the new one. Several growth windows are reached by name through CharacterInfoActions, so their
 * openers must be registered before the buttons are used.
 */
#include "ui/character/character_info.h"
#include "ui/character/character_motion.h"

#include "assets/voice_manager.h"
#include "data/characters/voice_enums.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/debug.h"
#include "foundation/josa_text.h"
#include "foundation/node_helpers.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/equip_preset_data.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "player/user/user_messages.h"
#include "presentation/character/summon_manager.h"
#include "presentation/effects/effect_manager.h"
#include "scenes/lobby_scene.h"
#include "ui/character/character_detail.h"
#include "ui/character/character_info_page.h"
#include "ui/character/character_main_page.h"
#include "ui/character/character_skill.h"
#include "ui/character/growth_reset_popup.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/display/growth_checks.h"
#include "ui/equipment/character_equips.h"
#include "ui/equipment/character_special_equipment.h"
#include "ui/equipment/equip_manage.h"
#include "ui/framework/message_box.h"
#include "ui/framework/red_dot.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/growth/character_costume.h"

#include <algorithm>
#include <array>
#include <map>

using CExtension::SetActive;
using TAB = CUICharacterInfo::CHARACTER_TAB_TYPE;

// The registries of pages and growth windows

namespace {

// The list is built on the first call, so a Register made while other files' statics are still
// being initialised finds it ready.
std::vector<CharacterInfoPages::Entry>& PageEntries() {
    static std::vector<CharacterInfoPages::Entry> entries;
    return entries;
}

std::map<std::string, std::function<void(int64_t)>>& Actions() {
    static std::map<std::string, std::function<void(int64_t)>> actions;
    return actions;
}

template <class Page>
Handle<Page> PageComponent(const Handle<CUICharacterInfoPage>& page) {
    // A missing page gives null, and so does a page whose node carries no component of the type
    // asked for.
    return page ? page->GetNode()->GetComponent<Page>() : nullptr;
}

// A UID of 0 or below gives null without a lookup, so callers can pass an unset UID and test just
// the result.
Shared<CCharacterData> Owned(int64_t uid) {
    return uid > 0 ? CPlayer::CharacterInventory().GetCharacter(uid) : nullptr;
}

// Null outside the lobby scene, so callers test the result before they touch the model.
Handle<CLobbyCharacterController> DetailView() {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    return lobby ? lobby->DetailViewCharacter() : nullptr;
}

void Tell(const char* key) { CUIManager::Instance().SimpleMessage(GetML(key)); }

void UnSummonAll() {
    if (!CSummonManager::IsNull()) CSummonManager::Instance()->UnSummonAll();
}

// The lock covers by index; the last one, the evolution's, is shown plain, without the unlock effect.
constexpr std::array LockTypes = {CONTENT_LOCK_TYPE::CHARACTER_TRANSCENDENT, CONTENT_LOCK_TYPE::CHARACTER_SKILL,
                                  CONTENT_LOCK_TYPE::EQUIP_ALL, CONTENT_LOCK_TYPE::UNEQUIP_ALL,
                                  CONTENT_LOCK_TYPE::CHARACTER_EVOLUTION};
// Also serves as the count of covers that have an unlock effect and a message: UpdateLock loops
// over 0 to 3 and OnClickLockContentButton ignores 4 and up.
constexpr size_t EvolutionLock = 4;
// These positions index LockTypes, m_LockBtnObjs and m_LockFxs alike, so a change in the order of
// one has to be made in all of them.
constexpr size_t EquipAllLock = 2;
constexpr size_t ReleaseAllLock = 3;

}  // namespace

// An earlier entry for the same tab is dropped first, so a tab has one template and the last
// registration wins. MakePages reads the list once per window, in OnAwake; a page registered after
// that does not reach a window already made.
bool CharacterInfoPages::Register(TAB tab, std::string templateName) {
    std::erase_if(PageEntries(), [tab](const Entry& entry) { return entry.Tab == tab; });
    PageEntries().push_back({tab, std::move(templateName)});
    return true;
}

void CharacterInfoPages::Unregister(TAB tab) {
    std::erase_if(PageEntries(), [tab](const Entry& entry) { return entry.Tab == tab; });
}

const std::vector<CharacterInfoPages::Entry>& CharacterInfoPages::All() { return PageEntries(); }

// Registering a name again replaces its opener.
bool CharacterInfoActions::Register(std::string name, std::function<void(int64_t)> open) {
    Actions()[std::move(name)] = std::move(open);
    return true;
}

// False means that no opener, or an empty one, stands under the name; what the opener itself
// achieves is not reported. The function is copied before the call because an opener that
// registers its own name again would otherwise replace the function object while it is running.
bool CharacterInfoActions::Run(const std::string& name, int64_t characterUID) {
    const auto found = Actions().find(name);
    if (found == Actions().end() || !found->second) return false;
    const auto open = found->second;
    open(characterUID);
    return true;
}

// Opening

TextHash CUICharacterInfo::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_CHARACTER"); }

void CUICharacterInfo::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT};
}

void CUICharacterInfo::OnAwake() {
    // A second call must do nothing: it would instantiate the pages again and add a second click
    // handler to the lock covers.
    if (std::exchange(m_bInit, true)) return;
    m_TabToggleGroup->InitToggleGroup(Guard([this](int index) { OnTabClick(index); }));
    // The pages have to exist before the lock covers are gathered, since two of the covers are
    // looked up inside the equipment page.
    MakePages();

    // The equipment page carries the covers of its own two buttons.
    m_LockBtnObjs.resize(std::max(m_LockBtnObjs.size(), LockTypes.size()));
    // Both lists end up equally long, so one index serves a cover and its effect. With two covers
    // set in the layout, the cover list has just grown to five with three null entries, and the
    // effects follow to five.
    m_LockFxs.resize(m_LockBtnObjs.size());
    if (const Handle<CUICharacterInfoPage> equips = PageOf(TAB::EQUIPMENT)) {
        const Handle<Node> page = equips->GetNode();
        for (const auto& [index, name] :
             {std::pair{EquipAllLock, "EquipAllLock"}, {ReleaseAllLock, "ReleaseAllLock"}}) {
            // A cover already set in the layout is kept; the page is searched by name just for an
            // empty place. The effect's node bears the cover's name with "Fx" added, such as
            // EquipAllLockFx.
            if (!m_LockBtnObjs[index]) m_LockBtnObjs[index] = page->FindByName(name);
            if (!m_LockFxs[index]) m_LockFxs[index] = page->FindByName(std::string(name) + "Fx");
        }
    }
    // The index is captured by value, as the handler runs long after the loop has ended. Places
    // without a cover, or whose cover has no button, get no handler.
    for (size_t index = 0; index < m_LockBtnObjs.size(); ++index) {
        const Handle<Node> cover = m_LockBtnObjs[index];
        if (const Handle<CUIButton> button = cover ? cover->GetComponent<CUIButton>() : nullptr)
            button->OnClick.Add(Guard([this, index] { OnClickLockContentButton(int(index)); }));
    }
}

// A template that cannot be made, or has no page component on its root, is logged and skipped. Its
// tab then has no entry in m_Pages, and OnOpen hides the toggle.
void CUICharacterInfo::MakePages() {
    for (const CharacterInfoPages::Entry& entry : CharacterInfoPages::All()) {
        const Handle<Node> node = Instantiate(entry.TemplateName, m_PageRoot);
        const Handle<CUICharacterInfoPage> page = node ? node->GetComponent<CUICharacterInfoPage>() : nullptr;
        if (!page) {
            CDebug::LogError("The hero page " + entry.TemplateName + " has no CUICharacterInfoPage on its root");
            continue;
        }
        node->SetActive(false);
        page->m_OnVisibleMenuCallBack = Guard([this](bool visible) { SetVisibleMenu(visible); });
        page->m_OnEquipChange = Guard([this] { UpdateRedDot(); });
        m_Pages[entry.Tab] = page;
    }
    // These handles stay null when the tab has no page or the page is of another type, so they
    // need a test before use.
    m_EquipInfo = PageComponent<CUICharacterEquips>(PageOf(TAB::EQUIPMENT));
    m_SpecialEquipInfo = PageComponent<CUICharacterSpecialEquipment>(PageOf(TAB::SPECIALEQUIPMENT));
    m_SkillInfo = PageComponent<CUICharacterSkill>(PageOf(TAB::SKILL));
    m_CostumeInfo = PageComponent<CUICharacterCostume>(PageOf(TAB::COSTUME));
}

Handle<CUICharacterInfoPage> CUICharacterInfo::PageOf(TAB tab) const {
    const auto found = m_Pages.find(tab);
    return found == m_Pages.end() ? nullptr : found->second;
}

void CUICharacterInfo::OpenTabType(std::vector<int64_t> characterUIDs, TAB tab) {
    m_eCurrentType = GetEquipmentTabType(tab);
    m_nCurrentCharacterUID = 0;
    m_CharacterUIDList = std::move(characterUIDs);
    // Without a list the selected hero is shown alone; a list without it shows it first.
    const int64_t selected = CPlayer::SelectedCharacterUID;
    // With hero 7 selected, an empty list becomes {7}, {3, 5} becomes {7, 3, 5}, and {3, 7} is
    // left as it is.
    if (m_CharacterUIDList.empty()) m_CharacterUIDList.push_back(selected);
    if (std::ranges::find(m_CharacterUIDList, selected) == m_CharacterUIDList.end())
        m_CharacterUIDList.insert(m_CharacterUIDList.begin(), selected);
    // Looks at m_eCurrentType to decide whose buttons to show, so the tab has to be stored before
    // this call.
    SetHideButton(false);
    OpenUI();
}

// The details hide this window's own button root, while the equipment tabs pass the wish on to
// their page. Other tabs ignore it.
void CUICharacterInfo::SetHideButton(bool hide) {
    if (m_eCurrentType == TAB::INFO) return SetActive(m_ButtonRoot, !hide);
    if (m_eCurrentType == TAB::EQUIPMENT || m_eCurrentType == TAB::SPECIALEQUIPMENT)
        if (const Handle<CUICharacterInfoPage> page = PageOf(m_eCurrentType)) page->SetHideButton(hide);
}

// Keeps the special equipment toggle off and hidden even when its page exists; OnTabClick sends
// that tab to EQUIPMENT.
void CUICharacterInfo::UpdateEquipmentTab() {
    for (const Handle<CUIToggle>& toggle : m_ToggleTabs) {
        if (TAB(toggle->m_nIndex) != TAB::SPECIALEQUIPMENT) continue;
        toggle->SetToggleOn(false);
        toggle->GetNode()->SetActive(false);
    }
}

void CUICharacterInfo::ClearCharacterEffect() {
    if (const auto effects = CEffectManager::Instance()) effects->Release();
}

void CUICharacterInfo::OpenFromMenu(TAB tab, int characterID) {
    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    // An empty roster has to end here, because the fallback below dereferences begin().
    if (inventory.Datas.empty()) return;
    // A hero the player owns is browsed among the roster by battle power; any other id gives no list, and the card
    // shows the hero last looked at alone, or the first of the roster when that one is gone.
    std::vector<int64_t> uids = CUtilUI::GetMoveCharacterInfoCharList(characterID);
    if (uids.empty() && !Owned(CPlayer::SelectedCharacterUID))
        CPlayer::SelectedCharacterUID = inventory.Datas.begin()->second->UID;

    CUIManager& manager = CUIManager::Instance();
    const Handle<CUICharacterInfo> window = manager.GetUI<CUICharacterInfo>();
    if (!window) return;
    window->OpenTabType(std::move(uids), tab);
    // The back key leads to the roster, as if the player had come from there.
    if (const Handle<CUICharacterMainPage> roster = manager.GetUI<CUICharacterMainPage>())
        manager.AddFrontOpenedWindowStep(window, roster);
}

// Also the way to rebuild the window after a growth reset or a change of form, so it cannot assume
// that anything is closed. m_eCurrentType is kept, which brings the player back to the same tab.
void CUICharacterInfo::OnOpen() {
    const int64_t selected = CPlayer::SelectedCharacterUID;
    // With no list given, the whole roster is browsed. OpenTabType never leaves the list empty, so
    // this serves openings that did not go through it.
    if (m_CharacterUIDList.empty())
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) m_CharacterUIDList.push_back(uid);
    if (std::ranges::find(m_CharacterUIDList, selected) == m_CharacterUIDList.end())
        m_CharacterUIDList.insert(m_CharacterUIDList.begin(), selected);

    m_Detail->Close();
    for (const auto& [tab, page] : m_Pages)
        if (page) page->ClosePage();
    SetMasterPresetButton(false);
    SetActive(m_MasterPresetPopup, false);

    // The toggles follow the pages that exist.
    for (const Handle<CUIToggle>& toggle : m_ToggleTabs) {
        const TAB tab = TAB(toggle->m_nIndex);
        toggle->SetToggleOn(false);
        toggle->GetNode()->SetActive(tab == TAB::INFO || PageOf(tab));
    }
    // Has to follow the loop above, which would show the special equipment toggle again if its
    // page is registered.
    UpdateEquipmentTab();
    // A tab without a page falls back to the details, which need none; TRANSCENDENT is exempt and
    // stays chosen.
    if (m_eCurrentType != TAB::INFO && m_eCurrentType != TAB::TRANSCENDENT && !PageOf(m_eCurrentType))
        m_eCurrentType = TAB::INFO;

    const auto found = std::ranges::find(m_CharacterUIDList, selected);
    m_nCurrentIndex = found == m_CharacterUIDList.end() ? 0 : int(found - m_CharacterUIDList.begin());
    CharacterInfoUpdate(selected);
    // Read after CharacterInfoUpdate on purpose: for a hero without costumes, that call turns a
    // wanted COSTUME tab into INFO.
    const TAB tab = m_eCurrentType;
    // The trust tab opens its window over the details, which stay behind it.
    const TAB shown = tab == TAB::TRUST ? TAB::INFO : tab;
    SetToggleTab(shown);
    OnTabClick(int(shown));
    SetVisibleMenu(true);
    // By now m_eCurrentType is INFO, and a TRUST click does not overwrite it, so this window is
    // still on the details when the player comes back.
    if (shown != tab) OnTabClick(int(tab));
}

// m_bMoveTrust holds for one close: it is cleared as it is read, so the next ordinary close
// removes the summons again.
void CUICharacterInfo::OnClose() {
    for (const auto& [tab, page] : m_Pages)
        if (page) page->ClosePage();
    m_Detail->Close();
    if (const auto voices = CVoiceManager::Instance()) voices->EndTouchCheck();
    ClearCharacterEffect();
    // The trust window takes the model over with what it has summoned.
    if (!std::exchange(m_bMoveTrust, false)) UnSummonAll();
}

void CUICharacterInfo::Release() {
    for (const auto& [tab, page] : m_Pages)
        if (page) page->ReleasePage();
}

void CUICharacterInfo::Refresh() {
    // Nothing is redrawn while an item is selected, which takes both a UID and a sub type; one of
    // them alone does not hold the refresh back.
    if (CPlayer::SelectItemUID != 0 && CPlayer::SelectItemSubType != ITEM_SUB_TYPE::ITS_NONE) return;
    SetMainTab(m_eCurrentType);
    CUIManager::Instance().CheckLobbyBgAndCharacter(GetNode()->GetComponent<CUIWindow>());
}

bool CUICharacterInfo::OnTopSubMenuBackStep() {
    // The preset popup takes the step ahead of the page, so one press closes the popup and leaves
    // the page as it was.
    if (m_MasterPresetPopup && m_MasterPresetPopup->IsActive()) {
        m_MasterPresetPopup->SetActive(false);
        return true;
    }
    // The equipment and skill pages take the back step themselves, to close a panel of their own first.
    if (m_eCurrentType == TAB::EQUIPMENT || m_eCurrentType == TAB::SPECIALEQUIPMENT || m_eCurrentType == TAB::SKILL) {
        const Handle<CUICharacterInfoPage> page = PageOf(m_eCurrentType);
        return page && page->GetNode()->IsActive() && page->OnPageBackStep();
    }
    if (const auto voices = CVoiceManager::Instance()) voices->EndIdleVoice();
    return false;
}

// Hides the model and the interface together; OnSubWindowClosed undoes both, so the two calls have
// to come in pairs.
void CUICharacterInfo::OnSubWindowOpened() {
    if (const auto view = DetailView()) view->SetRenderObjectActive(false);
    SetHideUI(true);
}

void CUICharacterInfo::OnSubWindowClosed() {
    if (const auto view = DetailView()) view->SetRenderObjectActive(true);
    SetHideUI(false);
}

// Tabs

void CUICharacterInfo::OnTabClick(int index) {
    TAB tab = TAB(index);
    if (tab == TAB::SPECIALEQUIPMENT) {
        tab = TAB::EQUIPMENT;
        SetToggleTab(tab);
    }
    // A click on the tab already open skips the close and just opens it again through SetMainTab.
    if (tab != m_eCurrentType) CloseTab(m_eCurrentType);
    // Runs while m_eCurrentType still names the old tab: SetMainTab compares against it to tell an
    // arrival at the details from a redraw. Storing the new tab first would stop the opening tween
    // from playing.
    SetMainTab(tab);
    // The trust tab opens a window of its own over this one, which keeps the tab it had.
    if (TAB(index) != TAB::TRUST) m_eCurrentType = tab;
}

void CUICharacterInfo::SetToggleTab(TAB tab) {
    for (const Handle<CUIToggle>& toggle : m_ToggleTabs) toggle->SetToggleOn(TAB(toggle->m_nIndex) == tab);
}

void CUICharacterInfo::SetMainTab(TAB tab) {
    SetActive(m_ButtonRoot, tab == TAB::INFO);
    if (tab == TAB::INFO) {
        // An index outside the list gives UID 0, hence a null hero; a negative index turns into a
        // huge size_t and fails the same test.
        const int64_t uid =
            size_t(m_nCurrentIndex) < m_CharacterUIDList.size() ? m_CharacterUIDList[size_t(m_nCurrentIndex)] : 0;
        const Shared<CCharacterData> character = Owned(uid);
        // The tween plays on arrival from another tab. Paging and Refresh come here with INFO
        // already current and redraw without it.
        if (m_eCurrentType != TAB::INFO)
            if (const auto tweens = GetTweenGroupPlayer()) tweens->Play("OpenDetail");
        if (character) m_Detail->Open(character);
        UpdateButton(character);
        return;
    }
    if (tab == TAB::TRUST) m_bMoveTrust = true;
    // A tab without a page opens nothing here. Pages are given the selected UID, not the list
    // index, so CharacterInfoUpdate has to run first when the hero changes.
    if (const Handle<CUICharacterInfoPage> page = PageOf(tab)) page->OpenPage(CPlayer::SelectedCharacterUID);
    if (tab == TAB::EQUIPMENT || tab == TAB::SPECIALEQUIPMENT) SetMasterPresetButton(true);
}

void CUICharacterInfo::CloseTab(TAB tab) {
    if (tab == TAB::INFO) return m_Detail->Close();
    if (const Handle<CUICharacterInfoPage> page = PageOf(tab)) page->ClosePage();
    // The preset button and its popup belong to the equipment tabs, so they go away with them.
    // SetMainTab brings back the button but not the popup.
    if (tab == TAB::EQUIPMENT || tab == TAB::SPECIALEQUIPMENT) {
        SetMasterPresetButton(false);
        SetActive(m_MasterPresetPopup, false);
    }
}

void CUICharacterInfo::SetVisibleMenu(bool visible) {
    m_MenuRootObj->SetActive(visible);
    // The leader button is offered for an owned hero who is not the leader yet. The arrows need at
    // least two heroes in the list, since paging through one would lead back to the same hero.
    const bool leader = CPlayer::CharacterInventory().FavoriteCharacterUID() == CPlayer::SelectedCharacterUID;
    SetActive(m_LeaderButton, visible && !leader && Owned(CPlayer::SelectedCharacterUID));
    const bool paging = m_CharacterUIDList.size() > 1;
    SetActive(m_LeftButton, visible && paging);
    SetActive(m_RightButton, visible && paging);
    // Red dots are not updated while the menu is hidden; showing it again brings them up to date.
    if (visible) UpdateRedDot();
}

void CUICharacterInfo::UpdateRedDot() {
    for (const Handle<CUIRedDot>& dot : m_ManualRedDots) {
        if (!dot) continue;
        // The dot has to be given the hero before UpdateManual, or it would be checked for the one
        // shown before.
        dot->SetManualCheck(CPlayer::SelectedCharacterUID);
        dot->UpdateManual();
    }
}

void CUICharacterInfo::UpdateSkillUpgradeRedDot() {
    if (m_SkillInfo && m_SkillInfo->GetNode()->IsActive()) m_SkillInfo->UpdateSkillInfo();
}

// The hero shown

void CUICharacterInfo::CharacterInfoUpdate(int64_t uid) {
    const Handle<CLobbyCharacterController> view = DetailView();
    if (view) view->SetDefaultTransform();
    const Shared<CCharacterData> character = Owned(uid);
    // For a hero the player does not own, the model is taken away and the buttons, locks and red
    // dots stay as they were.
    if (!character) {
        if (view) view->RemoveCharacter();
        return;
    }
    // Summons of the hero shown before are cleared ahead of the load, or they would stand beside
    // the new one.
    UnSummonAll();
    LoadCharacter(uid);
    UpdateRedDot();
    UpdateLock();
    SetActive(m_CostumeButton, CCharacterCostume::HasCostumeResourceByCharacterID(character->ID()));
    if (m_eCurrentType == TAB::COSTUME && !CCharacterCostume::HasCostumeResourceByCharacterID(character->ID())) {
        OnTabClick(int(TAB::INFO));
        // OnTabClick changes the content but leaves the toggles alone here, so they are set
        // separately; m_eCurrentType is INFO by now.
        SetToggleTab(m_eCurrentType);
    }
}

void CUICharacterInfo::LoadCharacter(int64_t uid) {
    const Shared<CCharacterData> character = Owned(uid);
    if (!character) return;
    ClearCharacterEffect();
    const bool leader = CPlayer::CharacterInventory().FavoriteCharacterUID() == uid;
    SetActive(m_SelectLeaderObject, leader);
    SetActive(m_LeaderButton, !leader);
    if (const auto voices = CVoiceManager::Instance()) voices->SetCharacterInfo(character->ID());

    const Handle<CLobbyCharacterController> view = DetailView();
    // The hero already standing there only turns back to its usual face.
    if (view && view->GetUID() == uid && view->IsCharacter()) {
        // This short way ends before the race symbol, the selected UID and the fusion button are
        // set. A change that keeps the UID but needs these redone must remove the model first, as
        // CoFusionChange does.
        view->SetCharacterExpressionByUID(uid);
        view->SetRenderObjectActive(true);
        return;
    }
    if (view) {
        view->LoadCharacterByUID(uid, ANIMATION_TYPE::LOBBY_ENTRY);
        view->SetAniAfterExpression();
    }
    if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance()) lobby->ChangeRaceSymbol(int(character->Race()));
    CPlayer::SelectedCharacterUID = uid;
    m_nCurrentCharacterUID = uid;

    // The button appears for a hero in base form who has a fusion record and a fusion level of 1
    // or more. At level 0, or in fused form, it is hidden.
    const bool fusion = !character->IsFusion() && character->EnableFusionTemplet() && character->FusionLevel >= 1;
    SetActive(m_FusionButton, fusion);
    if (m_FusionText) m_FusionText->SetText(GetML("SYS_CHARACTER_FUSION_ON"));
}

void CUICharacterInfo::UpdateButton(const Shared<CCharacterData>& character) {
    if (!character) return;
    // A hero in the synchro room gets the synchro enchant button in place of enchant and recall;
    // the two sets are never shown together.
    const bool synchro = CPlayer::CharacterInventory().InSynchroRoom(character);
    SetActive(m_EnchantButton, !synchro);
    SetActive(m_RecallButton, !synchro);
    SetActive(m_SynchroEnchantButton, synchro);
}

void CUICharacterInfo::UpdateLock() {
    // Covers past the fifth, which the layout may add, have no entry in LockTypes and are left
    // alone here.
    for (size_t index = 0; index < EvolutionLock && index < m_LockBtnObjs.size(); ++index)
        UpdateImage(m_LockBtnObjs[index], m_LockFxs[index], LockTypes[index]);
    if (m_LockBtnObjs.size() > EvolutionLock)
        SetActive(m_LockBtnObjs[EvolutionLock], !CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::CHARACTER_EVOLUTION));
}

void CUICharacterInfo::UpdateImage(Handle<Node> cover, Handle<Node> effect, CONTENT_LOCK_TYPE type) {
    if (!cover) return;
    bool changed = false;
    const bool unlocked = CUIContentManager::IsUnLock(type, changed);
    // Three cases: still locked shows the cover; unlocked earlier hides it; unlocked with
    // `changed` set keeps it up for now, so that StartEffect can shake its icon and then take it
    // away.
    SetActive(cover, !unlocked || changed);
    SetActive(effect, false);
    if (changed) Run(StartEffect(cover, effect));
}

// The handles are taken by value because the routine goes on after UpdateImage has returned. A
// cover without an icon has nothing to shake and is hidden at once.
Routine CUICharacterInfo::StartEffect(Handle<Node> cover, Handle<Node> effect) {
    const Handle<Node> icon = cover->FindByName("icon_Lock");
    if (!icon) {
        SetActive(cover, false);
        SetActive(effect, false);
        co_return;
    }
    co_await WaitSeconds(1);
    StartShake(icon, 5, 1, [cover, effect](Handle<Node>) {
        SetActive(cover, false);
        SetActive(effect, true);
    });
    // Counted from the start of the shake, so the whole takes about three seconds. The lines after
    // it set the final state again, whether or not the shake's callback has hidden the cover.
    co_await WaitSeconds(2);
    SetActive(cover, false);
    SetActive(effect, false);
}

void CUICharacterInfo::OnClickLockContentButton(int index) {
    // The evolution's cover only stands in the way of its button; the other four say what opens them.
    if (index < 0 || size_t(index) >= EvolutionLock) return;
    CUIContentManager::LockInfoMessage(LockTypes[size_t(index)]);
}

void CUICharacterInfo::Page(int step) {
    if (m_CharacterUIDList.empty()) return;
    const int count = int(m_CharacterUIDList.size());
    // The second % keeps the result from going negative, as % in C++ takes the sign of the left
    // side. With 3 heroes, index 0 and step -1: -1 % 3 is -1, plus 3 is 2, so the last hero
    // follows; index 2 and step 1 gives 0.
    m_nCurrentIndex = ((m_nCurrentIndex + step) % count + count) % count;
    CharacterInfoUpdate(m_CharacterUIDList[size_t(m_nCurrentIndex)]);
    // Comes after CharacterInfoUpdate, which may have changed both the selected hero and the
    // current tab. The open page is opened again for the new hero without being closed.
    SetMainTab(m_eCurrentType);
    // Passes the visibility the menu already has, so hidden stays hidden while the leader button
    // is worked out anew for this hero.
    SetVisibleMenu(m_MenuRootObj->IsActive());
}

// Buttons

void CUICharacterInfo::OnClickLeader() {
    const Shared<CCharacterData> character = Owned(CPlayer::SelectedCharacterUID);
    if (character) Run(CoLeader(character->UID));
}

Routine CUICharacterInfo::CoLeader(int64_t uid) {
    const Shared<CCharacterData> character = Owned(uid);
    if (!character) co_return;
    CWebREQ_FavoriteCharacterUpdate request;
    // The request names the hero by record ID, while the routine itself was given the UID.
    request.CharID = Format("{0}", character->ID());
    // On failure the routine ends here and the leader mark and button stay unchanged.
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    SetActive(m_SelectLeaderObject, true);
    SetActive(m_LeaderButton, false);
    std::string text = GetML("SYS_FAVORITE_CHARACTER_SUCCESS", character->Name());
    // The particle after the name follows its last syllable.
    if (COption::LanguageType() == COption::LANGUAGE_TYPE::KOREAN) text = CJosaText::ReplaceJosa(text);
    CUIMessageBox::OpenMessage(GetML("SYS_DEFAULT_NOTIFY"), text);
    if (const auto voices = CVoiceManager::Instance())
        voices->PlaySoundVoicePrevStop(character->VoiceCharacterID(), VOICE_TYPE::VT_LOBBY_REP);
}

void CUICharacterInfo::OnClickEnchant() {
    if (!CharacterInfoActions::Run("Enchant", CPlayer::SelectedCharacterUID))
        CDebug::LogError("The enchant window has not registered its opener");
}

void CUICharacterInfo::OnClickEvolution() {
    const Shared<CCharacterData> character = Owned(CPlayer::SelectedCharacterUID);
    if (!character) return;
    // The synchro room is checked first, so a hero who is in it and also fully evolved gets the
    // synchro message. A null evolution record means that no further evolution exists.
    if (CPlayer::CharacterInventory().InSynchroRoom(character)) return Tell("SYS_EVOLUTION_SYNCHRO_MSG");
    if (!character->GetCharacterEvolutionTemplet()) return Tell("SYS_EVOLUTION_MAX_MSG");
    if (!CharacterInfoActions::Run("Evolution", character->UID))
        CDebug::LogError("The evolution window has not registered its opener");
}

void CUICharacterInfo::OnClickTrust() {
    if (!Owned(CPlayer::SelectedCharacterUID)) return;
    // The trust window takes the model over, so closing this window leaves it standing.
    m_bMoveTrust = true;
    // The click may have moved the toggles to trust, but this window stays on its old tab, so they
    // are set back to it.
    SetToggleTab(m_eCurrentType);
    // OnClose reads m_bMoveTrust, so the flag has to be raised before the move begins.
    CUIManager::MoveWindow(MENU_STATE::CHARACTER_TRUST, 0, false);
}

void CUICharacterInfo::OnClickTranscendent() {
    if (!Owned(CPlayer::SelectedCharacterUID)) return;
    if (!CharacterInfoActions::Run("Transcendent", CPlayer::SelectedCharacterUID))
        CDebug::LogError("The transcendent window has not registered its opener");
}

void CUICharacterInfo::OnClickLobbyMotion() {
    const Shared<CCharacterData> character = Owned(CPlayer::SelectedCharacterUID);
    if (!character) return;
    if (const auto window = CUIManager::Instance().GetUI<CUICharacterMotion>()) window->Open(character);
}

void CUICharacterInfo::OnClickGrowthResetButton() {
    const Shared<CCharacterData> character = Owned(CPlayer::SelectedCharacterUID);
    if (!character) return;
    if (character->IsFusion()) return Tell("SYS_CHARACTER_FUSION_INFO_04");
    Run(CoGrowthReset(character->UID));
}

Routine CUICharacterInfo::CoGrowthReset(int64_t uid) {
    const auto popup = CUIManager::Instance().GetUI<CUICharacterGrowthResetPopup>();
    if (!popup) co_return;
    // The window is rebuilt only if the popup reports a reset; otherwise it stays as it is.
    if (co_await popup->Open(uid)) OnOpen();
}

void CUICharacterInfo::OnClickFusionButton() {
    const Shared<CCharacterData> character = Owned(CPlayer::SelectedCharacterUID);
    if (!character) return;
    // A hero in base form at level 0 has nothing to switch to yet and is led to the fusion window.
    // Any other hero, fused or with a level, goes on to the change of form below.
    if (!character->IsFusion() && character->FusionLevel == 0) {
        const auto fusion = character->EnableFusionTemplet();
        // Here a missing opener is no error: the menu move takes its place, with the fused hero's
        // ID, or 0 when the hero has no fusion record.
        if (!CharacterInfoActions::Run("Fusion", character->UID))
            CUIManager::MoveWindow(MENU_STATE::CHARACTER_FUSION, fusion ? fusion->ChangeCharID : 0, false);
        return;
    }
    Run(CoFusionChange(character->UID, character->IsFusion()));
}

// `fused` is the form before the change and only picks the question. The request carries just the
// UID, and declining or a failed request leaves all as it was.
Routine CUICharacterInfo::CoFusionChange(int64_t uid, bool fused) {
    const auto box = fused ? CUIMessageBox::QuestionMessage(GetML("SYS_POPUP_CHARACTER_FUSION_OFF_02"),
                                                            GetML("SYS_POPUP_CHARACTER_FUSION_OFF_DESC"))
                           : CUIMessageBox::QuestionMessage(GetML("SYS_POPUP_CHARACTER_FUSION_ON_02"),
                                                            GetML("SYS_POPUP_CHARACTER_FUSION_ON_DESC"));
    if (!co_await box->ResultButton()) co_return;
    CWebREQ_CharacterFusionChange request;
    request.CharUID = Format("{0}", uid);
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    // The UID stays the same through the change, so with the old model still standing
    // LoadCharacter would take its short way and not load the new form.
    if (const auto view = DetailView()) view->RemoveCharacter();
    OnOpen();
}

// The master league's equipment

void CUICharacterInfo::SetMasterPresetButton(bool shown) { SetActive(m_MasterPresetButton, shown); }

void CUICharacterInfo::OnClickMasterPreset() { SetActive(m_MasterPresetPopup, true); }

void CUICharacterInfo::OnClickMasterPresetClose() { SetActive(m_MasterPresetPopup, false); }

void CUICharacterInfo::OnClickMasterPresetConfirm() {
    const Shared<CCharacterData> character = Owned(CPlayer::SelectedCharacterUID);
    if (!character) return;
    // The popup closes below even when the equipment window could not be had.
    if (const auto window = CUIManager::Instance().GetUI<CUIEquipManage>())
        window->Open(character, PRESET_TYPE::PT_MASTER_LEAGUE);
    SetActive(m_MasterPresetPopup, false);
}

void CUICharacterInfo::OnClickMasterPresetRelease() {
    const Shared<CCharacterData> character = Owned(CPlayer::SelectedCharacterUID);
    // The record ID is passed on here, not the UID, because the preset is looked up and deleted by
    // it.
    if (character) Run(CoMasterPresetRelease(character->ID()));
}

Routine CUICharacterInfo::CoMasterPresetRelease(int characterID) {
    // A hero's master preset is the one named after the hero's record id.
    const std::string name = std::to_string(characterID);
    const auto presets = CPlayer::ItemInventory().GetPresetList(PRESET_TYPE::PT_MASTER_LEAGUE);
    // Checked before the question, so the player is not asked to confirm deleting something that
    // is not there. Hero 1203, for example, needs a preset named "1203".
    if (std::ranges::none_of(presets, [&](const auto& preset) { return preset->m_strName == name; })) {
        Tell("SYS_PVP_REALTIME_PRESET_DELETE_DESC_3");
        co_return;
    }
    const auto box = CUIMessageBox::QuestionMessage(GetML("SYS_PVP_REALTIME_PRESET_DELETE_TITLE"),
                                                    GetML("SYS_PVP_REALTIME_PRESET_DELETE_DESC_1"));
    if (!co_await box->ResultButton()) co_return;
    // The popup closes in the callback, not here, so declining the question above leaves it open.
    CPlayer::ItemInventory().RequestDeleteMasterPreset(characterID, Guard([this] {
                                                           Tell("SYS_PVP_REALTIME_PRESET_DELETE_DESC_2");
                                                           SetActive(m_MasterPresetPopup, false);
                                                       }));
}
