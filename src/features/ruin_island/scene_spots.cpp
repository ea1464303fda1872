/*
 * Draws the island's plain and boss spots, keeping sprites, label and effects in step with a
 * shared record. SetData stores the record, redraws through the virtual Refresh, places the node,
 * attaches a label through the virtual SetCUISpot, and last registers with the scene. Scene events
 * then hide or show the spot and start order effects, which run as coroutines held in routine
 * handles. Release gives sprites and label back to the resource manager and cuts the scene link,
 * so it must run before the spot returns to its pool.
 */
#include "features/ruin_island/scene_spots.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/characters/character_tables.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/waits.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "ui/display/icons.h"
#include "ui/framework/ui_manager.h"
#include "ui/ruin_island/ruin_island_spot_labels.h"
#include "ui/ruin_island/ruin_island_tool_tips.h"

namespace {

// Accepts an empty handle, so callers need not test whether a part is present.
void ShowSpotPart(Handle<Node> part, bool shown) {
    if (part) part->SetActive(shown);
}

// The sound is taken by value so that the coroutine's frame owns its text. If the routine is
// stopped during the wait, the last line does not run and the effect stays on, which is why both
// SetData overrides hide the effects first.
Routine PlaySpotEffect(Handle<Node> effect, float seconds, std::string sound = {}) {
    if (!sound.empty()) CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, sound);
    ShowSpotPart(effect, true);
    co_await WaitSeconds(seconds);
    ShowSpotPart(effect, false);
}

/// The label of the kind asked for: the one held, or a new one from the pool.
template <class Label>
Handle<CUIRuinIslandBaseSpot> LabelOfKind(Handle<CUIRuinIslandBaseSpot> held, const std::string& name) {
    if (held.As<Label>()) return held;
    if (held) {
        // The label lets go of its own things before its node goes back to the pool.
        held->Release();
        CResourceManager::Instance()->ReturnObject(held->GetNode(), RESOURCE_TYPE::RT_RUIN_ISLAND_PREFAB);
    }
    return CResourceManager::Instance()->GetPrefabObject<Label>(RESOURCE_TYPE::RT_RUIN_ISLAND_PREFAB, name);
}

}  // namespace

// Can be called again on a live spot: the sprites are swapped and a label of the right kind is
// kept. The node is switched on first, which also undoes the hiding done by HandleEvent.
void CRuinIslandBaseSpot::SetData(const CRuinIslandSpotDataBuilder& builder) {
    m_Data = builder.Build();
    // Refresh reads m_Data without a test, so an empty record must stop here.
    if (!m_Data) return;

    GetNode()->SetActive(true);
    Refresh();
    const Handle<CRuinIslandScene> scene = CRuinIslandScene::Instance();
    if (scene) GetNode()->SetParent(scene->m_RootTrans, false);
    // Set after the parent, because a local position is measured from the parent.
    GetNode()->SetLocalPosition({m_Data->m_Pos, 0});
    m_CUIRuinIslandSpot = SetCUISpot(builder);
    if (scene) scene->AttachEvent(this);
}

Handle<CUIRuinIslandBaseSpot> CRuinIslandBaseSpot::AttachLabel(Handle<CUIRuinIslandBaseSpot> label,
                                                               const CRuinIslandSpotDataBuilder& builder) {
    const Shared<CRuinIslandSpotData> record = builder.Build();
    // Build returns the shared record rather than a copy, so this also sets the target in m_Data
    // and for everyone else who holds the record.
    if (record) record->m_TargetTransfrom = GetNode();
    if (label) label->SetData(record, this);
    return label;
}

Handle<CUIRuinIslandBaseSpot> CRuinIslandSpot::SetCUISpot(const CRuinIslandSpotDataBuilder& builder) {
    return AttachLabel(LabelOfKind<CUIRuinIslandSpot>(m_CUIRuinIslandSpot, "CUIRuinIslandSpot"), builder);
}

Handle<CUIRuinIslandBaseSpot> CRuinIslandBossSpot::SetCUISpot(const CRuinIslandSpotDataBuilder& builder) {
    return AttachLabel(LabelOfKind<CUIRuinIslandBossSpot>(m_CUIRuinIslandSpot, "CUIRuinIslandBossSpot"), builder);
}

