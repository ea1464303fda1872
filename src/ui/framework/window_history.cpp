#include "ui/framework/window_history.h"

#include <algorithm>

bool CWindowHistory::IsSceneHub(std::string_view name) {
    constexpr std::string_view Hubs[] = {"CUILobby", "CUIAgit", "CUIGuildAgit", "CUIMonadGate"};
    return std::ranges::count(Hubs, name) > 0;
}

bool CWindowHistory::Contains(std::string_view name) const { return std::ranges::count(m_Steps, name) > 0; }

std::optional<std::string> CWindowHistory::At(int depth) const {
    if (depth < 0 || depth >= std::ssize(m_Steps)) return std::nullopt;
    return m_Steps.rbegin()[depth];
}

void CWindowHistory::Enter(const std::string& name) {
    if (name != m_PutBackFor) m_PutBack.clear();
    Remove(name);
    m_Steps.push_back(name);

    for (std::string& under : std::exchange(m_UnderNext, {})) {
        if (under != name) PutUnder(name, under);
    }
    // Taken out first: each is put under its window once, and a parent that is itself waiting stays waiting.
    std::vector<Pending> waiting;
    for (Pending& pending : std::exchange(m_Pending, {})) {
        if (pending.Window != name)
            waiting.push_back(std::move(pending));
        else if (pending.Moves)
            PutUnder(pending.Window, pending.Parent);
        else
            InsertUnder(pending.Window, pending.Parent);
    }
    m_Pending.insert(m_Pending.begin(), waiting.begin(), waiting.end());
    PutParentsBack(name);
}

void CWindowHistory::PutUnder(const std::string& window, const std::string& parent) {
    if (window == parent) return;
    const auto placeOf = [&] { return std::ranges::find(m_Steps, window); };
    if (placeOf() == m_Steps.end()) return Wait({window, parent, true});
    // Named further down, the name moves here: named twice, once the window came back it would be the step behind
    // itself, and back would lead nowhere.
    Remove(parent);
    m_Steps.insert(placeOf(), parent);
    DropPutBackOver(window, parent);
}

void CWindowHistory::InsertUnder(const std::string& window, const std::string& name) {
    if (window == name) return;
    if (Contains(name)) return DropPutBackOver(window, name);
    const auto place = std::ranges::find(m_Steps, window);
    if (place == m_Steps.end()) return Wait({window, name, false});
    m_Steps.insert(place, name);
}

void CWindowHistory::Wait(Pending pending) {
    // Its window's change is still fading through black; the parent comes under it once it is shown.
    std::erase_if(m_Pending,
                  [&](const Pending& held) { return held.Window == pending.Window && held.Parent == pending.Parent; });
    m_Pending.push_back(std::move(pending));
}

void CWindowHistory::PutUnderNext(std::string name) {
    Remove(name);
    std::erase(m_UnderNext, name);
    m_UnderNext.push_back(std::move(name));
}

void CWindowHistory::Remove(std::string_view name) {
    const auto step = std::ranges::find(m_Steps, name);
    if (step != m_Steps.end()) m_Steps.erase(step);
}

void CWindowHistory::DropAbove(std::string_view name) {
    const auto step = std::ranges::find(m_Steps, name);
    if (step != m_Steps.end()) m_Steps.erase(std::next(step), m_Steps.end());
}

void CWindowHistory::Clear() {
    m_PutBack.clear();
    m_Steps.clear();
    m_Pending.clear();
    m_UnderNext.clear();
}

void CWindowHistory::ChangeScene(SCENE_TYPE from, SCENE_TYPE to) {
    if (to == SCENE_TYPE::DUNGEON) {
        // The next battle of a series keeps what the first one left.
        if (from != SCENE_TYPE::DUNGEON) m_BeforeBattle = BeforeBattle{.Scene = from, .Steps = m_Steps};
        return;
    }
    if (m_BeforeBattle && from == SCENE_TYPE::DUNGEON && to == m_BeforeBattle->Scene) {
        m_BeforeBattle->Returned = true;
        return;
    }
    m_BeforeBattle.reset();
}

void CWindowHistory::PutParentsBack(const std::string& name) {
    // The way back waits past the hub that the scene opens by itself, for the screen that it returns to.
    if (!m_BeforeBattle || !m_BeforeBattle->Returned || IsSceneHub(name)) return;
    const Steps before = std::move(m_BeforeBattle->Steps);
    m_BeforeBattle.reset();
    const auto place = std::ranges::find(before, name);
    if (place == before.end()) return;

    // The screens it had under it before the battle, in their order, up to the first of those that the way back put
    // under it itself (what was opened over that one is no way back); then those, over them.
    Steps hubs, parents;
    for (const std::string& step : m_Steps) {
        if (step != name) (IsSceneHub(step) ? hubs : parents).push_back(step);
    }
    auto end = place;
    for (const std::string& parent : parents) end = std::min(end, std::ranges::find(before.begin(), end, parent));

    Steps steps;
    const auto add = [&](const std::string& step) {
        if (std::ranges::count(steps, step) == 0) steps.push_back(step);
    };
    std::ranges::for_each(hubs, add);
    std::for_each(before.begin(), end, add);
    std::ranges::for_each(parents, add);
    add(name);
    m_PutBackFor = name;
    m_PutBack.assign(before.begin(), end);
    m_Steps = std::move(steps);
}

void CWindowHistory::DropPutBackOver(const std::string& window, const std::string& parent) {
    if (m_PutBack.empty() || window != m_PutBackFor) return;
    const auto under = std::ranges::find(m_Steps, parent);
    const auto top = std::ranges::find(m_Steps, window);
    if (under == m_Steps.end() || top == m_Steps.end() || under > top) return;
    m_Steps.erase(std::remove_if(std::next(under), top,
                                 [&](const std::string& step) { return std::ranges::count(m_PutBack, step) > 0; }),
                  top);
}
