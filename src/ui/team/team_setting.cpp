/*
 * Runs the team editor: chooses the deck on show, exchanges its members against a candidate list
 * or borrowed supporters, and reports the resulting battle power to the window. A set-up stores
 * the refresh callback, settles the deck and runs Initialize before drawing, because Initialize
 * creates the m_DeckEditItem that binds the member row. Member changes are written to the deck
 * first and then go through RefreshTeam, which redraws the panels and calls the callback. The pick
 * lives in two places that move together: the uid in CPlayer::Deck().CurrentSelectCharUID and the
 * character held by the open change panel. Supporter look-ups run as coroutines, so the editor or
 * its deck may have changed by the time an answer arrives.
 */
#include "ui/team/team_setting.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/modes/remains_records.h"
#include "engine/scene/clock.h"
#include "engine/ui/text.h"
#include "features/event_dungeons/event_boss.h"
#include "features/friends/friend_messages.h"
#include "features/friends/friends.h"
#include "features/irregular/infiltrate.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/decks/dungeon_team_ban_info.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "foundation/data_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/supporter_data.h"
#include "player/contents/adventure_license.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/description_texts.h"
#include "ui/display/filter_options.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/character_list_scroll_view.h"
#include "ui/team/chain_order.h"
#include "ui/team/character_change_item.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/team_name_edit_popup.h"
#include "ui/team/team_panels.h"

#include <algorithm>

namespace {

/// The deck slot on sale for the least.
Shared<CShopProductData> CheapestDeckSlot(const SchedulerList& list) {
    std::vector<Shared<CShopProductData>> offers;
    for (const auto& entry : list) {
        // The cast gives null for scheduler entries of another kind, so a mixed list can be passed
        // in as it comes.
        const auto product = Shared<ISimpleSchedulerData>(entry).As<CShopProductData>();
        if (product && product->Templet && product->Templet->ProductCategory == PRODUCT_CATEGORY::PC_DECK &&
            product->IsBuyable())
            offers.push_back(product);
    }
    // The stable sort keeps list order among equal prices: offers at 300, 100 and 100 give the
    // first of the two at 100. With no offer left the result is null, which AskDeckSlotPurchase
    // answers with a message.
    std::ranges::stable_sort(offers, {}, [](const auto& product) { return product->Templet->PriceValue; });
    return offers.empty() ? nullptr : offers.front();
}

/// How long a supporter look-up may take before the editor gives up waiting for it.
constexpr float SupporterAnswerSeconds = 15;

void Notice(std::string_view key) { CUIMessageBox::NotifyMessage(GetML(key)); }

/// A short centred word that closes by itself, as for a supporter that this battle does not take.
void Say(std::string_view key) { CUIManager::Instance().SimpleMessage(GetML(key), 2); }

}  // namespace

// --- CUITeamSettingDeckEdit

void CUITeamSettingDeckEdit::Open(Handle<CUITeamSetting> teamSetting, Shared<CCharacterDeck> deck, bool settingDeck) {
    // The three fields are stored before the check, so a call with a null deck still replaces the
    // old state and later taps cannot work on the previous deck. The callback given to the row
    // holds a plain pointer to this object, which Initialize creates once and then keeps.
    m_TeamSetting = teamSetting;
    m_Deck = std::move(deck);
    m_bSettingDeck = settingDeck;
    if (!m_TeamSetting || !m_Deck) return;
    m_TeamSetting->m_TeamSettingCharacterItem->SetDeck(
        m_Deck, m_TeamSetting, [this](const Shared<CCharacterData>& character) { OnClickSlot(character); });
    // Each redraw of the row passes through here, so the mark is put back from the shared uid; 0
    // marks nobody.
    m_TeamSetting->m_TeamSettingCharacterItem->ShowPick(CPlayer::Deck().CurrentSelectCharUID);
}

void CUITeamSettingDeckEdit::OpenMonadGate(Handle<CUITeamSetting> teamSetting, Shared<CCharacterDeck> deck,
                                           bool settingDeck) {
    Open(teamSetting, std::move(deck), settingDeck);
    // Comes after Open, since it acts on the row that Open has just given its deck.
    if (m_TeamSetting) m_TeamSetting->m_TeamSettingCharacterItem->EnableMonadGateDeck();
}

// A tap on the row makes that member the pick. Both OnCheck calls store the same uid but redraw
// different panels: the first the candidate list and the row, the second the supporter list.
// Opening the change panel then completes the pick, which PickedMember reads back from that panel.
void CUITeamSettingDeckEdit::OnClickSlot(const Shared<CCharacterData>& character) {
    if (!m_bSettingDeck || !m_TeamSetting || !character) return;
    // While the window is choosing the blind characters of a defence team, a tap on the row must
    // not open the change panel as well.
    if (const auto window = m_TeamSetting->Window(); window && window->IsPvpDefenceBlindSet()) return;
    const auto teamSetting = m_TeamSetting;
    teamSetting->OnCheckSelectCharacter(character->UID);
    teamSetting->OnCheckSelectFriend(character->UID);
    teamSetting->m_TeamSettingCharacterChangeItem->SetData(
        teamSetting->m_TeamSettingCharacterItem->GetNode(), m_Deck, character, teamSetting->Guard([teamSetting] {
            if (teamSetting->m_DeckEditItem) teamSetting->m_DeckEditItem->UpdateData();
        }),
        teamSetting->Guard([teamSetting] { teamSetting->OnDisableSettingCharacter(); }));
}

// Closes the loop after a change made in the panel: RefreshTeam calls UpdateDeck, which calls Open
// on this object again and so binds the row to the changed deck.
void CUITeamSettingDeckEdit::UpdateData() {
    if (m_TeamSetting) m_TeamSetting->RefreshTeam(m_Deck, m_TeamSetting->m_bUseFriend, false);
}

// --- Set-ups

Handle<CUIDungeonTeam> CUITeamSetting::Window() const {
    // The parent search runs on each call until m_DungeonTeamWindow is set. The result can be null
    // when the editor stands outside a team window, so callers test it before use.
    if (m_DungeonTeamWindow) return m_DungeonTeamWindow;
    return GetComponentInParent<CUIDungeonTeam>(true);
}

bool CUITeamSetting::IsMonadGate() const {
    const auto window = Window();
    return window && window->IsDungeonTeamTypeAny(DUNGEON_TEAM_TYPE::MonadGateNode);
}

