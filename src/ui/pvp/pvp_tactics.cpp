/*
 * Runs the team preparation window of the real-time tactics battle, with its ace, dissonance and
 * retry popups. The window edits m_ShowDeck, a team obtained from the tactics model, and redraws
 * from it, the ace ID and the selected character, so a change must be followed by UpdateUI.
 * ReqDeck saves the team and then reads it again from the model. A deck update event starts
 * everything over through Init. Matching opens only after a chain of checks, a warning when
 * dissonance applies, and a save when the shown team is changed or not the default one.
 */
#include "ui/pvp/pvp_tactics.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/battle/level_indexes.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/items/item_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/model/tactics.h"
#include "features/realtime/realtime_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/lobby_custom.h"
#include "player/lobby_custom_data.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/growth/transcendent_info.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/pvp/pvp_matching.h"
#include "ui/pvp/pvp_realtime_ban.h"
#include "ui/pvp/pvp_tactics_presets.h"
#include "ui/pvp/pvp_tactics_rules.h"
#include "ui/team/character_change_item.h"
#include "ui/team/skill_tooltip.h"
#include "ui/team/team_name_edit_popup.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>

namespace {

CPVPRealTimeManager& TacticsManager() { return CPVPRealTimeManager::PRMInstance(); }
CPvPRealtimeTactics& TacticsModel() { return TacticsManager().PvPRealtimeTactics(); }

Shared<Sprite> SkillSprite(const std::string& name) {
    return name.empty() ? nullptr : CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, name);
}

// An empty name hides the image, so callers can pass the icon of a missing row as an empty string.
// A missing image is ignored.
void SetSkillIcon(const Handle<Image>& image, const std::string& name) {
    if (!image) return;
    image->GetNode()->SetActive(!name.empty());
    if (!name.empty()) image->SetSprite(SkillSprite(name));
}

/// The character ids of the team's places, 0 for an empty one.
std::vector<int> PlaceIDs(const CCharacterDeck* deck) {
    // The list has one entry per place, so an index is also a place number. With four places and
    // members 101 and 205 at places 0 and 2 it is {101, 0, 205, 0}, and MemberCount gives 2. A
    // null team gives zeros.
    std::vector<int> ids(CCharacterDeck::SlotCount, 0);
    if (!deck) return ids;
    for (int place = 0; place < CCharacterDeck::SlotCount; ++place) {
        const auto member = deck->GetCharacterDataByIndex(place);
        if (member && member->Templet) ids[size_t(place)] = member->ID();
    }
    return ids;
}

int MemberCount(const CCharacterDeck* deck) {
    return int(std::ranges::count_if(PlaceIDs(deck), [](int id) { return id; }));
}

// A character is out when banned by ID or through its element or class. The pool list and the
// click handler both ask here, so they agree on who can be picked.
bool IsPoolBanned(int characterID) {
    return TacticsManager().GetTotalBan().contains(characterID) || TacticsManager().IsElementOrClassBanned(characterID);
}

Row<CPVPRealTimeLeaderBuffTemplet> LeaderBuff(CHARACTER_CLASS_TYPE type) {
    return PvpTables::Instance().GetPVPRealTimeLeaderBuffTemplet(type);
}

}  // namespace

// The dissonance warning

void CUIPVPRealtimeTacticsDissonanceBuffPopup::Open(const Shared<CCharacterDeck>& deck,
                                                    std::function<void(bool)> result) {
    GetNode()->SetActive(true);
    m_Result = std::move(result);
    const auto schedule = TacticsManager().PVPRealTimeScheduleTemplet();
    // The level follows from the number of limited characters in the team; it is 0 without a
    // schedule or a team.
    const int level = schedule && deck ? schedule->GetDissonanceBuffLevel(deck->GetIsLimitCharacterCount()) : 0;
    m_Buff3->SetText(GetML("SYS_REALTIME_ARENA_DISSONANCE_POPUP_DESC_02"));
    m_Buff4->SetText(GetML("SYS_REALTIME_ARENA_DISSONANCE_POPUP_DESC_03"));
    // A line appears only if the schedule really grants that level for that many characters.
    m_Buff3->GetNode()->SetActive(schedule && schedule->GetDissonanceBuffLevel(3) == 3);
    m_Buff4->GetNode()->SetActive(schedule && schedule->GetDissonanceBuffLevel(4) == 4);
    // The line that applies is opaque and the other is half transparent. At level 4 that is the
    // second line, at any other level the first.
    m_Buff3->SetAlpha(level == 4 ? 0.5f : 1.f);
    m_Buff4->SetAlpha(level == 4 ? 1.f : 0.5f);
    if (schedule) SetSkillIcon(m_BuffIcon, level == 4 ? schedule->Dissonance4BuffIcon : schedule->Dissonance3BuffIcon);
}

