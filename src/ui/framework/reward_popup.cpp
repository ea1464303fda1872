/*
 * Shows the rewards a player has just received, with an animated reveal. Open resets the window,
 * fits it to the number of lines and starts a routine that locks the windows, waits for the
 * animation, brings in the lines and may show equipment being converted. ShowRewardEnd finishes
 * the reveal, whether it ran to its end or was skipped, and gives the lock back. Close during the
 * reveal only skips it; a later call closes the window, completes the result and runs the stored
 * action. The setters return the popup for chaining and belong after Open, which resets what they
 * set.
 */
#include "ui/framework/reward_popup.h"

#include "assets/sound_manager.h"
#include "data/items/item_tables.h"
#include "data/modes/home_base_tables.h"
#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "features/home_base/facility_manager.h"
#include "foundation/debug.h"
#include "foundation/system_string.h"
#include "foundation/text_setters.h"
#include "foundation/waits.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/controls/button.h"
#include "ui/display/reward_lines.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/item_reward_scroll_view.h"

#include <algorithm>

namespace {

// Seconds between the start of the conversion effect and the change of the items.
constexpr float ConversionDelay = 0.4f;

// The popup grows with its lines: one makes a small popup, more fill a row of five and then rows, and past two rows
// they scroll. It is never narrower than its title and buttons need, and the halo of a line's grade keeps a margin.
constexpr int MostLinesInRow = 5;
constexpr int MostRowsInView = 2;
constexpr float LeastWidth = 480;
// Replaces the fitted width once the detachment buttons are shown.
constexpr float DetachmentWidth = 800;
constexpr float SidePadding = 64;
// Added once to a whole row or column, not to each cell.
constexpr float HaloMargin = 16;

/// Both ways, since the column lays it out at the length it asks for.
void SetLength(const Handle<Node>& node, RectAxis axis, float length) {
    RectTransform::Of(node)->SetSize(axis, length);
    // The minimum is set along with the preferred length, so that a layout short of room does not
    // squeeze the node.
    const auto wishes = node->GetOrAddComponent<LayoutElement>();
    if (axis == RectAxis::Vertical) {
        wishes->SetPreferredHeight(length);
        wishes->SetMinHeight(length);
    } else {
        wishes->SetPreferredWidth(length);
        wishes->SetMinWidth(length);
    }
}

// An empty text also hides its node, and a later text brings it back.
void ShowText(const Handle<Text>& text, const std::string& words) {
    text->GetNode()->SetActive(!words.empty());
    CExtension::SetText(text, words);
}

// Without a stored option there is no conversion, the same as NONE.
ITEM_CONVERT_TYPE AutomaticConversion() {
    const auto& option = CPlayer::ItemInventory().ItemConvertOption;
    return option ? ITEM_CONVERT_TYPE(option->ConvertType) : ITEM_CONVERT_TYPE::NONE;
}

// Picks the lines that CoShowReward marks as changed. Lines that are not items, that carry a UID
// or whose item is unknown give false.
bool IsEquipmentWithoutUID(const CUIRewardInfo& line) {
    if (line.m_eType != UI_REWARD_ITEM_TYPE::UIT_ITEM || line.m_nItemUId != 0) return false;
    const Row<CItemTemplet> item = ItemTables::Instance().GetItemTemplet(line.m_nItemID);
    return item && item->ItemType == ITEM_TYPE::IT_EQUIP;
}

}  // namespace

Handle<CUIRewardPopup> CUIManager::OpenReward(RewardInfoList lines, bool isTouch) {
    const Handle<CUIRewardPopup> popup = GetUI<CUIRewardPopup>();
    return popup ? popup->Open(std::move(lines), isTouch) : nullptr;
}

Handle<CUIRewardPopup> CUIManager::OpenReward(Shared<CUIRewardInfo> line) { return OpenReward(RewardInfoList{line}); }

Handle<CUIRewardPopup> CUIManager::OpenRewardDelayedChangeReward(RewardInfoList lines, bool isTouch) {
    const Handle<CUIRewardPopup> popup = GetUI<CUIRewardPopup>();
    return popup ? popup->Open(std::move(lines), isTouch, true) : nullptr;
}

