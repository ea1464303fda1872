/*
 * Runs the sweep of arena fights against computer opponents, from choosing arenas to showing what
 * they paid. The sweep panel lists the arenas open to a sweep; a click on a row toggles its id in
 * the scroll view, which hands the whole selection back so the panel can work out rewards and
 * ticket cost again. Both sweep buttons pass their ids through the action set in the window's
 * OnAwake to CoSkip, which sends the request and then opens the result popup. The selection lives
 * in the scroll view, not in the rows, because rows are reused for other arenas.
 */
#include "ui/pvp/pvp_memorial.h"

#include "assets/sound_manager.h"
#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/items/reward_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/template/template.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/tween.h"
#include "ui/display/display_item.h"
#include "ui/display/icons.h"
#include "ui/dungeons/sweep_pvp.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_main.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

int MemorialTickets() { return CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_PVP); }

// The same rate is the percentage that WithBonus adds, so a rate of 1 already counts as a running
// bonus.
bool MemorialBonusRuns() { return CBuffSystemManager::Instance().GetEnablePVPMedalBonusRate() >= 1; }

/// The currency, in the bonus colour while the bonus runs and in the crystals' colour otherwise.
void ShowMemorialCurrency(const Handle<Text>& currency, const Handle<Text>& crystals, int value) {
    currency->SetText(Format("+{0}", value));
    // The ordinary colour is read from the crystals label on each call, so a reused row drops the
    // bonus colour once the bonus has ended.
    currency->SetColor(MemorialBonusRuns() ? Color::FromRgb(0xFFD732) : crystals->GetColor());
}

// With no match data the arena number stands in for the name; a match with an empty HeroName shows
// "SS_" followed by its UserUID.
std::string MemorialName(const CMatchData* match, int id) {
    if (!match) return std::to_string(id);
    return match->HeroName.empty() ? "SS_" + match->UserUID : match->HeroName;
}

}  // namespace

// Rewards

int MemorialReward::WithBonus(int currency, int rate) { return rate == 0 ? currency : currency * (100 + rate) / 100; }

// An arena without a table row or a reward row gives an empty reward, so callers can add the
// result without a check. The bonus raises the currency only, in whole numbers: 15 points at a
// rate of 30 give 15 * 130 / 100 = 19. Sums are made from these rounded amounts, so two such
// arenas give 38, not 39.
MemorialReward MemorialReward::Of(int arenaID) {
    const auto arena = PvpTables::Instance().GetPVPArenaTemplet(arenaID);
    const auto reward = arena ? RewardTables::Instance().GetRewardTemplet(arena->RewardID) : nullptr;
    if (!reward) return {};
    return {.Currency = WithBonus(reward->PvPPoint, CBuffSystemManager::Instance().GetEnablePVPMedalBonusRate()),
            .Crystals = reward->Crystal};
}

// A row

void CUIPvpMemorialScrollCell::Initialize() { m_ThumbnailList.assign(m_ThumbnailParent.size(), nullptr); }

// Every label is written on each call, match or no match, because the row may still show the arena
// it held before.
void CUIPvpMemorialScrollCell::UpdateContent(const std::string& id) {
    m_UID = ParseInt(id).value_or(0);
    m_MatchData = CPVPManager::Instance().GetMatchData(id, false);
    m_TitleText->SetText(MemorialName(m_MatchData.Get(), m_UID));
    m_BattlePointText->SetText(Format("{0:N0}", m_MatchData ? m_MatchData->DefenderBattlePower : 0));
    // A missing match asks for tier 0, and a tier without a row falls back to the unranked icon
    // and "0" points.
    const auto tier = PvpTables::Instance().GetPvpTemplet(m_MatchData ? m_MatchData->Tier : 0);
    CUtilUI::SetPvpTierIcon(m_TierImage, tier ? tier->RankingIcon : CUtilUI::UnrankedIconName);
    m_TierPointText->SetText(tier ? std::to_string(tier->Min) : std::string("0"));

    const MemorialReward reward = MemorialReward::Of(m_UID);
    ShowMemorialCurrency(m_RewardText01, m_RewardText02, reward.Currency);
    m_RewardText02->SetText(Format("+{0}", reward.Crystals));

    const auto deck = m_MatchData ? CPlayer::Deck().GetPVPNPCEnemyDeck(m_MatchData->UserUID) : nullptr;
    for (size_t i = 0; i < m_ThumbnailList.size(); ++i) {
        // A slot beyond the end of the deck, or any slot when there is no deck, gets null and is
        // hidden below.
        const Shared<CCharacterData> member =
            deck && i < deck->GetCharacterDataList().size() ? deck->GetCharacterDataList()[i] : nullptr;
        if (!member) {
            // Passing false keeps the thumbnail in its slot, so scrolling does not return and
            // fetch thumbnails again and again.
            ReleaseCharacterSlot(int(i), false);
            continue;
        }
        SetCharacterSlot(int(i), member->UID, member->ID(), member->CostumeID, member->FusionCharID, member->Level(),
                         member->Star(), member->EvolutionLevel());
    }
    // The list is asked for the state, so a row that scrolls away and comes back for the same
    // arena still shows its selection.
    UpdateSelectUI(m_memorialScrollView && m_memorialScrollView->CheckSelect(id));
}

