// Ini files, read from disk as the program reads them. Whatever the file holds, a write of one
// key changes that key's value and nothing else the file says: every other section, key and
// value reads as before, and rewriting a key that is there changes one line of the file.

#include "FuzzSupport.h"
#include "util/IniFile.h"

#include <map>
#include <utility>

using namespace kavix;

namespace {

using TModel = std::map<std::pair<QString, QString>, QString>;

const QString kMissing = QStringLiteral("\x01missing");
const QString kValue = QStringLiteral("fuzz value");

// What the file says: every key of every section, by lower-case names, as the program reads it.
TModel Read(const QString& path) {
    TIniFile ini(path);
    TModel model;
    for (const QString& section : ini.ReadSections()) {
        FUZZ_CHECK(ini.SectionExists(section));
        for (const QString& key : ini.ReadSection(section)) {
            FUZZ_CHECK(ini.ValueExists(section, key));
            const QString value = ini.ReadString(section, key, kMissing);
            FUZZ_CHECK(value != kMissing);
            model[{section.toCaseFolded(), key.toCaseFolded()}] = value;
        }
    }
    return model;
}

// Writes the key into the file, which says `before`, and checks that it says the same with that
// key's new value.
void WriteAndCheck(const QString& path, const TModel& before, const QString& section,
                   const QString& key) {
    TModel expected = before;
    TIniFile ini(path);
    if (!ini.WriteString(section, key, kValue)) {
        return;
    }
    expected[{section.trimmed().toCaseFolded(), key.trimmed().toCaseFolded()}] = kValue;
    FUZZ_CHECK(ini.ReadString(section, key, kMissing) == kValue);
    FUZZ_CHECK(Read(path) == expected);
}

int ChangedLines(const QByteArray& before, const QByteArray& after) {
    const QList<QByteArray> a = before.split('\n');
    const QList<QByteArray> b = after.split('\n');
    if (a.size() != b.size()) {
        return -1;
    }
    int changed = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        changed += a[i] != b[i] ? 1 : 0;
    }
    return changed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file = fuzz::Bytes(data, size);
    const QString path = fuzz::ScratchFolder() + QStringLiteral("fuzz.ini");
    FUZZ_CHECK(fuzz::WriteBytes(path, file));

    TIniFile ini(path);
    const QStringList sections = ini.ReadSections();
    (void)IniReadInt(ini, sections.value(0), ini.ReadSection(sections.value(0)).value(0), 7, true);
    FUZZ_CHECK(fuzz::WriteBytes(path, file));
    // Every write below starts from the input's file again.
    const TModel original = Read(path);

    if (!sections.isEmpty()) {
        const QStringList keys = TIniFile(path).ReadSection(sections.front());
        if (!keys.isEmpty()) {
            // A key that is there: one line changes.
            TIniFile rewrite(path);
            if (rewrite.WriteString(sections.front(), keys.front(), kValue)) {
                const int changed = ChangedLines(file, fuzz::ReadBytes(path));
                FUZZ_CHECK(changed == 0 || changed == 1);
                FUZZ_CHECK(TIniFile(path).ReadString(sections.front(), keys.front(), kMissing) ==
                           kValue);
            }
            FUZZ_CHECK(fuzz::WriteBytes(path, file));
            WriteAndCheck(path, original, sections.front(), keys.front());
            FUZZ_CHECK(fuzz::WriteBytes(path, file));
        }
        WriteAndCheck(path, original, sections.front(), QStringLiteral("FuzzKey"));
        FUZZ_CHECK(fuzz::WriteBytes(path, file));
    }
    WriteAndCheck(path, original, QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"));
    return 0;
}
