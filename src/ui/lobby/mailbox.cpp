/*
 * Lists the player's mails by tab, opens one in a popup and takes their attachments from the
 * server in batches. SetMailPage starts CoMailPage, which requests the pages unless the tab is
 * cached and then has MailsOfTab pick the UIDs to show from the player's mailbox. The buttons of a
 * cell, of the popup and for receiving all lead to ReceiveMail, which checks for room and hands
 * the UIDs to CoReceiveMail. That routine drops the tab's cache flag before it asks, so the page
 * it loads at the end is fetched anew.
 */
#include "ui/lobby/mailbox.h"

#include "assets/sound_manager.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/items/reward_records.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "net/wire/wire_enums.h"
#include "player/items/item_inventory.h"
#include "player/mailbox.h"
#include "player/player.h"
#include "player/user/mail_messages.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/toggle_state.h"
#include "ui/display/display_lists.h"
#include "ui/display/reward_lines.h"
#include "ui/display/time_texts.h"
#include "ui/framework/red_dot.h"
#include "ui/framework/system_text.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/display_item_scroll_view.h"

#include <algorithm>

namespace {

constexpr auto MailDateFormat = "yyyy/MM/dd HH:mm:ss";
// For these two attachment types NameFor reads AttachValue as a package's goods ID; with
// anyAttachment set it does so whatever the type.
constexpr int16_t PackageAttachment = 1001;
constexpr int16_t PackageAttachmentOld = 100;
constexpr int16_t AttendanceAttachment = 101;

std::string ProductName(PRODUCT_GOODS_TYPE type, int goodsID) {
    const auto product = ProductTables::Instance().GetProductTemplet(type, goodsID);
    return product ? product->ProductName() : "";
}

DisplayItemList RewardsOf(const CMailData& mail) {
    DisplayItemList items;
    if (!mail.AttachList.empty()) CUtilUI::GetRewardInfoList(mail, items);
    // With the null entries gone, callers can use the items unchecked, and an empty list means the
    // mail has nothing to show.
    std::erase(items, nullptr);
    return items;
}

}  // namespace

// Texts

std::optional<std::string> MailTexts::NameFor(const CMailData& mail, bool anyAttachment) {
    // A missing name has two forms. Nullopt means the mail's kind or attachment calls for none,
    // and Fill leaves the text as it is; an empty string means the record looked up does not
    // exist, and Fill still formats, so the placeholder is replaced by nothing.
    const WSAttachData* first = mail.AttachList.empty() ? nullptr : &mail.AttachList.front();
    switch (mail.MailType) {
        case MAIL_TYPE::MT_SYSTEM:
        case MAIL_TYPE::MT_STORE_FREE:
        case MAIL_TYPE::MT_ADMIN_PACKAGE:
            if (!first ||
                (!anyAttachment && first->AttachType != PackageAttachment && first->AttachType != PackageAttachmentOld))
                return std::nullopt;
            return ProductName(PRODUCT_GOODS_TYPE::PGT_PACKAGE, first->AttachValue);
        case MAIL_TYPE::MT_STORE: {
            if (!first || first->AttachType != AttendanceAttachment) return std::nullopt;
            const auto schedule = RewardTables::Instance().GetAttendanceScheduleTemplet(first->AttachValue);
            return schedule ? GetML(schedule->NameSymbol) : "";
        }
        case MAIL_TYPE::MT_CASH_STORE:
        case MAIL_TYPE::MT_CASH_CUSTOM:
            // The product ID goes before the attachment. With ProductID 0 the first attachment
            // names the product, its type read as the goods type and its value as the goods ID.
            if (mail.ProductID > 0) {
                const auto product = ProductTables::Instance().GetProductTemplet(mail.ProductID);
                return product ? product->ProductName() : "";
            }
            if (!first) return std::nullopt;
            return ProductName(PRODUCT_GOODS_TYPE(first->AttachType), first->AttachValue);
        default: return std::nullopt;
    }
}

