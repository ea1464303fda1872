/*
 * Fills the reusable cells of several character-related lists: a dungeon's enemies, skills,
 * immunities and heroes picked by template ID. Each cell's UpdateContent takes one entry and
 * overwrites what the cell showed for an earlier one, so state left by recycling has to be reset
 * there. Monster cells also store the ID, level, dungeon and type, which OnClickInfo later reads
 * to open the character popup with stats suited to the current battle mode. In that popup the
 * order matters: it is opened first, and then its card gets boss health and awakening changes.
 * Skill cells keep their skill for a tooltip that is measured, placed beside the icon and pushed
 * back inside the screen.
 */
#include "ui/lists/character_info_lists.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "battle/rules/skill.h"
#include "data/battle/battle_tables.h"
#include "data/battle/buff_records.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/irregular_records.h"
#include "data/modes/irregular_tables.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "features/event_dungeons/event_boss.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_data.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/graphic_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/characters/character_data.h"
#include "player/contents/adventure_license.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/character_info_popup_data.h"
#include "ui/dialogs/character_tooltip.h"
#include "ui/display/display_character.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/lists/layout_groups.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/skill_tooltip.h"
#include "ui/thumbnails/character_slots.h"
#include "ui/thumbnails/character_thumbnail.h"

namespace {

// Relies on the order of CHARACTER_TYPE: every value declared after CT_NAMED_MONSTER counts as a
// boss, and CT_NAMED_MONSTER itself does not. A new enum value placed after it becomes a boss here
// too.
bool IsBossType(CHARACTER_TYPE type) { return type > CHARACTER_TYPE::CT_NAMED_MONSTER; }

// A monster is hidden when either the gold or the experience dungeon's config list names its ID,
// whichever dungeon the cell is being drawn for.
bool IsHiddenMonster(int id) {
    const auto listed = [&](GAME_CONFIG list) {
        return std::ranges::count(GameConfigTables::Instance().GetGameConfigList(list), id) > 0;
    };
    return listed(GAME_CONFIG::GOLD_DUNGEON_HIDDEN_MONSTER) || listed(GAME_CONFIG::EXP_DUNGEON_HIDDEN_MONSTER);
}

/// Lone bosses stand at full size; the rest are drawn smaller to fit in a row.
constexpr float RowThumbnailScale = 0.74f;

// Tints for the immunity icons; CUICharacterImmuneInfoScrollCell picks one by the buff row's
// IsDebuff flag.
constexpr Color DebuffColor = CUtilUI::HexToColor(0xFD3875FF);
constexpr Color BuffColor = CUtilUI::HexToColor(0x5ADEFFFF);

}  // namespace

// --- CUIMonsterScrollView

void CUIMonsterScrollView::SetData(Entries entries, bool fillEmpty, bool reset) {
    // The entries are moved into the base list here, so the parameter must not be read afterwards;
    // the checks below use m_CellData instead.
    CUIReuseScrollView::SetData(std::move(entries), fillEmpty, reset);
    const auto& enemies = *m_CellData;
    // Only a single entry that is also a boss gets the large centred look. A lone ordinary
    // monster, a null entry or two bosses all take the row layout below.
    if (enemies.size() == 1 && enemies.front() && IsBossType(enemies.front()->Type)) {
        if (const auto cells = GetActiveScrollCells<CUIMonsterScrollViewCell>(); !cells.empty())
            cells.front()->SetThumbnailScale(1);
        LayoutGroup->SetChildAlignment(Alignment::MiddleCenter);
        return;
    }
    // Undoes the centring and full size that a lone boss may have left, since the same view and
    // its cells can be filled again with a longer list.
    LayoutGroup->SetChildAlignment(Alignment::UpperLeft);
    for (const Handle<ReuseCell>& cell : m_TotalCellList)
        if (const auto monster = cell.As<CUIMonsterScrollViewCell>()) monster->SetThumbnailScale(RowThumbnailScale);
}

// --- CUIMonsterScrollViewCell

void CUIMonsterScrollViewCell::Initialize() {
    if (m_InfoButton) m_InfoButton->OnClick.Add(Guard([this] { OnClickInfo(); }));
}

