/*
 * Shows the player's heroes as a scrolling list of cards, which doubles as the selection list for
 * the piece exchange. The page gathers owned heroes from the inventory and the others from the
 * character tables, filters and orders them, and passes the entries to the scroll view, whose
 * reused cells look everything else up again by hero id. The page state is copied into each entry
 * and decides whether a click opens a hero or marks it. Marks are kept as list indexes, so a list
 * must be set before anything in it is marked, and marks must be cleared when its order changes.
 */
#include "ui/character/character_main_page.h"

#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_records.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/unlock/content_manager.h"
#include "features/shop/model/popup_package_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/character/character_info.h"
#include "ui/character/piece_transform.h"
#include "ui/controls/tween_group.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/filter_options.h"
#include "ui/display/growth_checks.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/progression/notice_popup.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

// A hero at this star counts as finished even if a further row could be found for it.
constexpr int TopStar = 9;

std::string TextOf(const Symbol& key) { return GetML(key); }

}  // namespace

// Works out the cost of the hero's next step. With 30 pieces held and a row asking for 40, Needed
// is 40 and the gauge reads 0.75; at star 9 AtMaximum is set, Needed stays 0 and the gauge reads
// 1.
RosterPieces PiecesOf(int characterID) {
    RosterPieces pieces;
    pieces.Held = CPlayer::CharacterInventory().GetPieceCount(characterID);
    const Row<CCharacterTemplet> record = CharacterTables::Instance().GetCharacterTemplet(characterID);
    // Without a record only Held is filled in, and Gauge() then returns 1 because Needed is below
    // 1.
    if (!record) return pieces;
    const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacterByID(characterID);
    const int star = owned ? int(owned->Star()) : int(record->BasicStar);
    // For a hero not owned, the row whose next star is its own basic star is looked up, so Needed
    // becomes the price of summoning it rather than of raising it.
    int nextStar = record->BasicStar;
    if (owned) {
        // A hero whose current row names no further star, or that has no row at all, stands at its top.
        const Row<CCharacterTranscendentTemplet> current = owned->GetCharacterTranscendentTemplet();
        nextStar = current ? current->NextStar : 0;
    }
    const Row<CCharacterTranscendentTemplet> next =
        nextStar > 0 ? GrowthTables::Instance().GetCharacterTranscendent(record->BasicStar, nextStar, characterID)
                     : Row<CCharacterTranscendentTemplet>();
    // A missing row means there is nothing left to pay for, whatever the star is. The next line
    // relies on this: it reads the row only when AtMaximum is false, which guarantees that the row
    // exists.
    pieces.AtMaximum = star >= TopStar || !next;
    pieces.Needed = pieces.AtMaximum ? 0 : next->MaterialCount;
    return pieces;
}

// A cell

