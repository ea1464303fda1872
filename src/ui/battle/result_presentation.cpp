/*
 * Plays a cleared result as a chain of coroutines. StartResultInfo reveals the stars, the
 * experience, the MVP and the missions, then whatever the dungeon mode adds, and ends with the
 * popups. The next press goes to OnBtnNextReward, which may first ask about saving a deck, and
 * then to Run, which leaves the window or opens the reward page through CoShowResult, depending on
 * m_IsDirectExit. In a repeat run ShowPopups makes that press itself. The tutorial manager's
 * IsWait is raised at the start of both stages and lowered before their last checks.
 */
#include "assets/sound_manager.h"
#include "data/characters/character_records.h"
#include "data/characters/growth_records.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/guild/guild_records.h"
#include "data/missions/content_lock_records.h"
#include "data/shop/recruit_records.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/irregular/irregular_data.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/collections.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/system_string.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/contents/adventure_license.h"
#include "player/contents/world_boss.h"
#include "player/messages/character_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "ui/adventure/license_popups.h"
#include "ui/battle/hud_mission_info.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/result_reward.h"
#include "ui/battle/result_window.h"
#include "ui/controls/button.h"
#include "ui/controls/tween.h"
#include "ui/controls/tween_group.h"
#include "ui/display/number_texts.h"
#include "ui/display/reward_info.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/small_popups.h"
#include "ui/progression/content_open_popup.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/social/friend_popups.h"
#include "ui/team/guide_quest_banner.h"

#include <algorithm>
#include "data/characters/character_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/guild/guild_tables.h"
#include "data/shop/recruit_tables.h"
#include "features/tutorial/tutorial_manager.h"

// The order in which a cleared result shows itself, and what follows the player's next press.

namespace {

using enum DUNGEON_MODE;

/// "/{needed}(+{gained})", the gain in green.
std::string ExpLine(int64_t needed, int64_t gained) {
    return Format("/{0}<color=#42f43d>(+{1})</color>", needed, gained);
}

std::string LevelText(int level) { return GetML(CSystemString::SYS_COMMON_LEVELTXT, level); }

Row<CExpAccountTemplet> AccountRowOf(int exp) { return GrowthTables::Instance().GetExpAccountTempletFromExp(exp); }

Row<CExpAccountTemplet> AccountLevel(int level) { return GrowthTables::Instance().GetExpAccountTemplet(level); }

}  // namespace

void CUIResultWindow::SetTweenSetEnable(Handle<Node> root, bool enable) {
    if (!root) return;
    for (const Handle<CTween>& tween : root->GetComponents<CTween>()) tween->SetEnabled(enable);
}

// A pop made of four scale steps of 0.04 s, 0.16 s in all after the delay. The last step is scale
// 1, so the node ends at its normal size.
void CUIResultWindow::SetTweenOpenList(Handle<Node> root, float delay) {
    if (!root) return;
    const Sequence sequence = Tweens::NewSequence(root);
    sequence.AppendInterval(delay);
    for (const Vec3& scale : {Vec3(1.2f, 1.3f, 1), Vec3(1, 1.8f, 1), Vec3(1.2f, 0.7f, 1), Vec3(1, 1, 1)})
        sequence.Append(Tweens::Scale(root, scale, 0.04f));
}