// The UID is not looked up: a computer's characters are no one's the player knows, whatever their numbers.
void CUIPvpMemorialScrollCell::SetCharacterSlot(int index, int64_t, int templetID, int costumeID, int fusionCharID,
                                                int level, int star, int evolution) {
    const auto templet = templetID == -1 ? nullptr : CharacterTables::Instance().GetCharacterTemplet(templetID);
    // An id of -1, an unknown character and an index out of range all end here;
    // ReleaseCharacterSlot checks the index again before it touches the list.
    if (!templet || index < 0 || size_t(index) >= m_ThumbnailList.size()) return ReleaseCharacterSlot(index, false);
    Handle<CUICharacterThumbnail>& picture = m_ThumbnailList[size_t(index)];
    // The thumbnail is fetched once per slot and stretched over its parent; later calls only give
    // it new data, until Release hands it back.
    if (!picture) {
        picture = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent.at(size_t(index)));
        if (!picture) return;
        RectTransform::Of(picture->GetNode())->Stretch();
    }
    // Needed for a kept thumbnail, since ReleaseCharacterSlot switches its node off when the slot
    // empties.
    picture->GetNode()->SetActive(true);
    picture->SetData(templet, costumeID, fusionCharID, level, star, 0);
    picture->SetEvolution(evolution);
}

// With toPool the thumbnail is given back and the slot forgets it; without, it is only cleared and
// hidden, ready for the next SetCharacterSlot.
void CUIPvpMemorialScrollCell::ReleaseCharacterSlot(int index, bool toPool) {
    if (index < 0 || size_t(index) >= m_ThumbnailList.size()) return;
    Handle<CUICharacterThumbnail>& picture = m_ThumbnailList[size_t(index)];
    if (!picture) return;
    if (toPool) {
        CExtension::ReturnObject(picture);
        picture = nullptr;
        return;
    }
    picture->Release();
    picture->GetNode()->SetActive(false);
}

// The slots become null but the list keeps its length, so UpdateContent can fill the row again
// without another Initialize.
void CUIPvpMemorialScrollCell::Release() {
    for (size_t i = 0; i < m_ThumbnailList.size(); ++i) ReleaseCharacterSlot(int(i), true);
    CUtilUI::ReleasePvpIcon(m_TierImage);
    m_MatchData = nullptr;
}

void CUIPvpMemorialScrollCell::OnClickSelectButton() {
    if (!m_memorialScrollView) return;
    // SelectButton returns the state after the toggle, so the row is drawn from the list's answer.
    // The id is rebuilt from the number and matches the listed one when that is written as a plain
    // decimal.
    UpdateSelectUI(m_memorialScrollView->SelectButton(std::to_string(m_UID)));
}

void CUIPvpMemorialScrollCell::UpdateSelectUI(bool selected) {
    m_SelectButton->SetActive(selected);
    m_Line->SetActive(!selected);
}

// The list

bool CUIPvpMemorialScrollView::CheckSelect(const std::string& id) const {
    return std::ranges::find(m_UIDSet, id) != m_UIDSet.end();
}

