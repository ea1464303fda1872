/*
 * Shows what the aether changer has piled up and lets the player collect it, look into the item
 * slot's bonuses or take the day's special reward. The changer in the facility manager holds the
 * state; the window reads it afresh whenever it draws and keeps just display lists and the slot
 * that drives the clock. While the window is open, one routine rewrites the progress text each
 * frame and reloads the item slot when its data is due. Collecting and the special reward both
 * send a request, hand the answer's lines to the shared reward popup and redraw from the changer.
 * The two sub-popups live inside the window and take the back step before it does.
 */
#include "ui/home_base/aether_window.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/home_base/aether_changer.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/messages/facility_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/agit_scene.h"
#include "scenes/scene_manager.h"
#include "ui/controls/button.h"
#include "ui/display/description_texts.h"
#include "ui/display/display_lists.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/display_item_scroll_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

using AETHER_REWARD_TYPE = CFacilityManager::AETHER_REWARD_TYPE;
using enum AETHER_REWARD_TYPE;

// The order here is the order in which goods appear in the piled-up list and in the special
// reward's list.
constexpr AETHER_REWARD_TYPE AllSlots[] = {AETHER,        POINT,           GOLD,         CHAR_LEVEL,
                                           EQUIP_ENCHANT, EQUIP_TRANSCEND, CHAR_PRESENT, ITEM};
/// A reload of the changer that did not come through is tried again only after this long.
constexpr double ReloadBackOffSeconds = 10;

CFacilityManager::CAetherChanger& Changer() { return CFacilityManager::AetherChanger(); }

// A slot that the changer has no data for counts as closed, and below as holding nothing.
bool IsSlotOpen(AETHER_REWARD_TYPE type) {
    const auto slot = Changer().GetAetherRewardData(type);
    return slot && slot->IsOpen();
}

int RewardCountOf(AETHER_REWARD_TYPE type) {
    const auto slot = Changer().GetAetherRewardData(type);
    return slot ? slot->RewardCount() : 0;
}

bool TakenToday() { return Changer().AetherData.m_BuySpecialRewardCount > 0; }

/// Opens the reward popup on the answer's lines; once it is closed the new currencies show and `then` runs.
Routine CoShowRewards(RewardInfoList lines, std::function<void()> then) {
    // An answer without lines ends here: no popup opens, the top menu is not refreshed and `then`
    // does not run.
    if (lines.empty()) co_return;
    const Handle<CUIRewardPopup> popup = CUIManager::Instance().OpenReward(std::move(lines));
    // If no popup could be opened there is nothing to wait for, and the currencies and `then`
    // follow at once.
    if (popup) co_await popup->SetTitle(GetML("SYS_REWARD_ITEM"))->RewardResult();
    CUIManager::Instance().UpdateTopMenuProperty();
    if (then) then();
}

}  // namespace

// The item slot's bonus rows

void CUIAetherChangerAddReward::Open(const DisplayItemList& items) {
    m_ViewRewardItems.clear();
    // Null entries and those with a count of zero are left out, so the list may be shorter than
    // the one passed in.
    for (const auto& item : items)
        if (item && item->m_nCount > 0) m_ViewRewardItems.push_back(item);
    m_RewardItemCount = int(m_ViewRewardItems.size());
    GetNode()->SetActive(true);
    m_ScrollView->SetData(m_ViewRewardItems, false, true);

    // Read anew from the reward ID rather than taken from `items`, whose counts are already
    // multiplied by what has piled up; the rows need the amounts of a single hour.
    const DisplayItemList base = CUtilUI::GetDisplayItemListFromRewardID(Changer().GetRewardID(ITEM));
    SetBonusRow(AETHER_ADD_REWARD_TYPE::EVENT_COIN, base);
    SetBonusRow(AETHER_ADD_REWARD_TYPE::EFFECTION, base);
}

