// The window: building it from the skin, opening and closing a dialog, the element callback,
// and showing and applying the working entry.
#include "macro/window/MacroWindow.h"

#include "macro/DescribeAssignment.h"
#include "macro/MacroEntry.h"
#include "macro/MacroStore.h"
#include "macro/NameText.h"
#include "macro/window/DelayMode.h"
#include "macro/window/MacroWindowHost.h"
#include "macro/window/MacroWindowNames.h"
#include "skin/Skin.h"
#include "skin/SkinTheme.h"
#include "skin/SkinWidget.h"
#include "util/Application.h"
#include "util/StringIndex.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace kavix {
namespace {

namespace E = MacroElement;

constexpr int TITLE_SIZE = 20;
constexpr int TEXT_SIZE = 9;
constexpr int BUTTON_TEXT_SIZE = 8;
// The upper limit is what the entry can hold: ApplyToEntry stores the count as a uint8_t.
constexpr int REPEAT_MIN = 1, REPEAT_MAX = 255;
constexpr int FIXED_DELAY_MIN = 1, FIXED_DELAY_MAX = 1000;
constexpr int NUMBER_DIGITS = 4;
// Check groups of the radio buttons: delay mode, record mode, repeat mode.
constexpr int GROUP_DELAY = 1, GROUP_RECORD = 2, GROUP_REPEAT = 3;

// The title of each dialog mode.
constexpr int MODE_TITLES[] = {STR_SINGLE_KEY,     STR_MOUSE_CLICK,    STR_KEYBOARD_KEYS,
                               STR_MACRO_SETTINGS, STR_SELECT_A_MACRO, STR_SMART_KEY};

// Gives the fallback for empty, non-numeric or overflowing text and leaves the range to the
// caller, so "300" comes back as 300 even for the repeat field.
int NumberOr(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// The filter's callbacks lead to the window's handlers. OnKey decides by its return value what
// becomes of a key, while the mouse callback returns false whatever OnMouseButton did. The event
// filter sits on the application, so the window also sees events meant for other widgets.
TMacroWindow::TMacroWindow(TMacroWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), host(host), store(host.Store()) {
    setWindowModality(Qt::ApplicationModal);
    InitAssignmentEntry(working);
    filter.onKey = [this](uint32_t vk, uint32_t scan, uint32_t flags, uint32_t time) {
        return OnKey(vk, scan, flags, time);
    };
    filter.onMouse = [this](uint16_t bit, bool down, uint32_t time, QObject* receiver) {
        OnMouseButton(bit, down, time, receiver);
        return false;
    };
    filter.onActivation = [this](bool active) {
        OnActivation(active);
    };
    qApp->installEventFilter(this);
}

// The event filter goes first, so that events raised while the picture and skin are torn down no
// longer reach this window.
TMacroWindow::~TMacroWindow() {
    qApp->removeEventFilter(this);
    delete image.data();
    skin.reset();
}

QWidget* TMacroWindow::Surface() const {
    return image;
}

// Runs the dialog in an event loop of its own and returns when it is answered. The work is done on
// a copy: entry and smartKey are written only for ASSIGN_OK. A second call while one is running, a
// skin that fails to load and a selection dialog over an empty store all return ASSIGN_CANCELLED.
// smartKey may be null; it then counts as 0 and is not written.
int TMacroWindow::OpenAssignDialog(const QString& skinFile, int dialogMode, TButtonEntry& entry,
                                   uint8_t* smartKey) {
    if (running) {
        return ASSIGN_CANCELLED; // one dialog at a time
    }
    mode = dialogMode;
    working = entry;
    smartKeyByte = smartKey != nullptr ? *smartKey : 0;
    recorder.insertMode = false;
    recorder.recording = false;
    selectedMacro = -1;
    if (!Build(skinFile)) {
        return ASSIGN_CANCELLED;
    }
    SetKeyboardCapture(false, true);
    SetMouseCapture(false, true);
    if (mode == AssignMode::MACRO_MANAGER || mode == AssignMode::MACRO_SELECT) {
        LoadStore();
        if (mode == AssignMode::MACRO_SELECT && store.Count() == 0) {
            // Nothing to select: the dialog does not open.
            delete image.data();
            skin.reset();
            return ASSIGN_CANCELLED;
        }
        // The entry refers to its macro by name. When no macro has that name, found is negative:
        // the shown name is empty and SelectMacro gets the negative index, which ApplyToEntry
        // later refuses to store.
        const int found = store.FindMacroByName(working.Name());
        ShowSelectedName(found >= 0 ? NameForDisplay(store.Entry(found).Name()) : QString());
        SelectMacro(found);
    }
    RefreshFromEntry(true);
    if (mode == AssignMode::SHORTCUT || mode == AssignMode::FIRE_KEY) {
        SetKeyboardCapture(true, true); // the key field takes keys
    }
    pendingRefresh = 0;
    skin->RedrawAll();
    skin->UpdateImage(true);

    // The answer starts as cancelled, so a loop that ends because the application terminates
    // changes nothing for the caller. running is set before show, since closeEvent and the loop
    // depend on it.
    result = ASSIGN_CANCELLED;
    running = true;
    show();
    raise();
    activateWindow();
    if (mode == AssignMode::SHORTCUT || mode == AssignMode::FIRE_KEY) {
        keyEdit->setFocus();
    }
    // WaitForMoreEvents lets the loop sleep until something happens. CloseDialog only clears
    // running, so the handler that called it returns before the loop ends. The picture and skin
    // are therefore deleted below and not in CloseDialog, which OnElement calls from inside the
    // skin's own callback.
    while (running && !IsTerminating()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    running = false;
    // Repeats the cleanup of CloseDialog, because a loop ended by IsTerminating has not been
    // through it.
    SetRecording(false, false);
    SetKeyboardCapture(false, true);
    SetMouseCapture(false, true);
    hide();
    if (result == ASSIGN_OK) {
        entry = working;
        if (smartKey != nullptr) {
            *smartKey = smartKeyByte;
        }
    }
    DropInsertSkins();
    delete image.data();
    skin.reset();
    return result;
}

// An open delay editor is committed first, while the list is still in use. Recording and both
// captures are then switched off before the answer is set and the loop in OpenAssignDialog is
// released.
void TMacroWindow::CloseDialog(int answer) {
    if (delayEditorIndex >= 0) {
        CloseDelayEditor(false);
    }
    SetRecording(false, false);
    SetKeyboardCapture(false, true);
    SetMouseCapture(false, true);
    result = answer;
    running = false;
}

void TMacroWindow::closeEvent(QCloseEvent* event) {
    if (running) {
        CloseDialog(ASSIGN_CANCELLED);
    }
    event->accept();
}

// Makes the picture and skin anew for each opening, while the controls from BuildControls are made
// once and only placed again. The old picture and skin are dropped first. False means that the
// skin did not load, and the dialog must not be shown.
bool TMacroWindow::Build(const QString& skinFile) {
    DropInsertSkins();
    delete image.data();
    skin.reset();
    image = new TSkinImage(this);
    // The lists and edits, made on the first opening, stay above the picture of every later one.
    image->lower();
    skin = LoadSkin(host.SkinFolder(), skinFile, this, image,
                    [this](TSkin&, TSkinButton& b) { OnElement(b); });
    if (!skin) {
        return false;
    }
    // QRect::right and bottom name the last pixel inside, so 1 is added to get the outer edge: a
    // main window at 100 that is 800 wide has right() 899 and passes 900.
    const QRect over = host.MainWindowRect();
    skin->PlaceWindow(over.left(), over.top(), over.right() + 1, over.bottom() + 1, true,
                      theme::kWhite);
    BuildControls();
    skin->SetCheckGroup({E::DELAY_ON, E::DELAY_OFF, E::DELAY_FIXED}, GROUP_DELAY);
    skin->SetCheckGroup({E::RECORD_AFTER, E::RECORD_BEFORE}, GROUP_RECORD);
    skin->SetCheckGroup({E::LOOP_TIMES, E::LOOP_UNTIL_PRESS, E::LOOP_UNTIL_RELEASE}, GROUP_REPEAT);
    skin->SetCheckGroup(E::DELAY_ON_OFF, -1); // a check box of its own
    skin->SetCheckGroup(E::RECORD, -1);       // a toggle: pressed again, it stops
    skin->SetCheckGroup(E::ITEM_INSERT, -1);
    skin->LinkButtons(E::DELAY_ON, E::DELAY_ON_CAPTION, true, true);
    skin->LinkButtons(E::DELAY_OFF, E::DELAY_OFF_CAPTION, true, true);
    skin->LinkButtons(E::DELAY_FIXED, E::DELAY_FIXED_CAPTION, true, true);
    skin->LinkButtons(E::RECORD_AFTER, E::RECORD_AFTER_CAPTION, true, true);
    skin->LinkButtons(E::RECORD_BEFORE, E::RECORD_BEFORE_CAPTION, true, true);
    skin->LinkButtons(E::LOOP_UNTIL_PRESS, E::LOOP_UNTIL_PRESS_CAPTION, true, true);
    skin->LinkButtons(E::LOOP_UNTIL_RELEASE, E::LOOP_UNTIL_RELEASE_CAPTION, true, true);
    // These elements only mark places: the real list widgets lie over them and the columns are
    // read from them, so they must not react to the mouse themselves.
    skin->SetEnabled({E::NAME_LIST, E::EVENT_LIST, E::COLUMN_NO, E::COLUMN_DEVICE, E::COLUMN_ACTION,
                      E::COLUMN_KEY},
                     false);
    ApplyTexts();

    rowDelegate->columns = ReadEventColumns(*skin);
    rowDelegate->pictures = LoadEventPictures(host.SkinFolder());
    const QRect list = rowDelegate->columns.listRect;
    const QImage& normal = skin->Surface().normal;
    rowDelegate->background =
        list.isEmpty() ? QImage()
                       : normal.copy(list.left(), list.top() + rowDelegate->columns.rowHeight,
                                     list.width(), rowDelegate->columns.rowHeight);
    eventView->setGeometry(list);
    eventView->setVisible(!list.isEmpty());
    host.PlaceControlAtElement(*skin, E::NAME_LIST, nameList);
    host.PlaceControlAtElement(*skin, E::NAME_EDIT, nameEdit);
    host.PlaceControlAtElement(*skin, E::TIMES_EDIT, repeatEdit);
    host.PlaceControlAtElement(*skin, E::FIXED_DELAY_EDIT, fixedDelayEdit);
    PlaceDialogControls();
    delayEditor->hide();
    delayEditorIndex = -1;
    if (mode == AssignMode::MACRO_MANAGER) {
        BuildInsertSkins();
    }
    return true;
}

namespace {

// The ring round a list that the keyboard gave the focus, in the focus ring's colour, as a skin
// element's ring shows (the mouse changes no look). It lies over the list and takes no input.
class TListFocusFrame final : public QWidget {
public:
    explicit TListFocusFrame(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    // The frame and the list share a parent, so the list's geometry can be used directly. It grows
    // by 2 pixels on each side: a list at 50,80 of 200 by 300 gets a frame at 48,78 of 204 by 304.
    void Show(const QWidget& list) {
        setGeometry(list.geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SkinFocusRingColor());
        const QRect r = rect();
        painter.drawRect(r.left(), r.top(), r.width(), kWidth);
        painter.drawRect(r.left(), r.bottom() - kWidth + 1, r.width(), kWidth);
        painter.drawRect(r.left(), r.top(), kWidth, r.height());
        painter.drawRect(r.right() - kWidth + 1, r.top(), kWidth, r.height());
    }

private:
    static constexpr int kWidth = 2;
};

} // namespace

// Takes the watched object and event as an event filter receives them. Only focus that came by Tab
// or Backtab shows the ring; focus given by a click or by code does not. The frame is made when a
// list first gets an event and is then shared by both lists.
void TMacroWindow::ShowListFocus(QObject* watched, QEvent* event) {
    for (QWidget* list :
         {static_cast<QWidget*>(nameList.data()), static_cast<QWidget*>(eventView.data())}) {
        if (list == nullptr || watched != list) {
            continue;
        }
        if (listFocusFrame == nullptr) {
            listFocusFrame = new TListFocusFrame(this);
        }
        auto* frame = static_cast<TListFocusFrame*>(listFocusFrame.data());
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                frame->Show(*list);
            }
        } else if (event->type() == QEvent::FocusOut) {
            frame->hide();
        }
    }
    // A press anywhere in the window: the mouse took over.
    if (event->type() == QEvent::MouseButtonPress && listFocusFrame != nullptr) {
        listFocusFrame->hide();
    }
}

void TMacroWindow::BuildControls() {
    // nameList is the first control made, so it tells whether this has run. A second run would
    // double the widgets, their connections and the entries in numberFields.
    if (nameList) {
        return;
    }
    nameList = new QListWidget(this);
    nameList->setFrameShape(QFrame::NoFrame);
    nameList->setUniformItemSizes(true);
    // A macro is chosen by selecting its row (a click or the keyboard); the row the list makes
    // current when it takes the focus chooses nothing.
    connect(nameList, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = nameList->selectedItems();
        const int row = chosen.isEmpty() ? -1 : nameList->row(chosen.first());
        // Selection changes made while settingText is set do not load a macro, and neither does
        // selecting the row that is already loaded.
        if (!settingText && row >= 0 && row != selectedMacro) {
            SelectMacro(row);
        }
    });
    auto makeEdit = [this](int maxLength, bool digits) {
        auto* edit = new QLineEdit(this);
        edit->setFrame(false);
        edit->setMaxLength(maxLength);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        if (digits) {
            edit->setAlignment(Qt::AlignCenter);
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
        }
        edit->hide();
        return edit;
    };
    nameEdit = makeEdit(MAX_NAME, false);
    // Control characters (pasted line breaks among them) are refused as they are typed.
    nameEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\p{Cc}]*")), nameEdit));
    // textEdited comes only from typing, so the setText in RefreshFromEntry does not count as a
    // rename.
    connect(nameEdit, &QLineEdit::textEdited, this, &TMacroWindow::OnNameTyped);
    connect(nameEdit, &QLineEdit::returnPressed, this, &TMacroWindow::CommitName);
    repeatEdit = makeEdit(3, true);
    // The repeat count needs no callback, because ApplyToEntry reads it from the field. The fixed
    // delay below goes into the working entry with each edit.
    ConnectNumberField(repeatEdit, REPEAT_MIN, REPEAT_MAX);
    fixedDelayEdit = makeEdit(NUMBER_DIGITS, true);
    ConnectNumberField(fixedDelayEdit, FIXED_DELAY_MIN, FIXED_DELAY_MAX,
                       [this](int value) { working.SetFixedDelay(static_cast<uint32_t>(value)); });

