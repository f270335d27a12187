/*
 * Keeps an ini file as a list of raw lines, so that an edit can touch one line and write the
 * others back unchanged. The public readers and writers call Refresh before they look at the
 * lines; it parses the file again only when its stat data differ from the last stamp. Lookups go
 * from FindSection to a range of lines, and from FindKey to an index in it. Edits are made on a
 * copy of the lines, which Save adopts only once it is on disk. The free functions at the end add
 * numbers and defaults on top of ReadString and WriteString.
 */
#include "util/IniFile.h"

#include "util/AtomicFile.h"
#include "util/FileErrors.h"
#include "util/FileRead.h"

#include <QFile>
#include <sys/stat.h>

namespace kavix {
namespace {

// Kept out of the lines, since a first line that began with it would not be recognised as a
// header; hasBom remembers to put it back.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool IsComment(const QByteArray& trimmed) {
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

bool IsHeader(const QByteArray& trimmed) {
    return trimmed.startsWith('[');
}

// The name of a section header line: what stands between '[' and the first ']', trimmed as
// text (a stray byte-order mark in front decodes to nothing and leaves the blank after it).
QString HeaderName(const QByteArray& trimmed) {
    // Without a ']' the name runs to the end of the line: "[Main" has close = 5, and mid(1, 4)
    // gives "Main", just as "[Main]" does.
    qsizetype close = trimmed.indexOf(']');
    if (close < 0) {
        close = trimmed.size();
    }
    return QString::fromUtf8(trimmed.mid(1, close - 1)).trimmed();
}

// Splits a key line; false for blank lines, comments, headers and lines without '='.
bool SplitKeyLine(const QByteArray& text, QByteArray* key, QByteArray* value) {
    const QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty() || IsComment(trimmed) || IsHeader(trimmed)) {
        return false;
    }
    // The first '=' splits the line, so a value may hold more of them: "a=b=c" is key "a" with
    // value "b=c".
    const qsizetype equals = text.indexOf('=');
    if (equals < 0) {
        return false;
    }
    *key = text.left(equals).trimmed();
    if (key->isEmpty()) {
        return false;
    }
    if (value) {
        *value = text.mid(equals + 1).trimmed();
    }
    return true;
}

// The size test keeps a lone quote, which is both first and last character, as it is. Only the
// outer pair goes; quotes inside stay and nothing is unescaped.
QString Unquote(const QByteArray& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return QString::fromUtf8(value.mid(1, value.size() - 2));
    }
    return QString::fromUtf8(value);
}

// A key's name as it is listed and looked up: the same text both ways, so that every listed
// key can be read under its listed name (a stray byte-order mark or bytes that are no UTF-8
// become text whose ends may be blank).
QString KeyName(const QByteArray& raw) {
    return QString::fromUtf8(raw).trimmed();
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value is one line; line breaks inside it would split the file's structure.
QByteArray OneLine(const QString& value) {
    QByteArray bytes = value.toUtf8();
    bytes.replace('\r', ' ');
    bytes.replace('\n', ' ');
    return bytes;
}

// A ']' would end the name early on reading: "a]b" would come back as "a" and never be found
// again.
bool IsWritableSectionName(const QString& section) {
    return !section.trimmed().isEmpty() && !section.contains(QLatin1Char(']')) &&
           !section.contains(QLatin1Char('\n')) && !section.contains(QLatin1Char('\r'));
}

// A '=' would cut the key short, and a leading '[', ';' or '#' would turn the line into a header
// or a comment when it is read back.
bool IsWritableKeyName(const QString& key) {
    const QString trimmed = key.trimmed();
    return !trimmed.isEmpty() && !key.contains(QLatin1Char('=')) &&
           !key.contains(QLatin1Char('\n')) && !key.contains(QLatin1Char('\r')) &&
           !trimmed.startsWith(QLatin1Char('[')) && !trimmed.startsWith(QLatin1Char(';')) &&
           !trimmed.startsWith(QLatin1Char('#'));
}

} // namespace

