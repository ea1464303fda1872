/*
 * Fills and closes the licence's popups: the title picker and the announcements of a challenge, a
 * new grade and a new level. An Open() method stores what the caller gave and then calls OpenUI();
 * OnOpen() draws from those members, so they have to be set first. Close callbacks are moved out
 * of their member before they are called, so none runs twice. The picker and the level popup also
 * return a result to wait for, and the picker gives its answer before it closes. The choice made
 * there stays in the window until Wear() is called with it.
 */
#include "ui/adventure/license_popups.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/archive/archive_records.h"
#include "data/archive/archive_tables.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/challenge_tables.h"
#include "data/events/event_records.h"
#include "data/events/event_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/contents/adventure_license.h"
#include "player/player.h"
#include "player/profile_data.h"
#include "ui/display/time_texts.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

// An empty handle or an id without a templet leaves the image as it is, with the picture it had
// before.
void ShowLicenseIcon(Handle<RawImage> image, int adventureID) {
    const auto adventure = ChallengeTables::Instance().GetAdventureTemplet(adventureID);
    if (!image || !adventure) return;
    image->SetTexture(
        CResourceManager::Instance()->GetTexture(BundleNames::Tex_AdventureLicense, adventure->AdventureLevelIcon));
}

// An unknown id gives an empty string, so the caller can format its text without a check of its
// own.
std::string AdventureName(int adventureID) {
    const auto adventure = ChallengeTables::Instance().GetAdventureTemplet(adventureID);
    return adventure ? GetML(adventure->Name) : std::string();
}

}  // namespace

// ---- A title ----

void CUIAdventureLicenseTitleSelectScrollCell::UpdateContent(const CAdventureLicenseTitleSelectScrollData& data) {
    // The copy is what the click handlers later pass to the window. It is taken before the early
    // return, so that a reused cell does not answer for its former title.
    m_Data = data;
    const auto& title = data.m_Templet;
    if (!title) return;
    std::string name = GetML(title->TextID);
    const auto owned = CPlayer::GetUserTitleData(title->ID);
    // The time left is added for an owned title that has a period and a record with the player. It
    // is counted against the server's time, not the device's clock. A title not owned shows its
    // bare name.
    if (data.m_bHave && title->Period != 0 && owned)
        name += " (" +
                Format(GetML("SYS_GUILD_RAID_TIME_INFO"),
                       CUtilUI::GetRemainTimeText(owned->ExpireDateTime - CPlayer::ServerTime_RealTime())) +
                ")";
    m_NameText->SetText(name);
    m_NameText->SetColor(data.m_bHave ? title->UnLockTextColor() : title->LockTextColor());
    m_DescText->SetText(GetML(title->RouteTextID));

    std::string buffs;
    if (title->BuffSystemGroupID != 0) {
        // The space goes in front of every description but the first, so two buffs read "A B".
        // With none the text stays empty and its node is hidden below.
        for (const auto buff : EventTables::Instance().GetBuffSystemTemplets(title->BuffSystemGroupID))
            buffs += (buffs.empty() ? "" : " ") + GetML(buff->Desc);
    }
    m_BuffText->SetText(buffs);
    m_BuffText->GetNode()->SetActive(!buffs.empty());

    // Exactly one of the three marks shows, and being chosen outranks being owned. With id 5
    // selected, cell 5 has the selected mark, an owned cell 7 the enable mark and a cell 9 not
    // owned the disable mark.
    const bool chosen = data.m_nSelectedID == title->ID;
    m_SelectedMark->SetActive(chosen);
    m_EnableMark->SetActive(data.m_bHave && !chosen);
    m_DisableMark->SetActive(!data.m_bHave && !chosen);
}

// The function is copied to a local first: the call makes the window rebuild its list, which may
// refill this cell and replace the stored function while it is still running.
void CUIAdventureLicenseTitleSelectScrollCell::OnClickSelect() {
    if (const auto action = m_Data.m_OnClick) action(m_Data);
}

// Takes the same path as selecting. The window toggles, so a click on the chosen title clears the
// choice.
void CUIAdventureLicenseTitleSelectScrollCell::OnClickUnSelect() {
    if (const auto action = m_Data.m_OnClick) action(m_Data);
}