    eventView = new QListView(this);
    eventModel = new TEventListModel(eventView);
    rowDelegate = new TEventRowDelegate(*eventModel, eventView);
    eventView->setModel(eventModel);
    eventView->setItemDelegate(rowDelegate);
    eventView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    eventView->setUniformItemSizes(true);
    eventView->setFrameShape(QFrame::NoFrame);
    // Rows are drawn on the skin's strip; below the last row the skin's list area shows.
    eventView->setAutoFillBackground(false);
    eventView->viewport()->setAutoFillBackground(false);
    eventView->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    eventView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    eventView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(eventView, &QListView::customContextMenuRequested, this, [this](QPoint at) {
        const QModelIndex index = eventView->indexAt(at);
        if (index.isValid()) {
            // NoUpdate moves the caret and leaves the selection alone. With rows 2 to 4 selected,
            // a right click on row 3 keeps all three for the menu, while one on row 7 goes on to
            // SingleSelect.
            eventView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            if (!eventView->selectionModel()->isSelected(index)) {
                SingleSelect();
            }
        }
        ShowEventMenu(eventView->viewport()->mapToGlobal(at));
    });
    connect(eventView, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && Events().At(index.row()).IsDelay()) {
            OpenDelayEditor(index.row());
        }
    });
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(eventView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateEventControls(true); });

    // The delay editor lies over the list, which is disabled while it is open.
    delayEditor = makeEdit(NUMBER_DIGITS + 3, false);
    // Enter or leaving the editor commits.
    connect(delayEditor, &QLineEdit::editingFinished, this, [this] {
        // Hiding an editor that has the focus can emit editingFinished again. A negative index
        // marks it as already closed, which stops a second commit.
        if (delayEditorIndex >= 0) {
            CloseDelayEditor(false);
        }
    });
    macroMenu = new QMenu(this);
    BuildEventMenu();
    BuildDialogControls();
}

