/*
 * Turns a selection of heroes into a list of surplus pieces with a price, and sends that list to
 * the server once the player agrees. Changes to the selection end in Refresh, which works out
 * TransformDic and the price from the inventory again and redraws the panel. The requests are
 * built from TransformDic, so they carry what was last listed. Up to m_nMaxCount heroes go in one
 * request and more go in parts; both ways show their result through ShowExchanged.
 */
#include "ui/character/piece_transform.h"

#include "base/format.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/display_item.h"
#include "ui/display/growth_checks.h"
#include "ui/display/reward_lines.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/display_item_scroll_view.h"

#include <algorithm>

namespace {

Row<CPieceTransformTemplet> ExchangeRateOf(const CCharacterData& character) {
    return ItemTables::Instance().GetPieceTransformTempletStarData(character.BasicStar(),
                                                                   CExtension::IsDemiuege(character.Race()));
}

}  // namespace

Shared<WindowResult<void>> CUIPieceTransform::Open(std::function<void()> endAction) {
    // The tap handler is set once and looks up m_OnClickRemoveChar at each tap, so the owner can
    // set or replace that callback later.
    if (!m_bInit) {
        m_ScrollView->OnClickAction = Guard([this](const Shared<CUIDisplayItem>& item) {
            if (item && m_OnClickRemoveChar) m_OnClickRemoveChar(item->m_nTempletID);
        });
        m_bInit = true;
    }
    TransformDic.clear();
    m_TransformEndAction = std::move(endAction);
    GetNode()->SetActive(true);
    // Whoever waits on the result of an earlier opening is released before a new result takes its
    // place.
    m_WindowResult->Done();
    m_WindowResult = MakeShared<WindowResult<void>>();
    if (const auto parent = RectTransform::Of(m_ScrollView->GetNode()->Parent())) RebuildLayoutNow(parent);
    ClearSelectChars();
    return m_WindowResult;
}

void CUIPieceTransform::Close() {
    // A copy is called, so the function stays alive even if the call replaces the member. It runs
    // first, while the panel is still active and TransformDic still holds the exchange.
    if (const auto endAction = m_TransformEndAction) endAction();
    m_ScrollView->Release();
    m_WindowResult->Done();
    TransformDic.clear();
    GetNode()->SetActive(false);
}

void CUIPieceTransform::ClearSelectChars() {
    m_UIDList.clear();
    Refresh();
}

bool CUIPieceTransform::SelectChar(int64_t uid) {
    if (uid == 0) return false;
    // The insertion tells whether the UID was new; one that was already there is taken out
    // instead, so a second tap undoes the first.
    const bool added = m_UIDList.insert(uid).second;
    if (!added) m_UIDList.erase(uid);
    Refresh();
    return added;
}

void CUIPieceTransform::SelectChars(const std::set<int64_t>& uids) {
    // The set hands its UIDs over in rising order, so after this call the exchange list follows
    // that order and not the order of tapping.
    m_UIDList = OrderedSet<int64_t>(uids.begin(), uids.end());
    Refresh();
}

CUIPieceTransform::Exchange CUIPieceTransform::CalculateTransform(const OrderedSet<int64_t>& uids) {
    Exchange exchange;
    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    for (const int64_t uid : uids) {
        const Shared<CCharacterData> character = inventory.GetCharacter(uid);
        if (!character || !character->Templet) continue;
        const auto pieces = inventory.GetPieceData(character->ID());
        // Pieces are counted by CharID, so a second copy of the same hero adds nothing: its stack
        // was already counted with the first copy.
        if (!pieces || pieces->CharID == 0 || exchange.Pieces.contains(pieces->CharID)) continue;
        if (!CUtilUI::IsTransformAble(pieces->CharID)) continue;
        const auto rate = ExchangeRateOf(*character);
        // A rate below one piece would divide by nothing: such a row exchanges nothing.
        if (!rate || rate->NeedPiece < 1) continue;
        // With 47 pieces held, 10 needed and a reward of 3, this makes 4 units: 40 pieces go, 7
        // stay and the price grows by 12. The whole division has to come first, or the remainder
        // would be paid for too.
        const int units = pieces->Quantity / rate->NeedPiece;
        exchange.Pieces[pieces->CharID] = {pieces->CharID, units * rate->NeedPiece};
        exchange.Price += int64_t(units) * rate->RewardValue;
    }
    return exchange;
}

