#include "engine/ui/theme.h"

#include "engine/assets/assets.h"

#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace {

class ThemeTest : public EngineTest {
protected:
    ~ThemeTest() override { Assets::Reset(); }

    static std::shared_ptr<AssetSource> WithCrest(const std::string& source, const std::string& value) {
        return AssetSource::FromMemory(
            source, {{"ui/default.theme", "<Theme><Color name=\"crest\" value=\"" + value + "\"/></Theme>"}});
    }

    static std::optional<Color> Crest() { return Theme::Current()->FindColor("crest"); }
};

// The theme is kept between windows, so each change of sources must still be seen by the next window built.
TEST_F(ThemeTest, TheCurrentThemeFollowsEveryChangeOfSources) {
    Assets::Reset();
    EXPECT_FALSE(Crest());
    Assets::Mount(WithCrest("base", "#FF0000"));
    ASSERT_TRUE(Crest());
    EXPECT_EQ(*Crest(), *Color::Parse("#FF0000"));

    Assets::Mount(WithCrest("patch", "#00FF00"));
    EXPECT_EQ(*Crest(), *Color::Parse("#00FF00"));
    Assets::Unmount("patch");
    EXPECT_EQ(*Crest(), *Color::Parse("#FF0000"));

    // Let go and unloaded, it is read again rather than kept alive.
    const std::weak_ptr<const Theme> before = Theme::Current();
    Assets::UnloadUnused();
    EXPECT_TRUE(before.expired());
    EXPECT_EQ(*Crest(), *Color::Parse("#FF0000"));

    Assets::Reset();
    EXPECT_FALSE(Crest());
    Assets::SetMissHandler([](auto, auto) { Assets::Mount(WithCrest("late", "#0000FF")); });
    EXPECT_EQ(*Crest(), *Color::Parse("#0000FF"));
}

}  // namespace
