/*
 * Runs the fold-out panel through which the player looks over two world boss teams and swaps them.
 * InitUI reads the decks from the player's world boss data, and the health rates and swap counters
 * from the running dungeon scene. OnClickOpen refreshes the panel through it and then slides it in
 * or out, with m_bOpen holding the direction. OnClickChangeTeam asks first, and hands the deck to
 * the battle only after a yes. Without a scene the panel can still be drawn, but no swap is
 * started.
 */
#include "ui/battle/world_boss_deck_change.h"

#include "battle/flow/dungeon_scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/characters/character_deck.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

// The world boss battle's panel of its two teams.

void CUIHUDDeckChangeItem::OnCreated() {
    m_ThisRectTransform = RectTransform::Of(GetNode());
    // The folded place is read once, before any slide moves the panel, since OnClickOpen slides
    // back to this x.
    m_fOriginalPositionX = m_ThisRectTransform->AnchoredPosition().x;
}

void CUIHUDDeckChangeItem::OnEnable() {
    // It comes back folded: only the handle shows until the player opens it again.
    CExtension::SetActive(m_OpenArrow, true);
    CExtension::SetActive(m_CloseArrow, false);
    CExtension::SetActive(m_ChangeItemRootObject, false);
    if (m_BGImage) m_BGImage->SetEnabled(false);
}

void CUIHUDDeckChangeItem::SetTeam(int team, const std::vector<Handle<CUICharacterThumbnail>>& thumbnails,
                                   const std::vector<Handle<Slider>>& gauges) {
    const CWorldBoss& boss = CPlayer::WorldBoss();
    const Shared<CWorldBossDeckData>& data = team == 0 ? boss.m_DeckData1 : boss.m_DeckData2;
    const CDungeonScene* scene = CDungeonScene::Instance();
    // A team fills at most four slots. A slot without a character hides both its thumbnail and its
    // gauge, and a list of gauges shorter than the thumbnails is allowed.
    for (size_t slot = 0; slot < thumbnails.size() && slot < 4; ++slot) {
        const Shared<CCharacterData> character =
            data && data->m_Deck ? data->m_Deck->GetCharacterDataByIndex(int(slot)) : nullptr;
        CExtension::SetActive(thumbnails[slot], bool(character));
        if (slot < gauges.size()) CExtension::SetActive(gauges[slot], bool(character));
        if (!character) continue;
        thumbnails[slot]->SetData(character);
        // Without a scene the rate is 0, so the character is drawn with an empty gauge and dimmed,
        // just like a fallen one.
        const float rate = scene ? scene->GetWorldBossCharacterHPRate(character->UID) : 0;
        if (slot < gauges.size()) gauges[slot]->SetValue(rate);
        thumbnails[slot]->SetDim(rate <= 0);
    }
}

void CUIHUDDeckChangeItem::InitUI() {
    SetTeam(0, m_Deck1CharacterThumbnails, m_Deck1HPGauges);
    SetTeam(1, m_Deck2CharacterThumbnails, m_Deck2HPGauges);
    const int selected = CPlayer::WorldBoss().m_CurrentSelectDeckIndex;
    for (size_t i = 0; i < m_TeamCurrentObjects.size(); ++i)
        CExtension::SetActive(m_TeamCurrentObjects[i], int(i) == selected);
    for (size_t i = 0; i < m_TeamChangeObjects.size(); ++i)
        CExtension::SetActive(m_TeamChangeObjects[i], int(i) != selected);

    const CDungeonScene* scene = CDungeonScene::Instance();
    const int remain = scene ? scene->DeckChangeRemainTurnCount : 0;
    const int cooldown = scene ? scene->DeckChangeIntervalLimitCount : 0;
    for (size_t i = 0; i < m_TeamChangeConditionTexts.size(); ++i) {
        const Handle<CUIButton> button = i < m_DeckChangeButton.size() ? m_DeckChangeButton[i] : nullptr;
        if (button) button->SetInteractable(false);
        // The remaining turns are tested before the cool-down's length, so a swap that is ready
        // stays on offer even if it would be the last. With 3 turns left and a cool-down of 5 the
        // text counts 3 turns; with 3 left and a cool-down of 99999 it says that the change has
        // failed.
        if (remain < 1) {
            m_TeamChangeConditionTexts[i]->SetText(GetML("SYS_WORLD_BOSS_CHANGE"));
            if (button) button->SetInteractable(true);
        } else if (cooldown >= MAX_LIMIT_TURN_COUNT) {
            m_TeamChangeConditionTexts[i]->SetText(GetML("SYS_WORLD_BOSS_TEAM_CHANGE_FAIL"));
        } else {
            m_TeamChangeConditionTexts[i]->SetText(GetML("SYS_WORLD_BOSS_TURN_COUNT", remain));
        }
    }
}

