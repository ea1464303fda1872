#include "bench/benchmark.h"
#include "drive/stage.h"
#include "engine/input/input.h"
#include "engine/render/frame_renderer.h"
#include "engine/template/template.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/text.h"

namespace {

/// Twenty rows of 25 widgets, at half size so that all are on screen.
constexpr std::string_view WidgetScreen = R"(
<Column anchor="center" size="2560 1440" gap="8" padding="8" sprite="panel" clip="true">
  <Row repeat="20" gap="4" height="fill">
    <Button repeat="7" style="secondary" glyph="bolt" text="{n}" minWidth="0" width="fill"/>
    <Button repeat="3" glyph="check" text="{n}" minWidth="0" width="fill"/>
    <Toggle repeat="5" text="{n}" isOn="true" width="fill"/>
    <Row repeat="fire,water,earth,light,dark,ticket,star,stamina,gift,attack" sprite="card" width="fill" padding="6">
      <Icon sprite="icon_{item}" size="40"/> <Text style="number" text="{n}"/>
    </Row>
  </Row>
</Column>)";

const Benchmark s_CanvasBenchmark("canvas", [] {
    DriveOptions options;
    options.app.display.Mode = DisplayMode::Offscreen;
    const Stage stage(options);
    Engine& engine = Engine::Current();
    const Handle<Node> screen = Template("Widgets.xml", WidgetScreen).InstantiateInactive();
    screen->SetLocalScale(Vec3(0.5f));
    Stage::Present(screen);
    const std::vector<Handle<Text>> labels = screen->GetComponentsInChildren<Text>();
    const std::vector<Handle<Graphic>> graphics = screen->GetComponentsInChildren<Graphic>();
    ReportFigure("widgets", double(labels.size()));

    // A resting mouse is hit-tested in every frame.
    InputFeed::MouseMove({40, 700});
    const auto drawFrames = [&] {
        for (int frame = 0; frame < 10; ++frame) engine.Step();
    };
    drawFrames();
    const int64_t passes = LayoutPassCount();
    // Only an optimised build tells ours apart: the sanitizer counts the graphics driver's too.
    const long allocations = CountAllocations(drawFrames);
    // A still screen is not drawn again, so the calls are those of a picture of it.
    FrameRenderer::Capture();
    ReportFigure("draw_calls", FrameRenderer::DrawCalls());
    ReportFigure("idle_layouts", double(LayoutPassCount() - passes), Bound::AtMost(0));
    ReportFigure("idle_allocations", double(allocations), Bound::AtMost(0));

    FrameRenderer::SetDrawEveryFrame(false);
    int count = 0;
    const auto frameUnrasterised = [&] {
        engine.Step();
        CanvasRenderer::Prepare();
    };
    const auto changeOneLabel = [&] {
        labels[labels.size() / 2]->SetText(std::to_string(++count % 97));
        frameUnrasterised();
    };
    const auto rebuildEverything = [&] {
        for (const Handle<Text>& label : labels) label->SetText(std::to_string(++count % 97));
        for (const Handle<Graphic>& graphic : graphics) graphic->SetAllDirty();
        frameUnrasterised();
    };

    const std::vector<double> best = BestSeconds({changeOneLabel, rebuildEverything, frameUnrasterised}, 100);
    ReportFigure("idle_us", best[2] * 1e6);
    ReportFigure("one_label_us", best[0] * 1e6);
    ReportFigure("rebuild_us", best[1] * 1e6);
    // A changed label lays out and draws its own words, not the whole screen again.
    ReportFigure("one_label_ratio", best[0] / best[1], Bound::AtMost(0.25));
    // A frame in which nothing changed neither lays out nor draws: a small part of one that changes everything.
    ReportFigure("idle_ratio", best[2] / best[1], Bound::AtMost(0.1));
});

}  // namespace
