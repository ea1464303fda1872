#pragma once

#include "support/engine_test.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

/// What has happened, as words in order.
class Journal {
public:
    void Add(const std::string& word) { m_Text += (m_Text.empty() ? "" : " ") + word; }
    std::string Take() { return std::exchange(m_Text, {}); }

private:
    std::string m_Text;
};

/// Writes its hooks into a journal as "node.hook", and runs what a test has put under a hook's name.
class SceneProbe : public Behaviour {
public:
    SceneProbe(Journal* journal, bool notesUpdates) : m_Journal(journal), m_NotesUpdates(notesUpdates) {}

    std::map<std::string, std::function<void()>> on;

private:
    void Note(const std::string& hook, bool write = true) {
        if (write) m_Journal->Add(GetNode()->Name() + '.' + hook);
        if (const auto action = on[hook]) action();
    }

    void OnCreated() override { Note("created"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void PhysicsUpdate() override { Note("physics", false); }
    void Update() override { Note("update", m_NotesUpdates); }
    void LateUpdate() override { Note("late", false); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnAppPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnAppFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
    void OnAppQuit() override { Note("quit"); }

    Journal* m_Journal;
    bool m_NotesUpdates;
};

class ProbedTest : public EngineTest {
protected:
    ~ProbedTest() override { StopEngine(); }

    Handle<SceneProbe> AddProbe(std::string name, Handle<Node> parent = nullptr, bool active = true) {
        return Node::Create(std::move(name), parent, active)->AddComponent<SceneProbe>(&journal, true);
    }

    /// Started already, and silent about its updates.
    Handle<SceneProbe> AddQuietProbe(std::string name, Handle<Node> parent = nullptr) {
        const auto probe = Node::Create(std::move(name), parent)->AddComponent<SceneProbe>(&journal, false);
        Step();
        journal.Take();
        return probe;
    }

    /// Steps, and gives what happened meanwhile and since the last look.
    std::string Frames(int count = 1) {
        Step(count);
        return journal.Take();
    }

    Journal journal;
};
