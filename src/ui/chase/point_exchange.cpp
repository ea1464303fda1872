/*
 * Runs a window that trades chase points for rewards grade by grade, and a popup that sells the
 * pass which some of those grades wait for. Opening checks the table first; then `UpdatePage`
 * builds a shared record for each grade and hands the list to the scroll view, whose cells draw
 * it. A receive tap travels back from the cell through the view's `OnReceive` to `CoReward`, which
 * sends the ids, shows the rewards and rebuilds the page. A purchase ends in the callback that the
 * window gave the popup, again `UpdatePage`.
 */
#include "ui/chase/point_exchange.h"

#include "assets/sound_manager.h"
#include "data/modes/irregular_tables.h"
#include "engine/ui/text.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/chase/irregular_main.h"
#include "ui/controls/button.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/description_texts.h"
#include "ui/display/display_lists.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// Columns follow the groups in order from here: column 0 is group 10, column 3 is group 13.
constexpr int FirstGroup = 10;

// Without a top row this is 0, so the loops that start at grade 1 do not run and the list stays
// empty.
int HighestGrade() {
    const auto top = IrregularTables::Instance().GetIrregularChaseExchangeTempletMaxGrade();
    return top ? top->Grade : 0;
}

// An id of 0, an empty list and a null first entry all hide the slot. Cells are reused, so the
// node is switched both ways: a slot hidden for one grade has to come back for the next.
void ShowFirstItem(Handle<CUIItemThumbnailSlot> slot, int rewardID) {
    if (!slot) return;
    const DisplayItemList items = rewardID != 0 ? CUtilUI::GetDisplayItemListFromRewardID(rewardID) : DisplayItemList();
    const bool shown = !items.empty() && items.front();
    slot->GetNode()->SetActive(shown);
    if (shown) slot->SetData(items.front());
}

}  // namespace

// `at` throws for a column outside 0 to 3, so the caller has to pass a valid one. A column without
// a row, or missing irregular data, counts as not rewardable.
bool CIrregularPassRewardData::Rewardable(int column) const {
    const auto irregular = CDataManager::IrregularData();
    const auto& row = templates.at(size_t(column));
    return irregular && row && irregular->IsRewardablePointExchange(row->ID);
}

// --- A grade

void CUIIrregularPassPointScrollCell::UpdateContent(const Shared<CIrregularPassRewardData>& grade) {
    if (!grade) return;
    // Kept for `OnClickGetButton`, which gets just a column number and must find the id of the
    // grade that this reused cell shows now.
    templates = grade->templates;
    // The first kind that has a row speaks for the whole grade, with its threshold and its pass
    // type. `TableValidation` makes sure that the thresholds agree, but it does not compare the
    // reward types. A grade without any row leaves the cell as it was.
    const auto first = std::ranges::find_if(templates, [](const auto& row) { return bool(row); });
    if (first == templates.end()) return;
    const bool pass = (*first)->RewardType == BATTLE_PASS_REWARD_TYPE::Special;
    const bool bought = CIrregularData::IsPurchasedIrregularPass();
    CExtension::SetText(TextPointB, std::to_string((*first)->NeedPoint));
    CExtension::SetText(TextPointW, std::to_string((*first)->NeedPoint));
    CExtension::SetActive(TextPointB, !pass);
    CExtension::SetActive(TextPointW, pass);
    CExtension::SetActive(ObjPassBG, pass);
    CExtension::SetActive(ObjPassTooltip, pass && !bought);
    CExtension::SetText(TextBuyToolTip, GetML(bought ? "SYS_IRR_BATTLE_PASS_02" : "SYS_IRR_BATTLE_PASS_01"));
    const auto irregular = CDataManager::IrregularData();
    for (size_t i = 0; i < templates.size(); ++i) {
        const auto& row = templates[i];
        // Receivable puts on the red dot and the button, received dims and ticks the thumbnail.
        // The lock depends on the pass alone and is therefore the same in the four columns.
        const bool receivable = grade->Rewardable(int(i));
        const bool received = row && irregular && irregular->IsRewardedPointExchange(row->ID);
        // The widget lists are filled from the template, so each is checked against its own
        // length; a shorter one just shows fewer parts.
        if (i < thumbnail.size() && thumbnail[i]) {
            ShowFirstItem(thumbnail[i], row ? row->RewardID : 0);
            thumbnail[i]->SetDim(received);
            thumbnail[i]->SetCheck(received);
        }
        if (i < m_objRedDot.size()) CExtension::SetActive(m_objRedDot[i], receivable);
        if (i < m_objGetButton.size()) CExtension::SetActive(m_objGetButton[i], receivable);
        if (i < m_objLock.size()) CExtension::SetActive(m_objLock[i], pass && !bought);
    }
}

void CUIIrregularPassPointScrollCell::OnClickGetButton(int column) {
    if (column < 0 || size_t(column) >= templates.size() || !templates[size_t(column)] || !OnReceive) return;
    OnReceive({templates[size_t(column)]->ID});
}

void CUIIrregularPassScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CIrregularPassRewardData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // The listener is attached here and not on each update, and it reads the view's `OnReceive` at
    // the moment of the tap. The window may therefore set its handler after the cells exist.
    if (const auto row = cell.As<CUIIrregularPassPointScrollCell>())
        row->OnReceive = Guard([this](std::vector<int> ids) {
            if (OnReceive) OnReceive(std::move(ids));
        });
}

void CUIIrregularPassSpecialScrollCell::UpdateContent(const Shared<CIrregularPassSpecialRewardData>& row) {
    if (row && row->template_) ShowFirstItem(m_ItemThumnailSlot, row->template_->RewardID);
}

// --- The window

bool CUIIrregularPointExchange::TableValidation() {
    const auto& tables = IrregularTables::Instance();
    // Starting from 0 makes grade 1 need at least one point. Thresholds of 100, 200, 300 pass;
    // 100, 200, 200 fail at grade 3, as 200 is not above the previous 200.
    int previous = 0;
    for (int grade = 1; grade <= HighestGrade(); ++grade) {
        int need = -1;
        for (int group = FirstGroup; group < FirstGroup + 4; ++group) {
            const auto row = tables.GetIrregularChaseExchangeTemplet(group, grade);
            // A kind without a row at a grade leaves the table unusable, as a differing threshold does.
            if (!row) return false;
            // -1 means that no kind has been read at this grade yet. The first sets the threshold
            // and the others are compared with it: 100, 100, 150 in groups 10 to 12 ends the check
            // at group 12.
            if (need == -1) need = row->NeedPoint;
            if (row->NeedPoint != need) return false;
        }
        if (need <= previous) return false;
        previous = need;
    }
    return true;
}

void CUIIrregularPointExchange::Initialize() {
    m_isInit = true;
    // This has to be read before `Open` first writes `m_BgType`; after a first opening in the
    // infiltrate scene, the template's value would otherwise be lost to `BT_NONE`.
    m_BgTypeInit = m_BgType;
    if (m_ScrollView) m_ScrollView->OnReceive = Guard([this](std::vector<int> ids) { OnClickReward(std::move(ids)); });
}

void CUIIrregularPointExchange::Open() {
    if (!m_isInit) Initialize();
    // Chosen anew at each opening, so a window that went without a background in the infiltrate
    // scene gets its own back elsewhere.
    m_BgType = CSceneManager::Instance().CurrentScene == SCENE_TYPE::INFILTRATE ? BG_TYPE::BT_NONE : m_BgTypeInit;
    if (!TableValidation()) return CDebug::LogWarning("the point exchange's table is not valid");
    OpenUI();
}

TextHash CUIIrregularPointExchange::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_IRR_BATTLE_PASS_TITLE"); }

void CUIIrregularPointExchange::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE};
}

std::string CUIIrregularPointExchange::GetBgmGroupSound() {
    return CSceneManager::Instance().CurrentScene == SCENE_TYPE::LOBBY ? "Remains_03" : "";
}

void CUIIrregularPointExchange::OnOpen() {
    UpdatePage();
    Run(ChaseSeasonCountdown(m_TextRemainTime, "SYS_TOWER_VERY_HARD_RESET_COUNT"));
}

void CUIIrregularPointExchange::UpdatePage() {
    const auto& tables = IrregularTables::Instance();
    // The records are made anew, but whether a reward is received or locked is looked up when a
    // cell draws. Handing the list over again is what brings the cells up to date after a reward
    // or a purchase.
    m_datas.clear();
    for (int grade = 1; grade <= HighestGrade(); ++grade) {
        auto row = MakeShared<CIrregularPassRewardData>();
        row->index = grade;
        for (int group = 0; group < 4; ++group)
            row->templates[size_t(group)] = tables.GetIrregularChaseExchangeTemplet(FirstGroup + group, grade);
        m_datas.push_back(row);
    }
    if (m_ScrollView) m_ScrollView->SetData(m_datas);
    // The four point assets must be consecutive in `ASSET_TYPE`, in the order of the labels: label
    // 2 shows `AT_IRREGULAR_CHASE_1` + 2. Reordering that enum would show wrong amounts without an
    // error.
    for (size_t i = 0; i < m_TextPointCount.size() && i < 4; ++i)
        CExtension::SetText(m_TextPointCount[i], CExtension::ToCurrency(CPlayer::GetAssetQuantity(
                                                     ASSET_TYPE(int(ASSET_TYPE::AT_IRREGULAR_CHASE_1) + int(i)))));
    const bool bought = CIrregularData::IsPurchasedIrregularPass();
    if (m_buttonBuyPass) m_buttonBuyPass->SetInteractable(!bought);
    CExtension::SetText(m_TextBuyPass, GetML(bought ? "SYS_PURCHASE_COMPLETE" : "SYS_PURCHASE"));
    const auto irregular = CDataManager::IrregularData();
    if (m_buttonRecieveAll)
        m_buttonRecieveAll->SetInteractable(irregular && !irregular->GetAllRewardablePointExchange().empty());
}

