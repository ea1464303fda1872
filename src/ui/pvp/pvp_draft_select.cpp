/*
 * Runs the pick phase of a real-time draft, reading turns, picks and bans from the current match
 * on each call. Init stores the callbacks and resets the screen; ShowTopInfoUI, ShowBottomInfoUI
 * and UpdateSelectTime then reveal the panels and start the clock. A tap in the list previews a
 * character in the slot of the current turn and enables the select button, whose press hands the
 * id to the stored callback. An announced pick goes through UpdateCharacterSelectItem, which must
 * run while the match still points at the picker's turn.
 */
#include "ui/pvp/pvp_draft_select.h"

#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/character_pictures.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>
#include <tuple>

// A pick slot

void CUIPVPDraftCharacterSelectItem::Init(int slotNumber) {
    // Slot numbers start at 1, as the phase passes the row index plus one. A configured guard slot
    // of 2 would therefore mark the second slot of both rows. The flag has to be set before the
    // guard nodes below read it.
    m_BanGuardSlot = slotNumber == PvpDraft::Config(GAME_CONFIG::PVP_REALTIME_BAN_GUARD_SLOT);
    m_Dim->SetActive(false);
    m_IsSelectingNoramlImage->SetActive(false);
    m_IsSelectingBanGuardImage->SetActive(false);
    m_SelectEffect->SetActive(false);
    m_LoopEffect->SetActive(false);
    for (const auto& node : m_BanGuardOnObjs) node->SetActive(m_BanGuardSlot);
    ReleaseFaceIcon();
}

void CUIPVPDraftCharacterSelectItem::ShowSelecting() {
    m_LoopEffect->SetActive(true);
    m_IsSelectingBanGuardImage->SetActive(m_BanGuardSlot);
    m_IsSelectingNoramlImage->SetActive(!m_BanGuardSlot);
    m_Dim->SetActive(true);
}

// Serves both the preview (picked false) and the announced pick (picked true). A preview leaves
// the loop effect running, because the turn is still open; the pick stops it and shows the select
// effect.
void CUIPVPDraftCharacterSelectItem::ShowCharacter(const Shared<CCharacterData>& character, bool picked) {
    if (picked) {
        m_LoopEffect->SetActive(false);
        m_SelectEffect->SetActive(true);
    }
    // A null character leaves the slot's face as it is, while the effects and the dimming still
    // change. The current icon is passed in and the result takes its place, so the slot keeps a
    // single handle.
    if (character)
        m_FaceIcon = CUIFaceIcon::GetFaceIconModelCheck(m_FaceIcon, *character, FACE_TYPE::PVP_REALTIME_SMALL,
                                                        m_CharacterParent);
    m_IsSelectingNoramlImage->SetActive(false);
    m_Dim->SetActive(true);
}

void CUIPVPDraftCharacterSelectItem::ReleaseFaceIcon() { CUIFaceIcon::Return(m_FaceIcon); }

// The phase

void CUIPVPDraftCharacterSelect::OnCreated() {
    Behaviour::OnCreated();
    // Made once and kept: Release clears its contents but not the object, so a later Init can
    // filter the list straight away.
    m_FilterResult = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_PVPREALTIME_MASTER);
    m_ScrollView->OnClickAction = Guard([this](const SDraftCharacter& item) { OnClickScrollSelect(item); });
}

