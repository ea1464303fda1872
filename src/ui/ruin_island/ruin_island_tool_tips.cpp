/*
 * Fills and places the island's tool tips: text cards, a grade picker, a short-lived order card
 * and a sub-boss card whose hit points run down. The popup cards keep to one order: fill in the
 * content, open, force a layout, then clamp the position, because the clamp reads the measured
 * size of the card. The order and sub-boss cards each run a coroutine that waits, sends an event
 * to the map if one is due, and closes the card by itself.
 */
#include "ui/ruin_island/ruin_island_tool_tips.h"

#include "assets/resource_manager.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/exploration_tables.h"
#include "engine/scene/clock.h"
#include "engine/template/clone.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "foundation/waits.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "ui/battle/hud.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/ruin_island/ruin_island_common.h"
#include "ui/ruin_island/ruin_island_grade_popups.h"
#include "ui/team/clear_deck_history.h"
#include "ui/thumbnails/character_slots.h"

#include <algorithm>

// The pool only grows: five lines after three clone two more, and two lines later on leave the
// other three hidden. A nullopt entry uses up its place in the pool but is hidden, while an empty
// string still shows as an empty line.
void FillToolTipLines(Handle<Text> title, const std::optional<std::string>& titleText, Handle<Node> parent,
                      Handle<Text> prefab, std::vector<Handle<Text>>& pool,
                      const std::vector<std::optional<std::string>>& lines) {
    if (title) {
        title->SetText(titleText.value_or(std::string()));
        // A card without a title keeps no empty line above its text.
        title->GetNode()->SetActive(titleText && !titleText->empty());
    }
    for (const auto& line : pool)
        if (line) line->GetNode()->SetActive(false);
    if (prefab) prefab->GetNode()->SetActive(false);
    for (size_t index = 0; index < lines.size(); ++index) {
        if (index >= pool.size()) {
            // Without a template the pool cannot grow, so the lines that fit are shown and the
            // rest are dropped.
            if (!prefab) return;
            pool.push_back(Clone(prefab, parent));
        }
        const Handle<Text> line = pool[index];
        if (!line) continue;
        line->GetNode()->SetActive(lines[index].has_value());
        if (lines[index]) line->SetText(*lines[index]);
    }
}

// In a window

void CUIToolTipTexts::Open(const std::optional<std::string>& title,
                           const std::vector<std::optional<std::string>>& lines) {
    GetNode()->SetActive(true);
    FillToolTipLines(m_TitleText, title, m_TextParentObj, m_PrefabText, m_TextPools, lines);
}

// As a popup

Vec2 CUIToolTipTextsPopup::ClampedCorner(Vec2 point, Vec2 half, Vec2 card) {
    // The origin is the centre of the root and y points up. With half {960, 540} and a card of
    // {400, 300}, x stays within -960..560 and y within -240..540, so the point {800, -400} gives
    // {560, -240}. For a card larger than the root, max and min collapse the range onto the
    // top-left corner, which also keeps clamp's lower bound from passing its upper one.
    return {std::clamp(point.x, -half.x, std::max(-half.x, half.x - card.x)),
            std::clamp(point.y, std::min(half.y, card.y - half.y), half.y)};
}

void CUIToolTipTextsPopup::Open(const CUIToolTipTextsData& data) {
    FillToolTipLines(m_TitleText, data.m_TitleText, m_TextParentObj, m_PrefabText, m_TextPools, data.m_InfoStrs);
    OpenUI();
    // The card is held on screen by the size of these lines, not by that of the last ones it showed.
    if (m_MainObjRectTrans) RebuildLayoutNow(m_MainObjRectTrans);
    SettingPos(data.m_UIPos, data.m_UIOffset);
}

void CUIToolTipTextsPopup::SettingPos(Vec2 position, Vec2 offset) {
    const auto root = CUIRoot::CanvasRect;
    const auto camera = CUIRoot::UICamera;
    if (!root || !camera || !m_MainObjRectTrans) return;
    // The offset is added in the interface's world units, before the projection. The screen point
    // is then turned into the root's own coordinates, which ClampedCorner expects; if that fails,
    // the card stays where it was.
    const Vec3 screen = camera->WorldToScreenPoint(Vec3(position + offset, 0));
    const auto local = root->ScreenToLocal({screen.x, screen.y});
    if (!local) return;
    m_MainObjRectTrans->SetAnchoredPosition(ClampedCorner(*local, root->Size() / 2.0f, m_MainObjRectTrans->Size()));
}

// The grade picker

void CUIRuinIslandToolTipGrade::Open() {
    GetNode()->SetActive(true);
    if (m_ExplorationGradePopup) m_ExplorationGradePopup->Close();
    // Each opening starts again from the current grade, so a grade that was stepped to but never
    // applied is forgotten.
    m_SelectedGrade = CDataManager::m_RuinIsland()->m_CurGrade;
    ShowGrade();
}

