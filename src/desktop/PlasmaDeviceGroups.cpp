/*
 * Sets pointer keys in the per-device groups of Plasma's input file by editing its lines.
 * WritePlasmaPointerGroups() reads the whole file, splits it into lines, walks from header to
 * header and lets SetKeys() change the groups that fit; a known device for which no group fits
 * gets a new one at the end. The lines are then joined and written in one atomic step, only if
 * something changed. Line indexes shift when SetKeys() inserts, so it moves the caller's end
 * along.
 */
#include "desktop/PlasmaDeviceGroups.h"

#include "util/AtomicFile.h"
#include "util/FileRead.h"

#include <QFile>
#include <QList>

namespace kavix {
namespace {

constexpr char kLibinput[] = "Libinput";
const QByteArray kPointerKeys[] = {"PointerAcceleration", "PointerAccelerationProfile"};

// One line of the file with its line end, so that joining them gives the file back.
struct TLine {
    QByteArray text;
    QByteArray end;
};

QList<TLine> SplitLines(const QByteArray& data) {
    QList<TLine> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype newline = data.indexOf('\n', start);
        const qsizetype stop = newline < 0 ? data.size() : newline;
        qsizetype textEnd = stop;
        if (textEnd > start && data[textEnd - 1] == '\r') {
            --textEnd;
        }
        // A line "a" closed by CR LF gives the text "a" and an end of both characters; a last line
        // without a newline gets an empty end.
        lines.append({data.mid(start, textEnd - start),
                      newline < 0 ? QByteArray() : data.mid(textEnd, stop + 1 - textEnd)});
        start = stop + 1;
    }
    return lines;
}

// The parts of a group header "[a][b]...", empty for any other line.
QList<QByteArray> HeaderParts(const QByteArray& line) {
    const QByteArray text = line.trimmed();
    QList<QByteArray> parts;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype close = text.indexOf(']', at);
        if (text[at] != '[' || close < 0) {
            return {};
        }
        parts.append(text.mid(at + 1, close - at - 1));
        at = close + 1;
    }
    return parts;
}

// toUInt() refuses a minus sign, empty text and numbers too big for 32 bits, but takes a leading
// plus, which is refused here.
bool IsNumber(const QByteArray& text) {
    bool ok = false;
    text.toUInt(&ok, 10);
    return ok && !text.startsWith('+');
}

bool IsDeviceGroup(const QList<QByteArray>& parts) {
    return parts.size() == 4 && parts[0] == kLibinput && IsNumber(parts[1]) && IsNumber(parts[2]) &&
           !parts[3].isEmpty();
}

// The key of a "key=value" line; empty for comments, blank lines and headers.
QByteArray KeyOf(const QByteArray& line) {
    const QByteArray text = line.trimmed();
    if (text.isEmpty() || text.startsWith('#') || text.startsWith('[')) {
        return {};
    }
    const qsizetype equals = text.indexOf('=');
    return equals < 0 ? QByteArray() : text.left(equals).trimmed();
}

bool HoldsPointerKey(const QList<TLine>& lines, qsizetype first, qsizetype end) {
    for (qsizetype i = first; i < end; ++i) {
        for (const QByteArray& key : kPointerKeys) {
            if (KeyOf(lines[i].text) == key) {
                return true;
            }
        }
    }
    return false;
}