TIniFile::TIniFile(const QString& path) : path(path) {}

TReadStatus TIniFile::ReadStatus() const {
    Refresh();
    return readStatus;
}

QByteArray TIniFile::Content() const {
    Refresh();
    return Compose(lines);
}

TIniFile::TStamp TIniFile::StatFile() const {
    TStamp now;
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    // An empty path or a failed stat leaves the default stamp, which Refresh takes for a missing
    // file.
    if (!path.isEmpty() && ::stat(name.constData(), &st) == 0) {
        now.exists = true;
        now.folder = S_ISDIR(st.st_mode);
        now.device = st.st_dev;
        now.inode = st.st_ino;
        now.size = st.st_size;
        now.modifiedNs =
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return now;
}

void TIniFile::Refresh() const {
    // The stamp is taken before the file is read: if someone changes the file during the read, the
    // next stat differs from this stamp and the file is read again.
    const TStamp now = StatFile();
    if (loaded && now == stamp) {
        return;
    }
    loaded = true;
    stamp = now;
    lines.clear();
    hasBom = false;
    // A missing file stays readable with no lines, which lets WriteString create it.
    readable = true;
    readStatus = TReadStatus::Missing;
    if (!now.exists) {
        return;
    }
    // A file too long for an ini file, or one that cannot be read, reads as empty and is never
    // written over.
    const TFileRead read = ReadFileBounded(path, kMaxIniFileBytes);
    readStatus = read.status;
    if (!read.IsOk()) {
        readable = false;
        return;
    }
    Parse(read.data);
}

// Splits at '\n' and keeps each line's own end, so that Compose can rebuild the same bytes:
// "a\r\nb" becomes "a" with "\r\n" and "b" with an empty end. A final line break adds no empty
// line after it. Refresh must have cleared lines and hasBom first.
void TIniFile::Parse(const QByteArray& data) const {
    qsizetype pos = 0;
    if (data.startsWith(kUtf8Bom)) {
        hasBom = true;
        pos = kUtf8Bom.size();
    }
    while (pos < data.size()) {
        const qsizetype newline = data.indexOf('\n', pos);
        TLine line;
        if (newline < 0) {
            line.text = data.mid(pos);
            pos = data.size();
        } else {
            line.text = data.mid(pos, newline - pos);
            line.end = "\n";
            pos = newline + 1;
            if (line.text.endsWith('\r')) {
                line.text.chop(1);
                line.end = "\r\n";
            }
        }
        lines.append(line);
    }
}

QByteArray TIniFile::Compose(const QList<TLine>& from) const {
    QByteArray data;
    if (hasBom) {
        data += kUtf8Bom;
    }
    for (const TLine& line : from) {
        data += line.text;
        data += line.end;
    }
    return data;
}

QByteArray TIniFile::NewLineEnd() const {
    // New lines follow the file's own convention, taken from its first line end.
    for (const TLine& line : lines) {
        if (!line.end.isEmpty()) {
            return line.end;
        }
    }
    return "\n";
}

// The lines and the stamp change only after the file was replaced, so a failed save leaves memory
// as it was. The stamp is taken anew because the rename brings a new inode and time; with the old
// one the next Refresh would read our own write back.
bool TIniFile::Save(const QList<TLine>& changed) {
    int error = 0;
    if (!WriteFileAtomic(path, Compose(changed), &error)) {
        ReportWriteError(path, error);
        return false;
    }
    lines = changed;
    stamp = StatFile();
    return true;
}

// Works on the list it is given, so EraseSection can search its edited copy. With "[A]", "x=1",
// "[B]" a search for A gives header 0 and end 2; for B, which runs to the end of the file, header
// 2 and end 3.
TIniFile::TRange TIniFile::FindSection(const QList<TLine>& lines, const QString& section) {
    TRange range;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines[i].text.trimmed();
        if (!IsHeader(trimmed)) {
            continue;
        }
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (SameName(HeaderName(trimmed), section.trimmed())) {
            range.header = i;
        }
    }
    if (range.header >= 0) {
        range.end = static_cast<int>(lines.size());
    }
    return range;
}