void CUIPVPRealtimeTacticsDissonanceBuffPopup::Finish(bool ok) {
    GetNode()->SetActive(false);
    // The callback leaves the member before it is called, so an opening is answered once and the
    // callback may open the popup again.
    if (const auto result = std::exchange(m_Result, nullptr)) result(ok);
}

void CUIPVPRealtimeTacticsDissonanceBuffPopup::OnClickOK() { Finish(true); }
void CUIPVPRealtimeTacticsDissonanceBuffPopup::OnClickClose() { Finish(false); }

// The ace

std::pair<std::string, std::string> CUIPvpRealtimeTacticsPresetAceSelectResult::ClassTexts(CHARACTER_CLASS_TYPE type,
                                                                                           bool draft) {
    struct Keys {
        CHARACTER_CLASS_TYPE Type;
        const char* Notice;
        const char* DraftNotice;
        const char* Desc;
    };
    using enum CHARACTER_CLASS_TYPE;
    // One row per class with its two notices, normal and draft, and one description. A class
    // outside the table, such as CCT_NONE, gives two empty strings.
    static constexpr Keys keys[] = {
        {CCT_DEFENDER, "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_04",
         "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_09", "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DEFENDER"},
        {CCT_ATTACKER, "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_01",
         "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_06", "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_ATTACKER"},
        {CCT_RANGER, "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_03", "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_08",
         "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_RANGER"},
        {CCT_MAGE, "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_02", "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_07",
         "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_MAGE"},
        {CCT_PRIEST, "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_05", "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_DESC_10",
         "SYS_REALTIME_ARENA_LEADER_SELECT_POPUP_PRIEST"},
    };
    const auto found = std::ranges::find(keys, type, &Keys::Type);
    if (found == std::end(keys)) return {};
    return {draft ? found->DraftNotice : found->Notice, found->Desc};
}

void CUIPvpRealtimeTacticsPresetAceSelectResult::Open(const Shared<CCharacterData>& character, bool draft) {
    if (!character || !character->Templet) return;
    GetNode()->SetActive(true);
    m_Thumbnail->SetData(character);
    m_NameText->SetText(character->Name());
    const auto buff = LeaderBuff(character->Class());
    if (!buff) {
        CDebug::LogFormat("PVPRealTimeLeaderBuffTemplet NULL, Type ={0}", EnumName(character->Class()));
        return;
    }
    const auto [notice, desc] = ClassTexts(character->Class(), draft);
    m_NoticeText->GetNode()->SetActive(!notice.empty());
    m_BuffDescText->GetNode()->SetActive(!desc.empty());
    // Both keys come from the same row, so they are empty or filled together and one test covers
    // both.
    if (!notice.empty()) {
        m_NoticeText->SetText(GetML(notice));
        m_BuffDescText->SetText(GetML(desc));
    }
    SetSkillIcon(m_BuffIcon, buff->Icon);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_PVP_Character_Select");
}

void CUIPvpRealtimeTacticsPresetAceSelectResult::OnClickOK() {
    // A copy is called, so the callback can replace or clear m_Result without destroying the
    // function that is running.
    const auto result = m_Result;
    if (result) result();
    Close();
}

// The retry popup

void CUIPVPRealtimeTacticsRetryPopup::Open(std::function<void()> result) {
    m_Result = std::move(result);
    OpenUI();
}

void CUIPVPRealtimeTacticsRetryPopup::OnOpen() {
    PopupWindow::OnOpen();
    // Without match data for the player the character list is empty, and the loop hides the
    // thumbnails.
    const auto mine = TacticsManager().PvpRealtimeMatch().GetMatchInfoByUID(TacticsManager().MyMatchUserUID);
    const std::vector<Shared<CCharacterData>> characters =
        mine ? mine->GetBattleCharacters() : std::vector<Shared<CCharacterData>>{};
    for (size_t i = 0; i < m_Characters.size(); ++i) {
        const auto character = i < characters.size() ? characters[i] : nullptr;
        m_Characters[i]->GetNode()->SetActive(bool(character));
        if (!character) continue;
        m_Characters[i]->SetData(character);
        // mine cannot be null here, since a character can only have come from its list.
        m_Characters[i]->SetAce(character->ID() == mine->m_nLeaderCharacterID);
    }
}

void CUIPVPRealtimeTacticsRetryPopup::OnClickOK() {
    if (const auto result = m_Result) result();
    // The result may have closed the screen that the popup stood over, and the popup with it.
    if (IsOpen) Close();
}

// The window

TextHash CUIPvpRealtimeTactics::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_TACTICS_READY"); }

void CUIPvpRealtimeTactics::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE};
}

