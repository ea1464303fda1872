/*
 * Runs the phase in which the player orders the remaining picks and names an ace, and draws the
 * character cards used in it. Init builds m_SelectCharacterList from the user's picks less the one
 * the enemy banned; that list holds the order, and the places on screen are redrawn from it. Taps
 * swap entries in the first step and name the ace in the second, with one confirm button for both.
 * A callback tells the owner of each finished step, 0 for the order and 1 for the confirmed ace,
 * and SelectDeckCharList gives the order as IDs.
 */
#include "ui/pvp/pvp_draft_deck.h"

#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/character_pictures.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_tactics.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>

namespace {

/// The leader buff of a class; the row of no class describes leaders in general.
Row<CPVPRealTimeLeaderBuffTemplet> LeaderBuffOf(CHARACTER_CLASS_TYPE leaderClass) {
    // Callers test the row for null, so a class without one simply shows no buff.
    return PvpTables::Instance().GetPVPRealTimeLeaderBuffTemplet(leaderClass);
}

}  // namespace

// A card

void CUIPvpDraftSelectScrollCell::Release() {
    // The pooled thumbnail goes back, so that the next binding takes a fresh one.
    if (m_CharacterThumbnail) CExtension::ReturnObject(m_CharacterThumbnail);
    m_CharacterThumbnail = nullptr;
}

void CUIPvpDraftSelectScrollCell::UpdateContent(const SDraftCharacter& data) {
    const CPvpRealtimeMatch& match = PvpDraft::Match();
    const auto user = match.GetMatchInfo(TEAM_TYPE::USER);
    // The match's own record of the character comes first; the inventory only fills in for one
    // that the match doesn't give.
    Shared<CCharacterData> character = user ? user->GetCharacterData(data.CharID) : nullptr;
    if (!character) character = CPlayer::CharacterInventory().GetCharacterByID(data.CharID);
    if (!character) return;
    if (!m_CharacterThumbnail)
        m_CharacterThumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent->GetNode());
    m_CharacterThumbnail->SetData(character);
    // A cell can be bound many times, and the tests below only switch these marks on, so each
    // binding starts with them off.
    m_CharacterThumbnail->SetDim(false);
    m_CharacterThumbnail->SetBan(false);
    m_CharacterThumbnail->SetBookMark(false);
    if (m_PickImage) m_PickImage->SetActive(false);
    const Color white(1, 1, 1, 1);
    const auto paint = [&](Color color) {
        for (const auto& image : m_ClassObjs) image->SetColor(color);
        for (const auto& text : {m_SubCharacterName, m_CharacterName, m_BattlePotin})
            if (text) text->SetColor(color);
    };
    paint(white);
    // Picked characters are greyed, but only in a cell that has both objects; one that lacks
    // either stays white.
    if (m_PickImage && m_SubCharacterName && match.IsExistPick(data.CharID)) {
        m_PickImage->SetActive(true);
        paint(CExtension::HexToColor("a0a0a0"));
    }
    if (match.IsExistBan(data.CharID)) {
        m_CharacterThumbnail->SetDim(true);
        m_CharacterThumbnail->SetBan(true);
    }
    const CPVPRealTimeManager& manager = PvpDraft::Manager();
    // Bookmarks are shown in the master league alone; in other leagues the reset above leaves the
    // mark off.
    if (manager.LeagueType() == PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE)
        m_CharacterThumbnail->SetBookMark(
            std::ranges::count(manager.PvpRealTimeFavoriteCharacterIDList(), data.CharID) > 0);
    if (m_SubCharacterName) {
        const bool nickname = CharacterTables::Instance().GetCharacterVisibleNickNameByID(data.CharID);
        m_SubCharacterName->GetNode()->SetActive(nickname);
        if (nickname) m_SubCharacterName->SetText(character->NickName());
    }
    m_CharacterName->SetText(character->Name());
    static constexpr std::array classes = {CHARACTER_CLASS_TYPE::CCT_DEFENDER, CHARACTER_CLASS_TYPE::CCT_ATTACKER,
                                           CHARACTER_CLASS_TYPE::CCT_RANGER, CHARACTER_CLASS_TYPE::CCT_MAGE,
                                           CHARACTER_CLASS_TYPE::CCT_PRIEST};
    // The icons in m_ClassObjs have to stand in the order of this array: a mage lights index 3 and
    // hides the others, and a class outside the array lights none.
    for (size_t i = 0; i < m_ClassObjs.size() && i < classes.size(); ++i)
        m_ClassObjs[i]->GetNode()->SetActive(character->Class() == classes[i]);
    m_BattlePotin->SetText(Format("{0:N0}", character->BattlePower()));
    // Comes after the thumbnail is taken, as UpdateSelection does nothing without one.
    UpdateSelection();
}

