/*
 * Answers icon questions from one shared holder component. Each GetIcon overload goes through
 * Instance, which creates the holder from its template if none is registered yet, and then reads
 * the list that fits the enum type. Most lists hold sprites ready to hand out, while package tags
 * and tickets hold sprite names that the resource manager resolves at each question. OnCreated
 * decides which holder is registered.
 */
#include "ui/thumbnails/common_sprites.h"

#include "assets/resource_manager.h"
#include "engine/template/template.h"

namespace {

// Written only by OnCreated; Instance reads it.
Handle<CUICommonSprites> s_Instance;

// Levels count from 1, so entry 0 of a level list is never asked for.
Shared<Sprite> LevelIcon(const std::vector<Shared<Sprite>>& icons, int level) {
    // With four entries, levels up to 3 are answered and level 4 gives null. There is no lower
    // bound here, so callers must rule out negative levels first.
    return level < int(icons.size()) ? icons.at(level) : nullptr;
}

Shared<Sprite> CommonSprite(const std::string& name) {
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, name);
}

}  // namespace

Handle<CUICommonSprites> CUICommonSprites::Instance() {
    // Until a first scene carries the holder, the first question brings it.
    if (!s_Instance) Instantiate("CUICommonSprites");
    // The result of Instantiate is not used, because the new component's OnCreated is what fills
    // s_Instance.
    return s_Instance;
}

void CUICommonSprites::OnCreated() {
    // A later holder destroys its own node and leaves before it can replace the registered one.
    // The comparison with this lets the registered holder pass through here again unharmed.
    if (s_Instance && s_Instance != this) return GetNode()->Destroy();
    s_Instance = this;
    GetNode()->KeepAcrossScenes();
}

Shared<Sprite> CUICommonSprites::GetIcon(STAT_TYPE stat) { return Instance()->m_StatSpriteIcons.GetValueByName(stat); }

Shared<Sprite> CUICommonSprites::GetIcon(ASSET_TYPE asset) {
    return Instance()->m_AssetSpriteIcons.GetValueByName(asset);
}

Shared<Sprite> CUICommonSprites::GetIcon(ITEM_OPTION_TYPE option) {
    return Instance()->m_ItemOptionSpriteIcons.GetValueByName(option);
}

Shared<Sprite> CUICommonSprites::GetIcon(CHARACTER_CLASS_TYPE type) {
    return Instance()->m_CharacterClassSpriteIcons.GetValueByName(type);
}

Shared<Sprite> CUICommonSprites::GetIcon(CHARACTER_SUB_CLASS_TYPE type) {
    return Instance()->m_CharacterSubClassSpriteIcons.GetValueByName(type);
}

Shared<Sprite> CUICommonSprites::GetIcon(CHARACTER_ELEMENT_TYPE element) {
    return Instance()->m_CharacterElementSpriteIcons.GetValueByName(element);
}

Shared<Sprite> CUICommonSprites::GetIcon(FACILITY_ENCHANT_TYPE upgrade, int level) {
    const Handle<CUICommonSprites> sprites = Instance();
    // Only levels from 1 up use the level list. Level 0 falls through to the general icon of the
    // upgrade, while a level past the end of the list gives null and not that general icon.
    if (level >= 1 && upgrade == FACILITY_ENCHANT_TYPE::FET_SYNCHRO_LEVEL)
        return LevelIcon(sprites->m_FacilityEnchantLevelSpriteIcons, level);
    if (level >= 1 && upgrade == FACILITY_ENCHANT_TYPE::FET_SYNCHRO_EVOLUTION)
        return LevelIcon(sprites->m_FacilityEnchantEvolutionSpriteIcons, level);
    return sprites->m_FacilityEnchantSpriteIcons.GetValueByName(upgrade);
}

Shared<Sprite> CUICommonSprites::GetIcon(PRODUCT_BUY_TYPE currency) {
    return Instance()->m_ProductBuySpriteIcons.GetValueByName(currency);
}

Shared<Sprite> CUICommonSprites::GetIcon(EVENT_BUFF_TYPE buff) {
    return Instance()->m_EventBuffSpriteIcons.GetValueByName(buff);
}

Shared<Sprite> CUICommonSprites::GetIcon(DEFEAT_GUIDE_TYPE hint) {
    return Instance()->m_DefeatGuideSpriteIcons.GetValueByName(hint);
}

Shared<Sprite> CUICommonSprites::GetIcon(RECRUIT_ITEM_ICON ticket) {
    return Instance()->m_RecruitItemIconSpriteIcons.GetValueByName(ticket);
}

Shared<Sprite> CUICommonSprites::GetIcon(CUIEnums::UI_PACKAGE_TAG tag, bool banner) {
    const Handle<CUICommonSprites> sprites = Instance();
    // The banner flag picks between two lists of names for the same tags; the chosen name is then
    // looked up among the common sprites.
    return CommonSprite(
        (banner ? sprites->m_PackageBannerTagSpriteIcons : sprites->m_PackageSlotTagSpriteIcons).GetValueByName(tag));
}

Shared<Sprite> CUICommonSprites::GetIcon(EVENT_BANNER_TAG_TYPE tag) {
    return Instance()->m_EventBannerTagSpriteIcons.GetValueByName(tag);
}

Shared<Sprite> CUICommonSprites::GetIcon(TICKET_TYPE ticket) {
    return CommonSprite(Instance()->m_TicketSpriteIcons.GetValueByName(ticket));
}

Shared<Sprite> CUICommonSprites::GetIcon(RANK_GRADE grade) {
    return Instance()->m_RankSpriteIcons.GetValueByName(grade);
}

Color CUICommonSprites::GetColor(ITEM_GRADE grade) { return Instance()->m_ItemGradeColors.GetValueByName(grade); }
