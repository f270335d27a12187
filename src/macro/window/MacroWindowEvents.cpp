// Editing the event list: selection, delete, move, delays, mouse events and the event menu.
#include "macro/MacroStore.h"
#include "macro/window/MacroWindow.h"
#include "macro/window/MacroWindowHost.h"
#include "macro/window/MacroWindowNames.h"
#include "skin/Skin.h"
#include "util/StringIndex.h"

#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

namespace kavix {
namespace {

namespace E = MacroElement;

// Also the text the delay editor opens with, so closing it untouched, by commit or cancel, leaves
// a 20 ms delay.
constexpr int INSERTED_DELAY_MS = 20;
// Stands in when the text before "ms" is no whole number, an empty field or one beyond int
// included.
constexpr int TYPED_DELAY_FALLBACK_MS = 10;
// Typed values are clamped to these bounds, so 0 or -5 is stored as 1.
constexpr int DELAY_MIN_MS = 1;
constexpr int DELAY_MAX_MS = EventWord::MAX_DELAY_MS;

// Names of the event menu's items: what a test or the menu handler looks up.
const char* const MOUSE_BUTTON_ITEMS[] = {"Left", "Right", "Middle", "Forward", "Backward"};
// Runs parallel to MOUSE_BUTTON_ITEMS and to the text rows from MOUSE_LEFT: BuildEventMenu reads
// all three with one index, so a reorder must touch them together.
constexpr uint16_t MOUSE_BUTTON_BITS[] = {MouseButtonBit::LEFT, MouseButtonBit::RIGHT,
                                          MouseButtonBit::MIDDLE, MouseButtonBit::FORWARD,
                                          MouseButtonBit::BACKWARD};
// The position here is the "what" that InsertMouseEvent receives: 0 press, 1 release, 2 both.
const char* const MOUSE_ACTION_ITEMS[] = {"Down", "Up", "Click"};

} // namespace

// Gives -1 both without a current row and when the current row lies past the end of the events, so
// a result of 0 or more can be passed to Events().At().
int TMacroWindow::Caret() const {
    const QModelIndex current = eventView->selectionModel()->currentIndex();
    return current.isValid() && current.row() < Events().Count() ? current.row() : -1;
}

// The selection model makes no promise about order, so the rows are sorted: callers take first()
// and last() as the lowest and highest row and rely on ascending order when they delete or move.
QList<int> TMacroWindow::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : eventView->selectionModel()->selectedIndexes()) {
        rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The current index is set with NoUpdate so that moving the caret leaves the selection alone;
// ClearAndSelect then replaces it in one step. An empty list of rows therefore clears the
// selection.
void TMacroWindow::SelectRows(const QList<int>& rows, int caret) {
    QItemSelection selection;
    for (int row : rows) {
        selection.select(eventModel->index(row), eventModel->index(row));
    }
    QItemSelectionModel* model = eventView->selectionModel();
    model->setCurrentIndex(eventModel->index(caret), QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TMacroWindow::SingleSelect() {
    const int caret = Caret();
    SelectRows(caret >= 0 ? QList<int>{caret} : QList<int>{}, caret);
}

// Insert, delete, move and clear end here, after the model and the selection have changed, because
// the control states are worked out from the list and the selected rows.
void TMacroWindow::EventsEdited() {
    ApplyToEntry(false);
    UpdateEventControls(true);
}

// Besides setting the controls it tells whether the list can be edited at all: a valid macro, no
// recording, and the caret on an existing row. ShowEventMenu opens the menu on that answer.
bool TMacroWindow::UpdateEventControls(bool enabled) {
    if (!skin) {
        return false;
    }
    const int n = Events().Count();
    const bool selected = store.IsValidIndex(selectedMacro);
    skin->SetEnabled(E::ITEM_DELETE_ALL, enabled && selected && !recorder.recording && n > 0);
    const QList<int> rows = SelectedRows();
    const int caret = Caret();
    const bool possible = enabled && selected && !recorder.recording && n > 0 && caret >= 0;
    const int s = static_cast<int>(rows.size());
    // Inserting and delay editing work at the caret, so they need exactly one selected row; delete
    // and move take several.
    const bool single = possible && s == 1;
    for (QAction* item : eventMenu->actions()) {
        const QString name = item->objectName();
        // These names must match the object names given in BuildEventMenu; an item that matches
        // none keeps the visibility it had. Hiding InsertMouseEvent takes its whole submenu away.
        if (name == QLatin1String("InsertDelay") || name == QLatin1String("StartRecordBefore") ||
            name == QLatin1String("StartRecordAfter") ||
            name == QLatin1String("InsertMouseEvent")) {
            item->setVisible(single && n < TEventList::CAPACITY);
        } else if (name == QLatin1String("EditDelay")) {
            item->setVisible(single && Events().At(caret).IsDelay());
        } else if (name == QLatin1String("Delete")) {
            item->setVisible(possible && s >= 1);
        }
    }
    skin->SetEnabled(E::INSERT_DELAY, single && n < TEventList::CAPACITY);
    skin->SetEnabled(E::ITEM_DELETE, possible && s >= 1);
    // A block moves as a whole, so its outermost row decides. With 5 events and rows 0 and 2
    // selected, up is off, while down is on because 2 < 4.
    skin->SetEnabled(E::ITEM_UP, possible && s >= 1 && rows.first() > 0);
    skin->SetEnabled(E::ITEM_DOWN, possible && s >= 1 && rows.last() < n - 1);
    skin->SetEnabled(E::ITEM_INSERT,
                     single && insertSkin && insertDelaySkin && n < TEventList::CAPACITY);
    return possible;
}

void TMacroWindow::BuildEventMenu() {
    eventMenu = new QMenu(this);
    auto add = [this](QMenu* menu, const char* name, int text, auto action) {
        QAction* item = menu->addAction(host.GetText(text));
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this, [this, action] {
            action();
            SingleSelect();
            EventsEdited();
        });
        return item;
    };
    add(eventMenu, "StartRecordBefore", STR_RECORD_BEFORE, [this] { StartRecordingAt(false); });
    add(eventMenu, "StartRecordAfter", STR_RECORD_AFTER, [this] { StartRecordingAt(true); });
    add(eventMenu, "InsertDelay", STR_INSERT_DELAY, [this] { InsertDelayAtCaret(); });
    QMenu* mouse = eventMenu->addMenu(host.GetText(STR_INSERT_MOUSE_EVENT));
    mouse->menuAction()->setObjectName(QStringLiteral("InsertMouseEvent"));
    for (int b = 0; b < 5; ++b) {
        QMenu* button = mouse->addMenu(host.GetText(STR_MOUSE_LEFT + b));
        button->menuAction()->setObjectName(QLatin1String(MOUSE_BUTTON_ITEMS[b]));
        for (int a = 0; a < 3; ++a) {
            const QString name =
                QLatin1String(MOUSE_BUTTON_ITEMS[b]) + QLatin1String(MOUSE_ACTION_ITEMS[a]);
            add(button, name.toLatin1().constData(), STR_DOWN + a,
                [this, bit = MOUSE_BUTTON_BITS[b], a] { InsertMouseEvent(bit, a); });
        }
    }
    add(eventMenu, "EditDelay", STR_EDIT_DELAY, [this] {
        if (Caret() >= 0) {
            OpenDelayEditor(Caret());
        }
    });
    add(eventMenu, "Delete", STR_DELETE_EVENT, [this] { DeleteSelectedEvents(); });
}

void TMacroWindow::ShowEventMenu(QPoint global) {
    eventView->setFocus();
    if (UpdateEventControls(true)) {
        // With the index at -1, a later CloseDelayEditor writes nothing to the list.
        delayEditorIndex = -1;
        host.ShowMenuAt(eventMenu, global);
    }
}

// The delay goes in at the caret's row, or at row 0 without a caret. The editor opens last because
// it reads the text of the new row and takes the focus from the list.
void TMacroWindow::InsertDelayAtCaret() {
    const int at = std::max(Caret(), 0);
    if (!eventModel->Add(at, DelayItem(INSERTED_DELAY_MS))) {
        return;
    }
    SelectRows({at}, at);
    EventsEdited();
    OpenDelayEditor(at);
}

void TMacroWindow::InsertMouseEvent(uint16_t buttonBit, int what) {
    int at = std::max(Caret(), 0);
    const auto press = static_cast<uint16_t>(EventWord::MOUSE | buttonBit);
    const auto release = static_cast<uint16_t>(press | EventWord::RELEASE);
    if (what == 0 || what == 2) {
        // The position advances only when the press went in, so a click at caret 3 puts the press
        // at 3 and the release at 4.
        if (std::optional<TEventItem> item = MouseItem(press); item && eventModel->Add(at, *item)) {
            ++at;
        }
    }
    if (what == 1 || what == 2) {
        if (std::optional<TEventItem> item = MouseItem(release)) {
            eventModel->Add(at, *item);
        }
    }
    EventsEdited();
}

void TMacroWindow::DeleteSelectedEvents() {
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        return;
    }
    // Removing from the back keeps the remaining row numbers valid: for rows 1 and 3, taking out 3
    // first leaves 1 where it was.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        eventModel->Remove(*it);
    }
    const int n = Events().Count();
    // The caret stays at the first deleted position or falls back to the new last row. Deleting
    // rows 3 and 4 of 5 gives min(3, 2) = 2; an emptied list gives -1 and no selection.
    const int caret = std::min(rows.first(), n - 1);
    SelectRows(caret >= 0 ? QList<int>{caret} : QList<int>{}, caret);
    EventsEdited();
}