std::string CUIPvpRealtimeTactics::GetBgmGroupSound() {
    const Shared<CLobbyCustomData>& custom = CPlayer::LobbyCustom().m_LobbyCustomDataTemp;
    // Takes the music chosen for the player's lobby. Without a choice, or without a row for it,
    // the name is empty.
    const auto music = custom ? ItemTables::Instance().GetLobbyCustomResourceTemplet(custom->m_SelectBGMID) : nullptr;
    return music ? music->ResourceFile : std::string();
}

void CUIPvpRealtimeTactics::OnAwake() {
    m_FilterResult = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_PVPREALTIME_TACTICS);
    m_TeamScrollView->m_OnClickItem = Guard([this](const TeamSlotInfo& slot) { OnClickTeamScrollCell(slot); });
    m_CharacterScrollView->OnClickAction =
        Guard([this](const Shared<CCharacterData>& character) { OnClickCharacterListSelect(character); });
    m_CharacterScrollView->OnLongPressAction = Guard([this](int id) { OnPressCharacter(id); });
    // A saved preset redraws through UpdateUI rather than Init, so the selected character and the
    // edited team are kept.
    m_PresetChange->SetPresetSaveResult(Guard([this] { UpdateUI(); }));
    m_PresetEquip->m_OnClickSlot = Guard([this](ITEM_SUB_TYPE place) { OnClickItemSelect(place); });
}

void CUIPvpRealtimeTactics::OnOpen() {
    CUIWindow::OnOpen();
    // Paired with DetachEvent in OnClose; without that, a closed window would go on reacting to
    // team updates.
    TacticsManager().AttachEvent(this);
    Init();
}

void CUIPvpRealtimeTactics::OnClose() {
    TacticsManager().DetachEvent(this);
    m_PresetEquip->ReleaseFaceIcon();
    m_TeamScrollView->Clear();
    m_CharacterScrollView->Clear();
    m_SkillToolTip->Release();
    // Lowered here because an answer that no longer reaches the window would leave it set, and
    // ReqDeck would refuse to save after the next opening.
    m_Saving = false;
    CUIWindow::OnClose();
}

void CUIPvpRealtimeTactics::HandleEvent(IEventType type, const EventArgs&) {
    // Init reads the team again from the model, clears the selection and hides the panels, so
    // edits not yet saved are replaced by the model's team.
    if (type == IEventType::PVP_REAL_TIME_TACTICS_DECK_UPDATE) Init();
}

void CUIPvpRealtimeTactics::Init() {
    // The data must come first, because the redraws below work from m_ShowDeck.
    InitData();
    InitUI();
    UpdateLeftUI();
    UpdateSelectedCharacterUI();
}

// Redraws without asking the model, which keeps unsaved edits and the selection; Init would drop
// both.
void CUIPvpRealtimeTactics::UpdateUI() {
    UpdateLeftUI();
    UpdateSelectedCharacterUI();
}

void CUIPvpRealtimeTactics::InitData() {
    m_ShowDeck = TacticsModel().GetCurrentDeck();
    m_ChracterList = TacticsModel().GetCharacterDataList();
    m_DeckSelectCharacterData = nullptr;
    // An ID of 0 stands for no ace.
    m_CurrentAceCharacterID = m_ShowDeck ? TacticsModel().GetDeckAce(m_ShowDeck->Num) : 0;
    m_CharacterScrollView->InitData();
}

void CUIPvpRealtimeTactics::InitUI() {
    ShowSelectLine(-1);
    m_ChangeItem->GetNode()->SetActive(false);
    m_FilterMark->SetActive(false);
    m_PresetChange->GetNode()->SetActive(false);
    m_AceSelect->GetNode()->SetActive(false);
    m_DissonancePopup->GetNode()->SetActive(false);
    m_BuffInfoRoot->SetActive(false);
    m_ItemToolTipRoot->SetActive(false);
    // This panel is optional in the layout, so each use of it is guarded.
    if (m_EffectInfoRoot) m_EffectInfoRoot->SetActive(false);
}

Row<CPVPRealTimeScheduleTemplet> CUIPvpRealtimeTactics::Schedule() const {
    return TacticsManager().PVPRealTimeScheduleTemplet();
}

// Finds by ID the object that stands in the team, which need not be the one shown in the pool. It
// returns null for ID 0 and for a character outside the team, so callers also use it as a
// membership test.
Shared<CCharacterData> CUIPvpRealtimeTactics::Member(int characterID) const {
    if (!m_ShowDeck || characterID == 0) return nullptr;
    const int place = m_ShowDeck->GetPositionByID(characterID);
    return place < 0 ? nullptr : m_ShowDeck->GetCharacterDataByIndex(place);
}

// The ace picked in this window wins over the one saved with the team. The ID can belong to a
// character who has since left the team, so callers check it with Member or a position lookup.
int CUIPvpRealtimeTactics::GetCurrentAceCharacterID() const {
    if (m_CurrentAceCharacterID != 0) return m_CurrentAceCharacterID;
    return m_ShowDeck ? TacticsModel().GetDeckAce(m_ShowDeck->Num) : 0;
}