// Passes the state to the label only; the sprites are not redrawn here and m_Data is not written.
void CRuinIslandBaseSpot::SetState(EXPLORATION_SPOT_STATE state) {
    if (m_CUIRuinIslandSpot) m_CUIRuinIslandSpot->SetState(state);
}

void CRuinIslandBaseSpot::Release() {
    for (const auto renderer : {m_MainRenderer, m_AreaRenderer, m_MainGlowRenderer}) ReleaseSprite(renderer);
    // The member is emptied before the label is returned, so a second Release finds no label and
    // cannot return it twice.
    if (const Handle<CUIRuinIslandBaseSpot> label = std::exchange(m_CUIRuinIslandSpot, nullptr)) {
        label->Release();
        CResourceManager::Instance()->ReturnObject(label->GetNode(), RESOURCE_TYPE::RT_RUIN_ISLAND_PREFAB);
    }
    if (const Handle<CRuinIslandScene> scene = CRuinIslandScene::Instance()) scene->DetachEvent(this);
}

// Selecting one spot hides the others, and going back shows them all again. When id 3 is selected,
// spot 5 hides, while plain spot 3 and its boss spot stay, since they share the id.
void CRuinIslandBaseSpot::HandleEvent(IEventType type, const EventArgs& args) {
    // The pointer form of any_cast gives null for an argument of another type instead of throwing,
    // so such an event hides nothing.
    const auto* selected = args.empty() ? nullptr : std::any_cast<Shared<CRuinIslandSpotData>>(&args.front());
    const bool isOther = selected && *selected && m_Data && (*selected)->m_SpotID != m_Data->m_SpotID;
    const bool isBack = type == IEventType::RUIN_ISLAND_SPOT_BACK;
    if (!isBack && !(type == IEventType::RUIN_ISLAND_SPOT_SELECTED && isOther)) return;

    GetNode()->SetActive(isBack);
    if (m_CUIRuinIslandSpot && m_CUIRuinIslandSpot->m_MainObj) m_CUIRuinIslandSpot->m_MainObj->SetActive(isBack);
}

void CRuinIslandBaseSpot::SetSprite(Handle<SpriteRenderer> renderer, const std::string& name) {
    if (!renderer) return;

    renderer->GetNode()->SetActive(!name.empty());
    // A hidden renderer keeps its old sprite, which goes back at the next named SetSprite or at
    // Release.
    if (name.empty()) return;

    // Returns the old sprite before it is replaced; otherwise it would never be given back.
    ReleaseSprite(renderer);
    renderer->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, name));
}

void CRuinIslandBaseSpot::ReleaseSprite(Handle<SpriteRenderer> renderer) {
    if (!renderer || !renderer->GetSprite()) return;

    CResourceManager::Instance()->ReturnSprite(renderer->GetSprite());
    // Clearing the renderer keeps the same sprite from being returned twice.
    renderer->SetSprite(nullptr);
}

void CRuinIslandSpot::OnCreated() {
    CRuinIslandBaseSpot::OnCreated();
    // Measured once here, since PlaySpotEffect needs to know how long to wait before it hides the
    // effect.
    m_SpotOrderEffectWaitForSecond = CUtilUI::GetTotalParticlesDuration(m_SpotOrderEffectObj);
    m_SpotStartEffectWaitForSecond = CUtilUI::GetTotalParticlesDuration(m_SpotStartEffectObj);
    m_SpotEmptyStartEffectWaitForSecond = CUtilUI::GetTotalParticlesDuration(m_SpotEmptyStartEffectObj);
}

void CRuinIslandSpot::HideEffects() {
    for (const auto effect : {m_SpotOrderEffectObj, m_SpotStartEffectObj, m_SpotEmptyStartEffectObj})
        ShowSpotPart(effect, false);
}

void CRuinIslandSpot::SetData(const CRuinIslandSpotDataBuilder& builder) {
    HideEffects();
    CRuinIslandBaseSpot::SetData(builder);
}

void CRuinIslandSpot::Refresh() {
    const EXPLORATION_SPOT_STATE state = m_Data->m_SpotState;
    SetSprite(m_MainRenderer, GetCharSprite());
    SetSprite(m_MainGlowRenderer, CRuinIslandData::m_SpotStateByGlowSpriteNames.ValueOr(state));
    SetSprite(m_AreaRenderer, CRuinIslandData::m_SpotStateByAreaSpriteNames.ValueOr(state));
    // Everything is hidden before one is shown, so the effect of an earlier state cannot linger.
    for (const auto other : m_StateEffectObjs.sEnumList()) ShowSpotPart(m_StateEffectObjs.GetValue(other), false);
    ShowSpotPart(m_StateEffectObjs.GetValue(state), true);
}

