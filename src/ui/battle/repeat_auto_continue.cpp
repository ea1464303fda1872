/*
 * Edits how team members play by themselves and starts a continuing run. A slot copies a
 * character's stored choices, draws them, and on a click moves one choice on, hands it to the
 * character and redraws. The page fills its slots from the deck in the open team window, or else
 * from the units in the battle scene. The popup shows cost, skip options and sleep time, then
 * writes the run's length into the static members of CRepeatBattleManager and answers its caller
 * through the window result.
 */
#include "ui/battle/repeat_auto_continue.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/log.h"
#include "engine/scene/clock.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/dungeon_modes.h"
#include "foundation/node_helpers.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/stored_lists.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/team_panels.h"
#include "ui/team/team_setting.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

// The auto-continue settings and the auto-battle slots.

namespace {

using enum AUTO_PLAY_TYPE;

/// Shows the look at `index` and hides the others.
void ShowLook(const std::vector<Handle<Node>>& looks, int index) {
    // An index outside the list hides all the looks, because no element matches it.
    for (size_t i = 0; i < looks.size(); ++i) CExtension::SetActive(looks[i], int(i) == index);
}

// The click order is ON, BOSS_ONLY, OFF and back to ON. IMPOSSIBLE comes back unchanged, so
// clicking the burst cannot lift that block; SetNormalSkill lifts it when the normal skill turns
// ON, the step after OFF.
AUTO_PLAY_TYPE NextOf(AUTO_PLAY_TYPE type) {
    switch (type) {
        case ON: return BOSS_ONLY;
        case BOSS_ONLY: return OFF;
        case OFF: return ON;
        default: return type;
    }
}

}  // namespace

// --- A slot

void CUIAutoBattleSlot::SetData(const Shared<CCharacterData>& character, bool supporter) {
    if (!character) return SetEmpty();
    // Set before RefreshLooks, which may write a corrected burst choice to this character. Set
    // later, that write would go to the slot's previous member.
    CharacterData = character;
    m_bIsEmpty = false;
    CExtension::SetActive(m_ThumbnailParent, true);
    const CCharacterOption& option = character->GetCharacterOption();
    // The slot works on copies. A stored normal skill of OFF with a burst of ON is corrected while
    // drawing: SetNormalSkill makes the burst IMPOSSIBLE here and on the character.
    m_eCurrentNormalSkill = option.m_eUseSkill;
    m_eCurrentBurstSkill = option.m_eUseBurstSkill;
    m_nCurrentBurstSkillLevel = option.m_nUseBurstSkillLevel;
    m_eCurrentBossFirstAttack = option.m_eAimTheBossFirst;
    RefreshLooks();
    // The thumbnail is fetched once and reused for later characters until Release gives it back.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    if (m_Thumbnail) {
        m_Thumbnail->SetData(character);
        m_Thumbnail->SetSupporter(supporter);
    }
}

void CUIAutoBattleSlot::SetEmpty() {
    // Cleared first, because the redraw below turns the burst from OFF to IMPOSSIBLE while the
    // normal skill is OFF. With the old pointer still in place, that change would be saved to the
    // member who just left. The empty slot ends with both burst buttons disabled.
    CharacterData = nullptr;
    m_bIsEmpty = true;
    CExtension::SetActive(m_ThumbnailParent, false);
    m_eCurrentNormalSkill = OFF;
    m_eCurrentBurstSkill = OFF;
    m_nCurrentBurstSkillLevel = 1;
    m_eCurrentBossFirstAttack = OFF;
    RefreshLooks();
}

void CUIAutoBattleSlot::Release() {
    CExtension::ReturnObject(m_Thumbnail);
    // Cleared so that the next SetData fetches a new thumbnail instead of using the returned one.
    m_Thumbnail = nullptr;
}

// SetNormalSkill has to run first, since it can change m_eCurrentBurstSkill, which SetBurstSkill
// then draws. SetBurstSkill draws the burst level itself.
void CUIAutoBattleSlot::RefreshLooks() {
    SetNormalSkill();
    SetBurstSkill();
    SetBossFirstAttack();
}