// Gives CCT_NONE when no ace is set and also when the ace is no longer in the team;
// OnClickMatchingStart relies on both.
CHARACTER_CLASS_TYPE CUIPvpRealtimeTactics::GetLeaderClass() const {
    const auto ace = Member(GetCurrentAceCharacterID());
    return ace && ace->Templet ? ace->Class() : CHARACTER_CLASS_TYPE::CCT_NONE;
}

// A level of 0 means that no dissonance buff applies.
int CUIPvpRealtimeTactics::DissonanceLevel() const {
    const auto schedule = Schedule();
    return schedule && m_ShowDeck ? schedule->GetDissonanceBuffLevel(m_ShowDeck->GetIsLimitCharacterCount()) : 0;
}

void CUIPvpRealtimeTactics::ShowSelectLine(int place) { m_TeamSettingCharacterItem->ShowSelectLine(place); }

void CUIPvpRealtimeTactics::ShowAce(int place) { m_TeamSettingCharacterItem->ShowAce(place); }

void CUIPvpRealtimeTactics::UpdateLeftUI() {
    if (!m_ShowDeck) return;
    // Team numbers start at 0, so an unnamed team 0 is shown as team 1.
    m_TeamNameText->SetText(m_ShowDeck->DeckName.empty() ? GetML("SYS_TEAM_NAME", m_ShowDeck->Num + 1)
                                                         : m_ShowDeck->DeckName);

    std::vector<std::optional<TeamSlotInfo>> slots;
    for (TeamSlotInfo slot : TacticsModel().GetTeamSlotInfoList()) slots.emplace_back(std::move(slot));
    // The scroll view works with the position in the list, not with the team's number.
    const int shown = TacticsModel().GetDeckIndex(m_ShowDeck->Num);
    m_TeamScrollView->m_SelectedItems = {shown};
    m_TeamScrollView->SetData(std::move(slots));
    m_TeamScrollView->SetSeletByIndex(shown);
    m_TeamScrollView->GotoCell(shown, JumpOffset::Center);

    // The slots get the preview maker as well, so they can show stats with the buffs of the
    // current ace and team.
    m_TeamSettingCharacterItem->SetDeck(
        m_ShowDeck, Guard([this](const Shared<CCharacterData>& c) { OnClickDeckSelect(c); }),
        Guard([this](const Shared<CCharacterData>& c) { return CreatePreviewCharacterData(c); }));
    for (const auto& slot : m_TeamSettingCharacterItem->m_SlotItems) slot->SettingOtherUser(false);
    const int ace = GetCurrentAceCharacterID();
    // A place of -1 marks nobody. That covers both a missing ace and one who is not in the team.
    ShowAce(ace == 0 ? -1 : m_ShowDeck->GetPositionByID(ace));

    CharacterList pool = CFilterResult::GetFilterCharacterData(m_FilterResult, m_ChracterList);
    // Null and banned entries go before sorting, so SortPool receives only characters that can be
    // picked.
    std::erase_if(pool, [](const Shared<CCharacterData>& c) { return !c || IsPoolBanned(c->ID()); });
    m_CharacterScrollView->SetData(TacticsRules::SortPool(std::move(pool), *m_ShowDeck), false, false);
    m_CharacterScrollView->SetDeckSettingCharacterIDList(PlaceIDs(m_ShowDeck.Get()));

    // Empty places have ID 0, for which Member gives null, so they add nothing. Members of 12,000
    // and 11,500 give a total of 23,500, without the preview buffs.
    int power = 0;
    for (const int id : PlaceIDs(m_ShowDeck.Get()))
        if (const auto member = Member(id)) power += member->BattlePower();
    m_BattlePowerText->SetText(Format("{0:N0}", power));
    UpdateBuffUI();
}

void CUIPvpRealtimeTactics::UpdateBuffUI() {
    const auto schedule = Schedule();
    // Each icon is checked against the list's size, so a layout with fewer icons leaves out the
    // later ones.
    if (m_BuffIcons.size() > size_t(DISSONANCE_BUFF)) {
        const int level = DissonanceLevel();
        // With dissonance the icon is that of its level, where any level other than 4 uses the
        // entry for 3. Without it the icon of the general rule is shown, and without a schedule
        // the icon is hidden.
        const std::string icon = !schedule    ? std::string()
                                 : level != 0 ? schedule->GetDissonanceBuffInfo(level == 4 ? 4 : 3).Icon
                                              : schedule->GetDissonanceRuleInfo().Icon;
        SetSkillIcon(m_BuffIcons[size_t(DISSONANCE_BUFF)], icon);
    }
    if (m_BuffIcons.size() > size_t(PVP_BUFF))
        SetSkillIcon(m_BuffIcons[size_t(PVP_BUFF)], schedule ? schedule->BuffIcon : std::string());
    if (m_BuffIcons.size() > size_t(LEADUR_BUFF)) {
        const auto leader = LeaderBuff(GetLeaderClass());
        SetSkillIcon(m_BuffIcons[size_t(LEADUR_BUFF)], leader ? leader->Icon : std::string());
    }
}