// The part shared by all set-ups. It may run many times on one editor: the upper part resets what
// the last use left behind, and the part below the m_bInit test runs once.
void CUITeamSetting::Initialize(bool enableEdit, Shared<CDungeonTeamBanInfo> banInfo, Row<CDungeonTemplet> dungeon) {
    // The rules arrive by value, so a caller can pass m_BanInfo itself, as SetDeckSetting does, to
    // keep the rules already in force.
    m_BanInfo = std::move(banInfo);
    m_bEnableEdit = enableEdit;
    HideChangePanel();
    if (m_TeamSettingChainChangeItem) m_TeamSettingChainChangeItem->GetNode()->SetActive(false);
    if (m_SupportRootObject) m_SupportRootObject->SetActive(false);
    // The picked uid belongs to the player's deck data and not to this editor, so it would
    // otherwise carry over from the previous use.
    CPlayer::Deck().CurrentSelectCharUID = 0;

    const auto window = Window();
    const bool defence = window && window->IsDungeonTeamTypeAny(DUNGEON_TEAM_TYPE::PVPDefence);
    const bool monad = window && window->IsDungeonTeamTypeAny(DUNGEON_TEAM_TYPE::MonadGateNode);
    // Renaming is offered for the player's numbered decks alone. A team that cannot be edited gets
    // an empty title, while the defence and gate teams get a set name. With no current deck the
    // title text stays as it was and the edit button is hidden.
    bool rename = false;
    if (!enableEdit) {
        m_TeamNameText->SetText({});
    } else if (defence) {
        m_TeamNameText->SetText(GetML("SYS_DECK_DEFENCE"));
    } else if (monad) {
        m_TeamNameText->SetText(GetML("SYS_MONAD_GATE"));
    } else if (const auto deck = CPlayer::Deck().CurrentCharacterDeck()) {
        m_TeamNameText->SetText(deck->GetShowDeckName());
        rename = true;
    }
    if (m_TeamNameEditButtonObject) m_TeamNameEditButtonObject->SetActive(rename);

    CurrentDungeonTemplet = dungeon;
    // Shows the rules against CurrentCharacterDeck, which is why most set-ups assign the deck
    // before calling Initialize. For a story team the deck follows later, and RefreshTeam hands it
    // to the strip again.
    if (m_BanInfoItem) m_BanInfoItem->SetData(m_BanInfo, CurrentCharacterDeck);

    if (m_bInit) return;
    m_bInit = true;
    if (m_ScrollView) {
        m_ScrollView->OnClickAction = Guard([this](const int64_t& uid) { OnSelectCharacter(uid); });
        m_ScrollView->OnLongPressAction = Guard([this](int64_t uid) { OnPressCharacter(uid); });
        m_ScrollView->m_DisableSelectCharacterFunc =
            Guard([this](int64_t uid) { return IsDisableSelectChacracterFunc(uid); });
        m_ScrollView->m_EnterCountCharacterFunc = Guard([this](int64_t uid) { return RemainEnterCountFunc(uid); });
    }
    m_DeckEditItem = std::make_unique<CUITeamSettingDeckEdit>();
}

// Set-up for a dungeon battle, with supporters allowed. It takes one of two ways: a preset story
// team that cannot be edited, or the player's own numbered decks. For example, an ordinary stage
// with a spawn list shows the preset team until it is cleared and the player's decks afterwards.
void CUITeamSetting::Set(Row<CDungeonTemplet> dungeon, RefreshAction refresh, Shared<CDungeonTeamBanInfo> banInfo) {
    m_RefreshDeckAction = std::move(refresh);
    m_bUseFriend = true;
    m_bCustomTeam = false;
    // A stage with a fixed team plays it until it is cleared; a tutorial stage always does.
    const bool storyTeam = dungeon && !dungeon->StoryTeamSpawnList.empty() &&
                           (dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_TUTORIAL ||
                            !CDungeonDataManager::Instance().IsDungeonClear(dungeon->ID));
    if (storyTeam) {
        // Editing is switched off before the story deck is made and drawn, so OnClickTeam, the
        // list callbacks and the row's taps all return early for this team.
        Initialize(false, std::move(banInfo), dungeon);
        CPlayer::Deck().MakeSideStoryDeck(dungeon->StoryTeamSpawnList);
        InitDeckScrollView(false);
        return UpdateStoryDeck();
    }
    // A supporter borrowed for an earlier battle is dropped before the deck is drawn, so that it
    // counts neither in the row nor in the power.
    if (const auto deck = CPlayer::Deck().CurrentCharacterDeck()) deck->RemoveSupporter();
    CurrentCharacterDeck = CPlayer::Deck().CurrentCharacterDeck();
    Initialize(true, std::move(banInfo), dungeon);
    // The list view is reused between dungeons, so the requirement of an earlier infiltration node
    // is first cleared with -1. The value is set again only when this dungeon is an infiltration
    // with a node selected.
    if (m_ScrollView) m_ScrollView->SetNeedAntiBody(-1);
    if (dungeon && dungeon->DungeonMode == DUNGEON_MODE::DM_IRREGULAR_INFILTRATE && m_ScrollView)
        if (const auto node = CPlayer::Infiltrate().m_SelectNodeTemplet)
            m_ScrollView->SetNeedAntiBody(node->NodeAntiBody);
    InitDeckScrollView(true);
    // Goes through the tap handler and not straight to RefreshTeam, because the handler also
    // brings an out-of-range stored index back to 0 before the deck is read.
    OnClickTeam(CPlayer::Deck().CurrentCharacterDeckIndex);
}

// Set-up without supporters. With m_bCustomTeam true, the refreshes that pass its negation as
// useFriend leave the supporter list alone.
void CUITeamSetting::Set(Row<CRemainsFloorTemplet>, RefreshAction refresh) {
    m_RefreshDeckAction = std::move(refresh);
    m_bUseFriend = false;
    m_bCustomTeam = true;
    if (const auto deck = CPlayer::Deck().CurrentCharacterDeck()) deck->RemoveSupporter();
    CurrentCharacterDeck = CPlayer::Deck().CurrentCharacterDeck();
    Initialize(true, nullptr, nullptr);
    InitDeckScrollView(true);
    RefreshTeam(CurrentCharacterDeck, false, false);
}

void CUITeamSetting::SetPvpAttack(RefreshAction refresh) {
    m_RefreshDeckAction = std::move(refresh);
    m_bUseFriend = false;
    m_bCustomTeam = false;
    // Clears the supporter from all numbered decks and not just the current one, since the deck
    // list shown below lets the player switch to another.
    for (const auto& deck : CPlayer::Deck().CharacterDeckList)
        if (deck) deck->RemoveSupporter();
    CurrentCharacterDeck = CPlayer::Deck().CurrentCharacterDeck();
    Initialize(true, nullptr, nullptr);
    InitDeckScrollView(true);
    RefreshTeam(CurrentCharacterDeck, false, false);
}

