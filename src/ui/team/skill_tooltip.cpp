/*
 * Fills the tooltips for skills, buffs and chain positions, and keeps their panels sized and
 * placed. CUISkillInfoGroup draws a skill's header and opens a CUISkillToolTip, which has a header
 * of its own and adds the description, the enchant and burst panels and the buff tips. SetData
 * stores UseControlSize and IsBurst; OnSizeChanged reads them when the summary changes size, so
 * layout can go on after SetData returns. Text has to be set before heights are measured, and
 * layouts rebuilt before sizes are read. Release hands the header sprites back to the resource
 * manager.
 */
#include "ui/team/skill_tooltip.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "base/reflect.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/battle_records.h"
#include "data/battle/battle_tables.h"
#include "data/battle/buff_records.h"
#include "data/battle/level_indexes.h"
#include "data/battle/skill_records.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/display/description_texts.h"
#include "ui/lists/layout_groups.h"
#include "ui/team/chain_order.h"

#include <algorithm>

namespace {

/// The words of a skill at a level: a skill whose words are not written again for its higher levels keeps those of
/// the last level written, where the tooltip used to go blank once the skill was raised.
std::string LevelDescription(const std::vector<Symbol>& keys, int level) {
    // With three keys, level 2 reads index 1 and level 5 is held at index 2. No keys or a level
    // below 1 gives an empty text, which also keeps the index from going under 0.
    if (keys.empty() || level < 1) return {};
    return GetML(keys[size_t(std::min<std::ptrdiff_t>(level, std::ssize(keys)) - 1)]);
}

void ShowTipPart(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

template <class T>
void ShowTipPart(const Handle<T>& component, bool shown) {
    if (component) component->GetNode()->SetActive(shown);
}

void SetTipText(const Handle<Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

Shared<Sprite> SkillSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, name);
}

/// The tint of a buff's icon: white for one that nothing stops, red for a debuff, blue for a buff.
Color BuffIconColor(const CBuffToolTipTemplet& row, bool whiteWhenUnstoppable) {
    // The single buff tip passes true for the flag; the immune list passes false, so its rows are
    // red or blue even for a buff with IsIgnoreInterruption.
    if (whiteWhenUnstoppable && row.IsIgnoreInterruption) return Color{1, 1, 1, 1};
    return CExtension::HexToColor(row.IsDebuff ? "#FD3875" : "#5ADEFF");
}

/// Gives the icon's sprite back to the resource manager, which counts the dungeon set's sprites until they come back.
void ReturnIcon(const Handle<Image>& icon) {
    if (!icon) return;
    // The icon is emptied even when the manager is gone, and a second call finds no sprite, so a
    // sprite is handed back once.
    if (const Shared<Sprite> held = icon->GetSprite())
        if (const auto resources = CResourceManager::Instance()) resources->ReturnSprite(held);
    icon->SetSprite(nullptr);
}

void SetTipY(const Handle<RectTransform>& rect, float y) {
    if (rect) rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

void PlaceTip(const Handle<RectTransform>& rect, Vec2 position) {
    if (rect) rect->SetAnchoredPosition(position);
}

/// A part that stands in a column is as tall as it asks to be, so its wish changes with it.
void SetTipHeight(const Handle<RectTransform>& rect, float height) {
    if (!rect) return;
    if (const auto wishes = rect->GetComponent<LayoutElement>()) {
        wishes->SetMinHeight(height);
        wishes->SetPreferredHeight(height);
    }
    rect->SetSize(RectAxis::Vertical, height);
}

}  // namespace

// --- CUIBuffToolTip

void CUIBuffToolTip::SetData(int buffToolTipID) {
    const auto row = BattleTables::Instance().GetBuffToolTipTemplet(buffToolTipID);
    if (!row) return GetNode()->SetActive(false);
    GetNode()->SetActive(true);
    m_BgImage->SetColor(CExtension::HexToColor(row->IsIgnoreInterruption ? "#000000F7"
                                               : row->IsDebuff           ? "#B73A3AF7"
                                                                         : "#2878BDF7"));
    if (m_IconImage) {
        // Each filling takes its sprite anew, so the one shown before goes back first.
        ReturnIcon(m_IconImage);
        m_IconImage->GetNode()->SetActive(!row->IconName.empty());
        if (!row->IconName.empty()) {
            m_IconImage->SetSprite(
                CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, row->IconName));
            m_IconImage->SetColor(BuffIconColor(*row, true));
        }
    }
    m_NameText->SetText(GetML(row->NameIDSymbol));
    m_DescText->SetText(GetML(row->DescIDSymbol));
}