void CUIPvpRealtimeTactics::UpdateSelectedCharacterUI() {
    const int selected = m_DeckSelectCharacterData ? m_DeckSelectCharacterData->ID() : 0;
    m_CharacterScrollView->SetSelectCharacterID(selected);
    // A character selected from the pool has no place in the team, so no line is drawn.
    ShowSelectLine(m_ShowDeck && selected != 0 ? m_ShowDeck->GetPositionByID(selected) : -1);
    // The equipment panel gets the team's own object, or null when the selected character is not a
    // member.
    m_PresetEquip->UpdateUI(Member(selected));
}

void CUIPvpRealtimeTactics::SelectCharacter(const Shared<CCharacterData>& character) {
    SetDeckSelectCharacterData(character);
    UpdateSelectedCharacterUI();
}

// Team editing

void CUIPvpRealtimeTactics::OpenChangePanel(const Shared<CCharacterData>& character) {
    m_ChangeItem->SetPVPRealTimeData(m_TeamSettingCharacterItem->GetNode(), m_ShowDeck, character,
                                     Guard([this](int place) { OnClickDeckChange(place); }), [] {});
    SelectCharacter(character);
}

void CUIPvpRealtimeTactics::OnClickDeckSelect(const Shared<CCharacterData>& character) {
    if (!character || !m_ShowDeck) return;
    OpenChangePanel(character);
}

void CUIPvpRealtimeTactics::OnClickCharacterListSelect(const Shared<CCharacterData>& character) {
    // Clicks count only while the team is in view, as the change panel is placed over it.
    if (!character || !m_ShowDeck || !m_TeamSettingCharacterItem->GetNode()->IsActiveInTree()) return;
    if (IsPoolBanned(character->ID())) return;
    const auto held = m_ChangeItem->m_SelectCharacter;
    const bool panelOpen = m_ChangeItem->GetNode()->IsActive();
    // The first click opens the change panel for that character. Only when the panel already holds
    // a team member does a second click on the pool replace or swap.
    if (!panelOpen || !held || !Member(held->ID())) return OpenChangePanel(character);

    // Both places are worked out from the team as it was before the change.
    const std::vector<int> ids = PlaceIDs(m_ShowDeck.Get());
    const auto placeOf = [&](int id) {
        const auto found = std::ranges::find(ids, id);
        // ID 0 is excluded because it would match the first empty place.
        return id == 0 || found == ids.end() ? -1 : int(found - ids.begin());
    };
    const int a = placeOf(held->ID());
    const int b = placeOf(character->ID());
    if (b >= 0 && a < 0) {
        CUIMessageBox::NotifyMessage(GetML("SYS_DECK_EXIST_CHARACTER"));
    } else {
        // Both characters are fetched before the first write, which overwrites place a. Fetching
        // the held one later would return the clicked one instead.
        const auto heldMember = a >= 0 ? m_ShowDeck->GetCharacterDataByIndex(a) : nullptr;
        // A character already in the team moves as the team's own object; one from outside comes
        // in as the pool's.
        const auto clicked = Member(character->ID()) ? Member(character->ID()) : character;
        // With the held character at place 0 and the clicked one at 2, the two swap places. If the
        // clicked one comes from the pool, b is -1 and only place 0 changes.
        if (a >= 0) m_ShowDeck->AddCharactrer(a, 0, clicked);
        if (b >= 0) m_ShowDeck->AddCharactrer(b, 0, heldMember);
        SelectCharacter(character);
        // The change is only drawn here. It is saved when the team is switched, the window is
        // left, matching starts, or the name or ace is saved.
        UpdateUI();
    }
    m_ChangeItem->OnClickClose();
}

// The place is not needed, since the redraw reads the whole team.
void CUIPvpRealtimeTactics::OnClickDeckChange(int) { UpdateUI(); }

void CUIPvpRealtimeTactics::OnClickTeamNameEdit() {
    if (!m_ShowDeck) return;
    CUIManager::Instance().GetUI<CUITeamNameEditPopup>()->OepnTacticsDeck(m_ShowDeck,
                                                                          Guard([this](const std::string& name) {
                                                                              // The answer comes after the popup has been used, so
                                                                              // the team is checked again at that point.
                                                                              if (!m_ShowDeck) return;
                                                                              m_ShowDeck->DeckName = name;
                                                                              ReqDeck(-1);
                                                                          }));
}