void CUIHUDDeckChangeItem::OnClickOpen() {
    InitUI();
    // A quick second click would otherwise leave two slides writing the same x.
    m_Slide.Kill();
    m_bOpen = !m_bOpen;
    CExtension::SetActive(m_OpenArrow, !m_bOpen);
    CExtension::SetActive(m_CloseArrow, m_bOpen);
    // The contents are switched on for both directions, so they stay in view while the panel folds
    // and go dark when the slide ends.
    CExtension::SetActive(m_ChangeItemRootObject, true);
    if (m_BGImage) m_BGImage->SetEnabled(true);
    const Handle<RectTransform> rect = m_ThisRectTransform;
    m_Slide = Tweens::To(
                  GetNode(), [rect] { return rect->AnchoredPosition().x; },
                  [rect](float x) { rect->SetAnchoredPosition({x, rect->AnchoredPosition().y}); },
                  m_bOpen ? -70.0f : m_fOriginalPositionX, 0.1f)
                  .OnComplete(Guard([this] {
                      // After an opening slide the contents have to stay, so only a closing one
                      // runs on to hide them.
                      if (m_bOpen) return;
                      CExtension::SetActive(m_ChangeItemRootObject, false);
                      if (m_BGImage) m_BGImage->SetEnabled(false);
                  }));
}

void CUIHUDDeckChangeItem::Close() {
    // OnClickOpen is a toggle; called on a folded panel it would open it.
    if (m_bOpen) OnClickOpen();
}

void CUIHUDDeckChangeItem::OnClickChangeTeam(int) {
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene || !scene->IsEnableChangeDeck(true, true, true)) return;
    // The stored index starts at 0 and the question counts from 1: index 0 asks about going from
    // team 1 to team 2, index 1 from 2 to 1.
    const int current = CPlayer::WorldBoss().m_CurrentSelectDeckIndex + 1;
    const int other = current == 1 ? 2 : 1;
    const int cooldown = scene->DeckChangeIntervalLimitCount;
    const std::string question = cooldown <= 0 ? GetML("SYS_WORLD_BOSS_TEAM_CHANGE_ASK_NO_COOL", current, other)
                                 : cooldown < MAX_LIMIT_TURN_COUNT
                                     ? GetML("SYS_WORLD_BOSS_TEAM_CHANGE_ASK", current, other, cooldown)
                                     : GetML("SYS_WORLD_BOSS_TEAM_CHANGE_ASK_COOL_MAX", current, other);
    CUIMessageBox::QuestionMessage(question)->SetButton(Guard([this](bool yes) {
        if (!yes) return;
        // The battle unlocks the windows once it has played the swap.
        CUIManager::Instance().LockWindows(true);
        const Shared<CWorldBossDeckData> deck = CPlayer::WorldBoss().GetDeck(false, true);
        // The scene is looked up again because the answer comes later, when the one checked above
        // may be gone.
        if (CDungeonScene* battle = CDungeonScene::Instance()) battle->ChangeDeck(deck);
        InitUI();
        // The toggle folds the panel that the player had open for the swap.
        OnClickOpen();
    }));
}