void CUIPvpDraftSelectScrollCell::UpdateSelection() {
    if (m_CharacterThumbnail && m_SelectImage) m_SelectImage->SetActive(IsSelected());
}

void CUIPvpDraftSelectScrollCell::OnPointerDown(const PointerEvent&) { LongPressStart(m_LongPressDelay); }

void CUIPvpDraftSelectScrollCell::OnPointerUp(const PointerEvent&) { LongPressEnd(); }

// A place of the order

void CUIPVPDraftDeckPositionItem::InitData(const Shared<CCharacterData>& character) {
    // The old face goes back before a new one is taken, and with a null character none is taken.
    // The ace mark is cleared too, so a caller that wants it has to set it after this call.
    m_CharacterData = character;
    ShowChangeButton(false);
    ShowAce(false);
    ReleaseFaceIcon();
    SetFaceIcon();
}

void CUIPVPDraftDeckPositionItem::SetFaceIcon() {
    if (m_CharacterData)
        m_FaceIcon = CUIFaceIcon::GetFaceIconModelCheck(m_FaceIcon, *m_CharacterData, FACE_TYPE::PVP_REALTIME_LARGE,
                                                        m_CharacterParent);
}

void CUIPVPDraftDeckPositionItem::ShowChangeButton(bool on) {
    if (m_ChangeButton) m_ChangeButton->SetActive(on);
}

void CUIPVPDraftDeckPositionItem::ShowAce(bool on) {
    if (m_AceObj) m_AceObj->SetActive(on);
}

void CUIPVPDraftDeckPositionItem::OnClickSelect() {
    // Runs a copy, so the action stays valid even if it sets a new one on this item.
    if (const auto action = m_ClickAction) action(m_Index);
}

void CUIPVPDraftDeckPositionItem::ReleaseFaceIcon() { CUIFaceIcon::Return(m_FaceIcon); }

// The phase