void CUIPvpRealtimeTactics::OnClickTeamScrollCell(const TeamSlotInfo& slot) {
    if (!m_ShowDeck) return;
    // An unchanged team is left at once. A changed one is saved first, and the switch waits for
    // that save to succeed, so a refusal keeps the edited team on screen.
    if (!TacticsModel().IsDeckCharacterChanged(*m_ShowDeck)) return SwitchTeam(slot.Index);
    // The index is copied because the slot is only a reference and the callback runs after this
    // method has returned.
    ReqDeck(-1, false, Guard([this, index = slot.Index] { SwitchTeam(index); }));
}

void CUIPvpRealtimeTactics::SwitchTeam(int index) {
    const auto deck = TacticsModel().CreateDeckByIndex(index);
    // If the model gives no team for the index, the shown one stays with its selection.
    if (!deck) return;
    m_ShowDeck = deck;
    // The ace has to change with the team, because GetCurrentAceCharacterID prefers this member
    // over the saved value.
    m_CurrentAceCharacterID = TacticsModel().GetDeckAce(deck->Num);
    ShowSelectLine(-1);
    SetDeckSelectCharacterData(nullptr);
    m_ChangeItem->GetNode()->SetActive(false);
    UpdateUI();
}

void CUIPvpRealtimeTactics::OnClickFilter() {
    CUIManager::Instance().GetUI<CUIFilterCharacterPopup>()->Open(
        CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_PVPREALTIME_TACTICS, m_FilterResult,
        Guard([this](Shared<CFilterResult> result) {
            // Without a result the filter and its mark stay as they are.
            if (!result) return;
            m_FilterResult = result;
            m_FilterMark->SetActive(result->IsFillteringNew());
            UpdateLeftUI();
        }));
}

void CUIPvpRealtimeTactics::OnPressCharacter(int characterID) {
    // The team's own object is preferred, and the pool is searched only for characters outside the
    // team.
    auto character = Member(characterID);
    if (!character) {
        const auto found =
            std::ranges::find_if(m_ChracterList, [&](const auto& c) { return c && c->ID() == characterID; });
        if (found != m_ChracterList.end()) character = *found;
    }
    if (character) CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(CreatePreviewCharacterData(character));
}

// The ace and the buffs

void CUIPvpRealtimeTactics::OnClickAceSelect() {
    // Only a member of the shown team can become the ace; a selected pool character is ignored.
    const auto ace = m_DeckSelectCharacterData ? Member(m_DeckSelectCharacterData->ID()) : nullptr;
    if (!ace) return;
    // Set ahead of the save, so the mark and the leader buff show the choice at once.
    m_CurrentAceCharacterID = ace->ID();
    UpdateLeftUI();
    ReqDeck(ace->ID(), false, Guard([this, ace] {
                // An empty callback leaves the OK button with nothing to do but close the popup.
                m_AceSelect->SetResult({});
                m_AceSelect->Open(ace, false);
            }));
}

void CUIPvpRealtimeTactics::OnClickPVPBuff(int kind) {
    const auto schedule = Schedule();
    PvpBuffInfo info;
    // If the kind has no data, for example the leader buff without an ace, the info stays empty
    // and the panel opens without texts.
    if (kind == LEADUR_BUFF) {
        if (const auto leader = LeaderBuff(GetLeaderClass()))
            info = {leader->Icon, GetML(leader->Name), GetML(leader->Desc)};
    } else if (kind == PVP_BUFF && schedule) {
        info = schedule->GetPvpRealTimeLeagueBuffInfo();
    } else if (kind == DISSONANCE_BUFF && schedule) {
        const int level = DissonanceLevel();
        const PvpBuffInfo keys =
            level != 0 ? schedule->GetDissonanceBuffInfo(level == 4 ? 4 : 3) : schedule->GetDissonanceRuleInfo();
        // The dissonance entries carry text keys, which are translated here. An empty key stays
        // empty instead of being looked up.
        info = {keys.Icon, keys.Name.empty() ? std::string() : GetML(keys.Name),
                keys.Desc.empty() ? std::string() : GetML(keys.Desc)};
    }
    m_BuffInfoRoot->SetActive(true);
    m_SkillToolTip->SetDataCustomBuff(info.Icon, info.Name, info.Desc, 0, 0, false);
}

void CUIPvpRealtimeTactics::OnClickBuffInfoClose() { m_BuffInfoRoot->SetActive(false); }