void CUITeamSetting::SetPvpDefence(RefreshAction refresh) {
    m_RefreshDeckAction = std::move(refresh);
    m_bUseFriend = false;
    m_bCustomTeam = true;
    // The defence team is fetched by GetDeck and not by the current deck number, so the list of
    // numbered decks stays hidden for this set-up.
    CurrentCharacterDeck = CPlayer::Deck().GetDeck();
    if (CurrentCharacterDeck) CurrentCharacterDeck->RemoveSupporter();
    Initialize(true, nullptr, nullptr);
    InitDeckScrollView(false);
    RefreshTeam(CurrentCharacterDeck, false, false);
    // Hidden last, because RefreshTeam has just given the chain its data through UpdateDeck.
    if (m_TeamSettingChainItem) m_TeamSettingChainItem->GetNode()->SetActive(false);
}

void CUITeamSetting::SetGuildRaid(Row<CDungeonTemplet>, RefreshAction refresh, Shared<CDungeonTeamBanInfo> banInfo) {
    m_RefreshDeckAction = std::move(refresh);
    for (const auto& deck : CPlayer::Deck().CharacterDeckList)
        if (deck) deck->RemoveSupporter();
    CurrentCharacterDeck = CPlayer::Deck().CurrentCharacterDeck();
    // The dungeon row is passed on as null, so ReorderBonusCharacterData returns the candidates in
    // the order it was given and no bonus characters are moved to the front.
    Initialize(true, std::move(banInfo), nullptr);
    InitDeckScrollView(true);
    OnClickTeam(CPlayer::Deck().CurrentCharacterDeckIndex);
}

void CUITeamSetting::SetDeckSetting(RefreshAction refresh, Row<CDungeonTemplet> dungeon) {
    m_RefreshDeckAction = std::move(refresh);
    CurrentCharacterDeck = CPlayer::Deck().CurrentCharacterDeck();
    // Keeps the rules of the battle the player came from by passing m_BanInfo back in;
    // ClearBanInfo is the way to drop them beforehand.
    Initialize(true, m_BanInfo, dungeon);
    InitDeckScrollView(true);
    RefreshTeam(CurrentCharacterDeck, false, false);
}

void CUITeamSetting::SetMonadDeckSetting(RefreshAction refresh, Row<CDungeonTemplet> dungeon) {
    m_RefreshDeckAction = std::move(refresh);
    CurrentCharacterDeck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::MonadGateNode);
    Initialize(true, m_BanInfo, dungeon);
    InitDeckScrollView(false);
    RefreshTeam(CurrentCharacterDeck, false, false);
}

// Opening set-up for the gate's team. Unlike SetMonadDeckSetting it does not call RefreshTeam:
// UpdateMonadGateDeck draws the member row in its gate form and reports the power, and leaves the
// chain and the candidate list untouched.
void CUITeamSetting::SetMonadOnOpen(Row<CDungeonTemplet> dungeon, RefreshAction refresh) {
    m_RefreshDeckAction = std::move(refresh);
    CurrentCharacterDeck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::MonadGateNode);
    Initialize(true, m_BanInfo, dungeon);
    InitDeckScrollView(false);
    UpdateMonadGateDeck();
}

// --- The deck on show

void CUITeamSetting::OnClickTeam(int index) {
    if (!m_bEnableEdit) return;
    CDeck& decks = CPlayer::Deck();
    // An index outside the list falls back to the first deck: with five decks, 5 or -1 becomes 0.
    // The corrected index is stored before CurrentCharacterDeck is read, so that the title, the
    // list selection and the deck agree.
    if (index < 0 || index >= std::ssize(decks.CharacterDeckList)) index = 0;
    decks.CurrentCharacterDeckIndex = index;
    CurrentCharacterDeck = decks.CurrentCharacterDeck();
    if (!CurrentCharacterDeck) return;
    if (m_TeamScrollView) m_TeamScrollView->SetSeletByIndex(index);
    m_TeamNameText->SetText(CurrentCharacterDeck->GetShowDeckName());
    RefreshTeam(CurrentCharacterDeck, m_bUseFriend, true);
}

// The common redraw after a change of deck or members. The deck is held by value, so it stays
// alive even if a callback replaces CurrentCharacterDeck meanwhile. A null deck changes nothing on
// screen.
void CUITeamSetting::RefreshTeam(Shared<CCharacterDeck> deck, bool useFriend, bool reset) {
    if (!deck) return;
    UpdateDeck(deck);
    const auto window = Window();
    if (window && (window->m_eDungeonTeamType == DUNGEON_TEAM_TYPE::DeckSetting ||
                   window->m_eDungeonTeamType == DUNGEON_TEAM_TYPE::PVPDefence)) {
        // Only the deck settings and the defence window get their candidate list refilled here; in
        // other windows that work is skipped.
        SetList(deck, reset);
    }
    if (useFriend && IsSupporterPanelOpen() && m_SupporterListScrollView) m_SupporterListScrollView->UpdateCells();
    // The stats are marked dirty before the power is read, so that the figure passed on takes the
    // changed members into account.
    deck->SetStatDirty();
    // A copy of the callback is called, so that a set-up started from inside it can replace
    // m_RefreshDeckAction without destroying the function that is still running.
    if (const auto refresh = m_RefreshDeckAction) refresh(deck->GetAvgLevelAndBattlePower(true).second);
    if (m_BanInfoItem) m_BanInfoItem->SetData(m_BanInfo, CurrentCharacterDeck);
}

void CUITeamSetting::RefreshTeam() { RefreshTeam(CurrentCharacterDeck, m_bUseFriend, false); }

// For when the members stay the same and only their strength may have changed: the power is worked
// out and reported again without redrawing the row, the chain or the lists.
void CUITeamSetting::RefreshTeamBattlePower() {
    if (!CurrentCharacterDeck) return;
    CurrentCharacterDeck->SetStatDirty();
    if (const auto refresh = m_RefreshDeckAction) refresh(CurrentCharacterDeck->GetAvgLevelAndBattlePower(true).second);
}

void CUITeamSetting::UpdateDeck(Shared<CCharacterDeck> deck) {
    // The chain must be served first, because the next line moves the deck away and leaves the
    // parameter empty.
    if (m_TeamSettingChainItem) m_TeamSettingChainItem->SetData(Handle<CUITeamSetting>(this), deck);
    if (m_DeckEditItem) m_DeckEditItem->Open(Handle<CUITeamSetting>(this), std::move(deck), m_bEnableEdit);
}