void CUIPVPDraftDeckPosition::Init(std::function<void()> timeOut, std::function<void(int)> step, bool observer,
                                   PvpDraft::BuffAction buffInfo) {
    GetNode()->SetActive(true);
    m_IsObserver = observer;
    m_SelectResult = std::move(step);
    m_BuffInfo = std::move(buffInfo);
    // Clears what an earlier draft left. No chosen entry is -1 and not 0, since 0 is a valid list
    // index.
    m_SelectAceCharacterID = 0;
    m_SelectItemIndex = -1;
    m_CurrentStep = DECK_POSITION_STEP::CHANGE_ORDER;
    m_AceResult->Close();
    m_TimeImage->SetActive(true);
    m_AceInfoBtn->SetInteractable(false);
    m_SelectBtn->SetInteractable(true);
    m_SelectBtn->SetButtonText(GetML("SYS_REALTIME_ARENA_ML_BUTTON_05"));
    m_Desc->SetText(GetML("SYS_REALTIME_ARENA_BATTLE_POSITION_MES"));

    m_Countdown->StartCountdown(float(PvpDraft::Config(GAME_CONFIG::REALTIME_ARENA_TEAM_SET_COOL)), std::move(timeOut));
    const CPvpRealtimeMatch& match = PvpDraft::Match();
    const auto user = match.GetMatchInfo(TEAM_TYPE::USER);
    const auto enemy = match.GetMatchInfo(TEAM_TYPE::ENEMY);
    if (user) m_UserInfoLeft->SetData(user->UserData());
    if (enemy) m_UserInfoRight->SetData(enemy->UserData());

    // The enemy's last ban names the pick that the user lost, so five picks leave a team of four.
    // Without a ban this is 0, and all the picks stay.
    const int banned = enemy ? enemy->GetLastbanCharacterID() : 0;
    m_SelectCharacterList.clear();
    if (user)
        for (const auto& character : user->GetPickCharacterList())
            if (character && character->ID() != banned) m_SelectCharacterList.push_back(character);
    for (size_t i = 0; i < m_DeckPositionItems.size(); ++i) {
        const auto& item = m_DeckPositionItems[i];
        // The item hands this index to its click action, so it must match the item's position in
        // m_DeckPositionItems.
        item->SetIndex(int(i));
        item->SetClickAction(Guard([this](int index) { OnClickDeckPositionItem(index); }));
        item->ShowChangeButton(false);
        item->ShowAce(false);
    }
    // The cards keep the order of the picks; later swaps redraw only the places. Cards beyond the
    // team's size are hidden.
    for (size_t i = 0; i < m_CharacterUIs.size(); ++i) {
        const bool shown = i < m_SelectCharacterList.size();
        m_CharacterUIs[i]->GetNode()->SetActive(shown);
        if (shown)
            m_CharacterUIs[i]->UpdateContent(
                SDraftCharacter(m_SelectCharacterList[i]->ID(), DRAFT_STATE::LASTBANPHASE));
    }
    // The face of an earlier ban goes back first, so it doesn't linger when nobody was banned this
    // time.
    CUIFaceIcon::Return(m_FaceIcon);
    if (banned != 0)
        m_FaceIcon = CUIFaceIcon::GetFaceIcon(m_FaceIcon, banned, FACE_TYPE::PVP_REALTIME_LARGE, m_BanCharacterParent);
    UpdateDeckPositionUI();
    UpdateBuff();
    // The last of the team stands in the first place, and is the ace until the player names another.
    if (!m_DeckPositionItems.empty())
        if (const auto& first = m_DeckPositionItems.front()->CharacterData()) {
            // The places were drawn while the ace ID was still 0, so the first one needs its mark
            // set here.
            m_SelectAceCharacterID = first->ID();
            m_DeckPositionItems.front()->ShowAce(true);
        }
}

void CUIPVPDraftDeckPosition::UpdateDeckPositionUI() {
    // A change to the list or the ace reaches the places only through this call, which also drops
    // a half-made swap. GetDataIndexByUIIndex turns a place into a list index both here and for
    // taps, so the character tapped is the one shown.
    for (size_t i = 0; i < m_DeckPositionItems.size(); ++i) {
        const auto& item = m_DeckPositionItems[i];
        const int data = GetDataIndexByUIIndex(int(i));
        item->InitData(data >= 0 && data < int(m_SelectCharacterList.size()) ? m_SelectCharacterList[size_t(data)]
                                                                             : nullptr);
        item->ShowChangeButton(false);
        // Compared by ID and set after InitData, which clears the mark: if the ace at list index 0
        // swaps with index 2, the mark moves to the place that shows index 2.
        item->ShowAce(item->CharacterData() && item->CharacterData()->ID() == m_SelectAceCharacterID);
    }
    m_SelectItemIndex = -1;
    UpdateBuff();
}

void CUIPVPDraftDeckPosition::OnClickDeckPositionItem(int slotIndex) {
    if (slotIndex < 0 || slotIndex >= int(m_DeckPositionItems.size()) || m_IsObserver) return;
    const int data = GetDataIndexByUIIndex(slotIndex);
    if (data < 0 || data >= int(m_SelectCharacterList.size())) return;
    if (m_CurrentStep == DECK_POSITION_STEP::CHANGE_ORDER) return OnClickChangeOrder(data);
    OnClickSelectAce(data);
}

void CUIPVPDraftDeckPosition::OnClickChangeOrder(int dataIndex) {
    // The first tap chooses an entry, a second on the same one cancels, and a second on another
    // swaps the two. Tapping indexes 1 and 3 of A, B, C, D gives A, D, C, B.
    if (m_SelectItemIndex < 0) {
        m_SelectItemIndex = dataIndex;
        return UpdateChangeButtonUI();
    }
    if (m_SelectItemIndex == dataIndex) return ClearSelection();
    SwapCharacterData(m_SelectItemIndex, dataIndex);
    ClearSelection();
    UpdateDeckPositionUI();
}

