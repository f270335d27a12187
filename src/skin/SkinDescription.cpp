#include "skin/SkinDescription.h"

#include "util/FileRead.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <utility>

namespace kavix {
namespace {

// Coordinates are kept well inside 32 bits so that x + w and the slant arithmetic cannot
// overflow, however absurd the file.
constexpr int64_t kCoordinateLimit = int64_t{1} << 24;

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// scanf's %d: blanks, an optional sign, at least one digit.
bool ReadInt(const QString& s, qsizetype& pos, int32_t& out) {
    qsizetype i = pos;
    while (i < s.size() && IsBlank(s[i])) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    const qsizetype digits = i;
    int64_t value = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        value = std::min<int64_t>(value * 10 + (s[i].unicode() - u'0'), kCoordinateLimit);
        ++i;
    }
    if (i == digits) {
        return false;
    }
    out = static_cast<int32_t>(negative ? -value : value);
    pos = i;
    return true;
}

// Sections of an ini text with their key lines in file order; key and section names compare
// without regard to case, blanks around names and values are dropped, one pair of quotes
// around a value is removed, and lines starting with ';' or '#' are comments.
using TIniLines = std::vector<std::pair<QString, QString>>;

std::vector<std::pair<QString, TIniLines>> SplitIni(const QByteArray& text) {
    std::vector<std::pair<QString, TIniLines>> sections;
    QString content = QString::fromUtf8(text);
    if (content.startsWith(QChar(0xFEFF))) {
        content.remove(0, 1);
    }
    const auto lines = QStringView(content).split(u'\n');
    for (QStringView raw : lines) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            if (close > 0) {
                sections.emplace_back(line.mid(1, close - 1).trimmed().toString(), TIniLines{});
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || sections.empty()) {
            continue;
        }
        QStringView value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') {
            value = value.mid(1, value.size() - 2);
        }
        sections.back().second.emplace_back(line.left(eq).trimmed().toString(), value.toString());
    }
    return sections;
}

// All key lines of a section, merged when the section header appears more than once.
TIniLines Section(const std::vector<std::pair<QString, TIniLines>>& sections, const QString& name) {
    TIniLines merged;
    for (const auto& [section, lines] : sections) {
        if (section.compare(name, Qt::CaseInsensitive) == 0) {
            merged.insert(merged.end(), lines.begin(), lines.end());
        }
    }
    return merged;
}

// The value of the first line with that key, as the ini reader answers a lookup.
QString Lookup(const TIniLines& lines, const QString& key) {
    for (const auto& [k, v] : lines) {
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            return v;
        }
    }
    return {};
}

} // namespace

std::optional<TSkinElementSpec> ParseButtonPos(const QString& value) {
    qsizetype comma = value.indexOf(u',');
    if (comma < 0) {
        comma = value.size();
    }
    if (comma == 0 || comma > kMaxElementNameLength) {
        // An empty name converts nothing; a longer one stops after the name, so w and h stay 0.
        return std::nullopt;
    }
    int32_t f[8] = {0, 0, 0, 0, 0, 0, -1, -1};
    qsizetype pos = comma;
    for (int i = 0; i < 8; ++i) {
        if (pos >= value.size() || value[pos] != u',') {
            break;
        }
        ++pos;
        if (!ReadInt(value, pos, f[i])) {
            break;
        }
    }
    const auto [x, y, w, h, a, b, c, d] = f;
    if (w <= 0 || h <= 0) {
        return std::nullopt;
    }
    TSkinElementSpec spec;
    spec.name = value.left(comma);
    spec.rect = {x, y, x + w, y + h};
    spec.textRect = spec.rect;
    if (c < 0 && d < 0) {
        spec.slant = {a, b};
        if (a > 0) {
            spec.textRect.left += a;
        } else if (a < 0) {
            spec.textRect.right += a;
        }
    } else {
        if (c > 0 && a >= x && a + c <= x + w) {
            spec.textRect.left = a;
            spec.textRect.right = a + c;
        }
        if (d > 0 && b >= y && b + d <= y + h) {
            spec.textRect.top = b;
            spec.textRect.bottom = b + d;
        }
    }
    return spec;
}

TSkinDescription ParseSkinDescription(const QByteArray& text) {
    const auto sections = SplitIni(text);
    TSkinDescription description;
    const TIniLines screen = Section(sections, QStringLiteral("SCREEN"));
    description.normal = Lookup(screen, QStringLiteral("Normal"));
    description.mask = Lookup(screen, QStringLiteral("Mask"));
    description.over = Lookup(screen, QStringLiteral("Over"));
    description.down = Lookup(screen, QStringLiteral("Down"));
    description.disable = Lookup(screen, QStringLiteral("Disable"));
    description.hide = Lookup(screen, QStringLiteral("Hide"));
    description.colorMask = Lookup(screen, QStringLiteral("ColorMask"));

    // Every key is listed in order and then read back by its name, so a repeated key reads the
    // value of its first line each time.
    const TIniLines positions = Section(sections, QStringLiteral("BUTTONPOS"));
    QHash<QString, QString> firstValue;
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        firstValue.insert(it->first.toCaseFolded(), it->second); // the first line wins
    }
    for (const auto& line : positions) {
        if (description.elements.size() >= kMaxSkinElements) {
            break;
        }
        if (auto spec = ParseButtonPos(firstValue.value(line.first.toCaseFolded()))) {
            description.elements.push_back(std::move(*spec));
        }
    }
    return description;
}

std::optional<TSkinDescription> ReadSkinDescription(const QString& path) {
    const TFileRead file = ReadFileBounded(path, 16 * 1024 * 1024);
    if (!file.IsOk()) {
        return std::nullopt;
    }
    return ParseSkinDescription(file.data);
}

QString SkinFolderPath(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

QString SkinDescriptionPath(const QString& folder, const QString& file) {
    return SkinFolderPath(folder) + QString(file).replace(u'\\', u'/');
}

QString SkinPicturePath(const QString& fileFolder, const QString& name) {
    if (name.isEmpty()) {
        return {};
    }
    return fileFolder + QString(name).replace(u'\\', u'/');
}

} // namespace kavix
