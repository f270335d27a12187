// A profile's main settings as the driver's service tells them.
#include "device/mouse/ClassDevicePV21HK5.h"

namespace kavix {
namespace {

// A value without a name here comes back as its decimal number, so the caller still gets a text
// for it.
QString EffectName(uint8_t effect) {
    switch (effect) {
    case MouseSettings::EFFECT_BREATHING:
        return QStringLiteral("breathing");
    case MouseSettings::EFFECT_BLINK:
        return QStringLiteral("blink");
    case MouseSettings::EFFECT_STEADY:
        return QStringLiteral("steady");
    default:
        return QString::number(effect);
    }
}

} // namespace

QVariantMap TClassDevicePV21HK5::DescribeProfile(int profile, const TGetText& text) {
    using namespace MouseSettings;
    QVariantMap map;
    // An index outside the profiles yields an empty map, with no fallback to the current profile.
    if (profile < 0 || profile >= PROFILE_COUNT) {
        return map;
    }
    const TMouseProfileRecord& record = Profile(profile);
    const uint8_t* settings = record.Settings();
    // Each level's resolution once the mouse has told its sensor's steps; until then the step.
    QVariantList levels;
    QVariantList enabled;
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        const uint8_t* l = settings + LEVELS + LEVEL_SIZE * level;
        const int step = l[LEVEL_STEP];
        // The step indexes the sensor table, so it is checked against the table's size first; a
        // step beyond it is listed as the bare number.
        levels << (DpiValuesKnown() && step < MouseReport::DPI_STEP_COUNT
                       ? static_cast<int>(DpiValues()[static_cast<size_t>(step)])
                       : step);
        enabled << (l[LEVEL_ENABLED] != 0);
    }
    map.insert(QStringLiteral("DpiLevels"), levels);
    map.insert(QStringLiteral("DpiLevelsAreSteps"), !DpiValuesKnown());
    map.insert(QStringLiteral("DpiLevelsEnabled"), enabled);
    // Levels are stored from 0 and told from 1: the factory value 3 is reported as 4.
    map.insert(QStringLiteral("DpiLevel"), settings[DPI_LEVEL] + 1);
    const uint8_t polling = settings[POLLING];
    // The stored code divides 1000, so code 1 gives 1000 Hz; a code that IsPollingCode rejects is
    // told as 0.
    map.insert(QStringLiteral("PollingRate"), IsPollingCode(polling) ? 1000 / polling : 0);
    map.insert(QStringLiteral("LightingEffect"),
               EffectName(settings[LIGHTING] & LIGHTING_EFFECT_MASK));
    QStringList buttons;
    QStringList shifted;
    // Entries are numbered through both layers, the shift layer following the primary one: with
    // eight buttons, button 2 is entry 2 and its shifted function entry 10.
    for (int b = 0; b < MouseMemory::BUTTON_COUNT; ++b) {
        buttons << FunctionCaption(record.Entry(b), text);
        shifted << FunctionCaption(record.Entry(b + MouseMemory::BUTTON_COUNT), text);
    }
    map.insert(QStringLiteral("Buttons"), buttons);
    map.insert(QStringLiteral("ShiftButtons"), shifted);
    return map;
}

} // namespace kavix