bool CUIPvpMemorialScrollView::SelectButton(const std::string& id) {
    const auto found = std::ranges::find(m_UIDSet, id);
    // The test comes before the push_back, which may invalidate the iterator. New ids go to the
    // end, so the selection keeps the order of the clicks.
    const bool selected = found == m_UIDSet.end();
    if (selected) {
        m_UIDSet.push_back(id);
    } else {
        m_UIDSet.erase(found);
    }
    // Calling a local copy keeps the callable alive even if the call replaces m_UpdateReward.
    if (const auto update = m_UpdateReward) update(GetUIDList());
    return selected;
}

// Keeps each id in the selection once: a second copy would be counted twice in the cost and
// survive one deselecting click. Unlike SelectButton, this does not call m_UpdateReward.
void CUIPvpMemorialScrollView::AddUIDList(const std::string& id) {
    if (!CheckSelect(id)) m_UIDSet.push_back(id);
}

void CUIPvpMemorialScrollView::InitializeCell(Handle<CUIReuseCell<std::string>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // A row needs its list for both CheckSelect and SelectButton; without it the row shows as
    // unselected and ignores clicks.
    if (const auto row = cell.As<CUIPvpMemorialScrollCell>()) row->SetScroll(Handle<CUIPvpMemorialScrollView>(this));
}

// The sweep panel

void CUIPvpMemorialSweepPopup::OnCreated() {
    m_ScrollView->m_UpdateReward = Guard([this](const std::vector<std::string>& ids) { UpdateRewardUI(ids); });
}

// An arena is listed when its key is a number with a table row, the dungeon in ClearDungeonID is
// cleared, its first completion is recorded and it is not marked complete now. The order of the
// match list is kept, and FullSweep depends on it.
std::vector<std::string> CUIPvpMemorialSweepPopup::SweepableIDs() {
    const CPVPManager& arena = CPVPManager::Instance();
    std::vector<std::string> ids;
    for (const std::string& key : CPVPManager::GetNpcMatchList()) {
        const auto id = ParseInt(key);
        const auto row = id ? PvpTables::Instance().GetPVPArenaTemplet(*id) : nullptr;
        if (!row || !CDungeonDataManager::Instance().IsDungeonClear(row->ClearDungeonID)) continue;
        if (arena.GetFirstCompleteNpcPvp(*id) && !arena.GetCompleteNpcPvp(*id)) ids.push_back(key);
    }
    return ids;
}

// Takes arenas from the head of the list, one ticket each: 3 tickets and 5 arenas give the first
// 3, while 8 tickets give all 5. A negative ticket count gives none. An id that is not a number is
// passed over, and no later arena takes its place.
std::vector<int> CUIPvpMemorialSweepPopup::FullSweep(const std::vector<std::string>& listed, int tickets) {
    std::vector<int> ids;
    const size_t count = size_t(std::clamp(tickets, 0, int(listed.size())));
    for (size_t i = 0; i < count; ++i)
        if (const auto id = ParseInt(listed[i])) ids.push_back(*id);
    return ids;
}

void CUIPvpMemorialSweepPopup::Show() {
    GetNode()->SetActive(true);
    m_Listed = SweepableIDs();
    m_ScrollView->Init();
    m_ScrollView->SetData(m_Listed, false, true);
    if (m_EmptyObject) m_EmptyObject->SetActive(m_Listed.empty());
    // The full sweep costs one ticket per arena, so the label shows the smaller of the two counts;
    // at 0 the button is disabled.
    const int most = std::min(MemorialTickets(), int(m_Listed.size()));
    m_TicketTotalCount->SetText(Format("-{0}", most));
    m_TotalSweepButton->SetInteractable(most > 0);
    UpdateRewardUI({});
}