// Stores what OnClickInfo needs later, then draws the thumbnail. A null entry leaves the cell as
// it was.
void CUIMonsterScrollViewCell::UpdateContent(const Shared<CUIMonsterSlotData>& data) {
    if (!data) return;
    m_nId = data->MonsterId;
    m_nLevel = data->MonsterLevel;
    m_nDungeonId = data->DungeonID;
    m_bLevelQuetionMark = data->IsLevelQuestionMark;
    // The thumbnail is borrowed once and kept across refills; Release clears the handle, so the
    // next fill after it asks for a new one.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetMonsterThumbnail(m_ThumbnailParent);
    if (!m_Thumbnail) return;

    if (const Row<CCharacterTemplet> templet = CharacterTables::Instance().GetCharacterTemplet(m_nId)) {
        m_Thumbnail->GetNode()->SetActive(true);
        m_Thumbnail->SetData(templet, 0, 0, m_nLevel, templet->BasicStar, 0);
        m_Thumbnail->SetHiddenlabel(IsHiddenMonster(m_nId), templet->IsBoss());
    }
    m_eMonsterType = data->Type;
    m_Thumbnail->SetBossFrame(IsBossType(m_eMonsterType));
    m_Thumbnail->SetMonsterBG(m_eMonsterType);
    // Comes after SetData, which was given the real level, so that the question marks are what
    // stays on show.
    if (m_bLevelQuetionMark) m_Thumbnail->SetLevelText("???");
}

// Gives the thumbnail back and forgets it. Without clearing the handle, a later UpdateContent
// would go on drawing into an object the cell no longer owns.
void CUIMonsterScrollViewCell::Release() {
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = nullptr;
}

namespace {

/// The licence's enemies stand at the level and with the advantages of the dungeon the player chose.
void OpenAdventureLicenseEnemy(CUICharacterInfoPopup& popup, int characterID) {
    const Row<CAdventureDungeonTemplet> chosen = CPlayer::AdventureLicense().m_SelectDungeonTemplet;
    // With no dungeon chosen the popup still opens, at level 0 and with no advantages. The
    // dungeon's own level is used here, not the level stored in the cell.
    popup.Open(CUICHaracterInfoPopupDataBuilder()
                   .SetCharacterID(characterID)
                   .SetLevel(uint8_t(chosen ? chosen->DungeonLevel : 0))
                   .SetSpawnAdvantageRate_Atk(chosen ? chosen->SpawnAdvantageRate_Atk : 0)
                   .SetSpawnAdvantageRate_Def(chosen ? chosen->SpawnAdvantageRate_Def : 0)
                   .SetSpawnAdvantageRate_Spd(chosen ? chosen->SpawnAdvantageRate_Spd : 0)
                   .Build());
    const auto record = CharacterTables::Instance().GetCharacterTemplet(characterID);
    // Through the card, which draws the boss's stats again with that health.
    if (chosen && record && record->IsBoss() && popup.Card()) popup.Card()->SetMaxHP(chosen->BossHP);
}

}  // namespace

// Replaces the boss's maximum health on an already opened popup, for modes whose event data sets
// it. The type must be exactly CT_AREA_BOSS_MONSTER, so other enemies of the same dungeon keep
// their normal health.
void CUIMonsterScrollViewCell::OverrideBossHPInDungeon(const CDungeonTemplet& dungeon, CUICharacterInfoPopup& popup,
                                                       int characterID) {
    const Row<CCharacterTemplet> record = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!record || record->Type != CHARACTER_TYPE::CT_AREA_BOSS_MONSTER || !popup.Card()) return;
    const std::optional<int> maxHP = EventBossHP(dungeon.DungeonMode);
    // No value means the mode has no health of its own to show, and the card keeps what Open gave
    // it.
    if (!maxHP) return;
    popup.Card()->SetMaxHP(*maxHP);
    CDebug::Log(Format("OverrideBossHPInDungeon {0} {1}", EnumName(dungeon.DungeonMode), EnumName(record->Type)));
}

