/*
 * Fills the card of one character or monster with its details, worn items, skills and immunities.
 * The `Open` overloads find or build a `CCharacterData`, choose the tabs with `SetInfo` and hand
 * over to `SetCharacterInfo`, which stores the character in `m_CharacterData` and draws it. That
 * drawing also switches off the full-power notice, the edit block and the archive button, so a
 * caller sets those after opening. The button handlers work from the stored character, IDs and
 * callbacks, and a change of equipment opens the card again with the player's own copy.
 */
#include "ui/dialogs/character_tooltip.h"

#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "data/battle/custom_boss_records.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/loader/table_loader.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/common_define.h"
#include "foundation/data_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/supporter_data.h"
#include "player/contents/singularity.h"
#include "player/items/equip_preset_data.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/archive/archive_main.h"
#include "ui/character/character_detail.h"
#include "ui/character/character_info.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/equipment/equip_preset_quick.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/character_info_lists.h"
#include "ui/raids/world_boss_main.h"
#include "ui/singularity/singularity_mock_battle.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/skill_tooltip.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// Player characters and their companions have the character tabs; any other type is a monster.
bool HasCharacterTabs(CHARACTER_TYPE type) { return int(type) < 2; }

// Narrower than the opposite of `HasCharacterTabs`: a type above 6 is neither, so `ListedSkills`
// leaves none of its skills out and the immunity tooltip gets no data for it.
bool IsMonsterType(CHARACTER_TYPE type) { return int(type) >= 2 && int(type) <= 6; }

// The highest step of the level cap that the tables have for that star and element.
int LevelMaxStep(Row<CCharacterTemplet> record) {
    // A missing record gives 0, and so does a star and element pair without a row. With rows of
    // steps 1, 3 and 2 for the pair, the answer is 3, whatever their order in the table.
    if (!record) return 0;
    int step = 0;
    for (const auto& row : TableLoader::GetTemplets<CCharacterMaxLevelTemplet>())
        if (row->BasicStar == record->BasicStar && row->Element == record->Element) step = std::max(step, row->Step);
    return step;
}

// Passes over an empty handle, so the optional parts of a card need no check at each call.
void SetActive(const Handle<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

}  // namespace

std::vector<Shared<CSkill>> CUICharacterToolTip::ListedSkills(const CCharacterData& character) {
    const CHARACTER_TYPE type = character.Type();
    // Kinds 0 to 3 are listed for both groups. A monster adds 11 to 16 except `SKT_RAGE_FINISH1`,
    // so kind 5 is left out for both and kind 12 shows for a monster unless it is that one.
    const auto listed = [&](SKILL_TYPE skill) {
        const int kind = int(skill);
        if (HasCharacterTabs(type)) return kind < 4;
        if (IsMonsterType(type)) return kind < 4 || (kind >= 11 && kind <= 16 && skill != SKILL_TYPE::SKT_RAGE_FINISH1);
        return true;
    };
    std::vector<Shared<CSkill>> skills;
    for (const Shared<CSkill>& skill : character.SkillManager().GetSkillList())
        if (skill && listed(skill->Type())) skills.push_back(skill);
    // The fusion passive is looked up by its type and appended after the loop, so it stands last
    // in the list.
    if (HasCharacterTabs(type) && character.IsFusion())
        if (const Shared<CSkill> fusion = character.SkillManager().GetSkill(SKILL_TYPE::SKT_FUSION_PASSIVE))
            skills.push_back(fusion);
    return skills;
}

void CUICharacterToolTip::OnInitialize() {
    // A preset's panel and its confirmation belong to the character they were opened for.
    if (m_PresetQuickEquipItem && m_PresetQuickEquipItem->IsOpen) m_PresetQuickEquipItem->Close();
    if (m_PresetQuickEquipConfirmPopup) m_PresetQuickEquipConfirmPopup->Hide();
    // Neither ownership mark shows until `SetOwnedCharacter` is called, so a card opened by a
    // caller that does not use them has none.
    for (const Handle<Node>& owned : m_OwnedObjs) owned->SetActive(false);
    if (m_SkillPreviewButton) m_SkillPreviewButton->GetNode()->SetActive(false);
    SetActive(m_PresetReleaseButton, false);
    // The lines above run at each opening, to clear what the last one left. Those below run once,
    // because the toggles and their handlers stay with the card.
    if (std::exchange(m_bInit, true)) return;
    m_Toggles = m_ToggleGroup->GetNode()->GetComponentsInChildren<CUIToggle>(true);
    m_MonsterToggles = m_MonsterToggleGroup->GetNode()->GetComponentsInChildren<CUIToggle>(true);
    m_ToggleGroup->InitToggleGroup(Guard([this](int index) { OnCharacterTab(index); }));
    m_MonsterToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickTab(index); }));
}

