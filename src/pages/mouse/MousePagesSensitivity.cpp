// The SENSITIVITY tabs: DPI levels, polling rate, and the desktop's double-click, pointer and
// wheel settings of the profile.
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MousePageValues.h"
#include "pages/PageServices.h"
#include "pages/mouse/MousePages.h"
#include "skin/Skin.h"
#include "util/SystemSettings.h"

#include <algorithm>

namespace kavix {
namespace {

using namespace MousePageValues;

constexpr int LEVELS = MouseSettings::LEVEL_COUNT;
constexpr int FIRST_DPI_RECORD = 0; // colour records 0-5 are the levels'
constexpr int RADIO_GROUP_TABS = 0;
constexpr int RADIO_GROUP_LEVEL = 0;
constexpr int RADIO_GROUP_LEVEL_CAPTION = 1;
constexpr int RADIO_GROUP_RATE = 2;
constexpr int RADIO_GROUP_FIRST_STEPS = 10; // one group per level
constexpr int INDEPENDENT = -1;

const QString DOUBLE_CLICK_BAR = QStringLiteral("Double Click Track Bar");
const QString POINTER_BAR = QStringLiteral("Point Speed Track Bar");
const QString PRECISION = QStringLiteral("Enhance Point Precision");
const QString SCROLL_BAR = QStringLiteral("Scroll Speed Track Bar");
const QString SCROLL_CAPTION = QStringLiteral("Scroll Line Caption");
const QString FULL_PAGE = QStringLiteral("Scroll 1 Page");
const QString NOT_REPORTED = QStringLiteral("---");

struct TRateRadio {
    const char* name;
    uint8_t code;
};
constexpr TRateRadio RATE_RADIOS[] = {{"125 Hz", 8}, {"250 Hz", 4}, {"500 Hz", 2}, {"1000 Hz", 1}};
constexpr uint8_t DEFAULT_RATE = 1;

// Element names of DPI level i (1-6).
QString ModeName(int i) {
    return NumberedName("DPI Mode", i);
}
QString CaptionName(int i) {
    return NumberedName("DPI Caption", i);
}
QString EnableName(int i) {
    return NumberedName("DPI Enable", i);
}
QString ColourName(int i) {
    return NumberedName("DPI Color", i);
}
QString BarName(int i) {
    return NumberedName("DPI Level TrackBar", i);
}
QStringList StepNames(int i) {
    QStringList names;
    for (int s = 1; s <= DPI_STEPS; ++s) {
        names << DpiStepName(i, s);
    }
    return names;
}

int StepOf(const uint8_t* level) {
    return std::min<int>(level[MouseSettings::LEVEL_STEP], DPI_STEPS - 1);
}

} // namespace

void TMousePages::StyleSensitivity() {
    QStringList tabNames;
    for (const char* name : MousePage::TAB_NAMES) {
        tabNames << QLatin1String(name);
    }
    Page(MousePage::SENSITIVITY)->SetCheckGroup(tabNames, RADIO_GROUP_TABS);

    TSkin& dpi = *Tab(MousePage::TAB_DPI);
    for (int i = 1; i <= LEVELS; ++i) {
        dpi.SetCheckGroup(ModeName(i), RADIO_GROUP_LEVEL);
        dpi.SetCheckGroup(CaptionName(i), RADIO_GROUP_LEVEL_CAPTION);
        dpi.SetCheckGroup(EnableName(i), INDEPENDENT);
        dpi.SetColorSwatch(ColourName(i), false);
        dpi.MakeTrackBar(BarName(i), 0, DPI_BAR_MAX, 0, false);
        dpi.SetCheckGroup(StepNames(i), RADIO_GROUP_FIRST_STEPS + i);
    }

    QStringList rates;
    for (const TRateRadio& r : RATE_RADIOS) {
        rates << QLatin1String(r.name);
    }
    Tab(MousePage::TAB_RATE)->SetCheckGroup(rates, RADIO_GROUP_RATE);
    Tab(MousePage::TAB_DOUBLE_CLICK)
        ->MakeTrackBar(DOUBLE_CLICK_BAR, 0, DOUBLE_CLICK_BAR_MAX, 0, false);
    Tab(MousePage::TAB_POINTER)
        ->MakeTrackBar(POINTER_BAR, POINTER_BAR_MIN, POINTER_BAR_MAX, 0, false);
    Tab(MousePage::TAB_POINTER)->SetCheckGroup(PRECISION, INDEPENDENT);
    Tab(MousePage::TAB_SCROLL)
        ->MakeTrackBar(SCROLL_BAR, WHEEL_LINES_MIN, WHEEL_LINES_MAX, WHEEL_LINES_MIN, false);
    Tab(MousePage::TAB_SCROLL)->SetCheckGroup(FULL_PAGE, INDEPENDENT);
}

void TMousePages::RedrawPollingRate() {
    TSkin* tab = Tab(MousePage::TAB_RATE);
    if (tab == nullptr) {
        return;
    }
    uint8_t& code = Settings()[MouseSettings::POLLING];
    if (!MouseSettings::IsPollingCode(code)) {
        code = DEFAULT_RATE;
    }
    for (const TRateRadio& r : RATE_RADIOS) {
        if (r.code == code) {
            tab->SetDown(QLatin1String(r.name), true);
        }
    }
}

void TMousePages::RedrawDpiStepCaptions() {
    TSkin* tab = Tab(MousePage::TAB_DPI);
    if (tab == nullptr) {
        return;
    }
    const auto& values = mouse.DpiValues();
    auto valueText = [&](int step) {
        const bool known = mouse.DpiValuesKnown() && values[static_cast<size_t>(step)] > 0;
        return known ? QString::number(values[static_cast<size_t>(step)]) : NOT_REPORTED;
    };
    const uint8_t* s = Settings();
    for (int i = 1; i <= LEVELS; ++i) {
        const uint8_t* level = s + MouseSettings::LEVELS + MouseSettings::LEVEL_SIZE * (i - 1);
        tab->SetCaption(CaptionName(i), valueText(StepOf(level)));
    }
}

void TMousePages::RedrawDpiColors() {
    if (TSkin* tab = Tab(MousePage::TAB_DPI)) {
        const uint8_t* s = Settings();
        for (int i = 1; i <= LEVELS; ++i) {
            const uint8_t* rgb = s + MouseSettings::LEVELS + MouseSettings::LEVEL_SIZE * (i - 1) +
                                 MouseSettings::LEVEL_COLOUR;
            tab->SetColor(ColourName(i), SkinRgb(rgb[0], rgb[1], rgb[2]), 255, true);
        }
    }
}

void TMousePages::RedrawDpiLevels() {
    TSkin* tab = Tab(MousePage::TAB_DPI);
    if (tab == nullptr) {
        return;
    }
    const uint8_t* s = Settings();
    const int current = s[MouseSettings::DPI_LEVEL];
    if (current >= LEVELS) {
        QStringList radios;
        for (int i = 1; i <= LEVELS; ++i) {
            radios << ModeName(i) << CaptionName(i);
        }
        tab->SetDown(radios, false);
    }
    for (int i = 1; i <= LEVELS; ++i) {
        const uint8_t* level = s + MouseSettings::LEVELS + MouseSettings::LEVEL_SIZE * (i - 1);
        const bool isCurrent = i - 1 == current;
        // The level the mouse is on cannot be switched off.
        const bool on = isCurrent || level[MouseSettings::LEVEL_ENABLED] != 0;
        const int step = StepOf(level);
        tab->SetEnabled(
            QStringList{ModeName(i), CaptionName(i), BarName(i), ColourName(i)} + StepNames(i), on);
        tab->SetDown(EnableName(i), on);
        tab->SetEnabled(EnableName(i), !isCurrent);
        tab->SetTrackPosition(BarName(i), step + 1);
        tab->SetDown(DpiStepName(i, step + 1), true);
        if (isCurrent) {
            tab->SetDown(ModeName(i), true);
            tab->SetDown(CaptionName(i), true);
        }
    }
    RedrawDpiColors();
    RedrawDpiStepCaptions();
}

void TMousePages::OnDpiColour(int level) {
    uint8_t* rgb = Settings() + MouseSettings::LEVELS + MouseSettings::LEVEL_SIZE * level +
                   MouseSettings::LEVEL_COLOUR;
    uint32_t colour = SkinRgb(rgb[0], rgb[1], rgb[2]);
    if (pageServices == nullptr || !pageServices->ChooseColor(colour, 0, nullptr)) {
        return;
    }
    StoreColour(FIRST_DPI_RECORD + level, rgb, colour);
    RedrawDpiColors();
    SendLive();
}

void TMousePages::OnDpiTab(TSkinButton& button) {
    const QString& name = button.name;
    uint8_t* s = Settings();
    for (int i = 1; i <= LEVELS; ++i) {
        uint8_t* level = s + MouseSettings::LEVELS + MouseSettings::LEVEL_SIZE * (i - 1);
        if (name == ModeName(i) || name == CaptionName(i)) {
            s[MouseSettings::DPI_LEVEL] = static_cast<uint8_t>(i - 1);
            RedrawDpiLevels();
            SendLive();
            return;
        }
        if (name == ColourName(i)) {
            OnDpiColour(i - 1);
            return;
        }
        if (name == EnableName(i)) {
            level[MouseSettings::LEVEL_ENABLED] = button.down ? 1 : 0;
        } else if (name == BarName(i)) {
            level[MouseSettings::LEVEL_STEP] =
                static_cast<uint8_t>(DpiStepOfPosition(button.trackPosition));
        } else if (const int step = static_cast<int>(StepNames(i).indexOf(name)); step >= 0) {
            level[MouseSettings::LEVEL_STEP] = static_cast<uint8_t>(step);
        } else {
            continue;
        }
        RedrawDpiLevels();
        return;
    }
}

void TMousePages::OnRateTab(TSkinButton& button) {
    for (const TRateRadio& r : RATE_RADIOS) {
        if (button.name == QLatin1String(r.name)) {
            Settings()[MouseSettings::POLLING] = r.code;
            return;
        }
    }
}

void TMousePages::OnDoubleClickTab(TSkinButton& button) {
    if (button.name == DOUBLE_CLICK_BAR) {
        WriteLe32(Record().doubleClickTime,
                  static_cast<uint32_t>(DoubleClickTimeOfPosition(button.trackPosition)));
    }
}

void TMousePages::OnPointerTab(TSkinButton& button) {
    if (button.name == POINTER_BAR) {
        WriteLe32(Record().pointerSpeed,
                  static_cast<uint32_t>(PointerSpeedOfPosition(button.trackPosition)));
    } else if (button.name == PRECISION) {
        Record().pointerPrecision = button.down ? 1 : 0;
    }
}

void TMousePages::OnScrollTab(TSkinButton& button) {
    if (button.name == SCROLL_BAR) {
        WriteLe32(Record().wheelLines, static_cast<uint32_t>(button.trackPosition));
        RedrawScrollCaption();
    } else if (button.name == FULL_PAGE) {
        Record().wheelFullPage = button.down ? 1 : 0;
    }
}

void TMousePages::RedrawScrollCaption() {
    if (TSkin* tab = Tab(MousePage::TAB_SCROLL)) {
        const int lines = std::clamp<int>(Record().WheelLines(), WHEEL_LINES_MIN, WHEEL_LINES_MAX);
        tab->SetCaption(SCROLL_CAPTION, QString::number(lines));
    }
}

void TMousePages::RedrawPointerSettings() {
    const TMouseProfileRecord& r = Record();
    if (TSkin* tab = Tab(MousePage::TAB_DOUBLE_CLICK)) {
        tab->SetTrackPosition(DOUBLE_CLICK_BAR, DoubleClickPosition(r.DoubleClickTime()));
    }
    if (TSkin* tab = Tab(MousePage::TAB_POINTER)) {
        tab->SetTrackPosition(POINTER_BAR, PointerPosition(r.PointerSpeed()));
        tab->SetDown(PRECISION, r.pointerPrecision != 0);
    }
    if (TSkin* tab = Tab(MousePage::TAB_SCROLL)) {
        tab->SetTrackPosition(SCROLL_BAR, r.WheelLines());
        tab->SetDown(FULL_PAGE, r.wheelFullPage != 0);
    }
    RedrawScrollCaption();
    // What the desktop has no setting for is shown disabled, its balloon saying why.
    struct TDesktopControl {
        TSystemValue value;
        int tab;
        const QString& element;
    };
    static const TDesktopControl kControls[] = {
        {TSystemValue::DoubleClickTime, MousePage::TAB_DOUBLE_CLICK, DOUBLE_CLICK_BAR},
        {TSystemValue::PointerSpeed, MousePage::TAB_POINTER, POINTER_BAR},
        {TSystemValue::Acceleration, MousePage::TAB_POINTER, PRECISION},
        {TSystemValue::WheelLines, MousePage::TAB_SCROLL, SCROLL_BAR},
        {TSystemValue::WheelLines, MousePage::TAB_SCROLL, FULL_PAGE},
    };
    const TSystemSettings& system = mouse.SystemSettings();
    for (const TDesktopControl& c : kControls) {
        if (TSkin* tab = Tab(c.tab)) {
            const bool supported = system.IsSupported(c.value);
            tab->SetEnabled(c.element, supported);
            tab->SetHint(c.element, supported ? QString() : Text(STR_DESKTOP_LACKS), !supported,
                         false);
        }
    }
}

} // namespace kavix
