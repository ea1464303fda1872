#pragma once

#include <string>

/// What a file of the server keeps in memory rather than with the accounts, and so outside a request's transaction:
/// each file tells its own as text, so that a test can see that a refused request left it as it was.
///
///     const KeptInMemory s_Kept([] { return fmt::format("{} lines heard", s_Heard.size()); });
struct KeptInMemory {
    explicit KeptInMemory(std::string (*describe)());

    static std::string DescribeAll();
};
