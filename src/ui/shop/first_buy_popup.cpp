/*
 * Shows the first-purchase reward popup, fills its slots from one mission task's reward and claims
 * that reward over the network. The same task decides what OnOpen shows: the claim button when the
 * reward can be taken, otherwise the quiet-week choice and perhaps the shop button. The week is
 * stored in the preferences as a text date, and the toggle object's active state carries the
 * player's choice to OnClose, which writes it. Claiming, cancelling and toggling leave through
 * PlayClose, while moving to the shop closes at once.
 */
#include "ui/shop/first_buy_popup.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "engine/io/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/model/shop_manager.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <utility>

namespace {

constexpr std::string_view GeneralShopWindow = "CUIGeneralShop";
constexpr std::string_view QuietUntilFormat = "yyyy-MM-ddTHH:mm:ss.fffZ";
constexpr int QuietDays = 7;

Shared<CMissionTaskData> FirstBuyTask() {
    return CMissionManager::Instance().GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_NONE,
                                                          CUIFirstBuyPopup::MISSION_TASK_ID);
}

}  // namespace

bool CUIFirstBuyPopup::CanFristBuyReward() {
    if (!CShopManager::IsShopUnLock(GeneralShopWindow, false)) return false;
    const auto task = FirstBuyTask();
    return task && task->CanGetReward();
}

bool CUIFirstBuyPopup::IsGetReward() {
    const auto task = FirstBuyTask();
    return task && task->IsGetReward();
}

std::string CUIFirstBuyPopup::ShownKey() { return Format("ShowFirstBuy_{0}", CPlayer::UserUID()); }

std::string CUIFirstBuyPopup::QuietUntilKey() { return Format("ShowFirstBuy2_{0}", CPlayer::UserUID()); }

// An empty or unreadable entry and an end before `now` all give nothing; an end equal to `now`
// still counts as running.
std::optional<DateTime> CUIFirstBuyPopup::QuietUntil(DateTime now) {
    const std::string stored = Preferences().GetString(QuietUntilKey());
    if (stored.empty()) return std::nullopt;
    const auto until = DateTime::ParseExact(stored, QuietUntilFormat);
    if (!until || *until < now) return std::nullopt;
    return until;
}

bool CUIFirstBuyPopup::IsRewardShown() const { return m_RewardButton->GetNode()->IsActive(); }

bool CUIFirstBuyPopup::IsShopShown() const { return m_CashShopButton->GetNode()->IsActive(); }

bool CUIFirstBuyPopup::IsDontShowShown() const { return m_DontShowForAWeekObj->IsActive(); }

void CUIFirstBuyPopup::OnOpen() {
    m_bClaiming = false;
    m_TweenGroupPlayer->Play("Open");
    Preferences().SetInt(ShownKey(), 1);
    // OnClose returns this texture and clears the image, so the next opening loads it again.
    if (!m_BannerImage->GetTexture()) {
        m_BannerImage->SetTexture(
            CResourceManager::Instance()->GetTexture(BundleNames::Tex_ShopPackage, BANNER_IMG_NAME));
    }

    // Without the task there is nothing to take: the popup still points the way to the shop.
    const auto task = FirstBuyTask();
    const DisplayItemList items =
        task ? CUtilUI::GetDisplayItemListFromRewardID(task->Templet->RewardID) : DisplayItemList();
    // With three thumbnails and two items the third slot is hidden. The name list may be shorter
    // than the thumbnails, hence its own bounds checks.
    for (size_t slot = 0; slot < m_ItemThumbnails.size(); ++slot) {
        const bool shown = slot < items.size();
        m_ItemThumbnails[slot]->GetNode()->SetActive(shown);
        if (slot < m_ItemNameTexts.size()) m_ItemNameTexts[slot]->GetNode()->SetActive(shown);
        if (!shown) continue;
        m_ItemThumbnails[slot]->SetData(items[slot]);
        if (slot < m_ItemNameTexts.size())
            m_ItemNameTexts[slot]->SetText(Format("{0} x{1}", items[slot]->DisplayNameStr(), items[slot]->m_nCount));
    }

    const bool canTake = task && task->CanGetReward();
    m_RewardButton->GetNode()->SetActive(canTake);
    // The way to the shop is left out when the shop is already open behind the popup.
    m_CashShopButton->GetNode()->SetActive(!canTake && !CUIManager::Instance().IsOpen(GeneralShopWindow));

    m_DontShowForAWeekObj->SetActive(false);
    if (canTake) return;
    m_DontShowForAWeekObj->SetActive(true);
    m_DontShowForAWeekToggleObj->SetActive(QuietUntil(CPlayer::ServerTime_RealTime()).has_value());
}

void CUIFirstBuyPopup::OnClose() {
    m_Result->Done();
    if (const auto texture = m_BannerImage->GetTexture()) {
        CResourceManager::Instance()->ReturnTexture(texture);
        m_BannerImage->SetTexture(nullptr);
    }
    // An empty entry reads as no quiet week, so switching the toggle off ends a running one.
    if (!m_DontShowForAWeekToggleObj->IsActive()) {
        Preferences().SetString(QuietUntilKey(), "");
        return;
    }
    // A week already running is not stretched by closing the popup again.
    const DateTime now = CPlayer::ServerTime_RealTime();
    // A week ending on the 8th still ends on the 8th when the popup is closed again on the 3rd.
    if (QuietUntil(now)) return;
    Preferences().SetString(QuietUntilKey(), now.AddDays(QuietDays).ToString(QuietUntilFormat));
}

void CUIFirstBuyPopup::OnClickReward() {
    // The flag is set and tested in one step, so a second tap sends no second request. A failed
    // request clears it to allow another try.
    if (std::exchange(m_bClaiming, true)) return;
    Run(CoReward());
}

Routine CUIFirstBuyPopup::CoReward() {
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_NONE;
    request.TaskIDList = {MISSION_TASK_ID};
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        m_bClaiming = false;
        co_return;
    }

    co_await CUIManager::Instance().OpenReward(answer->ResultInfoList, true)->Result();
    if (const Handle<CUITopMenu> bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
    CUIManager::Instance().Notify(IEventType::UI_FIRSTBUY, {true});
    PlayClose();
}

void CUIFirstBuyPopup::OnClickMoveShop() {
    CloseUI();
    // Cleared before the move, because the shop's UpdateFirstBuyUI reads it and would offer this
    // popup again.
    CPlayer::IsOpenFirstBuyPopup = false;
    CUIManager::MoveWindow(MENU_STATE::SHOP);
}

void CUIFirstBuyPopup::OnClickDontShowForAWeekObj() {
    // The flip has to come before closing, since OnClose reads the toggle's state.
    m_DontShowForAWeekToggleObj->SetActive(!m_DontShowForAWeekToggleObj->IsActive());
    PlayClose();
}

void CUIFirstBuyPopup::OnClickCancel() { PlayClose(); }

void CUIFirstBuyPopup::PlayClose() {
    // Without a close tween there is no completion to wait for, so the window closes directly.
    if (const auto close = m_TweenGroupPlayer->Play("Close")) {
        close->OnComplete(Guard([this] { CloseUI(); }));
    } else {
        CloseUI();
    }
}