// ---- The title window ----

bool CUIAdventureLicenseTitleSelectWindow::SortsBefore(const CAdventureLicenseTitleSelectScrollData& a,
                                                       const CAdventureLicenseTitleSelectScrollData& b,
                                                       bool buffFirst) {
    // A later test counts just between entries that tie on the earlier ones. With `buffFirst`, an
    // owned timed title without a buff still comes before an owned permanent one with a buff. Both
    // entries need a templet, as it is read without a check.
    if (a.m_bHave != b.m_bHave) return a.m_bHave;
    const bool aTimed = a.m_Templet->Period != 0;
    const bool bTimed = b.m_Templet->Period != 0;
    if (aTimed != bTimed) return aTimed;
    if (buffFirst) {
        const bool aBuff = a.m_Templet->BuffSystemGroupID != 0;
        const bool bBuff = b.m_Templet->BuffSystemGroupID != 0;
        if (aBuff != bBuff) return aBuff;
    }
    return a.m_Templet->ID < b.m_Templet->ID;
}

// Changes the local state and sends nothing. The id and the templet must change together; 0 clears
// the templet without a lookup. The top menu's player panel is redrawn if it exists.
void CUIAdventureLicenseTitleSelectWindow::Wear(int titleID) {
    CPlayer::SetSelectedUserTitleID(titleID);
    CPlayer::SelectTitleTemplet = titleID != 0 ? ArchiveTables::Instance().GetUserNickNameTemplet(titleID) : nullptr;
    if (const auto top = CUIManager::Instance().m_UITopMenu; top && top->m_TopPlayer) top->m_TopPlayer->SetData();
}

Shared<WindowResult<std::optional<int>>> CUIAdventureLicenseTitleSelectWindow::Open(CloseAction onClose) {
    // Made before the window opens, because the buttons and OnClose() report through it.
    const auto result = NewResult();
    m_OnClose = std::move(onClose);
    OpenUI();
    return result;
}

void CUIAdventureLicenseTitleSelectWindow::RunCloseAction() {
    // The member is emptied before the call, so a callback that leads back here finds nothing more
    // to run.
    if (const auto action = std::exchange(m_OnClose, {})) action(Handle<CUIAdventureLicenseTitleSelectWindow>(this));
}

void CUIAdventureLicenseTitleSelectWindow::OnOpen() {
    PopupWindow::OnOpen();
    m_bConfirm = false;
    // The active state of this object is also the "buffs first" flag that InitScrollView() reads,
    // so it is reset before the list is built.
    m_SpecialEffObj->SetActive(false);
    m_nTempSelectID = CPlayer::SelectedUserTitleID();
    InitScrollView(true);
}

// Ends the caller's wait when the window closes without either button.
void CUIAdventureLicenseTitleSelectWindow::OnClose() { m_Result->Done(); }

void CUIAdventureLicenseTitleSelectWindow::InitScrollView(bool resetPosition) {
    std::vector<CAdventureLicenseTitleSelectScrollData> entries;
    // Every entry carries its own copy of the selected id, so a changed choice shows up only after
    // the entries are built again.
    for (const auto title : ArchiveTables::Instance().GetAllUserNickNameTempletList()) {
        entries.push_back({m_nTempSelectID, title,
                           Guard([this](const CAdventureLicenseTitleSelectScrollData& entry) { OnClickSelect(entry); }),
                           CPlayer::IsHaveUserTitle(title->ID)});
    }
    const bool buffFirst = m_SpecialEffObj->IsActive();
    std::ranges::stable_sort(entries,
                             [buffFirst](const auto& a, const auto& b) { return SortsBefore(a, b, buffFirst); });
    m_ScrollView->SetData(std::move(entries), false, resetPosition);
}

void CUIAdventureLicenseTitleSelectWindow::OnClickSelect(const CAdventureLicenseTitleSelectScrollData& entry) {
    if (!entry.m_Templet) return;
    // A second click takes the choice back: with 5 chosen, clicking 5 gives 0 and clicking 7 gives
    // 7. The list is then rebuilt without resetting its position.
    m_nTempSelectID = entry.m_Templet->ID == m_nTempSelectID ? 0 : entry.m_Templet->ID;
    InitScrollView(false);
}

