/*
 * Draws a facility's upgrade tree at three levels: single nodes, the rows that hold them, and the
 * tabs that lead to them. A row's Fill pairs table rows with its nodes by step and column, then
 * gives each node its data and after that its lock. What can be built comes from HomeBaseTables,
 * what is built from CFacilityManager, asked again at each fill. Node effects run as routines that
 * raise m_bIsEffect, and a node ignores clicks while it is up. Lines are measured from node
 * positions, so they come after the data and the layout.
 */
#include "ui/home_base/facility_nodes.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/modes/home_base_tables.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/home_base/facility_manager.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "ui/controls/toggle.h"
#include "ui/display/number_texts.h"
#include "ui/display/text_colors.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float NodeEffectSeconds = 1;

bool IsUpgradeHeld(int id) { return bool(CFacilityManager::Instance().GetFacilityData(id)); }

void ShowNode(const Handle<Node>& node, bool show) {
    if (node) node->SetActive(show);
}

/// Where a node stands in another rectangle's own space.
Vec2 PointIn(const RectTransform& space, const Node& node) {
    // Both ends of a line are brought into one rectangle's space, so nodes under different parents
    // can be subtracted from each other.
    const Vec3 local = space.GetNode()->InverseTransformPoint(node.Position());
    return {local.x, local.y};
}

}  // namespace

// A node

void CUIFacilityEnchantSlot::HideEffects() {
    // A stopped routine does not reach its closing lines, so the flag and effect nodes it would
    // have reset are reset here. Without this, a refill halfway through an effect would leave the
    // node deaf to clicks.
    m_bIsEffect = false;
    StopAllRoutines();
    ShowNode(m_UpgradeLoopEffect, false);
    ShowNode(m_UpgradeEndEffect, false);
    ShowNode(m_UnLockEffect, false);
}

void CUIFacilityEnchantSlot::SetData(int id) {
    HideEffects();
    SetDataPrev(id);
    if (m_Templet) SetDataNext(id);
}

// Hides the lines to other nodes as well, so SetLine has to be called again after a refill. An id
// without a table row acts like 0: the root is hidden and the rest is skipped.
void CUIFacilityEnchantSlot::SetDataPrev(int id) {
    m_CurrentFacilityID = id;
    m_Templet = id != 0 ? HomeBaseTables::Instance().GetFacilityTemplet(id) : nullptr;
    m_Root->SetActive(bool(m_Templet));
    if (!m_Templet) return;
    m_StepText->SetText(CUtilUI::IntToRoman(m_Templet->FacilityEnchantStep));
    for (const Handle<RectTransform>& line : m_LineTrans) ShowNode(line->GetNode(), false);
    m_EnchantIconImage->SetSprite(CUICommonSprites::GetIcon(m_Templet->FacilityEnchantType, m_Templet->EnchantLevel));
}

void CUIFacilityEnchantSlot::SetDataNext(int id) {
    const bool built = IsUpgradeHeld(id);
    ShowNode(m_OpenImage, built);
    ShowNode(m_UpgradeLoopEffect, built);
    ShowNode(m_DimImage, !built);
}

void CUIFacilityEnchantSlot::UpdateData(int id) {
    HideEffects();
    SetDataPrev(id);
    // Until CoUpgrade ends, the open and dim images keep their earlier state, because SetDataNext
    // is left to the routine.
    Run(CoUpgrade(id));
}

Routine CUIFacilityEnchantSlot::CoUpgrade(int id) {
    m_bIsEffect = true;
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, "UI_Effect_Facility_Upgrade");
    ShowNode(m_UpgradeEndEffect, true);
    co_await WaitSeconds(NodeEffectSeconds);
    ShowNode(m_UpgradeEndEffect, false);
    SetDataNext(id);
    m_bIsEffect = false;
}

void CUIFacilityEnchantSlot::SetLock(bool locked) {
    IsLock = locked;
    ShowNode(m_LockImage, locked);
}

// IsLock changes at once, but on unlocking the lock image stays up until CoUnlock has played. Fill
// the node first: SetData stops its routines and would cut the effect off.
void CUIFacilityEnchantSlot::SetLockUpgrade(bool locked) {
    IsLock = locked;
    if (locked) return ShowNode(m_LockImage, true);
    Run(CoUnlock());
}