std::string MailTexts::Fill(const CMailData& mail, const std::string& text, bool anyAttachment) {
    if (text.empty()) return text;
    const auto name = NameFor(mail, anyAttachment);
    return name ? Format(text, *name) : text;
}

std::string MailTexts::Subject(const CMailData& mail) {
    if (mail.TextType != MAIL_TEXT_TYPE::TEMPLET) return mail.Subject;
    const auto record = RewardTables::Instance().GetMailTemplet(int(mail.TextID));
    return record ? record->SubjectText() : "";
}

std::string MailTexts::Body(const CMailData& mail) {
    if (mail.TextType != MAIL_TEXT_TYPE::TEMPLET) return mail.Body;
    const auto record = RewardTables::Instance().GetMailTemplet(int(mail.TextID));
    return record ? record->BodyText() : "";
}

std::string MailTexts::TimeLine(const CMailData& mail) {
    // The order decides mails that fit several cases: one both received and expired shows its
    // expiry, and a received one without a limit shows its receive date.
    if (mail.IsExpired()) return mail.ExpiryDate.ToString(MailDateFormat) + " " + GetML("SYS_EXPIRATION");
    if (mail.IsReceived()) return mail.ReceiveDate.ToLocalTime().ToString(MailDateFormat) + " " + GetML("SYS_READ");
    return mail.IsLimitless() ? GetML("SYS_UNLIMITED") : CUtilUI::GetRemainTimeText2(mail.RemainTime());
}

// A cell

void CUIMailboxScrollCell::UpdateContent(const int64_t& uid) {
    // Update passes a reference into the mail that m_MailData holds, so uid must not be read after
    // this assignment, which may release that mail. A UID the mailbox does not have leaves
    // m_MailData empty, and Update then does nothing.
    m_MailData = CPlayer::Mailbox().GetMail(uid);
    if (!m_MailData) return;
    const CMailData& mail = *m_MailData;
    m_IsComplete = mail.IsReceived() || mail.IsLimitless() || mail.IsExpired();
    m_TitleText->SetText(MailTexts::Fill(mail, MailTexts::Subject(mail), false));

    // Cells are reused, and the mail shown before may have hidden the button at the end of this
    // method.
    m_ReceiveButton->GetNode()->SetActive(true);
    m_RemainTimeText->SetText(MailTexts::TimeLine(mail));
    const char* button = mail.IsExpired()    ? "SYS_EXPIRATION"
                         : mail.IsReceived() ? "SYS_COMPLETED_REWARD"
                                             : "SYS_RECEIVE_BTN";
    if (m_ButtonText) m_ButtonText->SetText(GetML(button));
    m_ReceiveButton->SetInteractable(!mail.IsExpired() && !mail.IsReceived());

    m_DisplayItemList = RewardsOf(mail);
    if (m_ScrollView) m_ScrollView->SetData(m_DisplayItemList);
    // Nothing to take means no button here; such a mail is received through OpenMailPopup, once
    // its popup has been left.
    if (m_DisplayItemList.empty()) m_ReceiveButton->GetNode()->SetActive(false);
}

void CUIMailboxScrollCell::Update() {
    // The countdown is rewritten during the last day: with 25 hours left the text drawn by
    // UpdateContent stays, with 23 it is renewed here. On expiry the whole cell is redrawn, which
    // sets m_IsComplete and so ends these updates.
    if (!m_MailData || m_IsComplete || m_MailData->RemainTime().TotalDays() >= 1) return;
    if (m_MailData->IsExpired())
        UpdateContent(m_MailData->MailUID);
    else
        m_RemainTimeText->SetText(CUtilUI::GetRemainTimeText2(m_MailData->RemainTime()));
}

void CUIMailboxScrollCell::Release() {
    m_MailData = nullptr;
    m_DisplayItemList.clear();
    if (m_ScrollView) m_ScrollView->Release();
}

void CUIMailboxScrollCell::OnClickConfirm() {
    // Switched off before the call, so that a second press cannot ask for the same mail while the
    // first is under way.
    m_ReceiveButton->SetInteractable(false);
    if (const auto action = OnClickReceiveAction) action(DataIndex);
}