void TMacroWindow::MoveSelectedEvents(int d) {
    const QList<int> rows = SelectedRows();
    const int n = Events().Count();
    const int caret = Caret();
    // If one selected row would leave the list, nothing moves, so the gaps within a selection are
    // kept.
    if (n < 2 || caret < 0 || rows.isEmpty() || rows.first() + d < 0 || rows.last() + d >= n) {
        return;
    }
    QList<int> moved;
    // The row nearest the target end must go first. Moving B and C of A B C D down swaps rows 2
    // and 3, then 1 and 2, giving A D B C; the other order would carry B down twice and leave C
    // behind.
    if (d > 0) {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            eventModel->Swap(*it, *it + d);
        }
    } else {
        for (int row : rows) {
            eventModel->Swap(row, row + d);
        }
    }
    for (int row : rows) {
        moved.append(row + d);
    }
    // The caret travels along only when it sits on a moved row.
    SelectRows(moved, caret + (rows.contains(caret) ? d : 0));
    eventView->scrollTo(eventModel->index(d > 0 ? moved.last() : moved.first()));
    EventsEdited();
}

void TMacroWindow::DeleteAllEvents() {
    if (Events().IsEmpty() || host.ShowMessageBox(host.GetText(STR_CONFIRM_DELETE_CONTENT)) != 1) {
        return;
    }
    eventModel->Reset(TEventList());
    EventsEdited();
}