void TMacroWindow::ApplyTexts() {
    // Push buttons: bold and centred; texts as the skin places them (left, the column heads
    // over their columns).
    // A disabled element's text is grey, so that what recording locks shows as locked.
    auto styled = [this](const QString& name, const QString& caption, int align, int size,
                         uint8_t style, bool wrap) {
        TSkinCaptionStyle s;
        s.caption = caption;
        s.alignment = align;
        s.fonts[fsNormalState] = s.fonts[fsHoverState] =
            s.fonts[fsPressedState] = {size, style, theme::kWhite};
        s.fonts[fsDisabledState] = {size, style, theme::kGrey};
        s.wordWrap = wrap;
        skin->SetCaptionStyle(name, s);
    };
    auto button = [this, styled](const QString& name, int row) {
        styled(name, host.GetText(row), 0, BUTTON_TEXT_SIZE, fsBold, false);
    };
    auto text = [this, styled](const QString& name, int row, int align = -1) {
        styled(name, host.GetText(row), align, TEXT_SIZE, 0, false);
    };
    // A mode outside the table gets the macro settings title instead of reading past the end.
    const int title = mode >= 0 && mode < static_cast<int>(std::size(MODE_TITLES))
                          ? MODE_TITLES[mode]
                          : STR_MACRO_SETTINGS;
    skin->SetCaptionStyle(E::TITLE, host.GetText(title), -1, TITLE_SIZE, theme::kAccent, fsBold);
    // Elements that show only a sign say what they do.
    for (const auto& [name, row] :
         {std::pair{E::EXIT, STR_HINT_CLOSE}, std::pair{E::ITEM_UP, STR_HINT_MOVE_UP},
          std::pair{E::ITEM_DOWN, STR_HINT_MOVE_DOWN}}) {
        skin->SetHint(name, host.GetText(row), true, false);
    }
    button(E::OK, STR_OK);
    button(E::CANCEL, STR_CANCEL);
    button(E::NEW, STR_NEW);
    button(E::DELETE, STR_DELETE);
    text(E::SELECT_CAPTION, STR_SELECT_MACRO);
    text(E::NAME_CAPTION, STR_MACRO_NAME);
    button(E::RECORD, STR_START_RECORDING);
    text(E::DELAY_ON_CAPTION, STR_RECORDED_DELAY);
    text(E::DELAY_OFF_CAPTION, STR_IGNORE_DELAY);
    text(E::DELAY_FIXED_CAPTION, STR_FIXED_DELAY);
    text(E::DELAY_TIME_CAPTION, STR_DELAY);
    skin->SetCaption(E::MS_CAPTION, QStringLiteral("ms"));
    text(E::RECORD_MODE_CAPTION, STR_RECORDING_MODE);
    text(E::RECORD_BEFORE_CAPTION, STR_RECORD_BEFORE);
    text(E::RECORD_AFTER_CAPTION, STR_RECORD_AFTER);
    text(E::TIMES_CAPTION, STR_REPEAT_MACRO);
    // The repeat modes' texts are long: they break into two lines.
    for (const auto& [name, row] :
         {std::pair{E::LOOP_UNTIL_PRESS_CAPTION, STR_REPEAT_UNTIL_PRESS},
          std::pair{E::LOOP_UNTIL_RELEASE_CAPTION, STR_REPEAT_UNTIL_RELEASE}}) {
        styled(name, host.GetText(row), -1, BUTTON_TEXT_SIZE, 0, true);
    }
    text(E::INSERT_OPTION_CAPTION, STR_PLAYBACK_OPTION);
    text(E::HEAD_NO, STR_COLUMN_NO, 0);
    // The column heads are consecutive rows of the text table, counted from STR_COLUMN_NO, so
    // those four rows must stay together and in this order.
    text(E::HEAD_DEVICE, STR_COLUMN_NO + 1, 0);
    text(E::HEAD_ACTION, STR_COLUMN_NO + 2, 0);
    text(E::HEAD_KEY, STR_COLUMN_NO + 3);
    button(E::INSERT_DELAY, STR_INSERT_DELAY);
    button(E::ITEM_DELETE, STR_DELETE_SELECTED);
    button(E::ITEM_DELETE_ALL, STR_DELETE_ALL);
    button(E::IMPORT, STR_IMPORT);
    button(E::EXPORT, STR_EXPORT);
    ApplyDialogTexts();
}