// Switches off the panels, buff images, picture and countdown and sets the chosen id back to 0
// before anything is filled in, so that nothing from an earlier draft shows through.
void CUIPVPDraftCharacterSelect::Init(std::function<void()> timeOut, std::function<void(int)> select, bool observer,
                                      PvpDraft::BuffAction buffInfo) {
    GetNode()->SetActive(true);
    m_ScrollReset = false;
    m_CurrentSelectCharID = 0;
    m_SelectButton->SetInteractable(false);
    for (const auto& image : {m_LeftBuffImage, m_RightBuffImage}) image->GetNode()->SetActive(false);
    m_CharacterParent->GetNode()->SetActive(false);
    m_Countdown->GetNode()->SetActive(false);
    m_ChracterIllustEffect->SetActive(false);
    m_FilterOnObject->SetActive(false);
    m_TopInfoUIRootObj->SetActive(false);
    m_BottomInfoUIRootObj->SetActive(false);
    m_TimeOutResult = std::move(timeOut);
    m_SelectCharacter = std::move(select);
    m_IsObserver = observer;
    m_BuffInfo = std::move(buffInfo);
    for (const auto& node : m_ObserverUIOff) node->SetActive(!observer);
    for (const auto& node : m_ObserverUIOn) node->SetActive(observer);

    const CPvpRealtimeMatch& match = PvpDraft::Match();
    const auto left = match.GetMatchInfo(TEAM_TYPE::USER);
    const auto right = match.GetMatchInfo(TEAM_TYPE::ENEMY);
    const auto showBan = [](const Handle<CUICharacterThumbnail>& thumbnail, const Shared<CPvpUserMatchInfo>& side) {
        const int ban = side ? side->GetPrebanCharacterID() : 0;
        thumbnail->GetNode()->SetActive(ban != 0);
        if (ban != 0) thumbnail->SetData(ban, 0, 0, 0);
    };
    showBan(m_LeftBanCharacter, left);
    showBan(m_RightBanCharacter, right);
    if (left) m_UserInfoLeft->SetData(left->UserData());
    if (right) m_UserInfoRight->SetData(right->UserData());
    for (const auto* row : {&m_LeftCharacterIcons, &m_RightCharacterIcons})
        for (size_t i = 0; i < row->size(); ++i) (*row)[i]->Init(int(i) + 1);
    if (!observer) UpdateScrollUI();
    // Has to follow the slots' Init, which would switch the choosing look off again. With false
    // the countdown is left alone until UpdateSelectTime starts it.
    UpdateCharacterSelectionReadyUI(false);
}

void CUIPVPDraftCharacterSelect::ShowBottomInfoUI() {
    m_BottomInfoUIRootObj->SetActive(true);
    // A list fills only while it is shown.
    if (!m_IsObserver) UpdateScrollUI();
}

void CUIPVPDraftCharacterSelect::UpdateScrollUI() {
    const CPVPRealTimeManager& manager = PvpDraft::Manager();
    const auto user = PvpDraft::Match().GetMatchInfo(TEAM_TYPE::USER);
    if (!user) return;
    const CharacterTables& tables = CharacterTables::Instance();
    std::vector<Shared<CCharacterData>> characters;
    for (const auto& character : user->m_CharacterList)
        if (character && character->Templet && character->BasicStar() != 1) characters.push_back(character);
    characters = CFilterResult::GetFilterCharacterData(m_FilterResult, characters);
    const auto banned = manager.GetTotalBan();
    std::erase_if(characters, [&](const Shared<CCharacterData>& character) {
        return banned.contains(character->ID()) || manager.IsElementOrClassBanned(character->ID());
    });
    // std::greater sorts the tuples downwards: the nickname value decides first and the stars only
    // break ties. Between equal names a three-star gives (true, false) and a two-star (false,
    // true), so the three-star comes first. Entries equal in all parts keep the order the filter
    // gave them.
    std::ranges::stable_sort(characters, std::greater<>(), [&](const Shared<CCharacterData>& character) {
        return std::tuple(tables.GetCharacterVisibleNickNameByID(character->ID()), character->BasicStar() == 3,
                          character->BasicStar() == 2);
    });
    // The player's favourites for the real-time leagues come first.
    const auto& favourites = manager.PvpRealTimeFavoriteCharacterIDList();
    // The partition is stable, so both groups keep their sorted order: A, B, C, D with B and D as
    // favourites becomes B, D, A, C. It has to follow the sort, which would mix the groups again.
    std::ranges::stable_partition(characters, [&](const Shared<CCharacterData>& character) {
        return std::ranges::count(favourites, character->ID()) > 0;
    });
    std::vector<SDraftCharacter> items;
    for (const auto& character : characters) items.emplace_back(character->ID(), DRAFT_STATE::PICKPHASE);
    m_ScrollView->SetData(std::move(items), false, m_ScrollReset);
}

// Hands over the time-out callback that Init stored, so Init must have run. The colour flag is
// true while the other side is choosing.
void CUIPVPDraftCharacterSelect::UpdateSelectTime() {
    m_Countdown->GetNode()->SetActive(true);
    m_Countdown->StartCountdown(float(PvpDraft::Config(GAME_CONFIG::REALTIME_ARENA_SELECT_COOL)), m_TimeOutResult);
    m_Countdown->CountdownImageColorChange(!PvpDraft::Match().IsMyTurn());
}

Shared<CPvpUserMatchInfo> CUIPVPDraftCharacterSelect::TurnSide() const {
    const CPvpRealtimeMatch& match = PvpDraft::Match();
    return match.GetMatchInfoByUID(match.CurrentOrderUserUID);
}