// The equipment button shows on the detail page alone, and just while the edit block is active.
// The monster tabs skip this step and go straight to `OnClickTab`.
void CUICharacterToolTip::OnCharacterTab(int index) {
    OnClickTab(index);
    SetActive(m_EquipManagerObject, index == DetailPage && m_CharacterEditObject && m_CharacterEditObject->IsActive());
}

// Compares the toggle's own `m_nIndex`, not its place in the vector, so the order in which the
// children were collected does not matter.
bool CUICharacterToolTip::IsTabOn(const std::vector<Handle<CUIToggle>>& toggles, int index) {
    return std::ranges::any_of(toggles, [index](const Handle<CUIToggle>& toggle) {
        return toggle && toggle->m_nIndex == index && toggle->IsOn();
    });
}

// Shows at most one of three headers: (true, false) gives the character tabs, (false, true) the
// monster tabs and (false, false) the plain skill header. `m_CurrentTabIndex` has to be set before
// the call, as both toggle groups and the page follow it.
void CUICharacterToolTip::SetInfo(bool characterTab, bool immuneTab) {
    SetActiveImmuneToolTip(false);
    m_ToggleGroup->SetIsOnWithoutNotify(m_CurrentTabIndex);
    m_MonsterToggleGroup->SetIsOnWithoutNotify(m_CurrentTabIndex);
    m_InfoTabRoot->SetActive(characterTab && !immuneTab);
    m_MonsterTabRoot->SetActive(immuneTab && !characterTab);
    m_MonsterSkillRoot->SetActive(!characterTab && !immuneTab);
    ShowPage(m_CurrentTabIndex);
}

void CUICharacterToolTip::OnClickTab(int index) { ShowPage(index); }

// Shows one page and hides the rest; an index that matches no page hides them all.
void CUICharacterToolTip::ShowPage(int index) {
    for (int page = 0; page < int(m_InfoObjs.size()); ++page) m_InfoObjs[page]->SetActive(page == index);
}

void CUICharacterToolTip::SetActiveImmuneToolTip(bool active) {
    if (m_ImmuneToolTip) m_ImmuneToolTip->GetNode()->SetActive(active);
}

void CUICharacterToolTip::Open(Shared<CCharacterData> character, bool expVisible) {
    OnInitialize();
    if (!character) return;
    const bool characterTab = HasCharacterTabs(character->Type());
    // A character opens on its details and a monster on its skills. This comes before `SetInfo`,
    // which reads the index.
    m_CurrentTabIndex = characterTab ? DetailPage : SkillPage;
    SetInfo(characterTab, !characterTab);
    SetCharacterInfo(std::move(character));
    if (m_Detail) m_Detail->SetExpVisible(expVisible && characterTab);
}

void CUICharacterToolTip::Open(int64_t characterUID) {
    OnInitialize();
    m_CurrentTabIndex = DetailPage;
    SetInfo(true, false);
    Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    // A UID that the player's inventory does not know may belong to a character of the Monad Gate
    // mode, so that mode's data is asked second.
    if (!character)
        if (const auto monad = CDataManager::GetDataClass<CMonadGateData>())
            character = monad->GetCharacterData(characterUID);
    if (character) SetCharacterInfo(std::move(character));
}

void CUICharacterToolTip::Open(const CSupporterData& supporter) {
    OnInitialize();
    m_CurrentTabIndex = DetailPage;
    SetInfo(true, false);
    if (Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacter(supporter.CharUID, true))
        SetCharacterInfo(std::move(character));
    // Another player's hero: its experience is not the player's to read.
    if (m_Detail) m_Detail->SetExpVisible(false);
}

