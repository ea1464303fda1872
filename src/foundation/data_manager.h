#pragma once

#include "foundation/observer.h"
#include "foundation/singleton.h"

class CAwakeningData;
class CIrregularData;
class CMonadGateData;
class CRuinIslandData;
class CSynchroData;

/// The client's state of one content. CDataManager makes and holds it.
class CBaseData : public Behaviour {
public:
    virtual void Initialize() = 0;
    virtual void Release() = 0;
};

/// Holds the state of the newer contents, each made on first use, and relays their events.
class CDataManager : public CSingletonBehaviour<CDataManager> {
public:
    template <class T>
    static Handle<T> GetDataClass() {
        const Handle<CDataManager> self = Instance();
        for (const Handle<CBaseData> data : self->m_DataClassDic) {
            if (const Handle<T> found = data.As<T>()) return found;
        }
        return self->AddDataClass<T>();
    }

    // Templates only so that each class has to be complete where it is used, and not here.

    template <class T = CAwakeningData>
    static Handle<T> AwakeningData() {
        return GetDataClass<T>();
    }
    template <class T = CSynchroData>
    static Handle<T> SynchroData() {
        return GetDataClass<T>();
    }
    template <class T = CIrregularData>
    static Handle<T> IrregularData() {
        return GetDataClass<T>();
    }
    template <class T = CMonadGateData>
    static Handle<T> MonadGateData() {
        return GetDataClass<T>();
    }
    template <class T = CRuinIslandData>
    static Handle<T> m_RuinIsland() {
        return GetDataClass<T>();
    }

    void AttachEvent(IEventHandler* handler) { m_Opserver.AttachEvent(handler); }
    void DetachEvent(IEventHandler* handler) { m_Opserver.DetachEvent(handler); }

    /// The handlers hear it in the next update.
    void Notify(IEventType type, EventArgs args = {}) { m_Opserver.NotifyByQueue(type, std::move(args)); }

    /// Releases and destroys every state object.
    void Release();

    /// Asks the server for each content's state in turn.
    Routine CoCheckDatas();

private:
    template <class T>
    Handle<T> AddDataClass() {
        const Handle<T> data = Node::Create(std::string(TypeName<T>()), GetNode())->template AddComponent<T>();
        m_DataClassDic.push_back(data);
        data->Initialize();
        return data;
    }

    void Update() override { m_Opserver.FlushEvents(); }

    std::vector<Handle<CBaseData>> m_DataClassDic;
    CBaseOpserver m_Opserver;
};
