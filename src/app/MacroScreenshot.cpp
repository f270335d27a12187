/*
 * Puts a fixed sample macro into the live macro store, opens the macro manager on it and grabs the
 * window to a PNG from a timer callback while the dialog is up. The store file's bytes are taken
 * before the first change and put back after the dialog call returns, so the order of backup,
 * load, edit and restore matters.
 */
#include "app/MacroScreenshot.h"

#include "app/HostServices.h"
#include "app/MacroWindowShell.h"
#include "app/MainWindow.h"
#include "macro/DescribeAssignment.h"
#include "macro/MacroEntry.h"
#include "macro/MacroStore.h"
#include "macro/window/MacroWindow.h"
#include "util/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QTimer>

namespace kavix {
namespace {

const QString SKIN_FILE = QStringLiteral("skin_macro_manager.ini");
const std::u16string SAMPLE_NAME = u"Sample";
constexpr int SELECTED_ROW = 3;

// A press and release of A and of the left button, with delays between.
TButtonEntry SampleMacro() {
    TButtonEntry entry;
    InitAssignmentEntry(entry);
    entry.SetName(SAMPLE_NAME);
    entry.block.SetEvents(
        {0x0004, 0xC078, 0x4004, 0xC032, 0x2001, 0xC028, 0x6001, 0xC014, 0x10E9, 0x50E9});
    return entry;
}

} // namespace

QString WriteMacroManagerScreenshot(TMainWindow& window, const QString& folder, QString* error) {
    TMacroStore& store = window.Core().MacroStore();
    QFile file(store.FilePath());
    const bool existed = file.exists();
    // Read before Load, which can write the file itself. The existed flag tells a missing file
    // from an empty one, since both give empty bytes here.
    const QByteArray before =
        existed && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();

    store.Load();
    TButtonEntry sample = SampleMacro();
    // A macro already stored under this name is left as it is.
    if (store.FindMacroByName(SAMPLE_NAME) < 0) {
        TButtonEntry working;
        const int index = store.AddMacro(SAMPLE_NAME, working);
        if (index >= 0) {
            store.StoreMacro(index, sample);
        }
    }
    store.Save();

    const QString path = QDir(folder).filePath(QStringLiteral("macro-manager.png"));
    bool saved = false;
    TMacroWindow& macroWindow = window.Host().MacroWindow().Window();
    auto grabWhenOpen = std::make_shared<std::function<void(int)>>();
    *grabWhenOpen = [&, grabWhenOpen](int tries) {
        // Looks again every 10 ms; starting from 100 tries, the window gets about one second to
        // appear.
        if (!macroWindow.IsOpen() || !macroWindow.isVisible()) {
            if (tries > 0) {
                QTimer::singleShot(10, &macroWindow,
                                   [grabWhenOpen, tries] { (*grabWhenOpen)(tries - 1); });
            }
            return;
        }
        QListView* events = macroWindow.EventView();
        const QModelIndex row = events->model()->index(SELECTED_ROW, 0);
        events->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
        events->scrollToTop();
        saved = macroWindow.grab().save(path, "PNG");
        macroWindow.CloseDialog(ASSIGN_CANCELLED);
    };
    // Queued before the dialog opens, because the callback must run during that call: it uses this
    // function's locals by reference, and saved is read afterwards.
    QTimer::singleShot(0, &macroWindow, [grabWhenOpen] { (*grabWhenOpen)(100); });
    window.Host().OpenAssignDialog(SKIN_FILE, AssignMode::MACRO_MANAGER,
                                   reinterpret_cast<uint8_t*>(&sample), nullptr);

    // The picture's macro goes again: the store file is what it was.
    if (existed) {
        WriteFileAtomic(store.FilePath(), before);
        store.Load();
    } else {
        // Removed first so that Load finds no macros, then once more because Load writes an empty
        // file.
        QFile::remove(store.FilePath());
        store.Load(); // empty, and written as such
        QFile::remove(store.FilePath());
    }
    // Still false when the window never became visible, not only when the PNG could not be
    // written.
    if (!saved) {
        if (error) {
            *error = QStringLiteral("cannot write %1").arg(path);
        }
        return {};
    }
    return path;
}

} // namespace kavix