Routine CUIFacilityEnchantSlot::CoUnlock() {
    m_bIsEffect = true;
    ShowNode(m_UnLockEffect, true);
    co_await WaitSeconds(NodeEffectSeconds);
    ShowNode(m_UnLockEffect, false);
    ShowNode(m_LockImage, false);
    m_bIsEffect = false;
}

void CUIFacilityEnchantSlot::SetSelect(bool on) { ShowNode(m_SelectImage, on); }

void CUIFacilityEnchantSlot::SetLine(const CUIFacilityEnchantSlot& other, const RectTransform& layoutRect) {
    if (!m_Templet || !other.m_Templet || m_LineTrans.size() < 2) return;
    const Vec2 from = PointIn(layoutRect, *GetNode());
    const Vec2 to = PointIn(layoutRect, *other.GetNode());
    // Nodes of equal EnchantLevel share a row and use the first line, others the second. The
    // length goes into the horizontal size in both cases: from (100, 0) to (100, -150) the second
    // line becomes 150 long.
    const bool sameRow = m_Templet->EnchantLevel == other.m_Templet->EnchantLevel;
    const Handle<RectTransform>& line = m_LineTrans[sameRow ? 0 : 1];
    line->GetNode()->SetActive(true);
    line->SetSize(RectAxis::Horizontal, std::abs(sameRow ? to.x - from.x : to.y - from.y));
}

void CUIFacilityEnchantSlot::OnClickSlot() {
    if (m_bIsEffect || !OnClickAction) return;
    // The copy keeps the callable alive if the handler assigns a new OnClickAction while it runs.
    const auto action = OnClickAction;
    action(m_CurrentFacilityID);
}

// A step

bool CUIFacilityLevelCtr::IsRowClosed(const CFacilityCategoryTemplet& step) {
    // With an ActiveCondition of 3, two upgrades built in the step before leave the row closed and
    // the third opens it.
    return CFacilityManager::Instance().GetFacilityUpgradeCount(step.Category, step.EnchantStep - 1) <
           step.ActiveCondition;
}

bool CUIFacilityLevelCtr::IsLocked(const CFacilityTemplet& upgrade, const CFacilityCategoryTemplet& step) {
    // A PrevFacilityID below 1 means that the upgrade has no prerequisite, so only the row can
    // lock it.
    const bool missing = upgrade.PrevFacilityID >= 1 && !IsUpgradeHeld(upgrade.PrevFacilityID);
    return missing || IsRowClosed(step);
}

void CUIFacilityLevelCtr::SetClickEvent(const std::function<void(int id)>& action) {
    for (const Handle<CUIFacilityEnchantSlot>& slot : m_EnchantSlots) slot->OnClickAction = action;
}

void CUIFacilityLevelCtr::SetData(const CFacilityCategoryTemplet& step) { Fill(step, 0); }

void CUIFacilityLevelCtr::SetDataUpgrade(const CFacilityCategoryTemplet& step, int upgradedID) {
    Fill(step, upgradedID);
}

