/*
 * Starts the tutorials that stand outside the main chain when their event comes.
 * FillIndependentMaps sorts the story table's independent rows into lookup maps keyed by window,
 * menu, dungeon, mode or area, and the check methods look their event up there. A match goes to
 * StartIndependent, which may park the running step in TempTutorialStep, makes the new step
 * current and builds its actions. The maps must be filled before a check can find anything. The
 * monad gate and custom starts pass the maps by: they set the current step themselves and call
 * CheckStart.
 */
#include "base/format.h"
#include "base/type_info.h"
#include "data/dungeons/story_records.h"
#include "data/dungeons/story_tables.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window.h"

#include <algorithm>

namespace {

/// Whether a window is built right on the window class, and not on another window. The popup form of the window class
/// counts as the window class itself: it only adds the popup's tweens.
bool IsDirectWindow(const TypeInfo& type) {
    return std::ranges::any_of(type.DirectBases(), [](const BaseClass& base) {
        return base.Type == &TypeOf<CUIWindow>() || base.Type == &TypeOf<PopupWindow>();
    });
}

/// The window class that a row names, or empty when it names none (which is logged) or no window of its own.
std::string WindowClassOf(const CTutorialTemplet& row) {
    const TypeInfo* type = FindClass(row.IndependentValue);
    if (!type) {
        CDebug::LogError(
            Format("The tutorial {0} names the window {1}, and there is no such class", row.ID, row.IndependentValue));
        return {};
    }
    // A class built on some other window yields the empty name, so FillIndependentMaps gives its
    // row no entry.
    if (!IsDirectWindow(*type)) return {};
    // The registered name is returned rather than the row's text, because
    // CheckStartIndependentWindow looks the map up by the name of the type it finds.
    return std::string(type->Name);
}
}  // namespace

void CTutorialManager::FillIndependentMaps() {
    using enum TUTORIAL_START_TRIGGER;
    // Every map starts afresh: another account may sign in after a restart, and its progress is its own.
    m_dicIndependentWindow.clear();
    m_dicIndependentMenu.clear();
    m_dicIndependentDungeonResult.clear();
    m_dicIndependDungeonMode.clear();
    m_dicIndependDungeonModeType.clear();
    m_dicIndependentEtc.clear();
    m_dicIndependentAreaOpenPopup.clear();
    m_dicIndependentBossBreak.clear();
    m_dicIndependentMonadGateLevel.clear();
    // try_emplace keeps the first row for a key, so the table's order decides between rows that
    // share one: rows 501 and 502 on the same trigger value leave 501 in the map.
    for (const Row<CTutorialTemplet> row : StoryTables::Instance().GetIndependentTutorialTemplet()) {
        if (!row->Independent || row->StartType == TUTORIAL_START_TYPE::TST_CONTINUE) continue;
        // Rows of this type are sorted by the mode and start triggers and then leave the loop
        // body, so one with some other trigger lands in no map.
        if (row->StartType == TUTORIAL_START_TYPE::TST_DUNGEON) {
            if (row->StartTrigger == TST_DUNGEON_MODE)
                m_dicIndependDungeonModeType.try_emplace(row->TriggerValue, row->ID);
            if (row->StartTrigger == TST_DUNGEON_START)
                m_dicIndependDungeonMode.try_emplace(row->TriggerValue, row->ID);
            continue;
        }
        switch (row->StartTrigger) {
            case TST_ENTER_WINDOW:
                if (const std::string window = WindowClassOf(*row); !window.empty()) {
                    m_dicIndependentWindow.try_emplace(window, row->ID);
                }
                break;
            case TST_ENTER_CONTENT: m_dicIndependentMenu.try_emplace(MENU_STATE(row->TriggerValue), row->ID); break;
            // A mode can hold several tutorials, one per dungeon, hence a list. The parse comes
            // before operator[], so a text that is no mode leaves no empty list behind.
            case TST_DUNGEON_RESULT: {
                const std::optional<DUNGEON_MODE> mode = ParseEnum<DUNGEON_MODE>(row->IndependentValue);
                if (!mode) break;
                auto& list = m_dicIndependentDungeonResult[*mode];
                if (std::ranges::count(list, row->ID, &CTutorialIndependentDungeonResult::TutorialId) == 0) {
                    list.emplace_back(row->TriggerValue, row->ID);
                }
                break;
            }
            case TST_DUNGEON_MODE: m_dicIndependDungeonModeType.try_emplace(row->TriggerValue, row->ID); break;
            case TST_ENTER_SIMULATION: m_dicIndependentEtc.try_emplace(row->TriggerValue, row->ID); break;
            case TST_ENTER_WORLDMAP: m_dicIndependentAreaOpenPopup.try_emplace(row->TriggerValue, row->ID); break;
            case TST_BOSS_ENTER_BREK: m_dicIndependentBossBreak.try_emplace(row->TriggerValue, row->ID); break;
            case TST_MONAD_GATE_LEVEL: m_dicIndependentMonadGateLevel.try_emplace(row->TriggerValue, row->ID); break;
            default: break;
        }
    }
}

