#pragma once

#include <QString>
#include <QStringList>

namespace kavix {

// Which font families the screen can use.
class TInstalledFonts {
public:
    virtual ~TInstalledFonts() = default;
    // Exact, case-sensitive family name.
    virtual bool IsInstalled(const QString& family) const = 0;
};

// Families that fontconfig serves under another name with the same metrics, so that texts laid
// out for the name keep their widths. Empty for names without such a twin.
QStringList MetricCompatibleFamilies(const QString& family);

// Asks the font system through Qt. A name counts as installed when a family of that name exists
// or when the name resolves to one of its metric-compatible twins ("Arial" is only an alias on
// most Linux systems). Needs a GUI application object; without one nothing is installed.
class TQtInstalledFonts : public TInstalledFonts {
public:
    bool IsInstalled(const QString& family) const override;
};

} // namespace kavix
