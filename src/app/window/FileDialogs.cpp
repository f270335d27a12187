#include "app/window/FileDialogs.h"

#include "app/window/ProgramLook.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTreeView>

namespace kavix {
namespace {

// Wide enough for the name, size, type and date columns side by side, and tall enough for a
// dozen files.
constexpr QSize kFileDialogSize(780, 480);

// The dialog in the program's look all through: its completion lists are windows of their own,
// which take nothing from the dialog, so they are given the look's palette and font; its buttons
// carry words only, as the skinned windows' do (a disabled button's icon is drawn near white
// on the dark panel).
void DressFileDialog(QFileDialog& dialog) {
    for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (QAbstractItemView* popup = edit->completer() ? edit->completer()->popup() : nullptr) {
            popup->setPalette(ProgramLookPalette());
            popup->setFont(ProgramLookFont());
        }
    }
    for (const QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons()) {
            button->setIcon(QIcon());
        }
    }
    // The name takes the room the others leave; size, type and date are as wide as they read.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        for (int column = 0; column < header->count(); ++column) {
            header->setSectionResizeMode(column, column == 0 ? QHeaderView::Stretch
                                                             : QHeaderView::ResizeToContents);
        }
    }
    const QScreen* screen = dialog.screen();
    const QSize room = screen ? screen->availableGeometry().size() : kFileDialogSize;
    dialog.resize(kFileDialogSize.boundedTo(room));
}

// Qt builds the dialog's widgets only as it is shown: dress them then, once.
class TFileDialogDresser final : public QObject {
public:
    explicit TFileDialogDresser(QFileDialog& dialog) : QObject(&dialog), dialog(dialog) {
        dialog.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog && event->type() == QEvent::Show) {
            dialog.removeEventFilter(this);
            DressFileDialog(dialog);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QFileDialog& dialog;
};

QString Run(QWidget* parent, const TFileDialogRequest& request, bool save) {
    QFileDialog dialog(parent);
    PrepareFileDialog(dialog, request, save);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles().value(0);
}

} // namespace

void PrepareFileDialog(QFileDialog& dialog, const TFileDialogRequest& request, bool save) {
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QString suffix = request.defaultExtension;
    if (suffix.startsWith(u'.')) {
        suffix.remove(0, 1);
    }
    dialog.setDefaultSuffix(suffix);
    dialog.setNameFilter(request.filter);
    if (!request.folder.isEmpty()) {
        dialog.setDirectory(request.folder);
    }
    if (save && !request.proposedName.isEmpty()) {
        dialog.selectFile(request.folder.isEmpty()
                              ? request.proposedName
                              : QDir(request.folder).filePath(request.proposedName));
    }
    new TFileDialogDresser(dialog);
}

QString AskSaveFileName(QWidget* parent, const TFileDialogRequest& request) {
    return Run(parent, request, true);
}

QString AskOpenFileName(QWidget* parent, const TFileDialogRequest& request) {
    return Run(parent, request, false);
}

} // namespace kavix