void CUIRuinIslandToolTipGrade::Close() {
    GetNode()->SetActive(false);
    if (m_ExplorationGradePopup) m_ExplorationGradePopup->Close();
}

void CUIRuinIslandToolTipGrade::ShowGrade() {
    m_GradeText->SetText(GetML("SYS_EXPLORATION_TOOLTIP_GRADE_INFO", m_SelectedGrade));
}

// Stepping stops at the ends instead of wrapping round. At 5 with a highest grade of 5 the value
// stays 5, and a value above the highest falls back to it.
void CUIRuinIslandToolTipGrade::OnClickFront() {
    const int highest = CDataManager::m_RuinIsland()->m_MaxGrade;
    m_SelectedGrade = m_SelectedGrade < highest ? m_SelectedGrade + 1 : highest;
    ShowGrade();
}

void CUIRuinIslandToolTipGrade::OnClickBack() {
    m_SelectedGrade = m_SelectedGrade > m_FirstGrade ? m_SelectedGrade - 1 : m_FirstGrade;
    ShowGrade();
}

void CUIRuinIslandToolTipGrade::OnClickChangeGrade() {
    if (m_SelectedGrade == CDataManager::m_RuinIsland()->m_CurGrade) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_EXPLORATION_GRADE_TOOLTIP_ERROR"));
        return;
    }
    if (m_ExplorationGradePopup) m_ExplorationGradePopup->Open(m_SelectedGrade);
}

// A bought order

Shared<WindowResult<>> CUIRuinIslandToolTipOrder::Open(int orderID) {
    GetNode()->SetActive(true);
    m_OrderTemplet = ExplorationTables::Instance().m_dicExplorationOrderTemplet.Find(orderID);
    if (m_OrderTemplet) {
        m_OrderDescText->SetText(m_OrderTemplet->GetDesc(!IsRuinIslandSubscribed()));
        if (m_OrderImg)
            m_OrderImg->SetSprite(
                CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, m_OrderTemplet->IconName));
    }
    // Restarting the routine gives a second order, shown before the first has gone, its own full
    // second.
    CExtension::StopAndStartCoroutine(this, m_CoOrder, CoOrder());
    // The same result object serves each opening. Init must come before Close marks it done;
    // CoOrder waits a second before it closes, so starting it first does no harm.
    m_Result->Init();
    // A tool tip that could not start its routine closes at once, so that no one waits on it.
    if (!m_CoOrder) Close();
    return m_Result;
}

Routine CUIRuinIslandToolTipOrder::CoOrder() {
    co_await WaitSeconds(1);
    const auto scene = CRuinIslandScene::Instance();
    if (m_OrderTemplet) {
        using enum EXPLORATION_ORDER_TYPE;
        // The weather event goes to the interface manager and is sent even when there is no scene.
        // The other events need the scene, which is looked up after the wait because it may have
        // gone in the meantime.
        switch (m_OrderTemplet->ExplorationOrderType) {
            case EOT_DAMAGE_TO_BOSS:
                if (scene) scene->Notify(IEventType::RUIN_ISLAND_ORDER_BOSS_DAMAGE_PRODUCTION, {m_OrderTemplet});
                break;
            case EOT_WEATHER_SELECT:
                CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_ORDER_WEATHER_PRODUCTION);
                break;
            case EOT_EXPLORATION_TIME:
            case EOT_BOSS_APPEAR_RATE:
            case EOT_EXPLORATION_COMPLETE:
            case EOT_BUFF_SYSTEM:
                if (scene) scene->Notify(IEventType::RUIN_ISLAND_ORDER_TIME_PRODUCTION);
                break;
            default: break;
        }
    }
    // Reached without an order row as well, so whoever waits on the result is released either way.
    Close();
}

void CUIRuinIslandToolTipOrder::Close() {
    GetNode()->SetActive(false);
    // The sprite was taken from the resource manager in Open. Clearing it after the return keeps a
    // second Close from returning it twice.
    if (m_OrderImg && m_OrderImg->GetSprite()) {
        CResourceManager::Instance()->ReturnSprite(m_OrderImg->GetSprite());
        m_OrderImg->SetSprite(nullptr);
    }
    m_OrderTemplet = nullptr;
    m_Result->Done();
}

// A sub-boss hit by an order

