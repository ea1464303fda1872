/*
 * Records how to undo each singleton as it is made, and undoes them newest first on request; hooks
 * stay registered and run after every reset.
 */
#include "foundation/singleton.h"

#include <vector>

namespace {

struct SingletonLists {
    std::vector<void (*)()> plain;
    std::vector<void (*)()> hooks;
    std::vector<Handle<Node>> nodes;
};

// Built on first use, so a `ResetHook` in another file's static initialisation finds the lists
// ready.
SingletonLists& Singletons() {
    static SingletonLists lists;
    return lists;
}

}  // namespace

ResetHook::ResetHook(void (*reset)()) { Singletons().hooks.push_back(reset); }

void detail::TrackSingleton(void (*reset)()) {
    // A singleton remade after its own `ResetInstance` is still listed; erasing first moves it to
    // the newest place without a duplicate.
    std::erase(Singletons().plain, reset);
    Singletons().plain.push_back(reset);
}

void detail::TrackComponentSingleton(Handle<Node> node) {
    std::erase_if(Singletons().nodes, [](Handle<Node> known) { return !known; });
    Singletons().nodes.push_back(node);
}

void ResetSingletons() {
    // Emptying the list first lets a singleton made during the resets register for the next one.
    const auto resets = std::exchange(Singletons().plain, {});
    for (auto reset = resets.rbegin(); reset != resets.rend(); ++reset) (*reset)();
    for (const auto hook : Singletons().hooks) hook();
}

void DestroyComponentSingletons() {
    const auto nodes = std::exchange(Singletons().nodes, {});
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        if (*node) (*node)->DestroyNow();
    }
}