void CUICharacterMainPageScrollCell::UpdateContent(const CCharcterMainPageChar& entry) {
    // Cells are reused, so the flag of the hero drawn before must not survive the early returns
    // below.
    m_IsSelectable = false;
    // Stored before the checks, so that clicks and selection updates already see the new entry,
    // including an empty one with ID 0.
    m_CurrentCharData = entry;
    if (entry.ID == 0) return;
    // The portrait is fetched on the first draw and kept through later ones until Release() hands
    // it back.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    const Row<CCharacterTemplet> record = CharacterTables::Instance().GetCharacterTemplet(entry.ID);
    if (!record || !m_Thumbnail) return;
    // Ownership is decided by record id, so it reflects the inventory at the moment of drawing,
    // not when the list was built.
    const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacterByID(entry.ID);
    CExtension::SetActive(m_PieceRootObject, true);
    // The archive shows every hero as its record, never in the player's own costume.
    const int64_t thumbnailUID =
        CUIManager::Instance().IsSameCurrentTopMenuWindow("CUIArchiveMain") ? 0 : entry.CharUID;

    // The tutorial and the list find a hero's cell by its record id.
    m_InfoButton->SetName(Format("{0}", entry.ID));
    m_Thumbnail->GetNode()->SetActive(true);
    // Both branches set the same lock, level, power, dim and evolution parts explicitly, because a
    // reused card still shows what the previous hero left. A part switched in one branch needs its
    // counterpart in the other.
    if (owned) {
        // Drawing the portrait clears its marks, so the synchro mark goes on after it.
        m_Thumbnail->SetLongData(thumbnailUID, record, owned->Level(), owned->Star(), owned->BattlePower());
        m_Thumbnail->SetSynchro(EnableSynchroUI && CPlayer::CharacterInventory().InSynchroRoom(owned));
        if (!EnableSynchroUI) m_Thumbnail->SetDataSynchroDisabled(*owned);
        m_Thumbnail->SetLock(false);
        CExtension::SetActive(m_IconLockOpenImage, false);
        m_BattlePowerText->SetText(Format("{0:N0}", owned->BattlePower()));
        // The parent node is switched rather than the text, so whatever shares that parent
        // disappears along with a power of 0.
        CExtension::SetActive(m_BattlePowerText->GetNode()->Parent(), owned->BattlePower() > 0);
        m_Thumbnail->SetVisbleLevel(true);
        // Only an owned hero in the exchange can become selectable; in the default state the flag
        // stays false. An owned hero that fails the check is dimmed by the next line.
        m_IsSelectable = entry.State == CHARPAGE_STATE::TRANSFORM && CUtilUI::IsTransformAble(entry.ID);
        CExtension::SetActive(m_DimObject, entry.State == CHARPAGE_STATE::TRANSFORM && !m_IsSelectable);
        CExtension::SetActive(m_EvolutionImage, true);
        m_Thumbnail->SetFusionIcon(owned->FusionCharID != 0);
    } else {
        m_Thumbnail->SetLongData(thumbnailUID, record, 0, record->BasicStar, 0);
        m_Thumbnail->SetLock(true);
        // The rare frame is asked for from a basic star of 3 upwards.
        m_Thumbnail->SetLockRareFrame(record->BasicStar > 2);
        CExtension::SetActive(m_IconLockOpenImage, false);
        m_Thumbnail->SetVisbleLevel(false);
        CExtension::SetActive(m_BattlePowerText->GetNode()->Parent(), false);
        CExtension::SetActive(m_DimObject, false);
        CExtension::SetActive(m_EvolutionImage, false);
    }
    m_NameText->SetText(TextOf(record->NameIDSymbol));
    m_SubNameText->SetText(TextOf(record->NickNameIDSymbol));

    // A hero not owned counts as level 0, which keeps it out of the maximum level colour as long
    // as the configured maximum is above 0.
    const int level = owned ? owned->Level() : 0;
    const int maxLevel = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL);
    m_Thumbnail->SetLevelColor(level == maxLevel ? m_MaxLevelColor : Color::White);
    // A hero not owned has no card effect, and the one of the hero drawn here before goes.
    m_Thumbnail->SetEffect(owned);
    const bool nickName = CharacterTables::Instance().GetCharacterVisibleNickNameByID(entry.ID);
    m_Thumbnail->SetAdditionalNameText(nickName, nickName ? GetML(record->NickNameIDSymbol) : std::string());

    const int race = int(owned ? owned->Race() : record->Race);
    // The position in the vector is the race value itself: race 2 lights m_SymbolObjs[2] and hides
    // the rest. A race beyond the end of the vector lights none.
    for (size_t index = 0; index < m_SymbolObjs.size(); ++index)
        CExtension::SetActive(m_SymbolObjs[index], int(index) == race);

    // The gauge is optional in the layout. Without it ShowPieces() is skipped entirely, so the red
    // dot and the open lock are not set from the piece count either.
    if (m_PieceGauge) ShowPieces(entry.ID, owned);

    const Shared<CCharacterData> byUID = CPlayer::CharacterInventory().GetCharacter(entry.CharUID);
    CExtension::SetActive(m_AffinityObject, byUID && byUID->IsDailyGift());

    // A card that has faded in once fades in again whenever it is drawn anew, until it goes back to the pool.
    if (std::exchange(m_isInit, false)) StartFade(0.1f);
    // Comes last because it reads m_IsSelectable and may replace the dimming set above, once the
    // marks of the list are taken into account.
    UpdateSelection();
}

// Fills the gauge, the count, the red dot and the open lock from one PiecesOf() result, so that
// they agree with each other. The owned pointer may be null and is tested before each use.
void CUICharacterMainPageScrollCell::ShowPieces(int characterID, const Shared<CCharacterData>& owned) {
    const RosterPieces pieces = PiecesOf(characterID);
    // Surplus pieces would overfill the bar: 50 held of 40 needed gives 1.25, drawn as 1. The
    // comparisons further down use the uncapped value.
    m_PieceGauge->SetFillAmount(std::min(pieces.Gauge(), 1.f));
    if (m_PieceCountText)
        m_PieceCountText->SetText(pieces.AtMaximum ? Format("{0}", pieces.Held)
                                                   : Format("{0}/{1}", pieces.Held, pieces.Needed));
    CExtension::SetActive(m_PieceGaugeMax, pieces.Gauge() >= 1 || pieces.AtMaximum);
    // Something to do for the hero: a transcendence that its pieces pay, an exclusive piece to wear, a new costume.
    const bool newCostume = CPlayer::CharacterCostume().IsNewCostumeByCharacterID(characterID);
    // The order of the conditions matters: a null hero stops the chain before it is dereferenced,
    // and a hero able to transcend raises no dot while that feature is still locked.
    const bool transcend = owned && CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::CHARACTER_TRANSCENDENT) &&
                           owned->IsEnableTrnascendent();
    CExtension::SetActive(m_RedDotImage, owned ? transcend || owned->IsEnableEquipExclusiveItem() || newCostume
                                               : pieces.Gauge() >= 1 || newCostume);
    // Enough pieces to summon a hero not owned yet.
    if (!owned && !pieces.AtMaximum && pieces.Gauge() >= 1) CExtension::SetActive(m_IconLockOpenImage, true);
}