// An open delay editor is committed first, so that every command below works on the finished event
// list. The name is then tested in order: OK, cancel and exit come before OnDialogElement, which
// may claim the element, and the macro window's own commands follow.
void TMacroWindow::OnElement(TSkinButton& button) {
    if (delayEditorIndex >= 0) {
        CloseDelayEditor(false);
    }
    const QString& name = button.name;
    uint8_t flags = working.DelayFlags();
    if (name == E::OK) {
        // A click on a skin element need not take the focus from an edit, so its value may not
        // have been corrected yet. If ApplyToEntry then refuses, the dialog closes as cancelled
        // and the caller's entry stays as it was.
        CorrectNumberFields();
        CloseDialog(ApplyToEntry(true) ? ASSIGN_OK : ASSIGN_CANCELLED);
    } else if (name == E::CANCEL || name == E::EXIT) {
        CloseDialog(ASSIGN_CANCELLED);
    } else if (OnDialogElement(name)) {
        return;
    } else if (name == E::NEW) {
        NewMacro();
    } else if (name == E::DELETE) {
        DeleteSelectedMacro();
    } else if (name == E::EXPORT) {
        ExportMacroFile();
    } else if (name == E::IMPORT) {
        ImportMacroFile();
    } else if (name == E::RECORD) {
        ToggleRecording();
    } else if (name == E::SELECT) {
        ShowMacroMenu();
    } else if (name == E::DELAY_ON_OFF || name == E::DELAY_ON || name == E::DELAY_OFF ||
               name == E::DELAY_FIXED) {
        working.SetDelayFlags(DelayFlagsAfter(flags, name, skin->GetDown(name)));
        ShowDelayMode(*skin, working.DelayFlags());
    } else if (name == E::RECORD_AFTER || name == E::RECORD_BEFORE) {
        // Only the INSERT_AFTER bit is replaced; the delay mode bits in the same byte are kept.
        working.SetDelayFlags((flags & ~TButtonEntry::INSERT_AFTER) |
                              (skin->GetDown(E::RECORD_AFTER) ? TButtonEntry::INSERT_AFTER : 0));
    } else if (name == E::LOOP_TIMES || name == E::LOOP_UNTIL_PRESS ||
               name == E::LOOP_UNTIL_RELEASE) {
        // One of the three flags is set and the other two cleared, because ApplyToEntry tests them
        // one after another and takes the first that is set.
        working.SetRepeatTimesFlag(name == E::LOOP_TIMES ? 1 : 0);
        working.SetRepeatUntilPressedFlag(name == E::LOOP_UNTIL_PRESS ? 1 : 0);
        working.SetRepeatUntilReleasedFlag(name == E::LOOP_UNTIL_RELEASE ? 1 : 0);
    } else if (name == E::INSERT_DELAY) {
        InsertDelayAtCaret();
    } else if (name == E::ITEM_DELETE) {
        DeleteSelectedEvents();
    } else if (name == E::ITEM_DELETE_ALL) {
        DeleteAllEvents();
    } else if (name == E::ITEM_UP) {
        MoveSelectedEvents(-1);
    } else if (name == E::ITEM_DOWN) {
        MoveSelectedEvents(+1);
    } else if (name == E::ITEM_INSERT) {
        // Opening the panel must start without a snapshot, so that the first recording in it takes
        // a new one.
        snapshot.taken = false;
        if (skin->GetDown(name)) {
            ChooseInsertMode(insertMode);
        } else {
            ShowInsertPanel(0);
        }
    }
}