Routine CUIResultWindow::StartResultInfo() {
    // Held until ShowPopups lowers it; CheckTowerMaxLevel may lower it earlier, when it shows a
    // summoned character.
    CTutorialManager::Instance().IsWait = true;
    for (const char* group : {"MVP", "DungeonName", "Account", "Mission"}) m_TweenGroupPlayer->Reset(group, true);
    if (m_HaveMission) {
        CExtension::SetActive(m_MissionStarRoot, true);
        // Not awaited: the stars go on lighting up while this routine waits its one second and
        // moves to the victory effect.
        Run(StarEffect());
        co_await WaitSeconds(1);
    }
    CExtension::SetActive(m_VictoryEffectObj, true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Result_Victory_02");
    m_TweenGroupPlayer->Play("DungeonName");

    const Shared<CUIDungenResultData> result =
        m_ResDungeonComplete ? m_ResDungeonComplete->CUIDungenResultData : nullptr;
    if (result && result->m_nPlayerAddExp > 0) co_await SetPlayerExpResult(result->m_nPlayerAddExp);
    if (result && result->m_AdventureLicenseData) {
        // The player's licence still holds the old figure, because SetAdventureLicenseExpResult is
        // what stores the new one. With 120 held and 150 reported, the gain passed on is 30.
        const int now = CPlayer::AdventureLicense().m_nEXP;
        if (now < result->m_AdventureLicenseData->Exp)
            co_await SetAdventureLicenseExpResult(result->m_AdventureLicenseData->Exp - now);
    }

    m_TweenGroupPlayer->Play("MVP");
    if (m_HaveMission) {
        if (m_DungeonMissionInfo) m_DungeonMissionInfo->ShowEffect(m_MissionClears, m_NewMissionClears);
        // Play may return null, and then there is nothing to wait for. Otherwise the mode's own
        // part starts only after the mission tween is over.
        if (const Shared<CTweenGroup> mission = m_TweenGroupPlayer->Play("Mission"))
            co_await mission->WaitForCompletion();
    }

    m_InfoNextButton->SetButtonText(GetML("SYS_NEXT"));
    // Without a templet the result counts as a normal dungeon and falls through to the default
    // case.
    const DUNGEON_MODE mode = m_DungeonTemplet ? m_DungeonTemplet->DungeonMode : DM_NORMAL;
    // A mode that sets m_IsDirectExit has no reward page after this: the next press leaves the
    // window. The other modes go on to CoShowResult.
    switch (mode) {
        case DM_GOLD:
            CExtension::SetActive(m_StageInfo, true);
            CExtension::SetActive(m_PveInfo, true);
            Run(ShowGlodMonster());
            break;
        case DM_EXP:
            CExtension::SetActive(m_StageInfo, true);
            CExtension::SetActive(m_PveInfo, true);
            Run(ShowExpItem());
            // The item list above runs by itself, while this one is awaited, so the buttons
            // further down appear only after it.
            co_await ShowExpBossItem();
            break;
        case DM_DAYOFWEEK:
        case DM_TOWER:
        case DM_TOWER_HARD:
        case DM_TOWER_ELEMENT:
        case DM_TOWER_VERY_HARD:
        case DM_FARMING: CExtension::SetActive(m_StageInfo, true); break;
        case DM_REMAINS:
        case DM_EVENT_CHALLENGE:
        case DM_WORLD_BOSS:
            CExtension::SetActive(m_StageInfo, true);
            m_IsDirectExit = true;
            break;
        case DM_EXPLORATION_NORMAL:
        case DM_EXPLORATION_SPOT_BOSS:
        case DM_EXPLORATION_MAIN_BOSS:
        case DM_MONAD_BATTLE_1:
        case DM_MONAD_BATTLE_2: m_IsDirectExit = true; break;
        case DM_GUILD_DUNGEON: co_await ShowGuildDungeonItem(); break;
        case DM_GUILD_RAID_SUB_BOSS:
        case DM_GUILD_RAID_MAIN_BOSS:
            m_IsDirectExit = true;
            co_await ShowGuildRaidItem();
            break;
        default: break;
    }

    // "SYS_EXIT" is one of the texts that come before the download.
    m_InfoNextButton->SetButtonText(m_IsDirectExit ? GetNetML("SYS_EXIT") : GetML("SYS_NEXT"));
    CExtension::SetActive(m_ButtonsObj, true);
    // The home button goes with a direct exit, except in DM_MONAD_BATTLE_1, which exits directly
    // but does not offer it.
    CExtension::SetActive(m_VictoryHomeButton, mode != DM_MONAD_BATTLE_1 && m_IsDirectExit);
    co_await CheckTowerMaxLevel();
    // Kept last, since in a repeat run it ends by pressing next, which moves the window on.
    co_await ShowPopups();
}

Routine CUIResultWindow::StarEffect() {
    co_await WaitSeconds(0.45f);
    for (size_t i = 0; i < m_MissionStarObjs.size(); ++i) {
        // The lists may be shorter than the row of stars: a missing entry counts as not cleared,
        // and a missing effect as a null node.
        const int cleared = i < m_MissionClears.size() ? m_MissionClears[i] : 0;
        const int now = i < m_NewMissionClears.size() ? m_NewMissionClears[i] : 0;
        const Handle<Node> start = i < m_MissionStarStartEffectObjs.size() ? m_MissionStarStartEffectObjs[i] : nullptr;
        const Handle<Node> loop = i < m_MissionStarLoopEffectObjs.size() ? m_MissionStarLoopEffectObjs[i] : nullptr;
        // Cleared in this very battle: the start effect plays with a sound, and the next star
        // waits 0.15 s. Three new stars light up at 0.45, 0.60 and 0.75 s.
        if (cleared == 1 && now == 1) {
            CExtension::SetActive(start, true);
            CExtension::SetActive(loop, false);
            CExtension::SetActive(m_MissionStarObjs[i], true);
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Result_Mission_Star");
            // Runs beside the loop, so the 1.9 s until the looping effect takes over does not hold
            // up the next star.
            Run(SwapStarEffect(start, loop));
            co_await WaitSeconds(0.15f);
        } else if (cleared == 1) {
            // Cleared, but not newly: the star shows its loop at once, with no sound and no pause.
            CExtension::SetActive(start, false);
            CExtension::SetActive(loop, true);
            CExtension::SetActive(m_MissionStarObjs[i], true);
        } else {
            CExtension::SetActive(start, false);
            CExtension::SetActive(loop, false);
            CExtension::SetActive(m_MissionStarObjs[i], false);
        }
    }
}

Routine CUIResultWindow::SwapStarEffect(Handle<Node> start, Handle<Node> loop) {
    co_await WaitRealSeconds(1.9f);
    CExtension::SetActive(start, false);
    CExtension::SetActive(loop, true);
}

// Takes figures counted from the start of the level, not account totals. 30 of 120 sets the gauge
// to 0.25; a level that needs nothing shows a full gauge instead of dividing by zero.
void CUIResultWindow::ShowAccountState(int64_t current, int64_t needed, int64_t gained) {
    m_AccountCurrentExpText->SetText(GetML(CSystemString::SYS_CURRENT_EXP, current));
    m_AccountNextExpText->SetText(ExpLine(needed, gained));
    m_AccountExpGaugeSlider->SetValue(needed > 0 ? float(current) / float(needed) : 1);
}

void CUIResultWindow::ShowAccountMax(int level) {
    m_AccountLevelText->SetText(LevelText(level));
    m_AccountExpGaugeSlider->SetValue(1);
    m_AccountNextExpText->SetText(std::string(CUtilUI::STR_MAX));
    m_AccountCurrentExpText->SetText("");
}

Routine CUIResultWindow::SetPlayerExpResult(int exp) {
    CExtension::SetActive(m_AccountRoot, true);
    CExtension::SetActive(m_AccountLevelUpObj, false);
    CExtension::SetActive(m_AccountLevelUpGageObj, false);
    // The account's total already contains the gain, so the old total is found by taking it off:
    // 1050 with a gain of 100 starts the count at 950.
    const int start = CPlayer::UserExp() - exp;
    const int maxLevel = CPlayer::UserMaxLevel();
    const Row<CExpAccountTemplet> startRow = AccountRowOf(start);
    const Row<CExpAccountTemplet> nextRow = startRow ? AccountLevel(startRow->Level + 1) : nullptr;
    // With no row for the old total, no following level, or the maximum already reached, there is
    // nothing to count. The panel shows its maximum state and still plays its opening tween.
    if (!startRow || startRow->Level >= maxLevel || !nextRow) {
        ShowAccountMax(startRow ? startRow->Level : maxLevel);
        if (const Shared<CTweenGroup> group = m_TweenGroupPlayer->Play("Account")) co_await group->WaitForCompletion();
        co_return;
    }
    const Row<CExpAccountTemplet> endRow = AccountRowOf(start + exp);
    // The number of levels gained sets only the length of the count; the levels themselves are
    // looked up as the count passes them.
    const int levels = endRow ? endRow->Level - startRow->Level : 0;

    // The count's state; the tween's callback owns it with the window.
    struct Count {
        // previous and next are the account totals at which the level begins and ends, and needed
        // is the distance between them. The four must change together.
        int level, previous, needed, next;
    };
    // For a level that runs from 900 to 1100, needed is 200. A start of 950 then shows 50 and a
    // gauge of 0.25.
    const Shared<Count> count = MakeShared<Count>(
        Count{startRow->Level, startRow->TotalExp, nextRow->TotalExp - startRow->TotalExp, nextRow->TotalExp});
    m_AccountLevelText->SetText(GetML("SYS_ACCOUNT") + " " + LevelText(count->level));
    m_AccountCurrentExpText->SetText(GetML(CSystemString::SYS_CURRENT_EXP, start - count->previous));
    m_AccountNextExpText->SetText(ExpLine(count->needed, 0));
    m_AccountExpGaugeSlider->SetValue(float(start - count->previous) / float(count->needed));
    if (const Shared<CTweenGroup> group = m_TweenGroupPlayer->Play("Account")) co_await group->WaitForCompletion();

    // Half a second for each level gained, and never less than half a second: three levels take
    // 1.5 s, a gain within one level 0.5 s.
    const float seconds = float(std::max(levels, 1)) * 0.5f;
    // The tween is started and not awaited, so this routine ends here and its caller moves on
    // while the numbers still run.
    CUtilUI::TweenInt(
        GetNode(), start, int64_t(start) + exp, seconds, Guard([this, count, start, maxLevel](int64_t value) {
            if (value >= count->next && count->level < maxLevel) {
                CExtension::SetActive(m_AccountLevelUpObj, true);
                CExtension::SetActive(m_AccountLevelUpGageObj, true);
                // One tick can pass several levels, so the level is looked up from the value
                // itself instead of being raised by one.
                const Row<CExpAccountTemplet> reached = AccountRowOf(int(value));
                const Row<CExpAccountTemplet> following = reached ? AccountLevel(reached->Level + 1) : nullptr;
                if (reached && reached->Level < maxLevel && following) {
                    count->level = reached->Level;
                    count->previous = reached->TotalExp;
                    count->next = following->TotalExp;
                    count->needed = following->TotalExp - reached->TotalExp;
                    m_AccountLevelText->SetText(LevelText(count->level));
                } else {
                    // Setting the level to the maximum shuts both this block and the update below
                    // for the remaining ticks, so the maximum texts stay in place.
                    count->level = maxLevel;
                    ShowAccountMax(maxLevel);
                }
            }
            // value and start are account totals. Taking previous off gives the progress within
            // the level, and taking start off gives the gain so far.
            if (count->level < maxLevel) ShowAccountState(value - count->previous, count->needed, value - start);
        }));
}

Routine CUIResultWindow::SetAdventureLicenseExpResult(int exp) {
    CExtension::SetActive(m_AccountRoot, true);
    CExtension::SetActive(m_AccountLevelUpObj, false);
    CExtension::SetActive(m_AccountLevelUpGageObj, false);
    CAdventureLicense& licence = CPlayer::AdventureLicense();
    // The old total, level and bounds must be read before Init further down replaces the licence's
    // data.
    const int old = licence.m_nEXP;
    const int base = licence.m_LevelTemplet ? licence.m_LevelTemplet->TotalExp : 0;
    const Row<CAdventureLevelTemplet> next =
        licence.m_LevelTemplet ? ChallengeTables::Instance().GetAdventureLevelTemplet(licence.m_LevelTemplet->ID + 1)
                               : nullptr;
    const int span = next ? next->TotalExp - base : -1;
    // Progress is counted from the start of the level. With a level from 300 to 500, an old total
    // of 450 and a gain of 100, span is 200, start 150 and end 250.
    const int start = old - base;
    const int end = start + exp;
    const int level = licence.m_nLevel;
    // Needs no null test: StartResultInfo calls this only after finding the licence data in the
    // same result.
    const Shared<CUIDungenResultData> result = m_ResDungeonComplete->CUIDungenResultData;
    // From here on the licence holds the new figures, and the later lookup of the level after next
    // reads m_LevelTemplet again. The animation itself works from the values saved above.
    licence.Init(*result->m_AdventureLicenseData);

    const auto show = [this](int shownLevel, int value, int spanOf) {
        m_AccountLevelText->SetText(LevelText(shownLevel));
        m_AccountCurrentExpText->SetText(GetML(CSystemString::SYS_CURRENT_EXP, value));
        // Past the last level there is no span to fill: it counts as -1, and the gauge reads empty.
        m_AccountExpGaugeSlider->SetValue(spanOf != 0 ? float(value) / float(spanOf) : 1);
    };
    show(level, start, span);
    if (const Shared<CTweenGroup> group = m_TweenGroupPlayer->Play("Account")) co_await group->WaitForCompletion();

    // Starts two tweens of equal length, one for the gauge and one for the gain text, and returns
    // a flag that the first one sets at its end. gainedBefore lets the gain carry on from an
    // earlier part instead of starting again at 0.
    const auto count = [this, show](int shownLevel, int from, int to, int spanOf, int gainedBefore) {
        const Shared<bool> done = MakeShared<bool>(false);
        CUtilUI::TweenInt(GetNode(), from, to, 0.5f,
                          Guard([show, shownLevel, spanOf](int64_t value) { show(shownLevel, int(value), spanOf); }))
            .OnComplete([done] { *done = true; });
        CUtilUI::TweenInt(GetNode(), 0, to - from, 0.5f, Guard([this, spanOf, gainedBefore](int64_t gain) {
                              m_AccountNextExpText->SetText(ExpLine(spanOf, gainedBefore + gain));
                          }));
        return done;
    };

    // The gain stays within the level, or there is no next level. Reaching span exactly is not
    // included and counts as a level gained.
    if (!next || end < span) {
        const Shared<bool> done = count(level, start, end, span, 0);
        co_await Until([done] { return *done; });
        // Sets the final figures outright once the count is done, so that the panel ends on them.
        show(level, end, span);
        co_return;
    }
    // The first part fills the old level to its end: in the example from 150 to 200, a gain of 50.
    const Shared<bool> done = count(level, start, span, span, 0);
    co_await Until([done] { return *done; });
    const int gained = span - start;
    const Row<CAdventureLevelTemplet> after =
        licence.m_LevelTemplet ? ChallengeTables::Instance().GetAdventureLevelTemplet(licence.m_LevelTemplet->ID + 1)
                               : nullptr;
    if (!after) {
        show(level, end, span);
        co_return;
    }
    // The level-up window stands between the two parts, and the count in the new level waits until
    // it is done.
    co_await CUIManager::Instance().GetUI<CUIAdventureLicenseLevelUpWindow>()->Open();
    const int newLevel = next->AdventureLevel;
    const int newSpan = after->TotalExp - next->TotalExp;
    // The gain ended exactly on the border, so the new level begins at 0 and no second count is
    // needed.
    if (span == end) {
        show(newLevel, 0, newSpan);
        co_return;
    }
    // What is left over for the new level: 450 plus 100 less 500 is 50. The gauge runs from 0 to
    // 50 while the gain text goes on from 50 to 100.
    const int rest = old + exp - next->TotalExp;
    const Shared<bool> restDone = count(newLevel, 0, rest, newSpan, gained);
    co_await Until([restDone] { return *restDone; });
    show(newLevel, rest, newSpan);
}

Routine CUIResultWindow::ShowPopups() {
    const Shared<CUIDungenResultData> result =
        m_ResDungeonComplete ? m_ResDungeonComplete->CUIDungenResultData : nullptr;
    if (result && result->m_nAddPlayerLevel > 0) {
        co_await CUIManager::Instance().GetUI<CUILevelUpResult>()->Open(result->m_nAddPlayerLevel,
                                                                        CRepeatBattleManager::IsRepeatBattle);
    }

    const auto condition =
        m_DungeonTemplet ? RecruitTables::Instance().GetRecruitConditionDungeonData(m_DungeonTemplet->ID) : nullptr;
    // A clear count of 1 means this was the first clear, so the newly recruitable characters are
    // announced once and not on later runs.
    if (condition && m_CurrentDungeonData && m_CurrentDungeonData->ClearCount == 1) {
        RewardInfoList lines;
        std::string names;
        for (const int id : RecruitTables::Instance().GetRecruitConditionCharList(condition->ConditionLevel)) {
            const auto line = MakeShared<CUIRewardInfo>();
            line->m_eType = UI_REWARD_ITEM_TYPE::UIT_RECRUIT_CHARACTER;
            line->m_nItemID = id;
            line->m_nValue = 1;
            lines.push_back(line);
            // A character without a templet keeps its line in the popup and is only left out of
            // the list of names.
            if (const auto character = CharacterTables::Instance().GetCharacterTemplet(id)) {
                if (!names.empty()) names += ",";
                names += GetML(character->NameIDSymbol);
            }
        }
        if (!lines.empty())
            co_await CUIManager::Instance()
                .OpenReward(lines, true)
                ->SetTitleMessage(GetML("SYS_RECRUIT_CONDITION_OPEN_TITLE"),
                                  GetML("SYS_RECRUIT_CONDITION_OPEN_DESC", names))
                ->RewardResult();
    }

    // Lowered after the popups above have been waited for and before the checks for newly opened
    // content.
    CTutorialManager::Instance().IsWait = false;
    CDungeonDataManager::ResultCheckNewSideStoryOpen();
    CPveRemainsDataManager::Instance().ResultCheckNewAreaOpen();
    CPVPManager::Instance().ResultCheckNewArenaOpen();
    // A repeat run has no player at the button, so the press is made here, by the same route as a
    // real one.
    if (CRepeatBattleManager::IsRepeatBattle) OnBtnNextReward();
}

Routine CUIResultWindow::CheckTowerMaxLevel() {
    if (!m_DungeonTemplet || m_DungeonTemplet->DungeonMode != DM_TOWER || !m_CurrentDungeonData) co_return;
    // Goes on only when the level just played is the tower's highest; together with the clear
    // count below, that limits the summons to the first clear of the top level.
    if (CDungeonDataManager::GetPveMaxLevel(DM_TOWER, 0) != m_CurrentDungeonData->PveGroupLevel) co_return;
    const auto condition = RecruitTables::Instance().GetRecruitConditionDungeonData(m_DungeonTemplet->ID);
    if (!condition || m_CurrentDungeonData->ClearCount != 1) co_return;
    for (const int id : RecruitTables::Instance().GetRecruitConditionCharList(condition->ConditionLevel)) {
        // Characters the player already owns are passed over, so only missing ones are summoned.
        if (CPlayer::CharacterInventory().GetCharacterByID(id)) continue;
        const auto templet = CharacterTables::Instance().GetCharacterTemplet(id);
        // Asks for the row of the character's basic star, whose MaterialCount is the number of
        // pieces required. If that is 50, a player with 49 is passed over and one with 50 goes on.
        const auto transcendence =
            templet ? GrowthTables::Instance().GetCharacterTranscendent(templet->BasicStar, templet->BasicStar, id)
                    : nullptr;
        if (!transcendence || CPlayer::CharacterInventory().GetPieceCount(id) < transcendence->MaterialCount) continue;
        co_await WaitRealSeconds(0.5f);
        CWebREQ_CharacterSummon summon;
        summon.CharID = id;
        // Summons go out one at a time, each with its answer and popups finished before the next
        // character is looked at.
        const auto answer = co_await CNetwork::Request(summon);
        // A summon that is refused has been told by the connection; the step goes on without the character.
        if (!answer || !answer->Character) continue;
        const int64_t uid = answer->Character->CharUID;
        // The directing is optional: without its window the reward popup still opens.
        if (const auto directing = CUIManager::Instance().GetUI<CUIRecruitDirecting>())
            co_await directing->Open(uid, true);
        CTutorialManager::Instance().IsWait = false;
        co_await CUIManager::Instance()
            .OpenReward({CUIRewardInfo::OfCharacter(uid)}, true)
            ->SetTitleMessage(CSystemString::SYS_REWARD_CHARACTER, CSystemString::SYS_REWARD_CHARACTER_DESC)
            ->RewardResult();
    }
}

// Stands between the button and Run. When a deck could be saved, the question takes over and Run
// is called only on a no; in the other cases it is called at once.
void CUIResultWindow::OnBtnNextReward() {
    const DUNGEON_MODE mode = m_CurrentDungeonData ? m_CurrentDungeonData->DungeonMode : DM_NORMAL;
    const std::string name = m_DungeonTemplet ? GetML(m_DungeonTemplet->NameIDSymbol) : "";
    if (m_CurrentDungeonData && mode == DM_IRREGULAR_CHASE && CheckChaseSaveDeckNoti()) {
        CUIMessageBox::QuestionMessage(GetML("SYS_GUIDE_PVP_07_NAME"), GetML("SYS_CHASE_TEAM_RECORD_SAVE_ASK", name))
            ->SetYes(GetML("SYS_GUILD_RAID_TEAM_RECORD_SAVE_BTN"))
            ->SetNo(GetNetML("SYS_EXIT"))
            ->SetButton(Guard([this](bool yes) { yes ? OnBtnChaseBattleRecord() : Run(); }));
        return;
    }
    // The same question for the guild raid, with the selected boss's grade put into its name; a
    // missing boss gives grade 0.
    if (m_CurrentDungeonData && IsAnyOf(mode, DM_GUILD_RAID_SUB_BOSS, DM_GUILD_RAID_MAIN_BOSS) &&
        CheckGuildRaidSaveDeckNoti()) {
        const Shared<CGuildRaidInfo>& raid = CPlayer::Guild().m_RaidInfo;
        const int grade = raid && raid->m_SelectBoss ? raid->m_SelectBoss->Grade : 0;
        const std::string bossName = Format(GetML(name), grade);
        CUIMessageBox::QuestionMessage(GetML("SYS_GUIDE_PVP_07_NAME"),
                                       GetML("SYS_GUILD_RAID_TEAM_RECORD_SAVE_ASK", bossName))
            ->SetYes(GetML("SYS_GUILD_RAID_TEAM_RECORD_SAVE_BTN"))
            ->SetNo(GetNetML("SYS_EXIT"))
            ->SetButton(Guard([this](bool yes) { yes ? OnBtnGuildRaidBattleRecord() : Run(); }));
        return;
    }
    Run();
}

// True only for a chase in which the player dealt damage and has no current chase deck saved.
bool CUIResultWindow::CheckChaseSaveDeckNoti() const {
    if (!m_CurrentDungeonData || m_CurrentDungeonData->DungeonMode != DM_IRREGULAR_CHASE) return false;
    const Handle<CIrregularData> irregular = CDataManager::IrregularData();
    return irregular && irregular->m_BossTotalDamage > 0 && !irregular->GetCurrentChaseDeck();
}

bool CUIResultWindow::CheckGuildRaidSaveDeckNoti() const {
    // An exercise battle never asks for its deck to be saved.
    if (CPlayer::IsExerciseDungeon || !m_CurrentDungeonData ||
        !IsAnyOf(m_CurrentDungeonData->DungeonMode, DM_GUILD_RAID_SUB_BOSS, DM_GUILD_RAID_MAIN_BOSS))
        return false;
    const Shared<CGuildRaidInfo>& raid = CPlayer::Guild().m_RaidInfo;
    // No list, or an empty one, means that no deck is saved yet, so the question is due.
    if (!raid || !raid->m_RaidSaveDeckDataList || raid->m_RaidSaveDeckDataList->empty()) return true;
    const GuildRaidBossType group =
        raid->m_SelectGradeTemplet ? raid->m_SelectGradeTemplet->GroupID : GuildRaidBossType{};
    // Decks are matched by boss group and not by grade: one saved at another grade of the same
    // group is enough to skip the question. A saved deck whose grade has no row counts as no
    // match.
    return std::ranges::none_of(*raid->m_RaidSaveDeckDataList, [&](const WSGuildRaidSaveDeckData& saved) {
        const auto grade = GuildTables::Instance().GetGuildRaidGradeTemplet(saved.GuildRaidGradeID);
        return grade && grade->GroupID == group;
    });
}

// Called without arguments, this decides where the window goes next. The call with a routine, used
// throughout the window, starts a coroutine.
void CUIResultWindow::Run() {
    if (m_IsDirectExit) {
        OnBtnExit();
        return;
    }
    // The info page is hidden before the reward page is shown, so the two do not overlap.
    CExtension::SetActive(m_ResultInfoRoot, false);
    Run(CoShowResult());
}

Routine CUIResultWindow::CoShowResult() {
    if (m_GuideQuestGroup) m_GuideQuestGroup->HideAll();
    m_ResultReward->GetNode()->SetActive(true);
    PlaceAutoContinue(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Enter_ResultWindow_02");
    CTutorialManager::Instance().IsWait = true;
    CUIManager::Instance().Interactable(false);
    // The rewards are saved before the reveal begins, and only in a repeat run that has an answer
    // from the server.
    if (CRepeatBattleManager::IsRepeatBattle && m_ResDungeonComplete)
        SaveRepeatBattleReward(m_ResDungeonComplete->RewardInfos);
    // The page's reveal takes the input; it is given back however the reveal ends.
    struct Unblock {
        // The destructor gives the input back, so it runs at the normal end of the block, on an
        // exception and when the coroutine is destroyed.
        ~Unblock() { CUIManager::Instance().Interactable(true); }
    };
    {
        // The inner block ends the object's life right after the reveal. Without it the input
        // would stay blocked through the popups below, which wait for the player.
        const Unblock unblock;
        co_await m_ResultReward->CoResultReward(m_ResDungeonComplete);
    }
    // The popups come strictly one after another. Characters that are growth rewards are left out
    // of the first and shown by the second.
    co_await NewCharacterPopup();
    co_await CharacterGrowthRewardPopup();
    co_await FreindPointPopup();
    RefreshGuideQuestGroup();
    CTutorialManager::Instance().IsWait = false;
    co_await CheckContentOpenPopup();
    // A tutorial that this result starts takes the player over, so a repeat run ends with it.
    if (m_DungeonTemplet && CTutorialManager::Instance().CheckStartIndependentDungeonResult(
                                m_DungeonTemplet->DungeonMode, m_DungeonTemplet->ID))
        CRepeatBattleManager::IsRepeatBattle = false;
    // Read after the tutorial check, which may just have switched the repeat run off.
    if (CRepeatBattleManager::IsRepeatBattle) CheckRepeatBattle(true);
}

// A line belongs to a growth reward when it is a first reward and the list holds a CRE_GROWTH
// entry for the same character. A CRE_ASSET entry does not match here; CharacterGrowthRewardPopup
// handles that kind through the result's own type.
bool CUIResultWindow::IsCharacterGrowthReward(const CUIRewardInfo& line,
                                              const std::vector<WSRewardCharacterGrowthData>& growth) {
    if (line.m_eRewardType != REWARD_TYPE::RT_FIRST) return false;
    return std::ranges::any_of(growth, [&](const WSRewardCharacterGrowthData& entry) {
        return entry.RewardType == CHARACTER_EXPANSION_REWARD_TYPE::CRE_GROWTH && entry.CharID == line.m_nItemID;
    });
}

Routine CUIResultWindow::NewCharacterPopup() {
    const std::vector<WSRewardCharacterGrowthData>* growth = GetCharacterGrowthRewardResultList();
    RewardInfoList characters;
    // Without a growth list every character line is kept; with one, its characters are left for
    // the next popup.
    for (const auto& line : m_CUIRewardInfoList)
        if (line && line->m_eType == UI_REWARD_ITEM_TYPE::UIT_CHARACTER &&
            !(growth && IsCharacterGrowthReward(*line, *growth)))
            characters.push_back(line);
    if (characters.empty()) co_return;
    std::vector<int64_t> uids;
    for (const auto& line : characters) uids.push_back(line->m_nCharacterUID);
    // All the new characters go into a single directing, and one reward popup for the same lines
    // follows it.
    if (const auto directing = CUIManager::Instance().GetUI<CUIRecruitDirecting>())
        co_await directing->Open(uids, false);
    CTutorialManager::Instance().IsWait = false;
    co_await CUIManager::Instance()
        .OpenReward(characters, true)
        ->SetTitleMessage(CSystemString::SYS_REWARD_CHARACTER, CSystemString::SYS_REWARD_CHARACTER_DESC)
        ->RewardResult();
}

Routine CUIResultWindow::CharacterGrowthRewardPopup() {
    const std::vector<WSRewardCharacterGrowthData>* growth = GetCharacterGrowthRewardResultList();
    RewardInfoList grown;
    if (growth)
        for (const auto& line : m_CUIRewardInfoList)
            if (line && IsCharacterGrowthReward(*line, *growth)) grown.push_back(line);
    if (!grown.empty())
        co_await CUIManager::Instance()
            .OpenReward(grown, true)
            ->SetTitleMessage(CSystemString::SYS_RECEIVED_REWARD, GetML("SYS_REWARD_CHARACTER_GROWTH_DESC"))
            ->RewardResult();
    const Shared<CUIDungenResultData> result =
        m_ResDungeonComplete ? m_ResDungeonComplete->CUIDungenResultData : nullptr;
    // In the CRE_ASSET case the first rewards get a popup of their own with a different
    // description, whether or not the one above was shown.
    if (!result || result->m_eCharacterGrowthRewardResultType != CHARACTER_EXPANSION_REWARD_TYPE::CRE_ASSET) co_return;
    RewardInfoList first;
    for (const auto& line : m_CUIRewardInfoList)
        if (line && line->m_eRewardType == REWARD_TYPE::RT_FIRST) first.push_back(line);
    if (!first.empty())
        co_await CUIManager::Instance()
            .OpenReward(first, true)
            ->SetTitleMessage(CSystemString::SYS_RECEIVED_REWARD, GetML("SYS_REWARD_CHARACTER_GROWTH_ALTERNATIVE_DESC"))
            ->RewardResult();
}

Routine CUIResultWindow::FreindPointPopup() {
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    const int64_t supporter = deck ? deck->SupporterUserUID : 0;
    // Covers both a missing deck and a deck without a supporter, since each gives a value below 1.
    if (supporter < 1) co_return;
    CFriends& friends = CPlayer::Friends();
    Shared<CFriendData> entry = friends.GetFriendDataAnywhere(supporter);
    if (!entry) {
        // The server is asked only when the supporter is not known locally. The entry is then
        // looked up again, because the request's own result is not used here.
        co_await friends.SearchFriendRequest(supporter);
        entry = friends.GetFriendDataAnywhere(supporter);
    }
    if (!entry) {
        CDebug::Log(Format("Not found friend : {0}", supporter));
        co_return;
    }
    // Only a recommended supporter leads to the offer to add a friend; the other kinds end here
    // without a popup.
    if (entry->FriendType != FRIEND_TYPE::RECOMMEND) co_return;
    if (const auto popup = CUIManager::Instance().GetUI<CUIFriendAddPopUp>()) co_await popup->Open(supporter);
}

void CUIResultWindow::RefreshGuideQuestGroup() {
    // CoShowResult has already hidden the banner, so returning here leaves it hidden for these
    // dungeons.
    if (!m_CurrentDungeonData || m_CurrentDungeonData->DungeonID == 0 ||
        m_CurrentDungeonData->DungeonMode == DM_ZIVODO_DUNGEON)
        return;
    if (m_GuideQuestGroup) m_GuideQuestGroup->SetByDungeon(m_DungeonTemplet);
}

Routine CUIResultWindow::CheckContentOpenPopup() {
    if (!m_DungeonTemplet) co_return;
    const auto rows =
        CUIContentManager::IsOpenPopupTemplets(OPEN_CONTENT_CONDITION::DUNGEON_CLAER, m_DungeonTemplet->ID);
    for (const Row<CContentLockTemplet> row : rows) {
        // Declared inside the loop so that the answer for one row cannot carry over to the next.
        bool changed = false;
        // A popup needs both: the content is unlocked, and the call reported a change. Content
        // that was open before is passed over.
        if (!CUIContentManager::IsUnLock(row->ContentType, changed) || !changed) continue;
        // A repeat run first shows its collected rewards with the reason it ended, and the content
        // popup waits for that.
        if (CRepeatBattleManager::IsRepeatBattle) {
            m_RepeatRewardInfoString = GetML("SYS_AUTO_BATTLE_END_04");
            co_await SetRepeatBattleEndReward();
        }
        ContentPopupOpen = true;
        const bool go = co_await CUIManager::Instance().GetUI<CUIContentOpenPopup>()->Open(row);
        // Declining moves on to the next row, so several contents opened by one clear are offered
        // in turn.
        if (!go) continue;
        if (row->ShortcutMenu == MENU_STATE::SIDESTORY) CPlayer::CurrentSideStoryID = 0;
        OnBtnContentExit(row->ShortcutMenu);
        // A real destination ends the routine, because the window is being left. A row with the
        // default menu state lets the remaining rows be shown.
        if (row->ShortcutMenu != MENU_STATE{}) co_return;
    }
}
