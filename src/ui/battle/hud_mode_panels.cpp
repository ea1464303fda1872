/*
 * Fills and animates the battle display's mode panels: turns against a limit, damage, rank, reward
 * progress and the infiltrate drawer. Callers push numbers in through the setters, which turn them
 * into localised text and start tweens; the dungeon mode is read from the current scene through
 * PanelMode, so a panel stores no mode of its own. The fade panels share one show and hide cycle,
 * in which m_bHide decides what the end of a fade does. Gold dungeon turns leave through the
 * display's message line instead of a text of the panel. The infiltrate drawer gathers its content
 * at the first opening.
 */
#include "ui/battle/hud_mode_panels.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/dungeons/dungeon_records.h"
#include "data/items/item_tables.h"
#include "data/modes/irregular_records.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "features/irregular/infiltrate.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/contents/singularity.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_messages.h"
#include "ui/controls/text.h"
#include "ui/controls/tween.h"
#include "ui/controls/tween_group.h"
#include "ui/infiltrate/infiltrate_main.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

// Without a scene or a dungeon the answer is DM_NORMAL, so the comparisons with special modes
// below simply fail and need no null check of their own.
DUNGEON_MODE PanelMode() {
    const auto* scene = HudAccess::Scene();
    return scene && scene->DungeonTemplet ? scene->DungeonTemplet->DungeonMode : DUNGEON_MODE::DM_NORMAL;
}

/// The turn format of the panels filled with the turn and the limit.
std::string FillTurns(std::string_view format, int turn, int limit) {
    // A limit of 0 or less is none: the count of turns stands alone, never over "/ 0".
    if (limit <= 0) return GetML("SYS_DUNGEON_MODE_TURN", turn);
    // Turn 3 with limit 10 fills the two slots with 3 and 10.
    const FormatArg args[] = {FormatArg(turn), FormatArg(limit)};
    return FillText(format, args);
}

// Both callers switch the effect off beforehand, so a second rank change soon after the first
// still takes the node from inactive to active.
void PlayRankChange(const Handle<Node>& effect, const Handle<CTweenGroupPlayer>& player) {
    effect->SetActive(true);
    player->Play("RankChange");
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Event_Dungeon_Rank_Stamp");
}

// The event challenge's grade image is optional, hence the null check; a layout without it shows
// no grade.
void ShowRankGrade(const Handle<Image>& image, RANK_GRADE grade) {
    if (image) image->SetSprite(CUICommonSprites::GetIcon(grade));
}

}  // namespace

// Fading panels

void CHudFadeInfoPanel::OnCreated() {
    CanvasBehaviour::OnCreated();
    // The callback is set once and serves fades in both directions; HideCallBack tells them apart
    // by m_bHide.
    if (m_TweenFade) m_TweenFade->AddCallback(Guard([this] { HideCallBack(); }));
    TurnMsg();
}

// Looked up at first use and then kept, so turn texts do not fetch the format again.
const std::string& CHudFadeInfoPanel::TurnMsg() {
    if (m_TurnMsg.empty()) m_TurnMsg = GetML("SYS_DUNGEON_MODE_GOLD_TURN");
    return m_TurnMsg;
}

void CHudFadeInfoPanel::Show() {
    // Cleared before the fade starts, so that a callback arriving after a quick hide and show
    // leaves the panel on.
    m_bHide = false;
    GetNode()->SetActive(true);
    if (m_TweenFade) m_TweenFade->Play(true);
}

void CHudFadeInfoPanel::Hide() {
    // A panel already out of sight skips the whole hide: OnHide does not run and m_bHide keeps its
    // value.
    if (!GetNode()->IsActiveInTree()) return;
    // Runs ahead of the fade, so the guild dungeon's reward box vanishes at once while the rest of
    // the panel fades.
    OnHide();
    m_bHide = true;
    // Without its fade the panel goes at once.
    if (m_TweenFade)
        m_TweenFade->Play(false);
    else
        HideCallBack();
}