void CUIAetherChangerAddReward::SetBonusRow(AETHER_ADD_REWARD_TYPE row, const DisplayItemList& base) {
    const auto index = size_t(row);
    if (index >= m_AetherRewardInfos.size()) return;
    const Handle<CUIAetherHourRewardInfo>& info = m_AetherRewardInfos[index];
    const auto matches = [row](const Shared<CUIDisplayItem>& item) {
        const int kind = int(item->m_eRewardItemType);
        if (row == AETHER_ADD_REWARD_TYPE::EFFECTION)
            return item->m_eRewardItemType == UI_REWARD_ITEM_TYPE::UIT_EFFECTION;
        // Relies on the six coin kinds having consecutive values, as does the choice of picture
        // below.
        return kind >= int(UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN1) && kind <= int(UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN6);
    };
    // The null test comes first because `matches` dereferences the entry.
    const auto found = std::ranges::find_if(base, [&](const auto& item) { return item && matches(item); });
    if (found == base.end()) {
        // Without a matching entry the two rows differ: the EFFECTION row stays visible at "0/1h",
        // while the coin row is hidden, as there may be no event coin to show.
        info->GetNode()->SetActive(row == AETHER_ADD_REWARD_TYPE::EFFECTION);
        return info->m_RewardTimeText->SetText("0/1h");
    }
    info->GetNode()->SetActive(true);
    const CUIDisplayItem& item = **found;
    // The increase is added to the entry's own count, as `DisplayItems` does: a count of 3 with an
    // increase of 2 reads "5/1h" while the slot is open.
    const float perHour = float(item.m_nCount + Changer().GetRewardIncreaseCount(ITEM));
    info->m_RewardTimeText->SetText(IsSlotOpen(ITEM) ? Format("{0:0.##}/1h", perHour) : std::string("0/1h"));
    if (item.m_eRewardItemType == UI_REWARD_ITEM_TYPE::UIT_ITEM) return;
    // The top bar's pictures of the six event coins, in the order of their kinds.
    static constexpr std::array<std::string_view, 6> CoinSprites = {
        "CM_TopMenu_Event_Coin_01", "CM_TopMenu_Event_Coin_02", "CM_TopMenu_Event_Coin_03",
        "CM_TopMenu_Event_Coin_04", "CM_TopMenu_Event_Coin_05", "CM_TopMenu_Event_Coin_06"};
    // The distance from the first coin kind is the index: UIT_EVENT_COIN3 gives 2 and so
    // "CM_TopMenu_Event_Coin_03". For the EFFECTION row the value means nothing and is not used.
    const auto coin = size_t(int(item.m_eRewardItemType) - int(UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN1));
    const std::string sprite = row == AETHER_ADD_REWARD_TYPE::EFFECTION ? std::string("CM_TopMenu_CustomCraft")
                                                                        : std::string(CoinSprites[coin]);
    info->m_RewardIcon->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, sprite));
}

// The special reward

void CUIAetherChangerSpecialReward::Open(const DisplayItemList& items, std::function<void()> take) {
    m_Action = std::move(take);
    // The price is read once, when the popup opens. It decides which of the two buttons shows, and
    // the purchase question uses the same figure.
    m_Price = Changer().BuyPriceSpecialReward();
    GetNode()->SetActive(true);
    m_ScrollView->SetData(items, false, true);
    const int hours = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::SPECIAL_REWARD_TIME);
    m_RemainBuyCount->SetText(GetML("SYS_DAILY_SPECIAL_REWARD_COUNT_00", Changer().RemainBuyCount()));
    m_BuyPrice->SetText(Format("{0:N0}", m_Price));
    m_DescText->SetText(GetML("SYS_DAILY_SPECIAL_REWARD_DESC_01", hours));
    m_BuyButton->GetNode()->SetActive(m_Price != 0);
    m_FreeButton->GetNode()->SetActive(m_Price == 0);
}