void CUIMailboxScrollView::InitializeCell(Handle<CUIReuseCell<int64_t>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto mailCell = cell.As<CUIMailboxScrollCell>()) {
        mailCell->OnClickReceiveAction = Guard([this](int index) {
            // Turns the cell's place in the list into the UID the mailbox wants. The place is
            // checked against the present data, which may have shrunk since the press was set up.
            if (index < 0 || index >= int(CellData()->size())) return;
            if (const auto action = OnClickReceiveAction) action(CellData()->at(size_t(index)));
        });
    }
}

// The popup

Shared<WindowResult<bool>> CUIMailPopup::Open(int64_t uid) {
    // The result has to exist before OpenUI: OnOpen closes the popup when the mail is missing, and
    // Close settles m_Result. The mail is also set beforehand, as OnOpen draws from it.
    const auto result = NewResult();
    m_CurrentMailData = CPlayer::Mailbox().GetMail(uid);
    OpenUI();
    return result;
}

void CUIMailPopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    if (!m_CurrentMailData) {
        Close();
        return;
    }
    const CMailData& mail = *m_CurrentMailData;
    m_TitleText->SetText(MailTexts::Fill(mail, MailTexts::Subject(mail), true));
    m_DescText->SetText(MailTexts::Fill(mail, MailTexts::Body(mail), true));

    const DisplayItemList items = RewardsOf(mail);
    if (m_ItemRootObj) m_ItemRootObj->SetActive(!items.empty());
    if (m_ScrollView && !items.empty()) {
        m_ScrollView->SetData(items);
        m_ScrollView->SetLayoutGroupAnchorMiddle();
    }

    m_SendDateText->SetText(MailTexts::TimeLine(mail));
    // A finished mail keeps just the cancel button, which then reads as OK.
    const bool done = mail.IsExpired() || mail.IsReceived();
    m_ReceiveButton->GetNode()->SetActive(!done);
    m_ReceiveButton->SetButtonText(GetML(!items.empty() ? "SYS_REWARD_ITEM" : "SYS_OK"));
    m_CancelButton->SetButtonText(GetML(done ? "SYS_OK" : "SYS_CANCEL"));
    PlayOpenTween(UI_SOUND_TYPE::NONE);
}

void CUIMailPopup::Update() {
    if (!m_CurrentMailData) return;
    const CMailData& mail = *m_CurrentMailData;
    if (mail.IsReceived() || mail.IsExpired() || mail.IsLimitless()) return;
    const TimeSpan left = mail.RemainTime();
    if (left > TimeSpan::Zero() && left.TotalDays() < 1) m_SendDateText->SetText(CUtilUI::GetRemainTimeText2(left));
}

// Settles the result but leaves the popup on screen; CoReceiveMail closes it when a batch is
// answered.
void CUIMailPopup::OnClickReceive() { m_Result->Done(true); }

void CUIMailPopup::Close() {
    m_CurrentMailData = nullptr;
    m_Result->Done();
    CloseAfterTween();
}

// Covers a closing that does not pass through Close, so that OpenMailPopup is not left waiting for
// a result.
void CUIMailPopup::OnClose() { m_Result->Done(); }

// The mailbox

TextHash CUIMailbox::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_MAILBOX"); }

void CUIMailbox::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

void CUIMailbox::OnAwake() {
    // The toggle's index is cast straight to the tab, so the toggles must stand in the order of
    // MAILBOX_TAB_TYPE.
    m_ToggleGroup->InitToggleGroup(Guard([this](int index) { SetMailPage(MAILBOX_TAB_TYPE(index), true); }));
    m_ScrollView->OnClickAction = Guard([this](const int64_t& uid) { OnClickMail(uid); });
    m_ScrollView->OnClickReceiveAction = Guard([this](int64_t uid) { ReceiveMail(uid); });
    m_ScrollView->OnPullLastCellAction = Guard([this](int line) { OnPullLastCell(line); });
}