// Finds the boss health that the current event prescribes. An empty result, unlike 0, tells the
// caller to change nothing.
std::optional<int> CUIMonsterScrollViewCell::EventBossHP(DUNGEON_MODE mode) {
    switch (mode) {
        case DUNGEON_MODE::DM_EVENT_CHALLENGE: {
            const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(CPlayer::CurrentEventID);
            // A health below 1 in the event row counts as not set.
            if (!event || event->BossHP < 1) return std::nullopt;
            return event->BossHP;
        }
        case DUNGEON_MODE::DM_EVENT_BOSS: {
            const EventDungeonTables& tables = EventDungeonTables::Instance();
            // The lookup by dungeon ID is made only while at least one event boss dungeon is open.
            if (tables.GetOpenEventBossDungeonTemplets().empty()) return std::nullopt;
            return tables.GetOpenEventBossMaxHPByDungeonID(CPlayer::EventBoss().m_CurrentDungeonID);
        }
        case DUNGEON_MODE::DM_IRREGULAR_CHASE: {
            const auto irregular = CDataManager::GetDataClass<CIrregularData>();
            // Goes from the current boss UID to the chase boss's data and from there to its chase
            // row; a gap at any step ends in an empty result.
            const auto boss = irregular ? irregular->GetChaseBossData(irregular->m_CurrentBossUID) : std::nullopt;
            const auto chase = boss ? IrregularTables::Instance().GetIrregularChaseTemplet(boss->ChaseID) : nullptr;
            if (!chase) return std::nullopt;
            return chase->BossHP;
        }
        default: return std::nullopt;
    }
}

void CUIMonsterScrollViewCell::ShowGuildRaidBossHP(const CDungeonTemplet& dungeon, CUICharacterInfoPopup& popup,
                                                   const Row<CCharacterTemplet>& record) {
    // Accepts CT_AREA_BOSS_MONSTER and every type after it, which is wider than the exact match in
    // OverrideBossHPInDungeon.
    if (!record || record->Type < CHARACTER_TYPE::CT_AREA_BOSS_MONSTER || !popup.Card()) return;
    if (dungeon.DungeonMode != DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS) return;
    // A sub boss shows what the guild has left of it, not the health of a fresh one.
    const Shared<CGuildRaidInfo> raid = CPlayer::Guild().m_RaidInfo;
    if (raid && raid->m_SelectBoss) popup.Card()->SetMaxHP(raid->m_SelectBoss->m_nRemainHP);
}