// Refreshes only the selection marks, without redrawing the portrait, so the list can call it
// whenever its marks change. It works from the entry and the selectable flag that the last
// UpdateContent() left.
void CUICharacterMainPageScrollCell::UpdateSelection() {
    if (!m_Thumbnail || m_CurrentCharData.ID == 0) return;
    CExtension::SetActive(m_SelectObject, IsCurrentSelectFunc && IsCurrentSelectFunc(DataIndex));
    // A hero not owned can be the current one but is never marked, so its dim and check marks stay
    // as they are.
    if (!CPlayer::CharacterInventory().GetCharacterByID(m_CurrentCharData.ID)) return;
    if (m_CurrentCharData.State != CHARPAGE_STATE::TRANSFORM) {
        CExtension::SetActive(m_DimObject, false);
        CExtension::SetActive(m_CheckObject, false);
        return;
    }
    const bool marked = m_IsSelectable ? IsSelected() : false;
    CExtension::SetActive(m_CheckObject, marked);
    // Dimming has two meanings in the exchange: a selectable card is dimmed together with its
    // check mark once chosen, while one that cannot be exchanged is dimmed permanently and has no
    // check.
    CExtension::SetActive(m_DimObject, m_IsSelectable ? marked : true);
}

// An unmarked card ignores the call in both directions, so a glow has to be switched off while the
// mark still stands.
void CUICharacterMainPageScrollCell::ShowEffectTransform(bool show) {
    if (!m_Thumbnail || m_CurrentCharData.ID == 0 || !IsSelected()) return;
    CExtension::SetActive(m_TransformEffectObject, show);
}

// UpdateContent() sets the dot again when the card has a piece gauge, so a list with its own
// meaning for the dot has to call this after every draw.
void CUICharacterMainPageScrollCell::ShowRedDot(bool show) { CExtension::SetActive(m_RedDotImage, show); }

void CUICharacterMainPageScrollCell::SetStar(int basicStar, int star, CHARACTER_TYPE type) {
    if (m_Thumbnail) m_Thumbnail->SetStar(basicStar, star, type);
}

void CUICharacterMainPageScrollCell::HidePieces() { CExtension::SetActive(m_PieceRootObject, false); }

// Overrides the lock and the dimming that UpdateContent() has just applied, so it only holds until
// the card is next drawn.
void CUICharacterMainPageScrollCell::ShowAsOffer() {
    CExtension::SetActive(m_DimObject, false);
    if (m_Thumbnail) m_Thumbnail->SetLock(false);
}

void CUICharacterMainPageScrollCell::StartFade(float delay) {
    if (m_TweenFade) {
        // The delay is written before either player starts, as it differs from row to row and from
        // the fixed one used on a redraw.
        m_TweenFade->m_fDelay = delay;
        if (m_TweenGroupPlayer)
            m_TweenGroupPlayer->Play("Open");
        else
            m_TweenFade->Play();
    }
    // Set even when the layout has no fade tween. UpdateContent() clears the flag and calls back
    // here, which sets it again, so it stays true until Release().
    m_isInit = true;
}

// Returns the portrait and resets the cell. The null pointer makes the next draw fetch a new
// portrait, and the cleared entry has ID 0, which turns clicks and selection updates into no-ops
// until then.
void CUICharacterMainPageScrollCell::Release() {
    m_isInit = false;
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = nullptr;
    m_CurrentCharData = {};
}

// An empty entry swallows the click, so the page's click handler is not called with ID 0 from
// here.
void CUICharacterMainPageScrollCell::OnCellClick() {
    if (m_CurrentCharData.ID != 0) ReuseCell::OnCellClick();
}

// The list

void CUICharacterMainPageScrollView::SetData(Entries entries, bool fillEmpty, bool reset) {
    // The base call has to come first: the loop below walks the active cells, which are those
    // showing the new entries.
    CUIReuseScrollView::SetData(std::move(entries), fillEmpty, reset);
    // At least 1, since it is a divisor below. With 4 cards a line, cells 0 to 3 start at once,
    // cells 4 to 7 after 0.1 seconds and cells 8 to 11 after 0.2.
    const int perLine = std::max(cellCountPerLine(), 1);
    int index = 0;
    for (const auto& cell : GetActiveScrollCells<CUICharacterMainPageScrollCell>())
        cell->StartFade(float(index++ / perLine) * 0.1f);
}