void CUITeamSetting::UpdateStoryDeck() {
    const auto deck = CPlayer::Deck().GetDeck();
    if (!deck) return;
    deck->SetStatDirty();
    if (m_DeckEditItem) m_DeckEditItem->Open(Handle<CUITeamSetting>(this), deck, false);
    // Adds up the members' own power, with empty slots counting nothing: 1200, 900, an empty slot
    // and 1000 give 3100. The window gets this sum first; RefreshTeam below then calls it again
    // with the deck's own figure, which is the one that stays.
    int power = 0;
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot)
        if (const auto member = deck->GetCharacterDataByIndex(slot, false)) power += member->BattlePower();
    if (const auto refresh = m_RefreshDeckAction) refresh(power);
    // Assigned before RefreshTeam, which draws the deck it is given but checks the rules strip
    // against CurrentCharacterDeck.
    CurrentCharacterDeck = deck;
    RefreshTeam(deck, m_bUseFriend, true);
}

void CUITeamSetting::UpdateMonadGateDeck() {
    const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::MonadGateNode);
    if (!deck) return;
    if (m_DeckEditItem) m_DeckEditItem->OpenMonadGate(Handle<CUITeamSetting>(this), deck, m_bEnableEdit);
    int power = 0;
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot)
        if (const auto member = deck->GetCharacterDataByIndex(slot, false)) power += member->BattlePower();
    if (const auto refresh = m_RefreshDeckAction) refresh(power);
}

bool CUITeamSetting::IsDisableSelectChacracterFunc(int64_t uid) const {
    return uid != 0 && CheckDisableCharacterUID(uid);
}

// Tells whether the rules list this character as already used. Without rules, or with rules that
// carry no such list, nobody is barred. The list view uses the answer to disable a cell and
// CandidateOrder to move the character back.
bool CUITeamSetting::CheckDisableCharacterUID(int64_t uid) const {
    if (!m_BanInfo || !m_BanInfo->m_AlreadyUseCharacter) return false;
    return std::ranges::find(*m_BanInfo->m_AlreadyUseCharacter, uid) != m_BanInfo->m_AlreadyUseCharacter->end();
}

// Gives the number that the current mode limits a character by: remaining entries for the licence,
// the remaining infection rate for an infiltration. The value -1 stands for a mode without such a
// limit, or for an editor without a window.
int CUITeamSetting::RemainEnterCountFunc(int64_t uid) const {
    const auto window = Window();
    if (!window) return -1;
    if (window->IsDungeonTeamTypeAny(DUNGEON_TEAM_TYPE::AdventureLicense))
        return CPlayer::AdventureLicense().GetCharacterRemainEnterCount(uid);
    if (window->IsDungeonTeamTypeAny(DUNGEON_TEAM_TYPE::Infiltrate))
        return CInfiltrate::GetCharacterRemainInfectionRate(uid);
    return -1;
}

void CUITeamSetting::ClearBanInfo() { m_BanInfo = nullptr; }

// Ends one use of the editor but not its life. m_bInit stays set, so the next set-up does not bind
// the list callbacks or create the deck edit item again.
void CUITeamSetting::Release() {
    CPlayer::Deck().CurrentSelectCharUID = 0;
    HideChangePanel();
    if (m_TeamSettingChainChangeItem) m_TeamSettingChainChangeItem->GetNode()->SetActive(false);
    if (m_TeamScrollView) m_TeamScrollView->Release();
    if (m_ScrollView) m_ScrollView->Release();
    if (m_SupporterListScrollView) m_SupporterListScrollView->Release();
    CurrentDungeonTemplet = nullptr;
}

// --- The deck list

void CUITeamSetting::InitDeckScrollView(bool show) {
    if (!m_TeamScrollView) return;
    m_TeamScrollView->GetNode()->SetActive(show);
    if (!show) return;
    std::vector<std::optional<TeamSlotInfo>> entries;
    const auto& decks = CPlayer::Deck().CharacterDeckList;
    // Index is the deck's place in CharacterDeckList, which the tap handlers use to find it again.
    // A null deck therefore keeps its entry, with an empty name, since leaving it out would shift
    // the numbers of those behind it.
    for (int i = 0; i < std::ssize(decks); ++i) entries.push_back(TeamSlotInfo{i, decks[i] ? decks[i]->DeckName : ""});
    // The empty entry is the cell that buys a slot, added only while there is room: 5 slots of at
    // most 10 give the add cell, 10 of 10 do not.
    if (const auto slots = CPlayer::GetSlotData(SLOT_TYPE::ST_DECK);
        slots && slots->CurrentSlotCount < slots->MaxSlotCount)
        entries.emplace_back();
    m_TeamScrollView->m_OnClickAddTeamButton = Guard([this] { BuyDeckSlot(); });
    m_TeamScrollView->m_OnClickEditName = Guard([this](const TeamSlotInfo& slot) { OnClickTeamNameEdit(slot); });
    m_TeamScrollView->m_OnClickItem = Guard([this](const TeamSlotInfo& slot) { OnClickTeamScrollCell(slot); });
    m_TeamScrollView->SetData(std::move(entries));
    // Selecting and scrolling both go by index into the new entries, so they follow SetData.
    m_TeamScrollView->SetSeletByIndex(CPlayer::Deck().CurrentCharacterDeckIndex);
    m_TeamScrollView->GotoCell(CPlayer::Deck().CurrentCharacterDeckIndex);
}

void CUITeamSetting::BuyDeckSlot() {
    // First step of a purchase that runs through callbacks: shop data, the cheapest offer, the
    // question to the player, the request to the server and last OnDeckSlotBought.
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, false, Guard([this](const SchedulerList& list) {
                                           AskDeckSlotPurchase(CheapestDeckSlot(list));
                                       }));
}