void CHudFadeInfoPanel::HideCallBack() {
    if (m_bHide) GetNode()->SetActive(false);
}

void CHudFadeInfoPanel::SetTurnCountText(int _nTurn, int _nLimitTurn) {
    // The text is optional in the layout. The raid boss panel writes to a text of its own through
    // its override.
    if (!m_TurnCountText) return;
    std::string text = FillTurns(TurnMsg(), _nTurn, _nLimitTurn);
    if (ShowsPracticeMark() && CPlayer::IsExerciseDungeon) text += GetML("SYS_PRACTICE_BATTLE");
    m_TurnCountText->SetText(text);
}

void CHudDamageInfoPanel::OnCreated() {
    CHudFadeInfoPanel::OnCreated();
    m_TotalDamageText->SetText("0");
}

// Counts from the last total whose tween finished, since m_CurrentTotalDamage moves on only at
// completion. From 1000, a new total of 1500 runs through the values between them in 0.1 seconds.
void CHudDamageInfoPanel::SetTotalDamage(int64_t total) {
    const Handle<CUIText> text = m_TotalDamageText;
    Tweens::Value(text, float(m_CurrentTotalDamage), float(total), 0.1f, [text](float value) {
        text->SetText(CExtension::ToCurrency(int64_t(value)));
    }).OnComplete(Guard([this, total] {
        // The tween works in floats, which hold each whole number exactly only up to 16,777,216.
        // Writing the text once more from the integer total makes the final figure exact for
        // larger damage.
        m_CurrentTotalDamage = double(total);
        m_TotalDamageText->SetText(CExtension::ToCurrency(total));
    }));
}

// Replaces the base version entirely, so no practice mark is added here. With a limit of 10, turn
// 10 still has the plain format and turn 11 is the first in red; a limit of 0 or less shows the
// turn alone.
void CHudRaidBossInfo::SetTurnCountText(int _nTurn, int _nLimitTurn) {
    const std::string turn = CExtension::ToCurrency(_nTurn), limit = CExtension::ToCurrency(_nLimitTurn);
    if (_nLimitTurn <= 0)
        m_RaidBossCount->SetText(GetML("SYS_DUNGEON_MODE_TURN", turn));
    else if (_nTurn > _nLimitTurn)
        m_RaidBossCount->SetText(
            Format("<color=#E11401>{0} / {1}</color>", GetML("SYS_SKILL_TURN", turn), GetML("SYS_SKILL_TURN", limit)));
    else
        m_RaidBossCount->SetText(GetML("SYS_DUNGEON_MODE_GOLD_TURN", turn, limit));
}

// Guild dungeon

void CHudGuildDungeonInfo::OnCreated() {
    CHudFadeInfoPanel::OnCreated();
    m_BossLevelupRewardBox->SetActive(false);
    m_EffectObject->SetActive(false);
}

void CHudGuildDungeonInfo::DamageText(const std::string& text) { m_TotalDamageText->SetText(text); }

// The stamp needs both a different rank and _bShowEffect, but the rank is stored either way. Rank
// 3 set without the effect and then again with it plays nothing; rank 4 with it plays the stamp.
void CHudGuildDungeonInfo::SetRank(int _rank, bool _bShowEffect, RANK_GRADE _eRankGrade) {
    m_EffectObject->SetActive(false);
    if (_rank != m_CurrentRank && _bShowEffect) PlayRankChange(m_EffectObject, m_TweenGroupPlayer);
    m_CurrentRank = _rank;
    ShowRankGrade(m_NowRankImage, _eRankGrade);
}

void CHudGuildDungeonInfo::ShowReward(int _nItemID, int _nCount) {
    // An unknown item keeps the box's previous picture, while the box and its count still appear.
    if (const auto item = ItemTables::Instance().GetItemTemplet(_nItemID))
        m_BoxImage->SetSprite(
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, item->IconName, false));
    m_BossLevelupRewardBox->SetActive(true);
    m_BoxCountText->SetText(GetML("SYS_GUILD_BOSS_LEVELUP_REWARDBOX", _nCount));
}

