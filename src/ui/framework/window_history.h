#pragma once

#include "scenes/scene_type.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The back history of the full screens, oldest first, by window name: the last step is the screen on view and the back
/// key reopens the step under it. Every change of it goes through here, so that its rules hold for every caller:
/// - a name is a step once;
/// - only a screen that is shown is entered on top (`Enter`); every other name goes under one (`PutUnder`,
///   `InsertUnder`, `PutUnderNext`), so that the top step always names the screen on view;
/// - a step asked for under a screen whose change has not yet shown it (it fades through black) is put under it once it
///   is shown, instead of being lost;
/// - the screens that a battle was entered from are put back under the screen that its end returns to.
class CWindowHistory {
public:
    using Steps = std::vector<std::string>;

    /// The screens that a scene opens by itself, which clearing the history keeps.
    static bool IsSceneHub(std::string_view name);

    const Steps& List() const { return m_Steps; }
    bool Contains(std::string_view name) const;
    bool IsTop(std::string_view name) const { return !m_Steps.empty() && m_Steps.back() == name; }
    /// The step `depth` under the top; none past the oldest.
    std::optional<std::string> At(int depth) const;

    /// A full screen that has just been shown: its name moves to the top, and the names asked for under it come under
    /// it.
    void Enter(const std::string& name);
    /// Back from `window` leads to `parent`: the parent's name moves to the step just under it. Asked for before the
    /// window is a step, it is kept for the window's `Enter`.
    void PutUnder(const std::string& window, const std::string& parent);
    /// `name` under `window` unless it is a step already (the league's windows under a screen of the battle server).
    void InsertUnder(const std::string& window, const std::string& name);
    /// The window shown next has `name` under it: the window a shortcut left, which the shortcut's move returns to.
    void PutUnderNext(std::string name);
    void Remove(std::string_view name);

    /// Leaves the steps up to `name`: the ones over it name windows that are not open.
    void DropAbove(std::string_view name);
    /// Keeps the steps of `keep`, and forgets what was asked for under the others and the way back from a battle.
    template <class Pred>
    void KeepOnly(Pred keep) {
        std::erase_if(m_Steps, [&](const std::string& step) { return !keep(step); });
        m_Pending.clear();
        m_UnderNext.clear();
        m_BeforeBattle.reset();
        m_PutBack.clear();
    }
    void Clear();

    /// A scene change, which empties the history. Into a battle, the history is kept for the battle's way back to the
    /// scene it left.
    void ChangeScene(SCENE_TYPE from, SCENE_TYPE to);
    /// The way back after a battle goes elsewhere than to a screen the player had open (the lobby itself).
    void ForgetReturn() { m_BeforeBattle.reset(); }
    /// A new move: what the last one asked for under windows that have not come is forgotten.
    void StartMove() {
        m_Pending.clear();
        m_UnderNext.clear();
        m_PutBack.clear();
    }

private:
    struct Pending {
        std::string Window;
        std::string Parent;
        /// As `PutUnder`, or else as `InsertUnder`.
        bool Moves = true;
    };
    struct BeforeBattle {
        SCENE_TYPE Scene = SCENE_TYPE::NONE;
        Steps Steps;
        bool Returned = false;
    };

    void Wait(Pending pending);
    void PutParentsBack(const std::string& name);
    /// A parent that the way back names after it put the screens back: what was opened over that parent before the
    /// battle is no way back.
    void DropPutBackOver(const std::string& window, const std::string& parent);

    Steps m_Steps;
    std::vector<Pending> m_Pending;
    Steps m_UnderNext;
    std::optional<BeforeBattle> m_BeforeBattle;
    /// The screen that the way back from a battle returned to, and the names it put back under it.
    std::string m_PutBackFor;
    Steps m_PutBack;
};