// Gives each card a way to ask the list about its own index. The answers are read from the list's
// fields at the time of asking, so a changed mark needs only a selection update and no new wiring.
void CUICharacterMainPageScrollView::InitializeCell(Handle<CUIReuseCell<CCharcterMainPageChar>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto roster = cell.As<CUICharacterMainPageScrollCell>()) {
        roster->IsCurrentSelectFunc = Guard([this](int index) { return index == m_CurrentSelectIndex; });
        roster->IsSelectFunc = Guard([this](int index) { return IsMarked(index); });
        roster->EnableSynchroUI = true;
    }
}

void CUICharacterMainPageScrollView::ClearSelectChars() {
    m_SelectedChars.clear();
    // No list index is negative, so -1 leaves no card as the current one.
    m_CurrentSelectIndex = -1;
    UpdateCellsSelection();
}

// Returns -1 for UID 0 before searching, because every hero not owned carries that UID and the
// first of them would otherwise match.
int CUICharacterMainPageScrollView::IndexOf(int64_t uid) const {
    if (uid == 0 || !CellData()) return -1;
    const auto found = std::ranges::find(*CellData(), uid, &CCharcterMainPageChar::CharUID);
    return found == CellData()->end() ? -1 : int(found - CellData()->begin());
}

void CUICharacterMainPageScrollView::SetCharState(CHARPAGE_STATE state) {
    // The exchange may start on an empty roster, whose list is filled only afterwards: its heroes must still be
    // markable.
    MultiSelect = state != CHARPAGE_STATE::DEFAULT;
    if (CellData()->empty()) return;  // nothing to mark
    // Changes the entries of the list in place. Cards hold a copy taken in UpdateContent(), so
    // they follow the new state when they are next drawn.
    for (CCharcterMainPageChar& entry : *CellData()) entry.SetState(state);
    ClearSelectChars();
}

void CUICharacterMainPageScrollView::SelectChar(int64_t uid) {
    if (!FindChar(uid)) return;
    m_CurrentSelectIndex = IndexOf(uid);
    UpdateCells();
}

void CUICharacterMainPageScrollView::AddSelectedChar(int64_t uid) {
    if (!FindChar(uid) || !MultiSelect) return;
    const int index = IndexOf(uid);
    // Toggles with one lookup: erase() returns 0 when the index was not marked, and only then is
    // it inserted. With marks {2, 5}, index 5 leaves {2}, and a second call brings {2, 5} back.
    if (!m_SelectedChars.erase(index)) m_SelectedChars.insert(index);
    UpdateCells();
}

// Replaces the marks instead of toggling them, so repeating the call with the same heroes changes
// nothing. MultiSelect is not consulted here.
void CUICharacterMainPageScrollView::AddSelectedChar(const std::set<int64_t>& uids) {
    m_SelectedChars.clear();
    for (const int64_t uid : uids) {
        const int index = IndexOf(uid);
        if (index < 0) return;
        m_SelectedChars.insert(index);
    }
    if (uids.empty()) return;
    UpdateCells();
}

// The overloads differ only in the width of their argument: a 64-bit value is searched as a UID, a
// plain int as a record id. Passing a UID through an int variable would silently search the wrong
// field.
bool CUICharacterMainPageScrollView::FindChar(int64_t uid) const {
    return uid != 0 && std::ranges::any_of(*CellData(), [uid](const auto& entry) { return entry.CharUID == uid; });
}

bool CUICharacterMainPageScrollView::FindChar(int id) const {
    return id != 0 && std::ranges::any_of(*CellData(), [id](const auto& entry) { return entry.ID == id; });
}

// Reverses the naming done in UpdateContent(), where the info button is named after the record id.
// The whole name must be a number: "1001" finds the entry with ID 1001, while "1001a" and an empty
// name give -1.
int CUICharacterMainPageScrollView::GetIndexByName(std::string_view name) const {
    int id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (error != std::errc() || end != name.data() + name.size()) return -1;
    const auto found = std::ranges::find(*CellData(), id, &CCharcterMainPageChar::ID);
    return found == CellData()->end() ? -1 : int(found - CellData()->begin());
}

void CUICharacterMainPageScrollView::ShowTransformEffect(bool show) {
    for (const auto& cell : GetActiveScrollCells<CUICharacterMainPageScrollCell>()) cell->ShowEffectTransform(show);
}

bool CUICharacterMainPageScrollView::MoveToCharacter(int64_t uid, JumpOffset offset) {
    // Also rejects UID 0, and guarantees that the search below finds an entry, so its result needs
    // no further check.
    if (!FindChar(uid)) return false;
    const auto found = std::ranges::find(*CellData(), uid, &CCharcterMainPageChar::CharUID);
    GotoCell(int(found - CellData()->begin()), offset, false);
    RefreshCells();
    return true;
}

float CUICharacterMainPageScrollView::GetNormalizedPosition() const {
    // Matches the position that the page uses as its starting value when it is opened afresh.
    if (!m_ScrollRect) return 1;
    return m_ScrollRect->Vertical ? m_ScrollRect->VerticalNormalizedPosition()
                                  : m_ScrollRect->HorizontalNormalizedPosition();
}