// Pass a row that holds a delay: CloseDelayEditor replaces the row with a delay item whatever was
// there.
void TMacroWindow::OpenDelayEditor(int row) {
    if (row < 0 || row >= Events().Count()) {
        return;
    }
    delayEditorIndex = row;
    if (!eventView->isVisible()) {
        return;
    }
    // visualRect answers in viewport coordinates, while the editor is placed in those of this
    // window.
    const QRect item = eventView->visualRect(eventModel->index(row))
                           .translated(eventView->viewport()->mapTo(this, QPoint(0, 0)));
    const int left = item.left() + rowDelegate->columns.keyLeft;
    const int height = delayEditor->fontMetrics().height() + 2;
    delayEditor->setGeometry(left, item.top() + (item.height() - height) / 2,
                             std::max(0, item.right() + 1 - left), height);
    delayEditor->setText(Events().At(row).text);
    // Keeps the user from changing rows or selection while the editor refers to a row by number;
    // CloseDelayEditor lifts this.
    eventView->setEnabled(false);
    delayEditor->show();
    delayEditor->raise();
    delayEditor->setFocus();
    delayEditor->selectAll();
}

void TMacroWindow::CloseDelayEditor(bool cancel) {
    const int row = delayEditorIndex;
    // Cleared before anything else, so that a nested call set off by hiding the editor or moving
    // the focus finds -1 and writes nothing.
    delayEditorIndex = -1;
    if (delayEditor->isVisible() && row >= 0 && row < Events().Count()) {
        QString text = delayEditor->text();
        // The unit may be left in the text: "15 ms" is cut to "15 " and read as 15.
        if (const qsizetype ms = text.indexOf(QLatin1String("ms")); ms >= 0) {
            text.truncate(ms);
        }
        bool ok = false;
        int value = text.trimmed().toInt(&ok);
        if (!ok) {
            value = TYPED_DELAY_FALLBACK_MS;
        }
        // A cancel still passes through Replace, but with the delay the row already holds.
        if (cancel && Events().At(row).IsDelay()) {
            value = Events().At(row).DelayMs();
        }
        // The scroll position is kept across the replacement and put back, so the list does not
        // jump.
        const int top = eventView->verticalScrollBar()->value();
        eventModel->Replace(row, DelayItem(std::clamp(value, DELAY_MIN_MS, DELAY_MAX_MS)));
        ApplyToEntry(false);
        eventView->verticalScrollBar()->setValue(top);
    }
    delayEditor->hide();
    eventView->setEnabled(!recorder.insertMode || recorder.recording);
    eventView->setFocus();
}

} // namespace kavix