void CUITeamSetting::AskDeckSlotPurchase(Shared<CShopProductData> product) {
    CUIManager& ui = CUIManager::Instance();
    // With nothing on offer the add cell only says so.
    if (!product) return void(ui.SimpleMessage(GetML("SYS_PRODUCT_DISABLE"), 2));
    const int price = product->Templet->PriceValue;
    std::string message;
    ASSET_TYPE asset = ASSET_TYPE::AT_CRYSTAL;
    // Chooses the text and the currency shown in the question. For crystals the price is written
    // into the text itself; for gold the text is plain and the box gets the price separately, as
    // it does in each case. Another way of paying keeps the empty text and the AT_CRYSTAL set
    // above.
    switch (product->Templet->ProductBuyType) {
        case PRODUCT_BUY_TYPE::PBT_GOLD:
            message = GetML("SYS_DECK_EXPAND_DESC");
            asset = ASSET_TYPE::AT_GOLD;
            break;
        case PRODUCT_BUY_TYPE::PBT_CRYSTAL:
            message = CUtilUI::GetUseCristalDesc(price, GetML("SYS_DECK_EXPAND_DESC"));
            asset = ASSET_TYPE::AT_CRYSTAL_FREE;
            break;
        default: break;
    }
    ui.MessageBoxPropertyQuestion(
        GetML("SYS_DECK_EXPAND_TITLE"), message, asset, price, Guard([this, product](bool confirmed) {
            // Whether the player can pay is tested only after the confirmation, so the question
            // and its price are shown even to someone who cannot afford it. The captured product
            // stays alive through the box and the server's answer.
            if (!confirmed) return;
            if (!product->IsPurchasable(1))
                return void(CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2));
            CNetwork::RequestShopBuy(CWebREQ_ShopBuy(product->ProductID, 1, 0),
                                     Guard([this, product](Shared<CWebRES_ShopBuy>) { OnDeckSlotBought(product); }));
        }));
}

void CUITeamSetting::OnDeckSlotBought(Shared<CShopProductData> product) {
    CUIManager& ui = CUIManager::Instance();
    ui.UpdateTopMenuProperty();
    ui.SimpleMessage(GetML("SYS_PURCHASE_DECK_EXPAND_MSG"), 2);
    product->AddBuyCount(1);
    // Rebuilds the whole list, so that the slot counts decide again whether the add cell still
    // belongs at the end.
    InitDeckScrollView(true);
}

// Switches decks from the list. An index outside the list is ignored here, whereas OnClickTeam
// falls back to the first deck.
void CUITeamSetting::OnClickTeamScrollCell(const TeamSlotInfo& slot) {
    CDeck& decks = CPlayer::Deck();
    if (slot.Index < 0 || slot.Index >= std::ssize(decks.CharacterDeckList)) return;
    decks.CurrentCharacterDeckIndex = slot.Index;
    CurrentCharacterDeck = decks.CurrentCharacterDeck();
    if (m_DeckEditItem) m_DeckEditItem->Open(Handle<CUITeamSetting>(this), CurrentCharacterDeck, m_bEnableEdit);
    if (m_TeamScrollView) m_TeamScrollView->SelectItem(slot);
    // The supporter goes before RefreshTeam so that the row and the power are drawn without it,
    // and before the repeat button is set, which depends on SupporterUserUID being 0.
    CurrentCharacterDeck->RemoveSupporter();
    RefreshTeam(CurrentCharacterDeck, m_bUseFriend, false);
    if (const auto window = Window()) {
        window->SetRepeatButton(CurrentCharacterDeck->SupporterUserUID == 0);
        window->OnChangeDeckNumGuildMainBoss();
    }
    m_TeamNameText->SetText(CurrentCharacterDeck->GetShowDeckName());
}

void CUITeamSetting::OnClickTeamNameEdit(const TeamSlotInfo&) { OnClickEditDeckNameButton(); }

void CUITeamSetting::OnClickEditDeckNameButton() {
    if (!CurrentCharacterDeck) return;
    CUIManager::Instance().GetUI<CUITeamNameEditPopup>()->Open(
        CurrentCharacterDeck, Guard([this] {
            // The list entries were built with the old name, so they are made anew; the title is
            // then read from the current deck again.
            InitDeckScrollView(true);
            if (const auto deck = CPlayer::Deck().CurrentCharacterDeck())
                m_TeamNameText->SetText(deck->GetShowDeckName());
        }));
}

// --- The candidate list

std::vector<Shared<CCharacterData>> CUITeamSetting::ReorderBonusCharacterData(
    std::vector<Shared<CCharacterData>> sequence) const {
    // Moves characters that earn a bonus in this dungeon to the front and leaves the order within
    // both groups alone: A, B+, C, D+ becomes B+, D+, A, C. It applies to event and event boss
    // dungeons; for others, or when the event chapter is not found, the order comes back
    // unchanged.
    if (!CurrentDungeonTemplet) return sequence;
    std::function<bool(const CCharacterData&)> isBonus;
    if (CurrentDungeonTemplet->DungeonMode == DUNGEON_MODE::DM_EVENT_BOSS) {
        isBonus = [](const CCharacterData& c) { return CPlayer::EventBoss().GetBonus(c.ID(), c.Star()) > 0; };
    } else if (CurrentDungeonTemplet->DungeonMode == DUNGEON_MODE::DM_EVENT) {
        const auto chapter =
            EventDungeonTables::Instance().GetEventDungeonChapterTempletFromAreaID(CurrentDungeonTemplet->AreaID);
        if (!chapter) return sequence;
        isBonus = [chapter](const CCharacterData& c) { return chapter->GetBonusValue(c.ID()) > 0; };
    } else {
        return sequence;
    }
    std::ranges::stable_partition(sequence, [&](const auto& c) { return c && c->Templet && isBonus(*c); });
    return sequence;
}