void CUICharacterMainPageScrollView::SetNormalizedPosition(float value) {
    if (!m_ScrollRect) return;
    // Keeps a stored position valid for the scroll rect whatever the caller passes: 1.2 becomes 1
    // and -0.1 becomes 0.
    value = std::clamp(value, 0.f, 1.f);
    if (m_ScrollRect->Vertical)
        m_ScrollRect->SetVerticalNormalizedPosition(value);
    else
        m_ScrollRect->SetHorizontalNormalizedPosition(value);
    RefreshCells();
}

// The page

TextHash CUICharacterMainPage::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_CHARACTER_MAIN"); }

void CUICharacterMainPage::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE, TT_BG, TT_MAIL, TT_CHAT, TT_MEMORY_STAR};
}

void CUICharacterMainPage::OnAwake() {
    // Gives the page a filter from the start, since opening dereferences it and does not create
    // one when coming back from the information window.
    m_FilterResult = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER);
}

void CUICharacterMainPage::Initialize() {
    // The flag is set and tested in one step, so reopening the window does not wire the callbacks
    // again.
    if (std::exchange(m_isInit, true)) return;
    m_ScrollView->OnClickAction = Guard([this](const CCharcterMainPageChar& entry) { OnClickCharacter(entry); });
    m_PieceTransform->m_OnRefresh = Guard([this](bool isReset) { SetReset(isReset); });
    m_PieceTransform->m_OnClickRemoveChar = Guard([this](int characterID) { OnClickRemoveCharacter(characterID); });
}

void CUICharacterMainPage::OnOpen() {
    CExtension::SetActive(m_PieceTransformObject, true);
    const Handle<CUIWindow> previous = CUIManager::Instance().m_OldWindow;
    const bool fromInfo = previous && previous->Name() == "CUICharacterInfo";
    // Coming back from a hero's information window keeps the filter and the scroll position;
    // arriving from anywhere else starts with a fresh filter at the initial position.
    if (!fromInfo) {
        m_FilterResult = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER);
        m_fReturnScrollPosition = 1;
        m_nReturnCharacterUID = 0;
    }
    CExtension::SetActive(m_FilterOnObject, m_FilterResult->IsFillteringNew());
    Initialize();
    // Has to be set before the list is built, because ShowDefaultList() consumes it to decide
    // whether the cards fade in.
    m_bOpen = true;
    m_eCurrentPage = CHARPAGE_STATE::DEFAULT;
    m_ScrollView->ClearSelectChars();
    SetListForFilter(true);
    // Must follow the list: a position or a hero can only be restored once the entries are in
    // place.
    if (fromInfo) RestoreScrollPosition();
}

void CUICharacterMainPage::OnClose() {
    m_ScrollView->Release();
    // Stopped before the panel is closed, so that the end of the panel's result cannot resume
    // TransformRoutine() and build a new list in a window that is closing.
    m_PieceTransformCoroutine.Stop();
    m_PieceTransformCoroutine = {};
    if (m_PieceTransform->IsOpen()) m_PieceTransform->Close();
}

// Builds the display order and, separately, the owned UIDs. With owned ids 11 and 12, others 21
// and 22, and only 22 ready to summon, the ids become 22, 11, 12, 21. The UIDs stay in the order
// of the owned list, as the final partition touches only the ids.
std::vector<int> CUICharacterMainPage::OrderIDs(const std::vector<Shared<CCharacterData>>& owned,
                                                const std::vector<int>& notOwned, bool notOwnedFirst,
                                                std::vector<int64_t>& ownedUIDs) {
    std::vector<int> ids;
    ownedUIDs.clear();
    if (notOwnedFirst) ids = notOwned;
    for (const Shared<CCharacterData>& character : owned) {
        ids.push_back(character->ID());
        ownedUIDs.push_back(character->UID);
    }
    if (!notOwnedFirst) ids.insert(ids.end(), notOwned.begin(), notOwned.end());
    // The partition must be stable, or the order chosen by the filter would be lost within both
    // groups.
    std::ranges::stable_partition(ids, [](int id) { return CPlayer::IsCharacterRecruit(id); });
    return ids;
}

void CUICharacterMainPage::SetUIDLists(const std::vector<Shared<CCharacterData>>& owned,
                                       const std::vector<int>& notOwned) {
    const bool notOwnedFirst = m_FilterResult->m_Focus == CUIEnums::UI_FILTER_CATEGORY_TYPE::FOCUS_CHARACTER_UNOBTAINED;
    m_FilterUIDList = OrderIDs(owned, notOwned, notOwnedFirst, m_SortedUIDList);
}

