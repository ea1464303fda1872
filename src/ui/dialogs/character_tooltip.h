#pragma once

#include "base/pointers.h"
#include "data/characters/character_type_enums.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/scene/behaviour.h"

#include <cstdint>
#include <functional>
#include <vector>

class CCharacterData;
class CSkill;
class CSupporterData;
class CUIBuffImmuneToolTip;
class CUIButton;
class CUICharacterDetail;
class CUICharacterImmuneInfoScrollView;
class CUIItemThumbnailSlot;
class CUISkillInfoScrollView;
class CUIToggle;
class CUIToggleGroup;
struct CDungeonTemplet;
struct ISpawnAdventageRate;
class CEquipPresetData;
class CUIEquipPresetQuickEquipConfirmPopup;
class CUIEquipPresetQuickEquipItem;
class Text;

/// The character card of the information popups: who it is, what it wears, its skills and, for a monster, what it
/// shrugs off. Its owner opens it on a character and switches its extras on.
///
///     m_CharacterToolTip->Open(monsterID, level, star, skillLevels, dungeon, false);
class CUICharacterToolTip : public Behaviour {
public:
    /// The page of the details, of the equipment and skills, and of the immunities.
    static constexpr int DetailPage = 0, SkillPage = 1, ImmunePage = 2;

    void Open(Shared<CCharacterData> character, bool expVisible);
    /// An owned character, else the roguelike mode's of that UID. An unknown UID leaves the card empty.
    void Open(int64_t characterUID);
    void Open(const CSupporterData& supporter);
    /// A character made from the tables, not owned. A monster of a dungeon also names the dungeon.
    void Open(int characterID, int level, int transStar, std::vector<uint8_t> skillLevels,
              const ISpawnAdventageRate* advantage, bool monadGate, Row<CDungeonTemplet> dungeon = {});

    /// A boss whose health the mode decides, not its level: the card shows that much.
    void SetMaxHP(int maxHP);
    void SetActiveFullPowerCharacter(bool active);
    void SetActiveCharacterEditObject(bool active, std::function<void()> onClickEdit);
    void SetActiveArchieveButton(bool active, std::function<void()> onClickArchieve);
    /// The button that plays the character's skills in the preview scene; every `Open` hides it again.
    void SetActiveSkillPreviewButton(bool active);
    void SetOwnedCharacter(bool owned);
    void SetActivePresetReleaseButton(bool active, int charID, std::function<void()> onReleased);
    /// The portrait's plate for that kind of monster.
    void SetMonsterBG(CHARACTER_TYPE monsterType);
    /// Draws the boss's stats with the player's awakening nodes that act on it.
    void SetBossMonsterApplyAwakening();
    void SetBattlePowerRootObjectActive(bool active);

    /// Draws the worn items again, without their wearer behind a tap; an exclusive piece the character's trust does
    /// not reach is greyed.
    void SetEquipedItemInfo();

    /// Uses the back key to close the quick panel's confirmation of a preset, when it is shown.
    bool OnTopSubMenuBackStep();

    void OnClickTab(int index);
    void OpenImmuneToolTip() { SetActiveImmuneToolTip(true); }
    void CloseImmuneToolTip() { SetActiveImmuneToolTip(false); }
    void OnClickEdit();
    void OnClickManageEquip();
    /// After a preset was put on from the quick panel: the team windows behind recount, and the card and the panel
    /// show the character as it now stands.
    void OnEquipChange();
    void OnClickArchieve();
    void OnClickSkillPreview();
    void OnClickPresetRelease();

    const Shared<CCharacterData>& Character() const { return m_CharacterData; }
    /// The worn items' slots, one per equipment place; a place with nothing worn is hidden.
    const std::vector<Handle<CUIItemThumbnailSlot>>& EquipItemThumbnails() const { return m_EquipItemThumbnails; }
    int CurrentTabIndex() const { return m_CurrentTabIndex; }