// Builds the order of the candidate list: team members first in slot order, then the filtered
// rest, with those who cannot take part moved back and bonus characters moved forward.
std::vector<int64_t> CUITeamSetting::CandidateOrder(const Shared<CCharacterDeck>& deck) const {
    std::vector<Shared<CCharacterData>> source;
    if (IsMonadGate()) {
        if (const auto monad = CDataManager::GetDataClass<CMonadGateData>()) source = monad->GetCharacterDatas();
    } else {
        source = CPlayer::CharacterInventory().Datas.Values();
    }
    // Removing empty entries here lets the comparisons and searches below use each character
    // without testing it again.
    std::erase_if(source, [](const auto& c) { return !c || !c->Templet; });

    std::vector<int64_t> order;
    if (!deck) {
        const auto [sort, descending] = m_FilterResult->SortOrder;
        std::ranges::stable_sort(source, [sort, descending](const auto& a, const auto& b) {
            // For descending order the comparison is turned round instead of reversing the sorted
            // list, so characters with equal values keep their original order in both directions.
            const int64_t x = CUtilUI::GetFilterSort(*a, sort), y = CUtilUI::GetFilterSort(*b, sort);
            return descending ? y < x : x < y;
        });
        for (const auto& c : ReorderBonusCharacterData(std::move(source))) order.push_back(c->UID);
        return order;
    }

    const auto owned = [&](int64_t uid) {
        return std::ranges::any_of(source, [uid](const auto& c) { return c->UID == uid; });
    };
    // Members are listed whatever the filter says, since the filter is applied to the others
    // alone. Empty slots and uids that the source does not hold are left out.
    for (const int64_t uid : deck->MemberList)
        if (uid >= 1 && owned(uid)) order.push_back(uid);

    std::vector<Shared<CCharacterData>> others;
    for (const auto& c : source)
        if (std::ranges::find(deck->MemberList, c->UID) == deck->MemberList.end()) others.push_back(c);
    others = CFilterResult::GetFilterCharacterData(m_FilterResult, others);

    const auto window = Window();
    const bool countsEntries = window && (window->IsDungeonTeamTypeAny(DUNGEON_TEAM_TYPE::AdventureLicense) ||
                                          window->IsDungeonTeamTypeAny(DUNGEON_TEAM_TYPE::Chase));
    const bool infiltrate = window && window->IsDungeonTeamTypeAny(DUNGEON_TEAM_TYPE::Infiltrate);
    const auto node = infiltrate ? CPlayer::Infiltrate().m_SelectNodeTemplet : nullptr;
    const int need = node ? node->NodeAntiBody : -1;
    // Characters who cannot enter go behind the rest, each group keeping its filtered order. On an
    // infiltration node that needs 30, a character with 20 left goes back and one with exactly 30
    // stays in front. A need of -1 means no node is selected, so only the rules count.
    std::ranges::stable_partition(others, [&](const auto& c) {
        const bool banned = CheckDisableCharacterUID(c->UID);
        if (countsEntries) return !(banned || RemainEnterCountFunc(c->UID) < 0);
        if (infiltrate && need != -1) return !(banned || RemainEnterCountFunc(c->UID) < need);
        return !banned;
    });
    // The bonus is applied last and therefore outweighs the step above. With A and B+ allowed and
    // C+ and D barred, the order A, B+, C+, D becomes B+, C+, A, D.
    for (const auto& c : ReorderBonusCharacterData(std::move(others))) order.push_back(c->UID);
    return order;
}

void CUITeamSetting::SetList(const Shared<CCharacterDeck>& deck, bool reset) {
    if (!m_ScrollView) return;
    std::vector<int64_t> members;
    // Takes over all occupied slots as the selection, so a member is included even when
    // CandidateOrder left it out.
    if (deck) std::ranges::copy_if(deck->MemberList, std::back_inserter(members), [](int64_t uid) { return uid != 0; });
    m_ScrollView->ClearSelectedCharacter();
    m_ScrollView->AddSelectedCharacter(members);
    m_ScrollView->SetData(CandidateOrder(deck), false, reset);
}

// --- Picking

Shared<CCharacterData> CUITeamSetting::PickedMember() const {
    // A pick counts only while the change panel is open and its character stands in the current
    // deck. A list character shown in the panel is thus not a picked member, and a pick left from
    // another deck is ignored. Closing the panel with HideChangePanel ends the pick.
    const auto& panel = m_TeamSettingCharacterChangeItem;
    if (!panel->GetNode()->IsActive() || !panel->m_SelectCharacter || !CurrentCharacterDeck) return nullptr;
    if (CurrentCharacterDeck->GetPosition(panel->m_SelectCharacter->UID) < 0) return nullptr;
    return panel->m_SelectCharacter;
}

void CUITeamSetting::HideChangePanel() {
    if (m_TeamSettingCharacterChangeItem) m_TeamSettingCharacterChangeItem->GetNode()->SetActive(false);
}

void CUITeamSetting::OpenChangePanel(const Shared<CCharacterData>& character) {
    m_TeamSettingCharacterChangeItem->SetData(
        m_TeamSettingCharacterItem->GetNode(), CurrentCharacterDeck, character,
        Guard([this] { RefreshTeam(CurrentCharacterDeck, !m_bCustomTeam, false); }),
        Guard([this] { OnDisableSettingCharacter(); }));
}

// Puts a character in the slot of the picked member. If it already stands in the team the two
// change places: with the pick in slot 2 and the character in slot 0, slot 2 gets the character
// and slot 0 the former pick. If it comes from outside, its position is -1 and the pick simply
// leaves the team.
void CUITeamSetting::PlaceOverPick(const Shared<CCharacterData>& character) {
    const auto picked = PickedMember();
    if (!picked) return;
    // Both positions are read before anything is written, because the first AddCharactrer below
    // already changes who stands where.
    const int listSlot = CurrentCharacterDeck->GetPosition(character->UID);
    const int pickSlot = CurrentCharacterDeck->GetPosition(picked->UID);
    // A character whose kind already stands in the team may only take the place of that same kind.
    if (CurrentCharacterDeck->IsExistCharacter(character->ID()) && (listSlot == -1 || pickSlot == -1)) {
        // Kinds are compared by ID, since two copies of one character have different uids. With ID
        // 101 in slot 1, another 101 may go over slot 1 but is refused over slot 3. Two members
        // changing places skip this test, as the kinds in the team stay the same.
        const auto member = CurrentCharacterDeck->GetCharacterDataByIndex(pickSlot);
        if (!member || !member->Templet || member->ID() != character->ID()) {
            Notice("SYS_DECK_EXIST_CHARACTER");
            return HideChangePanel();
        }
    }
    CurrentCharacterDeck->AddCharactrer(pickSlot, character->UID);
    if (listSlot >= 0) CurrentCharacterDeck->AddCharactrer(listSlot, picked->UID);
    RefreshTeam(CurrentCharacterDeck, !m_bCustomTeam, false);
    HideChangePanel();
}

// Handles a tap in the candidate list, which means one of two things. With a member picked on the
// row, the character takes that place at once; otherwise it is marked and shown in the change
// panel, whose buttons place it.
void CUITeamSetting::OnSelectCharacter(int64_t uid) {
    if (!CurrentCharacterDeck) return;
    Shared<CCharacterData> character;
    if (const auto window = Window(); window && window->m_eOldDungeonTeamType == DUNGEON_TEAM_TYPE::MonadGateNode) {
        // The gate's team is made of characters held by the gate data, so the uid is looked up
        // there and not in the player's inventory.
        if (const auto monad = CDataManager::GetDataClass<CMonadGateData>()) character = monad->GetCharacterData(uid);
    } else {
        character = CPlayer::CharacterInventory().GetCharacter(uid);
    }
    if (!character || !character->Templet || !m_TeamSettingCharacterItem->GetNode()->IsActiveInTree()) return;

    // A member tapped on the row first: the list character takes its place.
    if (PickedMember()) return PlaceOverPick(character);
    OnCheckSelectCharacter(uid);
    OpenChangePanel(character);
}