void CUIAutoBattleSlot::SetNormalSkill() {
    switch (m_eCurrentNormalSkill) {
        case ON:
            ShowLook(m_NormalSkillSpriteObjects, 0);
            ShowLook(m_NormalSkillTextObjects, 0);
            // Turning the normal skill back on frees the burst, but as OFF. A burst that was ON
            // before the block is not remembered.
            if (m_eCurrentBurstSkill == IMPOSSIBLE) {
                m_eCurrentBurstSkill = OFF;
                if (CharacterData) CharacterData->SetAutoPlayOptionBurst(OFF);
            }
            break;
        case BOSS_ONLY:
            ShowLook(m_NormalSkillSpriteObjects, 1);
            ShowLook(m_NormalSkillTextObjects, 1);
            break;
        case OFF:
            ShowLook(m_NormalSkillSpriteObjects, 2);
            ShowLook(m_NormalSkillTextObjects, 2);
            // Without the skill there is no burst to use.
            if (m_eCurrentBurstSkill != IMPOSSIBLE) {
                m_eCurrentBurstSkill = IMPOSSIBLE;
                if (CharacterData) CharacterData->SetAutoPlayOptionBurst(IMPOSSIBLE);
            }
            break;
        default: break;
    }
}

void CUIAutoBattleSlot::SetBurstSkill() {
    // The enum value itself is the index, so the burst lists must follow the order of
    // AUTO_PLAY_TYPE. The normal skill's indices are spelled out instead.
    const int look = int(m_eCurrentBurstSkill);
    ShowLook(m_BurstSkillSpriteObjects, look);
    ShowLook(m_BurstSkillTextObjects, look);
    m_BurstSkillButton->SetInteractable(m_eCurrentBurstSkill != IMPOSSIBLE);
    SetBurstSkillLevel();
}

void CUIAutoBattleSlot::SetBurstSkillLevel() {
    // With the burst off or blocked there is no level to choose. m_nCurrentBurstSkillLevel keeps
    // its value for when the burst is turned on again.
    if (m_eCurrentBurstSkill == OFF || m_eCurrentBurstSkill == IMPOSSIBLE) {
        ShowLook(m_BurstSkillLimitSpriteObjects, 2);
        ShowLook(m_BurstSkillLimitTextObjects, 2);
        m_BurstSkillLimitButton->SetInteractable(false);
        return;
    }
    const int level = m_nCurrentBurstSkillLevel;
    // Level 1 needs no check, while 2 and 3 depend on the character. Level 2 with
    // IsEnableUseBust2() false gives look 1, but the button stays live so the player can click on
    // to the next level.
    const bool usable = level == 1 || (level == 2 && CharacterData && CharacterData->IsEnableUseBust2()) ||
                        (level == 3 && CharacterData && CharacterData->IsEnableUseBust3());
    const int look = usable ? 0 : 1;
    ShowLook(m_BurstSkillLimitSpriteObjects, look);
    ShowLook(m_BurstSkillLimitTextObjects, look);
    m_BurstSkillLimitButton->SetInteractable(true);
    if (size_t(look) < m_BurstSkillLimitLevelTexts.size())
        m_BurstSkillLimitLevelTexts[size_t(look)]->SetText(std::to_string(level));
}

void CUIAutoBattleSlot::SetBossFirstAttack() {
    if (m_eCurrentBossFirstAttack == ON) ShowLook(m_BossFirstSpriteObjects, 0), ShowLook(m_BossFirstTextObjects, 0);
    if (m_eCurrentBossFirstAttack == OFF) ShowLook(m_BossFirstSpriteObjects, 1), ShowLook(m_BossFirstTextObjects, 1);
}

void CUIAutoBattleSlot::OnClickNormalSkillNext() {
    m_eCurrentNormalSkill = NextOf(m_eCurrentNormalSkill);
    if (!m_bIsEmpty && CharacterData) CharacterData->SetAutoPlayOptionUseSkill(m_eCurrentNormalSkill);
    // Redraws the burst as well, since a normal skill that becomes OFF or ON can change it.
    RefreshLooks();
}

void CUIAutoBattleSlot::OnClickBurstSkillNext() {
    m_eCurrentBurstSkill = NextOf(m_eCurrentBurstSkill);
    if (!m_bIsEmpty && CharacterData) CharacterData->SetAutoPlayOptionBurst(m_eCurrentBurstSkill);
    SetBurstSkill();
}