// Null lines and an empty list differ: null opens the window without starting the reveal routine,
// while an empty list still runs it.
CUIRewardPopup::Popup CUIRewardPopup::Open(std::optional<RewardInfoList> lines, bool isTouch, bool delayedItemChange) {
    // A reveal that still runs from the last opening gives way to this one.
    if (m_IsPlaying) ShowRewardEnd();

    m_RewardInfos = lines ? std::move(*lines) : RewardInfoList();
    // The result object is reused, so an answer from the last opening has to be cleared.
    m_WindowResultBool->Clear();
    m_strMessage.clear();
    CExtension::SetText(m_TitleText, GetML(CSystemString::SYS_RECEIVED_REWARD));
    ShowText(m_ItemDescText, {});
    m_DetachmentBtns->SetActive(false);
    m_TouchText->SetActive(false);

    // Must come before RefreshMessage, which joins this notice to the message.
    m_strRewardNotice = CUtilUI::GetRewardNotice(m_RewardInfos);
    RefreshMessage();

    m_bIsTouch = isTouch;
    m_DimButton->SetInteractable(isTouch);
    OpenUI();

    m_IsPlaying = true;
    m_RewardAnimator->SetEnabled(true);
    m_RewardAnimator->Play(m_HashRewardAnim, 0);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_PopUP_Reward_Open");

    m_ScrollView->GetNode()->SetActive(false);
    FitToLines(m_RewardInfos.size());
    if (!lines) return this;

    m_ScrollImage->SetRaycastTarget(true);
    // The new lengths from FitToLines are applied at once, so that the list is filled at this
    // opening's size and not the last one's.
    RebuildLayoutNow(RectTransform::Of(m_RewardAnimator->GetNode()));
    RebuildLayoutNow(RectTransform::Of(m_RewardInfoRoot));
    m_ScrollView->GetNode()->SetActive(true);
    m_ScrollView->SetData(m_RewardInfos, false, true);
    m_ScrollView->SetLayoutGroupAnchorMiddle();
    // Filled but hidden again: CoShowReward shows the list once the opening animation is over.
    m_ScrollView->GetNode()->SetActive(false);

    // Kept so that ShowRewardEnd can stop the routine when the player skips.
    m_CoShowReward = Run(CoShowReward(delayedItemChange));
    return this;
}

// With cells of 100 and gaps of 10, 7 lines make 5 columns and 2 rows. The width is 500 + 40 + 16
// + 64 = 620 and the height 200 + 10 + 16 = 226. One line would need only 180, so the least width
// of 480 applies.
void CUIRewardPopup::FitToLines(size_t count) {
    const float cell = m_ScrollView->defaultCellSize().x;
    const float gap = m_ScrollView->spacing();
    const auto span = [&](size_t lines) {
        // Zero lines are handled apart because `lines - 1` is unsigned and would wrap to a huge
        // number.
        return lines == 0 ? 0 : float(lines) * cell + float(lines - 1) * gap + HaloMargin;
    };
    const size_t columns = std::min<size_t>(count, MostLinesInRow);
    // Rounds up, then caps: 12 lines give (12 + 4) / 5 = 3 rows, of which 2 are in view.
    const size_t rows = std::min<size_t>((count + MostLinesInRow - 1) / MostLinesInRow, MostRowsInView);
    SetLength(m_RewardAnimator->GetNode(), RectAxis::Horizontal, std::max(LeastWidth, span(columns) + SidePadding));
    SetLength(m_RewardInfoRoot, RectAxis::Vertical, span(rows));
    SetLength(m_ScrollView->GetNode(), RectAxis::Vertical, span(rows));
}

Routine CUIRewardPopup::CoShowReward(bool delayedItemChange) {
    // Every window waits for the reveal, this one too.
    m_WindowsLocked = true;
    // The flag is set before the lock and the refresh, since Interactable reads it to hold back
    // this popup's touches.
    CUIManager::Instance().LockWindows(true);
    RefreshBlocks();
    co_await CExtension::WaitForAnimatorCompletion(m_RewardAnimator);

    m_ScrollView->GetNode()->SetActive(true);
    co_await m_ScrollView->TweenItem();
    m_ScrollImage->SetRaycastTarget(m_ScrollContent->Width() > m_ScrollViewPort->Width());

    const ITEM_CONVERT_TYPE conversion = AutomaticConversion();
    // Needs both the caller's request and a conversion chosen by the player. The lines are marked
    // first, then the effect plays, and only after the delay do the items change.
    if (delayedItemChange && conversion != ITEM_CONVERT_TYPE::NONE) {
        for (const Shared<CUIRewardInfo>& line : m_RewardInfos)
            if (IsEquipmentWithoutUID(*line)) line->m_bChangeReward = true;
        m_ScrollView->ChangeItemShowEffect(conversion);
        co_await WaitSeconds(ConversionDelay);
        m_ScrollView->ChangeItemImmediately();
    }
    ShowRewardEnd();
}

// Reached from the end of the routine, from Skip and from an Open that interrupts a running
// reveal.
void CUIRewardPopup::ShowRewardEnd() {
    // Cleared first, because the Close below would otherwise go to Skip, which calls this method
    // again.
    m_IsPlaying = false;
    // The exchange gives the lock back once only. A second call, or one where the routine never
    // locked, leaves the shared count alone.
    if (std::exchange(m_WindowsLocked, false)) {
        CUIManager::Instance().LockWindows(false);
        RefreshBlocks();
    }
    m_TouchText->SetActive(m_bIsTouch);
    m_CoShowReward.Stop();
    // In a repeat battle the popup goes by itself, once revealed.
    if (CRepeatBattleManager::IsRepeatBattle && !CRepeatBattleManager::IsRepeatBattleEndCall) Close();
}

// The reveal holds this popup's touches by itself. Its lock count is shared with every window that locks them all:
// one that locked them before the popup opened and gives them back while it reveals takes the popup's lock along, and
// a touch that should have waited for the lines would only skip them.
void CUIRewardPopup::Interactable(bool interactable) { CUIWindow::Interactable(interactable && !m_WindowsLocked); }