// Tries the most specific source first: the enemy's own dungeon, then the one selected in the open
// team screen, then only the cell's level. Each branch that opens the popup returns, so a later
// one can't open it again with plainer stats.
void CUIMonsterScrollViewCell::OnClickInfo() {
    // An enemy whose level is shown as question marks must not give its stats away through the
    // popup, so the tap ends in a message.
    if (m_bLevelQuetionMark) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_ENEMY_INFO_NOT_FOUND"), 2);
        return;
    }
    const Handle<CUICharacterInfoPopup> popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    Handle<CUIDungeonTeam> team;
    if (CUIManager::Instance().GetUI("CUIDungeonTeam", team) && team) {
        // The remains team faces a floor's many battles: each enemy stands with its own dungeon's advantages.
        const Row<CDungeonTemplet> own = StageTables::Instance().GetDungeonTemplet(m_nDungeonId);
        if (own && CUIManager::Instance().IsOpen("CUIRemain")) {
            popup->Open(m_nId, uint8_t(m_nLevel), 0, {}, own);
            popup->SetMonsterBG(m_eMonsterType);
            return;
        }
        // Finding the team panel is not enough, as it may exist without being open; its selection
        // counts only while it is on show. Otherwise the row is null and the plain opening at the
        // end is used.
        const Row<CDungeonTemplet> dungeon = CUIManager::Instance().IsOpen<CUIDungeonTeam>()
                                                 ? StageTables::Instance().GetDungeonTemplet(team->SelectDungeonID())
                                                 : nullptr;
        if (dungeon) {
            // The mode on show decides, not one that the deck editor remembers behind it.
            using enum DUNGEON_TEAM_TYPE;
            const DUNGEON_TEAM_TYPE type = team->m_eDungeonTeamType;
            if (type == Infiltrate) {
                // The order in the array is attack, defence, health, speed. Health comes before
                // speed, so the indices must stay matched to these setters.
                const std::array<int, 4> rates = CPlayer::Infiltrate().GetSpawnAdventageRates();
                popup->Open(CUICHaracterInfoPopupDataBuilder()
                                .SetCharacterID(m_nId)
                                .SetLevel(uint8_t(m_nLevel))
                                .SetSpawnAdvantageRate_Atk(rates[0])
                                .SetSpawnAdvantageRate_Def(rates[1])
                                .SetSpawnAdvantageRate_HP(rates[2])
                                .SetSpawnAdvantageRate_Spd(rates[3])
                                .Build());
            } else if (type == AdventureLicense) {
                OpenAdventureLicenseEnemy(*popup, m_nId);
            } else {
                popup->Open(m_nId, uint8_t(m_nLevel), 0, {}, dungeon);
            }
            // A boss stands against the player's awakened heroes with the nodes that act on it.
            const Row<CCharacterTemplet> record = CharacterTables::Instance().GetCharacterTemplet(m_nId);
            // Needs the popup to be open already, because it acts on the card that shows this
            // enemy.
            if (record && record->IsBoss() && popup->Card()) popup->Card()->SetBossMonsterApplyAwakening();
            if (type == Dungeon || type == Chase)
                OverrideBossHPInDungeon(*dungeon, *popup, m_nId);
            else if (type == GuildRaid)
                ShowGuildRaidBossHP(*dungeon, *popup, record);
            popup->SetMonsterBG(m_eMonsterType);
            // A guild raid's bosses are fought for damage, not beaten by strength.
            if (dungeon->DungeonMode == DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS ||
                dungeon->DungeonMode == DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS)
                popup->SetBattlePowerRootObjectActive(false);
            return;
        }
    }
    // Outside a dungeon there are no advantages to apply. A cell with level 0 has nothing to show
    // and opens no popup.
    if (m_nLevel != 0) popup->Open(m_nId, uint8_t(m_nLevel));
}

// --- CUIMonsterScrollViewV2Cell

void CUIMonsterScrollViewV2Cell::UpdateContent(const Shared<CUIMonsterSlotData>& data) {
    if (!data) return;
    // A recycled cell would otherwise keep the listeners of its earlier entries and fire them all
    // on one tap. The callback is copied into the listener, so it does not depend on the entry
    // staying alive.
    CExtension::RemoveAllListenersAndAddListener(m_InfoButton->OnClick, [callback = data->ClickCallback] {
        if (callback) callback();
    });
    const Row<CCharacterTemplet> templet = CharacterTables::Instance().GetCharacterTemplet(data->MonsterId);
    const bool boss = IsBossType(data->Type);
    m_ThumbnailSlot->SetData(CUIDisplayCharacterBuilder()
                                 .SetTempletID(data->MonsterId)
                                 .SetLevel(data->MonsterLevel)
                                 .SetBossFrame(boss)
                                 .SetIsBoss(boss)
                                 .SetMonsterType(data->Type)
                                 .SetBasicStar(templet->BasicStar)
                                 .SetElement(templet->Element)
                                 .Build());
}

void CUIMonsterScrollViewV2Cell::Release() { m_ThumbnailSlot->Release(); }

// --- CUISkillInfoScrollCell

void CUISkillInfoScrollCell::UpdateContent(const Shared<CSkill>& skill) {
    // A null skill hides the whole cell, and the next real one shows it again.
    GetNode()->SetActive(bool(skill));
    if (!skill) return;
    m_SkillData = skill;
    // The tooltip may still be open for the skill this cell showed before, so it is closed until
    // the next press.
    if (m_SkillToolTip) m_SkillToolTip->GetNode()->SetActive(false);
    m_SkillImage->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, skill->IconName()));
    CExtension::SetText(m_NameText, skill->NameIDSymbol());
    CExtension::SetText(m_LevelText, skill->SkillLevelString());
    if (m_BurstIcon) m_BurstIcon->SetActive(skill->IsBurstEntryType());
    if (!m_InfoText) return;
    CExtension::SetText(m_InfoText, InfoText(*skill));
}

