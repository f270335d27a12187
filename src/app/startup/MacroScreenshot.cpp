#include "app/startup/MacroScreenshot.h"

#include "app/bridges/MacroWindowShell.h"
#include "app/window/ButtonMenu.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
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
#include <initializer_list>
#include <vector>

namespace kavix {
namespace {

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

// One dialog's picture: its mode, skin, sample entry and smart-key delay.
struct TDialogPicture {
    QString file;
    int mode;
    TButtonEntry entry;
    uint8_t smartKey = 0;
};

TButtonEntry Block(uint8_t kind, uint8_t code, uint8_t repeat,
                   std::initializer_list<uint16_t> words) {
    TButtonEntry entry;
    entry.block.SetKindByte(kind);
    entry.block.SetFunctionCode(code);
    entry.block.SetRepeatCount(repeat);
    entry.block.SetEvents(words);
    return entry;
}

std::vector<TDialogPicture> SamplePictures(const TButtonEntry& macro) {
    // Ctrl + Alt + F5; the right button fired every 30 ms five times; A fired every 20 ms;
    // the sample macro repeated until the key is released; a smart-key delay of 40 ms.
    TButtonEntry shortcut = Block(FK_SINGLE_KEY, 19, 0, {0x0100, 0x0000, 0x0400, 0x0000, 0x003E});
    RestoreShortcutFlags(shortcut);
    TButtonEntry select = macro;
    select.SetRepeatUntilReleasedFlag(1);
    return {
        {QStringLiteral("macro-manager.png"), AssignMode::MACRO_MANAGER, macro},
        {QStringLiteral("assign-shortcut.png"), AssignMode::SHORTCUT, shortcut},
        {QStringLiteral("assign-fire-button.png"), AssignMode::FIRE_BUTTON,
         Block(FK_MOUSE_REPEAT, 18, 5, {0x2002, 0xC01E, 0x6002, 0xC01E})},
        {QStringLiteral("assign-fire-key.png"), AssignMode::FIRE_KEY,
         Block(FK_KEY_REPEAT, 17, 10, {0x0004, 0xC014, 0x4004, 0xC014})},
        {QStringLiteral("assign-select-macro.png"), AssignMode::MACRO_SELECT, select},
        {QStringLiteral("assign-smart-key.png"), AssignMode::SMART_KEY,
         Block(FK_DEVICE, 4, 1, {0x3008}), 40},
    };
}

// Opens the dialog on its sample, saves what it shows and dismisses it unchanged.
bool GrabDialog(TMainWindow& window, TDialogPicture& picture, const QString& path) {
    bool saved = false;
    TMacroWindow& macroWindow = window.Host().MacroWindow().Window();
    auto grabWhenOpen = std::make_shared<std::function<void(int)>>();
    // The function holds itself only weakly: a strong copy of its own would never be freed.
    const std::weak_ptr<std::function<void(int)>> self = grabWhenOpen;
    *grabWhenOpen = [&, self](int tries) {
        if (!macroWindow.IsOpen() || !macroWindow.isVisible()) {
            if (tries > 0) {
                QTimer::singleShot(10, &macroWindow,
                                   [again = self.lock(), tries] { (*again)(tries - 1); });
            }
            return;
        }
        if (picture.mode == AssignMode::MACRO_MANAGER) {
            QListView* events = macroWindow.EventView();
            const QModelIndex row = events->model()->index(SELECTED_ROW, 0);
            events->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
            events->scrollToTop();
        }
        saved = macroWindow.grab().save(path, "PNG");
        macroWindow.CloseDialog(ASSIGN_CANCELLED);
    };
    QTimer::singleShot(0, &macroWindow, [grabWhenOpen] { (*grabWhenOpen)(100); });
    window.Host().OpenAssignDialog(
        TButtonMenu::DialogSkinFile(static_cast<TButtonMenu::TDialogMode>(picture.mode)),
        picture.mode, reinterpret_cast<uint8_t*>(&picture.entry),
        picture.mode == AssignMode::SMART_KEY ? &picture.smartKey : nullptr);
    return saved;
}

} // namespace

QStringList WriteMacroManagerScreenshot(TMainWindow& window, const QString& folder,
                                        QString* error) {
    TMacroStore& store = window.Core().MacroStore();
    QFile file(store.FilePath());
    const bool existed = file.exists();
    const QByteArray before =
        existed && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();

    store.Load();
    TButtonEntry sample = SampleMacro();
    if (store.FindMacroByName(SAMPLE_NAME) < 0) {
        TButtonEntry working;
        const int index = store.AddMacro(SAMPLE_NAME, working);
        if (index >= 0) {
            store.StoreMacro(index, sample);
        }
    }
    store.Save();

    QStringList written;
    for (TDialogPicture& picture : SamplePictures(sample)) {
        const QString path = QDir(folder).filePath(picture.file);
        if (GrabDialog(window, picture, path)) {
            written << path;
        } else if (error) {
            *error = QStringLiteral("cannot write %1").arg(path);
        }
    }

    // The pictures' macro goes again: the store file is what it was.
    if (existed) {
        WriteFileAtomic(store.FilePath(), before);
        store.Load();
    } else {
        QFile::remove(store.FilePath());
        store.Load(); // empty, and written as such
        QFile::remove(store.FilePath());
    }
    return written;
}

} // namespace kavix