// Works from the whole selection each time instead of adjusting the last totals, so nothing can
// drift as rows are toggled.
void CUIPvpMemorialSweepPopup::UpdateRewardUI(const std::vector<std::string>& selected) {
    MemorialReward total;
    for (const std::string& id : selected) {
        const MemorialReward one = MemorialReward::Of(ParseInt(id).value_or(0));
        total.Currency += one.Currency;
        total.Crystals += one.Crystals;
    }
    ShowMemorialCurrency(m_RewardText01, m_RewardText02, total.Currency);
    m_RewardText02->SetText(Format("+{0}", total.Crystals));
    const std::string cost = Format("-{0}", selected.size());
    // With 3 tickets and 4 arenas selected, "-4" is shown in the warning colour. The button stays
    // usable, because OnClickSkip then offers the ticket shop.
    m_TicketCount->SetText(MemorialTickets() < int(selected.size()) ? "<color=#fa5a2c>" + cost + "</color>" : cost);
    m_SweepButton->SetInteractable(!selected.empty());
}

void CUIPvpMemorialSweepPopup::OnClickSkip() {
    const std::vector<std::string> selected = m_ScrollView->GetUIDList();
    if (selected.empty()) return;
    if (MemorialTickets() < int(selected.size())) {
        // The callback given to the shop only refreshes the panel; the sweep itself takes another
        // click.
        if (const auto shop = CUIManager::Instance().GetUI<CUIBuyTicketPopup>())
            shop->Open(TICKET_TYPE::TICKET_PVP, Guard([this] { UpdateRewardUI(m_ScrollView->GetUIDList()); }));
        return;
    }
    std::vector<int> ids;
    for (const std::string& id : selected)
        if (const auto number = ParseInt(id)) ids.push_back(*number);
    if (const auto skip = m_PvpSkip) skip(ids);
}

void CUIPvpMemorialSweepPopup::OnClickAllUseTicket() {
    // The selection plays no part here. Tickets are counted again at the click, while the arenas
    // are those listed by the last Show.
    const std::vector<int> ids = FullSweep(m_Listed, MemorialTickets());
    if (ids.empty()) return;
    if (const auto skip = m_PvpSkip) skip(ids);
}

// The result

void CUIPvpMemorialResultItem::InitUI(int arenaID) {
    const auto match = CPVPManager::Instance().GetMatchData(std::to_string(arenaID), false);
    m_TitleText->SetText(MemorialName(match.Get(), arenaID));
    // The amounts come from the tables and the bonus rate at this moment, not from the server's
    // reply to the sweep.
    const MemorialReward reward = MemorialReward::Of(arenaID);
    m_Reward1->SetData(CUIDisplayItem::OfAsset(UI_ASSET_TYPE::CRISTAL_FREE, reward.Crystals));
    m_Reward2->SetData(CUIDisplayItem::OfAsset(UI_ASSET_TYPE::PVP, reward.Currency));
    // The card rests in its place until its entry plays.
    if (m_CTweenPosition) m_CTweenPosition->Stop(true);
}

void CUIPvpMemorialResultItem::PlayAnimation() {
    if (m_CTweenPosition) m_CTweenPosition->Play(true);
}

void CUIPvpMemorialResultItem::InitAnimation() {
    if (m_CTweenPosition) m_CTweenPosition->Stop(true);
}

// A row without a tween reports false, so the result animation goes on without waiting for it.
bool CUIPvpMemorialResultItem::IsPlayAnimation() const { return m_CTweenPosition && m_CTweenPosition->IsPlaying(); }

void CUIPvpMemorialResultPopup::Open(std::vector<int> ids) {
    GetNode()->SetActive(true);
    // An animation still running would move the same rows as the new one, so it is stopped first.
    m_Animation.Stop();
    m_Animation = Run(RewardAnimation(std::move(ids)));
}