void CUIBuffToolTip::Release() { ReturnIcon(m_IconImage); }

void CUIBuffToolTip::OnCreated() { m_RectTransform = RectTransform::Of(GetNode()); }

// A tooltip never shown yet has not been made, and so has not taken its rect.
Handle<RectTransform> CUIBuffToolTip::Rect() const {
    return m_RectTransform ? m_RectTransform : RectTransform::Of(GetNode());
}

// --- CUIBuffImmuneToolTip

void CUIBuffImmuneToolTip::SetData(const std::vector<int>& buffToolTipIDs) {
    for (size_t i = 0; i < m_LineObjects.size(); ++i) {
        if (i >= buffToolTipIDs.size()) {
            ShowTipPart(m_LineObjects[i], false);
            continue;
        }
        const auto row = BattleTables::Instance().GetBuffToolTipTemplet(buffToolTipIDs[i]);
        // The list stops at the first row that is missing; the lines after it keep what they showed.
        if (!row) return;
        ShowTipPart(m_LineObjects[i], true);
        if (i < m_IconImages.size() && m_IconImages[i]) {
            m_IconImages[i]->GetNode()->SetActive(!row->IconName.empty());
            if (!row->IconName.empty()) {
                m_IconImages[i]->SetSprite(
                    CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, row->IconName));
                m_IconImages[i]->SetColor(BuffIconColor(*row, false));
            }
        }
        if (i < m_NameTexts.size()) SetTipText(m_NameTexts[i], GetML(row->NameIDSymbol));
    }
}

// --- CUISkillInfoGroup

void CUISkillInfoGroup::OnCreated() { m_Rect = RectTransform::Of(GetNode()); }

CUISkillInfoGroup::Lines CUISkillInfoGroup::LinesOf(const CSkill& skill) {
    const auto join = [](std::vector<std::string> pieces) {
        // Empty pieces are dropped before joining, so an AP text and a WG text with no cooldown
        // between them are set apart by one pair of spaces, not two.
        std::erase(pieces, std::string());
        std::string line;
        for (const auto& piece : pieces) line += (line.empty() ? "" : "  ") + piece;
        return line;
    };
    const std::string ap = skill.GainAP() > 0 ? GetML("SYS_SKILL_GAIN_AP", skill.GainAP()) : "";
    const std::string cool =
        skill.Cool() >= 1 ? GetML("SYS_SKILL_COOLTIME") + GetCountML("SYS_SKILL_TURN", skill.Cool()) : "";
    const std::string wg = skill.WGReduce() != 0 ? GetML("SYS_SKILL_WG", int(skill.WGReduce())) : "";
    const std::string chain = GetML("SYS_SKILL_CHAIN_WG", int(skill.ChainWGReduce));
    const std::string backup = GetML("SYS_SKILL_BACKUP_WG", int(skill.BackupWGReduce));

    Lines lines;
    // A chain passive uses the Turn line for its backup value first. With a BackupWGReduce of 5
    // and a Cool of 3 the line shows the backup; with 0 and 3 it shows the cooldown.
    if (skill.Type() == SKILL_TYPE::SKT_CHAIN_PASSIVE) {
        lines.Info = skill.BackupWGReduce != 0 ? chain + "\n" + backup : chain;
        lines.SpWp = chain;
        lines.ShowSpWp = true;
        if (skill.BackupWGReduce != 0) {
            lines.Turn = backup;
            lines.ShowTurn = true;
        } else if (!cool.empty()) {
            lines.Turn = cool;
            lines.ShowTurn = true;
        }
        return lines;
    }
    lines.Info = join({ap, cool, wg});
    lines.SpWp = join({ap, wg});
    lines.ShowSpWp = !lines.SpWp.empty();
    lines.Turn = cool;
    lines.ShowTurn = !cool.empty();
    return lines;
}

