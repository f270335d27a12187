// A profile's main settings as the driver's service tells them.
#include "device/keyboard/ClassDeviceQK408RB.h"

namespace kavix {
namespace {

QString EffectName(uint8_t effect) {
    switch (effect) {
    case KeyboardSettings::EFFECT_BREATHING:
        return QStringLiteral("breathing");
    case KeyboardSettings::EFFECT_BLINK:
        return QStringLiteral("blink");
    case KeyboardSettings::EFFECT_STEADY:
        return QStringLiteral("steady");
    default:
        return QString::number(effect);
    }
}

} // namespace

QVariantMap TClassDeviceQK408RB::DescribeProfile(int profile, const TGetText& text) {
    using namespace KeyboardSettings;
    QVariantMap map;
    if (profile < 0 || profile >= PROFILE_COUNT) {
        return map;
    }
    const TKeyboardProfileRecord& record = Profile(profile);
    const uint8_t* settings = record.settingsImage;
    map.insert(QStringLiteral("PollingStep"), static_cast<int>(settings[POLLING]));
    map.insert(QStringLiteral("LightingEffect"), EffectName(settings[EFFECT]));
    map.insert(QStringLiteral("MacroLayer"), settings[MACRO_LAYER] + 1);
    // G1-G5 of M1, then of M2 and M3.
    QStringList keys;
    for (const TButtonEntry& entry : record.entries) {
        keys << FunctionCaption(entry, text);
    }
    map.insert(QStringLiteral("Buttons"), keys);
    return map;
}

} // namespace kavix
