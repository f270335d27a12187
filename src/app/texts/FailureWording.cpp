#include "app/texts/FailureWording.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace kavix {
namespace {

// The rows that word a failure somewhere below kavixctl, or in the driver's service.
constexpr int kFailureRows[] = {
    STR_FIRMWARE_FILE_ERROR,
    STR_UPDATE_LOG_MENTION,
    STR_CLI_UNKNOWN_MODEL,
    STR_CLI_NO_DEVICE,
    STR_CLI_CANNOT_WRITE,
    STR_CLI_NO_MACRO,
    STR_CLI_NO_FILE,
    STR_CLI_PROFILE_RANGE,
    STR_CLI_CANNOT_READ,
    STR_CLI_CANNOT_WRITE_WHY,
    STR_CLI_OWN_FILE,
    STR_CLI_NO_PROFILE_FILES,
    STR_NOT_CONNECTED_NOT_WRITTEN,
    STR_FILES_NOT_SAVED,
    STR_DEVICE_NO_ANSWER,
    STR_DEVICE_BUSY,
    STR_ABSOLUTE_PATH,
    STR_UNKNOWN_SIMULATED,
    STR_NEEDS_FOLDER,
    STR_CANNOT_CREATE_DATA_FOLDER,
    STR_CANNOT_WRITE_IN_DATA_FOLDER,
    STR_CANNOT_LOCK,
    STR_LOCK_REPLACED,
    STR_NOT_AN_INTEGER,
    STR_FILE_READ_ERROR,
    STR_FILE_WRITE_ERROR,
    STR_FILE_UNKNOWN_ERROR,
    STR_FILE_NO_SUCH_FILE,
    STR_FILE_TOO_LARGE,
    STR_FILE_NOT_REGULAR,
};

// An English row as a pattern: its text literally, each placeholder an argument. Each
// placeholder's first place is captured; a later place of the same number must repeat it.
struct TRowPattern {
    int row;
    QRegularExpression pattern;
    std::vector<int> groups; // by placeholder number - 1: the capture group, 0 when absent
    qsizetype literalLength;
};

TRowPattern MakePattern(int row) {
    static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
    const QString text = EnglishText(row);
    TRowPattern p{row, {}, std::vector<int>(9, 0), 0};
    QString pattern;
    qsizetype from = 0;
    int group = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString literal = text.mid(from, m.capturedStart() - from);
        pattern += QRegularExpression::escape(literal);
        p.literalLength += literal.size();
        const int number = m.captured(1).toInt() - 1;
        if (p.groups[number] == 0) {
            p.groups[number] = ++group;
            pattern += QStringLiteral("(.*)");
        } else {
            pattern += QStringLiteral("\\%1").arg(p.groups[number]);
        }
        from = m.capturedEnd();
    }
    pattern += QRegularExpression::escape(text.mid(from));
    p.literalLength += text.size() - from;
    p.pattern.setPattern(QRegularExpression::anchoredPattern(pattern));
    p.pattern.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
    return p;
}

// The patterns with the most literal text first, so that "cannot lock %1: it keeps being
// replaced" wins over "cannot lock %1: %2".
const std::vector<TRowPattern>& Patterns() {
    static const std::vector<TRowPattern> patterns = [] {
        std::vector<TRowPattern> all;
        for (const int row : kFailureRows) {
            all.push_back(MakePattern(row));
        }
        std::stable_sort(all.begin(), all.end(), [](const TRowPattern& a, const TRowPattern& b) {
            return a.literalLength > b.literalLength;
        });
        return all;
    }();
    return patterns;
}

QString Reword(const QString& english, const TStringTable& table, int depth) {
    if (depth > 2) {
        return english;
    }
    for (const TRowPattern& p : Patterns()) {
        const QRegularExpressionMatch m = p.pattern.match(english);
        if (!m.hasMatch()) {
            continue;
        }
        QString said = table.Row(p.row);
        QStringList args;
        for (int number = 0; number < 9 && p.groups[number] != 0; ++number) {
            args << Reword(m.captured(p.groups[number]), table, depth + 1);
        }
        // One replacement of all arguments at once, so that an argument holding "%2" stays
        // as it is.
        switch (args.size()) {
        case 0:
            return said;
        case 1:
            return said.arg(args[0]);
        case 2:
            return said.arg(args[0], args[1]);
        default:
            return said.arg(args[0], args[1], args[2]);
        }
    }
    return english;
}

} // namespace

QString RewordFailure(const QString& english, const TStringTable& table) {
    if (table.id == TTableId::Eng) {
        return english;
    }
    return Reword(english, table, 0);
}

} // namespace kavix
