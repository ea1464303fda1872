/*
 * Runs the room where the guild's buildings are shown and upgraded, from a tap on a building to
 * the message about its new level. Init sorts the building rows by type, and from then on one
 * index means the same building in the rows, the HUD labels and the scene's transforms. A tap is
 * cast as a ray into the scene, the collider's name gives the index, and the upgrade popup opens
 * for that row. Once the server accepts, the popup's callback locks input, redraws the labels and
 * starts the scene effect, which ends by showing the result and unlocking input.
 */
#include "ui/guild/guild_monolith.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/geometry.h"
#include "base/strings.h"
#include "data/guild/guild_tables.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_messages.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/player.h"
#include "scenes/guild_agit_scene.h"
#include "ui/battle/hud.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

// These effects are plain whole numbers; the other types hold their value in tenths of a percent.
bool IsCountEffect(GUILD_MONOLITH_EFFECT_TYPE type) {
    using enum GUILD_MONOLITH_EFFECT_TYPE;
    return type == MAX_GUILD_MEMBER || type == SUB_MASTER || type == GUILD_SHOP_LEVEL;
}

/// The value before a level: nothing yet reads as zero in the effect's own form.
std::string EffectBefore(const CGuildMonolithTemplet& before, size_t slot, GUILD_MONOLITH_EFFECT_TYPE type) {
    // The type comes from the level after, so both sides of the comparison are written in the same
    // form even when the earlier row has no value in this slot.
    return GuildMonolithEffectText(type, slot < before.EffectValueList.size() ? before.EffectValueList[slot] : 0);
}

// May be null when the player has no guild, so callers test it before use.
const Shared<CGuildInfo>& MonolithGuild() { return CPlayer::Guild().m_MyGuildInfo; }

void PlayMonolithSound(UI_SOUND_TYPE type) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PlayUISound(type);
}

}  // namespace

// Rules

std::string GuildMonolithEffectText(GUILD_MONOLITH_EFFECT_TYPE type, int value) {
    if (IsCountEffect(type)) return Format("{0}", value);
    // Values are tenths of a percent: 25 reads as 2.5% and 30 as 3%, since the format drops
    // trailing zeros.
    return Format("{0:0.##}%", double(value) / 10);
}

std::string GuildMonolithEffectTitle(GUILD_MONOLITH_EFFECT_TYPE type) {
    // An effect's title is the text named after the effect.
    return GetML(std::string(CGuildMonolithEffectTexts::EFFECT_TYPE_STRING_PREFIX) + std::string(EnumName(type)));
}

// Collects each digit from 1 to 6 found anywhere in the name, as a zero-based index in rising
// order. A name holding 3 gives {2}, one holding both 1 and 2 gives {0, 1}, and one without these
// digits gives an empty list.
std::vector<int> GuildMonolithIndicesOf(const std::string& colliderName) {
    std::vector<int> indices;
    for (char digit = '1'; digit <= '6'; ++digit)
        if (colliderName.find(digit) != std::string::npos) indices.push_back(digit - '1');
    return indices;
}

// The later row decides the titles, the number forms and whether there is a second effect; the
// earlier row gives just the old values.
void CGuildMonolithEffectTexts::ShowEffects(const CGuildMonolithTemplet& before,
                                            const CGuildMonolithTemplet& after) const {
    const auto& types = after.EffectTypeList;
    // The type and value lists may differ in length, so each is checked on its own: a missing type
    // reads as NONE and a missing value as 0.
    const auto type = [&](size_t slot) { return slot < types.size() ? types[slot] : GUILD_MONOLITH_EFFECT_TYPE::NONE; };
    const auto value = [&](size_t slot) {
        return slot < after.EffectValueList.size() ? after.EffectValueList[slot] : 0;
    };
    m_FirstBuffTitleText->SetText(GuildMonolithEffectTitle(type(0)));
    m_FirstBuffBeforeBuffText->SetText(EffectBefore(before, 0, type(0)));
    m_FirstBuffAfterBuffText->SetText(GuildMonolithEffectText(type(0), value(0)));
    // Set both ways, because the same popup is filled again for other buildings and may have
    // hidden this part last time.
    m_SecondEffectObject->SetActive(types.size() > 1);
    if (types.size() <= 1) return;
    // The second effect is a count whatever its type.
    constexpr auto Count = GUILD_MONOLITH_EFFECT_TYPE::MAX_GUILD_MEMBER;
    m_SecondBuffTitleText->SetText(GuildMonolithEffectTitle(type(1)));
    // Count sets the number form here while the title above keeps the real type, so a value of 5
    // reads as 5 and not as 0.5%.
    m_SecondBuffBeforeBuffText->SetText(EffectBefore(before, 1, Count));
    m_SecondBuffAfterBuffText->SetText(GuildMonolithEffectText(Count, value(1)));
}