// Event challenge

void CHudEventChallengeInfo::OnCreated() {
    CanvasBehaviour::OnCreated();
    // This panel does not derive from the fade panel and keeps its own format. SetTurnText reads
    // it directly, so creation has to come before the first turn text.
    if (m_TurnMsg.empty()) m_TurnMsg = GetML("SYS_DUNGEON_MODE_GOLD_TURN");
    m_EffectObject->SetActive(false);
    // Outside the world boss mode the block stays off until SetSpecialAttackInfo has an attacker
    // to show.
    if (m_SpecialAttackObject) m_SpecialAttackObject->SetActive(PanelMode() == DUNGEON_MODE::DM_WORLD_BOSS);
}

void CHudEventChallengeInfo::Show() {
    // Read anew at each showing; practice in either of the two contents is enough for the mark.
    m_ExerciseObject->SetActive(CPlayer::WorldBoss().m_bExerciseDungeon || CPlayer::Singularity().m_bExerciseDungeon);
    GetNode()->SetActive(true);
    m_TweenGroupPlayer->Play("Show");
}

void CHudEventChallengeInfo::Hide() {
    // Only plays the tween; the node is not deactivated in this method.
    if (GetNode()->IsActiveInTree()) m_TweenGroupPlayer->Play("Hide");
}

void CHudEventChallengeInfo::DamageText(const std::string& text) { m_TotalDamageText->SetText(text); }

void CHudEventChallengeInfo::SetTurnText(int turn, int limit) {
    m_TurnCountText->SetText(FillTurns(m_TurnMsg, turn, limit));
    // Only a world boss with a limit of exactly 0 loses its turn block. Another mode with limit 0
    // keeps it and shows the turn alone.
    if (m_TurnCountRootObject)
        m_TurnCountRootObject->SetActive(!(PanelMode() == DUNGEON_MODE::DM_WORLD_BOSS && limit == 0));
}

void CHudEventChallengeInfo::SetTurnCountText(int _nTurn, int _nLimitTurn) {
    SetTurnText(_nTurn, _nLimitTurn);
    if (!m_TotalDamageInfo->IsActive()) m_TotalDamageInfo->SetActive(true);
}

void CHudEventChallengeInfo::SetTurnCountText(int _nTurn, int _nLimitTurn, DUNGEON_MODE mode) {
    SetTurnText(_nTurn, _nLimitTurn);
    // Only the event boss hides the damage block; for other modes this overload leaves it as it
    // was, whereas the one without a mode switches it on.
    if (mode == DUNGEON_MODE::DM_EVENT_BOSS && m_TotalDamageInfo->IsActive()) m_TotalDamageInfo->SetActive(false);
}

void CHudEventChallengeInfo::SetRank(int _rank, bool _bShowEffect, RANK_GRADE _eRankGrade) {
    m_EffectObject->SetActive(false);
    if (_rank != m_CurrentRank && _bShowEffect) PlayRankChange(m_EffectObject, m_TweenGroupPlayer);
    m_CurrentRank = _rank;
    // A rank is drawn either as one grade image or as one picture out of a list. Each branch
    // switches the other form off, so the two never overlap when the grade comes and goes between
    // calls.
    if (_eRankGrade != RANK_GRADE::NONE) {
        if (m_NowRankImage) m_NowRankImage->GetNode()->SetActive(true);
        for (const auto& image : m_CurrentRankImages) image->GetNode()->SetActive(false);
        ShowRankGrade(m_NowRankImage, _eRankGrade);
        return;
    }
    if (m_NowRankImage) m_NowRankImage->GetNode()->SetActive(false);
    // Ranks count from 1 and the pictures from 0. Ranks 0 and 1 both give picture 0, and with
    // three pictures rank 4 gives index 3, which matches none, so all go dark.
    const int shown = std::max(_rank - 1, 0);
    for (size_t i = 0; i < m_CurrentRankImages.size(); ++i)
        m_CurrentRankImages[i]->GetNode()->SetActive(int(i) == shown);
}

