/*
 * Shows an application-modal message drawn from a skin and gives the user's answer back to the
 * caller. Show() loads the skin, fills in the captions and runs its own event loop until an answer
 * arrives. Clicks, keys, closing the window and Dismiss() all lead to End(), which stores the
 * answer in result and clears running to stop the loop. The skin is loaded for one showing and
 * dropped after it, so code that uses it must check that it is there.
 */
#include "app/window/MessageBox.h"

#include "app/window/MessageBoxNames.h"
#include "skin/GuiUtility.h"
#include "skin/SkinCaption.h"
#include "skin/SkinTheme.h"
#include "util/Application.h"
#include "util/StringIndex.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <utility>

namespace kavix {
namespace {

using namespace MessageElement;

// The order matters: Confirms() judges an answer by its index in this list.
const QStringList kAnswerElements = Answers();
// The elements at 0, 1 and 4 confirm and the rest refuse. A change to the order of Answers() has
// to be matched here.
bool Confirms(int index) {
    return index == 0 || index == 1 || index == 4;
}
// The main message's sizes, largest first.
constexpr int kMessageSizes[] = {16, 14, 12};

// Whether the element's caption fits its text rectangle as it is drawn (wrapped when it wraps).
bool CaptionFits(const TSkin& skin, const QString& name) {
    // A missing element or an empty caption counts as fitting, so the size loop in Show() stops at
    // its first size.
    const TSkinButton* b = skin.FindButton(name);
    if (b == nullptr || b->caption.isEmpty()) {
        return true;
    }
    const QRect area(b->textRect.left, b->textRect.top, b->textRect.Width(), b->textRect.Height());
    const QFontMetrics metrics(MakeSkinFont(skin.Surface().fontName, b->CaptionFont()));
    const int flags =
        Qt::AlignLeft | Qt::AlignTop | (b->wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    // Wrapped text is broken at the width of the area, so too much of it shows as height: 190 x 57
    // needed in an area of 200 x 40 doesn't fit.
    const QRect needed = metrics.boundingRect(area, flags, b->caption);
    return needed.width() <= area.width() && needed.height() <= area.height();
}

const QString& kApplyElement = MessageElement::APPLY;
const QString& kDiscardElement = MessageElement::DISCARD;

} // namespace

TMessageBox::TMessageBox(std::function<QString(int)> getText, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), getText(std::move(getText)) {
    setWindowModality(Qt::ApplicationModal);
    image = new TSkinImage(this);
    SetDoubleBuffered(this, true);
}

TMessageBox::~TMessageBox() {
    // Dropped while the image it was loaded with still exists; that is a child widget, deleted
    // later by the QWidget destructor.
    skin.reset();
}

int TMessageBox::Show(const QString& folder, const QString& file, const QString& message,
                      const QString& title, const QString& message2, const QRect& over) {
    // Holds for one call: it is taken and reset before any early return, so a refused box can't
    // pass the small print on to the next one.
    const bool small = std::exchange(smallDetail, false);
    if (running) {
        return MESSAGE_REFUSED; // one message at a time
    }
    if (hideFormControls) {
        hideFormControls(this);
    }
    skin.reset();
    skin =
        LoadSkin(folder, file, this, image, [this](TSkin& s, TSkinButton& b) { OnElement(s, b); });
    if (!skin) {
        return MESSAGE_REFUSED;
    }
    // QRect::right() is the last column inside, not the edge after it: left 100 and width 50 give
    // 149, and the added 1 makes it 150.
    skin->PlaceWindow(over.left(), over.top(), over.right() + 1, over.bottom() + 1, true,
                      theme::kWhite);

    const QString shownTitle = title.isEmpty() ? getText(STR_WARNING) : title;
    skin->SetCaptionStyle(TITLE, shownTitle, -1, 20, theme::kAccent, fsBold, false, true);
    // A message of several long lines (a failed write in French) steps down until it fits.
    for (const int size : kMessageSizes) {
        skin->SetCaptionStyle(MESSAGE, message, 0, size, theme::kWhite, fsBold, true, true);
        // If even the smallest size doesn't fit, the loop runs out and the caption keeps that
        // size.
        if (CaptionFits(*skin, MESSAGE)) {
            break;
        }
    }
    skin->SetCaptionStyle(MESSAGE2, message2, 0, small ? 9 : 16, theme::kWhite,
                          small ? fsNone : fsBold, true, true);
    for (const QString& name : {OK1, OK}) {
        skin->SetCaptionStyle(name, getText(STR_OK), 0, 10, theme::kWhite, fsBold);
    }
    skin->SetCaptionStyle(CANCEL, getText(STR_CANCEL), 0, 10, theme::kWhite, fsBold);
    skin->SetCaptionStyle(kApplyElement, getText(STR_APPLY), 0, 10, theme::kWhite, fsBold);
    skin->SetCaptionStyle(kDiscardElement, getText(STR_DISCARD), 0, 10, theme::kWhite, fsBold);
    skin->SetHint(EXIT, getText(STR_HINT_CLOSE), true, false);
    skin->RedrawAll();
    skin->UpdateImage(true);

    // The box's own loop runs until an answer or the end of the program.
    result = MESSAGE_REFUSED;
    running = true;
    show();
    BringToForeground(this);
    while (running && !IsTerminating()) {
        // Sleeps until an event comes, so clearing running isn't enough to leave the loop; End()
        // also wakes the dispatcher.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    running = false;
    hide();
    // Dropped here and not in OnElement(), which the skin itself calls and which must not destroy
    // it on the way.
    skin.reset();
    return result;
}

// Apply and Discard are tested by name before the list, as Discard has an answer of its own. A
// click on an element that is neither of these nor in the list leaves the box open.
void TMessageBox::OnElement(TSkin&, TSkinButton& button) {
    if (button.name == kApplyElement) {
        End(MESSAGE_CONFIRMED);
        return;
    }
    if (button.name == kDiscardElement) {
        End(MESSAGE_DISCARDED);
        return;
    }
    const int index = IndexOfName(kAnswerElements, button.name);
    if (index >= 0) {
        End(Confirms(index) ? MESSAGE_CONFIRMED : MESSAGE_REFUSED);
    }
}

// The waiting loop sees the cleared flag only after it wakes, which matters when the call, such as
// Dismiss(), doesn't come from an event of the box.
void TMessageBox::End(int answer) {
    result = answer;
    if (running) {
        running = false;
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
            dispatcher->wakeUp();
        }
    }
}

void TMessageBox::Dismiss() {
    End(MESSAGE_REFUSED);
}

void TMessageBox::keyPressEvent(QKeyEvent* event) {
    const TDialogKey key = DialogKeyOf(event);
    if (key == TDialogKey::None || !running || !skin) {
        QWidget::keyPressEvent(event);
        return;
    }
    bool confirm = false;
    // The default key confirms only if a confirming button is visible and enabled, Apply being
    // looked at first. In a box with nothing but refusing buttons it refuses, as the other dialog
    // key does.
    if (key == TDialogKey::Default) {
        const TSkinButton* apply = skin->FindButton(kApplyElement);
        confirm = apply != nullptr && apply->visible && apply->enabled;
        for (int i = 0; i < kAnswerElements.size() && !confirm; ++i) {
            const TSkinButton* b = skin->FindButton(kAnswerElements[i]);
            confirm = Confirms(i) && b != nullptr && b->visible && b->enabled;
        }
    }
    End(confirm ? MESSAGE_CONFIRMED : MESSAGE_REFUSED);
}

void TMessageBox::closeEvent(QCloseEvent* event) {
    event->ignore(); // the box hides itself once the answer is out
    End(MESSAGE_REFUSED);
}

} // namespace kavix
