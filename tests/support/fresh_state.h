#pragma once

/// State that the process keeps from one test to the next, put back as a new process has it before each test
/// starts. The game's tests register what its layers keep:
///
///     const FreshState s_FreshOptions([] { COption::Unload(); });
class FreshState {
public:
    explicit FreshState(void (*restore)());

    /// Runs every restore, in the order in which they were registered.
    static void RestoreAll();
};
