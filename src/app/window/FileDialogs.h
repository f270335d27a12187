#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace kavix {

// What a file dialog for one kind of file offers: the folder it starts in, the file name
// proposed in that folder (save dialogs), the extension added to a name typed without one
// (".PV21HK5") and the filter shown ("PV21HK5 Profile (*.PV21HK5)").
struct TFileDialogRequest {
    QString folder;
    QString proposedName;
    QString defaultExtension;
    QString filter;
};

// The desktop's save and open dialogs; each answers the chosen path, or an empty text when the
// user cancels.
QString AskSaveFileName(QWidget* parent, const TFileDialogRequest& request);
QString AskOpenFileName(QWidget* parent, const TFileDialogRequest& request);

// Sets a dialog up for the request: a save or an open dialog, started in the request's folder,
// at a size that shows its columns, in the program's look down to its completion list.
void PrepareFileDialog(QFileDialog& dialog, const TFileDialogRequest& request, bool save);

} // namespace kavix
