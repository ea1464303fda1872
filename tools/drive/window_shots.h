#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <set>
#include <string>

/// Pictures each window and popup once, the first time it is open and has stopped moving, as a script plays: the
/// gallery of what the game itself shows. A window that keeps moving (a looping effect near its root) is pictured
/// after a few seconds all the same.
class WindowShots {
public:
    /// With `check`, the screen check's findings of each picture go to `output`.
    WindowShots(std::filesystem::path folder, bool check, std::ostream& output);

    /// Looks at the open windows after a frame.
    void Observe();
    /// Whether the window of that name has had its picture.
    bool Pictured(const std::string& name) const { return m_Pictured.contains(name); }

private:
    struct Watch {
        size_t Signature = 0;
        int StillFrames = 0;
        int OpenFrames = 0;
    };

    void Picture(const std::string& name, bool settled);

    std::filesystem::path m_Folder;
    bool m_Check;
    std::ostream& m_Output;
    std::map<std::string, Watch> m_Watched;
    std::set<std::string> m_Pictured;
};
