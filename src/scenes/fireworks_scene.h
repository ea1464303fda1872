#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"

#include <map>
#include <string>

class CEventGameData_FireWorks;

/// The stage of the fireworks event game: it opens the game's window and launches the fireworks that it asks for.
class CFireWorksScene : public Behaviour {
public:
    static Handle<CFireWorksScene> Instance() { return s_Instance; }

    /// With an empty effect name, the one that belongs to the chosen fire id; nothing when there is none.
    void ShowFireWorks(std::string strEffectName = {}, std::string strSoundName = {});

    /// Use item id to effect id text, of the fireworks record that runs now.
    const std::map<int, std::string>& EffectNames() const { return m_EffectNameDic; }

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

    Handle<Node> m_EffectParentTransform;
    std::map<int, std::string> m_EffectNameDic;
    Shared<CEventGameData_FireWorks> m_GameData;

    static inline Handle<CFireWorksScene> s_Instance;

    REFLECT(CFireWorksScene, Optional(m_EffectParentTransform))
};
