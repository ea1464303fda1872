#pragma once

#include "base/handle.h"
#include "data/dungeons/story_records.h"
#include "data/table.h"
#include "foundation/state_machine.h"

#include <functional>

class CUIScenarioDialog;
struct CScenarioTemplet;

/// A story scene inside the battle.
class CStateScenario : public CState {
public:
    using CState::CState;

    void OnStart() override;
    void OnEnd() override;

    void OnFadeOutComplete();
    void OnEndDialog();

    /// -1 without a record.
    int ScenarioID() const;
    /// An id without a record, such as 0, leaves none.
    void SetScenarioID(int id);

    std::function<void(int)> m_OnEndAction;  ///< Told the ended scenario's id, once.
    Handle<CUIScenarioDialog> m_ScenarioDialog;
    Row<CScenarioTemplet> ScenarioTemplet;
};
