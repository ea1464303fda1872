/*
 * Fills the archive's equipment tab and the two filter popups that count how much of each group
 * the player has. The tab holds one current kind, and SetData redraws the dots, the item list and
 * the reward track for it. That kind changes through the tab's toggles, through a confirmed
 * equipment popup, or through CheckNoticeSubType, which looks for a kind with a notice. What has
 * been collected and which level has been received are read from CArchiveManager at each redraw,
 * so a claim ends by simply drawing the tab again.
 */
#include "ui/archive/archive_item.h"

#include "base/format.h"
#include "data/archive/archive_records.h"
#include "data/archive/archive_tables.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/shop/recruit_tables.h"
#include "engine/scene/node.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/archive/archive_manager.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/archive_messages.h"
#include "player/player.h"
#include "ui/archive/archive_main.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// The kinds between these two are walked as plain integers, so the enum has to keep them in one
// unbroken run, in the order of the red dot nodes.
constexpr int s_FirstEquipKind = int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
constexpr int s_LastEquipKind = int(ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS);

// The layout may lack the tab's own dot, the overall dot and the track root, so an empty handle is
// skipped.
void ShowArchivePart(const Handle<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

// Fetches and scans the whole list on each call, and the callers ask once per exclusive item, so
// the cost grows with both lengths.
bool IsRecruitImpossible(int characterID) {
    const std::vector<int> impossible = RecruitTables::Instance().GetRecruitImpossibleCharList();
    return std::ranges::find(impossible, characterID) != impossible.end();
}

// Counts table rows that the archive knows, not the archive's own entries, so an archived id
// without a row of this kind adds nothing.
int ArchivedCount(ITEM_SUB_TYPE type) {
    const auto& archive = CArchiveManager::Instance();
    return int(std::ranges::count_if(ItemTables::Instance().GetItemTempletEnumerator(type),
                                     [&](const auto& item) { return archive.IsArchiveItem(item->ID); }));
}

}  // namespace

// A cell

void CUIArchiveItemScrollCell::UpdateContent(const Shared<CUIDisplayItem>& item) {
    // Cells are reused, so the slot is switched both ways: a null item hides it and the next real
    // one brings it back.
    m_ThumbnailSlot->GetNode()->SetActive(item != nullptr);
    if (!item) return;
    m_ThumbnailSlot->SetData(item);
    m_ThumbnailSlot->SetShowCount(false);
    m_ThumbnailSlot->SetDim(!CArchiveManager::Instance().IsArchiveItem(item->m_nTempletID));
}

void CUIArchiveItemScrollCell::Release() { m_ThumbnailSlot->Release(); }

// The equipment filter

void CUIArchiveEquipFilterPopup::Open(int nEquipSubTypeFilter, std::function<void(int)> onClose) {
    GetNode()->SetActive(true);
    m_OnClose = std::move(onClose);
    // The popup is opened many times over the same toggles, so they are bound on the first opening
    // only.
    if (!m_bBound) {
        m_bBound = true;
        m_ToggleGroup->InitToggleGroup(Guard([this](int index) { OnToggle(index); }));
    }
    // Restoring the choice without a notification keeps OnToggle out of it; the field is set
    // directly on the next line.
    m_ToggleGroup->SetIsOnWithoutNotify(nEquipSubTypeFilter);
    m_nEquipSubTypeFilter = nEquipSubTypeFilter;
    const auto& archive = CArchiveManager::Instance();
    for (size_t i = 0; i < m_RedDotImageObjects.size(); ++i) {
        // Position 0 is the weapon kind, for the dots and the texts alike.
        const auto type = ITEM_SUB_TYPE(int(i) + s_FirstEquipKind);
        ShowArchivePart(m_RedDotImageObjects[i], archive.IsNoticeItem(type));
        // Exclusive items whose id is on the recruit-impossible list are left out: 40 rows with 3
        // of them listed give a total of 37. The other kinds count every row.
        int total = 0;
        for (const auto& item : ItemTables::Instance().GetItemTempletEnumerator(type))
            if (type != ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE || !IsRecruitImpossible(item->ID)) ++total;
        // The loop runs over the dots, so a kind that has a dot but no text is passed over here.
        if (i < m_TabTexts.size()) m_TabTexts[i]->SetText(Format("({0}/{1})", ArchivedCount(type), total));
    }
}