void CRuinIslandSpot::Release() {
    CRuinIslandBaseSpot::Release();
    HideEffects();
}

void CRuinIslandSpot::HandleEvent(IEventType type, const EventArgs& args) {
    if (type != IEventType::RUIN_ISLAND_ORDER_TIME_PRODUCTION) return CRuinIslandBaseSpot::HandleEvent(type, args);
    // A second order during the effect restarts it. Without stopping the first run, its end would
    // hide the effect too early for the second.
    CExtension::StopAndStartCoroutine(
        this, m_CoEffect,
        PlaySpotEffect(m_SpotOrderEffectObj, m_SpotOrderEffectWaitForSecond, "UI_RUINISLAND_USEORDER_START"));
}

std::string CRuinIslandSpot::GetCharSprite() const {
    const bool hasExplorer = m_Data->m_SpotType == EXPLORATION_SPOT_TYPE::CHARACTER;
    const auto explorer = hasExplorer ? CPlayer::CharacterInventory().GetCharacter(m_Data->m_CharacterUID) : nullptr;
    // A free place and an explorer missing from the inventory both fall back to the empty sprite.
    return explorer ? explorer->GetTurnFaceIconName(false) : CRuinIslandData::m_EmptySpotSpriteName;
}

void CRuinIslandBossSpot::OnCreated() {
    CRuinIslandBaseSpot::OnCreated();
    m_OrderExploEffectWaitTime = CUtilUI::GetTotalParticlesDuration(m_OrderExploEffectObj);
    m_SpotSpawnEffectWaitTime = CUtilUI::GetTotalParticlesDuration(m_SpotSpawnEffectObj);
}

void CRuinIslandBossSpot::SetData(const CRuinIslandSpotDataBuilder& builder) {
    // Hides effects left on by an earlier use, before Refresh decides which to show.
    EffectObjsActive(false);
    CRuinIslandBaseSpot::SetData(builder);
}

void CRuinIslandBossSpot::Refresh() {
    const bool isFinished = m_Data->m_SpotState == EXPLORATION_SPOT_STATE::FINISH;
    // The picture starts hidden, so the early returns below leave it that way.
    SetSprite(m_MainRenderer, "");
    ShowSpotPart(m_ClearObj, false);
    ShowSpotPart(m_RewardObj, isFinished);
    if (isFinished) return EffectObjsActive(false);
    // A boss still to be met shows itself; one that has appeared on its plain spot shows nothing here.
    using enum EXPLORATION_SPOT_STATE;
    constexpr std::array waiting{NONE, EMPTY, EXPLORING, CONFIRM_EXPLORATION};
    if (std::ranges::find(waiting, m_Data->m_SpotState) == waiting.end()) return;

    // While a spawn routine is held, the active effect is left to CoSpawnEffect, which shows it
    // once the spawn effect has ended.
    if (!m_CoSpawnEffect && m_MainObj && m_MainObj->IsActive()) ShowSpotPart(m_SpotActiveEffectObj, true);
    SetSprite(m_MainRenderer, GetMonsterSprite());
}

void CRuinIslandBossSpot::Release() {
    CRuinIslandBaseSpot::Release();
    std::exchange(m_CoRewardProduction, nullptr).Stop();
    // Lowering the flag lets a caller waiting in CoRewardProduction go on, although the
    // presentation was cut short.
    m_bRewardShowing = false;
    std::exchange(m_CoSpawnEffect, nullptr).Stop();
}

void CRuinIslandBossSpot::HandleEvent(IEventType type, const EventArgs& args) {
    if (type != IEventType::RUIN_ISLAND_ORDER_BOSS_DAMAGE_PRODUCTION)
        return CRuinIslandBaseSpot::HandleEvent(type, args);

    const auto order = EventArg<Row<CExplorationOrderTemplet>>(args, 0);
    if (order) CExtension::StopAndStartCoroutine(this, m_CoOrderffect, CoOrderEffect(order->ExplorationOrderValue));
}