void CUIFacilityLevelCtr::Fill(const CFacilityCategoryTemplet& step, int upgradedID) {
    m_FacilityLevelText->SetText(std::to_string(step.EnchantStep));
    const auto upgrades = HomeBaseTables::Instance().GetFacilityTemplets(step.Category);
    int columns = 0;
    // The widest step of the whole facility sets the column count, not this step alone, so the
    // facility's rows agree on it.
    for (const auto& upgrade : upgrades) columns = std::max(columns, upgrade->EnchantColumn);
    // Set after an upgrade too: the row may have come from another facility's page.
    m_LayoutGroup->SetForceExpandWidth(columns > 1);

    const bool closed = IsRowClosed(step);
    int last = -1;
    for (int i = 0; i < int(m_EnchantSlots.size()); ++i) {
        const Handle<CUIFacilityEnchantSlot>& slot = m_EnchantSlots[size_t(i)];
        slot->GetNode()->SetActive(i < columns);
        if (i >= columns) continue;
        // Columns count from 1 and slots from 0, so slot 2 looks for column 3. A gap in the step
        // is emptied but its node stays active, and it takes the row's closed state as its lock.
        const auto match = std::ranges::find_if(upgrades, [&](const auto& upgrade) {
            return upgrade->EnchantLevel == step.EnchantStep && upgrade->EnchantColumn == i + 1;
        });
        bool locked = closed;
        if (match == upgrades.end()) {
            slot->SetData(0);
        } else {
            const CFacilityTemplet& upgrade = **match;
            if (upgradedID >= 1 && upgrade.ID == upgradedID)
                slot->UpdateData(upgrade.ID);
            else
                slot->SetData(upgrade.ID);
            last = i;
            locked = IsLocked(upgrade, step);
        }
        // SetData and UpdateData leave IsLock alone, so here it still holds the state from before
        // this fill. After an upgrade, a change from locked to unlocked plays the effect; the rest
        // is set at once.
        if (upgradedID >= 1 && slot->IsLock && !locked)
            slot->SetLockUpgrade(false);
        else
            slot->SetLock(locked);
        m_DimImage->SetActive(locked);
    }
    // SetLine measures node positions, which are out of date until the layout has been rebuilt.
    RebuildLayoutNow(RectTransform::Of(GetNode()));
    m_LastIndex = last;
    SetLine(last);
}

void CUIFacilityLevelCtr::SetLine(int index) {
    const Handle<RectTransform> row = RectTransform::Of(GetNode());
    if (index < 0 || index >= int(m_EnchantSlots.size())) return m_LineImage->SetSize(RectAxis::Horizontal, 0);
    const Vec2 point = PointIn(*row, *m_EnchantSlots[size_t(index)]->GetNode());
    // A node at x 180 and a line starting at 30 give a length of 150; a node left of the start
    // gives 0.
    m_LineImage->SetSize(RectAxis::Horizontal, std::max(0.0f, point.x - m_LineImage->GetNode()->LocalPosition().x));
}

// A tab

void CUIFacilityMainCtr::OnCreated() {
    m_Toggle->m_nIndex = int(m_Type);
    // The tab wears the icon of the upgrade that builds the facility.
    if (const auto opening = HomeBaseTables::Instance().GetFacilityTemplets(m_Type, 0); !opening.empty())
        m_IconImage->SetSprite(CUICommonSprites::GetIcon(opening.front()->FacilityEnchantType, 0));
    m_ParticleSecond = 0;
    // The effect lasts as long as its slowest particle system: 0.5 of delay plus 1.5 of lifetime
    // outlasts 0 plus 1.8, so the wait is 2 seconds.
    for (const Handle<ParticleSystem>& particles : m_LockEffect->GetComponentsInChildren<ParticleSystem>(true))
        m_ParticleSecond = std::max(m_ParticleSecond, particles->Lifetime.Max + particles->StartDelay);
    // Read at creation, so a facility that is already open does not play its opening on the first
    // SetData.
    m_IsOpen = CFacilityManager::Instance().IsOpenFacility(m_Type);
}

void CUIFacilityMainCtr::SetData() { CExtension::StopAndStartCoroutine(this, m_Refresh, CoRefresh()); }

Routine CUIFacilityMainCtr::CoRefresh() {
    const CFacilityManager& facilities = CFacilityManager::Instance();
    const bool open = facilities.IsOpenFacility(m_Type);
    m_LockImage->SetActive(!open);
    m_Toggle->SetInteractable(open);

    const int built = int(facilities.GetFacilityDatas(m_Type).size());
    const int all = int(HomeBaseTables::Instance().GetFacilityTemplets(m_Type).size());
    const std::string name = GetML(CSystemString::FACILITY_CATEGORY_NAMES[m_Type]);
    m_NameText->SetText(name + " " +
                        CUtilUI::WrapTextWithSize(Format("{0}/{1}", built, all), int(m_NameText->FontSize()) - 4));

    if (open != m_IsOpen) {
        m_LockEffect->SetActive(true);
        // Stored before the wait: if SetData restarts the routine meanwhile, the new run sees no
        // change, hides the effect at once and enables the icon.
        m_IsOpen = open;
        co_await WaitSeconds(m_ParticleSecond);
    }
    m_LockEffect->SetActive(false);
    m_IconImage->SetEnabled(open);
}
