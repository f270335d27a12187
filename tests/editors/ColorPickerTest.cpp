/*
 * Drives the colour field, its linked bar and the colour space conversions behind them, and checks
 * what they return and emit. The conversion tests work on plain values. The fixture tests build a
 * fresh field and bar, link them, set a starting colour and only then attach a log, so the log
 * holds just what a simulated click causes. Signals arrive inside the event call, which lets a
 * test read the log right after a press.
 */
#include "editors/ColorBar.h"
#include "editors/ColorPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <vector>

namespace kavix {
namespace {

// Delivers a full left click at a point in the widget's own coordinates. sendEvent runs the
// handlers before it returns, so signals have already fired when the caller goes on. The release
// passes NoButton as its held buttons because the left one is up by then.
void Press(QWidget* w, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The colours a control reported.
struct TColorLog {
    // The lambda keeps the address of this log and stays connected until the control is destroyed,
    // so a log must not be copied or moved, nor the control emit once the log is gone.
    template <class TControl> explicit TColorLog(TControl* control) {
        QObject::connect(control, &TControl::colorChanged,
                         [this](const QColor& c) { colours.push_back(c); });
    }
    int count() const { return static_cast<int>(colours.size()); }
    std::vector<QColor> colours;
};

// Largest difference over the three channels: (0, 255, 170) against (1, 255, 168) gives 2.
int Distance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

TEST(ColorAxesTest, EverySpaceGivesBackTheColourItWasGiven) {
    const QColor colours[] = {QColor(0, 0, 0),     QColor(255, 255, 255), QColor(255, 0, 0),
                              QColor(0, 255, 170), QColor(12, 200, 99),   QColor(128, 128, 128),
                              QColor(255, 127, 0), QColor(1, 2, 254)};
    for (TColorSpace space : {TColorSpace::Hsv, TColorSpace::Ycc}) {
        const TColorAxes axes{space, TColorAxisOrder::XYZ};
        for (const QColor& c : colours) {
            // One step per channel is allowed for rounding back to 8 bits.
            EXPECT_LE(Distance(axes.ToRgb(axes.FromRgb(c)), c), 1)
                << static_cast<int>(space) << " " << c.name().toStdString();
        }
    }
    // Red sits in the low byte: 0x11 stays, 0x22 moves up 8 bits and 0x33 moves up 16, giving
    // 0x332211.
    EXPECT_EQ(ColorToBgr(QColor(0x11, 0x22, 0x33)), 0x332211u);
    EXPECT_EQ(ColorFromBgr(0x332211u), QColor(0x11, 0x22, 0x33));
}

TEST(ColorAxesTest, GreyKeepsTheHueItHad) {
    const TColorAxes hsv{TColorSpace::Hsv, TColorAxisOrder::XYZ};
    const TColorComponents before{0.6, 0.8, 0.5};
    // Grey has no hue of its own, so 0.6 must come from the earlier components, while the
    // saturation follows the new colour and drops from 0.8 to 0.
    const TColorComponents grey = hsv.FromRgb(QColor(90, 90, 90), before);
    EXPECT_DOUBLE_EQ(grey[0], 0.6);
    EXPECT_DOUBLE_EQ(grey[1], 0.0);
}

// The field as the synchronize page sets it up: red difference across, luma down, both
// reversed, the blue difference on the bar.
class ColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel.resize(200, 150);
        bar.resize(24, 150);
        panel.SetAxes({TColorSpace::Ycc, TColorAxisOrder::ZXY});
        panel.SetReversed(true, true);
        bar.SetArrows(Qt::white, 5, TColorBar::TArrowSide::Far);
        panel.LinkBar(&bar);
    }
    TColorPanel panel;
    TColorBar bar;
};

TEST_F(ColorPickerTest, SettingAColourEmitsNothingAndMovesTheCross) {
    TColorLog panelSpy(&panel);
    TColorLog barSpy(&bar);
    panel.SetColor(0x00AAFF00u); // (0, 255, 170)
    EXPECT_EQ(panel.Color(), QColor(0, 255, 170));
    EXPECT_EQ(bar.Color(), QColor(0, 255, 170)) << "the bar follows the field";
    EXPECT_EQ(panelSpy.count(), 0);
    EXPECT_EQ(barSpy.count(), 0);
    // Light and green: near the top, at the right (a low red difference).
    const QPoint at = panel.PointOf(panel.Components());
    // 75 is half the field's height, 150 three quarters of its width.
    EXPECT_LT(at.y(), 75);
    EXPECT_GT(at.x(), 150);
}

TEST_F(ColorPickerTest, PressingPicksTheColourUnderThePointer) {
    panel.SetColor(QColor(128, 128, 128));
    TColorLog spy(&panel);

    struct TCase {
        QPoint at;
        const char* where;
        bool (*expect)(const QColor&);
    };
    const TCase cases[] = {
        {{0, 0},
         "top left: light and red",
         [](const QColor& c) {
             return c.red() == 255 && c.red() > c.green();
         }},
        {{199, 149},
         "bottom right: dark",
         [](const QColor& c) {
             return c.red() == 0;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.where);
        const int before = spy.count();
        Press(&panel, c.at);
        // Must stop the test on failure, since back() on an empty log is undefined.
        ASSERT_EQ(spy.count(), before + 1);
        const QColor picked = spy.colours.back();
        EXPECT_EQ(picked, panel.Color());
        EXPECT_TRUE(c.expect(picked)) << picked.name().toStdString();
        EXPECT_EQ(panel.PointOf(panel.Components()), c.at);
    }
    // Relies on the loop having ended on this very pixel; with the cases reordered, this press
    // would pick a new colour and add a third entry.
    Press(&panel, {199, 149});
    EXPECT_EQ(spy.count(), 2) << "the same colour again is no change";
}

TEST_F(ColorPickerTest, TheBarChangesTheThirdComponentOfTheField) {
    panel.SetColor(QColor(0, 255, 170));
    TColorLog spy(&bar);
    // QRect's right and bottom are the last pixels inside, so a 24 pixel bar ends at column 23,
    // and 5 for the arrow plus 1 for the gap leave 17.
    const QRect strip = bar.Strip();
    EXPECT_EQ(strip.right(), 24 - 1 - 6) << "arrows of width 5 and a gap on the right";

    Press(&bar, {strip.center().x(), strip.bottom()});
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(bar.Components()[1], 0.0) << "minimum at the bottom";
    EXPECT_DOUBLE_EQ(panel.Components()[1], 0.0);
    EXPECT_EQ(panel.Color(), bar.Color());
    EXPECT_EQ(bar.PositionOf(0.0), strip.bottom());
    EXPECT_EQ(bar.PositionOf(1.0), strip.top());
}

} // namespace
} // namespace kavix
