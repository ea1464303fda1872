#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <set>
#include <string>

class CUIWindow;

/// Pictures each window and popup once, the first time it is open and has stopped moving, as a script plays: the
/// gallery of what the game itself shows. A window waits too for the windows and message boxes opened after it, which
/// stand over it, to come to rest, so that a popup fading in over it is pictured whole rather than half there, and for
/// a fade through black between screens to end. A window that keeps moving (a looping effect near its root) is
/// pictured after a few seconds all the same, and holds up another for a second at most.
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
        std::string Name;
        /// A message box is not pictured, as each says something else under the same name; it only covers.
        bool Pictures = true;
        size_t Signature = 0;
        int StillFrames = 0;
        int OpenFrames = 0;
        /// When the window was seen opening, counted in windows: a later one stands over it.
        long OpenedAs = 0;

        bool Settled() const;
        /// Whether the window is still fading or sliding in.
        bool Coming() const;
    };

    void Picture(const std::string& name, bool settled);

    std::filesystem::path m_Folder;
    bool m_Check;
    std::ostream& m_Output;
    /// Every open window, pictured or not: one that has had its picture may still be fading in over another.
    std::map<const CUIWindow*, Watch> m_Watched;
    long m_Opened = 0;
    std::set<std::string> m_Pictured;
};
