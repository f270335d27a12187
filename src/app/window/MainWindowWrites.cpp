// What the window's writes did not get through, said in one message box.
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "app/window/MessageBox.h"
#include "app/window/WriteReport.h"
#include "util/Application.h"
#include "util/FileErrors.h"
#include "util/StringIndex.h"

#include <QTimer>

namespace kavix {

bool TMainWindow::RunReportedWrite(bool byUser, const std::function<bool()>& write) {
    const TWriteReport report(core.registry.Classes());
    // The file layer's messages of this write go into the box's second line, not into boxes
    // of their own.
    QStringList details;
    bool lightingSaved = true;
    {
        const TFileErrorCapture capture(details);
        lightingSaved = write();
    }
    details.removeDuplicates();
    QStringList failures;
    if (!lightingSaved || report.FilesFailed()) {
        failures << GetText(STR_SAVE_FAILED);
    }
    if (report.DeviceFailed()) {
        failures << GetText(STR_DEVICE_WRITE_FAILED);
    }
    if (failures.isEmpty()) {
        for (const QString& detail : details) {
            ReportFileError(detail); // said as before: nothing of this write failed
        }
        return true;
    }
    // Three lines fit the box only without blank lines between them.
    const QString gap =
        failures.size() > 1 || !byUser ? QStringLiteral("\n") : QStringLiteral("\n\n");
    if (byUser) {
        failures << GetText(STR_CHANGES_KEPT);
    }
    // The box has room for one file's message; how many more failed follows it.
    QString detail = details.value(0);
    if (details.size() > 1) {
        detail += QStringLiteral(" (+%1)").arg(details.size() - 1);
    }
    SayWriteFailure(failures.join(gap), detail);
    return false;
}

void TMainWindow::SayWriteFailure(const QString& message, const QString& detail) {
    // Not inside a command's wait (a game switch may come in there), nor over another box.
    if (PumpDepth() > 0 || messageBox->Running()) {
        QTimer::singleShot(0, this, [this, message, detail] { SayWriteFailure(message, detail); });
        return;
    }
    messageBox->smallDetail = !detail.isEmpty();
    host->ShowMessageBox(QStringLiteral("skin_message.ini"), message, GetText(STR_WARNING), detail);
}

} // namespace kavix
