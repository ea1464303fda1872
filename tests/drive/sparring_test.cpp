/*
 * Plays one short scripted fight twice, first without drawing and then with it, and expects the
 * same story from both runs. The script taps Strike and lets 0.8 seconds pass; the hero's animator
 * trigger leads to an event that casts a sphere from the hand, and a hit starts an effect and a
 * gauge tween. The event, the hit and the end of the tween each leave a note, and those notes are
 * what is compared.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "drive/driver.h"
#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/template/template.h"
#include "engine/tween/tweens.h"
#include "engine/ui/slider.h"
#include "support/paths.h"

/// Strikes when told to, and drains a gauge if the blow finds something.
class SparringHero : public Behaviour {
public:
    std::vector<std::string> Story;

private:
    Handle<Slider> m_Health;
    REFLECT(SparringHero, m_Health, OnClickStrike, EventBlow)

    void OnClickStrike() { GetComponent<Animator>()->SetTrigger("Skill1"); }

    void EventBlow() {
        const Vec3 hand = GetNode()->FindByName("Bip001 R Hand")->Position();
        Note(fmt::format("event {} {} {}", hand.x, hand.y, hand.z));

        RaycastHit hit;
        // The cast begins one unit short of the hand, so a body the hand already touches still
        // lies ahead of it. The buffer has room for one hit, so a blow drains the gauge once.
        if (!Physics::SphereCast({hand - Axis::Right, Axis::Right}, 0.2f, 3, {&hit, 1}, Layers::Mask(11))) return;
        Note("hit");
        Instantiate("FX_Common_Hit", hit.Collider->GetNode());
        Tweens::To(
            m_Health, [this] { return m_Health->Value(); }, [this](float value) { m_Health->SetValue(value); }, 0.6f,
            0.2f)
            .OnComplete([this] { Note("tween"); });
    }

    // The frame number is part of the note, so a step that comes a frame late in one run makes the
    // stories differ.
    void Note(std::string_view what) { Story.push_back(fmt::format("{} in frame {}", what, Time::FrameCount())); }
};

static std::vector<std::string> Spar(bool draw) {
    DriveOptions options{.draw = draw,
                         .show = "SparringScene",
                         .content = SourcePath("content"),
                         .extraContent = {SourcePath("tests/fixtures/sparring"), BuildFolder() / "art"}};
    options.app.display.Size = {320, 180};
    if (draw) options.AllowPictures();

    std::ostringstream output;
    Driver driver(options, output);
    for (const char* line : {"tap Strike", "seconds 0.8"}) driver.Execute(line);
    return Node::FindComponentsAnywhere<SparringHero>().at(0)->Story;
}

TEST(Sparring, AScriptPlaysTheSameWithDrawingOnAndOff) {
    using testing::StartsWith;
    const std::vector<std::string> unseen = Spar(false);
    EXPECT_THAT(unseen, testing::ElementsAre(StartsWith("event"), StartsWith("hit"), StartsWith("tween")));
    EXPECT_EQ(Spar(true), unseen);
}
