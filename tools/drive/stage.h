#pragma once

#include "drive/options.h"

#include <memory>

class Node;

/// An engine with the sample game's pictures, templates and tables, read from their sources, and no game running.
class Stage {
public:
    explicit Stage(const DriveOptions& options);
    ~Stage();

    /// The repository's content folder, found from where this program lies. Throws when there is none.
    static std::filesystem::path FindContent();

    /// Puts an inactive template instance where it can be seen, and activates it: interface on a canvas over the
    /// theme's backdrop, anything else in front of a camera. Gives the root of it all.
    static Handle<Node> Present(Handle<Node> instance);

private:
    struct State;

    std::unique_ptr<State> m_State;
};

/// Where the gallery finds the scripts that open windows in the game: NAME.txt for the template NAME.
std::filesystem::path GalleryScripts(const std::filesystem::path& content);

/// Draws templates into `options.gallery`, as NAME.png: alone, with the theme's backdrop behind and no logic of their
/// own (a scene without its controller), or in the game, at the end of their script in `GalleryScripts`. Gives the
/// errors logged and the scripts that failed, each after its template's name.
std::vector<std::string> DrawGallery(DriveOptions options);
