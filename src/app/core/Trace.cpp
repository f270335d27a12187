/*
 * Formats HID transfers as lower-case hex text, one line each, and prints them to stderr. Nothing
 * is printed until EnableTrace has set the controller's OnTrace, which replaces any handler set
 * there before.
 */
#include "app/core/Trace.h"

#include "hid/HidController.h"

#include <cstdio>

namespace kavix {

QString FormatTraceLine(const THidDevice* device, char direction, const uint8_t* report,
                        size_t size) {
    QString line;
    switch (direction) {
    case 'o':
        line = QStringLiteral("out");
        break;
    case 'i':
        line = QStringLiteral("in");
        break;
    default:
        line = QStringLiteral("feature");
        break;
    }
    // The path stands in when the trace name is empty. With a null device the name stays empty and
    // the line reads "out", a space, then the bytes.
    QString name = device != nullptr ? device->TraceName() : QString();
    if (name.isEmpty() && device != nullptr) {
        name = device->Path();
    }
    line += QLatin1Char(' ') + name;
    static const char digits[] = "0123456789abcdef";
    // Three characters a byte, a space and two digits: 0x4B becomes " 4b".
    line.reserve(line.size() + static_cast<qsizetype>(size) * 3);
    for (size_t i = 0; i < size; ++i) {
        line += QLatin1Char(' ');
        line += QLatin1Char(digits[report[i] >> 4]);
        line += QLatin1Char(digits[report[i] & 0x0F]);
    }
    return line;
}

void EnableTrace(THidController& controller) {
    controller.OnTrace = [](THidDevice* device, char direction, const uint8_t* report,
                            size_t size) {
        const QByteArray text = FormatTraceLine(device, direction, report, size).toUtf8();
        std::fprintf(stderr, "%s\n", text.constData());
    };
}

} // namespace kavix
