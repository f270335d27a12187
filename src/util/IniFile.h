#pragma once

#include "util/FileRead.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace kavix {

// A Windows-style ini file. Section and key names compare without regard to case; keys are
// listed in file order; the first of two equal sections or keys is the one that counts. Values
// are trimmed of surrounding white space, and a value in matching quotes loses them.
//
// Every write goes to the file at once (atomically) and changes only the line concerned: every
// other line, comment, blank line, the byte order mark and the line ends stay byte for byte.
// A file changed on disk by someone else is read again before the next access. A missing or
// unreadable file reads as empty; a write that cannot be saved returns false and changes
// nothing, and a file that exists but cannot be read is never written over.
class TIniFile {
public:
    explicit TIniFile(const QString& path);

    const QString& FileName() const { return path; }

    // How the file was last read: Ok, Missing, Unreadable (no permission, a read error, not a
    // regular file) or TooLarge (past kMaxIniFileBytes). Only an Ok or a missing file is written.
    TReadStatus ReadStatus() const;
    // The file's bytes as read (empty unless ReadStatus is Ok).
    QByteArray Content() const;

    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const; // key names, in file order
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;

    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool DeleteKey(const QString& section, const QString& key);
    bool EraseSection(const QString& section);

private:
    // One line of the file as found, without its line end.
    struct TLine {
        QByteArray text;
        QByteArray end; // "\n", "\r\n" or empty for a last line without one
    };
    // Where the file stood when it was read, to notice changes by others.
    struct TStamp {
        bool exists = false;
        bool folder = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNs = 0;
        bool operator==(const TStamp&) const = default;
    };

    TStamp StatFile() const;
    void Refresh() const;
    void Parse(const QByteArray& data) const;
    QByteArray Compose(const QList<TLine>& from) const;
    bool Save(const QList<TLine>& changed);
    QByteArray NewLineEnd() const;

    // Indices of the lines of the first section with that name: its header and the lines up to
    // the next header. header = -1 when there is no such section.
    struct TRange {
        int header = -1;
        int end = -1; // one past the section's last line
    };
    static TRange FindSection(const QList<TLine>& lines, const QString& section);
    int FindKey(const TRange& range, const QString& key) const;

    QString path;
    mutable QList<TLine> lines;
    mutable bool hasBom = false;
    mutable bool readable = true;
    mutable TReadStatus readStatus = TReadStatus::Missing;
    mutable bool loaded = false;
    mutable TStamp stamp;
};

// Reads a number. A missing or empty key gets the default written back (hexadecimal keys as
// "%04X") and returns it. Hexadecimal text is read with or without a "0x" prefix, up to 32 bits,
// so "FFFFFFFF" is -1; decimal text also accepts a "0x" or "$" prefix. Text that is no number
// returns the default and leaves the file as it is, so a user's typo is not overwritten; valid
// then says so to callers that refuse such a value.
int IniReadInt(TIniFile& ini, const QString& section, const QString& key, int def, bool hex,
               bool* valid = nullptr);
// Writes "%04X" (upper case, at least four digits, -1 as FFFFFFFF) or the decimal number. False
// when the file could not be saved.
bool IniWriteInt(TIniFile& ini, const QString& section, const QString& key, int value, bool hex);

// True when the key has a non-empty value, which goes to out. Otherwise out gets the default,
// and a non-empty default is written to the file.
bool ReadIniText(TIniFile& ini, const QString& section, const QString& key, QString& out,
                 const QString& def);

} // namespace kavix