void CHudEventChallengeInfo::SetSpecialAttackInfo(int _nCharacterID, int _nDamage) {
    if (!m_SpecialAttackObject) return;
    m_SpecialAttackObject->SetActive(true);
    if (m_SpecialAttackerCharacterThumbnail) m_SpecialAttackerCharacterThumbnail->SetData(_nCharacterID, 1, 1, 0);
    m_SpecialAttackerDamageText->SetText(CExtension::ToCurrency(_nDamage));
}

void CHudEventChallengeInfo::Release() {
    if (m_SpecialAttackerCharacterThumbnail) m_SpecialAttackerCharacterThumbnail->Release();
}

// Gold and experience dungeons

void CHudPveDungeon::OnCreated() {
    CanvasBehaviour::OnCreated();
    // Fetched from the boss object because it is not among the reflected fields; the show and hide
    // methods allow for its absence.
    m_ExpBossTweenGroup = m_ExpBossObj->GetComponent<CTweenGroupPlayer>();
}

bool CHudPveDungeon::IsRewardProgressDungeon() {
    const DUNGEON_MODE mode = PanelMode();
    return HudAccess::Scene() && (mode == DUNGEON_MODE::DM_GOLD || mode == DUNGEON_MODE::DM_EXP);
}

void CHudPveDungeon::Initialize() {
    const bool shown = IsRewardProgressDungeon();
    GetNode()->SetActive(shown);
    if (shown) InitializeRewardProgress();
    m_GoldRewardNoticeObject->SetActive(false);
    m_ExpRewardNoticeObject->SetActive(false);
    m_ExpBossObj->SetActive(false);
    // Puts out the line for turn 0 in a gold dungeon; in other modes the call returns without
    // effect.
    SetTurnCount(0, false);
}

void CHudPveDungeon::InitializeRewardProgress() {
    m_ExpBossGague->SetFillAmount(0);
    m_ExpBossGagueText->SetText("0%");
    const auto* scene = HudAccess::Scene();
    // The progress leads up to the last battle, where it is hidden: that battle's enemies are not counted.
    m_TotalRewardSpawnCount = scene ? scene->GetSpwanEnemyCount(int(scene->BattleSpwanCountList.size()) - 1) : 0;
}

void CHudPveDungeon::SetTurnCount(int _nTurnCount, bool) {
    const auto* scene = HudAccess::Scene();
    // DM_GOLD can only come from a scene that has a DungeonTemplet, so this check also covers the
    // dereference below.
    if (PanelMode() != DUNGEON_MODE::DM_GOLD || !scene) return;
    // Kept in a field so that SetTurnCountMessage can send the same line again without a new turn
    // count.
    TurnMessage = FillTurns(GetML("SYS_DUNGEON_MODE_GOLD_TURN"), _nTurnCount,
                            CDungeonDataManager::GetPveTurnLimit(scene->DungeonTemplet->ID));
    SetTurnCountMessage();
}

void CHudPveDungeon::SetTurnCountMessage() {
    if (PanelMode() != DUNGEON_MODE::DM_GOLD) return;
    if (const auto hud = HudAccess::Hud(); hud && hud->m_HudMessage)
        hud->m_HudMessage->SetMessageInfoGoldDungeon(TurnMessage);
}

void CHudPveDungeon::SetGoldRewardCount(int _nCount) {
    if (PanelMode() != DUNGEON_MODE::DM_GOLD) return;
    m_GoldRewardNoticeObject->SetActive(true);
    m_GoldRewardNoticeText->SetText(GetML("SYS_DUNGEON_MODE_GOLD_HIDDEN_KILL"));
    m_GoldRewardCountText->SetText(
        GetML("SYS_DUNGEON_MODE_GOLD_HIDDEN_KILL_MES", GetML("SYS_KILL_GOLDMASK_CREDIT"), _nCount));
}