void CUIMailbox::OnOpen() {
    NormalCacheData = false;
    ProductCacheData = false;
    // Set without notice because SetMailPage is called below; otherwise the first page would be
    // loaded twice.
    m_ToggleGroup->SetIsOnWithoutNotify(0);
    for (size_t index = 0; index < m_RedDots.size(); ++index) {
        if (m_RedDots[index]) m_RedDots[index]->SetManualCheckType(int(index) + 1);
    }
    UpdateRedDots();
    if (m_ImageBlur) m_ImageBlur->GetNode()->SetActive(true);
    SetMailPage(MAILBOX_TAB_TYPE::NORMAL, true);
    const Handle<CLobbyScene> scene = CLobbyScene::Instance();
    const Handle<CLobbyCameraController> camera = CUIManager::Instance().GetLobbyCamera();
    // Only a special lobby whose camera is in character animation is brought back to the main
    // view; other camera modes are left as they are.
    if (scene && scene->IsSpecialLobby() && camera &&
        camera->CameraMode() == CLobbyCameraController::CAMERA_MODE::CHARACTER_ANIMATION)
        camera->SetCameraMode(CLobbyCameraController::CAMERA_MODE::MAIN_LOBBY, scene->m_LookAtLobby);
}

void CUIMailbox::OnClose() {
    if (m_MailPopup && m_MailPopup->IsOpen) m_MailPopup->Close();
    m_MailUIDList.clear();
}

void CUIMailbox::UpdateRedDots() {
    for (const auto& dot : m_RedDots) {
        if (dot) dot->UpdateManual();
    }
}

void CUIMailbox::SetMailPage(MAILBOX_TAB_TYPE type, bool reset) {
    // Set before the routine starts, because CoMailPage compares it with its own tab after its
    // waits. The list is emptied so that receiving all has no mails of the former tab to send
    // while the new one loads.
    m_eMailTabType = type;
    if (m_InfoMessageObj) m_InfoMessageObj->SetActive(false);
    m_MailUIDList.clear();
    Run(CoMailPage(type, reset));
}

std::vector<int64_t> CUIMailbox::MailsOfTab(MAILBOX_TAB_TYPE type, int pageLimit) {
    CMailbox& mailbox = CPlayer::Mailbox();
    CMailbox::Mails mails = type == MAILBOX_TAB_TYPE::HISTORY ? mailbox.GetHistoryMails() : mailbox.GetNormalMails();
    // Null entries go first, since the sort and the copy below read the mails unchecked. NORMAL
    // then keeps notices, system mails and free store mails, PRODUCT keeps store mails, and
    // HISTORY keeps the rest as it is.
    std::erase_if(mails, [type](const Shared<CMailData>& mail) {
        if (!mail) return true;
        using enum MAIL_TYPE;
        switch (type) {
            case MAILBOX_TAB_TYPE::NORMAL:
                return mail->MailType != MT_NOTICE && mail->MailType != MT_SYSTEM && mail->MailType != MT_STORE_FREE;
            case MAILBOX_TAB_TYPE::PRODUCT: return !mail->IsStoreMail();
            default: return false;
        }
    });
    if (type == MAILBOX_TAB_TYPE::HISTORY)
        std::ranges::stable_sort(mails, std::greater<>(),
                                 [](const Shared<CMailData>& mail) { return mail->ReceiveDate; });
    std::vector<int64_t> uids;
    for (const auto& mail : mails) {
        if (int(uids.size()) >= pageLimit * RowPerPage) break;
        uids.push_back(mail->MailUID);
    }
    return uids;
}