Handle<CUIPVPDraftCharacterSelectItem> CUIPVPDraftCharacterSelect::TurnSlot() const {
    const CPvpRealtimeMatch& match = PvpDraft::Match();
    const auto user = match.GetMatchInfo(TEAM_TYPE::USER);
    const bool left = user && match.CurrentOrderUserUID == user->MatchUserUID();
    const auto& row = left ? m_LeftCharacterIcons : m_RightCharacterIcons;
    // The step counts from 1, so step 3 gives index 2. Step 0, or a step beyond the row, gives a
    // null handle, which the callers test before they use it.
    const int index = match.PickPhaseCurrentMyStep() - 1;
    return index >= 0 && index < int(row.size()) ? row[size_t(index)] : nullptr;
}

void CUIPVPDraftCharacterSelect::UpdateCharacterSelectionReadyUI(bool restart) {
    if (const auto slot = TurnSlot()) slot->ShowSelecting();
    m_Desc->SetText(GetML(PvpDraft::Match().IsMyTurn() ? "SYS_REALTIME_ARENA_CHARACTER_SELECT_MES"
                                                       : "SYS_REALTIME_ARENA_CHARACTER_SELECT_WAIT_MES"));
    m_ScrollView->UpdateCells();
    if (restart) UpdateSelectTime();
}

// Looks the character up on the side whose turn it is, since the pick may be the opponent's. That
// side and the slot both follow the current turn: once it has moved on, the face would land in the
// next player's slot.
void CUIPVPDraftCharacterSelect::UpdateCharacterSelectItem(int characterID) {
    const auto side = TurnSide();
    const Shared<CCharacterData> character = side ? side->GetCharacterData(characterID) : nullptr;
    UpdateCharacterSelectItem(character, true);
    ShowCharacterIllust(character, true);
}

void CUIPVPDraftCharacterSelect::UpdateCharacterSelectItem(const Shared<CCharacterData>& character, bool picked) {
    if (const auto slot = TurnSlot()) slot->ShowCharacter(character, picked);
    const CPvpRealtimeMatch& match = PvpDraft::Match();
    const auto user = match.GetMatchInfo(TEAM_TYPE::USER);
    UpdateBuffIcon(user && match.CurrentOrderUserUID == user->MatchUserUID());
}

void CUIPVPDraftCharacterSelect::UpdateBuffIcon(bool left) {
    const auto side = PvpDraft::Match().GetMatchInfo(left ? TEAM_TYPE::USER : TEAM_TYPE::ENEMY);
    const Handle<Image>& image = left ? m_LeftBuffImage : m_RightBuffImage;
    const int level = side ? PvpDraft::DissonanceLevel(PvpDraft::LimitedCount(*side)) : 0;
    const auto schedule = PvpDraft::Manager().PVPRealTimeScheduleTemplet();
    PvpDraft::ShowBuffIcon(image, level > 0 && schedule ? schedule->GetDissonanceBuffInfo(level).Icon : std::string());
}

// Only a preview: the choice is not handed on until the select button is pressed. Taps from a
// spectator, outside the player's turn or on a character the match does not allow are dropped, and
// the earlier choice stays.
void CUIPVPDraftCharacterSelect::OnClickScrollSelect(const SDraftCharacter& item) {
    const CPvpRealtimeMatch& match = PvpDraft::Match();
    if (m_IsObserver || !match.CanSelectCharacter(item.CharID) || !match.IsMyTurn()) return;
    const auto user = match.GetMatchInfo(TEAM_TYPE::USER);
    if (!user) return;
    const Shared<CCharacterData> character = user->GetCharacterData(item.CharID);
    if (!character) return;
    if (CCharacterInventory::IsIncompatibleCharacterCombination(user->GetPickCharacterList(), character)) {
        CCharacterInventory::NotifyIncompatibleCharacters();
        return;
    }
    // A warning only: the player may still bring one limited character too many.
    if (character->IsLimitCharacter() && PvpDraft::DissonanceLevel(PvpDraft::LimitedCount(*user) + 1) > 0)
        CUIManager::Instance().SimpleMessage(Wording(GetML("SYS_REALTIME_ARENA_ML_WARN_DISSONANCE")));
    m_CurrentSelectCharID = item.CharID;
    m_ScrollView->SelectCharacter(item.CharID);
    UpdateCharacterSelectItem(character, false);
    m_SelectButton->SetInteractable(true);
    ShowCharacterIllust(character, false);
}

void CUIPVPDraftCharacterSelect::OnClickCharacter() {
    if (m_IsObserver) return;
    // The id is not tested here. Init and ActionEnd disable the button and set the id to 0
    // together, and only an accepted tap in the list sets the id and enables the button again.
    if (m_SelectCharacter) PvpDraft::Call(m_SelectCharacter, m_CurrentSelectCharID);
}