void CUISkillInfoGroup::SetData(Shared<CSkill> skill) {
    if (!skill) return GetNode()->SetActive(false);
    // The red dot is put out on each filling, so ShowRedDot has to be called after SetData.
    ShowTipPart(m_RedDotIcon, false);
    ShowTipPart(m_SkillToolTip, false);
    GetNode()->SetActive(true);
    Skill = skill;

    if (m_SynchroIcon) {
        const auto selected = CPlayer::CharacterInventory().GetCharacter(CPlayer::SelectedCharacterUID);
        m_SynchroIcon->SetActive(selected && CPlayer::CharacterInventory().InSynchroRoom(selected));
    }
    if (m_SkillImage) m_SkillImage->SetSprite(SkillSprite(skill->IconName()));
    SetTipText(m_NameText, GetML(skill->NameIDSymbol()));
    SetTipText(m_LevelText, skill->SkillLevelString());

    const Lines lines = LinesOf(*skill);
    SetTipText(m_InfoText, lines.Info);
    SetTipText(m_SpWpText, lines.SpWp);
    ShowTipPart(m_SpWpText, lines.ShowSpWp);
    SetTipText(m_TurnText, lines.Turn);
    ShowTipPart(m_TurnText, lines.ShowTurn);

    if (m_StartTurnText) {
        const CCharacterData* owner = skill->Owner();
        // The wait is Cool less StartCool, so 5 and 2 give 3 turns. A result of 0 or less, or a
        // skill without a level row, hides the text; so does an owner whose type does not come
        // after CT_NPC in the enumeration.
        const int wait =
            skill->SkillLevelTemplet ? skill->SkillLevelTemplet->Cool - skill->SkillLevelTemplet->StartCool : 0;
        const bool monster = owner && owner->Templet && owner->Templet->Type > CHARACTER_TYPE::CT_NPC;
        m_StartTurnText->GetNode()->SetActive(monster && wait > 0);
        if (monster && wait > 0) m_StartTurnText->SetText(GetCountML("SYS_SKILL_START_COOLTIME", wait));
    }
    ShowTipPart(m_BurstIcon, skill->IsBurstEntryType());
}

void CUISkillInfoGroup::OnClickSkillButton() {
    if (!m_SkillToolTip || !Skill) return;
    // The tip is switched on before it is filled, because a tip that was never active has not yet
    // taken the rect that SetData sizes.
    m_SkillToolTip->GetNode()->SetActive(true);
    m_SkillToolTip->SetData(Skill, true);
}

void CUISkillInfoGroup::OnReleaseSkillButton() { ShowTipPart(m_SkillToolTip, false); }

void CUISkillInfoGroup::ShowRedDot() {
    auto& inventory = CPlayer::CharacterInventory();
    const auto selected = inventory.GetCharacter(CPlayer::SelectedCharacterUID);
    // For a character in the synchro room the dot is left as it was, which right after SetData is
    // off.
    if (!selected || inventory.InSynchroRoom(selected) || !Skill) return;
    ShowTipPart(m_RedDotIcon, selected->IsEnableSkillUp(Skill->Type()) && selected->FusionLevel == 0);
}

void CUISkillInfoGroup::Release() {
    // A header's tooltip has a header of its own, which may link on again.
    for (Handle<CUISkillInfoGroup> group(this); group;) {
        ReturnIcon(group->m_SkillImage);
        group->Skill = nullptr;
        const auto next = group->m_SkillToolTip ? group->m_SkillToolTip->m_SkillInfoGroup : nullptr;
        // A header that links to itself would keep the walk going for ever, so it counts as the
        // end.
        group = next == group ? nullptr : next;
    }
}

// --- CUISkillToolTip

void CUISkillToolTip::OnCreated() {
    m_RectTransform = RectTransform::Of(GetNode());
    if (m_SizeFitter)
        m_SizeFitter->m_OnRectTransformDimensionsChange = Guard([this](Vec2 size) { OnSizeChanged(size.y); });
}