// Loads the working entry into the controls. Without full only the event list is reloaded, and the
// name, number fields and buttons keep what they show. The list always ends up scrolled to its
// end, so a caller that wants the old position has to restore it.
void TMacroWindow::RefreshFromEntry(bool full) {
    if (IsSmallDialog(mode)) {
        RefreshDialog();
        return;
    }
    if (mode != AssignMode::MACRO_MANAGER && mode != AssignMode::MACRO_SELECT) {
        return;
    }
    TEventList list;
    if (list.Load(working.block)) {
        working.SetDelayFlags(working.DelayFlags() | TButtonEntry::DELAY_RECORDED);
    }
    // The index is cleared before the editor is hidden, so that an editingFinished caused by the
    // hiding does not commit an old value into the new list.
    delayEditorIndex = -1;
    if (delayEditor) {
        delayEditor->hide();
    }
    eventModel->Reset(list);
    eventView->scrollToBottom();
    if (!full || !skin) {
        return;
    }
    settingText = true;
    // A stored count of 0 is shown as 1, since the field's range starts at 1.
    repeatEdit->setText(QString::number(working.RepeatCount() == 0 ? 1 : working.RepeatCount()));
    fixedDelayEdit->setText(QString::number(static_cast<int32_t>(working.FixedDelay())));
    ShowNameTaken(false);
    nameEdit->setText(NameForDisplay(working.Name()));
    settingText = false;
    skin->SetCaption(E::SELECT, NameForDisplay(working.Name()));
    skin->SetCaption(DialogElement::MACRO_SELECT, NameForDisplay(working.Name()));
    const uint8_t flags = working.DelayFlags();
    ShowDelayMode(*skin, flags);
    // Both buttons come from the same bit, so exactly one of them is down.
    skin->SetDown(E::RECORD_AFTER, (flags & TButtonEntry::INSERT_AFTER) != 0);
    skin->SetDown(E::RECORD_BEFORE, (flags & TButtonEntry::INSERT_AFTER) == 0);
    skin->SetDown(E::LOOP_TIMES, working.RepeatTimesFlag() != 0);
    skin->SetDown(E::LOOP_UNTIL_PRESS, working.RepeatUntilPressedFlag() != 0);
    skin->SetDown(E::LOOP_UNTIL_RELEASE, working.RepeatUntilReleasedFlag() != 0);
    skin->SetDown(DialogElement::REPEAT_TIMES, working.RepeatTimesFlag() != 0);
    skin->SetDown(DialogElement::REPEAT_ALWAYS, working.RepeatUntilPressedFlag() != 0);
    skin->SetDown(DialogElement::REPEAT_BREAK, working.RepeatUntilReleasedFlag() != 0);
}