void CUIAetherChangerSpecialReward::OnClickBuy() {
    // A copy, so the message box's callback keeps its own action even if the popup is opened again
    // with another one meanwhile.
    const auto take = m_Action;
    if (!take) return;
    // The visible button tells the two cases apart: a free take goes ahead at once, without a
    // question or a crystal check.
    if (m_FreeButton->GetNode()->IsActive()) return take();
    const int price = m_Price;
    const auto box = CUIMessageBox::QuestionMessage(GetML("SYS_DAILY_SPECIAL_REWARD"),
                                                    CUtilUI::GetUseCristalDesc(price, GetML("SYS_PRODUCT_BUY_MSG")));
    if (!box) return;
    box->DimBlock()->SetButton([take, price](bool yes) {
        if (!yes) return;
        // The balance is checked on the answer, not when the question is put, because it may
        // change while the box is open.
        if (!CPlayer::IsEnoughCrystal(price))
            return void(CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET")));
        take();
    });
}

// The window

TextHash CUIAetherChanger::GetWindowNameID() {
    return CSystemString::FACILITY_CATEGORY_NAMES[FACILITY_CATEGORY_TYPE::FCT_AETHER];
}

void CUIAetherChanger::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_FACILITY};
}

void CUIAetherChanger::Open(std::function<void()> onClose) {
    // A sub-popup left open from the last visit would otherwise come up together with the window.
    m_CUIAetherChangerSpecialReward->Close();
    m_CUIAetherChangerAddReward->Close();
    // In the lobby it is a popup in the middle; in the home base it stands in a corner beside its facility.
    const bool lobby = CSceneManager::Instance().CurrentScene == SCENE_TYPE::LOBBY;
    // Set before `OpenUI`, and read again by `OnClickClose` to choose between closing and going
    // back.
    m_eType = lobby ? WINDOW_TYPE::WT_NOTIFICATION : WINDOW_TYPE::WT_WINDOW;
    // Anchors and pivot share one point. (1, 0) is the bottom right corner, so the offset (-26,
    // 26) leaves a gap of 26 units to the right edge and to the bottom.
    const Vec2 corner = lobby ? Vec2(0.5f, 0.5f) : Vec2(1, 0);
    m_Popup->SetAnchors(corner, corner);
    m_Popup->SetPivot(corner);
    m_Popup->SetAnchoredPosition(lobby ? Vec2(0, 0) : Vec2(-26, 26));
    m_AgitButton->SetActive(!lobby);
    m_dim->SetActive(lobby);
    m_Result = std::move(onClose);
    OpenUI();
}

void CUIAetherChanger::OnOpen() {
    if (const Handle<CAgitScene> scene = CAgitScene::Instance())
        scene->SetFacilityCam(FACILITY_CATEGORY_TYPE::FCT_AETHER, true);
    // Zero lets the first reload go ahead at once, whatever back-off an earlier visit left behind.
    m_NextReload = 0;
    SetPage();
}

void CUIAetherChanger::OnClose() {
    // The routine loops without an end of its own, so closing has to stop it.
    m_CoCheckReward.Stop();
    // The callback is moved out and the member emptied before the call, so a callback that opens
    // the window again can set a new one without losing it.
    const auto result = std::move(m_Result);
    m_Result = nullptr;
    if (result) result();
}

// Closes at most one popup per call, the special reward first. True means that the back step has
// been used up.
bool CUIAetherChanger::CloseSubPopup() {
    if (m_CUIAetherChangerSpecialReward->IsOpen()) {
        m_CUIAetherChangerSpecialReward->Close();
        return true;
    }
    if (m_CUIAetherChangerAddReward->IsOpen()) {
        m_CUIAetherChangerAddReward->Close();
        return true;
    }
    return false;
}

// The sub-popups close before the window, in the lobby's centred form as in the home base's corner.
bool CUIAetherChanger::OnTopSubMenuBackStep() { return CloseSubPopup() || CUIWindow::OnTopSubMenuBackStep(); }

// The result is the reverse of `CloseSubPopup`: false when a sub-popup took the step, true when
// none was open.
bool CUIAetherChanger::OnTopMenuBackStep() { return !CloseSubPopup(); }

