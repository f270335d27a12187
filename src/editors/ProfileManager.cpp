/*
 * Runs the profile manager as a modal window with its own event loop, editing a working copy of
 * the caller's profile list. Clicks on skin elements, Enter in an edit and the event filter change
 * the copy; the caller's record is written only by Apply, by an import that succeeds, or on
 * confirming. The edits hold typed text that is not yet in the copy, so it has to be stored before
 * another profile is shown. Ending the window only sets the answer and clears a flag, and the loop
 * then cleans up.
 */
#include "editors/ProfileManager.h"

#include "editors/ProfileManagerHost.h"
#include "editors/ProfileManagerNames.h"
#include "skin/Skin.h"
#include "skin/SkinTheme.h"
#include "skin/SkinWidget.h"
#include "util/Application.h"
#include "util/StringIndex.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace kavix {
namespace {

using namespace ProfileManagerElement;

const QStringList CONFIRM = ConfirmButtons();
const QStringList CANCEL = CancelButtons();

// Set only while a window's loop runs, and shared by all instances, so that a second window cannot
// start inside the first one's loop.
TProfileManager* runningWindow = nullptr;

} // namespace

TProfileManager::TProfileManager(TProfileManagerHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), host(host),
      working(std::make_unique<TProfileListRecord>()) {
    setObjectName(QStringLiteral("TFormEdit"));
    setWindowModality(Qt::ApplicationModal);
}

// Clears the shared pointer so that Running() cannot return a destroyed window.
TProfileManager::~TProfileManager() {
    if (runningWindow == this) {
        runningWindow = nullptr;
    }
    skin.reset();
}

TProfileManager* TProfileManager::Running() {
    return runningWindow;
}