// Writes the controls into the working entry and the entry into the store, and returns whether the
// store took it. Without a valid selected macro nothing is written and the result is false. With
// final, the manager still names unnamed macros and saves the store, in that order, so that the
// new names are saved too.
bool TMacroWindow::ApplyToEntry(bool final) {
    if (IsSmallDialog(mode)) {
        return ApplyDialog();
    }
    if (mode != AssignMode::MACRO_MANAGER && mode != AssignMode::MACRO_SELECT) {
        return false;
    }
    bool applied = false;
    if (Events().Count() <= TEventList::CAPACITY && store.IsValidIndex(selectedMacro)) {
        Events().Store(working.block);
        // Bits outside the kind are cleared first, so that a repeat mode chosen earlier does not
        // stay in the block beside the new one.
        working.block.SetKindByte(working.block.KindByte() & TFunctionBlock::KIND_MASK);
        const int repeat = NumberOr(repeatEdit->text(), 1);
        working.SetRepeatCount(static_cast<uint8_t>(std::clamp(repeat, REPEAT_MIN, REPEAT_MAX)));
        // The block holds the repeat mode in its own form. With 5 in the field, repeating by count
        // stores 5, repeating until a key sets the REPEAT_UNTIL_KEY bit, and the remaining mode
        // stores a count of 0. The entry itself keeps 5 in all three cases.
        if (working.RepeatTimesFlag() != 0) {
            working.block.SetRepeatCount(working.RepeatCount());
        } else if (working.RepeatUntilPressedFlag() != 0) {
            working.block.SetKindByte(working.block.KindByte() | TFunctionBlock::REPEAT_UNTIL_KEY);
        } else {
            working.block.SetRepeatCount(0);
        }
        applied = store.StoreMacro(selectedMacro, working);
    }
    if (final && mode == AssignMode::MACRO_MANAGER) {
        store.NameUnnamedMacros(true, selectedMacro, working);
        store.Save();
    }
    return applied;
}

