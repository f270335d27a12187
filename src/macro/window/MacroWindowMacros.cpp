// The stored macros: the name list, selecting, creating, renaming, deleting, and macro files.
#include "macro/DescribeAssignment.h"
#include "macro/MacroEntry.h"
#include "macro/MacroStore.h"
#include "macro/NameText.h"
#include "macro/window/MacroWindow.h"
#include "macro/window/MacroWindowHost.h"
#include "macro/window/MacroWindowNames.h"
#include "skin/Skin.h"
#include "skin/SkinTheme.h"
#include "util/AtomicFile.h"
#include "util/FileErrors.h"
#include "util/FileRead.h"
#include "util/StringIndex.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace kavix {
namespace {

namespace E = MacroElement;

// A menu takes a single ampersand as a shortcut mark, so each is doubled to be shown: "R&D"
// becomes "R&&D". A name of one dash gets an ampersand appended, so the caption is not a bare
// dash.
QString MenuCaption(const QString& name) {
    if (name == QLatin1String("-")) {
        return QStringLiteral("-&");
    }
    QString caption = name;
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

// Names are terminated before the rebuilds, which read them through Name(). The selected index is
// left as it was, so a caller whose macro may have moved has to select it anew.
void TMacroWindow::LoadStore() {
    store.Load();
    for (int i = 0; i < store.Count(); ++i) {
        // The name's 16th unit is its terminator, whatever the file says.
        store.Entry(i).NameBytes()[2 * MAX_NAME] = 0;
        store.Entry(i).NameBytes()[2 * MAX_NAME + 1] = 0;
    }
    RebuildNameList();
    RebuildMacroMenu();
}

void TMacroWindow::RebuildNameList() {
    settingText = true;
    nameList->clear();
    for (int i = 0; i < store.Count(); ++i) {
        nameList->addItem(NameForDisplay(store.Entry(i).Name()));
    }
    ShowNameListRow(store.IsValidIndex(selectedMacro) ? selectedMacro : -1);
    settingText = false;
}

// Leaves settingText to the caller, which must have raised it.
void TMacroWindow::ShowNameListRow(int row) {
    nameList->setCurrentRow(row);
    if (row < 0) {
        nameList->clearSelection();
    }
}

void TMacroWindow::RebuildMacroMenu() {
    macroMenu->clear();
    for (int i = 0; i < store.Count(); ++i) {
        QAction* item = macroMenu->addAction(MenuCaption(NameForDisplay(store.Entry(i).Name())));
        connect(item, &QAction::triggered, this, [this, i] {
            ShowSelectedName(NameForDisplay(store.Entry(i).Name()));
            SelectMacro(i);
        });
    }
}

void TMacroWindow::ShowMacroMenu() {
    if (store.Count() > 0) {
        const auto items = macroMenu->actions();
        QAction* current = store.IsValidIndex(selectedMacro) && selectedMacro < items.size()
                               ? items[selectedMacro]
                               : nullptr;
        host.ShowMenuAtElement(
            macroMenu, *skin,
            mode == AssignMode::MACRO_SELECT ? DialogElement::MACRO_SELECT : E::SELECT, current);
    }
}

// Changes the display and nothing else: selectedMacro and working stay as they are, so callers
// follow it with SelectMacro.
void TMacroWindow::ShowSelectedName(const QString& name) {
    if (!skin) {
        return;
    }
    skin->SetCaption(E::SELECT, name);
    skin->SetCaption(DialogElement::MACRO_SELECT, name);
    settingText = true;
    nameEdit->setText(name);
    settingText = false;
}

// The one place where a stored macro is taken into working, which the rest of the window edits. An
// invalid index, -1 included, resets working and clears the selection, so callers can pass a
// failed search straight on.
void TMacroWindow::SelectMacro(int index) {
    if (store.IsValidIndex(index)) {
        const TButtonEntry& stored = store.Entry(index);
        // The assignment's own settings stay; name and events come from the store.
        std::memcpy(working.NameBytes(), stored.NameBytes(), TButtonEntry::NAME_UNITS * 2);
        working.block = stored.block;
        selectedMacro = index;
    } else {
        InitAssignmentEntry(working);
        selectedMacro = -1;
    }
    settingText = true;
    ShowNameListRow(selectedMacro);
    settingText = false;
    RefreshFromEntry(true);
    UpdateEnabled();
    SetRecording(recorder.recording, false);
}

void TMacroWindow::NewMacro() {
    const std::u16string name = nameEdit->text().toStdU16String();
    int index = store.FindMacroByName(std::u16string());
    if (index >= 0) {
        InitAssignmentEntry(working);
        if (store.FindMacroByName(name) >= 0 || !store.RenameMacro(index, name, working)) {
            store.StoreMacro(index, working);
        }
    } else {
        index = store.AddMacro(store.FindMacroByName(name) >= 0 ? std::u16string() : name, working);
    }
    if (index < 0) {
        return;
    }
    // Without a name of its own (the field was empty, or its name taken) the new macro shows
    // its default name at once, selected in the field, so that typing replaces it.
    if (store.Entry(index).Name().empty()) {
        store.NameUnnamedMacros(false, index, working);
    }
    RebuildNameList();
    RebuildMacroMenu();
    ShowSelectedName(NameForDisplay(store.Entry(index).Name()));
    SelectMacro(index);
    nameEdit->setFocus();
    nameEdit->selectAll();
}

void TMacroWindow::DeleteSelectedMacro() {
    if (!store.IsValidIndex(selectedMacro) ||
        host.ShowMessageBox(host.GetText(STR_CONFIRM_DELETE)) != 1) {
        return;
    }
    store.DeleteMacro(selectedMacro);
    const int next = store.Count() == 0 ? -1 : std::min(selectedMacro, store.Count() - 1);
    selectedMacro = next;
    RebuildNameList();
    RebuildMacroMenu();
    ShowSelectedName(next >= 0 ? NameForDisplay(store.Entry(next).Name()) : QString());
    SelectMacro(next);
}

void TMacroWindow::CommitName() {
    const QString text = nameEdit->text();
    if (!store.IsValidIndex(selectedMacro) && text.isEmpty()) {
        return;
    }
    // The field shows control characters of a stored name as spaces; the name as shown is no
    // new name.
    if (store.IsValidIndex(selectedMacro) &&
        text == NameForDisplay(store.Entry(selectedMacro).Name())) {
        return;
    }
    const int other = store.FindMacroByName(text.toStdU16String());
    if (other >= 0) {
        if (other != selectedMacro) {
            ShowSelectedName(text);
            SelectMacro(other);
        }
        return;
    }
    if (store.RenameMacro(selectedMacro, text.toStdU16String(), working)) {
        RebuildNameList();
        RebuildMacroMenu();
        ShowSelectedName(NameForDisplay(working.Name()));
        SelectMacro(selectedMacro);
    }
}

void TMacroWindow::RevertName() {
    ShowSelectedName(store.IsValidIndex(selectedMacro)
                         ? NameForDisplay(store.Entry(selectedMacro).Name())
                         : QString());
    SelectMacro(selectedMacro);
}

void TMacroWindow::OnNameTyped() {
    const int found = store.FindMacroByName(nameEdit->text().toStdU16String());
    ShowNameTaken(found >= 0 && found != selectedMacro);
}

void TMacroWindow::ShowNameTaken(bool taken) {
    if (nameEdit == nullptr || taken == nameTaken) {
        return;
    }
    QPalette palette = nameEdit->palette();
    if (taken) {
        nameTextColor = palette.color(QPalette::Text);
        palette.setColor(QPalette::Text, QColor(SkinRed(theme::kAccent), SkinGreen(theme::kAccent),
                                                SkinBlue(theme::kAccent)));
    } else {
        palette.setColor(QPalette::Text, nameTextColor);
    }
    nameEdit->setPalette(palette);
    nameTaken = taken;
}

void TMacroWindow::UpdateEnabled() {
    if (!skin) {
        return;
    }
    const bool busy = recorder.recording || recorder.insertMode || insertPanel != 0;
    const bool selected = store.IsValidIndex(selectedMacro) && !busy;
    // Matches the reuse in NewMacro: a full store still has room while it contains a nameless
    // entry.
    const bool room =
        store.Count() < TMacroStore::CAPACITY || store.FindMacroByName(std::u16string()) >= 0;
    skin->SetEnabled(E::DELETE, selected);
    skin->SetEnabled(E::EXPORT, selected && !working.Name().empty());
    skin->SetEnabled({E::NEW, E::IMPORT}, room && !busy);
    skin->SetEnabled(
        {E::DELAY_ON_OFF, E::DELAY_ON, E::DELAY_OFF, E::DELAY_FIXED, E::DELAY_ON_CAPTION,
         E::DELAY_OFF_CAPTION, E::DELAY_FIXED_CAPTION, E::RECORD_AFTER, E::RECORD_BEFORE,
         E::RECORD_AFTER_CAPTION, E::RECORD_BEFORE_CAPTION, E::LOOP_TIMES, E::LOOP_UNTIL_PRESS,
         E::LOOP_UNTIL_RELEASE, E::LOOP_UNTIL_PRESS_CAPTION, E::LOOP_UNTIL_RELEASE_CAPTION},
        selected);
    skin->SetEnabled(E::SELECT, store.Count() > 0 && !busy);
    skin->SetEnabled(E::OK, !busy);
    repeatEdit->setEnabled(selected);
    fixedDelayEdit->setEnabled(selected);
    nameEdit->setEnabled(!busy);
    nameList->setEnabled(!busy);
    // While recording the window is busy, yet the list stays enabled; in insert mode without
    // recording it is disabled. CloseDelayEditor follows the same rule for insert mode.
    eventView->setEnabled(!busy || recorder.recording);
    UpdateEventControls(true);
}

void TMacroWindow::RefreshAfterStoreChange(bool force) {
    if (!running || (mode != AssignMode::MACRO_MANAGER && mode != AssignMode::MACRO_SELECT)) {
        return;
    }
    if (!isVisible() && !(force && pendingRefresh > 0)) {
        ++pendingRefresh;
        return;
    }
    pendingRefresh = 0;
    SetRecording(false, false);
    LoadStore();
    const int found = store.FindMacroByName(working.Name());
    ShowSelectedName(found >= 0 ? NameForDisplay(store.Entry(found).Name()) : QString());
    SelectMacro(found);
}

void TMacroWindow::ImportMacroFile() {
    if (store.IsFull() && store.FindMacroByName(std::u16string()) < 0) {
        return;
    }
    const QString path = host.AskOpenMacroFile(this);
    if (path.isEmpty()) {
        return;
    }
    const TFileRead file = ReadFileBounded(path, MACRO_FILE_SIZE);
    TButtonEntry read;
    if (file.IsUnreadable()) {
        host.ShowMessageBox(
            ReadErrorText(path, file)); // a file that cannot be read is no format error
        return;
    }
    if (!file.IsOk() || !DecodeMacroFile(file.data, read)) {
        host.ShowMessageBox(host.GetText(STR_FILE_FORMAT_ERROR)); // and nothing is imported
        return;
    }
    const int index = store.ImportMacro(read, working);
    if (index < 0) {
        return;
    }
    RebuildNameList();
    RebuildMacroMenu();
    ShowSelectedName(NameForDisplay(store.Entry(index).Name()));
    SelectMacro(index);
}

void TMacroWindow::ExportMacroFile() {
    if (!store.IsValidIndex(selectedMacro) || Events().IsEmpty() || working.Name().empty()) {
        return;
    }
    const QString path = host.AskSaveMacroFile(this, NameForDisplay(working.Name()));
    int error = 0;
    if (!path.isEmpty() && !WriteFileAtomic(path, EncodeMacroFile(working), &error)) {
        host.ShowMessageBox(WriteErrorText(path, error));
    }
}

bool TMacroWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!running) {
        return false;
    }
    ShowListFocus(watched, event);
    // Qt shows a press to this filter for the top-level window and then for the widget under
    // the pointer: only the widget's counts. A press soon after another on the same spot comes
    // to the widget as a double click.
    if ((event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonDblClick) &&
        watched->isWidgetType()) {
        OnClickElsewhere(watched, static_cast<QMouseEvent*>(event)->button());
    } else if (event->type() == QEvent::KeyPress &&
               OnListKey(watched, *static_cast<QKeyEvent*>(event))) {
        return true;
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape takes back what was typed into the delay editor or the name edit.
        if (watched == delayEditor.data() && delayEditorIndex >= 0) {
            CloseDelayEditor(true);
            return true;
        }
        if (watched == nameEdit.data()) {
            RevertName();
            return true;
        }
    }
    return false;
}