void CUIRuinIslandToolTipSubBossPopup::Open(const CRuinIslandToolTipSubBossData& data) {
    // CoBossHP, started from OnOpen, reads this copy, so it has to be in place before OpenUI.
    m_Data = data;
    const auto boss = ExplorationTables::Instance().m_dicExplorationBossTemplet.Find(data.m_ExplorationBossTempletID);
    m_RemainEntryCountText->SetText(
        GetML("SYS_EXPLORATION_TOOLTIP_BOSS_COUNT", data.m_RemainEntryCount, boss ? boss->BossLimitCount : 0));
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(int(data.m_ExplorationBossDungeonID));
    const auto monster = ClearDeckHistory::FindBoss(dungeon);
    const auto character = monster ? CharacterTables::Instance().GetCharacterTemplet(monster->MonsterId) : nullptr;
    // If the monster or its character row is missing, the name is blanked, so the previous boss's
    // name does not stay on the card.
    m_BossNameText->SetText(character ? GetML(character->NameIDSymbol) : std::string());
    if (m_BossTumbnail && monster) {
        m_BossTumbnail->SetData(monster->MonsterId, monster->MonsterLevel, dungeon ? dungeon->ID : 0);
        m_BossTumbnail->SetFrame(true);
        m_BossTumbnail->SetMonsterBG(CHARACTER_TYPE::CT_MONSTER);
    }
    OpenUI();
    // A new card has not been laid out yet, and its size keeps it on screen.
    if (m_MainObjRectTrans) RebuildLayoutNow(m_MainObjRectTrans);
    SettingPos(data.m_SpotWorldPos);
}

void CUIRuinIslandToolTipSubBossPopup::SettingPos(Vec2 spotWorldPos) {
    const auto root = CUIRoot::CanvasRect;
    const auto camera = Camera::Main();
    if (!root || !camera || !m_MainObjRectTrans) return;
    // The weight is added in world units, so it shifts the card relative to the spot before the
    // point is converted.
    const Vec2 point = CUIHud::ConvertWorldToScreenPosition(Vec3(spotWorldPos + m_PositionWeight, 0));
    const Vec2 half = root->Size() / 2.0f;
    // This is half the card, since the card is placed by its centre. On a root with half width
    // 960, a card 400 wide keeps its centre within -760..760.
    const Vec2 card = m_MainObjRectTrans->Size() / 2.0f;
    m_MainObjRectTrans->SetAnchoredPosition(
        {std::clamp(point.x, card.x - half.x, std::max(card.x - half.x, half.x - card.x)),
         std::clamp(point.y, card.y - half.y, std::max(card.y - half.y, half.y - card.y))});
}

void CUIRuinIslandToolTipSubBossPopup::OnOpen() {
    PopupWindow::OnOpen();
    CExtension::StopAndStartCoroutine(this, m_CoBossHP, CoBossHP());
}

void CUIRuinIslandToolTipSubBossPopup::OnClose() {
    if (m_BossTumbnail) m_BossTumbnail->Release();
    m_Data = {};
}

// Text and slider run together from the old hit points to the new ones in one second. With 1000
// full, 300 cut and 200 left, they start at 500; halfway the text reads 350/1000 and the slider
// stands at 0.35.
Routine CUIRuinIslandToolTipSubBossPopup::CoBossHP() {
    const auto boss = ExplorationTables::Instance().m_dicExplorationBossTemplet.Find(m_Data.m_ExplorationBossTempletID);
    const int full = boss ? boss->ExplorationBossHP : 0;
    // A missing boss row gives a full value of 0, and dividing by 1 instead keeps the slider value
    // finite.
    const float divisor = float(full >= 2 ? full : 1);
    const int start = m_Data.m_ReduceBossHP + m_Data.m_RemainBossHP;
    const int left = m_Data.m_RemainBossHP;
    const float from = float(std::max(0, start)) / divisor;
    const float to = float(std::max(0, left)) / divisor;
    for (float elapsed = 0; elapsed < 1; elapsed += Time::Delta()) {
        const int shown = start + int(float(left - start) * elapsed);
        m_BossHPText->SetText(Format("{0}/{1}", std::max(0, shown), full));
        m_BossHPSlider->SetValueWithoutNotify(from + (to - from) * elapsed);
        co_await NextFrame();
    }
    // The loop ends without drawing its last step, so the exact final values are written here.
    m_BossHPText->SetText(Format("{0}/{1}", std::max(0, left), full));
    m_BossHPSlider->SetValueWithoutNotify(to);
    co_await WaitSeconds(1);

    if (to <= 0) {
        CRuinIslandData& island = *CDataManager::m_RuinIsland();
        const int id = CRuinIslandData::GetSpotBossBattleID(m_Data.m_ExplorationBossTempletID, m_Data.m_SpotID);
        if (const auto battle = island.GetRuinIslandBattleData(id)) {
            // The flag is set before the event goes out, so a listener that looks up the battle
            // already finds it marked.
            battle->IsForcus = true;
            if (const auto scene = CRuinIslandScene::Instance()) scene->Notify(IEventType::RUIN_ISLAND_SPOT_FOCUS);
        }
    }
    Close();
}