void CUICharacterMainPage::SetListForFilter(bool filterUpdate) {
    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    std::vector<Shared<CCharacterData>> owned;
    for (const auto& [uid, character] : inventory.Datas) owned.push_back(character);
    std::vector<Row<CCharacterTemplet>> others;
    // Ownership is tested against the full inventory and not the filtered heroes, so an owned hero
    // that the filter hides does not reappear as one still to be summoned.
    for (const Row<CCharacterTemplet>& record : CharacterTables::Instance().GetPlayerableCharacters())
        if (!inventory.GetCharacterByID(record->ID)) others.push_back(record);
    if (filterUpdate) {
        owned = CFilterResult::GetFilterCharacterData(m_FilterResult, owned);
        others = CFilterResult::GetFilterCharacterTempletData(m_FilterResult, others);
    }
    std::vector<int> otherIDs;
    for (const Row<CCharacterTemplet>& record : others) otherIDs.push_back(record->ID);

    // ShowDefaultList() only appends, so whoever calls it has to empty the entries first.
    m_CharList.clear();
    SetUIDLists(owned, otherIDs);
    ShowDefaultList();
}

void CUICharacterMainPage::SetList(bool filterUpdate) {
    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    const CFilterResult& filter = *m_FilterResult;
    // An empty set places no restriction, and the three sets must all agree. With stars {5, 6} and
    // the other two empty, a hero of any class and element passes at star 5 and is dropped at star
    // 4.
    const auto kept = [&](CHARACTER_CLASS_TYPE type, CHARACTER_ELEMENT_TYPE element, int star) {
        return (filter.HashClass.empty() || filter.HashClass.contains(type)) &&
               (filter.HashElement.empty() || filter.HashElement.contains(element)) &&
               (filter.HashStar.empty() || filter.HashStar.contains(star));
    };
    std::vector<Shared<CCharacterData>> owned;
    for (const auto& [uid, character] : inventory.Datas) {
        if (!character || !character->Templet) continue;
        // An owned hero is judged by the star shown for it now, while one not owned is judged
        // further down by the basic star of its record.
        if (!filterUpdate || kept(character->Class(), character->Element(), character->ShowStarUI()))
            owned.push_back(character);
    }
    if (filterUpdate) {
        const auto [order, descending] = filter.SortOrder;
        const auto key = [order](const Shared<CCharacterData>& character) {
            return CUtilUI::GetFilterSort(*character, order);
        };
        // Stable in both directions, so heroes with equal keys keep the inventory's order instead
        // of changing places between redraws.
        if (descending)
            std::ranges::stable_sort(owned, std::greater<>(), key);
        else
            std::ranges::stable_sort(owned, std::less<>(), key);
    }
    m_FilterUIDList.clear();
    m_SortedUIDList.clear();
    m_CharList.clear();
    for (const Shared<CCharacterData>& character : owned) {
        m_FilterUIDList.push_back(character->ID());
        m_SortedUIDList.push_back(character->UID);
    }
    // These are appended after the sort and keep the order of the table; the sort order applies to
    // owned heroes only.
    for (const Row<CCharacterTemplet>& record : CharacterTables::Instance().GetPlayerableCharacters())
        if (!inventory.GetCharacterByID(record->ID) &&
            (!filterUpdate || kept(record->Class, record->Element, record->BasicStar)))
            m_FilterUIDList.push_back(record->ID);
    std::ranges::stable_partition(m_FilterUIDList, [](int id) { return CPlayer::IsCharacterRecruit(id); });
    ShowDefaultList();
}

void CUICharacterMainPage::ShowDefaultList() {
    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    for (const int id : m_FilterUIDList) {
        const Shared<CCharacterData> character = inventory.GetCharacterByID(id);
        // UID 0 is what marks an entry as not owned for the lookups by UID. The page state goes in
        // here, so it has to be current before the list is built.
        m_CharList.push_back({character ? character->UID : 0, id, m_eCurrentPage});
    }
    // Only the opening's list fades in; one drawn again under the player's eyes stands at once.
    if (std::exchange(m_bOpen, false))
        m_ScrollView->SetData(m_CharList, false, true);
    else
        m_ScrollView->SetDataNoFade(m_CharList, false, true);
    m_CharNothingText->SetActive(m_FilterUIDList.empty());
}