void CUIAetherChanger::OnClickClose() {
    if (m_eType == WINDOW_TYPE::WT_WINDOW)
        CUIManager::Instance().Back();
    else
        Close();
}

DisplayItemList CUIAetherChanger::DisplayItems(AETHER_REWARD_TYPE type, int64_t count) {
    switch (type) {
        case AETHER: return {CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE, 0, count)};
        case POINT: return {CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_FACILITY, 0, count)};
        case GOLD: return {CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ASSET, 0, count)};
        case ITEM: break;
        // The remaining slots each yield a single item, named by the slot's template ID.
        default: return {CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, Changer().GetTempletID(type), count)};
    }
    DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(Changer().GetRewardID(ITEM));
    const int increase = Changer().GetRewardIncreaseCount(ITEM);
    // The increase goes onto each entry before the multiplication: a base of 2, an increase of 1
    // and a count of 4 give (2 + 1) * 4 = 12.
    for (const auto& item : items)
        if (item) item->m_nCount = (item->m_nCount + increase) * count;
    return items;
}

DisplayItemList CUIAetherChanger::SpecialRewardItems() {
    const int hours = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::SPECIAL_REWARD_TIME);
    DisplayItemList items;
    for (const AETHER_REWARD_TYPE type : AllSlots) {
        if (!IsSlotOpen(type)) continue;
        // Fractions are dropped per slot. Over 2 hours a rate of 1.25 gives 2.5, so 2; a rate of
        // 0.25 gives 0.5, so 0, and the slot is left out.
        const auto count = int64_t(std::trunc(Changer().GetRewardPerHour(type) * float(hours)));
        if (count < 1) continue;
        for (auto& item : DisplayItems(type, count)) items.push_back(std::move(item));
    }
    return items;
}

std::string CUIAetherChanger::RateText(AETHER_REWARD_TYPE type) {
    return IsSlotOpen(type) ? Format("{0:0.##}/1h", Changer().GetRewardPerHour(type)) : std::string("0/1h");
}

// Draws first, then replaces the running routine, so calling it again after a collection doesn't
// leave two of them writing the clock.
void CUIAetherChanger::SetPage() {
    DrawPage();
    CExtension::StopAndStartCoroutine(this, m_CoCheckReward, CoCheckAetherReward());
}

void CUIAetherChanger::DrawPage() {
    m_Items.clear();
    for (const AETHER_REWARD_TYPE type : AllSlots) {
        if (const int count = RewardCountOf(type); count > 0)
            for (auto& item : DisplayItems(type, count)) m_Items.push_back(std::move(item));
        // The rate labels are indexed by the slot's enum value, not by its place in `AllSlots`.
        // ITEM has no label here; its rates are shown in the bonus popup.
        if (const auto index = size_t(type); type != ITEM && index < m_AetherRewardInfos.size())
            m_AetherRewardInfos[index]->m_RewardTimeText->SetText(RateText(type));
    }
    m_ScrollView->SetData(m_Items, false, true);

    const auto slots = Changer().GetAetherRewardDatas();
    // The clock follows the slot that started last; on equal start times the first one found
    // stays. With no slots it remains null and the progress reads zero.
    m_TimeRewardData = nullptr;
    for (const auto& slot : slots)
        if (!m_TimeRewardData || slot->StartTime > m_TimeRewardData->StartTime) m_TimeRewardData = slot;

    m_RewardButton->SetInteractable(Changer().IsEnableGetAetherReward());
    m_RewardRedDotObject->SetActive(Changer().IsNoticeGetReward());
    m_ProgressTimeText->SetText(ProgressText());
    DrawSpecialReward();
}

void CUIAetherChanger::DrawSpecialReward() {
    // Caption and red dot depend on the day's purchase count, whereas the popup chooses its button
    // by the price.
    const bool free = !TakenToday();
    m_SpecialRewardRedDotObject->SetActive(free);
    std::string caption = GetML("SYS_DAILY_SPECIAL_REWARD");
    if (free) caption += " " + GetML("SYS_DAILY_SPECIAL_REWARD_FREE");
    m_SpecialRewardText->SetText(caption);
}