// Builds the line of numbers under a skill. Parts with nothing to tell are left out, so the result
// can be empty.
std::string CUISkillInfoScrollCell::InfoText(const CSkill& skill) {
    // A chain passive lists only its chain and backup values and returns before the AP and
    // cooldown parts.
    if (skill.Type() == SKILL_TYPE::SKT_CHAIN_PASSIVE) {
        std::string text = GetML("SYS_SKILL_CHAIN_WG", skill.ChainWGReduce);
        if (skill.BackupWGReduce != 0) text += "\n" + GetML("SYS_SKILL_BACKUP_WG", skill.BackupWGReduce);
        return text;
    }
    std::string text;
    // The separator goes in front of a part only when text is already there, so the result never
    // starts with blanks or a line break, whichever part comes first.
    const auto append = [&](std::string part, std::string_view separator) {
        text += (text.empty() ? "" : std::string(separator)) + part;
    };
    if (skill.GainAP() > 0) append(GetML("SYS_SKILL_GAIN_AP", skill.GainAP()), "  ");
    if (skill.Cool() >= 1) append(GetML("SYS_SKILL_COOLTIME") + GetML("SYS_SKILL_TURN", skill.Cool()), "  ");
    if (skill.WGReduce() != 0) append(GetML("SYS_SKILL_WG", skill.WGReduce()), "  ");
    const CCharacterData* owner = skill.Owner();
    // The starting wait is shown only for skills owned by monsters, meaning CT_MONSTER or any
    // later type. A skill without an owner, such as one shown from plain data, skips it.
    if (owner && owner->Templet->Type >= CHARACTER_TYPE::CT_MONSTER && skill.SkillLevelTemplet) {
        // With Cool 5 and StartCool 2 the text tells of a wait of 3 turns; when StartCool equals
        // or exceeds Cool, nothing is added.
        const int wait = skill.SkillLevelTemplet->Cool - skill.SkillLevelTemplet->StartCool;
        if (wait > 0) append(GetML("SYS_SKILL_START_COOLTIME", wait), "\n");
    }
    return text;
}

// Places the tooltip on the side of the icon that faces the middle of the canvas, working with
// centre points. For an icon of 100 by 100 at (300, 200) and a tip of 400 by 300, apart is 270 and
// rise is 100, giving (30, 100): a gap of 20 between them and both top edges at 250. Below the
// middle the bottom edges line up instead.
Vec2 CUISkillInfoScrollCell::TooltipBesideIcon(Vec2 icon, Vec2 iconSize, Vec2 tipSize, bool burst) {
    const float apart = (iconSize.x + tipSize.x) / 2 + 20;
    const float x = icon.x > 0 ? icon.x - apart : icon.x + apart;
    // A burst skill's tooltip is centred vertically wherever its icon sits.
    if (burst) return {x, 0};
    const float rise = (tipSize.y - iconSize.y) / 2;
    return {x, icon.y > 0 ? icon.y - rise : icon.y + rise};
}

// Returns how far to move a box with centre y and half height `half` so that it stays 20 inside
// the screen. With a reference height of 720, y 300 and half 200, the top at 500 passes the edge
// at 360, so the shift is -160 and the top lands at 340. The top is tested first, so a box taller
// than the screen keeps its top visible and lets the bottom run out.
float CUISkillInfoScrollCell::TooltipShiftInside(float y, float half, float referenceHeight) {
    const float edge = referenceHeight / 2;
    if (y + half > edge) return -(y + half - edge + 20);
    if (y - half < -edge) return -edge - (y - half) + 20;
    return 0;
}