float CUISkillToolTip::DescriptionHeight() const {
    // The words wrap at the width that the summary gives them, which a tip opened for the first time has yet to get.
    if (const Handle<RectTransform> fitter = SizeFitterRect()) RebuildLayoutNow(fitter);
    const Handle<RectTransform> words = RectTransform::Of(m_SkillDescription->GetNode());
    const Handle<Node> column = m_SkillDescription->GetNode()->Parent();
    // The column that holds the words is rebuilt when there is one, else the words themselves. A
    // height read before this could still belong to the former text.
    RebuildLayoutNow(column ? RectTransform::Of(column) : words);
    return words->Height();
}

Handle<RectTransform> CUISkillToolTip::SizeFitterRect() const {
    return m_SizeFitter ? RectTransform::Of(m_SizeFitter->GetNode()) : nullptr;
}

float CUISkillToolTip::AdditionalHeight() const {
    // This is the panel's present height, which OnSizeChanged may have made smaller than the
    // maximum, so the slides move by what is really there.
    return m_AdditionalInfoRect ? m_AdditionalInfoRect->Height() : MAX_HEIGHT_ADDITIONAL_INFO;
}

// The simple form is the one a header press opens: it has no panel buttons and takes its height
// from its content. The full form keeps its own height and shows the additional panels. A null
// skill or a unique passive leaves the tip as it was.
void CUISkillToolTip::SetData(Shared<CSkill> skill, bool simple) {
    if (!skill || skill->Type() == SKILL_TYPE::SKT_UNIQUE_PASSIVE) return;
    // Set before any layout is rebuilt, since a resize of the summary brings in OnSizeChanged,
    // which picks its branch by this flag.
    UseControlSize = simple;
    m_SkillInfoGroup->SetData(skill);

    const auto& keys = skill->DescIDSymbolList();
    const int level = skill->Level();
    const std::string description = LevelDescription(keys, level);
    m_SkillDescription->SetText(CUtilUI::GetSkillDescReplaceText(description, level));
    RebuildLayoutNow(RectTransform::Of(m_SkillDescription->GetNode()));

    m_EnchantLevelDescriptionTitle->SetText(GetML("SYS_SKILLENCHANT_ENCHANTEFFECT"));
    CUtilUI::SetSkillLvEnchantText(skill->ID(), level, m_EnchantLevelTexts, m_EnchantLevelDescriptions);

    IsBurst = skill->IsBurstEntryType();
    if (IsBurst) m_EnchantTransform->GetNode()->SetActive(!simple);
    if (m_BurstToolTipButton)
        if (const auto control = m_BurstToolTipButton->GetComponent<Control>()) control->SetInteractable(IsBurst);
    if (m_SubTitleBGImage)
        m_SubTitleBGImage->SetColor(IsBurst ? Color{0.149f, 0.4666f, 0.7333f, 0.8f} : Color{1, 1, 1, 0.2f});

    ShowTipPart(m_EnchantUpButton, IsBurst && !simple);
    ShowTipPart(m_BurstDownButton, IsBurst && !simple);
    m_BurstTransform->GetNode()->SetActive(IsBurst);
    if (IsBurst) {
        m_BurstLevelDescriptionTitle->SetText(GetML("SYS_BURST_EFFECT"));
        const auto& levels = skill->m_BurstSkillList;
        for (size_t i = 0; i < levels.size() && i < m_BurstLevelTexts.size() && i < m_BurstLevelDescriptions.size();
             ++i) {
            m_BurstLevelTexts[i]->SetText(GetML("SYS_COMMON_LEVELTXT", int(i) + 1));
            const auto& levelKeys = levels[i] ? levels[i]->DescIDSymbolList() : std::vector<Symbol>();
            m_BurstLevelDescriptions[i]->SetText(levelKeys.empty() ? std::string() : GetML(levelKeys.front()));
            if (i < m_BurstRequireAPTexts.size() && i < skill->RequireAPList().size())
                SetTipText(m_BurstRequireAPTexts[i], Format("{0}", skill->RequireAPList()[i]));
        }
    }

    // False only for the simple tip of a skill without burst. That tip gives the description its
    // full measured height; the others hold it at BASE_SKILLDESC_HEIGHT and show the additional
    // panels.
    const bool additional = !simple || IsBurst;
    m_AdditionalInfoObject->SetActive(additional);
    SetTipHeight(m_SkillDescriptionParentRect, additional ? BASE_SKILLDESC_HEIGHT : DescriptionHeight());

    const auto& buffs = skill->BuffToolTipList();
    for (size_t i = 0; i < m_BuffToolTips.size(); ++i) {
        if (i < buffs.size()) {
            m_BuffToolTips[i]->SetData(buffs[i]);
        } else {
            m_BuffToolTips[i]->GetNode()->SetActive(false);
        }
    }
    PlaceBuffPanel();

    if (const Handle<RectTransform> fitter = SizeFitterRect(); UseControlSize && fitter && m_RectTransform) {
        // Rebuilt first, because the description height set above may not have reached the summary
        // yet. A summary of 200 gives a tip of 200, or 200 plus MAX_HEIGHT_ADDITIONAL_INFO for a
        // burst skill.
        RebuildLayoutNow(fitter);
        const float levels = IsBurst || additional ? MAX_HEIGHT_ADDITIONAL_INFO : 0;
        m_RectTransform->SetSize(RectAxis::Vertical, fitter->Height() + levels);
    }
    if (simple && IsBurst) {
        ShowBurstInfo();
    } else if (!simple && !IsBurst) {
        ShowEnchantInfo();
    }
    Run(InitPosScrollRect(Handle<CUISkillToolTip>(this)));
}