void CUIPVPDraftCharacterSelect::OnClickFilter() {
    const auto popup = CUIManager::Instance().GetUI<CUIFilterCharacterPopup>();
    if (!popup) return;
    popup->Open(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_PVPREALTIME_MASTER, m_FilterResult,
                Guard([this](Shared<CFilterResult> result) {
                    // A null result keeps the filter in use; the filter mark and the list are
                    // brought up to date either way.
                    if (result) m_FilterResult = std::move(result);
                    m_FilterOnObject->SetActive(m_FilterResult->IsFillteringNew());
                    UpdateScrollUI();
                }));
}

void CUIPVPDraftCharacterSelect::OnClickPVPBuff(bool left) {
    const auto side = PvpDraft::Match().GetMatchInfo(left ? TEAM_TYPE::USER : TEAM_TYPE::ENEMY);
    const auto schedule = PvpDraft::Manager().PVPRealTimeScheduleTemplet();
    if (!side || !schedule || !m_BuffInfo) return;
    const int count = PvpDraft::LimitedCount(*side);
    if (schedule->GetDissonanceBuffLevel(count) == 0) return;
    const PvpBuffInfo info = schedule->GetDissonanceBuffInfo(count);
    m_BuffInfo(info.Icon, GetML(info.Name), GetML(info.Desc));
}

void CUIPVPDraftCharacterSelect::ActionEnd() {
    m_SelectButton->SetInteractable(false);
    m_CurrentSelectCharID = 0;
}

void CUIPVPDraftCharacterSelect::ShowCharacterIllust(const Shared<CCharacterData>& character, bool picked) {
    // The running routine is stopped first, since two of them would switch the same picture and
    // effect nodes against each other.
    m_CoIllust.Stop();
    m_CoIllust = Run(CoSelectCharacterIllust(character, picked));
}

// Takes the character by value, so the routine holds its own reference across the waits. A preview
// leaves the picture up; a pick shows the effect, waits SHOW_PICK_CHARACTER_TIME, which is one
// second, and hides the picture again.
Routine CUIPVPDraftCharacterSelect::CoSelectCharacterIllust(Shared<CCharacterData> character, bool picked) {
    if (!character || character->ID() == 0) co_return;
    const int illustID = character->IllustCharacterID();
    const bool same = m_CharacterIIllust && m_CharacterIIllust->CharacterID == illustID;
    // Ends the effect of an earlier pick and lets the frame finish, so that a new pick switches it
    // on afresh.
    if (m_ChracterIllustEffect->IsActive()) {
        m_ChracterIllustEffect->SetActive(false);
        co_await EndOfFrame();
    }
    const auto replace = [&] {
        m_CharacterIIllust =
            CPVPRealTimeManager::GetPVPIllust(m_CharacterIIllust, m_CharacterParent->GetNode(), illustID, true, true);
        if (m_CharacterIIllust) m_CharacterIIllust->SetMask(true);
        // The new picture stays hidden until the caller has waited a frame, so the exchange itself
        // is not seen.
        m_CharacterParent->GetNode()->SetActive(false);
    };
    if (!picked) {
        if (!same) {
            replace();
            co_await NextFrame();
        }
        m_CharacterParent->GetNode()->SetActive(true);
        m_CoIllust = nullptr;
        co_return;
    }
    m_ChracterIllustEffect->SetActive(true);
    if (!same) {
        replace();
        co_await NextFrame();
        m_CharacterParent->GetNode()->SetActive(true);
    }
    PvpDraft::PlayUISound("Ui_PVP_Character_Select");
    co_await WaitSeconds(float(SHOW_PICK_CHARACTER_TIME));
    m_CharacterParent->GetNode()->SetActive(false);
    m_CoIllust = nullptr;
}

void CUIPVPDraftCharacterSelect::Release() {
    // Comes first, because a routine still waiting would go on to use the picture released below.
    m_CoIllust.Stop();
    m_ScrollView->Release();
    m_UserInfoLeft->Release();
    m_UserInfoRight->Release();
    m_LeftBanCharacter->Release();
    m_RightBanCharacter->Release();
    for (const auto* row : {&m_LeftCharacterIcons, &m_RightCharacterIcons})
        for (const auto& slot : *row) slot->Release();
    if (m_CharacterIIllust) m_CharacterIIllust->Release();
    m_CharacterIIllust = nullptr;
    if (m_FilterResult) m_FilterResult->Clear();
}