    /// The skills that the card lists for a character of that type, in the order of the character's list.
    static std::vector<Shared<CSkill>> ListedSkills(const CCharacterData& character);
    /// The rank buffs a singularity boss's card lists: its group's, or the mock battle's chosen extra buffs.
    static int SingularityBossBuffGroup(const CDungeonTemplet& dungeon);

private:
    void OnInitialize();
    void SetInfo(bool characterTab, bool immuneTab);
    void SetCharacterInfo(Shared<CCharacterData> character);
    void ShowAsGuildRaidBoss(CCharacterData& character);
    void DrawEquipment(bool withWearer);
    void ShowPage(int index);
    void OnCharacterTab(int index);
    /// Whether the toggle of that page is on in one of the two tab rows.
    static bool IsTabOn(const std::vector<Handle<CUIToggle>>& toggles, int index);
    void SetActiveImmuneToolTip(bool active);

    Handle<CUICharacterDetail> m_Detail;
    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<CUIToggleGroup> m_MonsterToggleGroup;
    Handle<Node> m_InfoTabRoot;
    Handle<Node> m_MonsterTabRoot;
    Handle<Node> m_MonsterSkillRoot;
    std::vector<Handle<Node>> m_InfoObjs;
    std::vector<Handle<CUIItemThumbnailSlot>> m_EquipItemThumbnails;
    /// The worn items with their heading, hidden when there are none.
    Handle<Node> m_EquipItemRoot;
    Handle<CUISkillInfoScrollView> m_ScrollView;
    Handle<CUICharacterImmuneInfoScrollView> m_ImmuneInfoScrollView;
    Handle<Node> m_FullPowerCharacterNoticeObject;
    Handle<Node> m_CharacterEditObject;
    Handle<Node> m_ArchieveButton;
    Handle<Node> m_EquipManagerObject;
    Handle<Text> m_PresetNameText;
    Handle<Text> m_PresetNoNameText;
    std::vector<Handle<Node>> m_OwnedObjs;
    Handle<CUIButton> m_SkillPreviewButton;
    Handle<CUIBuffImmuneToolTip> m_ImmuneToolTip;
    Handle<Node> m_ImmuneToolTipButton;
    Handle<Node> m_PresetReleaseButton;

    bool m_bInit = false;
    std::vector<Handle<CUIToggle>> m_Toggles;
    std::vector<Handle<CUIToggle>> m_MonsterToggles;
    int m_CurrentTabIndex = DetailPage;
    int m_nCharacterID = 0;
    int64_t m_CurrentCharacterUID = 0;
    std::function<void()> m_OnClickEditButton;
    std::function<void()> m_OnClickArchieveButton;
    std::function<void()> m_OnClickPresetReleaseButton;
    int m_PresetReleaseCharID = 0;
    Shared<CCharacterData> m_CharacterData;
    /// The preset the character wears in full, found when the edit block is shown.
    Shared<CEquipPresetData> m_EquipPresetData;
    /// The quick panel of presets stands over the card as a popup of its own, once the card has opened it.
    Handle<CUIEquipPresetQuickEquipItem> m_PresetQuickEquipItem;
    Handle<CUIEquipPresetQuickEquipConfirmPopup> m_PresetQuickEquipConfirmPopup;

    REFLECT(CUICharacterToolTip, Optional(m_Detail), m_ToggleGroup, m_MonsterToggleGroup, m_InfoTabRoot,
            m_MonsterTabRoot, m_MonsterSkillRoot, m_InfoObjs, m_EquipItemThumbnails, m_ScrollView,
            m_ImmuneInfoScrollView, Optional(m_FullPowerCharacterNoticeObject), Optional(m_CharacterEditObject),
            Optional(m_ArchieveButton), Optional(m_EquipManagerObject), Optional(m_PresetNameText),
            Optional(m_PresetNoNameText), m_OwnedObjs, Optional(m_SkillPreviewButton), Optional(m_ImmuneToolTip),
            Optional(m_ImmuneToolTipButton), Optional(m_PresetReleaseButton), Optional(m_EquipItemRoot), OnClickTab,
            OpenImmuneToolTip, CloseImmuneToolTip, OnClickEdit, OnClickManageEquip, OnClickArchieve,
            OnClickSkillPreview, OnClickPresetRelease)
};