void CUICharacterToolTip::Open(int characterID, int level, int transStar, std::vector<uint8_t> skillLevels,
                               const ISpawnAdventageRate* advantage, bool monadGate, Row<CDungeonTemplet> dungeon) {
    // The archive and skill preview buttons read this ID, not the stored character's.
    m_nCharacterID = characterID;
    OnInitialize();
    const Row<CCharacterTemplet> record = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!record) return;
    // Takes the place of a missing advantage, so the setup below reads its four rates the same way
    // in both cases.
    const ISpawnAdventageRate none;
    const ISpawnAdventageRate& rates = advantage ? *advantage : none;
    // The character exists for this card alone. Its temporary UID tells `DrawEquipment` to skip
    // the trust check on exclusive items.
    const auto character = MakeShared<CCharacterData>(CharacterSetup{
        .UID = CCommonDefine::CHARACTER_TEMP_UID,
        .ID = characterID,
        .Level = level,
        .Star = transStar,
        .SkillLevels = std::move(skillLevels),
        .SpawnAdvantageRateAtk = rates.SpawnAdvantageRate_Atk,
        .SpawnAdvantageRateDef = rates.SpawnAdvantageRate_Def,
        .SpawnAdvantageRateHP = rates.SpawnAdvantageRate_HP,
        .SpawnAdvantageRateSpd = rates.SpawnAdvantageRate_Spd,
        .LevelMaxStep = LevelMaxStep(record),
    });
    // The mode's buffs go in before the stats are marked dirty and checked, and all of it comes
    // before `SetCharacterInfo` draws the numbers.
    if (const auto monad = monadGate ? CDataManager::GetDataClass<CMonadGateData>() : nullptr) {
        character->SkillManager().SetMonadGateBuffTempletList(
            monad->GetApplyBuffByCharacterEnemy(character, record->IsBoss(), false));
        character->InitStatPremiumBuff();
        character->SetStatDirty();
        character->CheckStatDirty();
    }
    m_CurrentTabIndex = SkillPage;
    // A type of 2 or more gets the monster tabs. A player character opened by its table ID gets
    // neither set of tabs, just the skill page under its plain header.
    SetInfo(false, int(record->Type) > 1);
    // The raid's health and stats must be set before the drawing below, which would otherwise show
    // the values from the tables.
    if (dungeon && dungeon->DungeonMode == DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS && record->IsBoss())
        ShowAsGuildRaidBoss(*character);
    SetCharacterInfo(character);
    // The card is drawn anew each time: a monster's card before this one must not leave its rows hidden.
    if (m_Detail) m_Detail->SetExpVisible(HasCharacterTabs(record->Type));
    if (dungeon && dungeon->DungeonMode == DUNGEON_MODE::DM_MONAD_BATTLE_2 && record->IsBoss() && m_Detail)
        m_Detail->SetExBuffInfo(SingularityBossBuffGroup(*dungeon));
}

// Chooses which extra buffs a singularity boss's card shows, or 0 if the dungeon belongs to no
// group. With 7 chosen for the mock battle and 3 as the group's own, a mock battle shows 7 and a
// real one 3; a mock battle with nothing chosen also shows 3.
int CUICharacterToolTip::SingularityBossBuffGroup(const CDungeonTemplet& dungeon) {
    const auto group = ChallengeTables::Instance().GetSingularityDungeonGroupTempletByDungeonID(dungeon.ID);
    if (!group) return 0;
    // A mock battle fights with the extra buffs the player chose for it, so its card shows those.
    const CSingularity& singularity = CPlayer::Singularity();
    CUIManager& windows = CUIManager::Instance();
    // One of three signs is enough: the flag, the open mock battle window, or a team window set up
    // for a mock battle. The team window is asked for just when it is already open.
    const bool mock = singularity.m_bMockBattle || windows.IsOpen<CUISingularityMockBattle>() ||
                      (windows.IsOpen<CUIDungeonTeam>() && windows.GetUI<CUIDungeonTeam>()->IsSingularityMockBattle());
    return singularity.m_nMockBattleEXBuffGroupID > 0 && mock ? singularity.m_nMockBattleEXBuffGroupID
                                                              : group->BossRankBuffGroupID;
}

// Redraws the whole card, so the notice, the edit block and the archive button are off afterwards
// and have to be set again. Without a character, or with a value of 0 or less, nothing changes.
void CUICharacterToolTip::SetMaxHP(int maxHP) {
    if (!m_CharacterData || maxHP <= 0) return;
    m_CharacterData->SetMaxHP(maxHP);
    SetCharacterInfo(m_CharacterData);
}