void CUITeamSetting::ShowPvpDefenceBlind() {
    if (!CurrentCharacterDeck) return;
    const auto window = Window();
    m_TeamSettingCharacterChangeItem->SetPVPBlindData(
        m_TeamSettingCharacterItem->GetNode(), CurrentCharacterDeck, Guard([this, window] {
            // The panel keeps this callback for later, so the window and its button are tested on
            // each call. The label shows the chosen and the allowed number, for example (1/2).
            if (!window || !window->m_PvpDefenceBlindSetButton) return;
            const auto label = window->m_PvpDefenceBlindSetButton->GetComponentInChildren<Text>(true);
            if (!label) return;
            label->SetText(Format("{0} ({1}/{2})", GetML("SYS_REALTIME_ARENA_CHARACTER_BAN_BTN"),
                                  m_TeamSettingCharacterChangeItem->BlindCount(),
                                  GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_BLIND_COUNT)));
        }));
}

void CUITeamSetting::OnPressCharacter(int64_t uid) {
    if (!m_bEnableEdit || uid == 0) return;
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    popup->OpenOwned(uid);
    const auto window = Window();
    const bool monad = window && window->m_eOldDungeonTeamType == DUNGEON_TEAM_TYPE::MonadGateNode;
    // The edit control is not offered for gate characters or for a story team. Otherwise its
    // callback closes the team window, which is looked up afresh at that moment.
    popup->SetActiveCharacterEditObject(!monad && !(window && window->m_bUseStoryTeam), Guard([this] {
        if (const auto owner = Window()) owner->Close();
    }));
}

void CUITeamSetting::OnCheckSelectCharacter(int64_t uid) {
    CPlayer::Deck().CurrentSelectCharUID = uid;
    if (m_ScrollView) m_ScrollView->UpdateCells();
    m_TeamSettingCharacterItem->ShowPick(uid);
}

// Writes the same uid as OnCheckSelectCharacter, so there is one pick across all lists, but
// redraws only the supporter list. The candidate list and the row keep their marks until they are
// next redrawn.
void CUITeamSetting::OnCheckSelectFriend(int64_t uid) {
    CPlayer::Deck().CurrentSelectCharUID = uid;
    if (m_SupporterListScrollView) m_SupporterListScrollView->UpdateSelectCharacter();
}

void CUITeamSetting::SetOverSelectDisable() {
    CPlayer::Deck().CurrentSelectCharUID = 0;
    if (m_ScrollView) m_ScrollView->UpdateCells();
    m_TeamSettingCharacterItem->ShowPick(0);
}

void CUITeamSetting::OnDisableSettingCharacter() {
    SetOverSelectDisable();
    // Only while the team window holds the top bar: a screen over it keeps its own buttons.
    const auto window = Window();
    if (!window || !CurrentCharacterDeck || CUIManager::Instance().GetCurrentUsedTopMenuWindow() != window) return;
    window->SetRepeatButton(CurrentCharacterDeck->SupporterUserUID == 0);
}

void CUITeamSetting::OnSelectDeckSlot(int slot) {
    // A tap on an empty slot ends here, so it neither plays the sound nor refreshes the team.
    if (!m_bEnableEdit || !CurrentCharacterDeck || CurrentCharacterDeck->GetCharacter(slot) == 0) return;
    CurrentCharacterDeck->RemoveCharacter(slot);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Button_TeamOut");
    RefreshTeam(CurrentCharacterDeck, !m_bCustomTeam, false);
}

void CUITeamSetting::OnClickAutoTeam() {
    if (!m_bEnableEdit || !CurrentCharacterDeck) return;
    // The gate's team holds only the run's characters, on the node's own window as in the gate's deck settings.
    if (IsMonadGate()) {
        CurrentCharacterDeck->AutoSettingMonad(m_BanInfo.Get());
    } else {
        CurrentCharacterDeck->AutoSetting(m_BanInfo.Get());
    }
    // The automatic choice can replace the whole team, so the candidate list is rebuilt with its
    // reset flag set, unlike after a change of one member.
    RefreshTeam(CurrentCharacterDeck, m_bUseFriend, true);
}

void CUITeamSetting::OnClickFilter() {
    if (!m_bEnableEdit) return;
    const auto popup = CUIManager::Instance().GetUI<CUIFilterCharacterPopup>();
    if (!popup) return;
    popup->Open(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_TEAMSETTING, m_FilterResult,
                Guard([this](Shared<CFilterResult> result) {
                    // A null result leaves the current filter in force. Otherwise only the
                    // candidate list is rebuilt, because a filter changes neither the team nor its
                    // power.
                    if (!result) return;
                    m_FilterResult = std::move(result);
                    if (m_FilterOnObject) m_FilterOnObject->SetActive(m_FilterResult->IsFillteringNew());
                    SetList(CurrentCharacterDeck, true);
                }));
}

// --- Supporters

bool CUITeamSetting::IsSupporterPanelOpen() const { return m_SupportRootObject && m_SupportRootObject->IsActive(); }

void CUITeamSetting::OnClickSupporterButton() {
    const auto window = Window();
    if (!window || !window->m_CurrentDungeonData || !window->m_CurrentDungeonData->FriendSupportUse())
        return Say("SYS_BATTLE_REPEAT_CONDITION_05");
    if (window->m_bUseStoryTeam) return Say("SYS_STORY_TEAM_CHARACTER_MES");
    if (!m_SupportRootObject) return;
    m_SupportRootObject->SetActive(true);

    CFriends& friends = CPlayer::Friends();
    // Recommendations already fetched are shown at once unless they are flagged as due for
    // renewal. Otherwise the old ones are dropped before the request goes out, and the rows follow
    // when it ends.
    if (!friends.GetRecommendSupporterUIDList().empty() && !friends.RefreshRecommendSupporter) return SetScroll();
    friends.ClearSupporter();
    Run(CoFetchSupporters(Handle<CUITeamSetting>(this)));
}

// Takes a handle to the editor, since it may be gone when the answer comes; the handle is tested
// before the rows are drawn.
Routine CUITeamSetting::CoFetchSupporters(Handle<CUITeamSetting> self) {
    // The rows are drawn once the request has ended, however slow the answer: a failed fetch leaves the list empty
    // rather than showing the supporters just dropped, and is asked again at the next opening.
    const auto answer = co_await CNetwork::Request(CWebREQ_FriendSupporterRecommendList());
    if (!answer.IsSucceeded()) CPlayer::Friends().RefreshRecommendSupporter = true;
    if (self) self->SetScroll();
}