// The range must come from the current lines and have a header; the result is an index into lines,
// or -1.
int TIniFile::FindKey(const TRange& range, const QString& key) const {
    for (int i = range.header + 1; i < range.end; ++i) {
        QByteArray name;
        if (SplitKeyLine(lines[i].text, &name, nullptr) && SameName(KeyName(name), key.trimmed())) {
            return i;
        }
    }
    return -1;
}

QStringList TIniFile::ReadSections() const {
    Refresh();
    QStringList names;
    for (const TLine& line : lines) {
        const QByteArray trimmed = line.text.trimmed();
        if (!IsHeader(trimmed)) {
            continue;
        }
        const QString name = HeaderName(trimmed);
        // Equal names in different case are listed once, in the spelling that comes first.
        if (!names.contains(name, Qt::CaseInsensitive)) {
            names.append(name);
        }
    }
    return names;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    Refresh();
    QStringList keys;
    const TRange range = FindSection(lines, section);
    if (range.header < 0) {
        return keys;
    }
    for (int i = range.header + 1; i < range.end; ++i) {
        QByteArray name;
        if (SplitKeyLine(lines[i].text, &name, nullptr)) {
            const QString key = KeyName(name);
            if (!keys.contains(key, Qt::CaseInsensitive)) {
                keys.append(key);
            }
        }
    }
    return keys;
}

bool TIniFile::SectionExists(const QString& section) const {
    Refresh();
    return FindSection(lines, section).header >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    Refresh();
    const TRange range = FindSection(lines, section);
    return range.header >= 0 && FindKey(range, key) >= 0;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    Refresh();
    const TRange range = FindSection(lines, section);
    if (range.header < 0) {
        return def;
    }
    const int index = FindKey(range, key);
    if (index < 0) {
        return def;
    }
    QByteArray name;
    QByteArray value;
    SplitKeyLine(lines[index].text, &name, &value);
    return Unquote(value);
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    // Names that would not read back as written are refused before the file is looked at.
    if (!IsWritableSectionName(section) || !IsWritableKeyName(key)) {
        return false;
    }
    Refresh();
    if (!readable) {
        return false;
    }
    const QByteArray bytes = OneLine(value);
    const QByteArray end = NewLineEnd();
    // The copy has the same indices as lines, so the range and key index found in lines hold for
    // it too.
    QList<TLine> changed = lines;
    const TRange range = FindSection(lines, section);

    if (range.header < 0) {
        // A new section at the end, after a blank line.
        if (!changed.isEmpty()) {
            // A last line without a line end would run together with what follows: "x=1" and "[B]"
            // would become "x=1[B]".
            if (changed.back().end.isEmpty()) {
                changed.back().end = end;
            }
            if (!changed.back().text.trimmed().isEmpty()) {
                changed.append({QByteArray(), end});
            }
        }
        changed.append({"[" + section.trimmed().toUtf8() + "]", end});
        changed.append({key.trimmed().toUtf8() + "=" + bytes, end});
        return Save(changed);
    }

    const int index = FindKey(range, key);
    if (index >= 0) {
        // Only the value changes: the key's spelling and the spacing around '=' stay.
        const QByteArray& text = changed[index].text;
        // For "Key = 5" the '=' is at 4, so start goes from 5 past the blank to 6, and writing 7
        // gives "Key = 7". Everything after start is replaced, including blanks at the end of the
        // line.
        qsizetype start = text.indexOf('=') + 1;
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) {
            ++start;
        }
        QByteArray updated = text.left(start) + bytes;
        // An unchanged line counts as success without a write, so the file keeps its time stamp.
        if (updated == text) {
            return true;
        }
        changed[index].text = updated;
        return Save(changed);
    }

    // A new key after the section's last key (or its header), before blank lines and comments
    // that lead to the next section.
    int last = range.header;
    // With the header at 3, a key at 4, a blank line at 5, a comment at 6 and the next header at
    // 7, last ends as 4 and the new key is inserted at 5.
    for (int i = range.header + 1; i < range.end; ++i) {
        const QByteArray trimmed = changed[i].text.trimmed();
        if (!trimmed.isEmpty() && !IsComment(trimmed)) {
            last = i;
        }
    }
    if (changed[last].end.isEmpty()) {
        changed[last].end = end;
    }
    changed.insert(last + 1, {key.trimmed().toUtf8() + "=" + bytes, end});
    return Save(changed);
}