// Shows a buff described by plain values instead of a CSkill, sized to its content and without the
// enchant, burst and buff parts.
void CUISkillToolTip::SetDataCustomBuff(const std::string& iconName, const std::string& name,
                                        const std::string& description, int level, int cool, bool showTurn) {
    UseControlSize = true;
    // With no skill the header hides itself and returns at once, so it is switched on again and
    // its parts are filled one by one here.
    m_SkillInfoGroup->SetData(nullptr);
    m_SkillInfoGroup->GetNode()->SetActive(true);
    ShowTipPart(m_SkillInfoGroup->m_LevelTextBG, true);
    if (level != 0) {
        SetTipText(m_SkillInfoGroup->m_LevelText, Format("Lv.{0}", level));
    } else {
        ShowTipPart(m_SkillInfoGroup->m_LevelTextBG, false);
    }
    if (cool != 0)
        SetTipText(m_SkillInfoGroup->m_TurnText, GetML("SYS_SKILL_COOLTIME") + GetCountML("SYS_SKILL_TURN", cool));
    SetTipText(m_SkillInfoGroup->m_NameText, name);
    if (m_SkillInfoGroup->m_SkillImage) m_SkillInfoGroup->m_SkillImage->SetSprite(SkillSprite(iconName));
    ShowTipPart(m_SkillInfoGroup->m_TurnText, showTurn);
    ShowTipPart(m_SkillInfoGroup->m_SpWpText, false);

    m_SkillDescription->SetText(description);
    SetTipHeight(m_SkillDescriptionParentRect, DescriptionHeight());

    m_EnchantLevelDescriptionTitle->SetText(GetML("SYS_SKILLENCHANT_ENCHANTEFFECT"));
    for (const auto& text : m_EnchantLevelDescriptions) text->SetText({});
    ShowTipPart(m_EnchantUpButton, false);
    ShowTipPart(m_BurstDownButton, false);
    m_BurstTransform->GetNode()->SetActive(false);
    m_AdditionalInfoObject->SetActive(false);
    for (const auto& buff : m_BuffToolTips) buff->GetNode()->SetActive(false);

    PlaceBuffPanel();
    if (const Handle<RectTransform> fitter = SizeFitterRect(); fitter && m_RectTransform) {
        RebuildLayoutNow(fitter);
        m_RectTransform->SetSize(RectAxis::Vertical, fitter->Height());
    }
    Run(InitPosScrollRect(Handle<CUISkillToolTip>(this)));
}