// Taps on the scene

std::string GuildSceneHitName(const PointerEvent& event) {
    const Handle<Camera> camera = Camera::Main();
    const int layer = Layers::Find("UI");
    // Leaves before the mask is built, as an unknown layer has no bit to cast against. An empty
    // name means that nothing was hit.
    if (!camera || layer < 0) return {};
    const auto hit = Physics::Raycast(camera->ScreenPointToRay(event.Position), Infinity, Layers::Mask(layer));
    if (!hit || !hit->Collider) return {};
    return std::string(hit->Collider->GetNode()->Name());
}

// The upgrade

void CUIGuildMonolithUpgradePopup::Open(Row<CGuildMonolithTemplet> current, LevelUpAction onLevelUp) {
    // Fills the popup for the step from the given row to its next level. The node must already be
    // active, since this method can hide it but does not show it.
    PlayMonolithSound(UI_SOUND_TYPE::POPUP_OPEN);
    m_MonolithTemplet = current;
    m_OnLevelUp = std::move(onLevelUp);
    m_bSending = false;
    const auto next = GuildTables::Instance().GetGuildMonolithTemplet(current->NextLevelID);
    // With no row for the next level there is nothing to offer, so the popup closes again before
    // any text is filled.
    if (!next) return GetNode()->SetActive(false);
    const auto& guild = MonolithGuild();
    m_NameText->SetText(next->LevelNameString());
    // The required guild level and the price are both read from the next level's row, not from the
    // current one.
    const std::string level = Format("Lv.{0}", next->NeedGuildLevel);
    m_EnableLimitGuildLevelText->SetText(level);
    m_DisableLimitGuildLevelText->SetText(level);
    // Kept with m_bEnableCost for the button handler, which relies on these results from opening
    // time and does not work them out again.
    m_bEnableLevel = guild && guild->m_nGuildLevel >= next->NeedGuildLevel;
    m_EnableLimitGuildLevelText->GetNode()->SetActive(m_bEnableLevel);
    m_DisableLimitGuildLevelText->GetNode()->SetActive(!m_bEnableLevel);
    const std::string cost = std::to_string(next->CostValue);
    m_EnableCostText->SetText(cost);
    m_DisableCostText->SetText(cost);
    m_bEnableCost = CPlayer::Guild().GetGuildMedalCount() >= next->CostValue;
    m_EnableCostText->GetNode()->SetActive(m_bEnableCost);
    m_DisableCostText->GetNode()->SetActive(!m_bEnableCost);
    ShowEffects(*current, *next);
    const bool master = guild && guild->m_MyGuildPosition == GUILD_MEMBER_POSITION::MASTER;
    m_EnableLevelUpButton->SetActive(m_bEnableLevel && m_bEnableCost && master);
    // Shown exactly when the enabled button is not, so a missing guild, a lower rank, a low level
    // or too few medals all lead to the disabled one.
    m_DisableLevelUpButton->SetActive(!m_EnableLevelUpButton->IsActive());
    m_MonolithIconImage->SetSprite(current->IconSprite());
}

Routine CUIGuildMonolithUpgradePopup::OnClickLevelUpButton() {
    const auto& guild = MonolithGuild();
    CUIManager& ui = CUIManager::Instance();
    // The first condition that fails picks the message: rank, then guild level, then medals. The
    // rank is read afresh here, unlike the other two.
    if (!guild || guild->m_MyGuildPosition != GUILD_MEMBER_POSITION::MASTER) {
        ui.SimplePositiveMessage(GetML("SYS_GUILD_MONOLITH_NO_MASTER_MES"));
        co_return;
    }
    if (!m_bEnableLevel) {
        ui.SimplePositiveMessage(GetML("SYS_GUILD_LEVEL_NOT_ENOUGH"));
        co_return;
    }
    if (!m_bEnableCost) {
        ui.SimplePositiveMessage(GetML("SYS_GUILD_MEDAL_NOT_ENOUGH"));
        co_return;
    }
    // A second tap while the request is on its way is dropped, so one popup does not send the same
    // upgrade twice.
    if (m_bSending || !m_MonolithTemplet) co_return;
    m_bSending = true;
    // Held locally across the wait, so the IDs reported below belong to the row that was sent even
    // if m_MonolithTemplet changes meanwhile.
    const Row<CGuildMonolithTemplet> current = m_MonolithTemplet;
    CWebREQ_GuildMonolithLevelUp request;
    request.MonolithID = current->ID;
    const bool done = bool(co_await CNetwork::Request(request));
    m_bSending = false;
    // A refused upgrade keeps the popup as it was; the request's road has told the player.
    if (!done) co_return;
    if (const auto top = ui.m_UITopMenu) top->UpdateProperty();
    // Called through a copy, which keeps the function alive while it runs even if m_OnLevelUp is
    // replaced during the call.
    if (const auto onLevelUp = m_OnLevelUp) onLevelUp(current->ID, current->NextLevelID);
    GetNode()->SetActive(false);
}

