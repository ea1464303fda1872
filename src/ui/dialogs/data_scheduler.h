#pragma once

#include "base/date_time.h"
#include "base/event.h"
#include "base/pointers.h"
#include "engine/scene/routine.h"
#include "ui/dialogs/scheduler_data.h"

#include <functional>
#include <map>
#include <vector>

class IUIDataScheduler;
struct WSResetInfo;

enum class UI_DATA_SCHEDULE { GENERAL_SHOP, RECRUIT, PVE, SIDESTORY, REMAINS, PERSONAL_SHOP };

using SchedulerList = std::vector<Shared<ISimpleSchedulerData>>;
using SchedulerCallback = std::function<void(const SchedulerList&)>;

/// One scheduler's list, and those who wait for it or watch it.
class CUISchedulerContent {
public:
    bool GetData(IUIDataScheduler& scheduler, bool manual, SchedulerCallback callback);
    /// Tells the watchers, if `direct` or if the content is dirty.
    void AlramCheck(const IUIDataScheduler& scheduler, bool direct);
    /// The watcher hears of the content while the token is kept.
    Subscription AddAlramCheck(std::function<void(bool)> callback) {
        return m_AlramCheckEvent.Subscribe(std::move(callback));
    }
    void RemoveAlramCheck(Subscription& watch) { watch.Reset(); }
    void SetDirty() { m_bDirty = true; }

    /// Hands the list to those who wait.
    void Deliver();
    /// Forgets them instead.
    void Clear() { GetDataCallBack.clear(); }

    template <class T>
    std::vector<Shared<T>> GetDataList() const {
        std::vector<Shared<T>> entries;
        for (const auto& entry : m_DataList) entries.push_back(entry.template As<T>());
        return entries;
    }

    SchedulerList m_DataList;
    Event<bool> m_AlramCheckEvent;

private:
    bool m_bDirty = false;
    std::vector<SchedulerCallback> GetDataCallBack;
};

/// What the manager and the contents ask of a scheduler of one list.
class IUIDataScheduler : public EnableShared<IUIDataScheduler> {
public:
    explicit IUIDataScheduler(UI_DATA_SCHEDULE type) : Type(type) {}
    virtual ~IUIDataScheduler() = default;

    bool IsInit = false;
    /// Whether a request is due. Asking uses that up.
    virtual bool IsRefreshData() = 0;
    virtual void RefreshData() = 0;
    virtual void DirectData(const SchedulerCallback& callback) const = 0;
    /// Whether the content has something for the player to look at.
    virtual bool AlramCheck() const = 0;
    virtual void SetResetTime(const WSResetInfo& info) = 0;
    const UI_DATA_SCHEDULE Type;
    CUISchedulerContent Content;
    DateTime ResetTime;
    /// An answer has come at least once.
    bool HasData = false;
};

/// Keeps one list from the server, and fetches it again once a server day.
class CUIBaseDataScheduler : public IUIDataScheduler {
public:
    explicit CUIBaseDataScheduler(UI_DATA_SCHEDULE type) : IUIDataScheduler(type) {}

    void SetResetTime(const WSResetInfo& info) override;
    bool IsRefreshData() override;
    void DirectData(const SchedulerCallback& callback) const override;
    void RefreshData() override;
    bool AlramCheck() const override { return !Content.m_DataList.empty(); }

protected:
    /// Sends the request, and passes its answer to `Receive`. False if none came.
    virtual RoutineOf<bool> Fetch() = 0;
    void Receive(SchedulerList entries);

private:
    static Routine CoRefresh(Shared<CUIBaseDataScheduler> self);

    int m_RequestCount = 0;
    bool m_HasFailed = false;
};

/// The lists that several windows share: `CPlayer::UIDataScheduler()`. Their requests pass the request lock.
class CUIDataSchedulerManager {
public:
    CUIDataSchedulerManager();

    /// The first of each type stays.
    void CreateScheduler(Shared<IUIDataScheduler> scheduler);
    /// Also forgets the callbacks that wait.
    void InitSchedulerTime(const WSResetInfo& info);

    /// Calls back at once if the list is current and `manual` is off. Otherwise it asks the server, gives true and
    /// calls back later. If that request fails the callback gets the old list, and the next call asks again.
    bool GetData(UI_DATA_SCHEDULE type, bool manual, SchedulerCallback callback = {});
    /// False while an empty list only means that none has come.
    bool HasData(UI_DATA_SCHEDULE type) const;

    /// Calls every watcher of that content at once, and again after each answer, while the token is kept.
    Subscription AddAlramCheck(UI_DATA_SCHEDULE type, std::function<void(bool)> callback);
    /// Stops the watcher that the token keeps; the same as dropping the token.
    void RemoveAlramCheck(UI_DATA_SCHEDULE type, Subscription& watch);
    /// The next delivery from the cache tells the watchers too.
    void SetDirty(UI_DATA_SCHEDULE type);
    bool IsCheckSchedule(UI_DATA_SCHEDULE type) const;

    Shared<IUIDataScheduler> GetScheduler(UI_DATA_SCHEDULE type) const;

    template <class T>
    Shared<T> GetScheduler(UI_DATA_SCHEDULE type) const {
        return GetScheduler(type).template As<T>();
    }

    template <class T>
    std::vector<Shared<T>> GetDataList(UI_DATA_SCHEDULE type) const {
        const auto scheduler = GetScheduler(type);
        return scheduler ? scheduler->Content.template GetDataList<T>() : std::vector<Shared<T>>();
    }

private:
    std::map<UI_DATA_SCHEDULE, Shared<IUIDataScheduler>> m_SchedulerDic;
};
