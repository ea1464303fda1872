/*
 * Runs the archive window, which shows one page at a time, and its relation tab, where owning a
 * whole group of characters earns a reward. SetMainPage closes all the pages and then opens the
 * chosen one, so each page rebuilds itself when it is entered. In the relation tab InitUI decides
 * which groups are visible and claimable, the cells draw them, and CoSendReward claims one or
 * many. After a claim the tabs call the static OnActionRefresh, through which the window redraws
 * its red dots without the tabs holding a reference to it.
 */
#include "ui/archive/archive_main.h"
#include "ui/archive/archive_item.h"

#include "ui/archive/archive_cg.h"
#include "ui/archive/archive_character.h"
#include "ui/archive/archive_story.h"

#include "data/archive/archive_records.h"
#include "data/archive/archive_tables.h"
#include "data/shop/recruit_tables.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "features/archive/archive_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/messages/archive_messages.h"
#include "player/player.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/display_lists.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

bool IsOwnedCharacter(int characterID) { return bool(CPlayer::CharacterInventory().GetCharacterByID(characterID)); }

// A relation with an empty character list counts as complete, as it does in the cell, where 0
// owned equals a size of 0.
bool CanClaimRelation(const CArchiveRelationTemplet& relation) {
    return !CArchiveManager::Instance().IsExistRelationReward(relation.ID) &&
           std::ranges::all_of(relation.CharacterIDList, IsOwnedCharacter);
}

}  // namespace

// A relation cell

void CUIArchiveRelationScrollCell::UpdateContent(const int& nID) {
    const auto relation = ArchiveTables::Instance().GetArchiveRelationTemplet(nID);
    if (!relation) return;
    m_CurrentID = nID;
    m_TitleText->SetText(GetML(relation->NameIDSymbol));

    // A copy, because it is sorted below. Its order then ties the places on the cell to the
    // indexes that OnClickCharacter receives.
    m_CharacterIDList = relation->CharacterIDList;
    const auto owned = std::ranges::count_if(m_CharacterIDList, IsOwnedCharacter);
    m_CountText->SetText(Format("{0}/{1}", owned, m_CharacterIDList.size()));
    const bool received = CArchiveManager::Instance().IsExistRelationReward(nID);
    // The same rule as CanClaimRelation, worked out from the count already at hand.
    m_CanGetReward = !received && owned == std::ssize(m_CharacterIDList);
    m_RedDotImage->SetActive(m_CanGetReward);

    // Owned characters first, then by their ids.
    std::ranges::sort(m_CharacterIDList, [](int a, int b) {
        const bool ownsA = IsOwnedCharacter(a), ownsB = IsOwnedCharacter(b);
        return ownsA != ownsB ? ownsA : a < b;
    });
    TakeThumbnails();
    // With five places and three characters, places 0 to 2 are filled and 3 and 4 are switched
    // off. Characters beyond the last place are counted in the text but not drawn.
    for (size_t i = 0; i < m_ThumbnailParents.size(); ++i) {
        const bool used = i < m_CharacterIDList.size();
        m_ThumbnailParents[i]->SetActive(used);
        if (!used || !m_ThumbnailList[i]) continue;
        m_ThumbnailList[i]->SetData(m_CharacterIDList[i], 0, 0, 0);
        m_ThumbnailList[i]->SetDim(!IsOwnedCharacter(m_CharacterIDList[i]));
    }

    const DisplayItemList rewards = CUtilUI::GetDisplayItemListFromRewardID(relation->RewardID, false, false);
    if (rewards.empty() || !rewards.front()) return;
    m_RewardThumbnail->SetData(rewards.front(), 1);
    // A reward is lit only while it can be claimed, so a received one is dimmed as well and is
    // told apart by its check mark.
    m_RewardThumbnail->SetDim(!m_CanGetReward);
    m_RewardThumbnail->SetCheck(received);
}

// Release empties the handles but leaves the list at its size, so a later call refills only the
// empty places and thumbnails still held are used again.
void CUIArchiveRelationScrollCell::TakeThumbnails() {
    if (m_ThumbnailList.empty()) m_ThumbnailList.resize(m_ThumbnailParents.size());
    for (size_t i = 0; i < m_ThumbnailList.size(); ++i)
        if (!m_ThumbnailList[i])
            m_ThumbnailList[i] = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParents[i]);
}

// OnClickReward sends its request without testing the relation, so the test is made here; on any
// other cell the click goes to the reward's thumbnail.
void CUIArchiveRelationScrollCell::OnCellClick() {
    if (m_CanGetReward)
        ReuseCell::OnCellClick();
    else
        m_RewardThumbnail->OnBtnClick();
}