// Ending the reveal first stops the routine, so it cannot go on animating the lines that are shown
// in full here.
void CUIRewardPopup::Skip() {
    ShowRewardEnd();
    m_RewardAnimator->Play(m_HashRewardAnim, 1);
    if (m_RewardInfos.empty()) return;
    m_ScrollView->GetNode()->SetActive(true);
    m_ScrollView->Skip();
}

void CUIRewardPopup::Close() {
    if (m_IsPlaying) return Skip();
    // A popup that is already closed does not complete its result or run its action a second time.
    if (!IsOpen) return;

    CExtension::SetText(m_TitleText, "");
    m_strMessage.clear();
    m_strRewardNotice.clear();
    CExtension::SetText(m_MessageText, "");
    CExtension::SetText(m_ItemDescText, "");
    m_WindowResultBool->Done();
    CloseUI();
    // Taken out before the call, so it runs once, and an action that opens this popup again can
    // set a new one without losing it.
    if (const auto action = std::exchange(m_ActionClose, nullptr)) action();
}

CUIRewardPopup::Popup CUIRewardPopup::SetTitle(Wording title) {
    ShowText(m_TitleText, title.Words);
    return this;
}

CUIRewardPopup::Popup CUIRewardPopup::SetMessage(Wording message) {
    m_strMessage = std::move(message.Words);
    RefreshMessage();
    return this;
}

// Shows the node even for an empty description, unlike ShowText.
CUIRewardPopup::Popup CUIRewardPopup::SetItemDesc(Wording description) {
    m_ItemDescText->GetNode()->SetActive(true);
    CExtension::SetText(m_ItemDescText, description.Words);
    return this;
}

// The line break is added only between two texts: "A" and "B" give "A\nB", one alone stays as it
// is, and two empty ones hide the text.
void CUIRewardPopup::RefreshMessage() {
    std::string message = m_strMessage;
    if (!message.empty() && !m_strRewardNotice.empty()) message += "\n";
    ShowText(m_MessageText, message + m_strRewardNotice);
}

// Sums the ticket cost of the given ids, so costs of 10 and 15 show as "-25". Unknown ids are
// skipped, and the first known one gives the title.
CUIRewardPopup::Popup CUIRewardPopup::SetDetachment(const std::vector<int>& detachmentIds) {
    m_nNeedTicket = 0;
    bool titled = false;
    for (const int id : detachmentIds) {
        const Row<CDetachmentTemplet> dispatch = HomeBaseTables::Instance().GetDetachmentTemplet(id);
        if (!dispatch) continue;
        m_nNeedTicket += dispatch->RequireValue;
        if (!std::exchange(titled, true)) m_TitleText->SetText(dispatch->Name());
    }
    if (!detachmentIds.empty()) {
        m_DetachmentBtns->SetActive(true);
        // Overrides the width from FitToLines, so a call before Open would be undone by it.
        SetLength(m_RewardAnimator->GetNode(), RectAxis::Horizontal, DetachmentWidth);
    }
    m_TicketText->SetText(Format("-{0}", m_nNeedTicket));
    m_EnableUpgradeRedDot->SetActive(CFacilityManager::Instance().IsEnableUpgrade());
    return this;
}

// Held until the popup really closes; skipping the reveal does not run it.
CUIRewardPopup::Popup CUIRewardPopup::OnComplete(std::function<void()> action) {
    m_ActionClose = std::move(action);
    return this;
}

CUIRewardPopup::Popup CUIRewardPopup::OnRedetachment(std::function<void()> action) {
    m_RedetachmentAction = std::move(action);
    return this;
}

CUIRewardPopup::Popup CUIRewardPopup::SetReward(const RewardInfoList& lines) {
    if (lines.empty()) CDebug::LogWarning("rewardInfos is empty");
    return this;
}

// Hands out the popup's one shared result, cleared. Ask for it before the player can answer, since
// clearing drops an answer already given.
Shared<WindowResult<bool>> CUIRewardPopup::RewardResult() {
    m_WindowResultBool->Clear();
    return m_WindowResultBool;
}

void CUIRewardPopup::OnClickRedetachment() {
    // With too few tickets the purchase popup opens and this one stays, its result still open.
    // Exactly the needed number is enough.
    if (CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA) < m_nNeedTicket)
        return CUIManager::Instance().GetUI<CUIBuyTicketPopup>()->Open(TICKET_TYPE::TICKET_STAMINA);
    // Set before Close, which completes the result with this value.
    m_WindowResultBool->Value = true;
    Close();
}

void CUIRewardPopup::OnClickMoveAgit() {
    // Already at the base: the popup stays, so that the player can still send the parties out again.
    if (const Handle<CUIWindow> current = CUIManager::Instance().GetCurrentUsedTopMenuWindow();
        current && current->Name() == "CUIFacilityMain")
        return;
    // Also reached when there is no current top menu window, since the check above needs one.
    CUIManager::MoveWindow(MENU_STATE::FACILITY);
    Close();
}
