#pragma once

#include <QString>

class QWidget;

namespace kavix {

// What a file dialog for one kind of file offers: the file name proposed (save dialogs), the
// extension added to a name typed without one (".PV21HK5") and the filter shown
// ("PV21HK5 Profile (*.PV21HK5)").
struct TFileDialogRequest {
    QString proposedName;
    QString defaultExtension;
    QString filter;
};

// The desktop's save and open dialogs; each answers the chosen path, or an empty text when the
// user cancels.
QString AskSaveFileName(QWidget* parent, const TFileDialogRequest& request);
QString AskOpenFileName(QWidget* parent, const TFileDialogRequest& request);

} // namespace kavix