void CUIArchiveRelationScrollCell::OnInfoClick() {
    const auto relation = ArchiveTables::Instance().GetArchiveRelationTemplet(m_CurrentID);
    if (!relation) return;
    CUIMessageBox::OpenMessage()->SetSample(GetML(relation->NameIDSymbol), GetML(relation->DescIDSymbol));
}

// The index counts in the sorted order drawn on the cell. After Release the list is empty, so
// every index is refused.
void CUIArchiveRelationScrollCell::OnClickCharacter(int nIndex) {
    if (nIndex < 0 || nIndex >= std::ssize(m_CharacterIDList)) return;
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(m_CharacterIDList[size_t(nIndex)], 1, 0);
}

// The thumbnails are borrowed from a pool and have to go back; clearing the handle afterwards
// keeps one from being returned twice.
void CUIArchiveRelationScrollCell::Release() {
    m_CharacterIDList.clear();
    for (auto& thumbnail : m_ThumbnailList) {
        if (thumbnail) CExtension::ReturnObject(thumbnail);
        thumbnail = nullptr;
    }
    m_RewardThumbnail->Release();
}

// The relation tab

void CUIArchiveRelation::Initialize() {
    if (m_IsInit) return;
    m_IsInit = true;
    m_ScrollView->OnClickAction = Guard([this](int id) { OnClickReward(id); });
}

void CUIArchiveRelation::Open() {
    // The click handler is set before InitUI fills the list with cells.
    Initialize();
    GetNode()->SetActive(true);
    InitUI();
}

void CUIArchiveRelation::Close() {
    m_ScrollView->Release();
    GetNode()->SetActive(false);
}

// Rebuilds the tab from the tables and the player's current state, on opening and after each
// claim.
void CUIArchiveRelation::InitUI() {
    std::vector<Row<CArchiveRelationTemplet>> visible;
    for (const auto relation : ArchiveTables::Instance().GetArchiveRelationTemplets().All())
        if (RecruitTables::Instance().IsViewArchiveRelation(relation->CharacterIDList)) visible.push_back(relation);

    // Started afresh each time, so that relations already paid out drop off the list used to claim
    // everything.
    m_EnableGetRewardIDs.clear();
    for (const auto& relation : visible)
        if (CanClaimRelation(*relation)) m_EnableGetRewardIDs.push_back(relation->ID);

    // Claimable relations come first and ids decide within each part: of 3, 5 and 8 with only 8
    // claimable, the order is 8, 3, 5.
    std::ranges::stable_sort(visible, [](const auto& a, const auto& b) {
        const bool claimA = CanClaimRelation(*a), claimB = CanClaimRelation(*b);
        return claimA != claimB ? claimA : a->ID < b->ID;
    });
    m_Shown.clear();
    for (const auto& relation : visible) m_Shown.push_back(relation->ID);
    m_ScrollView->SetData(m_Shown, false, true);
}

void CUIArchiveRelation::OnClickReward(int nID) { Run(CoSendReward({nID})); }

void CUIArchiveRelation::OnClickAllReward() {
    if (m_EnableGetRewardIDs.empty()) return;
    Run(CoSendReward(m_EnableGetRewardIDs));
}

// The ids are taken by value, so moving them into the request leaves m_EnableGetRewardIDs whole
// until InitUI rebuilds it.
Routine CUIArchiveRelation::CoSendReward(std::vector<int> ids) {
    CWebREQ_ArchiveRelationReward request;
    request.RelationIDList = std::move(ids);
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        // The server may have granted the claim before its answer was lost: ask it what has been received, so that a
        // relation it has paid out is not offered again.
        if (co_await CNetwork::Request(CWebREQ_ArchiveInfo{})) {
            if (const auto refresh = CUIArchiveMain::OnActionRefresh) refresh();
            InitUI();
        }
        co_return;
    }
    CUIManager::Instance().OpenReward(answer->ResultInfoList, true);
    if (const auto refresh = CUIArchiveMain::OnActionRefresh) refresh();
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
    // Claimed relations lose their place at the top here, since claimability is asked of the
    // archive manager again.
    InitUI();
}

// The window

std::function<void()> CUIArchiveMain::OnActionRefresh;

// NONE keeps the tab used last. Both fields are set before OpenUI because OnOpen reads them.
void CUIArchiveMain::Open(ARCHIVE_CATEGORY_TYPE eType, int nCharacterID) {
    if (eType != ARCHIVE_CATEGORY_TYPE::NONE) m_CurrentTabType = eType;
    m_nTargetCharacterID = nCharacterID;
    OpenUI(false);
}