Shared<CCharacterData> CUIPvpRealtimeTactics::CreatePreviewCharacterData(
    const Shared<CCharacterData>& character) const {
    if (!character) return nullptr;
    // The buffs and the cap go onto a copy, so a preview does not change the real character.
    const auto clone = character->Clone();
    const auto schedule = Schedule();
    const int aceID = GetCurrentAceCharacterID();
    const auto addBuff = [&](const std::string& id) {
        if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1))
            clone->AddPreviewStatPremiumBuff(buff);
    };
    // Leader buffs count only while the ace stands in the team, and each one applies only if its
    // target type includes this character.
    if (m_ShowDeck && Member(aceID)) {
        if (const auto leader = LeaderBuff(GetLeaderClass())) {
            for (const auto& id : leader->BuffIDList) {
                const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1);
                if (buff && TacticsRules::IsLeaderBuffTarget(buff->TargetType, *m_ShowDeck, aceID, *character))
                    clone->AddPreviewStatPremiumBuff(buff);
            }
        }
    }
    // Dissonance buffs go to team members only, so a character previewed from the pool is shown
    // without them.
    if (schedule && m_ShowDeck && Member(character->ID())) {
        for (const auto& id : schedule->GetDissonanceBuffIDList(m_ShowDeck->GetIsLimitCharacterCount())) addBuff(id);
    }
    clone->SetStatDirty();
    if (schedule && schedule->LeagueType == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE)
        clone->SetPreviewStatCap(TacticsRules::ParseStatCap(schedule->TacticsLeaugeStatCap));
    // The cap is set after the first mark, so the stats are marked again and the next reading
    // takes it into account.
    clone->SetStatDirty();
    return clone;
}

// Equipment

void CUIPvpRealtimeTactics::OnClickItemSelect(ITEM_SUB_TYPE place) {
    // Equipment can be opened for team members only; for a selected pool character the click does
    // nothing.
    const auto member = m_DeckSelectCharacterData ? Member(m_DeckSelectCharacterData->ID()) : nullptr;
    if (!member) return;
    const auto item = member->GetEquipItem(place);
    if (!item) return;
    m_ToolTipPlace = place;
    m_ItemToolTipRoot->SetActive(true);
    m_ItemToolTip->Open(item, member, false);
    m_ItemToolTip->ChangeInteractable(false, false);
    // A preset character's pieces change by whole presets; the exclusive piece has them only on a fused hero.
    m_ToolTipPresetButton->GetNode()->SetActive(place != ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE || member->IsFusion());
}

void CUIPvpRealtimeTactics::OnClickPresetChangePopup(ITEM_SUB_TYPE place) {
    // The tooltip goes first, so it does not stay open together with the preset panel.
    OnClickItemToolTipPopupClose();
    const auto member = m_DeckSelectCharacterData ? Member(m_DeckSelectCharacterData->ID()) : nullptr;
    if (member) m_PresetChange->Open(place, member);
}

void CUIPvpRealtimeTactics::OnClickItemToolTipPopupClose() { m_ItemToolTipRoot->SetActive(false); }

void CUIPvpRealtimeTactics::OnClickEffectInfo() {
    if (!m_EffectInfoRoot) return;
    // A second press on the same button closes the panel.
    if (m_EffectInfoRoot->IsActive()) return OnClickEffectInfoClose();
    const auto member = m_DeckSelectCharacterData ? Member(m_DeckSelectCharacterData->ID()) : nullptr;
    if (!member || !member->Templet) return;
    const auto steps = GrowthTables::Instance().GetCharacterTranscendentTempletList(member->BasicStar(), member->ID());
    // A hero without transcendence steps does not open an empty panel.
    if (steps.empty()) return;
    m_EffectInfoRoot->SetActive(true);
    // Hiding the rows first removes those left from a hero with more steps. With six rows and four
    // steps, rows 0 to 3 are then filled and shown.
    for (const auto& row : m_EffectInfoRows) row->GetNode()->SetActive(false);
    for (size_t i = 0; i < m_EffectInfoRows.size() && i < steps.size(); ++i) {
        m_EffectInfoRows[i]->GetNode()->SetActive(true);
        m_EffectInfoRows[i]->SetDataUICharacterTranscendent(steps[i], *member, false);
    }
    // The rows have just been shown, hidden and refilled, so their parent is laid out at once to
    // fit the new contents.
    if (!m_EffectInfoRows.empty()) RebuildLayoutNow(RectTransform::Of(m_EffectInfoRows.front()->GetNode()->Parent()));
}

void CUIPvpRealtimeTactics::OnClickEffectInfoClose() {
    if (m_EffectInfoRoot) m_EffectInfoRoot->SetActive(false);
}

void CUIPvpRealtimeTactics::OnClickGlobalBanInfo() {
    const auto schedule = Schedule();
    // Without a global ban a short message takes the place of the window.
    if (!CUIPVPRealtimeGlobalBan::HasGlobalBan(schedule.Get()))
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_PVP_REALTIME_BAN_DESC_01"), 2));
    if (const auto window = CUIManager::Instance().GetUI<CUIPVPRealtimeGlobalBan>()) window->Open(schedule);
}

// Saving and matching