void CUIIrregularPointExchange::OnClickRewardAll() {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular) return;
    // Asked for again at the tap, since the button's state dates from the last `UpdatePage`. An
    // empty list sends no request.
    const auto ids = irregular->GetAllRewardablePointExchange();
    if (!ids.empty()) OnClickReward(ids);
}

void CUIIrregularPointExchange::OnClickReward(std::vector<int> ids) { Run(CoReward(std::move(ids))); }

// The ids come by value because the coroutine can outlive the call that started it, and a
// reference to the caller's list could be dead by then.
Routine CUIIrregularPointExchange::CoReward(std::vector<int> ids) {
    CWebREQ_IrregularChaseExchange request;
    request.ExchangeIDList = std::move(ids);
    const auto answer = co_await CNetwork::Request(request);
    // A failed request leaves the page as it was.
    if (!answer) co_return;
    // The page is rebuilt after the popup has given its result; without a popup the refresh
    // follows at once.
    if (const auto popup = CUIManager::Instance().OpenReward(answer->ResultInfoList))
        co_await popup->SetTitle(GetML("SYS_BATTLE_PASS_TITLE"))->RewardResult();
    AnswerSteps::RefreshTopBar();
    UpdatePage();
}

void CUIIrregularPointExchange::OnClickBuyPass() {
    if (const auto popup = CUIManager::Instance().GetUI<CUIIrregularPassBuyPopup>())
        popup->Open(Guard([this] { UpdatePage(); }));
}

// --- The pass

Shared<CShopProductData> CUIIrregularPassBuyPopup::PassProduct() {
    // Products without a template row are passed over, so a caller may read `Templet` of a
    // non-null result. The first match wins.
    for (const auto& product : CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP))
        if (product && product->Templet && product->Templet->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_IRREGULAR_PASS)
            return product;
    return nullptr;
}

void CUIIrregularPassBuyPopup::Open(std::function<void()> bought) {
    m_BuyCallBack = std::move(bought);
    OpenUI();
}

void CUIIrregularPassBuyPopup::OnOpen() {
    PopupWindow::OnOpen();
    const auto product = PassProduct();
    CExtension::SetText(m_TextPrice, product ? Format("{0}", product->Templet->PriceValue) : std::string());
    const auto irregular = CDataManager::IrregularData();
    // Without irregular data the end is the present server time, which makes the remaining time
    // come out at about zero.
    const DateTime end = irregular ? irregular->ResetDateTime() : CPlayer::ServerTime_RealTime();
    CExtension::SetText(m_TextRemainTime, GetML("SYS_GUILD_RAID_TIME_INFO",
                                                CUtilUI::GetRemainTimeText(end - CPlayer::ServerTime_RealTime())));
    m_datas.clear();
    for (const auto row : IrregularTables::Instance().GetIrregularChaseExchangeSpacialTemplet())
        m_datas.push_back(MakeShared<CIrregularPassSpecialRewardData>(CIrregularPassSpecialRewardData{row}));
    if (m_ScrollView) m_ScrollView->SetData(m_datas);
}

void CUIIrregularPassBuyPopup::OnClose() { CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE); }

void CUIIrregularPassBuyPopup::OnClickBuy() { Run(CoBuy()); }

Routine CUIIrregularPassBuyPopup::CoBuy() {
    // Looked up again rather than kept from `OnOpen`, so that the purchase goes by the shop's list
    // at the time of the tap.
    const auto product = PassProduct();
    // Without the product in the shop's list there is nothing to sell.
    if (!product || !product->Templet)
        co_return void(CUIManager::Instance().SimpleMessage(GetML("SYS_PRODUCT_DISABLE"), 2));
    const std::string name = GetML(product->Templet->ProductNameSymbol);
    const auto box = CUIMessageBox::QuestionMessage(
        name, CUtilUI::GetUseCristalDesc(product->Templet->PriceValue, GetML("SYS_PRODUCT_BUY_MSG")));
    if (!co_await box->ResultButton()) co_return;
    // Limit and balance are tested after the player has confirmed, right before the request. The
    // limit comes first, so a product at its limit says so even if the player also lacks the
    // assets.
    if (product->IsBuy() == CShopProductData::SHOP_BUY_CHECK::LIMIT_COUNT)
        co_return void(CUIManager::Instance().SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT"), 2));
    if (!product->IsPurchasable(1))
        co_return void(CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2));
    const auto answer = co_await CNetwork::RequestShopBuy(CWebREQ_ShopBuy(product->Templet->ID, 1));
    if (!answer) co_return;
    AnswerSteps::RefreshTopBar();
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    CUIManager::Instance().SimpleMessageWithSound(GetML("SYS_PRODUCT_BUY_COMPLETE", name), "UI_Buy_Item_01");
    // Copied because the list's answer comes later, when another `Open` may already have replaced
    // the member.
    const auto after = m_BuyCallBack;
    // The shop's list is requested before the popup closes, and the opener is told last, when its
    // page is in front again.
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, true, Guard([this, after](const SchedulerList&) {
                                           Close();
                                           if (after) after();
                                       }));
}