bool TMacroWindow::OnListKey(QObject* watched, const QKeyEvent& key) {
    // The arrows, Home, End and the pages move in the lists as Qt's lists do; these act as the
    // window's elements do. Not while recording, when every key is an event.
    if (recorder.recording || key.modifiers() != Qt::NoModifier) {
        return false;
    }
    const bool remove = key.key() == Qt::Key_Delete;
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Delete does what the element beside the list does, when the element may.
    const auto allowed = [this](const QString& element) {
        const TSkinButton* b = skin ? skin->FindButton(element) : nullptr;
        return b != nullptr && b->visible && b->enabled;
    };
    if (watched == nameList.data() && remove) {
        if (allowed(E::DELETE)) {
            DeleteSelectedMacro(); // asks first
            nameList->setFocus();
        }
        return true;
    }
    if (watched != eventView.data() || !eventView->isEnabled()) {
        return false;
    }
    if (remove) {
        if (allowed(E::ITEM_DELETE)) {
            DeleteSelectedEvents();
        }
        return true;
    }
    if (enter) {
        const int caret = Caret();
        if (caret >= 0 && caret < Events().Count() && Events().At(caret).IsDelay()) {
            OpenDelayEditor(caret);
        }
        return true;
    }
    return false;
}

void TMacroWindow::OnClickElsewhere(QObject* watched, Qt::MouseButton button) {
    // Walks up the parents, so a press on a child, such as the list's viewport, counts as inside.
    auto inside = [watched](QWidget* w) {
        for (QObject* o = watched; o != nullptr; o = o->parent()) {
            if (o == w) {
                return true;
            }
        }
        return false;
    };
    // An open delay editor comes first: a left press elsewhere commits it, a right press cancels
    // it, and the name edit is left alone in both cases.
    if (delayEditorIndex >= 0) {
        if (!inside(delayEditor) && (button == Qt::LeftButton || button == Qt::RightButton)) {
            CloseDelayEditor(button == Qt::RightButton);
        }
        return;
    }
    // Presses in the name list and the event list are exempt, so working there neither commits nor
    // reverts a half-typed name.
    if (recorder.recording || !isActiveWindow() || !nameEdit->isVisible() ||
        !nameEdit->isEnabled() || inside(nameEdit) || inside(nameList) || inside(eventView)) {
        return;
    }
    if (!store.IsValidIndex(selectedMacro) && nameEdit->text().isEmpty()) {
        return;
    }
    if (button == Qt::LeftButton) {
        if (skin->IsButtonActive(E::NEW)) {
            return; // New takes the typed name
        }
        // Opening the macro choice drops the typed text instead of committing it as a rename.
        if (skin->IsButtonActive(E::SELECT)) {
            RevertName();
            return;
        }
        CommitName();
    } else if (button == Qt::RightButton) {
        RevertName();
    }
}

} // namespace kavix