void CUIPieceTransform::Refresh() {
    m_DisplayCharList.clear();
    TransformDic.clear();
    m_nPrice = 0;
    m_TransformButton->SetInteractable(!m_UIDList.empty());
    if (!m_UIDList.empty()) {
        Exchange exchange = CalculateTransform(m_UIDList);
        TransformDic = std::move(exchange.Pieces);
        m_nPrice = exchange.Price;
        for (const auto& [id, piece] : TransformDic) {
            const auto item = CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, id, piece.Quantity);
            item->m_bCharacterPiece = true;
            m_DisplayCharList.push_back(item);
        }
    }
    m_PriceText->SetText(Format("{0:N0}", m_nPrice));
    m_ScrollView->SetData(m_DisplayCharList);
}

void CUIPieceTransform::OnClickTransform() {
    // Asked even when no hero qualifies: the price says 0, and a yes sends nothing.
    CUIMessageBox::QuestionMessage(GetML("SYS_CHANGE_PIECE_TITLE"), GetML("SYS_CHANGE_PIECE_CONFIRM"))
        ->SetOnlyPrice(ASSET_TYPE::AT_MEMORY_STAR, m_nPrice)
        ->SetButton(Guard([this](bool confirmed) {
            if (confirmed) Run(RequestPieceExchange());
        }));
}

Routine CUIPieceTransform::RequestPieceExchange() {
    if (TransformDic.empty()) co_return;
    // Ten heroes still fit in one request; an eleventh brings the split.
    if (std::ssize(TransformDic) > m_nMaxCount) {
        co_await RequestPieceExchangeSplit();
        co_return;
    }
    CWebREQ_CharacterPieceTransform request;
    for (const auto& [id, piece] : TransformDic) request.PieceList.push_back(piece);
    CUIManager::Instance().Indicator(true);
    const auto answer = co_await CNetwork::Request(std::move(request));
    // A failed answer has been told by the connection; the indicator goes either way and the panel stays as it was.
    if (answer) ShowExchanged(answer->ResultInfoList);
    CUIManager::Instance().Indicator(false);
}

Routine CUIPieceTransform::RequestPieceExchangeSplit() {
    // The parts are cut from a copy, because Close can clear TransformDic and Refresh can rebuild
    // it while an answer is awaited.
    std::vector<WSCharacterPieceData> pending;
    for (const auto& [id, piece] : TransformDic) pending.push_back(piece);

    // Many heroes go in parts. A part that fails stops the rest (the player has been told why), and what the parts
    // before it brought is still shown and kept.
    CUIManager::Instance().Indicator(true);
    RewardInfoList rewards;
    for (size_t from = 0; from < pending.size(); from += size_t(m_nMaxCount)) {
        CWebREQ_CharacterPieceTransform request;
        // With 23 entries the parts run from 0 to 10, 10 to 20 and 20 to 23, the end not included;
        // the minimum keeps the last part inside the list.
        const size_t to = std::min(pending.size(), from + size_t(m_nMaxCount));
        request.PieceList.assign(pending.begin() + std::ptrdiff_t(from), pending.begin() + std::ptrdiff_t(to));
        const auto answer = co_await CNetwork::Request(std::move(request));
        if (!answer) break;
        CUtilUI::CombineRewardInfo(answer->ResultInfoList, rewards);
    }
    // When the very first part fails the rewards are empty: no popup opens, but the panel, the
    // roster and the top bar are still refreshed.
    ShowExchanged(rewards);
    CUIManager::Instance().Indicator(false);
}

void CUIPieceTransform::ShowExchanged(const RewardInfoList& rewards) {
    // The panel and the top bar count the trade at once, under the popup that shows it.
    if (!rewards.empty()) CUIManager::Instance().OpenReward(rewards);
    // The selection is kept, so the same heroes are counted again from what the inventory now
    // holds.
    Refresh();
    if (m_OnRefresh) m_OnRefresh(false);
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
}