void CUIArchiveEquipFilterPopup::OnClickConfirm() {
    // The callback is copied first, so that it stays alive while it runs even if it reopens the
    // popup and replaces m_OnClose.
    if (const auto action = m_OnClose) action(m_nEquipSubTypeFilter);
    GetNode()->SetActive(false);
}

// The callback is not run, so a toggled choice is dropped; the next Open overwrites it with the
// caller's value.
void CUIArchiveEquipFilterPopup::OnClickCancle() { GetNode()->SetActive(false); }

bool CUIArchiveEquipFilterPopup::IsShown() const { return GetNode()->IsActive(); }

// The hero filter

void CUIArchiveHeroFilterPopup::Open(int nGradeFilter, int nElementFilter, int nClassFilter,
                                     std::function<void(int, int, int)> onClose) {
    GetNode()->SetActive(true);
    m_nGradeFilter = nGradeFilter;
    m_nElementFilter = nElementFilter;
    m_nClassFilter = nClassFilter;
    if (!m_bBound) {
        m_bBound = true;
        m_GradeToggleGroup->InitToggleGroup(Guard([this](int index) { OnTabGrade(index); }));
        m_ElementToggleGroup->InitToggleGroup(Guard([this](int index) { OnTabElement(index); }));
        m_ClassToggleGroup->InitToggleGroup(Guard([this](int index) { OnTabClass(index); }));
    }
    m_GradeToggleGroup->SetIsOnWithoutNotify(m_nGradeFilter);
    m_ElementToggleGroup->SetIsOnWithoutNotify(m_nElementFilter);
    m_ClassToggleGroup->SetIsOnWithoutNotify(m_nClassFilter);

    const RowList<CCharacterTemplet> all = CharacterTables::Instance().GetPlayerableCharacters();
    RowList<CCharacterTemplet> owned;
    // A hero without a template, or one whose template is kept off the main page, does not count
    // as owned.
    for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
        if (hero && hero->Templet && hero->Templet->ShowMainPage) owned.push_back(hero->Templet);
    // Writes one owned/total pair per text. The predicate turns a text's position into the
    // property value it stands for, so each group can number from its own start.
    const auto draw = [&](const std::vector<Handle<Text>>& texts, auto matches) {
        for (size_t i = 0; i < texts.size(); ++i) {
            const auto count = [&](const RowList<CCharacterTemplet>& rows) {
                return std::ranges::count_if(rows, [&](const auto& row) { return row && matches(*row, int(i)); });
            };
            texts[i]->SetText(Format("({0}/{1})", count(owned), count(all)));
        }
    };
    // Grades and classes are numbered from 1, elements from 0: the third text (i = 2) counts
    // BasicStar 3, element value 2 and class value 3.
    draw(m_GradeCountTexts, [](const CCharacterTemplet& row, int i) { return row.BasicStar == i + 1; });
    draw(m_ElementCountTexts, [](const CCharacterTemplet& row, int i) { return int(row.Element) == i; });
    draw(m_ClassCountTexts, [](const CCharacterTemplet& row, int i) { return int(row.Class) == i + 1; });
    m_OnClose = std::move(onClose);
}

void CUIArchiveHeroFilterPopup::OnClickConfirm() {
    if (const auto action = m_OnClose) action(m_nGradeFilter, m_nElementFilter, m_nClassFilter);
    GetNode()->SetActive(false);
}

void CUIArchiveHeroFilterPopup::OnClickCancel() { GetNode()->SetActive(false); }

bool CUIArchiveHeroFilterPopup::IsShown() const { return GetNode()->IsActive(); }

// The tab

void CUIArchiveItem::Open() {
    if (!m_bBound) {
        m_bBound = true;
        m_ItemSubTypeToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickSubTab(index); }));
    }
    GetNode()->SetActive(true);
    m_EquipFilterPopup->GetNode()->SetActive(false);
    // This may replace the current kind, so it has to come before SetData draws it.
    CheckNoticeSubType();
    SetData(m_CurrentEquipmentType);
}