std::string CRuinIslandBossSpot::GetMonsterSprite() const {
    const bool isBoss = m_Data->m_SpotType == EXPLORATION_SPOT_TYPE::BOSS;
    const auto monster = isBoss ? CharacterTables::Instance().GetCharacterTemplet(m_Data->m_MonsterTempletID) : nullptr;
    // A record of another type or an unknown monster id gives the empty sprite.
    return monster ? CUtilUI::GetRuinIslandBossIconName(monster->ModelID) : CRuinIslandData::m_EmptySpotSpriteName;
}

void CRuinIslandBossSpot::SpawnEffectStart() {
    CExtension::StopAndStartCoroutine(this, m_CoSpawnEffect, CoSpawnEffect());
}

// The lasting effect starts only after the spawn effect has played out, so the two do not overlap.
Routine CRuinIslandBossSpot::CoSpawnEffect() {
    co_await PlaySpotEffect(m_SpotSpawnEffectObj, m_SpotSpawnEffectWaitTime);
    ShowSpotPart(m_SpotActiveEffectObj, true);
}

Routine CRuinIslandBossSpot::CoOrderEffect(int damage) {
    co_await PlaySpotEffect(m_OrderExploEffectObj, m_OrderExploEffectWaitTime, "UI_RUINISLAND_USEORDER_EXP");
    // Tested after the wait because SetData may have replaced the record meanwhile; the card then
    // shows the values held now, not those from when the order was given.
    if (!m_Data) co_return;
    // Each hit has a card of its own, so that two orders in a row show two.
    const auto card = CUIManager::Instance().GetUI<CUIRuinIslandToolTipSubBossPopup>(true);
    if (!card) co_return;
    const Vec3 place = GetNode()->Position();
    card->Open(CRuinIslandToolTipSubBossDataBuilder()
                   .SetSpotID(m_Data->m_SpotID)
                   .SetSpotWorldPos({place.x, place.y})
                   .SetRemainEntryCount(m_Data->m_RemainPlayCount)
                   .SetExplorationBossTempletID(m_Data->m_ExlporationBossTempletID)
                   .SetExplorationBossDungeonID(m_Data->m_SubBossDungeonTempletID)
                   .SetRemainBossHP(m_Data->m_RemainBossHP)
                   .SetReduceBossHP(damage)
                   .Build());
}

Routine CRuinIslandBossSpot::CoRewardProduction() {
    // The presentation runs on the spot, which stops it when it is let go; its caller waits for either.
    const Handle<CRuinIslandBossSpot> self(this);
    CExtension::StopAndStartCoroutine(this, m_CoRewardProduction, CoRewardShow());
    // The handle is tested first, so the flag is not read from a spot that has gone. The lambda
    // holds the handle and not a bare pointer for the same reason.
    co_await Until([self] { return !self || !self->m_bRewardShowing; });
}

namespace {

/// Tells the spot that its defeat presentation is over, however it ends.
struct RewardShowEnd {
    // The flag lies inside the spot, so the pointer may be followed only while this handle still
    // finds the spot.
    Handle<CRuinIslandBossSpot> spot;
    bool* RewardShowing;
    // A local's destructor runs both when the coroutine finishes and when its frame is destroyed
    // while waiting, so the flag falls in either case.
    ~RewardShowEnd() {
        if (spot) *RewardShowing = false;
    }
};

}  // namespace

Routine CRuinIslandBossSpot::CoRewardShow() {
    // Raised before the guard is made and before the first wait, so that the caller's test sees a
    // running presentation.
    m_bRewardShowing = true;
    const RewardShowEnd end{Handle<CRuinIslandBossSpot>(this), &m_bRewardShowing};
    ShowSpotPart(m_ClearObj, true);
    co_await WaitSeconds(1);
    ShowSpotPart(m_ClearObj, false);
    SetSprite(m_MainRenderer, "");
    ShowSpotPart(m_RewardObj, true);
    // The guard lives until this wait is over, so the caller goes on only after the chest has had
    // a frame on screen.
    co_await NextFrame();
}

// Covers the three effects only; the clear mark and the chest are switched by Refresh and
// CoRewardShow.
void CRuinIslandBossSpot::EffectObjsActive(bool active) {
    for (const auto effect : {m_SpotActiveEffectObj, m_OrderExploEffectObj, m_SpotSpawnEffectObj})
        ShowSpotPart(effect, active);
}
