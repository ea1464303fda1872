#include "engine/render/texture.h"

#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/ui/sprite.h"
#include "support/paths.h"

#include <gmock/gmock.h>
#include <cstdlib>
#include <fstream>
#include <iterator>

TEST(Pictures, ASavedPictureReadsBackAndADamagedOneIsNamedAndReplaced) {
    const TemporaryFolder folder;
    Bitmap picture({3, 2}, {10, 20, 30, 255});
    picture.At(2, 1) = {200, 100, 50, 128};
    picture.SavePng(folder / "picture.png");
    std::ifstream file(folder / "picture.png", std::ios::binary);
    const std::string png(std::istreambuf_iterator<char>(file), {});
    EXPECT_EQ(Texture::Decode("picture.png", png)->Pixels().Pixels, picture.Pixels);

    for (const std::string& bytes : {png.substr(0, png.size() / 2), std::string(), std::string("\xFF\xD8\xFF\xE0 cut"),
                                     std::string("<svg width='8' height='8'><rect"), std::string("<svg></svg>")}) {
        const LogCapture log;
        EXPECT_TRUE(Sprite::Decode("torn.png", bytes)->IsPlaceholder()) << bytes;
        EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("torn.png")));
    }
}

TEST(Pictures, WithoutADesktopOpeningAWindowSaysWhatIsNeeded) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"})
        unsetenv(variable);

    EXPECT_THAT([] { Display::Open({}); }, testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("desktop")));
    EXPECT_FALSE(Display::IsDrawing());
}