// The window closes all its pages before it opens one, so this also runs on a tab that is not
// open. The current kind is kept for the next Open.
void CUIArchiveItem::Close() {
    m_ScrollView->Release();
    GetNode()->SetActive(false);
}

// The first kind with a notice wins, in enum order: with notices on the second and fourth kinds,
// the second is taken. Without a notice the current kind stays.
void CUIArchiveItem::CheckNoticeSubType() {
    const auto& archive = CArchiveManager::Instance();
    for (int kind = s_FirstEquipKind; kind <= s_LastEquipKind; ++kind)
        if (archive.IsNoticeItem(ITEM_SUB_TYPE(kind))) {
            m_CurrentEquipmentType = ITEM_SUB_TYPE(kind);
            return;
        }
}

// Draws eType but does not store it. The caller sets m_CurrentEquipmentType first, because a claim
// is sent for that field and not for what was drawn last.
void CUIArchiveItem::SetData(ITEM_SUB_TYPE eType) {
    // The toggle index is the enum value itself, whereas the dots count from s_FirstEquipKind.
    m_ItemSubTypeToggleGroup->SetIsOnWithoutNotify(int(eType));
    UpdateRedDot(eType);
    SetItemList(eType, false);
    SetRewardInfo(eType);
}

void CUIArchiveItem::UpdateRedDot(ITEM_SUB_TYPE eType) {
    const auto& archive = CArchiveManager::Instance();
    for (size_t i = 0; i < m_RedDotImageObjects.size(); ++i)
        ShowArchivePart(m_RedDotImageObjects[i], archive.IsNoticeItem(ITEM_SUB_TYPE(int(i) + s_FirstEquipKind)));
    ShowArchivePart(m_RedDotImage, archive.IsNoticeItem(eType));
    ShowArchivePart(m_AllRedDotImage, archive.IsNoticeItem());
}

void CUIArchiveItem::SetItemList(ITEM_SUB_TYPE eType, bool refresh) {
    // Without the item table the list keeps what it showed.
    if (ItemTables::Instance().GetItemTempletEditor().empty()) return;
    RowList<CItemTemplet> rows;
    for (const auto& row : ItemTables::Instance().GetItemTempletEnumerator(eType)) {
        if (!row) continue;
        if (eType == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE) {
            // An exclusive item carries the id of its hero, so the item's id is looked up among
            // the characters. Items of heroes that are unknown, not recruitable or kept off the
            // main page are not listed.
            const auto hero = CharacterTables::Instance().GetCharacterTemplet(row->ID);
            if (!hero || IsRecruitImpossible(row->ID) || !hero->ShowMainPage) continue;
        }
        rows.push_back(row);
    }
    // More stars come first, then the lower set id, then the higher grade, and the id settles what
    // is left. Among items of equal stars, set 2 precedes set 7 whatever their grades.
    std::ranges::stable_sort(rows, [](const auto& a, const auto& b) {
        if (a->BasicStar != b->BasicStar) return a->BasicStar > b->BasicStar;
        if (a->SetOptionID != b->SetOptionID) return a->SetOptionID < b->SetOptionID;
        if (a->ItemGrade != b->ItemGrade) return a->ItemGrade > b->ItemGrade;
        return a->ID < b->ID;
    });
    std::vector<Shared<CUIDisplayItem>> items;
    for (const auto& row : rows) items.push_back(CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, row->ID, 1));
    m_ScrollView->SetData(std::move(items), false, refresh);
}