// The order matters: the tooltip is activated and filled, its layout is rebuilt, and only then are
// its sizes read for placing it.
void CUISkillInfoScrollCell::OnClickSkillButton() {
    if (!m_SkillToolTip || !m_SkillData) return;
    CUISkillToolTip& tip = *m_SkillToolTip;
    tip.GetNode()->SetActive(true);
    tip.SetData(m_SkillData, true);
    // Forces the layout now, as the rectangles would otherwise still have the size of the previous
    // skill's text when they are measured below.
    if (tip.m_SizeFitter) RebuildLayoutNow(tip.m_SizeFitter->GetNode()->GetRect());
    if (tip.m_BuffToolTipTransform) RebuildLayoutNow(tip.m_BuffToolTipTransform);

    const Handle<RectTransform> rect = tip.GetNode()->GetRect();
    const Handle<RectTransform> icon = m_SkillImage->GetNode()->GetRect();
    if (CUIRoot::CanvasRect && rect && icon) {
        // Turns the icon's world position into canvas space, where the sign of x and y tells which
        // side of the middle it is on, as TooltipBesideIcon expects.
        const Vec3 at = CUIRoot::CanvasRect->GetNode()->InverseTransformPoint(icon->GetNode()->Position());
        rect->SetAnchoredPosition(
            TooltipBesideIcon({at.x, at.y}, icon->Size(), rect->Size(), m_SkillData->IsBurstEntryType()));
    }

    const Handle<CUIRoot> root = CUIRoot::Instance();
    const Handle<CanvasScaler> scaler = root ? root->GetComponent<CanvasScaler>() : nullptr;
    // Without a scaler the screen's height is unknown, so the tooltip stays where it was placed
    // beside the icon.
    if (!scaler || !rect) return;
    // A shown buff list taller than the tooltip is what must stay on the screen.
    float half = rect->Height() / 2;
    if (const Handle<RectTransform> buffs = tip.m_BuffToolTipTransform;
        buffs && buffs->GetNode()->IsActiveInTree() && buffs->Height() > rect->Height())
        half = buffs->Height() / 2;
    // Read only after the anchored position is set, so the shift corrects the new place and not
    // the last one.
    Vec3 local = tip.GetNode()->LocalPosition();
    local.y += TooltipShiftInside(local.y, half, scaler->ReferenceResolution().y);
    local.z = 0;
    tip.GetNode()->SetLocalPosition(local);
}

void CUISkillInfoScrollCell::OnReleaseSkillButton() {
    if (m_SkillToolTip) m_SkillToolTip->GetNode()->SetActive(false);
}

// --- CUICharacterImmuneInfoScrollCell

void CUICharacterImmuneInfoScrollCell::UpdateContent(const int& buffToolTipID) {
    const Row<CBuffToolTipTemplet> buff = BattleTables::Instance().GetBuffToolTipTemplet(buffToolTipID);
    if (!buff) return;
    // Set both ways, so a recycled cell neither keeps an old icon nor stays hidden; the name is
    // shown with or without one.
    m_IconImage->GetNode()->SetActive(!buff->IconName.empty());
    if (!buff->IconName.empty()) {
        m_IconImage->SetSprite(
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, buff->IconName));
        m_IconImage->SetColor(buff->IsDebuff ? DebuffColor : BuffColor);
    }
    CExtension::SetText(m_NameText, buff->NameIDSymbol);
}

// --- CUIDemiCharacterThumbnailCell

void CUIDemiCharacterThumbnailCell::UpdateContent(const int& templetID) {
    const Row<CCharacterTemplet> templet = CharacterTables::Instance().GetCharacterTemplet(templetID);
    const int level = uint8_t(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL));
    // Shows the hero fully grown: the configured maximum level and the highest transcendence its
    // basic star allows, not the player's own progress.
    m_CharacterThumbnail->SetData(
        templetID, level, GrowthTables::Instance().GetCharacterMaxTranscendentByBasicStar(templet->BasicStar), 0);
    UpdateSelection();
}

// Separate from UpdateContent so that a change of selection can redraw the mark without filling
// the thumbnail again.
void CUIDemiCharacterThumbnailCell::UpdateSelection() { m_CharacterThumbnail->SetSelectModeImage(IsSelected()); }
