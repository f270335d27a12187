#pragma once

#include <QString>

namespace kavix {

// Whether a font named by a language table counts as installed. A family installed under that
// exact name counts; so does a Windows core font name that the font system maps onto a
// metric-compatible family ("Arial" onto Liberation Sans), since skins are laid out for those
// metrics. Needs the GUI application's font system; without it nothing counts as installed.
bool IsInterfaceFontInstalled(const QString& name);

// The installed family that a metric-compatible alias stands for, or an empty text.
QString MetricCompatibleFamily(const QString& name);

} // namespace kavix
