#include "app/window/FileDialogs.h"

#include <QDir>
#include <QFileDialog>

namespace kavix {
namespace {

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
}

QString AskSaveFileName(QWidget* parent, const TFileDialogRequest& request) {
    return Run(parent, request, true);
}

QString AskOpenFileName(QWidget* parent, const TFileDialogRequest& request) {
    return Run(parent, request, false);
}

} // namespace kavix
