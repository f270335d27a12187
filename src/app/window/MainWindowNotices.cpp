// Damaged files the program replaced: each is said once, in a message box, when the window is
// open (at once, or the next time it opens).
#include "app/texts/StringIndex.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "app/window/MessageBox.h"
#include "util/Application.h"

#include <QFileInfo>
#include <QTimer>

namespace kavix {

void TMainWindow::SayReplacedFilesWhenShown() {
    if (isVisible()) {
        // The box runs its own loop; it opens once the event at hand is handled.
        QTimer::singleShot(0, this, [this] { SayReplacedFiles(); });
    }
}

void TMainWindow::SayReplacedFiles() {
    if (!isVisible()) {
        return;
    }
    if (PumpDepth() > 0 || messageBox->Running()) {
        // Not inside a command's wait, nor over another box: once that is over.
        QTimer::singleShot(0, this, [this] { SayReplacedFiles(); });
        return;
    }
    for (const TReplacedFile& replaced : core.TakeReplacedFiles()) {
        const QString message =
            replaced.profile < 0
                ? GetText(STR_MACRO_STORE_REPLACED)
                : GetText(STR_PROFILE_REPLACED)
                      .arg(replaced.profile + 1)
                      .arg(replaced.modelName >= 0 ? GetText(replaced.modelName) : replaced.model);
        // The kept copy lies beside the file it replaced, in the data folder's config/.
        host->ShowMessageBox(QStringLiteral("skin_message.ini"), message, QString(),
                             QFileInfo(replaced.keptCopy).fileName());
    }
}

} // namespace kavix
