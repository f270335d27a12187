#pragma once

#include "macro/ButtonRecords.h"
#include "macro/MacroRecorder.h"
#include "macro/window/EventListView.h"
#include "macro/window/RecordingFilter.h"

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;

namespace kavix {

class TMacroStore;
class TMacroWindowHost;
class TSkin;
class TSkinButton;
class TSkinImage;

// The answers of an assignment dialog.
constexpr int ASSIGN_OK = 1;
constexpr int ASSIGN_CANCELLED = 2;

// The one modal window behind the button-assignment dialogs, skinned per dialog mode. The
// macro manager (AssignMode::MACRO_MANAGER) lists the stored macros, names, records, edits,
// imports and exports them; the other modes have their own controls on the same window and
// come in through RefreshFromEntry, ApplyToEntry and the element callback.
class TMacroWindow : public QWidget, private TRecordSink {
    Q_OBJECT
public:
    static constexpr int MAX_NAME = TButtonEntry::MAX_NAME_CHARS;

    explicit TMacroWindow(TMacroWindowHost& host, QWidget* parent = nullptr);
    ~TMacroWindow() override;

    // Shows the dialog of the mode from its skin file on a copy of the entry, and waits for the
    // user. ASSIGN_OK copies the edited entry back; anything else leaves it as it was.
    int OpenAssignDialog(const QString& skinFile, int mode, TButtonEntry& entry, uint8_t* smartKey);
    // Ends a running dialog with the answer.
    void CloseDialog(int answer);
    // The store changed behind the window (a macro adopted from a device).
    void RefreshAfterStoreChange(bool force);

    // The application-wide filter recording listens through; the shell switches it.
    TRecordingFilter& Filter() { return filter; }

    // --- State, for tests and the screenshot tool ---
    bool IsOpen() const { return running; }
    TSkin* Skin() const { return skin.get(); }
    QWidget* Surface() const;
    QListWidget* NameList() const { return nameList; }
    QLineEdit* NameEdit() const { return nameEdit; }
    QLineEdit* RepeatEdit() const { return repeatEdit; }
    QLineEdit* FixedDelayEdit() const { return fixedDelayEdit; }
    QListView* EventView() const { return eventView; }
    // The ring round the list the keyboard gave the focus; null until first shown.
    QWidget* ListFocusFrame() const { return listFocusFrame; }
    // Hands on at once a key release the filter holds back to see whether it is an auto-repeat.
    void FlushHeldKey() { filter.FlushRelease(); }
    const TEventList& Events() const { return eventModel->List(); }
    QLineEdit* DelayEditor() const { return delayEditor; }
    QMenu* EventMenu() const { return eventMenu; }
    const TButtonEntry& Working() const { return working; }
    int SelectedMacro() const { return selectedMacro; }
    bool Recording() const { return recorder.recording; }
    const TEventRowDelegate& RowDelegate() const { return *rowDelegate; }

    // --- What the elements and menus do ---
    void SelectMacro(int index);
    void NewMacro();
    void DeleteSelectedMacro();
    void CommitName();
    void RevertName();
    void ImportMacroFile();
    void ExportMacroFile();
    // Starts or stops recording from the start button, or before or after the selected event.
    void ToggleRecording();
    void StartRecordingAt(bool after);
    void SetRecording(bool on, bool full);
    void DeleteSelectedEvents();
    void MoveSelectedEvents(int direction);
    void InsertDelayAtCaret();
    // Inserts a mouse event before the caret item: the press (0), the release (1) or both (2)
    // of a button (MouseButtonBit).
    void InsertMouseEvent(uint16_t buttonBit, int what);
    void DeleteAllEvents();
    void OpenDelayEditor(int row);
    void CloseDelayEditor(bool cancel);
    // Opens the event menu for the caret item at the point on the screen.
    void ShowEventMenu(QPoint global);
    // The insert panel: 0 closes it, 1 shows the recording panel, 2 the delay panel.
    void ShowInsertPanel(int panel);
    // Picks the insert mode (InsertMode) and opens its panel.
    void ChooseInsertMode(int insertMode);
    // The insert panel's undo: the working entry, list position and count when recording into
    // the insertion point started. RestoreSnapshot is false when none was taken.
    void TakeSnapshot();
    bool RestoreSnapshot();

    enum InsertMode { RECORD_BEFORE = 0, RECORD_AFTER = 1, DELAY_BEFORE = 2, DELAY_AFTER = 3 };
    TSkin* InsertSkin() const { return insertSkin.get(); }
    TSkin* InsertDelaySkin() const { return insertDelaySkin.get(); }
    QWidget* InsertSurface() const;
    QLineEdit* InsertFixedDelayEdit() const { return insertFixedDelayEdit; }
    QLineEdit* InsertDelayEdit() const { return insertDelayEdit; }
    QMenu* InsertMenu() const { return insertMenu; }
    int InsertPanel() const { return insertPanel; }
    int CurrentInsertMode() const { return insertMode; }

