#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct PackOptions {
    /// The hand-written content, then folders of generated assets to lay over it.
    std::vector<std::filesystem::path> Sources;
    std::filesystem::path Output;
    /// Trusts nothing of an earlier run.
    bool All = false;
};

struct PackReport {
    /// Each begins with "file:line: ". With any, the output is left as it was.
    std::vector<std::string> Errors;
    /// Each begins with "file:line: warning: ". They stop nothing.
    std::vector<std::string> Warnings;
    int Bundles = 0;
    int BundlesWritten = 0;
};

/// Checks the content and writes the built-in resources and the patch folder: see docs/content.md. Throws if a file
/// cannot be read or written.
PackReport PackContent(const PackOptions& options);

/// Where in the output the manifest is, which is what the patch address leads to.
std::filesystem::path PatchFolder(const std::filesystem::path& packed);