// The raid's main boss stands with the health of this season's boss, and grows past its last grade.
void CUICharacterToolTip::ShowAsGuildRaidBoss(CCharacterData& character) {
    const Shared<CGuildRaidInfo> raid = CPlayer::Guild().m_RaidInfo;
    const Shared<CGuildRaidBossInfo> boss = raid ? raid->m_MainBoss : nullptr;
    // Without raid data or a main boss the character keeps the health from its tables.
    if (!boss) return;
    character.SetMaxHP(boss->MaxHP);
    character.Test = true;
    if (boss->OverGrade <= 0) return;
    const std::vector<int>& stat =
        GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::GUILD_RAID_AFTER_10_BOSS_STAT);
    // A configuration list that is too short counts as 0 instead of being read past its end.
    const auto value = [&](size_t index) { return index < stat.size() ? stat[index] : 0; };
    // The bonus grows by the same amount with each grade past the last: for a list of 0, 50, 30
    // and an `OverGrade` of 3, attack is given 150 and defence 90.
    character.SetStatValue(STAT_TYPE::ST_ATK, value(1) * boss->OverGrade);
    character.SetStatValue(STAT_TYPE::ST_DEF, value(2) * boss->OverGrade);
    character.SetStatDirty();
    character.CheckStatDirty();
}

// The character must not be null, as it is read at once; the `Open` forms check before they call.
void CUICharacterToolTip::SetCharacterInfo(Shared<CCharacterData> character) {
    m_CharacterData = std::move(character);
    m_CurrentCharacterUID = m_CharacterData->UID;
    SetActiveFullPowerCharacter(false);
    SetActiveCharacterEditObject(false, nullptr);
    SetActiveArchieveButton(false, nullptr);
    if (m_Detail) m_Detail->Open(m_CharacterData, nullptr, &CUICharacterDetail::StatTypeDetailList);

    DrawEquipment(true);
    const CHARACTER_TYPE type = m_CharacterData->Type();
    if (IsMonsterType(type) && m_ImmuneToolTip) {
        m_ImmuneToolTip->SetData(m_CharacterData->BuffImmuneToolTipList());
        SetActiveImmuneToolTip(false);
    }
    SetActive(m_ImmuneToolTipButton, false);

    // The lists fill only while they are shown, so each page is shown for its filling and the tab's page after.
    const std::vector<Shared<CSkill>> skills = ListedSkills(*m_CharacterData);
    ShowPage(SkillPage);
    m_ScrollView->SetData(skills);
    m_ScrollView->ScrollEnable(skills.size() > 4);
    if (HasCharacterTabs(type)) {
        // `m_CurrentTabIndex` is the tab the card opened with, and clicks do not update it. The
        // toggle is asked instead, so a redraw while the skill tab is on stays on the skills.
        if (!IsTabOn(m_Toggles, SkillPage)) ShowPage(m_CurrentTabIndex);
        return;
    }
    ShowPage(ImmunePage);
    m_ImmuneInfoScrollView->SetData(m_CharacterData->BuffImmuneToolTipList());
    // A monster's card stays on the page of the tab that is on: the immunities only under their own tab.
    ShowPage(IsTabOn(m_MonsterToggles, ImmunePage) ? ImmunePage : m_CurrentTabIndex);
}

// Redraws just the item slots, and passes them no wearer; the details, the skills and the edit
// block stay as they are.
void CUICharacterToolTip::SetEquipedItemInfo() {
    if (m_CharacterData) DrawEquipment(false);
}

void CUICharacterToolTip::DrawEquipment(bool withWearer) {
    const bool temporary = m_CharacterData->UID == CCommonDefine::CHARACTER_TEMP_UID;
    bool worn = false;
    for (int index = 0; index < int(m_EquipItemThumbnails.size()); ++index) {
        const Handle<CUIItemThumbnailSlot>& slot = m_EquipItemThumbnails[index];
        // The slots follow the item sub types from 2 upwards: slot 0 holds sub type 2, and slot 3
        // holds sub type 5.
        const Shared<CItem> item = m_CharacterData->GetEquipItem(ITEM_SUB_TYPE(index + 2));
        slot->GetNode()->SetActive(bool(item));
        if (!item) continue;
        worn = true;
        slot->SetData(item, withWearer ? m_CharacterData : nullptr);
        // Only an exclusive piece asks for trust; the check reads as false for a hero the player does not own.
        if (!temporary && item->ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE &&
            !item->GetIsEnableEquipExclusiveItem(m_CharacterData->UID))
            slot->SetDisableObj(!m_CharacterData->IsTempData);
    }
    // A heading over nothing would seem to head the skills below it.
    SetActive(m_EquipItemRoot, worn);
}

void CUICharacterToolTip::SetActiveFullPowerCharacter(bool active) {
    SetActive(m_FullPowerCharacterNoticeObject, active);
}