void CUISkillToolTip::PlaceBuffPanel() {
    if (!m_BuffToolTipTransform || !m_RectTransform) return;
    const auto canvas = GetComponentInParent<Canvas>();
    // Measured in the canvas's space, so shifted parents do not upset the choice of side; without
    // a canvas the local position is used.
    const Vec3 local =
        canvas ? canvas->GetNode()->InverseTransformPoint(GetNode()->Position()) : GetNode()->LocalPosition();
    // A tip right of the canvas origin hangs the panel off its left edge, any other off its right.
    // At x = 300 the panel is anchored at 0 and moved by -155; at x = 0 it is anchored at 1 and
    // moved by 155.
    if (local.x > 0) {
        m_BuffToolTipTransform->SetAnchors({0, 0}, {0, 0});
        m_BuffToolTipTransform->SetAnchoredPosition({-155, 0});
    } else {
        m_BuffToolTipTransform->SetAnchors({1, 0}, {1, 0});
        m_BuffToolTipTransform->SetAnchoredPosition({155, 0});
    }
}

// Keeps the tip in step with the summary's height. Under UseControlSize the tip grows with its
// content; otherwise the tip's height is fixed and the additional panel takes what the summary
// leaves.
void CUISkillToolTip::OnSizeChanged(float height) {
    if (!m_RectTransform) return;
    if (UseControlSize) {
        if (!IsBurst) return m_RectTransform->SetSize(RectAxis::Vertical, height);
        m_RectTransform->SetSize(RectAxis::Vertical, height + MAX_HEIGHT_ADDITIONAL_INFO);
        SetTipY(m_EnchantTransform, MAX_HEIGHT_ADDITIONAL_INFO);
        PlaceTip(m_BurstTransform, {0, 0});
        return;
    }
    // In a tip 600 high a summary of 400 leaves 200, used as long as it is within the maximum. A
    // summary of 650 leaves -50, which cannot be a height, so the maximum is taken instead.
    float h = m_RectTransform->Height() - height;
    if (h < 0 || h > MAX_HEIGHT_ADDITIONAL_INFO) h = MAX_HEIGHT_ADDITIONAL_INFO;
    m_AdditionalInfoRect->SetSize(RectAxis::Vertical, h);
    PlaceTip(m_EnchantTransform, {0, 0});
    PlaceTip(m_BurstTransform, {0, -h});
}

// The two panels lie a panel height apart: one stands at 0 while the other is shifted out by that
// height. This and ShowBurstInfo jump to the places that Slide reaches gradually.
void CUISkillToolTip::ShowEnchantInfo() {
    PlaceTip(m_EnchantTransform, {0, 0});
    PlaceTip(m_BurstTransform, {0, -AdditionalHeight()});
}

void CUISkillToolTip::ShowBurstInfo() {
    PlaceTip(m_EnchantTransform, {0, AdditionalHeight()});
    PlaceTip(m_BurstTransform, {0, 0});
}

void CUISkillToolTip::Slide(float enchantY, float burstY) {
    // The tween calls these lambdas after slide has returned, so they copy the handle instead of
    // keeping a reference to the parameter.
    const auto slide = [this](const Handle<RectTransform>& rect, float y) {
        return Tweens::To(
                   this, [rect] { return rect->AnchoredPosition().y; }, [rect](float value) { SetTipY(rect, value); },
                   y, 0.2f)
            .SetEase(Ease::OutSine);
    };
    // Both old tweens are stopped first; otherwise a quick second press would leave two of them
    // writing the same y towards different ends.
    m_EnchantTween.Kill();
    m_BurstTween.Kill();
    m_EnchantTween = slide(m_EnchantTransform, enchantY);
    m_BurstTween = slide(m_BurstTransform, burstY);
    Run(InitPosScrollRect(Handle<CUISkillToolTip>(this)));
}

// Brings in the burst panel: with a height of 200 the enchant panel goes from 0 to 200 and the
// burst panel from -200 to 0. The Down handler reverses it.
void CUISkillToolTip::OnAdditionalInfoButtonUp() { Slide(AdditionalHeight(), 0); }

void CUISkillToolTip::OnAdditionalInfoButtonDown() { Slide(0, -AdditionalHeight()); }

