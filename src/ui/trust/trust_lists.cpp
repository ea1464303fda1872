/*
 * Draws the lists of a hero's faces and voices, and keeps track of which entry is selected and
 * which voice plays. Cells are reused for different entries, so UpdateContent sets the lock and
 * the visible parts afresh from the entry and the hero's trust level. The selection is an index in
 * the view, which each cell asks about through IsCurrentSelectFunc; the playing state is in the
 * shared voice entry. A tap on a voice button goes from the cell to the view's action, which the
 * view's owner supplies.
 */
#include "ui/trust/trust_lists.h"

#include "assets/voice_manager.h"
#include "base/format.h"
#include "data/characters/trust_tables.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/trust/trust.h"
#include "foundation/graphic_helpers.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/display/text_colors.h"

#include <algorithm>

namespace {

void ShowListPart(const Handle<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

/// The trust of the hero whom the trust window shows.
Shared<CTrustData> ShownTrust() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(CPlayer::SelectedCharacterUID);
    return character ? character->GetTrust() : nullptr;
}

std::string OpenCondition(int level) {
    return Format("{0} {1} {2}", GetML("SYS_OPEN_CONDITION"), GetML("SYS_FRIENDSHIP"), level);
}

/// Faces NORMAL to PAIN have an icon each; the special faces share the last one.
size_t FaceIconOf(EXPRESSION_TYPE type) {
    // Values outside both ranges fall back to icon 0. ETC0 and ETC9 both give 8.
    const int value = int(type);
    if (value >= int(EXPRESSION_TYPE::NORMAL) && value <= int(EXPRESSION_TYPE::PAIN)) return size_t(value);
    if (value >= int(EXPRESSION_TYPE::ETC0) && value <= int(EXPRESSION_TYPE::ETC9)) return 8;
    return 0;
}

// Empty entries never match but still count as places: in {null, A, B} a search for B gives 2.
// Without a match the result is -1.
template <class Entries, class Matches>
int FirstPlace(const Entries& entries, Matches matches) {
    const auto found = std::ranges::find_if(entries, [&](const auto& entry) { return entry && matches(*entry); });
    return found == entries.end() ? -1 : int(found - entries.begin());
}

}  // namespace

// The faces

void CUITrustExpressionScrollCell::UpdateContent(const Shared<CTrustExpressionData>& entry) {
    m_nCurrentData = entry;
    const auto character = CPlayer::CharacterInventory().GetCharacter(CPlayer::SelectedCharacterUID);
    const Shared<CTrustData> trust = character ? character->GetTrust() : nullptr;
    if (!trust || !entry) return;

    // The limit level itself opens the face: with a limit of 5, level 4 is locked and level 5 is
    // not.
    m_bIsLock = trust->Level() < entry->m_nLimitLv;
    ShowListPart(m_UnLockObjects, !m_bIsLock);
    ShowListPart(m_LockObjects, m_bIsLock);
    if (m_bIsLock) {
        m_LockTitleText->SetText(OpenCondition(entry->m_nLimitLv));
    } else {
        m_FaceTitleText->SetText(CTrust::GetExpressionTypeText(entry->m_eExpressionType));
        const size_t shown = FaceIconOf(entry->m_eExpressionType);
        // Every icon is switched, not just the new one, because a reused cell may still show the
        // icon of its former face.
        for (size_t i = 0; i < m_FaceIconObject.size(); ++i) ShowListPart(m_FaceIconObject[i], i == shown);
        // The check marks the hero's representative face, which is separate from the selection
        // background that UpdateSelection sets.
        ShowListPart(m_SelectCheckObject,
                     entry->m_eExpressionType == character->GetCharacterOption().m_eRepresentativeExpressionType);
    }
    UpdateSelection();
}

void CUITrustExpressionScrollCell::UpdateSelection() {
    m_bIsSelect = IsCurrentSelectFunc && IsCurrentSelectFunc(DataIndex);
    ShowListPart(m_SelectBgObject, m_bIsSelect);
}

void CUITrustExpressionScrollCell::OnCellClick() {
    if (m_bIsLock) return;
    CUIReuseCell::OnCellClick();
    // The highlight is set directly on this cell; the next UpdateSelection replaces it with what
    // the view's index says.
    m_bIsSelect = true;
    ShowListPart(m_SelectBgObject, true);
}

void CUITrustExpressionScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CTrustExpressionData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // The lambda reads the index when it is called, so installing it once per cell serves later
    // selections too.
    if (const auto face = cell.As<CUITrustExpressionScrollCell>())
        face->IsCurrentSelectFunc = Guard([this](int index) { return index == m_CurrentSelectIndex; });
}

void CUITrustExpressionScrollView::SelectSlot(EXPRESSION_TYPE type) {
    // Needs the view's data in place, as m_CellData is dereferenced here.
    const int place = FirstPlace(*m_CellData, [&](const auto& entry) { return entry.m_eExpressionType == type; });
    if (place < 0) return;
    m_CurrentSelectIndex = place;
    UpdateCells();
}

bool CUITrustExpressionScrollView::FindSlot(EXPRESSION_TYPE type) const {
    return FirstPlace(*m_CellData, [&](const auto& entry) { return entry.m_eExpressionType == type; }) >= 0;
}

void CUITrustExpressionScrollView::ClearSelectSlots() {
    // No entry has the place -1, so refreshing the selection removes the highlight from the cells.
    m_CurrentSelectIndex = -1;
    UpdateCellsSelection();
}