void CUIPvpRealtimeTactics::ReqDeck(int aceCharID, bool skipRedraw, std::function<void()> action) {
    // One save runs at a time. A call made during a save is dropped together with its action, so a
    // caller cannot count on the action being run.
    if (!m_ShowDeck || m_Saving) return;
    m_Saving = true;
    Run(TacticsModel().ReqDeckUpdate(
        m_ShowDeck, Guard([this, aceCharID, skipRedraw, action = std::move(action)](bool saved) {
            // Lowered before the result is looked at, so a refused save can be tried again.
            m_Saving = false;
            if (!saved) return;
            // The team is fetched again after a save, so the object that was shown before may no
            // longer be the current one.
            m_ShowDeck = TacticsModel().GetCurrentDeck();
            // An aceCharID of -1 keeps the ace saved with the team, and any other value is the new
            // ace. So -1 reads GetDeckAce, 1203 gives 1203 and 0 leaves no ace.
            m_CurrentAceCharacterID =
                aceCharID == -1 && m_ShowDeck ? TacticsModel().GetDeckAce(m_ShowDeck->Num) : std::max(aceCharID, 0);
            if (!skipRedraw) UpdateUI();
            // Runs last, when the window already shows the saved team, because an action such as
            // SwitchTeam replaces that team again.
            if (action) action();
        }),
        aceCharID));
}

bool CUIPvpRealtimeTactics::OnTopMenuBackStep() {
    // One back step closes one panel, the first open one in this order, and false keeps the window
    // itself open. Closing the dissonance warning this way answers it with a refusal, so matching
    // does not start.
    if (m_DissonancePopup->IsOpen()) return m_DissonancePopup->OnClickClose(), false;
    if (m_PresetChange->IsOpen()) return m_PresetChange->OnClickClose(), false;
    if (m_AceSelect->IsOpen()) return m_AceSelect->Close(), false;
    if (m_BuffInfoRoot->IsActive()) return OnClickBuffInfoClose(), false;
    if (m_ItemToolTipRoot->IsActive()) return OnClickItemToolTipPopupClose(), false;
    if (m_EffectInfoRoot && m_EffectInfoRoot->IsActive()) return OnClickEffectInfoClose(), false;
    // The window goes back at once; the save goes out on its own.
    if (m_ShowDeck && TacticsModel().IsDeckCharacterChanged(*m_ShowDeck))
        Run(TacticsModel().ReqDeckUpdate(m_ShowDeck, {}, -1));
    return true;
}

void CUIPvpRealtimeTactics::OnClickMatchingStart() {
    const auto schedule = Schedule();
    // Outside the schedule the team no longer matters, so this is checked first, and the message's
    // button leads to the lobby.
    if (!schedule || !schedule->IsCurrentSchedule()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_REALTIME_ARENA_REFRESH_MSG_02"))->SetButton([](bool) {
            CUIManager::MoveWindow(MENU_STATE::LOBBY);
        });
        return;
    }
    // Matching needs each place filled: with four places, three members are refused here.
    if (!m_ShowDeck || MemberCount(m_ShowDeck.Get()) < CCharacterDeck::SlotCount)
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_TUTORIAL_TEAM_FOUR_MSG"), 2));
    if (CCharacterInventory::IsIncompatibleCharacterCombination(m_ShowDeck->GetCharacterDataList()))
        return CCharacterInventory::NotifyIncompatibleCharacters();
    // An ace who was set but has left the team counts as missing too.
    if (GetLeaderClass() == CHARACTER_CLASS_TYPE::CCT_NONE)
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_REALTIME_ARENA_LEADER_POPUP_NOTSET_02"), 2));
    // Dissonance does not forbid matching. It only has to be confirmed, and OpenMatching runs from
    // the popup's answer.
    if (DissonanceLevel() != 0) {
        m_DissonancePopup->Open(m_ShowDeck, Guard([this](bool ok) {
                                    if (ok) OpenMatching();
                                }));
        return;
    }
    OpenMatching();
}

void CUIPvpRealtimeTactics::OpenMatching() {
    int power = 0;
    for (const int id : PlaceIDs(m_ShowDeck.Get()))
        if (const auto member = Member(id)) power += member->BattlePower();
    // Stored before the two ways part, so the manager has the power whether matching opens now or
    // after a save.
    TacticsManager().m_nDeckBattlePower = power;
    const auto open = Guard([] {
        if (const auto matching = CUIManager::Instance().GetUI<CUIPvpMatching>()) matching->Open();
    });
    // Matching opens directly only when the shown team is the default one and has no unsaved
    // change. Looking at team 2 while team 0 is the default saves team 2 first, even if nothing in
    // it changed.
    const bool current = m_ShowDeck->Num == TacticsModel().GetCurrentDefaultDeckNum();
    if (current && !TacticsModel().IsDeckCharacterChanged(*m_ShowDeck)) return open();
    // Matching opens from the save's action, so a refused save leaves the player in this window.
    ReqDeck(-1, false, open);
}