// Sets the keys in the group whose key lines run from first to end; true when a line changed.
bool SetKeys(QList<TLine>& lines, qsizetype first, qsizetype& end,
             const std::vector<std::pair<QByteArray, QByteArray>>& keys,
             const QByteArray& lineEnd) {
    bool changed = false;
    for (const auto& [key, value] : keys) {
        const QByteArray wanted = key + '=' + value;
        qsizetype found = -1;
        // A new key goes after the last key line, ahead of blank lines that close the group, or
        // right below the header if there are no keys.
        qsizetype lastKey = first - 1; // the header
        for (qsizetype i = first; i < end; ++i) {
            const QByteArray name = KeyOf(lines[i].text);
            if (!name.isEmpty()) {
                lastKey = i;
            }
            if (name == key) {
                found = i;
                break;
            }
        }
        if (found >= 0) {
            if (lines[found].text != wanted) {
                lines[found].text = wanted;
                changed = true;
            }
            continue;
        }
        // The last line of the file may have no line end; without one the new key would be joined
        // to it.
        if (lines[lastKey].end.isEmpty()) {
            lines[lastKey].end = lineEnd;
        }
        lines.insert(lastKey + 1, {wanted, lineEnd});
        // The next key's search and the caller both rely on end covering the new line.
        ++end;
        changed = true;
    }
    return changed;
}

} // namespace

bool WritePlasmaPointerGroups(const QString& path,
                              const std::vector<std::pair<QByteArray, QByteArray>>& keys,
                              const TPlasmaPointer& mouse) {
    // A name that would end the header early is no group name KWin writes.
    const bool ours = mouse.vendor >= 0 && mouse.product >= 0 && !mouse.name.isEmpty() &&
                      !mouse.name.contains('[') && !mouse.name.contains(']') &&
                      !mouse.name.contains('\n') && !mouse.name.contains('\r');
    const TFileRead file = ReadFileBounded(path, kMaxIniFileBytes);
    // With no known device there is no group to create, so a missing file is a success with
    // nothing to do.
    if (file.status == TReadStatus::Missing && !ours) {
        return true;
    }
    // A file that exists but could not be read is left alone, since writing would replace its
    // contents with only the new group.
    if (file.status != TReadStatus::Missing && !file.IsOk()) {
        return false;
    }
    const QByteArray data = file.status == TReadStatus::Missing ? QByteArray() : file.data;
    QList<TLine> lines = SplitLines(data);
    const QByteArray lineEnd =
        !lines.isEmpty() && lines.front().end == "\r\n" ? QByteArray("\r\n") : QByteArray("\n");

    bool changed = false;
    bool found = false;
    const QByteArray vendor = QByteArray::number(mouse.vendor);
    const QByteArray product = QByteArray::number(mouse.product);
    for (qsizetype header = 0; header < lines.size(); ++header) {
        const QList<QByteArray> parts = HeaderParts(lines[header].text);
        if (!IsDeviceGroup(parts)) {
            continue;
        }
        qsizetype end = header + 1;
        while (end < lines.size() && HeaderParts(lines[end].text).isEmpty()) {
            ++end;
        }
        // Without a known device, each device group that already holds a pointer key gets the
        // values.
        const bool mine = !ours || (parts[1] == vendor && parts[2] == product);
        if (mine && HoldsPointerKey(lines, header + 1, end)) {
            found = true;
            // SetKeys() stands left of || so that it runs for each group that fits; the other way
            // round, a first change would skip the rest.
            changed = SetKeys(lines, header + 1, end, keys, lineEnd) || changed;
        }
        // With end 9, header becomes 8 and the loop's ++header lands on 9, the next header;
        // inserted lines are already counted in end.
        header = end - 1;
    }
    if (ours && !found) {
        // A blank line before the new group, as Plasma writes its groups.
        if (!lines.isEmpty()) {
            if (lines.back().end.isEmpty()) {
                lines.back().end = lineEnd;
            }
            if (!lines.back().text.trimmed().isEmpty()) {
                lines.append({QByteArray(), lineEnd});
            }
        }
        lines.append(
            {"[" + QByteArray(kLibinput) + "][" + vendor + "][" + product + "][" + mouse.name + "]",
             lineEnd});
        for (const auto& [key, value] : keys) {
            lines.append({key + '=' + value, lineEnd});
        }
        changed = true;
    }
    if (!changed) {
        return true;
    }
    QByteArray out;
    for (const TLine& line : lines) {
        out += line.text + line.end;
    }
    return WriteFileAtomic(path, out);
}

} // namespace kavix