// Makes the given step current and opens its first action. With main step 12 running, starting 305
// puts 12 in TempTutorialStep, and SetClearStep(305) later brings 12 back. The result tells
// whether the overlay opened.
bool CTutorialManager::StartIndependent(int step, bool record) {
    // The starts that do not record would otherwise hand the chain back to whatever an earlier start kept, or to
    // no step at all; interrupting a main-chain step always keeps that step.
    const Row<CTutorialTemplet> current = StoryTables::Instance().GetTutorialTemplet(CurrentTutorialStep);
    if (record || (CurrentTutorialStep != 0 && current && !current->Independent))
        TempTutorialStep = CurrentTutorialStep;
    CurrentTutorialStep = step;
    return CreateActionList();
}

void CTutorialManager::CheckStartIndependentWindow(std::string_view windowName) {
    const TypeInfo* type = FindClass(windowName);
    if (!type) return;
    const std::string key(type->Name);
    const int* step = m_dicIndependentWindow.Find(key);
    if (!step) return;
    // A cleared step gives up its entry here, and later openings of the window stop at the lookup
    // above.
    if (IsClearStep(*step)) {
        m_dicIndependentWindow.erase(key);
        return;
    }
    StartIndependent(*step, true);
}

bool CTutorialManager::CheckStartIndependentMenu(MENU_STATE menu) {
    const int* step = m_dicIndependentMenu.Find(menu);
    if (!step) return false;
    if (IsClearStep(*step)) {
        m_dicIndependentMenu.erase(menu);
        return false;
    }
    // Starting the current step again would record it as its own return point, so finishing it
    // would lead straight back to it.
    if (*step == CurrentTutorialStep) return false;
    return StartIndependent(*step, true);
}

bool CTutorialManager::CheckStartIndependentDungeonResult(DUNGEON_MODE mode, int dungeon) {
    auto* list = m_dicIndependentDungeonResult.Find(mode);
    if (!list) return false;
    const auto found = std::ranges::find(*list, dungeon, &CTutorialIndependentDungeonResult::DungeonId);
    if (found == list->end()) return false;
    // The id is copied out because erase_if below invalidates the iterator.
    const int step = found->TutorialId;
    if (IsClearStep(step)) {
        std::erase_if(*list,
                      [step](const CTutorialIndependentDungeonResult& entry) { return entry.TutorialId == step; });
        if (list->empty()) m_dicIndependentDungeonResult.erase(mode);
        return false;
    }
    if (step == CurrentTutorialStep) return false;
    return StartIndependent(step, true);
}

