#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

namespace kavix {

// String-table rows of the confirmation and of the outcome's mention.
namespace UpdateText {
constexpr int CONFIRM = 254;     // "Are you sure to update the firmware?"
constexpr int INSTALLED = 276;   // "(FW: %1, installed: %2)"
constexpr int OLDER = 277;       // "(FW: %1, older than %2 installed)"
constexpr int SAME = 278;        // "(FW: %1, the version installed)"
constexpr int LOG_MENTION = 279; // "The outcome was recorded in %1."
} // namespace UpdateText

// The confirmation: the question and the file's version, with the version the device runs when
// it reports one, and saying when the file is older or the same (a downgrade or a reinstall
// stays possible). Three lines, as the message box holds them. text gives a string-table row.
QString ConfirmationText(const std::function<QString(int)>& text, uint16_t fileVersion,
                         int32_t installedVersion);

// One update's outcome, as the log keeps it.
struct TUpdateOutcome {
    QDateTime when;
    QString model;
    int32_t before = -1; // the version the device reported; -1: none
    int32_t after = -1;
    QString result; // the last status text
};

// "firmware-updates.log" in the data folder.
QString UpdateLogPath(const QString& dataFolder);
// Appends a line (date in UTC, model, version before, after, result, tab-separated) and keeps
// the last MAX_LINES lines. The old log is replaced only by a whole new one; false when it could
// not be written (or the old one not read: it is then left as it is).
constexpr int UPDATE_LOG_MAX_LINES = 200;
bool AppendUpdateLog(const QString& path, const TUpdateOutcome& outcome);

} // namespace kavix