void CHudPveDungeon::SetMonsterKillCount(int _nCount) {
    // The divisor is at least 1, so a dungeon without counted enemies does not divide by zero.
    // With 120 enemies, 30 kills give 0.25 and "25.0%"; 130 kills are held at "100.0%".
    const float rate = std::clamp(float(_nCount) / float(std::max(1, m_TotalRewardSpawnCount)), 0.f, 1.f);
    m_ExpBossGague->SetFillAmount(rate);
    m_ExpBossGagueText->SetText(Format("{0:F1}%", rate * 100));
}

void CHudPveDungeon::SetExpRewardCount(int _nCount) {
    SetMonsterKillCount(_nCount);
    m_ExpRewardNoticeObject->SetActive(true);
    m_ExpRewardNoticeText->SetText(GetML("SYS_DUNGEON_MODE_EXP_KILL"));
    m_ExpRewardCountText->SetText(GetML("SYS_DUNGEON_MODE_EXP_KILL_REWARD", _nCount));
    const auto hud = HudAccess::Hud();
    // One shake at a time: a kill during a running shake still updates the texts and gauge but
    // starts no second one. This also means the rest position below is not taken from the middle
    // of a shake.
    if (m_BossObjShake || !hud) return;
    const Vec3 rest = m_ExpBossObj->LocalPosition();
    m_BossObjShake = hud->StartShake(m_ExpBossObj, 5, 0.5f, Guard([this, rest](Handle<Node> shaken) {
                                         // Puts the boss back where it stood, then clears the
                                         // handle, without which the next kill could not start a
                                         // shake.
                                         shaken->SetLocalPosition(rest);
                                         m_BossObjShake = {};
                                     }));
}

void CHudPveDungeon::ShowExpBossObj() {
    const auto* scene = HudAccess::Scene();
    // Without a scene the battle counts as not the last, and the boss is shown.
    if (scene && scene->IsLastBattle) {
        m_ExpBossObj->SetActive(false);
        return;
    }
    m_ExpBossObj->SetActive(true);
    if (m_ExpBossTweenGroup) m_ExpBossTweenGroup->Play("Show");
}

void CHudPveDungeon::HideExpBossObj() {
    if (m_ExpBossObj->IsActiveInTree() && m_ExpBossTweenGroup) m_ExpBossTweenGroup->Play("Hide");
}

// The infiltrate drawer

void CUIHUDInfiltrateBuffInfoItem::OnCreated() {
    CanvasBehaviour::OnCreated();
    m_bOpen = false;
    const Vec3 at = GetNode()->LocalPosition();
    // Starts closed without a tween; only x is set, so the layout's height and depth stay.
    GetNode()->SetLocalPosition({m_fClosePositionX, at.y, at.z});
    m_ArrowButtonRectTransform->SetAnchoredPosition(
        {m_fCloseArrowPositionX, m_ArrowButtonRectTransform->AnchoredPosition().y});
    for (size_t i = 0; i < m_ArrowImages.size(); ++i) m_ArrowImages[i]->SetActive(i == 0);
    // The effects are written when the drawer first opens.
    m_BuffText->GetNode()->SetActive(false);
}

// Starts from the current positions, not from the open or closed ones, so a click halfway turns
// the drawer round without a jump. The arrow picture changes only once the panel has arrived.
void CUIHUDInfiltrateBuffInfoItem::Slide(float panelX, float arrowX, int arrowShown) {
    const auto node = GetNode();
    const Vec3 at = node->LocalPosition();
    m_Tweener = Tweens::Value(node, at.x, panelX, 0.3f,
                              [node](float x) {
                                  // Read again at each step, so that a change of y or z made
                                  // during the slide is kept.
                                  const Vec3 now = node->LocalPosition();
                                  node->SetLocalPosition({x, now.y, now.z});
                              })
                    .SetEase(Ease::Linear)
                    .OnComplete(Guard([this, arrowShown] {
                        for (size_t i = 0; i < m_ArrowImages.size(); ++i)
                            m_ArrowImages[i]->SetActive(int(i) == arrowShown);
                    }));
    const auto arrow = m_ArrowButtonRectTransform;
    m_Tweener2 = Tweens::Value(arrow, arrow->AnchoredPosition().x, arrowX, 0.3f, [arrow](float x) {
                     arrow->SetAnchoredPosition({x, arrow->AnchoredPosition().y});
                 }).SetEase(Ease::Linear);
}

