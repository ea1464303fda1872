/*
 * Reads each .xml file of the recipe folder, hands them all to GenerateArt in one call and writes
 * the files it returns below the output folder. Exits with 2 on wrong usage and with 1 after
 * printing a caught exception.
 */
#include "art/generator.h"
#include "engine/io/files.h"

#include <fmt/core.h>

#include <fstream>

namespace {

/// Not `Files::Write`, which waits for the disk each time.
void WriteOutput(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // Without the flush, an error on bytes still in the buffer would go unseen. A file that did
    // not open fails here too.
    if (!file.write(bytes.data(), std::ssize(bytes)).flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "Usage: telvaran-art RECIPE-FOLDER OUTPUT-FOLDER\n");
        return 2;
    }
    try {
        std::map<std::string, std::string> recipes;
        for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
            if (entry.path().extension() == ".xml") recipes[entry.path()] = Files::Read(entry.path());
        }
        for (const auto& [path, bytes] : GenerateArt(recipes))
            WriteOutput(std::filesystem::path(argv[2]) / path, bytes);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