void CUIAutoBattleSlot::OnClickBurstSkillLimitNext() {
    // The level runs 1, 2, 3 and back to 1. Levels the character cannot use are not skipped;
    // SetBurstSkillLevel marks them with the second look.
    m_nCurrentBurstSkillLevel = m_nCurrentBurstSkillLevel >= 3 ? 1 : m_nCurrentBurstSkillLevel + 1;
    if (!m_bIsEmpty && CharacterData) CharacterData->SetAutoPlayOptionBurstLevel(m_nCurrentBurstSkillLevel);
    SetBurstSkillLevel();
}

void CUIAutoBattleSlot::OnClickBossFirstNext() {
    m_eCurrentBossFirstAttack = m_eCurrentBossFirstAttack == ON ? OFF : ON;
    if (!m_bIsEmpty && CharacterData) CharacterData->SetAutoPlayOptionBossFirst(m_eCurrentBossFirstAttack);
    SetBossFirstAttack();
}

// --- The page

void CUIAutoBattle::SetData() {
    // The supporter comes from the player's current deck even when the members are taken from the
    // team window or the battle.
    const Shared<CCharacterDeck> current = CPlayer::Deck().GetDeck();
    const int64_t supporter = current ? current->SupporterCharUID : 0;
    CharacterList characters;
    // From the team window, the deck being edited there, which need not be saved yet.
    if (const Handle<CUIDungeonTeam> team = CUIManager::Instance().FindOpen<CUIDungeonTeam>()) {
        if (team->m_TeamSetting && team->m_TeamSetting->CurrentCharacterDeck)
            characters = team->m_TeamSetting->CurrentCharacterDeck->GetCharacterDataList();
    } else if (const CDungeonScene* scene = CDungeonScene::Instance()) {
        // One entry per battle position, so that an empty position leaves its slot empty.
        for (const Handle<CCharacterBattle>& unit : scene->m_UserTeam.MemberList())
            characters.push_back(unit ? unit->CharacterData : nullptr);
    } else {
        // Neither source exists, so the slots keep what they showed.
        Log::Warning("invalid team setting!");
        return;
    }
    for (size_t i = 0; i < m_AutoBattleSlots.size(); ++i) {
        // Positions beyond the list count as empty. With five slots and three characters, slots 3
        // and 4 go through SetEmpty.
        const Shared<CCharacterData> character = i < characters.size() ? characters[i] : nullptr;
        if (character)
            m_AutoBattleSlots[i]->SetData(character, character->UID == supporter);
        else
            m_AutoBattleSlots[i]->SetEmpty();
    }
}

void CUIAutoBattle::Release() {
    for (const Handle<CUIAutoBattleSlot>& slot : m_AutoBattleSlots) slot->Release();
}

// --- The auto-continue settings

Shared<WindowResult<bool>> CUIAutoContinueBattleSettingPopup::Open(int dungeonID, bool isClear) {
    const auto result = NewResult();
    m_CurrentDungeonData = CDungeonDataManager::Instance().GetDungeonData(dungeonID);
    m_bIsClear = isClear;
    OpenUI();
    return result;
}