// Blocks until the window is answered, though events keep being handled meanwhile. The record must
// outlive the call, because Apply writes to it through the caller pointer while the loop runs.
int TProfileManager::EditProfiles(const QString& skinFile, TProfileListRecord& record,
                                  const QRect& rect) {
    if (running || runningWindow != nullptr) {
        return PROFILES_CANCELLED;
    }
    *working = record;
    // The selection is used as an index into names and paths, so anything outside 0 to 4 falls
    // back to the first profile before it is used.
    if (working->Selected() < 0 || working->Selected() >= TProfileListRecord::PROFILES) {
        working->SetSelected(0);
    }
    caller = &record;
    // Fetched before Build, because Style shows this value on the check element.
    workingFocusSwitch = host.FocusSwitch();
    host.SetMainDrawing(false);
    // Each way out from here has to switch the main window's drawing on again, this failure
    // included.
    if (!Build(skinFile, rect)) {
        host.SetMainDrawing(true);
        caller = nullptr;
        return PROFILES_CANCELLED;
    }
    ShowSelected();
    skin->RedrawAll();
    skin->UpdateImage(true);

    // Preset so that a loop ended by the application's termination, with no answer given, counts
    // as cancelled.
    result = PROFILES_CANCELLED;
    running = true;
    runningWindow = this;
    // Installed on the application because clicks on any widget of the window matter, not just
    // those on the two edits.
    qApp->installEventFilter(this);
    show();
    activateWindow();
    // The main window's drawing is off only while this window is built and first shown: a
    // dialog opened from here and closed again must not stay painted on it.
    host.SetMainDrawing(true);
    // The handlers run inside processEvents and clear the flag through End. Waiting for events
    // keeps the loop from using the processor while idle.
    while (running && !IsTerminating()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    qApp->removeEventFilter(this);
    running = false;
    runningWindow = nullptr;
    hide();
    // Cancelling skips this but takes nothing back: what Apply or an import already handed over
    // stays. Confirming fills the record and sets the option, but does not call ApplyProfiles.
    if (result == PROFILES_CONFIRMED) {
        *caller = *working;
        host.SetFocusSwitch(workingFocusSwitch);
    }
    caller = nullptr;
    return result;
}

// Runs on each opening, so it replaces the picture and skin but keeps the two edits once they
// exist.
bool TProfileManager::Build(const QString& skinFile, const QRect& rect) {
    delete image.data();
    skin.reset();
    image = new TSkinImage(this);
    skin = LoadSkin(host.SkinFolder(), skinFile, this, image,
                    [this](TSkin&, TSkinButton& b) { OnElement(b); });
    if (!skin) {
        return false;
    }
    const QRect over = rect.isEmpty() ? host.MainWindowRect() : rect;
    // QRect's right() and bottom() lie inside the rectangle, so one is added to get the edge: left
    // 100 and width 400 give right() 499 and pass 500.
    skin->PlaceWindow(over.left(), over.top(), over.right() + 1, over.bottom() + 1, true,
                      theme::kWhite);
    for (QLineEdit** edit : {&nameEdit, &pathEdit}) {
        if (*edit == nullptr) {
            *edit = new QLineEdit(this);
            (*edit)->setFrame(false);
            (*edit)->setContextMenuPolicy(Qt::NoContextMenu);
            (*edit)->installEventFilter(this);
        }
    }
    // The edits survive from one opening to the next. Without the unique connection, each
    // reopening would add another call of the store methods for a single Enter.
    connect(nameEdit, &QLineEdit::returnPressed, this, &TProfileManager::StoreName,
            Qt::UniqueConnection);
    connect(pathEdit, &QLineEdit::returnPressed, this, &TProfileManager::StorePath,
            Qt::UniqueConnection);
    Style();
    host.PlaceControlAtElement(*skin, NAME_EDIT, nameEdit);
    host.PlaceControlAtElement(*skin, PATH_EDIT, pathEdit);
    return true;
}

void TProfileManager::Style() {
    skin->SetCaptionStyle(TITLE, host.GetText(STR_MACRO_PROFILES), -1, 18, theme::kAccent, fsBold,
                          false, true);
    const std::pair<const char*, int> texts[] = {
        {"Caption Profile List", STR_PROFILE_LIST}, {"Caption Profile Item", STR_PROFILE_ITEM},
        {"Caption Profile Name", STR_PROFILE_NAME}, {"Caption Hint Profile Name", STR_PROFILE_NAME},
        {"Caption Profile Path", STR_PROFILE_PATH},
    };
    for (const auto& [element, text] : texts) {
        skin->SetCaptionStyle(QLatin1String(element), host.GetText(text), -1, 9, theme::kWhite,
                              fsBold, false, true);
    }
    skin->SetCaptionStyle(NAME_HINT, host.GetText(STR_PROFILE_NAME), -1, 7, theme::kWhite, fsBold,
                          false, true);
    skin->SetCaptionStyle(BROWSE, QStringLiteral("..."), 0, 10, theme::kWhite, fsBold);
    for (const QString& name : CONFIRM) {
        skin->SetCaptionStyle(name, host.GetText(STR_OK), 0, 10, theme::kWhite, fsBold);
    }
    for (const QString& name : CANCEL) {
        skin->SetCaptionStyle(name, host.GetText(STR_CANCEL), 0, 10, theme::kWhite, fsBold);
    }
    skin->SetCaptionStyle(APPLY, host.GetText(STR_APPLY), 0, 10, theme::kWhite, fsBold);
    skin->SetCaptionStyle(FOCUS_SWITCH_CAPTION, host.GetText(STR_FOCUS_SWITCH), -1, 8,
                          theme::kWhite, fsBold, true, true);
    skin->SetCheckGroup(FOCUS_SWITCH, -1);
    skin->SetDown(FOCUS_SWITCH, workingFocusSwitch);
    skin->SetCaptionStyle(IMPORT, host.GetText(STR_LOAD), 0, 10, theme::kWhite, fsBold);
    skin->SetCaptionStyle(EXPORT, host.GetText(STR_SAVE), 0, 10, theme::kWhite, fsBold);
    for (int p = 0; p < TProfileListRecord::PROFILES; ++p) {
        skin->SetCheckGroup(RadioName(p), 0);
        skin->SetCaptionStyle(RadioName(p), working->Name(p), 0, 10, theme::kWhite, fsBold);
        skin->SetCaptionStyle(RadioName(p) + RADIO_CAPTION_SUFFIX,
                              host.GetText(STR_PROFILE) + QString::number(p + 1), -1, 8,
                              theme::kWhite, fsBold, false, true);
    }
}

// Refreshes all radio captions, since an import can change the names, then overwrites both edits.
// Text typed but not stored is lost here.
void TProfileManager::ShowSelected() {
    const int p = working->Selected();
    for (int i = 0; i < TProfileListRecord::PROFILES; ++i) {
        skin->SetCaption(RadioName(i), working->Name(i));
    }
    skin->SetDown(RadioName(p), true);
    nameEdit->setText(working->Name(p));
    pathEdit->setText(working->Path(p));
}

void TProfileManager::StoreName() {
    const int p = working->Selected();
    working->SetName(p, nameEdit->text());
    // SetName keeps at most 20 characters, so the name is read back and the edit and the radio
    // show what was really stored.
    nameEdit->setText(working->Name(p));
    skin->SetCaption(RadioName(p), working->Name(p));
}

void TProfileManager::StorePath() {
    const int p = working->Selected();
    working->SetPath(p, pathEdit->text());
    pathEdit->setText(working->Path(p));
}

// Hands over the list and the option while the window stays open. Edits take part only as far as
// they have been stored in the working copy.
void TProfileManager::Apply() {
    if (caller != nullptr) {
        *caller = *working;
    }
    host.ApplyProfiles(*working);
    host.SetFocusSwitch(workingFocusSwitch);
}

// Handles clicks on the skin's elements by name; a name that matches nothing has no effect.
void TProfileManager::OnElement(TSkinButton& button) {
    const QString& name = button.name;
    if (CONFIRM.contains(name)) {
        End(PROFILES_CONFIRMED);
    } else if (CANCEL.contains(name)) {
        End(PROFILES_CANCELLED);
    } else if (name == APPLY) {
        Apply();
    } else if (name == BROWSE) {
        const QString chosen = host.ChooseProgram(working->Path(working->Selected()));
        if (!chosen.isEmpty()) {
            // StorePath reads from the edit, so the chosen path has to be put there first.
            pathEdit->setText(chosen);
            StorePath();
        }
    } else if (name == IMPORT) {
        if (host.ImportProfile(working->Selected())) {
            // The imported data reaches the working copy through this refill. It must come before
            // Apply, which would otherwise hand on the old name and path.
            host.RefreshProfiles(*working);
            ShowSelected();
            Apply();
        }
    } else if (name == EXPORT) {
        host.ExportProfile(working->Selected());
    } else if (name == FOCUS_SWITCH) {
        // Changes only the window's copy; the host gets it on Apply or on confirming.
        workingFocusSwitch = button.down;
    } else {
        for (int p = 0; p < TProfileListRecord::PROFILES; ++p) {
            if (name == RadioName(p)) {
                working->SetSelected(p);
                ShowSelected();
                break;
            }
        }
    }
}

// The application's filter sees a press before the clicked widget does. Typed text is therefore
// stored under the old profile before a click on another radio or on OK takes effect.
bool TProfileManager::eventFilter(QObject* watched, QEvent* event) {
    // The edits keep this filter after the window is hidden, so events outside a run are passed on
    // untouched.
    if (!running) {
        return false;
    }
    if (event->type() == QEvent::KeyPress && (watched == nameEdit || watched == pathEdit) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape puts the stored text back.
        const int p = working->Selected();
        if (watched == nameEdit) {
            nameEdit->setText(working->Name(p));
        } else {
            pathEdit->setText(working->Path(p));
        }
        // Consumes the key, so Escape in an edit restores the text and goes no further.
        return true;
    }
    const auto* target = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress && target != nullptr &&
        target->window() == this) {
        // A click in this window outside an edit: the left button stores what it holds, the
        // right one puts the stored text back. Clicks in other windows (a dialog over it) do
        // neither.
        const auto button = static_cast<QMouseEvent*>(event)->button();
        const int p = working->Selected();
        // Each edit is checked by itself: a click in the path edit stores a changed name but
        // leaves the path still being typed alone.
        if (watched != nameEdit && nameEdit->text() != working->Name(p)) {
            if (button == Qt::LeftButton) {
                StoreName();
            } else if (button == Qt::RightButton) {
                nameEdit->setText(working->Name(p));
            }
        }
        if (watched != pathEdit && pathEdit->text() != working->Path(p)) {
            if (button == Qt::LeftButton) {
                StorePath();
            } else if (button == Qt::RightButton) {
                pathEdit->setText(working->Path(p));
            }
        }
    }
    return false;
}

// Only records the answer; EditProfiles hides the window and hands back the result once its loop
// sees the flag.
void TProfileManager::End(int answer) {
    result = answer;
    running = false;
}

void TProfileManager::Dismiss() {
    if (running) {
        End(PROFILES_CANCELLED);
    }
}

void TProfileManager::closeEvent(QCloseEvent* event) {
    // The close is refused so that the window is hidden in one place, after the loop.
    event->ignore();
    End(PROFILES_CANCELLED);
}

// Lists the radios and both edits as required; captions and buttons are optional.
TSkinWindowNames ProfileManagerSkinNames() {
    QStringList required;
    QStringList optional{TITLE, LIST_CAPTION, ITEM_CAPTION, NAME_CAPTION, NAME_HINT, PATH_CAPTION};
    for (int p = 0; p < RADIO_COUNT; ++p) {
        required << RadioName(p);
        optional << RadioName(p) + RADIO_CAPTION_SUFFIX;
    }
    required << NAME_EDIT << PATH_EDIT;
    optional << BROWSE << ConfirmButtons() << CancelButtons() << APPLY << IMPORT << EXPORT;
    return {QLatin1String(TProfileManager::SKIN_FILE), required, optional};
}

} // namespace kavix
