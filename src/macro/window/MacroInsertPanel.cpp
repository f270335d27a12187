// The insert panel: recording into the insertion point or inserting a delay before or after the
// selected event, with its own two skins over the settings column, and its undo.
#include "macro/MacroEntry.h"
#include "macro/MacroStore.h"
#include "macro/window/DelayMode.h"
#include "macro/window/MacroWindow.h"
#include "macro/window/MacroWindowHost.h"
#include "macro/window/MacroWindowNames.h"
#include "skin/Skin.h"
#include "skin/SkinCaption.h"
#include "skin/SkinTheme.h"
#include "skin/SkinWidget.h"
#include "util/StringIndex.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QScrollBar>

namespace kavix {
namespace {

namespace E = MacroElement;

const QString INSERT_SKIN = QStringLiteral("skin_macro_insert.ini");
const QString INSERT_DELAY_SKIN = QStringLiteral("skin_macro_insert_delay.ini");
const QString DELAY_EDIT_PICTURE = QStringLiteral("Macro_DelayEdit.bmp");
constexpr int TEXT_SIZE = 9;
constexpr int BUTTON_TEXT_SIZE = 8;
constexpr int EDIT_GAP = 8; // between the fixed-delay caption's text and its edit
constexpr int INSERTED_DELAY_MS = 20;
constexpr int DELAY_MIN_MS = 1, DELAY_MAX_MS = 1000;
constexpr int NUMBER_DIGITS = 4;
constexpr int GROUP_DELAY = 1;
// The insert mode is the index into this table, so its order must follow the modes from
// RECORD_BEFORE to DELAY_AFTER. The last text is the row right after STR_INSERT_DELAY_BEFORE, so
// the two rows must stay neighbours.
constexpr int MODE_TEXTS[] = {STR_RECORD_BEFORE, STR_RECORD_AFTER, STR_INSERT_DELAY_BEFORE,
                              STR_INSERT_DELAY_BEFORE + 1};

// Empty, non-numeric and overflowing text fails toInt and gives the fallback. The result is not
// limited to a range: the caller clamps it.
int NumberOr(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void ShiftX(TSkinRect& r, int dx) {
    if (!r.IsEmpty()) {
        r.left += dx;
        r.right += dx;
    }
}

// "Edit_Fixed_Delay" starts just right of the text of "Caption Delay Fixed", but never ends
// beyond that caption's right edge; it shows the edit field's picture in every state.
void PlaceDelayEditArea(TSkin& skin, const QString& folder) {
    TSkinButton* caption = skin.FindButton(E::DELAY_FIXED_CAPTION);
    TSkinButton* edit = skin.FindButton(E::FIXED_DELAY_EDIT);
    if (!caption || !edit) {
        return;
    }
    const TSkinRect text = caption->textRect.IsEmpty() ? caption->main.rect : caption->textRect;
    const QFontMetrics metrics(
        MakeSkinFont(skin.Surface().fontName, caption->fonts[fsNormalState]));
    // Left-aligned captions start 4 pixels into their rectangle.
    const int textRight = text.left + 4 + metrics.horizontalAdvance(caption->caption);
    const int width = edit->main.rect.Width();
    // With a caption from 100 to 260 and text 80 wide, textRight is 184 and the edit starts at
    // 192; 50 wide, it ends at 242 and stays there. Text 120 wide would put it at 232 to 282, so
    // it is moved back to start at 210, over the end of the text.
    int left = textRight + EDIT_GAP;
    if (left + width > caption->main.rect.right) {
        left = caption->main.rect.right - width;
    }
    // All three rectangles move by one distance, so they keep their places relative to each other.
    // A second call with the same caption finds the edit already in place and moves it by 0.
    const int dx = left - edit->main.rect.left;
    ShiftX(edit->main.rect, dx);
    ShiftX(edit->textRect, dx);
    ShiftX(edit->elementRect, dx);
    skin.SetButtonPictures(E::FIXED_DELAY_EDIT, folder, DELAY_EDIT_PICTURE, DELAY_EDIT_PICTURE,
                           DELAY_EDIT_PICTURE, edit->main.rect);
}

} // namespace

QWidget* TMacroWindow::InsertSurface() const {
    return insertImage;
}

// Runs before every build and after the dialog closes. It also marks the panel closed and forgets
// the snapshot, so that a later opening cannot restore events from an earlier one. The menu, the
// two edits and insertMode are kept.
void TMacroWindow::DropInsertSkins() {
    delete insertDelayImage.data();
    insertDelaySkin.reset();
    delete insertImage.data();
    insertSkin.reset();
    insertPanel = 0;
    snapshot.taken = false;
}

void TMacroWindow::BuildInsertSkins() {
    DropInsertSkins();
    // The menu and edits are made on the first build and reused. Making them again would also
    // register the edits a second time in numberFields through ConnectNumberField.
    if (!insertMenu) {
        insertMenu = new QMenu(this);
        for (int m = RECORD_BEFORE; m <= DELAY_AFTER; ++m) {
            QAction* item = insertMenu->addAction(host.GetText(MODE_TEXTS[m]));
            item->setData(m);
            connect(item, &QAction::triggered, this, [this, m] { ChooseInsertMode(m); });
        }
        auto makeEdit = [this](int initial) {
            auto* edit = new QLineEdit(this);
            edit->setFrame(false);
            edit->setMaxLength(NUMBER_DIGITS);
            edit->setAlignment(Qt::AlignCenter);
            edit->setContextMenuPolicy(Qt::NoContextMenu);
            // The pattern accepts empty text, so a field can be cleared while typing. The range is
            // enforced by ConnectNumberField when editing finishes: an empty field then becomes 1.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
            edit->setText(QString::number(initial));
            edit->hide();
            return edit;
        };
        insertFixedDelayEdit = makeEdit(INSERTED_DELAY_MS);
        ConnectNumberField(insertFixedDelayEdit, DELAY_MIN_MS, DELAY_MAX_MS, [this](int value) {
            insertHeader.SetFixedDelay(static_cast<uint32_t>(value));
        });
        insertDelayEdit = makeEdit(INSERTED_DELAY_MS);
        ConnectNumberField(insertDelayEdit, DELAY_MIN_MS, DELAY_MAX_MS);
    }
    // The panel's delay settings start afresh with each build, and both edits are set to match.
    // setText does not emit textEdited, so these calls do not run the number callbacks.
    InitAssignmentEntry(insertHeader);
    insertFixedDelayEdit->setText(QString::number(insertHeader.FixedDelay()));
    insertDelayEdit->setText(QString::number(INSERTED_DELAY_MS));

    // The main skin's page element is a placeholder: it is hidden, and its corner, moved by the
    // position of the main picture, becomes the panel's origin in window coordinates. Without it
    // insertSkin stays empty, and ShowInsertPanel then treats every request as a request to close.
    TSkinButton* page = skin->FindButton(E::INSERT_PAGE);
    if (!page) {
        return;
    }
    skin->SetVisible(E::INSERT_PAGE, false);
    const QPoint at = image->pos() + QPoint(page->main.rect.left, page->main.rect.top);
    insertImage = new TSkinImage(this);
    insertSkin = LoadSkin(
        host.SkinFolder(), INSERT_SKIN, this, insertImage,
        [this](TSkin&, TSkinButton& b) { OnInsertElement(b); }, at.x(), at.y());
    if (!insertSkin) {
        delete insertImage.data();
        return;
    }
    insertImage->hide();
    auto style = [this](const QString& name, int row, int align, int size, uint8_t bold) {
        TSkinCaptionStyle s;
        s.caption = host.GetText(row);
        s.alignment = align;
        s.fonts[fsNormalState] = s.fonts[fsHoverState] =
            s.fonts[fsPressedState] = {size, bold, theme::kWhite};
        s.fonts[fsDisabledState] = {size, bold, theme::kGrey};
        insertSkin->SetCaptionStyle(name, s);
    };
    style(E::OK, STR_SAVE, 0, BUTTON_TEXT_SIZE, fsBold);
    style(E::CANCEL, STR_CANCEL, 0, BUTTON_TEXT_SIZE, fsBold);
    style(E::RECORD, STR_START_RECORDING, 0, BUTTON_TEXT_SIZE, fsBold);
    style(E::INSERT_MODE_SELECT, MODE_TEXTS[insertMode], -1, TEXT_SIZE, 0);
    style(E::DELAY_ON_CAPTION, STR_RECORDED_DELAY, -1, TEXT_SIZE, 0);
    style(E::DELAY_OFF_CAPTION, STR_IGNORE_DELAY, -1, TEXT_SIZE, 0);
    style(E::DELAY_FIXED_CAPTION, STR_FIXED_DELAY, -1, TEXT_SIZE, 0);
    insertSkin->SetCheckGroup({E::DELAY_ON, E::DELAY_OFF, E::DELAY_FIXED}, GROUP_DELAY);
    insertSkin->SetCheckGroup(E::RECORD, -1);
    insertSkin->SetCheckGroup(E::DELAY_ON_OFF, -1);
    insertSkin->LinkButtons(E::DELAY_ON, E::DELAY_ON_CAPTION, true, true);
    insertSkin->LinkButtons(E::DELAY_OFF, E::DELAY_OFF_CAPTION, true, true);
    insertSkin->LinkButtons(E::DELAY_FIXED, E::DELAY_FIXED_CAPTION, true, true);
    const uint8_t flags = insertHeader.DelayFlags();
    ShowDelayMode(*insertSkin, flags);
    PlaceDelayEditArea(*insertSkin, host.SkinFolder());

    // The delay page lies inside the panel, so the offsets add up: a panel at 300,120 with its
    // page element at 10,60 puts the delay skin at 310,180. That skin gets an empty callback, as
    // its input is the QLineEdit laid over it.
    TSkinButton* delayPage = insertSkin->FindButton(E::INSERT_PAGE);
    if (delayPage) {
        const QPoint delayAt = at + QPoint(delayPage->main.rect.left, delayPage->main.rect.top);
        insertDelayImage = new TSkinImage(this);
        insertDelaySkin = LoadSkin(host.SkinFolder(), INSERT_DELAY_SKIN, this, insertDelayImage, {},
                                   delayAt.x(), delayAt.y());
        if (!insertDelaySkin) {
            delete insertDelayImage.data();
        } else {
            insertDelayImage->hide();
            TSkinCaptionStyle s;
            s.caption = host.GetText(STR_INSERT_DELAY);
            s.fonts[fsNormalState] = s.fonts[fsHoverState] = s.fonts[fsPressedState] =
                s.fonts[fsDisabledState] = {TEXT_SIZE, 0, theme::kWhite};
            insertDelaySkin->SetCaptionStyle(E::DELAY_FIXED_CAPTION, s);
            PlaceDelayEditArea(*insertDelaySkin, host.SkinFolder());
            insertDelaySkin->RedrawAll();
            insertDelaySkin->UpdateImage(true);
        }
    }
    insertSkin->RedrawAll();
    insertSkin->UpdateImage(true);
}

// Panel 0 closes, 1 shows the recording settings and any other value shows the delay page over
// them. The three edits are hidden first, because they are separate widgets above the pictures and
// would otherwise stay visible on a page they don't belong to.
void TMacroWindow::ShowInsertPanel(int panel) {
    if (!skin) {
        return;
    }
    for (QLineEdit* edit :
         {repeatEdit.data(), insertFixedDelayEdit.data(), insertDelayEdit.data()}) {
        if (edit) {
            edit->hide();
        }
    }
    if (panel == 0 || !insertSkin || !insertDelaySkin) {
        insertPanel = 0;
        recorder.insertMode = false;
        SetRecording(false, recorder.recording);
        skin->SetCaption(E::INSERT_OPTION_CAPTION, host.GetText(STR_PLAYBACK_OPTION));
        // Save and Cancel close the panel without a click on this toggle, so it has to be released
        // here.
        skin->SetDown(E::ITEM_INSERT, false);
        if (insertImage) {
            insertImage->hide();
        }
        if (insertDelayImage) {
            insertDelayImage->hide();
        }
        UpdateEnabled();
        host.PlaceControlAtElement(*skin, E::TIMES_EDIT, repeatEdit);
        return;
    }
    insertPanel = panel;
    skin->SetEnabled(E::RECORD, false);
    UpdateEnabled();
    skin->SetCaption(E::INSERT_OPTION_CAPTION, host.GetText(STR_INSERT));
    skin->SetDown(E::ITEM_INSERT, true);
    insertSkin->SetCaption(E::INSERT_MODE_SELECT, host.GetText(MODE_TEXTS[insertMode]));
    // The pictures and edits are siblings in the window, so the last one raised lies on top: the
    // panel, then the delay page, then the edit.
    insertImage->show();
    insertImage->raise();
    if (panel == 1) {
        insertDelayImage->hide();
        host.PlaceControlAtElement(*insertSkin, E::FIXED_DELAY_EDIT, insertFixedDelayEdit);
        insertFixedDelayEdit->raise();
    } else {
        insertDelayImage->show();
        insertDelayImage->raise();
        host.PlaceControlAtElement(*insertDelaySkin, E::FIXED_DELAY_EDIT, insertDelayEdit);
        insertDelayEdit->raise();
    }
    UpdateInsertControls();
}

void TMacroWindow::UpdateInsertControls() {
    if (!insertSkin || insertPanel == 0) {
        return;
    }
    const bool recordingHere = recorder.recording && recorder.insertMode;
    insertFixedDelayEdit->setEnabled(true);
    insertDelayEdit->setEnabled(true);
    insertSkin->SetDown(E::RECORD, recordingHere);
    insertSkin->SetCaption(E::RECORD,
                           host.GetText(recordingHere ? STR_STOP_RECORDING : STR_START_RECORDING));
    // A full list blocks a new recording, but a running one can still be stopped.
    insertSkin->SetEnabled(E::RECORD, recordingHere || Events().Count() < TEventList::CAPACITY);
    insertSkin->SetEnabled({E::INSERT_MODE_SELECT, E::DELAY_ON_OFF, E::DELAY_ON, E::DELAY_OFF,
                            E::DELAY_FIXED, E::DELAY_ON_CAPTION, E::DELAY_OFF_CAPTION,
                            E::DELAY_FIXED_CAPTION},
                           true);
    // On the recording page there is something to save while recording runs or once the count
    // differs from the snapshot: 12 events before and 15 now enable it, 12 and 12 do not. The
    // delay page can be saved at once.
    insertSkin->SetEnabled(E::OK, insertPanel == 2 || recorder.recording ||
                                      (snapshot.taken && Events().Count() != snapshot.count));
}

// Clamping keeps insertMode a valid index into MODE_TEXTS. ShowInsertPanel then does the rest,
// including the new text of the mode selector.
void TMacroWindow::ChooseInsertMode(int m) {
    insertMode = std::clamp(m, static_cast<int>(RECORD_BEFORE), static_cast<int>(DELAY_AFTER));
    ShowInsertPanel(insertMode <= RECORD_AFTER ? 1 : 2);
}

void TMacroWindow::OnInsertElement(TSkinButton& button) {
    const QString& name = button.name;
    uint8_t flags = insertHeader.DelayFlags();
    if (name == E::OK) {
        SaveInsertion();
    } else if (name == E::CANCEL) {
        CancelInsertion();
    } else if (name == E::RECORD) {
        StartInsertRecording();
    } else if (name == E::INSERT_MODE_SELECT) {
        host.ShowMenuAtElement(insertMenu, *insertSkin, name);
    } else if (name == E::DELAY_ON_OFF || name == E::DELAY_ON || name == E::DELAY_OFF ||
               name == E::DELAY_FIXED) {
        insertHeader.SetDelayFlags(DelayFlagsAfter(flags, name, insertSkin->GetDown(name)));
        ShowDelayMode(*insertSkin, insertHeader.DelayFlags());
    }
}

void TMacroWindow::StartInsertRecording() {
    if (insertMode > RECORD_AFTER) {
        return;
    }
    // The mode is set and the snapshot taken before recording starts, so the snapshot holds the
    // macro without the new events and the recording runs with the panel's delay settings. A press
    // during a recording takes the same path without a snapshot.
    recorder.insertMode = true;
    if (!recorder.recording) {
        TakeSnapshot();
    }
    StartRecordingAt(insertMode == RECORD_AFTER);
    UpdateInsertControls();
}

// Recording is stopped before the header is put back, so the last events are still taken under the
// panel's settings. A recording followed by a switch to a delay mode goes through both blocks
// below and keeps the recorded events as well as the delay.
void TMacroWindow::SaveInsertion() {
    recorder.insertMode = false;
    if (recorder.recording) {
        SetRecording(false, true);
    }
    if (snapshot.taken) {
        // The panel's delay settings served the recording only: the macro keeps its own
        // settings with the new events.
        const std::u16string name = working.Name();
        // Copying the header overwrites the name too, so the current name is read before and
        // written back after; a rename made since the snapshot survives.
        std::copy(std::begin(snapshot.entry.header), std::end(snapshot.entry.header),
                  std::begin(working.header));
        working.SetName(name);
        // RefreshFromEntry resets the list and scrolls to its end, so the view's position,
        // selection and caret are saved around it.
        const int top = eventView->verticalScrollBar()->value();
        const QList<int> rows = SelectedRows();
        const int caret = Caret();
        RefreshFromEntry(true);
        eventView->verticalScrollBar()->setValue(top);
        SelectRows(rows, caret);
    }
    if (insertMode >= DELAY_BEFORE) {
        const int value = std::clamp(NumberOr(insertDelayEdit->text(), INSERTED_DELAY_MS),
                                     DELAY_MIN_MS, DELAY_MAX_MS);
        const int n = Events().Count();
        // With the caret on row 3 the delay goes in at 3 for before and at 4 for after. No caret
        // counts as row 0, and in an empty list the limit n turns an index of 1 into 0.
        int at = std::max(Caret(), 0) + (insertMode == DELAY_AFTER ? 1 : 0);
        at = std::min(at, n);
        if (eventModel->Add(at, DelayItem(value))) {
            SelectRows({at}, at);
        }
    }
    ApplyToEntry(false);
    snapshot.taken = false;
    ShowInsertPanel(0);
}

// Without a snapshot there is nothing to undo and the panel just closes. RestoreSnapshot clears
// only the taken flag, so the saved scroll position and caret can still be read after it.
void TMacroWindow::CancelInsertion() {
    recorder.insertMode = false;
    if (recorder.recording) {
        SetRecording(false, true);
    }
    if (RestoreSnapshot()) {
        RefreshFromEntry(true);
        eventView->verticalScrollBar()->setValue(snapshot.top);
        if (snapshot.caret >= 0 && snapshot.caret < Events().Count()) {
            SelectRows({snapshot.caret}, snapshot.caret);
        }
        SingleSelect();
        // The recorded events already reached the store: it gets the restored macro back.
        ApplyToEntry(false);
    }
    ShowInsertPanel(0);
}

// Only the first recording since the panel opened is captured; later calls return at once, so
// Cancel undoes all of them together. The entry is copied before its header is replaced by the
// panel's, otherwise the macro's own settings would be lost.
void TMacroWindow::TakeSnapshot() {
    if (snapshot.taken) {
        return;
    }
    snapshot.entry = working;
    const std::u16string name = working.Name();
    std::copy(std::begin(insertHeader.header), std::end(insertHeader.header),
              std::begin(working.header));
    working.SetName(name);
    snapshot.top = eventView->verticalScrollBar()->value();
    snapshot.caret = Caret();
    snapshot.count = Events().Count();
    snapshot.taken = true;
}

bool TMacroWindow::RestoreSnapshot() {
    if (!snapshot.taken) {
        return false;
    }
    // The current name goes into the saved entry first, so cancelling an insertion does not undo a
    // rename.
    snapshot.entry.SetName(working.Name());
    working = snapshot.entry;
    snapshot.taken = false;
    return true;
}

} // namespace kavix
