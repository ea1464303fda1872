/*
 * Runs two developer displays, a frame-rate counter and the rows of a table of unit stats. The
 * counter builds its own canvas and label when it is created, then adds up frames and unscaled
 * time in `Update` and redraws the label once per interval with the mean rate. The table's cells
 * fill their items by column index: the heading row takes its texts from `StatViewerColumns`, and
 * a value row reads the stat whose number is the column's, so headings and values agree only while
 * that array keeps the order of `STAT_TYPE`.
 */
#include "ui/controls/developer_panels.h"

#include "battle/units/character_battle.h"
#include "engine/render/display.h"
#include "engine/ui/canvas.h"
#include "player/characters/character_data.h"

// Without an instance the request is dropped, not remembered.
void CFPSViewer::SetShowFPS(bool show) {
    if (const auto viewer = Instance()) viewer->SetEnabled(show);
}

void CFPSViewer::OnCreated() {
    CSingletonBehaviour::OnCreated();
    // A twentieth of the screen as it stood when the counter first came up.
    if (FontSize <= 0) FontSize = Display::Size().y / 20;
    // The highest 16-bit order, 32767, puts the counter in front of canvases with a lower one.
    GetNode()->AddComponent<Canvas>()->SetSortingOrder(std::numeric_limits<int16_t>::max());
    m_Label = Node::Create("Rate", GetNode())->AddComponent<Text>();
    // Touches in this corner must reach the controls beneath the label.
    m_Label->SetRaycastTarget(false);
    m_Label->GetRect()->SetPivot({0, 1});
    m_Label->SetAlignment(Alignment::UpperLeft);
    // Until the first half second is counted, the rate reads 0.
    Show();
}

void CFPSViewer::Start() { m_fLastUpdateTime = Time::RealNow(); }

// The interval is measured on the real clock, the mean on the summed frame times: 30 frames that
// add up to 0.5 s give 0.5 / 30 = 0.0167 s a frame, and so a rate of 60.
void CFPSViewer::Update() {
    m_fAccumulatedTime += Time::UnscaledDelta();
    ++m_nAccumulatedFrames;
    if (Time::RealNow() - m_fLastUpdateTime < UPDATE_INTERVAL) return;

    const int frames = std::exchange(m_nAccumulatedFrames, 0);
    // `MinTime` keeps the sum above zero, since the next line divides by the result.
    m_fFrameTime = std::max(std::exchange(m_fAccumulatedTime, 0), MinTime) / (frames < 2 ? 1 : frames);
    m_fFrameRate = m_fFPS = 1 / m_fFrameTime;
    Show();
    m_fLastUpdateTime = Time::RealNow();
}

void CFPSViewer::Show() {
    const float framesPerSecond = m_fFPS;
    const float size = float(FontSize);
    m_Label->GetRect()->Place({0, 1}, {0, 1}, {0, 0}, {5 * size, size});
    m_Label->SetFontSize(size);
    m_Label->SetText(Format("{0:f2}", framesPerSecond));

    // The colour goes by the unrounded rate, so 29.996 reads 30.00 and is still yellow.
    m_Label->SetColor(RateColor(framesPerSecond));
}

Color CFPSViewer::RateColor(float framesPerSecond) {
    const Color red(1, 0, 0, 1), yellow(1, 235 / 255.0f, 4 / 255.0f, 1), green(0, 1, 0, 1);
    return framesPerSecond < 25 ? red : framesPerSecond < 30 ? yellow : green;
}

namespace {

/// After the first, in the order of `STAT_TYPE`.
constexpr std::array StatViewerColumns{"ID",
                                       "HP",
                                       "WG",
                                       "Speed",
                                       "ATK",
                                       "DEF",
                                       "DmgReduceRate",
                                       "CriticalRate",
                                       "CriticalDmgRate",
                                       "PiercePower",
                                       "PierceRate",
                                       "Vampiric",
                                       "HitRecovery",
                                       "Accuracy",
                                       "Avoid",
                                       "BuffChance",
                                       "BuffResist",
                                       "HitBP",
                                       "EnterBP",
                                       "KillBP",
                                       "GetGoldRate",
                                       "GetExpRate",
                                       "CounterRate",
                                       "avoidAddCap",
                                       "avoidSubtractCap",
                                       "DMGBoost",
                                       "ECriDMGReduce"};

}  // namespace

// A row without items is hidden. Items beyond the named columns keep the text they have, and an
// empty handle leaves its column blank without shifting the others.
void CUIStatViewerCell::SetStatMenuItem() {
    GetNode()->SetActive(!m_Items.empty());
    for (size_t column = 0; column < std::min(m_Items.size(), StatViewerColumns.size()); ++column)
        if (m_Items[column]) m_Items[column]->SetStatItem(StatViewerColumns[column]);
}

// Column 0 holds the unit's id, so the stat numbered 0 has no column; column 1, headed HP, reads
// `STAT_TYPE(1)`. A null unit, or one without character data, hides the row and skips the loop.
void CUIStatViewerCell::SetStatValueItem(const CCharacterBattle* unit) {
    const Shared<CCharacterData> character = unit ? unit->CharacterData : nullptr;
    GetNode()->SetActive(character && !m_Items.empty());
    for (size_t column = 0; character && column < std::min(m_Items.size(), StatViewerColumns.size()); ++column)
        if (m_Items[column])
            m_Items[column]->SetStatItem(
                std::to_string(column == 0 ? unit->ID() : character->GetStatValue(STAT_TYPE(column))));
}