void CUICharacterMainPage::OnClickCharacter(const CCharcterMainPageChar& entry) {
    if (m_eCurrentPage == CHARPAGE_STATE::TRANSFORM) {
        const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacter(entry.CharUID);
        // Entries without an owned hero do nothing in the exchange, as there are no marks to
        // change for them.
        if (!owned) return;
        // A hero shown below 6 stars still becomes the current entry, but it is neither sent to
        // the panel nor marked. The same limit applies in TransformableUIDs().
        const bool exchangeable = owned->ShowStarUI() >= 6;
        if (exchangeable) m_PieceTransform->SelectChar(owned->UID);
        m_ScrollView->SelectChar(owned->UID);
        if (exchangeable) m_ScrollView->AddSelectedChar(owned->UID);
        m_ScrollView->UpdateCellsSelection();
        return;
    }
    if (m_eCurrentPage != CHARPAGE_STATE::DEFAULT) return;
    if (const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacterByID(entry.ID)) {
        // Remembered before the window changes, so that RestoreScrollPosition() can return to this
        // place.
        m_fReturnScrollPosition = m_ScrollView->GetNormalizedPosition();
        m_nReturnCharacterUID = owned->UID;
        CPlayer::SelectedCharacterUID = owned->UID;
        // Receives only owned heroes in list order, without the recruitable ones moved forward, so
        // paging there can differ from the order of the cards.
        if (const auto info = CUIManager::Instance().GetUI<CUICharacterInfo>()) info->Open(m_SortedUIDList);
        return;
    }
    // Reached only for heroes not owned: those ready to summon are requested at once, the others
    // just open their card.
    if (CPlayer::IsCharacterRecruit(entry.ID)) {
        Run(SummonCharacter(entry.ID));
        return;
    }
    if (const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>()) {
        popup->Open(entry.ID, 1, 0, {});
        popup->SetActiveArchieveButton(true);
    }
}

Routine CUICharacterMainPage::SummonCharacter(int characterID) {
    CWebREQ_CharacterSummon request;
    request.CharID = characterID;
    const auto answer = co_await CNetwork::Request(std::move(request));
    // A failed request or an answer without a hero ends here, leaving the list as it was.
    if (!answer || !answer->Character) co_return;
    co_await StartCharacterSummon(answer->Character->CharUID);
}

Routine CUICharacterMainPage::StartCharacterSummon(int64_t characterUID) {
    // Notices wait while the new hero is shown.
    CUINoticePopup::DelayOpen = true;
    if (const auto directing = CUIManager::Instance().GetUI<CUIRecruitDirecting>())
        co_await directing->Open(characterUID, true);
    CUIManager::Instance().OpenTopMenu(GetNode()->GetComponent<CUIWindow>());
    // Rebuilds the list because the hero has moved from the summonable group to the owned one and
    // now has a UID.
    SetListForFilter(true);
    co_await CPopupPackageManager::Instance().OpenPackagePopup();
    // Released only after the package popup is done, so that delayed notices do not open in the
    // middle of this sequence.
    CUINoticePopup::DelayOpen = false;
}

void CUICharacterMainPage::RestoreScrollPosition() {
    const int64_t uid = CPlayer::SelectedCharacterUID;
    // If the player left on one hero and returns with another selected, that one is centred. With
    // the same hero, none at all, or one that the filter hides, the old scroll position is used
    // instead.
    if (uid == 0 || uid == m_nReturnCharacterUID || !m_ScrollView->MoveToCharacter(uid, JumpOffset::Center))
        m_ScrollView->SetNormalizedPosition(m_fReturnScrollPosition);
}

void CUICharacterMainPage::OnBtnFilter() {
    const auto popup = CUIManager::Instance().GetUI<CUIFilterCharacterPopup>();
    if (!popup) return;
    popup->Open(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER, m_FilterResult, Guard([this](Shared<CFilterResult> result) {
                    // No result leaves the current filter and list untouched.
                    if (!result) return;
                    m_FilterResult = std::move(result);
                    CExtension::SetActive(m_FilterOnObject, m_FilterResult->IsFillteringNew());
                    SetListForFilter(true);
                }));
}

// The piece exchange

void CUICharacterMainPage::OnBtnPieceTransform() { ChangePageState(CHARPAGE_STATE::TRANSFORM); }

// The panel's own close, on the same button, ends the exchange and brings the roster back.
void CUICharacterMainPage::OnBtnPieceClose() { m_eCurrentPage = CHARPAGE_STATE::DEFAULT; }

// Serves as the sort key of the exchange list, where a null hero simply counts as 0.
int CUICharacterMainPage::GetPieceCount(const Shared<CCharacterData>& character) {
    return character ? CPlayer::CharacterInventory().GetPieceCount(character->ID()) : 0;
}

std::set<int64_t> CUICharacterMainPage::TransformableUIDs() {
    std::set<int64_t> uids;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
        if (character && character->Templet && character->ShowStarUI() >= 6 &&
            CUtilUI::IsTransformAble(character->ID()))
            uids.insert(uid);
    return uids;
}

void CUICharacterMainPage::ChangePageState(CHARPAGE_STATE state) {
    // Comes first, because both ways of building the list copy this state into their entries.
    m_eCurrentPage = state;
    m_ScrollView->SetCharState(state);
    // Repeated here because SetCharState() returns before clearing when the list is empty.
    m_ScrollView->ClearSelectChars();
    // This branch returns before the coroutine is stopped further down. TransformRoutine() itself
    // calls in here when the panel closes, so stopping it on this path would cut it off in the
    // middle of its own work.
    if (state == CHARPAGE_STATE::DEFAULT) {
        m_PieceTransform->GetNode()->SetActive(false);
        SetListForFilter(true);
        return;
    }
    m_PieceTransform->ClearSelectChars();
    m_PieceTransformCoroutine.Stop();
    // The list has to stand in its new order before the routine starts, since that turns UIDs into
    // list indexes when it marks them.
    SetTransformList();
    m_PieceTransformCoroutine = Run(TransformRoutine());
}

