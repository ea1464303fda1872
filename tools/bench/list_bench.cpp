#include "bench/benchmark.h"
#include "drive/stage.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/node_count.h"
#include "engine/template/template.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/scroll_rect.h"
#include "ui/dialogs/check_box_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/lists/item_scroll_view.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

/// Sample materials and weapons, so that the thumbnails draw both kinds.
constexpr int ListedItems[] = {21001, 21002, 21101, 10202, 10203};

/// A material list of `count` entries, beside the other so that both stay on screen.
Handle<CUIItemScrollView> NewList(int count, float x) {
    const Handle<Node> node = Instantiate("CUIItemScrollView", CUIRoot::Instance()->RootRectTransform->GetNode());
    node->GetRect()->SetAnchoredPosition({x, 0});
    const Handle<CUIItemScrollView> list = node->GetComponent<CUIItemScrollView>();
    std::vector<Shared<CUIDisplayItem>> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) items.push_back(CUIDisplayItem::OfOwned(ListedItems[i % 5], i + 1, false, false));
    list->SetData(std::move(items));
    return list;
}

/// Moves the content by the same distance in each list, back and forth over the first lines, as a finger would.
class Scrolling {
public:
    explicit Scrolling(Handle<CUIItemScrollView> list)
        : m_Content(list->GetNode()->GetComponent<ScrollRect>()->Content), m_Top(m_Content->AnchoredPosition()) {}

    void Frame() {
        m_Offset = (m_Offset + 37) % 1200;
        m_Content->SetAnchoredPosition(m_Top + Vec2(0, float(m_Offset)));
    }

private:
    Handle<RectTransform> m_Content;
    Vec2 m_Top;
    int m_Offset = 0;
};

/// Steps until `done`, for at most ten seconds of frames. Gives false if it never came.
bool StepUntil(Engine& engine, const std::function<bool()>& done) {
    for (int frame = 0; frame < 600; ++frame) {
        if (done()) return true;
        engine.Step();
    }
    return done();
}

/// A message box and a popup opened and closed a thousand times, through whole frames so that their tweens, the
/// black cover and the window stack all take their turn. Gives the growth of the node count.
double WindowNodeGrowth(Engine& engine, int cycles) {
    CUIManager& ui = CUIManager::Instance();
    const auto cycle = [&] {
        const Handle<CUIMessageBox> box = CUIMessageBox::QuestionMessage("Sell the sword?");
        for (int frame = 0; frame < 30; ++frame) engine.Step();
        box->Close();
        const bool boxGone = StepUntil(engine, [&] { return !box; });
        const auto answer = ui.GetUI<CUIMessageCheckBoxPopup>()->Open("Sell", "Sell everything?", "Don't ask again");
        for (int frame = 0; frame < 30; ++frame) engine.Step();
        if (const Handle<CUIMessageCheckBoxPopup> popup = ui.FindOpen<CUIMessageCheckBoxPopup>()) popup->OnClickClose();
        const bool popupGone = StepUntil(engine, [&] { return !ui.FindOpen<CUIMessageCheckBoxPopup>(); });
        if (!boxGone || !popupGone || !answer->IsDone) throw std::runtime_error("A window did not close");
    };
    cycle();
    const size_t before = CountLiveNodes();
    for (int i = 0; i < cycles; ++i) cycle();
    engine.Step();
    ReportFigure("nodes_before", double(before));
    return double(CountLiveNodes()) - double(before);
}

const Benchmark s_ListBenchmark("list", [] {
    DriveOptions options;
    options.app.display.Mode = DisplayMode::Offscreen;
    const Stage stage(options);
    Engine& engine = Engine::Current();
    CUIManager::Install();

    const Handle<CUIItemScrollView> small = NewList(100, -340);
    const Handle<CUIItemScrollView> large = NewList(10000, 340);
    FrameRenderer::SetDrawEveryFrame(false);
    for (int frame = 0; frame < 10; ++frame) engine.Step();

    Scrolling smallScroll(small), largeScroll(large);
    const auto frameOf = [&](Scrolling& scrolling) {
        scrolling.Frame();
        engine.Step();
        CanvasRenderer::Prepare();
    };
    // Both take turns, and the best frame of each counts.
    double best[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int round = 0; round < 300; ++round) {
        for (int side = 0; side < 2; ++side) {
            const double start = ThreadSeconds();
            frameOf(side == 0 ? smallScroll : largeScroll);
            best[side] = std::min(best[side], ThreadSeconds() - start);
        }
    }

    const auto liveCells = [](Handle<CUIItemScrollView> list) {
        return double(list->GetNode()->GetComponentsInChildren<CUIItemScrollCell>(true).size());
    };
    ReportFigure("cells_100", liveCells(small));
    ReportFigure("cells_10000", liveCells(large));
    // The long list scrolls with as many cells as the short one.
    ReportFigure("cells_difference", std::abs(liveCells(large) - liveCells(small)), Bound::AtMost(0));
    ReportFigure("scroll_100_us", best[0] * 1e6);
    ReportFigure("scroll_10000_us", best[1] * 1e6);
    ReportFigure("scroll_ratio", best[1] / best[0], Bound::AtMost(1.2));
    small->Release();
    large->Release();

    constexpr int WindowCycles = 1000;
    ReportFigure("window_cycles", WindowCycles);
    ReportFigure("node_growth", WindowNodeGrowth(engine, WindowCycles), Bound::AtMost(0));
});

}  // namespace