void CUITrustExpressionScrollView::Release() {
    CUIReuseScrollView::Release();
    // Clearing the index keeps a place in the old list from marking an entry of the next one.
    ClearSelectSlots();
}

// The voices

void CUITrustVoiceScrollCell::UpdateContent(const Shared<CTrustVoiceData>& entry) {
    m_nCurrentData = entry;
    const Shared<CTrustData> trust = ShownTrust();
    const auto row = entry ? TrustTables::Instance().GetTrustVoiceTemplet(entry->m_nVoiceID) : nullptr;
    if (trust && row) {
        m_bIsLock = trust->Level() < entry->m_nLimitLv;
        ShowListPart(m_LockObject, m_bIsLock);
        if (m_bIsLock) {
            m_VoiceTitleText->SetText(OpenCondition(entry->m_nLimitLv));
            // Both branches set the colour, since a reused cell keeps the one it had.
            CExtension::SetColor(m_VoiceTitleText, CUtilUI::TEXT_IMPOSSIBLE_COLOR);
        } else {
            m_VoiceTitleText->SetText(CVoiceManager::GetVoiceTypeName(row->VoiceType));
            CExtension::SetColor(m_VoiceTitleText, CUtilUI::TEXT_NORMAL_COLOR);
        }
        ShowPlaying(!m_bIsLock && entry->isPlaying);
        // Must follow ShowPlaying, which turns the play button on when nothing plays; a locked
        // voice shows neither button.
        if (m_bIsLock) ShowListPart(m_VoicePlayObject, false);
    }
    UpdateSelection();
}

void CUITrustVoiceScrollCell::ShowPlaying(bool playing) {
    ShowListPart(m_VoicePlayObject, !playing);
    ShowListPart(m_VoiceStopObject, playing);
}

void CUITrustVoiceScrollCell::UpdateSelection() { SetSelect(IsCurrentSelectFunc && IsCurrentSelectFunc(DataIndex)); }

void CUITrustVoiceScrollCell::SetSelect(bool select) {
    m_bIsSelect = select;
    ShowListPart(m_VoiceSelectBGObject, select);
}

void CUITrustVoiceScrollCell::SetStop() {
    // The entry is changed along with the buttons, or the next UpdateContent would bring the stop
    // button back.
    if (m_nCurrentData) m_nCurrentData->isPlaying = false;
    if (!m_bIsLock) ShowPlaying(false);
}

void CUITrustVoiceScrollCell::OnClickedBtnVoicePlay() {
    if (!m_nCurrentData) return;
    // The local copy keeps the entry alive and unchanged through the callbacks, even if one of
    // them gives the cell other content. The playing flag is set before the action, so a redraw
    // during it already finds the voice playing.
    const Shared<CTrustVoiceData> entry = m_nCurrentData;
    entry->isPlaying = true;
    CUIReuseCell::OnCellClick();
    SetSelect(true);
    if (const auto action = OnClickPlayAction) action(entry);
    ShowPlaying(true);
}

void CUITrustVoiceScrollCell::OnClickedBtnVoiceStop() {
    if (!m_nCurrentData) return;
    const Shared<CTrustVoiceData> entry = m_nCurrentData;
    entry->isPlaying = false;
    ShowPlaying(false);
    if (const auto action = OnClickStopAction) action(entry);
}

void CUITrustVoiceScrollCell::OnCellClick() {
    if (!m_bIsLock) OnClickedBtnVoicePlay();
}

void CUITrustVoiceScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CTrustVoiceData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto voice = cell.As<CUITrustVoiceScrollCell>();
    if (!voice) return;
    voice->IsCurrentSelectFunc = Guard([this](int index) { return index == m_CurrentSelectIndex; });
    // The view's action is looked up at the tap and not copied here, so it may be set or replaced
    // after the cells are made.
    voice->OnClickPlayAction = Guard([this](const Shared<CTrustVoiceData>& entry) {
        if (const auto action = OnClickPlayAction) action(entry);
    });
    voice->OnClickStopAction = Guard([this](const Shared<CTrustVoiceData>& entry) {
        if (const auto action = OnClickStopAction) action(entry);
    });
}

void CUITrustVoiceScrollView::SelectSlot(int voiceID) {
    // FindSlot turns down 0 and unknown voices, so the place found below is a real index and the
    // old selection stays otherwise.
    if (!FindSlot(voiceID)) return;
    m_CurrentSelectIndex = FirstPlace(*m_CellData, [&](const auto& entry) { return entry.m_nVoiceID == voiceID; });
    UpdateCells();
}

bool CUITrustVoiceScrollView::FindSlot(int voiceID) const {
    return voiceID != 0 && FirstPlace(*m_CellData, [&](const auto& entry) { return entry.m_nVoiceID == voiceID; }) >= 0;
}

void CUITrustVoiceScrollView::StopVoice(int voiceID) {
    if (voiceID == 0) return;
    const int place = FirstPlace(*m_CellData, [&](const auto& entry) { return entry.m_nVoiceID == voiceID; });
    if (place < 0) return;
    // The place is known to hold an entry, because FirstPlace skips empty ones. Writing to the
    // entry works even when no cell shows it.
    m_CellData->at(size_t(place))->isPlaying = false;
    UpdateCells();
}

void CUITrustVoiceScrollView::ClearSelectSlots() {
    m_CurrentSelectIndex = -1;
    UpdateCellsSelection();
}

void CUITrustVoiceScrollView::Release() {
    CUIReuseScrollView::Release();
    ClearSelectSlots();
}
