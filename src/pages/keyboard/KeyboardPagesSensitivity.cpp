// The SENSITIVITY page: the polling rate (previewed on the keyboard), the desktop's repeat
// delay and rate (tried out without saving where the desktop can) and the field to feel the repeat
// in.
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "pages/keyboard/KeyboardPages.h"
#include "skin/Skin.h"
#include "util/StringIndex.h"
#include "util/SystemSettings.h"

#include <algorithm>

namespace kavix {
namespace {

using namespace KeyboardElement;
using namespace KeyboardPageValues;

constexpr int RADIO_GROUP_DELAY = 0;

// The position of a name in this list is the delay value kept in the record, both when drawing and
// when a click is looked up.
QStringList DelayNames() {
    QStringList names;
    for (const char* name : REPEAT_DELAYS) {
        names << QLatin1String(name);
    }
    return names;
}

} // namespace

// The bar positions given here are only starting values; RedrawSensitivity sets them from the
// record.
void TKeyboardPages::StyleSensitivityPage() {
    TSkin& page = *Page(KeyboardPage::SENSITIVITY);
    page.MakeTrackBar(QLatin1String(POLLING_BAR), 0, POLLING_BAR_MAX, POLLING_POSITIONS.back(),
                      false);
    page.MakeTrackBar(QLatin1String(REPEAT_RATE_BAR), 0, KeyboardRepeat::RATE_MAX,
                      KeyboardRepeat::RATE_MAX, false);
    page.SetCheckGroup(DelayNames(), RADIO_GROUP_DELAY);
}

// Delays count from 0 but the first already lasts one step, so a stored 2 is shown as 3 *
// DELAY_STEP_MS.
void TKeyboardPages::RedrawRepeatDelayCaption() {
    if (TSkin* page = Page(KeyboardPage::SENSITIVITY)) {
        const int delay = std::clamp<int>(Record().RepeatDelay(), 0, KeyboardRepeat::DELAY_MAX);
        page->SetCaption(QLatin1String(REPEAT_DELAY_STR),
                         Text(STR_REPEAT_DELAY) + QStringLiteral(" %1 ms").arg(
                                                      KeyboardRepeat::DELAY_STEP_MS * (delay + 1)));
    }
}

// Besides drawing, this may correct the record: a delay that is too large is written back as
// DELAY_MAX.
void TKeyboardPages::RedrawSensitivity() {
    TSkin* page = Page(KeyboardPage::SENSITIVITY);
    if (page == nullptr) {
        return;
    }
    TKeyboardProfileRecord& record = Record();
    page->SetTrackPosition(QLatin1String(POLLING_BAR),
                           PollingPositionOf(Settings()[KeyboardSettings::POLLING]));
    page->SetTrackPosition(QLatin1String(REPEAT_RATE_BAR),
                           std::clamp<int>(record.RepeatRate(), 0, KeyboardRepeat::RATE_MAX));
    // A delay past the last is the last, in the record too.
    if (record.RepeatDelay() > KeyboardRepeat::DELAY_MAX) {
        record.SetRepeatDelay(KeyboardRepeat::DELAY_MAX);
    }
    // A negative delay is shown as the first one but is not corrected in the record. With the
    // upper limit applied above, the index stays within 0 to DELAY_MAX, so REPEAT_DELAYS needs a
    // name for each of these.
    const int delay = std::max<int>(record.RepeatDelay(), 0);
    page->SetDown(QLatin1String(REPEAT_DELAYS[static_cast<size_t>(delay)]), true);
    RedrawRepeatDelayCaption();
    // A desktop that takes repeat values only when they are saved cannot let them be felt
    // before: their balloons say so.
    const bool triedOut = keyboard.SystemSettings().TriesOutRepeat();
    // Where the values can be tried out, the empty text replaces any hint set earlier.
    const QString hint = triedOut ? QString() : Text(STR_REPEAT_ON_SAVE);
    page->SetHint(QLatin1String(REPEAT_RATE_BAR), hint, !triedOut, false);
    for (const char* name : REPEAT_DELAYS) {
        page->SetHint(QLatin1String(name), hint, !triedOut, false);
    }
}

// The polling rate belongs to the keyboard and is sent by Preview, so its branch returns early.
// Repeat rate and delay belong to the desktop and go on to ApplyRepeatSettings at the end.
void TKeyboardPages::OnSensitivityPage(TSkinButton& button) {
    const QString& name = button.name;
    TKeyboardProfileRecord& record = Record();
    if (name == QLatin1String(POLLING_BAR)) {
        uint8_t& step = Settings()[KeyboardSettings::POLLING];
        const uint8_t chosen = PollingStepAt(button.trackPosition);
        // Compared before the assignment, because step is a reference into the record and would
        // afterwards always equal chosen.
        const bool changed = chosen != step;
        step = chosen;
        if (TSkin* page = Page(KeyboardPage::SENSITIVITY)) {
            // The bar is moved to the position of the chosen step even when the step is unchanged,
            // since the user may have left it somewhere else.
            page->SetTrackPosition(name, PollingPositionOf(chosen));
        }
        // Moving the bar without reaching another step sends nothing to the keyboard.
        if (changed) {
            Preview();
        }
        return;
    }
    if (name == QLatin1String(REPEAT_RATE_BAR)) {
        record.SetRepeatRate(std::clamp<int>(button.trackPosition, 0, KeyboardRepeat::RATE_MAX));
    } else if (const int delay = static_cast<int>(DelayNames().indexOf(name)); delay >= 0) {
        // The name's index needs no clamp against the list: it was found there. Only the caption
        // depends on it here, so the rest of the page is not redrawn.
        record.SetRepeatDelay(delay);
        RedrawRepeatDelayCaption();
    } else {
        return;
    }
    keyboard.ApplyRepeatSettings(keyboard.currentProfile, false);
}

} // namespace kavix