void CUIGuildMonolithUpgradePopup::OnClickCancelButton() {
    PlayMonolithSound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}

// The result

void CUIGuildMonolithLevelUpResultPopup::SetData(int oldID, int newID) {
    const auto before = GuildTables::Instance().GetGuildMonolithTemplet(oldID);
    const auto after = GuildTables::Instance().GetGuildMonolithTemplet(newID);
    // Both rows are needed for the comparison. If either ID is unknown the popup stays as it was,
    // because it is activated after this check.
    if (!before || !after) return;
    GetNode()->SetActive(true);
    PlayMonolithSound(UI_SOUND_TYPE::POPUP_OPEN);
    m_MonolithMessageText->SetText(
        GetML("SYS_GUILD_MONOLITH_UPGRADE_FINISH_MES", after->MonolithLevel, GetML(after->NameID)));
    ShowEffects(*before, *after);
}

void CUIGuildMonolithLevelUpResultPopup::OnClickClose() {
    PlayMonolithSound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}

// The list of effects

void CUIGuildMonolithInfoScrollCell::UpdateContent(const Row<CGuildMonolithTemplet>& monolith) {
    // An empty row hides the cell's background and leaves the old texts in place.
    m_BGObject->SetActive(bool(monolith));
    if (!monolith) return;
    m_NameLevelText->SetText(monolith->LevelNameString());
    m_DescText->SetText(monolith->DescString());
}

void CUIGuildMonolithInfoPopup::Open() {
    PlayMonolithSound(UI_SOUND_TYPE::POPUP_OPEN);
    GetNode()->SetActive(true);
    std::vector<Row<CGuildMonolithTemplet>> built;
    if (const auto& guild = MonolithGuild())
        for (const auto& monolith : guild->GetCurrentMonolithTemplets())
            if (monolith && !monolith->EffectTypeList.empty()) built.push_back(monolith);
    // Set even when nothing was collected, so without a guild the list becomes empty instead of
    // keeping earlier rows.
    m_MonolithInfoScrollView->SetData(std::move(built));
}

void CUIGuildMonolithInfoPopup::OnClickConfirm() {
    PlayMonolithSound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}

// The window

TextHash CUIGuildMonolith::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_GUILD_MONOLITH_TITLE"); }

void CUIGuildMonolith::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_MENU, TT_TITLE, TT_CHAT, TT_GUILD_COIN, TT_GUILD_MEDAL};
}

void CUIGuildMonolith::OnOpen() {
    // Popups left open from an earlier visit would make OnPointerClick ignore taps on the
    // buildings, so all three start hidden.
    m_MonolithInfoPopup->GetNode()->SetActive(false);
    m_MonolithUpgradePopup->GetNode()->SetActive(false);
    m_dMonolithLevelUpResultPopup->GetNode()->SetActive(false);
    // The room is entered through its door under the black panel, from the hall or from the guild window alike.
    CUIManager::Instance().SetVisibleBlackPanel(false);
    Init();
}

