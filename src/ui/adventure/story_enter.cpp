/*
 * Shows the entry screen for the two story lines and leads into the chosen one. Each opening reads
 * the unlock state, the player's progress and the notice marks afresh, and writes them to the
 * labels and objects. Two stored preferences, kept per user, make the first main visit show a
 * special text and the first visit with the origin story open play an unlock animation. That
 * animation is a coroutine which locks all windows while it runs, so closing has to release the
 * lock if it was cut short.
 */
#include "ui/adventure/story_enter.h"

#include "assets/sound_manager.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/io/preferences.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/adventure/story_window.h"
#include "ui/framework/ui_manager.h"

namespace {

// The user id is part of the key, so accounts that share a device each get their own first visit.
std::string MainStoryKey() { return Format("{0}_{1}", CUIStoryEnter::MAIN_STORY_OPEN_PREF_KEY, CPlayer::UserUID()); }
std::string OriginStoryKey() { return Format("ORIGIN_STORY_OPEN_{0}", CPlayer::UserUID()); }

}  // namespace

TextHash CUIStoryEnter::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_STORY_MAIN"); }

void CUIStoryEnter::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

bool CUIStoryEnter::IsOpenOriginStory() { return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::ORIGIN_STORY); }

// A key that was never written reads as 0 and so counts as a first visit.
bool CUIStoryEnter::IsFirstMainStoryEnter() { return Preferences().GetInt(MainStoryKey(), 0) == 0; }

void CUIStoryEnter::SetMainStoryEnterChecked() {
    Preferences().SetInt(MainStoryKey(), 1);
    Preferences().Save();
}

std::string CUIStoryEnter::GetCurrentStoryStageText(STORY_TYPE story) {
    int dungeonID = CPlayer::GetStoryDungeonID(story);
    // An id below 1 means no stage. The remembered stage comes first and the last playable one is
    // asked for only when there is none.
    if (dungeonID < 1) dungeonID = CDungeonDataManager::GetLastPlayableStoryDungeonID(story);
    if (dungeonID < 1) return {};
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    return dungeon ? dungeon->SeasonFullName() : std::string();
}

void CUIStoryEnter::OnOpen() {
    const bool originOpen = IsOpenOriginStory();
    // The lock object and the main text are required fields and are used directly, while the
    // optional ones go through the CExtension helpers.
    m_OriginLockObject->SetActive(!originOpen);
    CExtension::SetActive(m_OriginUnlockEffect, false);
    CExtension::SetActive(m_OriginOpenEffect, false);
    if (originOpen && Preferences().GetInt(OriginStoryKey(), 0) == 0) {
        // The mark is saved before the animation starts, so leaving halfway does not make it play
        // again on the next visit.
        Preferences().SetInt(OriginStoryKey(), 1);
        Preferences().Save();
        Run(CoOriginStoryOpen());
    }

    if (!IsFirstMainStoryEnter()) {
        m_MainStoryText->SetText(GetCurrentStoryStageText(STORY_TYPE::MAIN));
    } else {
        // Marking the visit here makes the special text appear once; from the next opening on, the
        // current stage is shown.
        SetMainStoryEnterChecked();
        m_MainStoryText->SetText(GetML("SYS_STORY_OPEN"));
    }
    CExtension::SetText(m_OriginStoryText, originOpen
                                               ? GetCurrentStoryStageText(STORY_TYPE::ORIGIN)
                                               : CUIContentManager::GetLockText(CONTENT_LOCK_TYPE::ORIGIN_STORY));

    using enum MISSION_CATEGORY_SUB_TYPE;
    const CMissionManager& missions = CMissionManager::Instance();
    CExtension::SetActive(m_MainGuideQuestObject,
                          missions.IsGuideQuestMenuState(MENU_STATE::MAIN_STORY, STORY) ||
                              missions.IsGuideQuestMenuState(MENU_STATE::MAIN_STORY, STORY_HARD));
    CExtension::SetActive(m_OriginGuideQuestObject,
                          missions.IsGuideQuestMenuState(MENU_STATE::ORIGIN_STORY, ORIGIN) ||
                              missions.IsGuideQuestMenuState(MENU_STATE::ORIGIN_STORY, ORIGIN_HARD));
    CExtension::SetActive(m_MainHotTimeObject, CPlayer::IsHotTime(MENU_STATE::MAIN_STORY));
    CExtension::SetActive(m_OriginHotTimeObject, CPlayer::IsHotTime(MENU_STATE::ORIGIN_STORY));
    CExtension::SetActive(m_MainRedDot, CPlayer::IsNotice(MENU_STATE::MAIN_STORY, 0));
    CExtension::SetActive(m_OriginRedDot, CPlayer::IsNotice(MENU_STATE::ORIGIN_STORY, 0));
}

