// Recording: starting and stopping, the key and mouse events the filter hands over, and where
// the recorded events land in the list.
#include "macro/FunctionCatalogue.h"
#include "macro/MacroStore.h"
#include "macro/window/MacroWindow.h"
#include "macro/window/MacroWindowHost.h"
#include "macro/window/MacroWindowNames.h"
#include "skin/Skin.h"
#include "skin/SkinWidget.h"
#include "util/StringIndex.h"

#include <QApplication>
#include <QScrollBar>

namespace kavix {
namespace {

namespace E = MacroElement;

} // namespace

// Works out where new events go, then flips recording through SetRecording. With rows selected the
// caret decides: caret 2 gives 3 when INSERT_AFTER is set, otherwise 2. Without a selection a list
// of 5 events gives 5 or 0.
void TMacroWindow::ToggleRecording() {
    recorder.insertMode = false;
    // Only a start needs a valid macro; a stop passes this check. The refusal goes through
    // SetRecording with full false, which puts the record element back without touching the
    // captures or the list.
    if (!recorder.recording && !store.IsValidIndex(selectedMacro)) {
        host.ShowMessageBox(host.GetText(STR_SELECT_FIRST));
        SetRecording(false, false);
        if (skin) {
            skin->ResetMouse();
        }
        return;
    }
    const int n = Events().Count();
    const bool after = (working.DelayFlags() & TButtonEntry::INSERT_AFTER) != 0;
    const QList<int> rows = SelectedRows();
    if (!rows.isEmpty()) {
        const int caret = Caret() >= 0 ? Caret() : rows.first();
        recorder.insertPosition = after ? caret + 1 : caret;
    } else if (n > 0) {
        recorder.insertPosition = after ? n : 0;
    } else {
        // A position of -1 makes SetRecording begin with an empty block and list.
        recorder.insertPosition = -1;
    }
    SetRecording(!recorder.recording, true);
    eventView->setFocus();
}

// Takes the position from the caret alone: caret 4 gives 5 for after, otherwise 4. No caret gives
// -1, so a start then empties the list. insertMode stays as it is, and while it is set
// SetRecording leaves the record element alone.
void TMacroWindow::StartRecordingAt(bool after) {
    const int caret = Caret();
    recorder.insertPosition = caret < 0 ? -1 : (after ? caret + 1 : caret);
    SetRecording(!recorder.recording, true);
}

// With full false only the flag and the record element change; with full true the captures, the
// list and the macro entry follow.
void TMacroWindow::SetRecording(bool on, bool full) {
    recorder.recording = on;
    if (skin && !recorder.insertMode) {
        skin->SetDown(E::RECORD, on);
        skin->SetCaption(E::RECORD, host.GetText(on ? STR_STOP_RECORDING : STR_START_RECORDING));
        if (!full) {
            skin->SetEnabled(E::RECORD, on || store.IsValidIndex(selectedMacro));
        }
    }
    if (full && skin) {
        skin->SetDragEnabled(!on);
    }
    if (!full) {
        return;
    }
    if (on) {
        if (recorder.insertPosition < 0) {
            working.block = MacroTemplateBlock();
            eventModel->Reset(TEventList());
        }
        store.NameUnnamedMacros(false, selectedMacro, working);
        UpdateEnabled();
        // Captures start last, once the list and names are ready. Remembering them lets
        // OnActivation turn them on again after the window was inactive.
        SetKeyboardCapture(true, true);
        SetMouseCapture(true, true);
        return;
    }
    // Scroll position and caret are read before SelectMacro loads the macro again, and put back
    // afterwards.
    const int top = eventView->verticalScrollBar()->value();
    const int caret = Caret();
    SetKeyboardCapture(false, true);
    SetMouseCapture(false, true);
    // An empty recording is not applied to the entry.
    if (!Events().IsEmpty()) {
        ApplyToEntry(false);
    }
    SelectMacro(selectedMacro);
    eventView->verticalScrollBar()->setValue(top);
    // The reloaded list may be shorter than the old caret position, so the caret is checked
    // against the new count.
    if (caret >= 0 && caret < Events().Count()) {
        SelectRows({caret}, caret);
    }
    UpdateEnabled();
    UpdateInsertControls();
}

bool TMacroWindow::AddEvent(int index, const TEventItem& item, bool scrollToEnd) {
    if (!eventModel->Add(index, item)) {
        return false;
    }
    if (scrollToEnd) {
        eventView->scrollToBottom();
    }
    return true;
}

// A negative index stands for the last row: with 6 events row 5 is selected and scrolled to the
// bottom. A given index is centred instead.
void TMacroWindow::MarkEvent(int index) {
    const int row = index < 0 ? Events().Count() - 1 : index;
    SelectRows({row}, row);
    eventView->scrollTo(eventModel->index(row), index < 0 ? QAbstractItemView::PositionAtBottom
                                                          : QAbstractItemView::PositionAtCenter);
}

// Stops by the full path, so the events recorded so far are still applied to the entry.
void TMacroWindow::ListFull() {
    SetRecording(false, true);
}

// Key state is reset on every switch, on or off, so no half-finished key carries over. Only with
// remember does the switch change what OnActivation later restores.
void TMacroWindow::SetKeyboardCapture(bool on, bool remember) {
    recorder.ResetKeys();
    if (remember) {
        recorder.keyboardWanted = on;
    }
    host.SetKeyboardHook(on);
}

void TMacroWindow::SetMouseCapture(bool on, bool remember) {
    recorder.ResetMouse();
    if (remember) {
        recorder.mouseWanted = on;
    }
    host.SetMouseHook(on);
}

// Passes remember as false, so losing activation turns the captures off but keeps the wanted
// flags; coming back turns on just those that were on.
void TMacroWindow::OnActivation(bool active) {
    if (!running) {
        return;
    }
    SetKeyboardCapture(active && recorder.keyboardWanted, false);
    SetMouseCapture(active && recorder.mouseWanted, false);
}

bool TMacroWindow::OnKey(uint32_t virtualKey, uint32_t scan, uint32_t flags, uint32_t time) {
    const bool active = running && QApplication::activeWindow() == this;
    return recorder.HandleKey(virtualKey, scan, flags, time, active, KeyFieldHasFocus(), working);
}

void TMacroWindow::OnMouseButton(uint16_t bit, bool down, uint32_t time, QObject* receiver) {
    // Only the window's own surface counts: its lists and edits are controls of their own.
    const bool inside = running && QApplication::activeWindow() == this &&
                        (receiver == image.data() || receiver == this);
    // A press that works one of the skin's own buttons is reported as busy; the recorder gets the
    // event in either case and decides.
    const bool busy = skin && skin->AnyButtonActive();
    recorder.HandleMouseButton(bit, down, time, inside, busy, working);
}

} // namespace kavix