void CUIPVPDraftDeckPosition::UpdateChangeButtonUI() {
    // Offers the change on the places other than the chosen one, compared by list index because
    // that is what m_SelectItemIndex holds.
    for (size_t i = 0; i < m_DeckPositionItems.size(); ++i)
        m_DeckPositionItems[i]->ShowChangeButton(GetDataIndexByUIIndex(int(i)) != m_SelectItemIndex);
}

void CUIPVPDraftDeckPosition::ClearSelection() {
    for (const auto& item : m_DeckPositionItems) item->ShowChangeButton(false);
    m_SelectItemIndex = -1;
}

void CUIPVPDraftDeckPosition::SwapCharacterData(int first, int second) {
    const int size = int(m_SelectCharacterList.size());
    if (first < 0 || second < 0 || first >= size || second >= size) return;
    std::swap(m_SelectCharacterList[size_t(first)], m_SelectCharacterList[size_t(second)]);
}

void CUIPVPDraftDeckPosition::OnClickSelectAce(int dataIndex) {
    // The confirm button's state doubles as the lock: once ActionEnd has turned it off, taps no
    // longer change the ace.
    if (!m_SelectBtn->Interactable() || dataIndex < 0 || dataIndex >= int(m_SelectCharacterList.size())) return;
    m_AceInfoBtn->SetInteractable(true);
    m_SelectAceCharacterID = m_SelectCharacterList[size_t(dataIndex)]->ID();
    UpdateDeckPositionUI();
}

void CUIPVPDraftDeckPosition::OnClickConfirm() {
    if (m_CurrentStep == DECK_POSITION_STEP::CHANGE_ORDER) return OnClickDeckSelect();
    OnClickAceSelect();
}

void CUIPVPDraftDeckPosition::OnClickDeckSelect() {
    m_Desc->SetText(GetML("SYS_REALTIME_ARENA_BATTLE_POSITION_DESC_02"));
    m_SelectBtn->SetButtonText(GetML("SYS_REALTIME_ARENA_TL_BUTTON_02"));
    ClearSelection();
    // Set before the callback runs: from here a tap names the ace instead of moving a character,
    // and the next confirm opens the ace popup.
    m_CurrentStep = DECK_POSITION_STEP::SELECT_ACE;
    UpdateDeckPositionUI();
    if (const auto action = m_SelectResult) action(0);
}

void CUIPVPDraftDeckPosition::OnClickAceSelect() {
    if (m_SelectAceCharacterID == 0) return;
    // Swaps may have moved the ace, so it is looked up by its ID and not by a stored index.
    const auto ace = std::ranges::find(m_SelectCharacterList, m_SelectAceCharacterID,
                                       [](const Shared<CCharacterData>& character) { return character->ID(); });
    if (ace == m_SelectCharacterList.end()) return;
    // Nothing is reported yet: the callback with 1 waits until the popup gives its result.
    m_AceResult->SetResult(Guard([this] { OnAceConfirmed(); }));
    m_AceResult->Open(*ace, true);
}

void CUIPVPDraftDeckPosition::OnAceConfirmed() {
    if (const auto action = m_SelectResult) action(1);
    m_Desc->SetText(GetML("SYS_REALTIME_ARENA_BATTLE_POSITION_DESC_03"));
}

std::vector<int> CUIPVPDraftDeckPosition::SelectDeckCharList() const {
    // The IDs come in list order, with the player's swaps applied and the banned pick left out.
    // Nothing in them marks the ace.
    std::vector<int> ids;
    for (const auto& character : m_SelectCharacterList) ids.push_back(character->ID());
    return ids;
}

