/*
 * Declares a component that maps enum values to sprites and item grades to colours. The static
 * GetIcon overloads are the way in: the argument's enum type selects the overload, and the
 * overload selects the matching list of the single holder. The lists are members that the REFLECT
 * line exposes to the template, so the pictures are data and not code. Adding a kind of icon
 * therefore takes a list, its entry in REFLECT and an overload.
 */
#pragma once

#include "data/characters/character_type_enums.h"
#include "data/enums/character_enums.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/event_enums.h"
#include "data/enums/home_base_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/shop_enums.h"
#include "data/enums/stage_enums.h"
#include "engine/ui/image.h"
#include "foundation/enum_list.h"

/// The hints after a lost battle.
REFLECT_ENUM(DEFEAT_GUIDE_TYPE, int, CHAR_LVUP, CHAR_EVOLUTION, CHAR_SKILL_LVUP, ITEM_EQUIPMENT, ITEM_ENCHANT,
             CHAR_TRANSCENDENT, ITEM_OOPARTS, EQUIP, CHAR_GROWH, RECRUIT, GUIDE_QUEST, MAX)

REFLECT_ENUM(RECRUIT_ITEM_ICON, int, NORMAL_TICKET = 1, PICKUP_TICKET, NORMAL_TICKET_FREE, PICKUP_TICKET_FREE,
             SEASONAL_TICKET, SEASONAL_TICKET_FREE, EQUIP_TICKET, EQUIP_TICKET_FREE)

REFLECT_ENUM(EVENT_BANNER_TAG_TYPE, int, NONE, EVENT, BATTLE_PASS, GUILD_RAID, LEAGUE, CHALLENGE, RECRUIT, WORLD_BOSS,
             GUIDE)

/// The icon of each stat, currency, class and so on, from the template `CUICommonSprites`. The first question makes the
/// one holder, which outlives every scene; a second one removes itself. A value without an icon gives null.
class CUICommonSprites : public Component {
public:
    // One sprite for each value of the enum Key, looked up by that value.
    template <class Key>
    using Icons = EnumList<Key, Shared<Sprite>>;

    // Creates the holder when there is none, so the static getters need no set-up call before
    // them.
    static Handle<CUICommonSprites> Instance();

    static Shared<Sprite> GetIcon(STAT_TYPE stat);
    static Shared<Sprite> GetIcon(ASSET_TYPE asset);
    static Shared<Sprite> GetIcon(ITEM_OPTION_TYPE option);
    static Shared<Sprite> GetIcon(CHARACTER_CLASS_TYPE type);
    static Shared<Sprite> GetIcon(CHARACTER_SUB_CLASS_TYPE type);
    static Shared<Sprite> GetIcon(CHARACTER_ELEMENT_TYPE element);
    // Only the synchro level and synchro evolution upgrades look at the level, and only from level
    // 1; the other upgrades have one icon for every level.
    static Shared<Sprite> GetIcon(FACILITY_ENCHANT_TYPE upgrade, int level);
    static Shared<Sprite> GetIcon(PRODUCT_BUY_TYPE currency);
    static Shared<Sprite> GetIcon(EVENT_BUFF_TYPE buff);
    static Shared<Sprite> GetIcon(DEFEAT_GUIDE_TYPE hint);
    static Shared<Sprite> GetIcon(RECRUIT_ITEM_ICON ticket);
    // The same tag has separate artwork for a banner and for a slot; banner chooses which.
    static Shared<Sprite> GetIcon(CUIEnums::UI_PACKAGE_TAG tag, bool banner);
    static Shared<Sprite> GetIcon(EVENT_BANNER_TAG_TYPE tag);
    static Shared<Sprite> GetIcon(TICKET_TYPE ticket);
    static Shared<Sprite> GetIcon(RANK_GRADE grade);
    static Color GetColor(ITEM_GRADE grade);

    // Hands out the whole list by reference, so it is valid only as long as the holder is.
    const Icons<STAT_TYPE>& StatSpriteIcons() const { return m_StatSpriteIcons; }

protected:
    // Registers this holder as the shared one, or destroys its node if another is already
    // registered.
    void OnCreated() override;

private:
    Icons<STAT_TYPE> m_StatSpriteIcons;
    Icons<ASSET_TYPE> m_AssetSpriteIcons;
    Icons<ITEM_OPTION_TYPE> m_ItemOptionSpriteIcons;
    Icons<CHARACTER_CLASS_TYPE> m_CharacterClassSpriteIcons;
    Icons<CHARACTER_ELEMENT_TYPE> m_CharacterElementSpriteIcons;
    Icons<FACILITY_ENCHANT_TYPE> m_FacilityEnchantSpriteIcons;
    // Indexed directly by level, so entry 0 is a filler and the icon of level 1 is the second
    // entry. The evolution list below follows the same layout.
    std::vector<Shared<Sprite>> m_FacilityEnchantLevelSpriteIcons;
    std::vector<Shared<Sprite>> m_FacilityEnchantEvolutionSpriteIcons;
    Icons<PRODUCT_BUY_TYPE> m_ProductBuySpriteIcons;
    Icons<EVENT_BUFF_TYPE> m_EventBuffSpriteIcons;
    Icons<DEFEAT_GUIDE_TYPE> m_DefeatGuideSpriteIcons;
    Icons<RECRUIT_ITEM_ICON> m_RecruitItemIconSpriteIcons;
    Icons<CHARACTER_SUB_CLASS_TYPE> m_CharacterSubClassSpriteIcons;
    // These two lists and the ticket list hold sprite names instead of sprites; GetIcon turns a
    // name into a sprite when asked.
    EnumList<CUIEnums::UI_PACKAGE_TAG, std::string> m_PackageBannerTagSpriteIcons;
    EnumList<CUIEnums::UI_PACKAGE_TAG, std::string> m_PackageSlotTagSpriteIcons;
    Icons<EVENT_BANNER_TAG_TYPE> m_EventBannerTagSpriteIcons;
    EnumList<TICKET_TYPE, std::string> m_TicketSpriteIcons;
    Icons<RANK_GRADE> m_RankSpriteIcons;
    /// White for a grade the template leaves out; a template fills the list afresh, so the type holds that default.
    struct GradeColors : EnumList<ITEM_GRADE, Color> {
        GradeColors() : EnumList(Color::White) {}
    };
    GradeColors m_ItemGradeColors;

    // A list that is declared above but not named here would not be filled from the template, and
    // its values would find no icon.
    REFLECT(CUICommonSprites, m_StatSpriteIcons, m_AssetSpriteIcons, m_ItemOptionSpriteIcons,
            m_CharacterClassSpriteIcons, m_CharacterElementSpriteIcons, m_FacilityEnchantSpriteIcons,
            m_FacilityEnchantLevelSpriteIcons, m_FacilityEnchantEvolutionSpriteIcons, m_ProductBuySpriteIcons,
            m_EventBuffSpriteIcons, m_DefeatGuideSpriteIcons, m_RecruitItemIconSpriteIcons,
            m_CharacterSubClassSpriteIcons, m_PackageBannerTagSpriteIcons, m_PackageSlotTagSpriteIcons,
            m_EventBannerTagSpriteIcons, m_TicketSpriteIcons, m_RankSpriteIcons, m_ItemGradeColors)
};

/// Marks an image as a star.
class CUIStar : public Component {
    REFLECT(CUIStar)
};