void TMacroWindow::ConnectNumberField(QLineEdit* edit, int minimum, int maximum,
                                      std::function<void(int)> onValue) {
    numberFields.push_back({edit, minimum, maximum, std::move(onValue)});
    // The handlers keep the index and not a reference, because adding further fields may move the
    // elements.
    const size_t index = numberFields.size() - 1;
    const auto valueOf = [this, index] {
        const TNumberField& f = numberFields[index];
        // For the range 1 to 1000, empty text gives 1, 0 gives 1 and 2000 gives 1000.
        return std::clamp(NumberOr(f.edit->text(), f.minimum), f.minimum, f.maximum);
    };
    // While the user types, the callback gets the clamped value but the text is left alone;
    // correcting it at once would make it impossible to clear the field and type a new number.
    connect(edit, &QLineEdit::textEdited, this, [this, index, valueOf] {
        if (numberFields[index].onValue) {
            numberFields[index].onValue(valueOf());
        }
    });
    connect(edit, &QLineEdit::editingFinished, this, [this, index, valueOf] {
        const TNumberField& f = numberFields[index];
        const int value = valueOf();
        // The text is rewritten only when it differs from the value, as "007" does from 7. setText
        // emits no textEdited, so the callback is called here directly, also when the text was
        // already right.
        if (f.edit->text() != QString::number(value)) {
            f.edit->setText(QString::number(value));
        }
        if (f.onValue) {
            f.onValue(value);
        }
    });
}

// Emitting the signal runs the same correction as leaving the field, callback included. Hidden
// fields are skipped, since they are not part of the page on show.
void TMacroWindow::CorrectNumberFields() {
    for (const TNumberField& f : numberFields) {
        if (f.edit && f.edit->isVisible()) {
            Q_EMIT f.edit->editingFinished();
        }
    }
}

} // namespace kavix