Routine CUIMailbox::CoMailPage(MAILBOX_TAB_TYPE type, bool reset) {
    const bool history = type == MAILBOX_TAB_TYPE::HISTORY;
    int pageLimit = HistoryPageCount;
    bool fetch = true;
    if (history) {
        m_ReceiveAllButton->GetNode()->SetActive(false);
        if (m_InfoMessageObj) m_InfoMessageObj->SetActive(true);
    } else if (type == MAILBOX_TAB_TYPE::NORMAL || type == MAILBOX_TAB_TYPE::PRODUCT) {
        pageLimit = MaxPageCount;
        // History has no cache flag, so it is fetched on each visit.
        fetch = !IsTabCached(type);
    } else {
        co_return;
    }

    if (fetch) {
        const int requestType = history                             ? CMailbox::HistoryMail
                                : type == MAILBOX_TAB_TYPE::PRODUCT ? CMailbox::StoreMail
                                                                    : CMailbox::NormalMail;
        for (int page = 1;; ++page) {
            const auto answer = co_await RequestBuilders::ReqMailInfo(requestType, page);
            // A failed page, one dropped by a change of day, or one without a list ends the paging with the list as
            // it was.
            if (!answer || !answer->MailList) co_return;
            // Ends at an empty page or at the last one allowed: with a limit of 3, page 3 ends it
            // because 3 + 1 > 3.
            if (answer->MailList->empty() || page + 1 > pageLimit) break;
        }
        // Reached only when the paging came to its end, as a failed page returns above; a partial
        // fetch is therefore tried again at the next visit.
        if (type == MAILBOX_TAB_TYPE::NORMAL) NormalCacheData = true;
        if (type == MAILBOX_TAB_TYPE::PRODUCT) ProductCacheData = true;
    }
    // The player may have changed tabs during the waits. The cache flag set above still holds for
    // a later visit, but drawing now would put these mails under the wrong tab.
    if (m_eMailTabType != type) co_return;

    m_MailUIDList = MailsOfTab(type, pageLimit);
    m_ScrollView->SetData(m_MailUIDList, false, reset || history);
    if (m_MailEmptyObj) m_MailEmptyObj->SetActive(m_MailUIDList.empty());
    const int most = history ? HistoryMaliMaxCount : CMailbox::MaxMailCount;
    m_MailCountText->SetText(Format("{0}/{1}", m_MailUIDList.size(), most));
    if (type == MAILBOX_TAB_TYPE::NORMAL) {
        m_ReceiveAllButton->GetNode()->SetActive(true);
        m_ReceiveAllButton->SetInteractable(!m_MailUIDList.empty());
    } else if (type == MAILBOX_TAB_TYPE::PRODUCT) {
        m_ReceiveAllButton->GetNode()->SetActive(false);
    }
}

void CUIMailbox::OnClickMail(int64_t uid) { Run(OpenMailPopup(uid)); }

Routine CUIMailbox::OpenMailPopup(int64_t uid) {
    m_MailPopup = CUIManager::Instance().GetUI<CUIMailPopup>();
    if (!m_MailPopup) co_return;
    const bool receive = co_await m_MailPopup->Open(uid);
    if (receive) {
        ReceiveMail(uid);
        co_return;
    }
    const auto mail = CPlayer::Mailbox().GetMail(uid);
    // A mail without rewards is read by opening it.
    if (mail && RewardsOf(*mail).empty()) ReceiveMail(uid);
}

