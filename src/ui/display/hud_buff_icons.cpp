/*
 * Draws a unit's buffs into a fixed row of HUD slots, where one index ties together an image, a
 * counter text and a tooltip id. The number of images sets the length of the row. The ultimate's
 * counter may claim slot 0, the buffs with icons follow in list order, and the remaining slots are
 * cleared. It is meant to be called again as the buffs change, so a slot that already shows the
 * right icon only has its counter renewed.
 */
#include "ui/display/hud_buff_icons.h"

#include "assets/resource_manager.h"
#include "battle/buffs/buff.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "engine/ui/image.h"
#include "foundation/conversions.h"
#include "ui/controls/text.h"

#include <string>

namespace {

template <typename T>
Handle<T> SlotOf(std::span<const Handle<T>> slots, size_t index) {
    // There may be fewer texts than images. A slot without a text gets a null handle, which the
    // drawing helpers skip.
    return index < slots.size() ? slots[index] : Handle<T>{};
}

void ShowCounter(Handle<CUIText> text, int value) {
    if (!text) return;
    text->GetNode()->SetActive(true);
    text->SetText(std::to_string(value));
}

void ShowCounter(Handle<CUIText> text, int value, const char* color) {
    ShowCounter(text, value);
    if (text) text->SetColor(CExtension::HexToColor(color));
}

/// The ultimate's gathered resource takes the first slot; true when it did.
bool ShowUltimateCounter(const CCharacterBattle* unit, Handle<Image> image, Handle<CUIText> text) {
    if (!unit || !unit->SkillManager()) return false;
    const Shared<CSkill> ultimate = unit->SkillManager()->GetSkill(SKILL_TYPE::SKT_ULTIMATE);
    if (!ultimate || ultimate->MaxUniqueResource <= 0) return false;
    Shared<Sprite> sprite =
        CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, ultimate->IconName(), false);
    // This is decided before the slot is touched, so without a sprite slot 0 stays free for the
    // first buff.
    if (!sprite) return false;
    if (image) {
        image->GetNode()->SetActive(true);
        image->SetSprite(std::move(sprite));
        image->SetColor(Color::White);
    }
    // The counter keeps the colour that its slot was given.
    ShowCounter(text, ultimate->UniqueResource());
    return true;
}

void ShowBuff(const CBuff& buff, Handle<Image> image, int& tooltipId, Handle<CUIText> text) {
    const Shared<Sprite>& shown = image ? image->GetSprite() : Shared<Sprite>{};
    // A matching slot keeps its sprite, tint and tooltip id and skips the resource look-up. A
    // hidden slot never matches, because clearing it also set its tooltip id to 0, which has to be
    // filled again.
    const bool same = image && image->GetNode()->IsActive() && shown && shown->Name() == buff.IconName();
    if (!same) {
        if (image) {
            image->GetNode()->SetActive(true);
            image->SetSprite(
                CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, buff.IconName()));
            // Ignoring interruption outranks being a debuff, so a buff that is both is shown
            // untinted in white.
            image->SetColor(buff.IsIgnoreInterruption() ? Color::White
                            : buff.IsDebuff()           ? CExtension::HexToColor("#FD3875")
                                                        : CExtension::HexToColor("#5ADEFF"));
        }
        tooltipId = buff.Templet->ToolTipID;
    }
    // The counter is renewed even when the icon is unchanged, since counts move while the icon
    // stays. Remaining hits come before stacks and stacks before turns; with less than one turn
    // left in the last case, the number is hidden.
    if (buff.Templet->BuffRemoveType == BUFF_REMOVE_TYPE::ON_HIT_OVER) {
        ShowCounter(text, buff.RemainHitOverCount, "#F4CB25");
    } else if (buff.Type() == BUFF_TYPE::BT_STACK) {
        ShowCounter(text, buff.StackCount, "#FFFFFF");
    } else if (buff.RemainTurnCont < 1) {
        if (text) text->GetNode()->SetActive(false);
    } else {
        ShowCounter(text, buff.RemainTurnCont, "#FFFFFF");
    }
}

}  // namespace

void CUtilUI::SetHUDBuffIcons(const CCharacterBattle* unit, const std::vector<Shared<CBuff>>& buffs,
                              std::vector<int>& tooltipIds, std::span<const Handle<Image>> images,
                              std::span<const Handle<CUIText>> texts) {
    const size_t slots = images.size();
    // Ids already held for the slots are kept, because a slot with an unchanged icon does not
    // write its id again.
    tooltipIds.resize(slots, 0);
    size_t next = ShowUltimateCounter(unit, SlotOf(images, 0), SlotOf(texts, 0)) ? 1 : 0;
    for (const Shared<CBuff>& buff : buffs) {
        // The test comes before any slot is indexed. It also covers an empty row, where the
        // ultimate can still have moved the index to 1.
        if (next >= slots) return;
        // A skipped buff uses up no slot, so the icons stay together. The template is checked here
        // because ShowBuff reads it without a check.
        if (!buff || !buff->Templet || !buff->HasIcon()) continue;
        ShowBuff(*buff, images[next], tooltipIds[next], SlotOf(texts, next));
        ++next;
    }
    // With five slots, an ultimate counter and two visible buffs, slots 3 and 4 are cleared here.
    for (; next < slots; ++next) {
        if (images[next]) images[next]->GetNode()->SetActive(false);
        tooltipIds[next] = 0;
    }
}