    // The other dialogs' controls: the key field (shortcut and fire key), speed and times (fire
    // button and fire key), the smart-key delay; the key word the field holds (0: none), the
    // fire button's index (0 left, 1 right, 2 middle) and the smart-key delay byte.
    QLineEdit* KeyEdit() const { return keyEdit; }
    QLineEdit* SpeedEdit() const { return speedEdit; }
    QLineEdit* TimesEdit() const { return timesEdit; }
    QLineEdit* SmartKeyEdit() const { return smartKeyEdit; }
    QMenu* FireMenu() const { return fireMenu; }
    uint16_t KeyWord() const { return keyWord; }
    int FireIndex() const { return fireIndex; }
    uint8_t SmartKeyByte() const { return smartKeyByte; }
    int Mode() const { return mode; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // TRecordSink
    int EventCount() const override { return eventModel->List().Count(); }
    bool AddEvent(int index, const TEventItem& item, bool scrollToEnd) override;
    void MarkEvent(int index) override;
    void ListFull() override;
    void CaptureKey(const QString& name, uint16_t word) override;

    bool Build(const QString& skinFile);
    void BuildInsertSkins();
    void DropInsertSkins();
    void OnInsertElement(TSkinButton& button);
    void UpdateInsertControls();
    void StartInsertRecording();
    void SaveInsertion();
    void CancelInsertion();
    void BuildControls();
    void BuildEventMenu();
    void ApplyTexts();
    void OnElement(TSkinButton& button);
    void RefreshFromEntry(bool full);
    bool ApplyToEntry(bool final);
    void LoadStore();
    void RebuildNameList();
    // Shows the row selected in the name list (-1: none) without choosing it.
    void ShowNameListRow(int row);
    void RebuildMacroMenu();
    void ShowMacroMenu();
    void UpdateEnabled();
    bool UpdateEventControls(bool enabled);
    void ShowSelectedName(const QString& name);
    void OnNameTyped();
    // The name field's text in the accent colour while it holds another stored macro's name,
    // in its own colour otherwise; the field keeps its dark face either way.
    void ShowNameTaken(bool taken);
    // A number field: what is typed is handed to onValue in range at once and left as typed;
    // when editing ends (Enter, the focus gone, OK) the field shows the value in range.
    void ConnectNumberField(QLineEdit* edit, int minimum, int maximum,
                            std::function<void(int)> onValue = {});
    void CorrectNumberFields();
    // The shortcut, fire button, fire key, macro select and smart-key dialogs.
    static bool IsSmallDialog(int mode);
    void BuildDialogControls();
    void PlaceDialogControls();
    void ApplyDialogTexts();
    bool OnDialogElement(const QString& name);
    void RefreshDialog();
    bool ApplyDialog();
    void ShowKey(uint16_t word);
    void ShowModifiers();
    void ShowFireButton(int index);
    bool KeyFieldHasFocus() const;
    int Caret() const;
    QList<int> SelectedRows() const;
    void SelectRows(const QList<int>& rows, int caret);
    void SingleSelect();
    void EventsEdited();
    bool OnKey(uint32_t virtualKey, uint32_t scan, uint32_t flags, uint32_t time);
    void OnMouseButton(uint16_t bit, bool down, uint32_t time, QObject* receiver);
    void OnActivation(bool active);
    void SetKeyboardCapture(bool on, bool remember);
    void SetMouseCapture(bool on, bool remember);
    void OnClickElsewhere(QObject* watched, Qt::MouseButton button);
    // Delete and Enter in the name list and the event list (the window's filter); true when
    // the key was used.
    bool OnListKey(QObject* watched, const QKeyEvent& key);
    // Frames the name list or the event list while the keyboard gave it the focus.
    void ShowListFocus(QObject* watched, QEvent* event);

    TMacroWindowHost& host;
    TMacroStore& store;
    TRecordingFilter filter;
    TMacroRecorder recorder{*this};
    QPointer<TSkinImage> image;
    std::unique_ptr<TSkin> skin;
    QPointer<QListWidget> nameList;
    QPointer<QLineEdit> nameEdit;
    QPointer<QLineEdit> repeatEdit;
    QPointer<QLineEdit> fixedDelayEdit;
    QPointer<QListView> eventView;
    QPointer<QWidget> listFocusFrame; // ShowListFocus
    QPointer<QLineEdit> delayEditor;
    QPointer<QMenu> macroMenu;
    QPointer<QMenu> eventMenu;
    QPointer<QMenu> insertMenu;
    QPointer<TSkinImage> insertImage;
    QPointer<TSkinImage> insertDelayImage;
    std::unique_ptr<TSkin> insertSkin;
    std::unique_ptr<TSkin> insertDelaySkin;
    QPointer<QLineEdit> insertFixedDelayEdit;
    QPointer<QLineEdit> insertDelayEdit;
    QPointer<QLineEdit> keyEdit;
    QPointer<QLineEdit> speedEdit;
    QPointer<QLineEdit> timesEdit;
    struct TNumberField {
        QPointer<QLineEdit> edit;
        int minimum = 0;
        int maximum = 0;
        std::function<void(int)> onValue;
    };
    std::vector<TNumberField> numberFields;
    QPointer<QLineEdit> smartKeyEdit;
    QPointer<QMenu> fireMenu;
    uint16_t keyWord = 0;
    int fireIndex = 0;
    TEventListModel* eventModel = nullptr;
    TEventRowDelegate* rowDelegate = nullptr;

    TButtonEntry working;
    int mode = -1;
    uint8_t smartKeyByte = 0;
    int selectedMacro = -1;
    int delayEditorIndex = -1;
    int insertPanel = 0;
    int insertMode = RECORD_AFTER;
    // The delay mode and fixed delay recording into the insertion point uses.
    TButtonEntry insertHeader;
    struct {
        TButtonEntry entry;
        int top = 0;
        int caret = -1;
        int count = 0;
        bool taken = false;
    } snapshot;
    int pendingRefresh = 0;
    bool running = false;
    bool settingText = false;
    bool nameTaken = false;
    QColor nameTextColor;
    int result = ASSIGN_CANCELLED;
};

} // namespace kavix