// Call it after the character is drawn: the preset is looked up for `m_CharacterData`, and drawing
// switches the block off again. The callback is replaced in both cases, so switching off with null
// drops it.
void CUICharacterToolTip::SetActiveCharacterEditObject(bool active, std::function<void()> onClickEdit) {
    m_OnClickEditButton = std::move(onClickEdit);
    SetActive(m_CharacterEditObject, active);
    SetActive(m_EquipManagerObject, active);
    // Cleared before the early return, so a block that is switched off does not keep the last
    // character's preset.
    m_EquipPresetData = nullptr;
    if (!active) return;
    m_EquipPresetData = m_CharacterData ? CPlayer::ItemInventory().GetUsePresetData(m_CharacterData) : nullptr;
    const auto& preset = m_EquipPresetData;
    // With a preset in use its name shows, otherwise the text for no preset; the two are not shown
    // together.
    if (m_PresetNoNameText) m_PresetNoNameText->GetNode()->SetActive(!preset);
    if (m_PresetNameText) {
        m_PresetNameText->GetNode()->SetActive(bool(preset));
        if (preset) m_PresetNameText->SetText(preset->m_strName);
    }
}

void CUICharacterToolTip::SetActiveArchieveButton(bool active, std::function<void()> onClickArchieve) {
    m_OnClickArchieveButton = std::move(onClickArchieve);
    SetActive(m_ArchieveButton, active);
}

void CUICharacterToolTip::SetActiveSkillPreviewButton(bool active) {
    if (m_SkillPreviewButton) m_SkillPreviewButton->GetNode()->SetActive(active);
}

// The first object marks an owned character and the second one that is not owned; further objects
// stay hidden.
void CUICharacterToolTip::SetOwnedCharacter(bool owned) {
    for (int index = 0; index < int(m_OwnedObjs.size()); ++index)
        m_OwnedObjs[index]->SetActive(index == (owned ? 0 : 1));
}

// The ID and callback are kept until the button is pressed; an ID of 0 makes the press do nothing.
void CUICharacterToolTip::SetActivePresetReleaseButton(bool active, int charID, std::function<void()> onReleased) {
    SetActive(m_PresetReleaseButton, active);
    m_PresetReleaseCharID = charID;
    m_OnClickPresetReleaseButton = std::move(onReleased);
}

void CUICharacterToolTip::SetMonsterBG(CHARACTER_TYPE monsterType) {
    if (m_Detail) m_Detail->SetMonsterBG(monsterType);
}

void CUICharacterToolTip::SetBossMonsterApplyAwakening() {
    if (m_Detail) m_Detail->SetBossMonsterApplyAwakening();
}

void CUICharacterToolTip::SetBattlePowerRootObjectActive(bool active) {
    if (m_Detail) m_Detail->SetBattlePointRootObjectActive(active);
}

// True means that the back step was used up by hiding the confirmation. False leaves it to the
// caller, as when the equipment panel was never opened and there is no confirmation yet.
bool CUICharacterToolTip::OnTopSubMenuBackStep() {
    if (!m_PresetQuickEquipConfirmPopup || !m_PresetQuickEquipConfirmPopup->IsShown()) return false;
    m_PresetQuickEquipConfirmPopup->Hide();
    return true;
}

void CUICharacterToolTip::OnClickEdit() {
    if (!m_CharacterData) return;
    // Chosen before the move, so the character window can already find the selection when it
    // opens.
    CPlayer::SelectedCharacterUID = m_CharacterData->UID;
    const bool inLobby = CSceneManager::Instance().CurrentScene == SCENE_TYPE::LOBBY;
    if (!inLobby) CUIManager::Instance().SetMoveQuickBeforeWindow();
    CUIManager::MoveWindow(MENU_STATE::CHARACTER_INFO, m_CharacterData->ID(), false);
    // From a story stage's team the campaign comes back to that stage once the hero window closes.
    CUIManager& ui = CUIManager::Instance();
    if (const auto team = ui.FindOpen<CUIDungeonTeam>())
        if (const auto dungeon = team->CurrentDungeonTemplet();
            dungeon && dungeon->DungeonMode == DUNGEON_MODE::DM_NORMAL)
            CUICharacterInfo::m_nCurrentViewDungeonID = dungeon->ID;
    // The callback runs just in the lobby. It is called through a copy, since closing the card may
    // replace the member while the callback is still running.
    if (inLobby)
        if (const auto action = m_OnClickEditButton) action();
}