void CUIHUDInfiltrateBuffInfoItem::OnClickArrow() {
    // Both old slides must stop first, or they would go on writing the same x values as the new
    // ones.
    m_Tweener.Kill();
    m_Tweener2.Kill();
    if (m_bOpen) {
        Slide(m_fClosePositionX, m_fCloseArrowPositionX, 0);
    } else {
        // Fills the list before the drawer moves; from the second opening on it returns at once.
        Init();
        Slide(m_fOpenPositionX, m_fOpenArrowPositionX, 1);
    }
    // Flipped when the slide starts, not when it ends, so the next click reverses a slide still
    // under way and IsOpen tells where the drawer is heading.
    m_bOpen = !m_bOpen;
}

void CUIHUDInfiltrateBuffScrollCell::UpdateContent(const Shared<CInfiltrateItem>& item) {
    m_ItemSlot->SetData(item);
    // An item without a record, or no item, empties both texts, so a reused cell does not keep
    // those of its former item.
    const Row<CIrregularInfiltrateItemTemplet> row = item ? item->m_Templet : nullptr;
    m_NameText->SetText(row ? GetML(row->NameID) : std::string());
    m_DescText->SetText(row ? GetML(row->DescID) : std::string());
}

void CUIHUDInfiltrateBuffInfoItem::Init() {
    // The flag is not reset here, so the list stays as it was at the first opening, even if the
    // held items change later.
    if (m_bInit) return;
    m_bInit = true;
    const CInfiltrate& infiltrate = CPlayer::Infiltrate();
    // The held items that act in a battle, then the sanctums placed in the node's area; each counts once.
    std::vector<Shared<CInfiltrateItem>> items;
    for (const auto& [id, held] : infiltrate.m_ItemDic) {
        // Empty entries and used-up items are passed over. A held stack of three becomes one new
        // item with count 1, hence one row.
        if (!held || held->m_nCount < 1) continue;
        if (held->Type() == INFILTRATE_ITEM_TYPE::IIT_IMMUNE_ELEMENT ||
            held->Type() == INFILTRATE_ITEM_TYPE::IIT_RANDOM_BUFF)
            items.push_back(MakeShared<CInfiltrateItem>(id, 1));
    }
    const Row<CIrregularInfiltrateNodeTemplet> node = infiltrate.m_SelectNodeTemplet;
    // Sanctums are stored by area, so nodes of the same area list the same ones. Without a
    // selected node there are neither sanctums nor node effects.
    if (node)
        if (const auto used = infiltrate.m_UsedSanctumDic.find(node->AreaID); used != infiltrate.m_UsedSanctumDic.end())
            for (const int id : used->second) items.push_back(MakeShared<CInfiltrateItem>(id, 1));
    // Has to come before the next line, which moves the vector away and leaves its emptiness
    // meaningless.
    m_EmptyItemBuffObject->SetActive(items.empty());
    m_ItemBuffScrollView->SetData(std::move(items));

    std::string text;
    // Cancelled effects stay in the text behind a localised prefix instead of being dropped. The
    // descriptions are joined as they come, with no separator added.
    if (node)
        for (const CInfiltrateBuffUIData& buff : infiltrate.GetBattleNodeBuffUIDataList(node->ID))
            text += buff.m_bCanceled ? GetML("SYS_IRR_INFILTREATE_06") + buff.m_strDesc : buff.m_strDesc;
    m_BuffText->SetText(text);
    // A node without effects of its own lists its items alone, or says that there are none.
    m_BuffText->GetNode()->SetActive(!text.empty());
}