void CUIPVPDraftDeckPosition::UpdateBuff() {
    const CPvpRealtimeMatch& match = PvpDraft::Match();
    const auto user = match.GetMatchInfo(TEAM_TYPE::USER);
    const auto enemy = match.GetMatchInfo(TEAM_TYPE::ENEMY);
    const auto schedule = PvpDraft::Manager().PVPRealTimeScheduleTemplet();
    // The banned pick no longer counts: with three limited characters picked and one of them
    // taken, the level is that of two.
    const int count = user ? PvpDraft::LimitedCount(*user, enemy ? enemy->GetLastbanCharacterID() : 0) : 0;
    if (m_DissonaceBuff)
        PvpDraft::ShowBuffIcon(m_DissonaceBuff, schedule && PvpDraft::DissonanceLevel(count) > 0
                                                    ? schedule->GetDissonanceBuffInfo(count).Icon
                                                    : std::string());
    if (m_LeagueBuff) PvpDraft::ShowBuffIcon(m_LeagueBuff, schedule ? schedule->BuffIcon : std::string());
    if (m_AceBuff) {
        const auto hero = CharacterTables::Instance().GetCharacterTemplet(m_SelectAceCharacterID);
        const auto buff = hero ? LeaderBuffOf(hero->Class) : nullptr;
        PvpDraft::ShowBuffIcon(m_AceBuff, m_SelectAceCharacterID != 0 && buff ? buff->Icon : std::string());
    }
}

void CUIPVPDraftDeckPosition::OnClickBuffInfo(int type) {
    if (!m_BuffInfo) return;
    const auto schedule = PvpDraft::Manager().PVPRealTimeScheduleTemplet();
    // 0 is the league buff, 1 the dissonance buff and 2 the buff of the ace's class.
    switch (type) {
        case 2: {
            const auto hero = CharacterTables::Instance().GetCharacterTemplet(m_SelectAceCharacterID);
            const auto buff = hero ? LeaderBuffOf(hero->Class) : nullptr;
            if (buff) m_BuffInfo(buff->Icon, GetML(buff->Name), GetML(buff->Desc));
            return;
        }
        case 1: {
            const CPvpRealtimeMatch& match = PvpDraft::Match();
            const auto user = match.GetMatchInfo(TEAM_TYPE::USER);
            const auto enemy = match.GetMatchInfo(TEAM_TYPE::ENEMY);
            // Counted as in UpdateBuff, so that the tooltip and the icon agree.
            const int count = user ? PvpDraft::LimitedCount(*user, enemy ? enemy->GetLastbanCharacterID() : 0) : 0;
            if (!schedule || schedule->GetDissonanceBuffLevel(count) == 0) return;
            const PvpBuffInfo info = schedule->GetDissonanceBuffInfo(count);
            m_BuffInfo(info.Icon, GetML(info.Name), GetML(info.Desc));
            return;
        }
        case 0: {
            if (!schedule) return;
            const PvpBuffInfo info = schedule->GetPvpRealTimeLeagueBuffInfo();
            m_BuffInfo(info.Icon, info.Name, info.Desc);
            return;
        }
        default: m_BuffInfo({}, {}, {});
    }
}

void CUIPVPDraftDeckPosition::OnClickAceBuffInfo() {
    if (m_SelectAceCharacterID == 0 || !m_BuffInfo) return;
    // Asks for the row of no class, so the text is the same whichever ace is named.
    if (const auto buff = LeaderBuffOf(CHARACTER_CLASS_TYPE::CCT_NONE))
        m_BuffInfo(buff->Icon, GetML(buff->Name), GetML(buff->Desc));
}

// This also ends the choice of the ace, as OnClickSelectAce checks the button.
void CUIPVPDraftDeckPosition::ActionEnd() { m_SelectBtn->SetInteractable(false); }

void CUIPVPDraftDeckPosition::PhaseComplete() {
    // The phase may end while the ace popup is open or the countdown still runs, so both are ended
    // here; a countdown left running could still call its time-out action.
    m_AceResult->Close();
    m_TimeImage->SetActive(false);
    m_Countdown->StopCountdown();
}

void CUIPVPDraftDeckPosition::Release() {
    m_UserInfoLeft->Release();
    m_UserInfoRight->Release();
    for (const auto& item : m_DeckPositionItems) item->Release();
    // Each card gives its pooled thumbnail back and takes a new one at its next UpdateContent.
    for (const auto& card : m_CharacterUIs) card->Release();
    CUIFaceIcon::Return(m_FaceIcon);
}