bool TIniFile::DeleteKey(const QString& section, const QString& key) {
    Refresh();
    const TRange range = FindSection(lines, section);
    const int index = range.header < 0 ? -1 : FindKey(range, key);
    // A key that is not there counts as deleted, and nothing is written.
    if (index < 0) {
        return true;
    }
    if (!readable) {
        return false;
    }
    QList<TLine> changed = lines;
    changed.removeAt(index);
    return Save(changed);
}

bool TIniFile::EraseSection(const QString& section) {
    Refresh();
    QList<TLine> changed = lines;
    bool found = false;
    // Removes every section of that name, with its comments and blank lines, not just the first.
    // The search starts over each time because the removal shifts the indices.
    for (;;) {
        const TRange range = FindSection(changed, section);
        if (range.header < 0) {
            break;
        }
        found = true;
        changed.remove(range.header, range.end - range.header);
    }
    // Saves once for all removals, and not at all when there was no such section.
    return !found || Save(changed);
}

} // namespace kavix

namespace kavix {
namespace {

// Hexadecimal digits as a 32-bit pattern, so that FFFFFFFF reads back as -1.
bool ParseHex(QString text, int* value) {
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        text = text.mid(2);
    } else if (text.startsWith(QLatin1Char('$'))) {
        text = text.mid(1);
    }
    // Checked after the prefix is gone, so that "0x-1" is refused as well as "-1".
    if (text.isEmpty() || text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
        return false;
    }
    bool ok = false;
    const uint bits = text.toUInt(&ok, 16);
    if (ok) {
        *value = static_cast<int>(bits);
    }
    return ok;
}

} // namespace

int IniReadInt(TIniFile& ini, const QString& section, const QString& key, int def, bool hex,
               bool* valid) {
    if (valid != nullptr) {
        *valid = true;
    }
    const QString text = ini.ReadString(section, key, QString());
    // The default is returned even if writing it back fails, and valid stays true, since an absent
    // value is not a wrong one.
    if (text.isEmpty()) {
        IniWriteInt(ini, section, key, def, hex);
        return def;
    }
    int value = def;
    bool ok = false;
    // The text "10" is 16 for a hexadecimal key and 10 for a decimal one, while "$10" is 16 for
    // both.
    if (hex || text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1Char('$'))) {
        ok = ParseHex(text, &value);
    } else {
        value = text.toInt(&ok, 10);
    }
    if (!ok && valid != nullptr) {
        *valid = false;
    }
    return ok ? value : def;
}

bool IniWriteInt(TIniFile& ini, const QString& section, const QString& key, int value, bool hex) {
    // The cast prints the 32-bit pattern that ParseHex turns back into the same int; 255 is
    // written as 00FF.
    return ini.WriteString(section, key,
                           hex ? QString::asprintf("%04X", static_cast<unsigned>(value))
                               : QString::number(value));
}

bool ReadIniText(TIniFile& ini, const QString& section, const QString& key, QString& out,
                 const QString& def) {
    const QString text = ini.ReadString(section, key, QString());
    if (!text.isEmpty()) {
        out = text;
        return true;
    }
    out = def;
    if (!def.isEmpty()) {
        ini.WriteString(section, key, def);
    }
    // False says that out came from def, whether or not the default could be saved.
    return false;
}

} // namespace kavix