void CUIAdventureLicenseTitleSelectWindow::OnClickChangeSort() {
    m_SpecialEffObj->SetActive(!m_SpecialEffObj->IsActive());
    InitScrollView(true);
}

void CUIAdventureLicenseTitleSelectWindow::OnClickConfirm() {
    // Set before the close action, which receives the window and can ask IsConfirmed(). The answer
    // goes out before Close(), because OnClose() ends the result without a value.
    m_bConfirm = true;
    RunCloseAction();
    m_Result->Done(m_nTempSelectID);
    Close();
}

void CUIAdventureLicenseTitleSelectWindow::OnClickCancel() {
    // The id chosen so far stays in the window, so a close action has to look at IsConfirmed()
    // before using it. The empty answer is distinct from 0, which means wearing no title.
    m_bConfirm = false;
    RunCloseAction();
    m_Result->Done(std::nullopt);
    Close();
}

// ---- The announcements ----

void CUIAdventureLicenseChallengeStartWindow::Open(int adventureID, std::function<void()> onClose) {
    m_nAdventureLicenseID = adventureID;
    m_OnClose = std::move(onClose);
    OpenUI();
}

void CUIAdventureLicenseChallengeStartWindow::OnOpen() {
    PopupWindow::OnOpen();
    ShowLicenseIcon(m_Icon, m_nAdventureLicenseID);
    m_Text->SetText(Format(GetML("SYS_ADVENTURE_LICENSE_RANKUP"), AdventureName(m_nAdventureLicenseID)));
}

void CUIAdventureLicenseChallengeStartWindow::OnClose() {
    // Tied to the closing itself, not to the button. The member is already empty during the call,
    // so the callback may open this window again with a new one.
    if (const auto action = std::exchange(m_OnClose, {})) action();
}

// Both grades come from the caller and nothing is read from the player's licence, so the change
// can be shown after the licence has moved on.
void CUIAdventureLicenseGradeUpWindow::Open(int oldAdventureID, int newAdventureID, std::function<void()> onClose) {
    m_nOldAdventureLicenseID = oldAdventureID;
    m_nNewAdventureLicenseID = newAdventureID;
    m_OnClose = std::move(onClose);
    OpenUI();
}

void CUIAdventureLicenseGradeUpWindow::OnOpen() {
    PopupWindow::OnOpen();
    ShowLicenseIcon(m_OldIcon, m_nOldAdventureLicenseID);
    ShowLicenseIcon(m_NewIcon, m_nNewAdventureLicenseID);
    m_OldNameText->SetText(AdventureName(m_nOldAdventureLicenseID));
    m_NewNameText->SetText(AdventureName(m_nNewAdventureLicenseID));
}

void CUIAdventureLicenseGradeUpWindow::OnClose() {
    if (const auto action = std::exchange(m_OnClose, {})) action();
}

Shared<WindowResult<>> CUIAdventureLicenseLevelUpWindow::Open(std::function<void()> onClose) {
    const auto result = NewResult();
    m_OnClose = std::move(onClose);
    OpenUI();
    return result;
}

void CUIAdventureLicenseLevelUpWindow::OnOpen() {
    PopupWindow::OnOpen();
    // Drawn from the player's licence, not from arguments, so the licence must hold the new level
    // before the window opens.
    const CAdventureLicense& license = CPlayer::AdventureLicense();
    ShowLicenseIcon(m_Icon, license.m_nAdventureID);
    const auto& level = license.m_LevelTemplet;
    // The level's name is a format text that takes the number. Without a level templet the line
    // stays empty.
    m_LevelText->SetText(level ? Format(GetML(level->AdventureLevelName), level->AdventureLevel) : std::string());
}

void CUIAdventureLicenseLevelUpWindow::OnClickClose() {
    // Runs from the button alone; OnClose() ends the result but does not run this callback.
    if (const auto action = std::exchange(m_OnClose, {})) action();
    Close();
}