// Static and given a handle because it resumes a frame later, when the tip may already be gone;
// the handle is tested before any member is read.
Routine CUISkillToolTip::InitPosScrollRect(Handle<CUISkillToolTip> self) {
    co_await NextFrame();
    if (!self) co_return;
    for (const auto& scroll : {self->m_SkillDescriptionScrollRect, self->m_EnchantScrollRect, self->m_BurstScrollRect})
        if (scroll) scroll->StopMovement();
    // Layouts are brought up to date before the position is set, since that position is a fraction
    // of the content's scrollable height. The value 1 is the top.
    UpdateCanvasLayouts();
    for (const auto& scroll : {self->m_SkillDescriptionScrollRect, self->m_EnchantScrollRect, self->m_BurstScrollRect})
        if (scroll) scroll->SetVerticalNormalizedPosition(1);
}

void CUISkillToolTip::Release() {
    if (m_SkillInfoGroup) m_SkillInfoGroup->Release();
}

// --- Chain detail rows

bool CUIChainDetailInfoListItem::CheckBuffAndChainPosition(BUFF_CREATE_TYPE type, int position) {
    return CUITeamSettingChainSlotItem::CheckBuffAndChainPosition(type, position);
}

void CUIChainDetailInfoListItem::SetData(const Shared<CCharacterData>& character, int position) {
    if (!character || !character->Templet) return;
    auto& inventory = CPlayer::CharacterInventory();
    int model = character->GetChracterModelID();
    // A character with a UID takes its model from the player's owned copy, then from the temporary
    // one; with a UID of 0, or when neither is found, the model of the given character stands.
    if (character->UID != 0) {
        if (const auto owned = inventory.GetCharacter(character->UID)) {
            model = owned->GetChracterModelID();
        } else if (const auto temporary = inventory.GetTempCharacterByUID(character->UID)) {
            model = temporary->GetChracterModelID();
        }
    }
    if (m_CharacterImage)
        m_CharacterImage->SetSprite(
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, Format("IG_Turn_{0}", model)));

    const auto combination = character->ChainCombinationTemplet();
    const auto buff = combination && !combination->ShowBuffID.empty()
                          ? CBuffTempletContainer::Instance().GetBuffTemplet(combination->ShowBuffID, 1)
                          : nullptr;
    const std::string target = buff ? GetML(EnumName(buff->TargetType)) : std::string();
    m_EnableTypeText->SetText(target);
    m_DisableTypeText->SetText(target);
    // Both texts hold the same word and exactly one is visible. A character without a combination
    // or a buff row counts as inactive.
    const bool active = buff && CheckBuffAndChainPosition(buff->BuffCreateType, position);
    m_EnableTypeText->GetNode()->SetActive(active);
    m_DisableTypeText->GetNode()->SetActive(!active);

    const auto& skills = character->SkillManager();
    const auto strike = skills.GetSkill(SKILL_TYPE::SKT_STRIKE_GROUND);
    SetTipText(m_WGText, GetML("SYS_SKILL_WG", strike ? int(strike->WGReduce()) : 0));

    if (!active) return m_DescText->SetText(GetML("SYS_CAHIN_NOT_ACTIVED"));
    const auto chain = skills.GetSkill(SKILL_TYPE::SKT_CHAIN_PASSIVE);
    std::string text;
    if (chain)
        text = CUtilUI::GetSkillDescReplaceText(LevelDescription(chain->DescIDSymbolList(), chain->Level()),
                                                chain->Level());
    // Keeps the words before the first blank line: a text of two paragraphs shows the first.
    // Without a blank line, find returns npos and substr keeps the whole text.
    m_DescText->SetText(text.substr(0, text.find("\n\n")));
}

void CUIChainDetailInfoItem::SetData(const std::vector<Handle<CCharacterBattle>>& units) {
    // The index doubles as the chain position, counted from 0. Rows without a unit are skipped and
    // keep what they showed.
    for (size_t i = 0; i < m_DetailInfoListItems.size(); ++i)
        if (i < units.size() && units[i]) m_DetailInfoListItems[i]->SetData(units[i]->CharacterData, int(i));
}
