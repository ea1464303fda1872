#pragma once

#include "base/geometry.h"
#include "base/handle.h"
#include "base/ordered_map.h"
#include "base/reflect.h"
#include "foundation/singleton.h"

#include <string>
#include <string_view>

class CCharacter;
class Node;

/// Lends out the extra models that characters' animations bring in, and summons enemy units from a spawn record.
/// One instance of a name is shared by every character that summons it, except two special objects in the lobby,
/// which each character keeps for itself.
class CSummonManager : public CSingletonBehaviour<CSummonManager> {
public:
    static inline const std::string m_str2000095_OBJ = "2000095_OBJ";
    static inline const std::string m_str2000121_OBJ = "2000121_OBJ_4";

    /// A special name while the lobby is the current scene: each summoner keeps its own instance.
    static bool IsIsolateSummon(std::string_view name);
    /// Hangs the object on its summoner and starts it.
    static void SummonObjectInit(const Handle<Node>& object, CCharacter* summoner, std::string_view triggerName,
                                 bool useDissolve, Vec3 offset, bool moveToCenter);

    Handle<Node> SummonObject(CCharacter* summoner, std::string_view name, std::string_view triggerName,
                              bool useDissolve, Vec3 offset, bool moveToCenter);
    /// Whether a shared object of that name went back to the pool.
    bool UnSummonObject(CCharacter* summoner, std::string_view name);
    void UnSummonAll();
    void SetRenderQueueSummonObject(int threshold);
    void RestoreRenderQueueSummonObject();
    void SummonCharacter(CCharacter* summoner, int spawnID);

    OrderedMap<std::string, Handle<Node>> m_dicSummonObjectList;

private:
    static bool IsIgnoreObjectName(std::string_view name);

    REFLECT(CSummonManager)
};