void CUIMailbox::ReceiveMail(int64_t uid) {
    std::vector<int64_t> targets;
    // A negative UID stands for the whole list on show, which is what OnClickReceiveAll asks for;
    // a single mail is dropped if it is gone, received or expired.
    if (uid < 0) {
        targets = m_MailUIDList;
    } else {
        const auto mail = CPlayer::Mailbox().GetMail(uid);
        if (!mail || mail->IsReceived() || mail->IsExpired()) return;
        targets.push_back(uid);
    }

    // Room is checked for the whole lot before anything is sent. Three weapons in one mail and an
    // exclusive item in another give normal 3 and special 1, and if these do not fit, neither mail
    // is requested. The range test below depends on the sub types from weapon to shoes being
    // consecutive in the enum.
    int normal = 0;
    int special = 0;
    for (const int64_t target : targets) {
        const auto mail = CPlayer::Mailbox().GetMail(target);
        if (!mail) continue;
        for (const auto& item : RewardsOf(*mail)) {
            if (item->m_eRewardItemType != UI_REWARD_ITEM_TYPE::UIT_ITEM) continue;
            const auto record = ItemTables::Instance().GetItemTemplet(item->m_nTempletID);
            if (!record || record->ItemType != ITEM_TYPE::IT_EQUIP) continue;
            const int sub = int(record->ItemSubType);
            if (sub >= int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON) && sub <= int(ITEM_SUB_TYPE::ITS_EQUIP_SHOES)) ++normal;
            if (sub == int(ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE) || sub == int(ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS))
                ++special;
        }
    }
    if ((normal >= 1 || special >= 1) && CPlayer::ItemInventory().IsInventoryFull(true, normal, special)) return;

    std::vector<std::string> uids;
    for (const int64_t target : targets) {
        std::string text = std::to_string(target);
        // Leaves out UIDs already granted as well as repeats within this list.
        if (m_ReceivedMailIDSet.contains(text) || std::ranges::find(uids, text) != uids.end()) continue;
        uids.push_back(std::move(text));
    }
    if (!uids.empty()) Run(CoReceiveMail(std::move(uids)));
}

void CUIMailbox::OnClickReceiveAll() {
    m_ReceiveAllButton->SetInteractable(false);
    ReceiveMail(-1);
}

Routine CUIMailbox::CoReceiveMail(std::vector<std::string> uids) {
    // Cleared before the first request, so that SetMailPage at the end asks the server again
    // instead of drawing from the cache.
    if (m_eMailTabType == MAILBOX_TAB_TYPE::NORMAL) NormalCacheData = false;
    if (m_eMailTabType == MAILBOX_TAB_TYPE::PRODUCT) ProductCacheData = false;
    RewardInfoList rewards;
    bool failed = false;
    for (size_t index = 0; index < uids.size(); index += MailCountPerRequest) {
        CWebREQ_MailGetItem request;
        for (size_t at = index; at < std::min(uids.size(), index + MailCountPerRequest); ++at) {
            // Looked up again at sending time, since another run may have received the mail while
            // this one waited.
            if (!m_ReceivedMailIDSet.contains(uids[at])) request.MailList.push_back(uids[at]);
        }
        if (request.MailList.empty()) continue;
        // Kept because the request is moved away, while the UIDs are still needed once the answer
        // is in.
        const std::vector<std::string> batch = request.MailList;
        const auto answer = co_await CNetwork::Request(std::move(request));
        if (!answer) {
            // One failed batch does not hold back the next; its mails stay out of
            // m_ReceivedMailIDSet and can be asked for again.
            failed = true;
            continue;
        }
        if (m_MailPopup && m_MailPopup->IsOpen) m_MailPopup->Close();
        const bool growth = std::ranges::any_of(answer->CharacterGrowthRewardResult, [](const auto& result) {
            return result.RewardType == CHARACTER_EXPANSION_REWARD_TYPE::CRE_GROWTH ||
                   result.RewardType == CHARACTER_EXPANSION_REWARD_TYPE::CRE_ASSET;
        });
        // Growth rewards are shown at once with their own batch; the others are gathered into
        // rewards for a single popup at the end.
        if (growth) {
            co_await CUtilUI::GetReward(Handle<CUIWindow>(this), GetML("SYS_REWARD_ITEM"), answer->ResultInfoList,
                                        answer->CharacterGrowthRewardResult);
        } else {
            CUtilUI::CombineRewardInfo(answer->ResultInfoList, rewards);
        }
        m_ReceivedMailIDSet.insert(batch.begin(), batch.end());
        // What was granted shows at once in the bar.
        CUITopMenu::UpdateProperties();
    }

    if (failed) {
        SetMailPage(m_eMailTabType, false);
        co_return;
    }
    co_await CUtilUI::GetReward(Handle<CUIWindow>(this), GetML("SYS_REWARD_ITEM"), rewards);
    SetMailPage(m_eMailTabType, false);
    UpdateRedDots();
}