void CUICharacterMainPage::SetTransformList() {
    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    std::vector<Shared<CCharacterData>> owned;
    for (const auto& [uid, character] : inventory.Datas)
        if (character && character->Templet) owned.push_back(character);
    // Sorted by the minor key first; the stable sort by star then keeps this order among equals.
    // Take A with 6 stars and 10 pieces, B with 7 and 5, C with 6 and 40: the first pass gives C,
    // A, B and the second B, C, A.
    std::ranges::stable_sort(owned, std::greater<>(), &CUICharacterMainPage::GetPieceCount);
    std::ranges::stable_sort(owned, std::greater<>(), [](const auto& character) {
        return CUtilUI::GetFilterSort(*character, CUIEnums::FILTER_SORT_ORDER::STAR);
    });
    m_CharList.clear();
    for (const Shared<CCharacterData>& character : owned)
        m_CharList.push_back({character->UID, character->ID(), m_eCurrentPage});
    // Heroes not owned follow in table order. The filter is not applied anywhere in this list, so
    // the exchange also offers heroes that the roster was hiding.
    for (const Row<CCharacterTemplet>& record : CharacterTables::Instance().GetPlayerableCharacters())
        if (!inventory.GetCharacterByID(record->ID)) m_CharList.push_back({0, record->ID, m_eCurrentPage});
    m_ScrollView->SetDataNoFade(m_CharList, false, true);
    m_CharNothingText->SetActive(false);
}

Routine CUICharacterMainPage::TransformRoutine() {
    // The panel is opened first and its result awaited only at the end, which leaves room to
    // preselect heroes while it is already showing.
    const Shared<WindowResult<void>> result = m_PieceTransform->Open();
    const std::set<int64_t> uids = TransformableUIDs();
    // Every exchangeable hero starts out marked, in the list and in the panel alike, since the two
    // keep separate selections.
    if (!uids.empty()) {
        m_ScrollView->AddSelectedChar(uids);
        m_PieceTransform->SelectChars(uids);
    }
    // Waits until the panel delivers its result, and only then is the normal roster rebuilt.
    co_await result;
    ChangePageState(CHARPAGE_STATE::DEFAULT);
    m_PieceTransformCoroutine = {};
}

void CUICharacterMainPage::OnClickAutoSelect() {
    CUIManager::Instance().Interactable(false);
    const std::set<int64_t> uids = TransformableUIDs();
    if (uids.empty()) {
        CUIManager::Instance().SimpleCommonMessage(GetML("SYS_CHANGE_PIECE_NOT_ENOUGH"), {}, 2,
                                                   SIMPLE_MESSAGE_POS::CENTER);
    } else {
        // Replaces the marks made by hand in the list with the full set of exchangeable heroes.
        m_ScrollView->AddSelectedChar(uids);
        m_PieceTransform->SelectChars(uids);
    }
    CUIManager::Instance().Interactable(true);
}

// Handles a removal inside the panel like a click on the hero's card. The panel reports a record
// id, so the UID has to be looked up first; the toggle in AddSelectedChar() then takes the mark
// off a marked hero.
void CUICharacterMainPage::OnClickRemoveCharacter(int characterID) {
    CUIManager::Instance().Interactable(false);
    if (const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacterByID(characterID)) {
        m_PieceTransform->SelectChar(owned->UID);
        m_ScrollView->SelectChar(owned->UID);
        if (owned->ShowStarUI() >= 6) m_ScrollView->AddSelectedChar(owned->UID);
        m_ScrollView->UpdateCellsSelection();
    }
    CUIManager::Instance().Interactable(true);
}

void CUICharacterMainPage::SetReset(bool) {
    // The exchange may already be over when the panel reports, and then the roster must not be
    // replaced by the exchange list. The argument plays no part.
    if (m_eCurrentPage == CHARPAGE_STATE::TRANSFORM) Run(ShowTransformEffect());
}

Routine CUICharacterMainPage::ShowTransformEffect() {
    // The marks were list indexes of the old order; the new list is drawn a frame later, once the answer has settled.
    CUIManager::Instance().Interactable(false);
    // Cleared in the list and the panel before the wait, while input is blocked, so no click can
    // mark an index of the old order in between.
    m_ScrollView->ClearSelectChars();
    m_PieceTransform->ClearSelectChars();
    co_await NextFrame();
    // Piece counts are part of the sort order, so the list is built anew rather than just redrawn.
    SetTransformList();
    CUIManager::Instance().Interactable(true);
}