bool CTutorialManager::CheckStartIndependentEtcMode(int dungeon) {
    const int* step = m_dicIndependentEtc.Find(dungeon);
    if (!step) return false;
    if (IsClearStep(*step)) {
        m_dicIndependentEtc.erase(dungeon);
        return false;
    }
    if (*step == CurrentTutorialStep) return false;
    return StartIndependent(*step, true);
}

// With skipCompleted false a cleared step plays again, so its entry stays in the map. Passing
// false for record leaves an earlier return point alone unless a main-chain step is being
// interrupted.
bool CTutorialManager::CheckStartIndependentDungeonMode(int dungeon, bool skipCompleted) {
    const int* step = m_dicIndependDungeonMode.Find(dungeon);
    if (!step || (skipCompleted && IsClearStep(*step))) return false;
    return StartIndependent(*step, false);
}

bool CTutorialManager::CheckStartIndependentDungeonModeType(int mode, bool skipCompleted) {
    const int* step = m_dicIndependDungeonModeType.Find(mode);
    if (!step || (skipCompleted && IsClearStep(*step))) return false;
    return StartIndependent(*step, false);
}

// The complete list is not asked here: a match starts the tutorial even if it was cleared before.
bool CTutorialManager::CheckStartIndependentAreaOpenPopUp(int area) {
    const int* step = m_dicIndependentAreaOpenPopup.Find(area);
    return step && StartIndependent(*step, false);
}

bool CTutorialManager::CheckStartIndependentBossBreak(int dungeon) {
    const int* step = m_dicIndependentBossBreak.Find(dungeon);
    return step && StartIndependent(*step, false);
}

// A window without an entry counts as clear, since CheckStartIndependentWindow erases the entries
// of cleared steps. The name is looked up as given, so it must be the class name under which the
// map was filled.
bool CTutorialManager::IsClearIndenpendentWindow(std::string_view windowClass) const {
    const int* step = m_dicIndependentWindow.Find(std::string(windowClass));
    return !step || IsClearStep(*step);
}

bool CTutorialManager::IsClearIndependentMenu(MENU_STATE menu) const {
    const int* step = m_dicIndependentMenu.Find(menu);
    return !step || IsClearStep(*step);
}

// Starts the first step in table order that is uncleared and whose level the grade has reached.
// With grade 5 and rows at 3 (cleared), 5 and 7, the row at 5 starts.
bool CTutorialManager::CheckMonadGateGradeLevel() {
    const Handle<CMonadGateData> monad = CDataManager::MonadGateData();
    if (!monad) return false;
    const int grade = monad->GetGrade();
    for (const Row<CTutorialTemplet> row :
         StoryTables::Instance().GetTutorialTemplet(TUTORIAL_START_TRIGGER::TST_MONAD_GATE_LEVEL)) {
        if (IsClearStep(row->ID) || row->TriggerValue > grade) continue;
        CurrentTutorialStep = row->ID;
        CheckStart();
        return true;
    }
    return false;
}

// CheckStart reads CurrentTutorialStep, so it is set first. Step 0 or a cleared step leaves the
// running one untouched.
void CTutorialManager::CheckCustomTutorialStart(int step) {
    if (step == 0 || IsClearStep(step)) return;
    CurrentTutorialStep = step;
    CheckStart();
}

// True tells the caller that the move was already made here, to a window whose own tutorial is
// still due. On false nothing has moved.
bool CTutorialManager::CheckShortcutMenu(MENU_STATE menu, int value) {
    // The side story's tutorial plays in the side story of the hero that the shortcut names.
    if (menu == MENU_STATE::SIDESTORY && !IsClearIndependentMenu(MENU_STATE::SIDESTORY)) {
        CUIManager::MoveWindow(MENU_STATE::SIDESTORY, value, false);
        return true;
    }
    if (menu == MENU_STATE::DMEXP && !IsClearIndenpendentWindow("CUIPVE")) {
        CUIManager::MoveWindow(MENU_STATE::PVE);
        return true;
    }
    return false;
}