namespace {

/// Lays the list out now, so that where the spacer stands can be read.
void LayOut(const Handle<Node>& content) {
    if (const auto rect = RectTransform::Of(content)) RebuildLayoutNow(rect);
}

// The middle of two opposite corners does not depend on the pivot, which differs between a rising
// row and the spacer.
Vec3 Centre(const RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace

// The ids are taken by value, since the routine reads them over many frames after its caller has
// returned.
Routine CUIPvpMemorialResultPopup::RewardAnimation(std::vector<int> ids) {
    const auto content = RectTransform::Of(m_Content);
    // Where the list rests while it is shorter than its view; the first sweep finds it there.
    if (!m_ContentRest) m_ContentRest = content->AnchoredPosition();
    // The foot of the list; a list shorter than its view keeps its head at the top.
    const auto toBottom = [this, content] {
        if (!m_ScrollRect) return;
        LayOut(m_Content);
        if (content->Height() > m_ScrollRect->ViewRect()->Height())
            return m_ScrollRect->SetVerticalNormalizedPosition(0);
        content->SetAnchoredPosition(*m_ContentRest);
    };

    // Rows made for an earlier sweep are kept; they are hidden here and shown again one by one as
    // the loop reaches them.
    for (const auto& row : m_cUIPvpMemorialResultScrollCellList) row->GetNode()->SetActive(false);
    m_None->SetActive(true);
    // The spacer stays last in the list, marking the place where the next row will land.
    m_None->SetAsLastSibling();
    if (m_ScrollRect) {
        m_ScrollRect->StopMovement();
        // Keeps the scroll view from pulling the content back while the code moves it; elastic
        // movement returns at the end.
        m_ScrollRect->Movement = ScrollMovement::Unrestricted;
    }
    toBottom();
    m_block->SetActive(true);
    m_AniamtionSkipText->SetActive(true);
    m_OKText->SetActive(false);
    m_CompletAnim->SetActive(false);
    m_ResultReward->SetActive(false);
    m_Skip = false;
    co_await NextFrame();

    // Waits for a tween of this animation; a skip ends it where it is.
    const auto skippable = [this](const Tween& tween) { return tween.KeepWaiting() && !m_Skip; };

    MemorialReward total;
    for (size_t i = 0; i < ids.size(); ++i) {
        // Rows are made only when the kept ones run out: with 3 from an earlier sweep and 5 ids,
        // new ones are made at i = 3 and i = 4.
        if (i == m_cUIPvpMemorialResultScrollCellList.size()) {
            const auto made =
                Instantiate(m_cUIPvpMemorialResultScrollCell, m_Content)->GetComponent<CUIPvpMemorialResultItem>();
            m_cUIPvpMemorialResultScrollCellList.push_back(made);
        }
        // This reference is held across waits, which works because the list grows only at the top
        // of the next pass.
        const auto& row = m_cUIPvpMemorialResultScrollCellList[i];
        const Handle<Node> node = row->GetNode();
        node->SetActive(true);
        const MemorialReward one = MemorialReward::Of(ids[i]);
        total.Currency += one.Currency;
        total.Crystals += one.Crystals;

        // After a skip the remaining rows go straight into the list without a wait; their rewards
        // have already been added above.
        if (m_Skip) {
            row->InitUI(ids[i]);
            node->SetParent(m_Content, false);
            node->SetAsLastSibling();
            toBottom();
            continue;
        }

        // The row comes up from the foot of the list on its own, then slides to where the spacer holds its place.
        LayOut(m_Content);
        const auto spacer = RectTransform::Of(m_None);
        const auto rect = RectTransform::Of(node);
        const Handle<Node> viewport = m_ScrollRect ? m_ScrollRect->ViewRect()->GetNode() : m_Content->Parent();
        const Vec2 size = spacer->Size();
        // Under the viewport the row is outside the list's content, so it can move freely while
        // the spacer holds its place.
        node->SetParent(viewport, false);
        rect->SetPivot({0.5f, 0});
        rect->Place({0.5f, 0}, {0.5f, 0}, {m_FirstPos.x, m_FirstPos.y}, size);
        row->InitUI(ids[i]);
        row->PlayAnimation();
        while (row->IsPlayAnimation() && !m_Skip) co_await NextFrame();
        if (m_Skip) {
            row->InitAnimation();
        } else {
            // Only its height changes: the row keeps the column it came up in.
            Vec3 end = node->Position();
            // Moves the row by the distance between the two centres: with the spacer's at 300, the
            // row's at 100 and the node at 40, the end is 240.
            end.y += Centre(*spacer).y - Centre(*rect).y;
            const Tween slide = Tweens::Move(node, end, 0.2f);
            while (skippable(slide)) co_await NextFrame();
            // Left alive, the slide would go on moving the row after it has joined the list.
            if (m_Skip) slide.Kill();
        }
        rect->SetPivot(spacer->Pivot());
        // The row goes to the end and the spacer is then moved behind it, so the row takes the
        // spacer's place and the spacer marks the next one.
        node->SetParent(m_Content, false);
        node->SetAsLastSibling();
        m_None->SetAsLastSibling();
        LayOut(m_Content);
        if (m_Skip) continue;
        co_await NextFrame();

        if (i + 1 == ids.size()) continue;
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Sweep_Complete_Loop");
        if (!m_ScrollRect) continue;
        const float overflow = content->Height() - m_ScrollRect->ViewRect()->Height();
        if (overflow <= 0) {
            toBottom();
            continue;
        }
        // The time depends on how far the list overhangs its view. With a view of 600 and a spacer
        // of 100, a content height of 750 scrolls for 0.18 seconds and one of 650 for 0.02.
        const float seconds = overflow > spacer->Height() ? 0.18f : 0.02f;
        const Tween scroll = Tweens::Property(m_ScrollRect, &ScrollRect::VerticalNormalizedPosition,
                                              &ScrollRect::SetVerticalNormalizedPosition, 0.0f, seconds);
        while (skippable(scroll)) co_await NextFrame();
        if (m_Skip) scroll.Kill();
    }

    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Sweep_Complete");
    if (m_ScrollRect) m_ScrollRect->Movement = ScrollMovement::Elastic;
    m_None->SetActive(false);
    m_block->SetActive(false);
    m_AniamtionSkipText->SetActive(false);
    m_OKText->SetActive(true);
    m_CompletAnim->SetActive(true);
    m_ResultReward->SetActive(true);
    m_Reward1->SetData(CUIDisplayItem::OfAsset(UI_ASSET_TYPE::CRISTAL_FREE, total.Crystals));
    m_Reward2->SetData(CUIDisplayItem::OfAsset(UI_ASSET_TYPE::PVP, total.Currency));
}

void CUIPvpMemorialResultPopup::OnClickClose() {
    m_Animation.Stop();
    GetNode()->SetActive(false);
    // Within the sweep popup the list comes back without the arenas just played; the arena's own popup closes.
    if (const auto page = GetComponentInParent<CUISweepPvp>(true)) return page->UpdatePvpMemorialUI();
    if (const auto popup = CUIManager::Instance().GetUI<CUIPvpMemorialPopup>()) popup->Close();
}

// The window

void CUIPvpMemorialPopup::OnAwake() {
    // The panel sends nothing itself: both of its sweep buttons reach the server only through this
    // action.
    m_CUIPvpMemorialSweepPopup->SetSkipAction(Guard([this](const std::vector<int>& ids) { PvPSkip(ids); }));
}

void CUIPvpMemorialPopup::OnOpen() {
    PopupWindow::OnOpen();
    // The result may still be showing from the last time, so it is hidden before the panel lists
    // the arenas afresh.
    m_CUIPvpMemorialResultPopup->GetNode()->SetActive(false);
    m_CUIPvpMemorialSweepPopup->Show();
}

void CUIPvpMemorialPopup::PvPSkip(const std::vector<int>& ids) { Run(CoSkip(ids)); }

Routine CUIPvpMemorialPopup::CoSkip(std::vector<int> ids) {
    CWebREQ_PVPSkipArena request;
    // Copied, not moved, because the result popup needs the same ids after the request.
    request.ArenaIDList = ids;
    // On failure the panel stays as it was, with its selection, and no result is shown.
    if (!co_await CNetwork::Request(request)) co_return;
    CUITopMenu::UpdateProperties();
    CPVPManager::Instance().IsInitialized = false;
    // The completion marks that SweepableIDs reads come from this manager, so its data is
    // requested again after a sweep. The routine does not wait for the callback before opening the
    // result; the callback reopens the arena's main window only if that is already open.
    CPVPManager::Instance().Initialize(true, [] {
        if (!CUIManager::Instance().IsOpen("CUIPvpMain")) return;
        if (const auto arena = CUIManager::Instance().GetUI<CUIPvpMain>()) arena->Open();
    });
    m_CUIPvpMemorialSweepPopup->GetNode()->SetActive(false);
    m_CUIPvpMemorialResultPopup->Open(std::move(ids));
}