void CUIArchiveItem::SetRewardInfo(ITEM_SUB_TYPE eType) {
    const auto& archive = CArchiveManager::Instance();
    ShowArchivePart(m_RedDotImage, archive.IsNoticeItem(eType));
    const RowList<CArchiveItemTemplet> rows = ArchiveTables::Instance().GetArchiveItemTemplets(eType);
    const int received = archive.ArchiveItemRewardLevel(eType);
    // An empty row marks either end of the track: none at the received level gives a base of 0,
    // and none at the level after it means that the track is finished.
    const auto levelRow = [&](int level) {
        const auto found = std::ranges::find_if(rows, [&](const auto& row) { return row->RewardLevel == level; });
        return found == rows.end() ? Row<CArchiveItemTemplet>() : *found;
    };
    // A kind without a collection track shows none.
    ShowArchivePart(m_TrackRootObject, !rows.empty());
    const auto current = levelRow(received);
    const int base = current ? current->RewardCount : 0;
    const int archived = ArchivedCount(eType);
    const auto next = levelRow(received + 1);
    const std::string title = GetML(CSystemString::EQUIP_ITEM_NAMES[eType]) + " " + GetML("SYS_ARCHIVE_COLLECTION");

    Row<CArchiveItemTemplet> shown;
    if (next) {
        m_bMaxReward = false;
        // The gauge covers only the stretch between two levels. With 10 needed for the received
        // level, 30 for the next and 25 archived, it shows (25 - 10) / 20 = 0.75, while the text
        // reads 25/30. The width test avoids a division by zero when both levels need the same
        // count.
        const int width = next->RewardCount - base;
        m_GaugeImage->SetValue(width > 0 ? float(archived - base) / float(width) : 1.0f);
        shown = next;
    } else {
        m_bMaxReward = true;
        // A kind without any track keeps what the tab showed before.
        if (!current) return;
        m_GaugeImage->SetValue(1);
        shown = current;
    }
    m_CanGetReward = archived >= shown->RewardCount;
    m_nCurrentRewardLevel = shown->RewardLevel;
    m_LevelText->SetText(title + " " + GetML("SYS_COMMON_LEVELTXT", shown->RewardLevel));
    m_CountText->SetText(Format("{0}/{1}", archived, shown->RewardCount));
    const DisplayItemList rewards = CUtilUI::GetDisplayItemListFromRewardID(shown->RewardID, false, false);
    if (!rewards.empty() && rewards.front()) {
        m_ItemThumbnail->SetData(rewards.front());
        m_ItemThumbnail->SetShowCount(false);
        m_ItemThumbnail->SetDim(m_bMaxReward);
    }
    m_nEnableMaxRewardLevel = 0;
    // One claim takes all reached levels, so the highest is looked up. With levels at 10, 30 and
    // 50, level 1 received and 50 archived, level 2 is shown but 3 is sent. It stays 0 while the
    // shown level is out of reach.
    for (const auto& row : rows)
        if (row->RewardCount <= archived && row->RewardLevel >= m_nCurrentRewardLevel)
            m_nEnableMaxRewardLevel = std::max(m_nEnableMaxRewardLevel, row->RewardLevel);
    // On a finished track the count is usually still met, so the second test is what keeps the
    // button off.
    m_RewardButton->SetInteractable(m_CanGetReward && !m_bMaxReward);
}

bool CUIArchiveItem::CanClaim() const { return m_RewardButton->Interactable(); }

// Choosing the kind already shown does nothing, which also covers confirming the filter popup
// unchanged.
void CUIArchiveItem::OnClickSubTab(int nIndex) {
    if (ITEM_SUB_TYPE(nIndex) == m_CurrentEquipmentType) return;
    m_CurrentEquipmentType = ITEM_SUB_TYPE(nIndex);
    SetData(m_CurrentEquipmentType);
}

void CUIArchiveItem::OnClickFilter() {
    m_EquipFilterPopup->Open(int(m_CurrentEquipmentType), Guard([this](int index) { OnClickSubTab(index); }));
}

void CUIArchiveItem::OnClickReward() {
    // A finished track answers with a message, while a level not yet reached ignores the click.
    if (m_bMaxReward) return void(CUIManager::Instance().SimplePositiveMessage(GetML("SYS_COMPLETED_MISSION")));
    if (m_CanGetReward) Run(CoReqReward());
}

Routine CUIArchiveItem::CoReqReward() {
    CWebREQ_ArchiveItemReward request;
    request.ItemSubType = int(m_CurrentEquipmentType);
    request.RewardLevel = m_nEnableMaxRewardLevel;
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Without an answer nothing has been changed here, so the claim stays on offer.
    if (!answer) co_return;
    CUIManager::Instance().OpenReward(answer->ResultInfoList, true);
    if (const auto refresh = CUIArchiveMain::OnActionRefresh) refresh();
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
    // If this kind has lost its notice, the tab moves on to the first kind that still has one. The
    // new received level is read from the archive manager, since nothing from the answer is
    // applied here.
    CheckNoticeSubType();
    SetData(m_CurrentEquipmentType);
}