void CUIArchiveMain::OnAwake() {
    m_MainToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickMainTab(index); }));
    // The callback is static, so the window that woke last is the one whose dots are refreshed.
    OnActionRefresh = Guard([this] { RefreshRedDot(); });
}

void CUIArchiveMain::OnOpen() {
    m_Root->SetActive(true);
    m_MainToggleGroup->SetIsOnWithoutNotify(int(m_CurrentTabType));
    RefreshRedDot();
    // Called directly, because OnClickMainTab would ignore a tab that is already current and leave
    // its page unopened.
    SetMainPage(m_CurrentTabType);
    // A target character is used for one opening: it is cleared after the page has received it, so
    // later visits to the character tab start without one. The tutorial check runs only when no
    // target was given.
    if (m_nTargetCharacterID == 0)
        CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::ARCHIVE);
    else
        m_nTargetCharacterID = 0;
}

void CUIArchiveMain::OnClickMainTab(int nIndex) {
    const auto type = ARCHIVE_CATEGORY_TYPE(nIndex);
    if (type != m_CurrentTabType) SetMainPage(type);
}

// A type without a page of its own, such as NONE or ETC, leaves all the pages closed.
void CUIArchiveMain::SetMainPage(ARCHIVE_CATEGORY_TYPE eType) {
    m_CurrentTabType = eType;
    CloseAllPage();
    if (eType == ARCHIVE_CATEGORY_TYPE::CHARACTER) m_ArchiveCharacter->Open(m_nTargetCharacterID);
    if (eType == ARCHIVE_CATEGORY_TYPE::RELATION) m_ArchiveRelation->Open();
    if (eType == ARCHIVE_CATEGORY_TYPE::STORY) m_ArchiveStory->Open();
    if (eType == ARCHIVE_CATEGORY_TYPE::CG) m_ArchiveCG->Open();
    if (eType == ARCHIVE_CATEGORY_TYPE::EQUIPMENT) m_ArchiveItem->Open();
    RebuildLayoutNow(m_MainToggleGroup->GetRect());
}

void CUIArchiveMain::RefreshRedDot() {
    const auto& archive = CArchiveManager::Instance();
    const bool notices[] = {archive.IsNoticeCharacter(), archive.IsNoticeRelation(), archive.IsNoticeItem()};
    // Bounded by both lengths, so a layout with fewer dots than notices, or more, is accepted.
    for (size_t i = 0; i < m_RedDotImages.size() && i < std::size(notices); ++i)
        m_RedDotImages[i]->SetActive(notices[i]);
}

// Closes pages whether or not they are open, so each page's Close has to bear being called twice.
void CUIArchiveMain::CloseAllPage() {
    m_ArchiveCharacter->Close();
    m_ArchiveItem->Close();
    m_ArchiveRelation->Close();
    m_ArchiveStory->Close();
    m_ArchiveCG->Close();
}

TextHash CUIArchiveMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_ARCHIVE"); }

void CUIArchiveMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK,  TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU,
                            TT_TITLE, TT_HELP,   TT_MAIL,        TT_CHAT};
}

// Each back step closes one layer, the first one found open in this order, and returns true to say
// that the step was used up. With nothing open it returns false and the step is left to the
// caller. The two filters are cancelled rather than confirmed, so stepping back does not apply a
// half-made choice.
bool CUIArchiveMain::OnTopSubMenuBackStep() {
    const auto bonus = m_ArchiveCharacter->BonusPopup();
    if (bonus->GetNode()->IsActive()) {
        bonus->OnClickConfirm();
        return true;
    }
    if (const auto heroes = m_ArchiveCharacter->FilterPopup(); heroes && heroes->IsShown()) {
        heroes->OnClickCancel();
        return true;
    }
    if (const auto equipment = m_ArchiveItem->EquipFilterPopup(); equipment->IsShown()) {
        equipment->OnClickCancle();
        return true;
    }
    const auto stories = m_ArchiveStory->GridItem()->ListPopup();
    if (stories->IsShown()) {
        stories->OnCickConfirm();
        return true;
    }
    if (m_ArchiveCG->IsPictureShown()) {
        m_ArchiveCG->OnClickCloseCG();
        return true;
    }
    return false;
}

void CUIArchiveMain::OnClickCloseCG() { m_ArchiveCG->OnClickCloseCG(); }

// Only the root is hidden and the page stays open beneath it; OnOpen switches the root on again.
void CUIArchiveMain::OnSubWindowOpened() { m_Root->SetActive(false); }