// Plays the unlock in timed steps: 0.1 seconds of lock, 0.65 of the unlock effect, then the
// picture fills over m_ProgressTime. With the default 2.5 that makes about 3.25 seconds. The flag
// and the window lock are set together and cleared together, and OnClose relies on that.
Routine CUIStoryEnter::CoOriginStoryOpen() {
    m_IsOriginStoryOpenAnimating = true;
    CUIManager::Instance().LockWindows(true);
    // OnOpen has just hidden the lock because the story is open, so it is put back to be seen
    // breaking.
    m_OriginLockObject->SetActive(true);
    CExtension::SetActive(m_OriginUnlockEffect, false);
    CExtension::SetActive(m_OriginOpenEffect, false);
    // The picture of the origin side is revealed by its fill, as the lock burns away.
    if (m_OriginStoryImage) {
        m_OriginStoryImage->SetEnabled(true);
        m_OriginStoryImage->SetFillMethod(FillMethod::Vertical);
        // A fill of 0 hides the picture until the tween raises it to 1.
        m_OriginStoryImage->SetFillAmount(0);
    }
    co_await WaitSeconds(0.1f);

    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Area_Open");
    CExtension::SetActive(m_OriginUnlockEffect, true);
    m_OriginLockObject->SetActive(false);
    co_await WaitSeconds(0.65f);

    CExtension::SetActive(m_OriginOpenEffect, true);
    if (const Handle<Image> image = m_OriginStoryImage) {
        co_await Tweens::Value(image, 0, 1, m_ProgressTime, [image](float t) {
            image->SetFillAmount(t);
        }).SetEase(Ease::InSine);
        // Turning the fill off returns the image to plain drawing once it is fully revealed.
        image->SetFillMethod(FillMethod::None);
    } else {
        // Without a picture the same time is waited, so the message and the unlock keep their
        // timing.
        co_await WaitSeconds(m_ProgressTime);
    }

    CUIManager::Instance().SimpleMessage(GetML("SYS_ORIGIN_STORY_OPEN"), 2);
    CExtension::SetActive(m_OriginUnlockEffect, false);
    CUIManager::Instance().LockWindows(false);
    m_IsOriginStoryOpenAnimating = false;
}

void CUIStoryEnter::OpenStory(STORY_TYPE story) {
    CUIManager::Instance().GetUI<CUIStory>()->Open(story, 0);
    Close();
}

void CUIStoryEnter::OnClickMainStory() { OpenStory(STORY_TYPE::MAIN); }

void CUIStoryEnter::OnClickOriginStory() {
    if (!IsOpenOriginStory()) return CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::ORIGIN_STORY);
    OpenStory(STORY_TYPE::ORIGIN);
}

void CUIStoryEnter::OnClose() {
    // The flag is still set only if the coroutine did not reach its end. Its window lock is then
    // released here, or the other windows would stay locked; after a full run the flag is clear
    // and nothing is released twice.
    if (m_IsOriginStoryOpenAnimating) {
        CUIManager::Instance().LockWindows(false);
        m_IsOriginStoryOpenAnimating = false;
    }
    // A reveal that was cut short would otherwise leave the picture partly filled.
    if (m_OriginStoryImage) m_OriginStoryImage->SetFillMethod(FillMethod::None);
    CExtension::SetActive(m_OriginUnlockEffect, false);
    CExtension::SetActive(m_OriginOpenEffect, false);
}