void CUICharacterToolTip::OnClickManageEquip() {
    if (!m_CharacterData) return;
    // The window manager may have made the panel anew since the last time.
    m_PresetQuickEquipItem = CUIManager::Instance().GetUI<CUIEquipPresetQuickEquipItem>();
    const auto& panel = m_PresetQuickEquipItem;
    if (!panel) return;
    // Kept so that the back step and the next opening can hide this confirmation.
    m_PresetQuickEquipConfirmPopup = panel->ConfirmPopup();
    // The panel is given the preset now in use, or 0 if there is none. Each change made there
    // comes back through `OnEquipChange`.
    panel->Open(m_CharacterData, Guard([this] { OnEquipChange(); }), m_OnClickEditButton,
                m_EquipPresetData ? m_EquipPresetData->m_nID : 0, PRESET_TYPE::PT_NONE);
}

void CUICharacterToolTip::OnEquipChange() {
    CUIManager& ui = CUIManager::Instance();
    // Windows that show the team's strength are refreshed first, and just if they are open. This
    // happens even when the card's character turns out not to be the player's.
    if (const auto team = ui.FindOpen<CUIDungeonTeam>()) team->UpdateUI();
    if (const auto boss = ui.FindOpen<CUIWorldBossMain>()) boss->RefreshTeamBattlePower();
    // Looked up again by UID, so the card is redrawn from the inventory's present state and not
    // from the object it held.
    const auto owned = m_CharacterData ? CPlayer::CharacterInventory().GetCharacter(m_CharacterData->UID) : nullptr;
    if (!owned) return;
    // Drawing the character again forgets the edit block's callback, which the block keeps.
    auto onClickEdit = m_OnClickEditButton;
    // Opening closes the equipment panel through `OnInitialize` and switches the edit block off.
    // That is why the block is set again next and the panel opened last, once the preset in use
    // has been looked up anew.
    Open(owned, true);
    SetActiveCharacterEditObject(true, std::move(onClickEdit));
    OnClickManageEquip();
}

void CUICharacterToolTip::OnClickArchieve() {
    CUIManager::Instance().GetUI<CUIArchiveMain>()->Open(CUIArchiveMain::ARCHIVE_CATEGORY_TYPE::CHARACTER,
                                                         m_nCharacterID);
    if (const auto action = m_OnClickArchieveButton) action();
}

// The skill scene plays the card's character, and goes back to the window the card was opened over.
void CUICharacterToolTip::OnClickSkillPreview() {
    // The recruit window is checked first, so it wins if both are open. With neither open the
    // button does nothing.
    if (CUIManager::Instance().IsOpen("CUIRecruit"))
        CSceneManager::Instance().LoadSkillScene(MENU_STATE::RECRUIT, m_nCharacterID);
    else if (CUIManager::Instance().IsOpen("CUIDMTower"))
        CSceneManager::Instance().LoadSkillScene(MENU_STATE::DMTOWER, m_nCharacterID);
}

void CUICharacterToolTip::OnClickPresetRelease() {
    if (m_PresetReleaseCharID == 0) return;
    // The real-time arena keeps one preset a character, named after the character's ID.
    const std::string name = std::to_string(m_PresetReleaseCharID);
    const auto presets = CPlayer::ItemInventory().GetPresetList(PRESET_TYPE::PT_MASTER_LEAGUE);
    // The list is searched before asking, so a character without a preset gets a short notice and
    // no question.
    if (std::ranges::none_of(presets, [&](const auto& preset) { return preset->m_strName == name; })) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_PVP_REALTIME_PRESET_DELETE_DESC_3"), 2);
        return;
    }
    // The ID is captured when the question is asked, so the answer still concerns that character
    // if the card has been given another ID in the meantime.
    CUIMessageBox::QuestionMessage(GetML("SYS_PVP_REALTIME_PRESET_DELETE_TITLE"),
                                   GetML("SYS_PVP_REALTIME_PRESET_DELETE_DESC_1"))
        ->SetButton(Guard([this, characterID = m_PresetReleaseCharID](bool confirmed) {
            if (!confirmed) return;
            CPlayer::ItemInventory().RequestDeleteMasterPreset(
                characterID, Guard([this] {
                    // The notice and the callback wait for the request to call back. The callback
                    // is read at that moment, so a later `SetActivePresetReleaseButton` decides
                    // which one runs.
                    CUIManager::Instance().SimpleMessage(GetML("SYS_PVP_REALTIME_PRESET_DELETE_DESC_2"), 2);
                    if (const auto released = m_OnClickPresetReleaseButton) released();
                }));
        }));
}