// Turns the recommended users into rows. A friend gets a row of their own with all their
// supporters, while other players share one row and contribute only the first of theirs.
void CUITeamSetting::SetScroll() {
    if (!m_SupporterListScrollView) return;
    CFriends& friends = CPlayer::Friends();
    auto recommended = MakeShared<CDungeonTeamSupporterData>();
    recommended->m_strFrienName = GetML("SYS_RECOMMENDED");
    std::vector<Shared<CDungeonTeamSupporterData>> rows;
    for (const int64_t user : friends.GetRecommendSupporterUIDList()) {
        const auto supporters = friends.GetSupporterDic(user);
        if (const auto friendData = friends.GetFriendData(user, FRIEND_TYPE::FRIEND)) {
            // A friend whose supporter is not yet available again is skipped altogether and does
            // not slip into the shared row: available from 10:30, they are absent at 10:00 and
            // listed from 10:30 on.
            if (friendData->SupporterUseEnableTime > CPlayer::ServerTime_RealTime()) continue;
            auto row = MakeShared<CDungeonTeamSupporterData>();
            row->m_strFrienName = friendData->FriendName;
            if (supporters)
                for (const auto& [element, supporter] : *supporters) row->m_SupporterDatas.push_back(supporter);
            rows.push_back(row);
        } else if (supporters && !supporters->empty()) {
            recommended->m_SupporterDatas.push_back(supporters->begin()->second);
        }
    }
    // Inserted after the loop, because only then is it known whether the shared row holds anybody;
    // an empty one is not shown.
    if (!recommended->m_SupporterDatas.empty()) rows.insert(rows.begin(), recommended);
    for (const auto& row : rows) {
        // The callbacks are set once all rows exist, so that the shared row gets them too.
        row->m_OnClickSlot = Guard([this](Shared<CSupporterData> supporter) { OnSelectSupporter(supporter); });
        row->m_OnLongClickSlot = Guard([this](Shared<CSupporterData> supporter) { OnPressSupporter(supporter); });
    }
    m_SupporterListScrollView->SetData(std::move(rows));
}

void CUITeamSetting::OnClickCloseButton() {
    if (m_SupportRootObject) m_SupportRootObject->SetActive(false);
}

void CUITeamSetting::OnSelectSupporter(Shared<CSupporterData> supporter) {
    if (!m_bEnableEdit || !supporter || supporter->CharUID <= 0 || !CurrentCharacterDeck) return;
    if (!CPlayer::CharacterInventory().GetCharacter(supporter->CharUID, true)) return;
    if (!m_TeamSettingCharacterItem->GetNode()->IsActiveInTree()) return;
    Run(CoSelectSupporter(Handle<CUITeamSetting>(this), std::move(supporter)));
}

Routine CUITeamSetting::CoSelectSupporter(Handle<CUITeamSetting> self, Shared<CSupporterData> supporter) {
    // Supporters whose details have not been loaded are requested from the server first; the
    // others go straight on without waiting.
    if (!supporter->IsInitItem) {
        CWebREQ_CharacterInfo request;
        request.UserUID = Format("{0}", supporter->UserUID);
        request.CharUID = Format("{0}", supporter->CharUID);
        // A refused or dropped look-up ends the pick here, leaving the panels as they were.
        if (!co_await CNetwork::Request(request)) co_return;
    }
    // The window may have closed or lost its deck during the wait, so both are tested again
    // although OnSelectSupporter checked the deck before.
    if (!self || !self->CurrentCharacterDeck) co_return;
    // Looked up after the request and not carried over from the tap, so that details brought by
    // the answer are used.
    const auto character = CPlayer::CharacterInventory().GetCharacter(supporter->CharUID, true);
    if (!character || !character->Templet) co_return;

    const auto& deck = self->CurrentCharacterDeck;
    const auto picked = self->PickedMember();
    if (!picked) {
        // Nobody picked on the row: the supporter is the pick, and the change panel's buttons place it.
        self->OnCheckSelectFriend(character->UID);
        co_return self->OpenChangePanel(character);
    }
    // Keeps a team to one borrowed character. With supporter 900 in the team, 901 may take the
    // place of 900 itself but is refused when one's own member is picked. A team without a
    // supporter takes the new one over any pick.
    if (deck->SupporterCharUID == 0 || deck->SupporterCharUID == character->UID ||
        deck->SupporterCharUID == picked->UID) {
        self->PlaceOverPick(character);
    } else {
        Notice("SYS_DECK_EXIST_SUPPORTER");
    }
    self->HideChangePanel();
    self->SetOverSelectDisable();
    // SetOverSelectDisable redraws the candidate list and the row but not the supporter list, so
    // that one is redrawn here after the shared uid has gone back to 0.
    self->ClearSelectSupporterList();
}

void CUITeamSetting::ClearSelectSupporterList() {
    if (m_SupporterListScrollView) m_SupporterListScrollView->UpdateSelectCharacter();
}

void CUITeamSetting::OnPressSupporter(Shared<CSupporterData> supporter) {
    if (!m_bEnableEdit || !supporter || supporter->CharUID == 0) return;
    Run(SupporterInfo(std::move(supporter)));
}

Routine CUITeamSetting::SupporterInfo(Shared<CSupporterData> supporter) {
    Shared<CFriendData> owner = CPlayer::Friends().GetFriendDataAnywhere(supporter->UserUID);
    if (!owner) {
        // A stranger's name comes from the server; a failed or dropped look-up shows no card.
        CWebREQ_FriendRecommendList request;
        request.UserUID = Format("{0}", supporter->UserUID);
        const auto answer = CNetwork::Request(request);
        // The request is started first and then watched, so that the wait can end without an
        // answer: begun at second 100, it is given up after 115. Unscaled time keeps the limit the
        // same when the game runs slowed or paused.
        const double due = Time::UnscaledNow() + SupporterAnswerSeconds;
        co_await Until([answer, due] { return answer.IsDone() || Time::UnscaledNow() > due; });
        // This one test covers both a refused request and one still unanswered at the time limit.
        if (!answer.IsSucceeded()) co_return;
        const auto found = answer.Result();
        // A successful answer that names nobody still opens the card, with default friend data as
        // the owner.
        owner =
            found && !found->List.empty() ? MakeShared<CFriendData>(found->List.front()) : MakeShared<CFriendData>();
    }
    // The name is stored in the shared supporter data, so it remains there after the card is
    // closed.
    supporter->FriendName = owner->FriendName;
    OpenOtherUsersCharacterInfo(Format("{0}", supporter->UserUID), Format("{0}", supporter->CharUID));
}