std::string CUIAetherChanger::ProgressText() const {
    const TimeSpan progress = m_TimeRewardData ? m_TimeRewardData->ProgressTime() : TimeSpan::Zero();
    // The cap is divided by 60 to be shown in hours: 720 reads as 12.
    return GetML("SYS_PROGRESS_DATE") + Format("{0:h\\:mm\\:ss}/ ", progress) +
           GetML("SYS_HOUR", Changer().MaxReceiveTime() / 60);
}

// Runs until `OnClose` stops it or `SetPage` replaces it. The clock text stands still while a
// reload is awaited, since both share this loop.
Routine CUIAetherChanger::CoCheckAetherReward() {
    while (true) {
        const auto item = Changer().GetAetherRewardData(ITEM);
        if (item && item->IsOpen() && item->IsRefreshData() && Time::RealNow() >= m_NextReload) {
            co_await Changer().CoCheckInfo();
            // An answer that never came leaves the hour as it was: asking again at once would ask every frame.
            const auto again = Changer().GetAetherRewardData(ITEM);
            // Set just when the slot is still due after the reload: a try that ends at second 100
            // allows the next from second 110. A reload that came through leaves the time alone.
            if (again && again->IsRefreshData()) m_NextReload = Time::RealNow() + ReloadBackOffSeconds;
        }
        m_ProgressTimeText->SetText(ProgressText());
        co_await EndOfFrame();
    }
}

// Buttons

Routine CUIAetherChanger::CoReceive() {
    // Checked before the request, so a tap with nothing piled up costs a message and no round
    // trip.
    const bool any = std::ranges::any_of(AllSlots, [](AETHER_REWARD_TYPE type) { return RewardCountOf(type) > 0; });
    if (!any) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NO_REWARD"));
        co_return;
    }
    const auto answer = co_await CNetwork::Request(CWebREQ_AetherReward());
    if (!answer) co_return;
    // Started without being awaited, so the page behind the popup is redrawn at once and not after
    // the player closes it.
    Run(CoShowRewards(answer->ResultInfoList, {}));
    SetPage();
}

void CUIAetherChanger::OnClickFacility() {
    if (const Handle<CAgitScene> scene = CAgitScene::Instance())
        scene->OpenFacilityMain(FACILITY_CATEGORY_TYPE::FCT_AETHER);
}

void CUIAetherChanger::OnClickAddReward() {
    const int count = RewardCountOf(ITEM);
    // With nothing piled up the popup still opens, with an empty list, because its rows of hourly
    // rates are worth showing either way.
    m_addRewardItems = count > 0 ? DisplayItems(ITEM, count) : DisplayItemList{};
    m_CUIAetherChangerAddReward->Open(m_addRewardItems);
}

void CUIAetherChanger::OnClickSpecialReward() {
    if (Changer().RemainBuyCount() < 1)
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_DAILY_SPECIAL_REWARD_DESC_03")));
    // Worked out on each tap, so the popup shows the rates and open slots of that moment.
    m_specialRewardItems = SpecialRewardItems();
    m_CUIAetherChangerSpecialReward->Open(m_specialRewardItems, Guard([this] { Run(CoTakeSpecial()); }));
}

// Serves the free take and the paid one alike. A failed request leaves the popup open for another
// try; after a successful one it closes once the reward popup has been dismissed.
Routine CUIAetherChanger::CoTakeSpecial() {
    const auto answer = co_await CNetwork::Request(CWebREQ_AetherRewardSpecial());
    if (!answer) co_return;
    Run(CoShowRewards(answer->ResultInfoList, Guard([this] { m_CUIAetherChangerSpecialReward->Close(); })));
    // Redraws just the caption and red dot, without waiting for the reward popup; the piled-up
    // list and the clock are left as they are.
    DrawSpecialReward();
}