void CUIAutoContinueBattleSettingPopup::OnOpen() {
    PlayOpenTween();
    // The two groups report to their handlers through the template.
    m_bIsInit = true;
    // Setting without notifying shows the stored choice without running OnToggleSkillSkip, which
    // would save it again. The toggles must stand in enum order.
    m_SkillSkipToggleGroup->SetIsOnWithoutNotify(int(COption::SkipSkillType()));
    m_StorySkipToggleGroup->SetIsOnWithoutNotify(int(COption::SkipStoryType()));

    const Row<CDungeonTemplet> dungeon = m_CurrentDungeonData ? m_CurrentDungeonData->DungeonTemplet() : nullptr;
    CExtension::SetActive(m_StoryObject, !(dungeon && dungeon->IsPVE()));

    m_optionList.clear();
    for (const int minutes : CUtilUI::GetSleepTimeList()) m_optionList.push_back(GetML("SYS_MINUTE_AFTER", minutes));
    m_SleepModeTimeDropdown->SetOptions(m_optionList);
    m_SleepModeTimeDropdown->SetValueWithoutNotify(
        CRepeatBattleManager::GetDevicePref(CRepeatBattleManager::KEY_SLEEP_MODE_INDEX));
    m_SleepModeTimeDropdown->Select();

    m_eRequireTicketType = dungeon ? dungeon->RequireTicket : TICKET_TYPE{};
    m_nRequireQulity = dungeon ? dungeon->GetRequireValue() : 0;
    const bool stamina = m_eRequireTicketType == TICKET_TYPE::TICKET_STAMINA;
    const int held = CPlayer::GetTicketQuantity(m_eRequireTicketType);
    m_TicketTitleText->SetText(GetML(stamina ? "SYS_AUTO_BATTLE_STAMINA" : "SYS_AUTO_BATTLE_TICKET"));
    m_NeedTicketTitleText->SetText(GetML(stamina ? "SYS_AUTO_BATTLE_USE_STAMINA" : "SYS_AUTO_BATTLE_USE_TICKET"));
    m_TicketText->SetText(Format("{0}/{1}", held, CUtilUI::GetMaxValue(m_eRequireTicketType)));
    // The cost is shown as a loss: a requirement of 10 reads "-10", and 0 reads "0".
    m_NeedTicketText->SetText(std::to_string(-m_nRequireQulity));
    m_TicketImage->SetSprite(CUICommonSprites::GetIcon(m_eRequireTicketType));
    m_NeedTicketImage->SetSprite(CUICommonSprites::GetIcon(m_eRequireTicketType));
    const Handle<CUITeamSettingCharacterItem> deckRow =
        m_TeamSettingCharacterItem ? m_TeamSettingCharacterItem->GetComponent<CUITeamSettingCharacterItem>() : nullptr;
    if (const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon); deckRow && deck)
        deckRow->SetDeckRaidSweep(deck);
}

void CUIAutoContinueBattleSettingPopup::OnClickStartBattle() {
    // Set before Close, because OnClose completes the result that carries this value.
    m_Result->Value = true;
    // When a run is already going, its count and maximum are kept and only the idle time below
    // starts afresh.
    if (!CRepeatBattleManager::IsRepeatBattle) {
        const Row<CDungeonTemplet> dungeon = m_CurrentDungeonData ? m_CurrentDungeonData->DungeonTemplet() : nullptr;
        CRepeatBattleManager::IsRepeatBattle = true;
        CRepeatBattleManager::CurrentRepeatCount = 0;
        if (dungeon && CExtension::IsLevelAutoContinueModes(dungeon->DungeonMode)) {
            CRepeatBattleManager::RepeatMaxCount = CExtension::GetLevelAutoContinueBattleCount(dungeon);
        } else if (dungeon) {
            // The stages of the area from this one to the last; one just won is not played again.
            const RowList<CDungeonTemplet> stages = StageTables::Instance().GetDungeonTemplets(dungeon->AreaID);
            const auto self = std::ranges::find(stages, dungeon->ID, &CDungeonTemplet::ID);
            // Counts this stage too. In an area of 10 stages with this one at index 6, left is 4,
            // and the run gets 3 if the stage has just been won. This relies on the list being in
            // playing order.
            const int left = self == stages.end() ? 0 : int(stages.end() - self);
            CRepeatBattleManager::RepeatMaxCount = m_bIsClear ? left - 1 : left;
        }
    }
    // The idle span starts now, so time spent in this window does not count toward the
    // power-saving screen.
    CRepeatBattleManager::RepeatSleepModeTime = Time::UtcNow().ToLocalTime();
    Close();
}

void CUIAutoContinueBattleSettingPopup::OnClickCancel() {
    m_Result->Value = false;
    Close();
}

bool CUIAutoContinueBattleSettingPopup::OnTopSubMenuBackStep() {
    // Going back counts as cancelling, so the waiting caller gets false.
    OnClickCancel();
    return true;
}

void CUIAutoContinueBattleSettingPopup::OnToggleSkillSkip(int index) {
    COption::SetSkipSkillType(COption::SKILL_SKIP_TYPE(index));
    if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->UpdateSkillSkip();
}

void CUIAutoContinueBattleSettingPopup::OnToggleStorySkip(int index) {
    COption::SetSkipStoryType(COption::STORY_SKIP_TYPE(index));
}

void CUIAutoContinueBattleSettingPopup::OnSelectDropBox(int index) { CUtilUI::SetSleepTime(index); }

void CUIAutoContinueBattleSettingPopup::Release() {
    PopupWindow::Release();
    m_CurrentDungeonData = nullptr;
    m_nRequireQulity = 0;
    m_optionList.clear();
}