// Rebuilds the rows and labels from the guild's present state; it runs on opening and again after
// each upgrade.
void CUIGuildMonolith::Init() {
    // Cleared first, so that without a guild no row remains and the loop below hides all the
    // labels.
    m_GuildBuildingTemplets.clear();
    if (const auto& guild = MonolithGuild()) m_GuildBuildingTemplets = guild->GetCurrentMonolithTemplets();
    // This order ties a row to its label and its building in the scene, so changing it would make
    // taps open the wrong building. Rows of equal type keep the order they came in.
    std::ranges::stable_sort(m_GuildBuildingTemplets, {}, [](const auto& row) { return int(row->Type); });
    const auto scene = CGuildAgitScene::Instance();
    for (size_t i = 0; i < m_HudTexts.size(); ++i) {
        const Handle<Text> label = m_HudTexts[i];
        const bool has = i < m_GuildBuildingTemplets.size();
        label->GetNode()->SetActive(has);
        if (!has) continue;
        const auto& row = m_GuildBuildingTemplets[i];
        label->SetText(row->LevelNameString());
        // A building counts as built once its first effect is a real one; until then its label is
        // dimmed.
        const bool built =
            !row->EffectTypeList.empty() && row->EffectTypeList.front() != GUILD_MONOLITH_EFFECT_TYPE::NONE;
        label->SetAlpha(built ? 1.0f : 0.4f);
        // Without a matching building in the scene the label keeps its text and its last position.
        if (!scene || i >= scene->MonolithTransforms().size() || !scene->MonolithTransforms()[i]) continue;
        scene->SetMonolithBuilt(int(i), built);
        // Over the top of the building's collider, a little higher.
        const Handle<Node> building = scene->MonolithTransforms()[i];
        Vec3 top = building->Position();
        if (const auto box = building->GetComponentInChildren<BoxCollider>(true)) {
            const Bounds bounds = box->WorldBounds();
            // The top is the centre plus half the height: a centre at 2 with an extent of 1.5
            // gives 3.5. Without a box the building's own position is used.
            top.y = bounds.center.y + bounds.extents.y;
        }
        const Vec2 place = CUIHud::ConvertWorldToScreenPosition(top);
        label->GetNode()->GetRect()->SetAnchoredPosition(Vec2(place.x, place.y + 30));
    }
}

bool CUIGuildMonolith::IsAnyPopupShown() const {
    return m_MonolithInfoPopup->GetNode()->IsActive() || m_MonolithUpgradePopup->GetNode()->IsActive() ||
           m_dMonolithLevelUpResultPopup->GetNode()->IsActive();
}

void CUIGuildMonolith::OnPointerClick(const PointerEvent& event) {
    if (const int touches = Input::TouchCount(); touches > 1)
        return CDebug::LogWarning(Format("is multi touch count : {0}", touches));
    // The ray would still find a building behind an open popup, so taps wait until all three are
    // closed.
    if (IsAnyPopupShown()) return;
    const std::string name = GuildSceneHitName(event);
    if (name.empty()) return;
    for (const int index : GuildMonolithIndicesOf(name)) OnClickItem(index);
}

void CUIGuildMonolith::OnClickItem(int index) {
    if (index < 0 || size_t(index) >= m_GuildBuildingTemplets.size()) return;
    const auto row = m_GuildBuildingTemplets[size_t(index)];
    // A next level of 0 marks the highest level, which gets a message instead of the popup.
    if (row->NextLevelID == 0)
        return void(CUIManager::Instance().SimplePositiveMessage(GetML("SYS_GUILD_MONOLITH_MAX_LEVEL_MES")));
    // Activated before Open, which may hide it again when the next row is missing; the other way
    // round an unfilled popup would be left showing.
    m_MonolithUpgradePopup->GetNode()->SetActive(true);
    m_MonolithUpgradePopup->Open(row, Guard([this, index](int oldID, int newID) {
                                     // This lock is released by Unlock in ShowEffect, so the
                                     // routine must be started whenever input is switched off
                                     // here.
                                     CUIManager::Instance().Interactable(false);
                                     Init();
                                     Run(ShowEffect(index, oldID, newID));
                                 }));
}

void CUIGuildMonolith::OnClickInfoButton() { m_MonolithInfoPopup->Open(); }

Routine CUIGuildMonolith::ShowEffect(int index, int oldID, int newID) {
    // Input comes back however the routine ends: a window closed during the effect must not leave the game locked.
    struct Unlock {
        ~Unlock() { CUIManager::Instance().Interactable(true); }
    } unlock;
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, "UI_Effect_Monolith_Upgrade");
    // Waits for the building's effect to finish; without the scene it is skipped and the result
    // still appears.
    if (const auto scene = CGuildAgitScene::Instance()) co_await scene->ShowEffect(index);
    co_await WaitSeconds(0.1f);
    m_dMonolithLevelUpResultPopup->SetData(oldID, newID);
}

// Each press closes one open popup, looked for in the order info, upgrade, result. With none open
// it returns to the guild hall, and either way the press counts as handled.
bool CUIGuildMonolith::OnTopSubMenuBackStep() {
    for (const auto popup : {m_MonolithInfoPopup->GetNode(), m_MonolithUpgradePopup->GetNode(),
                             m_dMonolithLevelUpResultPopup->GetNode()}) {
        if (!popup->IsActive()) continue;
        popup->SetActive(false);
        return true;
    }
    CUIManager::Instance().MoveWindow(MENU_STATE::GUILD_AGIT);
    return true;
}
