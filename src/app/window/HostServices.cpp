/*
 * Gives device pages and skins a single object to ask for menus, edit fields, timers, dialogs,
 * busy sections and progress display, and passes much of the work on to the main window, the macro
 * window shell or the functions held in `platform`. Controls are created once into the caller's
 * pointer, entered in capped lists, and later laid over skin elements by name. A menu goes from
 * CreatePopupMenu through styling and placing to ExecMenu, where `platform` opens it. BeginBusy
 * and EndBusy must be paired, and the progress calls do nothing until SetProgressTarget has named
 * a skin.
 */
#include "app/window/HostServices.h"

#include "app/bridges/ColorChoiceShell.h"
#include "app/bridges/MacroWindowShell.h"
#include "app/bridges/ProfileManagerShell.h"
#include "app/bridges/UpdateWindowShell.h"
#include "app/texts/Languages.h"
#include "app/window/MainWindow.h"
#include "app/window/MessageBox.h"
#include "app/window/TrayIcon.h"
#include "editors/ColorChoice.h"
#include "macro/window/MacroWindow.h"
#include "skin/GuiUtility.h"
#include "skin/Skin.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QUrl>

namespace kavix {
namespace {

// StyleMenu takes 4 off this before writing it into the style sheet, so an item's content is 15
// pixels high.
constexpr int kMenuItemHeight = 19;

// Hands typed characters to a key-press handler, which may swallow them.
class TKeyFilter : public QObject {
public:
    // The edit is also the filter's parent, so the filter is deleted with it and needs no owner of
    // its own.
    TKeyFilter(QLineEdit* edit, THostServices::TKeyPressHandler handler)
        : QObject(edit), edit(edit), handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != edit || event->type() != QEvent::KeyPress || !handler) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        // Arrow and modifier keys carry no text, and a character outside the basic plane carries
        // two units; both go on to the edit without the handler seeing them.
        if (key->text().size() != 1) {
            return false;
        }
        QChar c = key->text().at(0);
        // The handler gets a copy of the character by reference. Setting it to null swallows the
        // key, since returning true stops the event; changing it to another character has no
        // effect, because the event keeps its own text.
        handler(edit, c);
        return c.isNull();
    }

private:
    QLineEdit* edit;
    THostServices::TKeyPressHandler handler;
};

// Lets decimal digits and control characters through, nothing else.
void DigitsOnly(QLineEdit*, QChar& key) {
    // Backspace (0x08), Enter (0x0D) and Delete (0x7F) must pass or the field could not be edited;
    // 'a' (0x61) is set to null and swallowed. isDigit also accepts decimal digits of other
    // scripts, which the [0-9] validator of the number edits then stops.
    if (!key.isDigit() && key.unicode() >= 0x20 && key.unicode() != 0x7F) {
        key = QChar();
    }
}

QColor ToQColor(TSkinColor c) {
    return QColor(SkinRed(c), SkinGreen(c), SkinBlue(c));
}

// A menu opened from the keyboard starts on its first item, so the arrows and Enter work at
// once.
QAction* FirstSelectableItem(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator() && a->isEnabled() && a->isVisible()) {
            return a;
        }
    }
    // With only separators, disabled or hidden items there is nothing to preselect, and
    // ShowMenuAtElement opens the menu without an active item.
    return nullptr;
}

// The edit stays hidden until PlaceControl gives it a place and shows it. A maxLength of zero or
// less keeps Qt's own limit.
void MakeBareEdit(QLineEdit* edit, bool readOnly, int maxLength) {
    edit->hide();
    edit->setFrame(false);
    edit->setReadOnly(readOnly);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    if (maxLength > 0) {
        edit->setMaxLength(maxLength);
    }
    SetDoubleBuffered(edit, true);
}

} // namespace

void SendDesktopNotification(const QString& title, const QString& text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout),
    // sent without waiting: without a notification server the call fails unseen.
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The call must not start a notification service that is not already running.
    message.setAutoStartService(false);
    // The arguments must match the method's D-Bus signature in type as well as order, hence the
    // explicit 32-bit integers. An id of 0 replaces no earlier notification, and -1 leaves the
    // display time to the server.
    message << title << uint32_t{0} << QStringLiteral("kavix-gaming-driver") << title << text
            << QStringList{} << QVariantMap{} << int32_t{-1};
    bus.asyncCall(message);
}

THostServices::THostServices(TMainWindow& main)
    : main(main), macroWindow(std::make_unique<TMacroWindowShell>(*this, main)),
      updateWindow(std::make_unique<TUpdateWindowShell>(*this, main)) {
    // Null is returned on purpose: exec has already triggered the item, and ExecMenu triggers
    // whatever comes back, so returning it would run the choice twice. A replacement that only
    // picks an item returns it instead.
    platform.execMenu = [](QMenu* menu, QPoint at) -> QAction* {
        menu->exec(at); // triggers the chosen item itself
        return nullptr;
    };
    platform.openUrl = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    platform.notify = SendDesktopNotification;
    platform.openAssignDialog = [this](const QString& file, int mode, uint8_t* entry,
                                       uint8_t* smartKey) {
        return macroWindow->OpenAssignDialog(file, mode, entry, smartKey);
    };
}

THostServices::~THostServices() {
    // The override cursor belongs to the whole application, so an object destroyed inside a busy
    // section must take its own cursor back.
    if (busyCursor) {
        QApplication::restoreOverrideCursor();
    }
}

// --- Registry and application state ---

TClassDevice* THostServices::GetDevice(int index) const {
    return main.Core().registry.At(index);
}
int THostServices::GetDeviceCount() const {
    return main.Core().registry.Count();
}
TClassDevice* THostServices::GetCurrentDevice() const {
    return main.CurrentDevice();
}
QString THostServices::GetSkinFolder() const {
    return main.SkinFolder();
}
QRect THostServices::GetMainWindowRect() const {
    return main.geometry();
}
QString THostServices::GetInterfaceFontName() const {
    return main.InterfaceFontName();
}
QString THostServices::GetText(int index) const {
    return main.GetText(index);
}
int THostServices::GetFontCharset() const {
    return main.Languages().GetFontCharset(main.InterfaceFontName());
}
QString THostServices::GetLanguageCode(bool forceEnglish) const {
    return main.Languages().GetLanguageCode(forceEnglish);
}
void THostServices::RefreshProfileTexts() {
    main.RefreshProfileTexts();
}
void THostServices::HighlightMacroGroup(const TClassDevice* device, int group) {
    main.HighlightMacroGroup(device, group);
}
void THostServices::SetShellHookActive(bool active, bool remember) {
    main.SetShellHookActive(active, remember);
}

// --- Windows and dialogs ---

int THostServices::ShowMessageBox(const QString& file, const QString& message, const QString& title,
                                  const QString& message2) {
    return main.MessageBox().Show(main.SkinFolder(), file, message, title, message2,
                                  main.geometry());
}

void THostServices::CloseWindows(bool mainWindow) {
    // Closing the main window is the whole job in this case; the steps below are for closing the
    // secondary windows while the main one stays.
    if (mainWindow) {
        main.close();
        return;
    }
    updateWindow->Close();
    // A macro window that does not exist or is not open is left alone; an open one ends as a
    // cancelled assignment.
    if (TMacroWindow* macro = macroWindow->Existing(); macro && macro->IsOpen()) {
        macro->CloseDialog(ASSIGN_CANCELLED);
    }
    main.MessageBox().Dismiss();
    if (TColorChoice* editor = TColorChoice::Running()) {
        editor->Dismiss();
    }
}

int THostServices::OpenAssignDialog(const QString& file, int mode, uint8_t* entry,
                                    uint8_t* smartKey) {
    return platform.openAssignDialog ? platform.openAssignDialog(file, mode, entry, smartKey) : 2;
}

bool THostServices::ChooseColor(uint32_t& color, int mode, uint8_t* extra) {
    return RunColorChoice(*this, main, color, mode, extra);
}

int THostServices::OpenProfileManager(int mode, const QRect& rect) {
    return RunProfileManager(*this, main, mode, rect);
}

bool THostServices::ShellOpen(const QString& address) {
    // Surrounding blanks are trimmed first, because strict parsing would otherwise judge the
    // address with them.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only web addresses with a host go to the desktop, so a "file:" or "mailto:" address is
    // refused before openUrl is called.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return false;
    }
    return platform.openUrl && platform.openUrl(url);
}

// --- Controls ---

QWidget* THostServices::OwnerOr(QWidget* owner) const {
    // Controls made without an owner become children of the main window, which then deletes them.
    return owner ? owner : &main;
}

bool THostServices::CreatePopupMenu(QMenu*& menu, QWidget* owner) {
    // The pointer must be null before the first call, since a non-null one counts as already
    // created and is kept. At the limit it stays null and the answer is false, so callers have to
    // check before using it.
    if (menu != nullptr) {
        return true;
    }
    if (MenuCount() >= REGISTRY_LIMIT) {
        return false;
    }
    menu = new QMenu(OwnerOr(owner));
    menus.emplace_back(menu);
    return true;
}

// Takes and returns screen coordinates. For a window from x 0 to 999, a menu 200 wide asked for at
// x 900 moves to 800; QRect's right() is the last pixel inside, hence the + 1. A menu wider than
// the window starts at the window's left edge.
QPoint KeepMenuInWindow(QPoint at, QSize menu, const QRect& window, int elementHeight) {
    if (window.isEmpty()) {
        return at;
    }
    // Pulled left until its right edge is the window's, as far as the window's left edge.
    at.setX(std::max(window.left(), std::min(at.x(), window.right() + 1 - menu.width())));
    // Above the element when it would pass the window's bottom and fits above.
    const int above = at.y() - elementHeight - menu.height();
    // For an element 20 high ending at y 580 in a window 600 high from y 0, a menu 100 high would
    // end at 680, so it opens at 580 - 20 - 100 = 460. When it fits neither way it stays below.
    if (at.y() + menu.height() > window.bottom() + 1 && above >= window.top()) {
        at.setY(above);
    }
    return at;
}

QPoint THostServices::ElementMenuPoint(TSkin* skin, const QString& element, bool beside) const {
    // Without the element there is nothing to measure from, so the menu point falls back to the
    // mouse position.
    const TSkinButton* b = skin ? skin->FindButton(element) : nullptr;
    if (!b) {
        return QCursor::pos();
    }
    const TSkinRect r = b->hitFollowsCaption ? b->main.rect : b->elementRect;
    const QPoint local = beside ? QPoint(r.right + 1, r.top) : QPoint(r.left + 1, r.bottom);
    // Skin rectangles count from the picture's corner, so the window's place on the screen and the
    // picture's offset in the window are both added.
    return skin->Host().OwnerGeometry().topLeft() + skin->Host().ImagePos() + local;
}

void THostServices::ShowMenuAtElement(QMenu* menu, TSkin* skin, const QString& element, bool beside,
                                      QAction* current) {
    if (!menu || !skin || !skin->FindButton(element)) {
        return;
    }
    const TSkinButton* b = skin->FindButton(element);
    // The menu as wide as its element (measured items are the element's width less the
    // check mark's column, which the menu adds back), kept inside the window.
    StyleMenu(menu, b->elementRect.Width());
    // The new style sheet must be applied before sizeHint is read below, or the menu would be
    // placed by its old size.
    menu->ensurePolished();
    const TSkinRect r = b->hitFollowsCaption ? b->main.rect : b->elementRect;
    // The size hint can be narrower than the minimum width just set, so the larger of the two is
    // used. A menu beside its element passes height 0, because its point is already at the
    // element's top.
    const QPoint at = KeepMenuInWindow(ElementMenuPoint(skin, element, beside),
                                       menu->sizeHint().expandedTo(menu->minimumSize()),
                                       skin->Host().OwnerGeometry(), beside ? 0 : r.Height());
    skin->ResetMouse();
    // An item given by the caller wins over the keyboard default.
    if (current == nullptr && skin->ActivatedByKey()) {
        current = FirstSelectableItem(menu); // opened from the keyboard
    }
    if (current != nullptr) {
        // The menu's loop runs this once the menu is up; making the item active scrolls it in.
        QTimer::singleShot(0, menu, [menu, item = QPointer<QAction>(current)] {
            // The item may have been deleted or taken out of the menu before the timer fires. The
            // menu is the timer's context, so a deleted menu cancels the call.
            if (item && menu->isVisible() && menu->actions().contains(item.data())) {
                menu->setActiveAction(item);
            }
        });
    }
    // With the default function this returns only when the menu has closed, so the preselection
    // has to be queued before it.
    ExecMenu(menu, at);
}

void THostServices::ShowMenuAtPoint(QMenu* menu, QPoint at) {
    if (!menu) {
        return;
    }
    StyleMenu(menu, 0);
    ExecMenu(menu, at);
}

void THostServices::StyleMenu(QMenu* menu, int minimumWidth) {
    // Top-level items are at least as wide as the element and 19 pixels high; items of
    // sub-menus keep the standard size.
    // A menu taller than the screen scrolls rather than covering it.
    menu->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; } "
                                       "QMenu::item { min-height: %1px; max-height: %1px; }")
                            .arg(kMenuItemHeight - 4));
    // ShowMenuAtPoint passes 0, which clears the width left by an earlier opening at an element.
    menu->setMinimumWidth(minimumWidth);
}

void THostServices::ExecMenu(QMenu* menu, QPoint at) {
    if (platform.execMenu) {
        QAction* chosen = platform.execMenu(menu, at);
        if (chosen && chosen->isEnabled()) {
            chosen->trigger();
        }
    }
}

void THostServices::ShowElementMenu(QMenu* menu, TSkin* skin, const QString& element, bool beside,
                                    const TMenuHandler& handler) {
    if (!menu) {
        return;
    }
    // Every leaf item at any depth calls the handler with its tag.
    std::function<void(QMenu*)> attach = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->menu()) {
                attach(a->menu());
            } else if (!a->isSeparator()) {
                // The handler is attached anew at each opening; without this cut, a menu opened
                // three times would call it three times for one choice. It also drops receivers
                // connected to the item elsewhere.
                QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
                // The handler is captured by value because the connection outlives this call,
                // while the parameter is only a reference. An item without data reports tag 0.
                QObject::connect(a, &QAction::triggered, a, [a, handler] {
                    if (handler) {
                        handler(a, a->data().toInt());
                    }
                });
            }
        }
    };
    attach(menu);
    ShowMenuAtElement(menu, skin, element, beside);
}

bool THostServices::CreateEdit(QLineEdit*& edit, bool readOnly, QWidget* owner,
                               TKeyPressHandler keyPress, TChangeHandler change, int maxLength) {
    if (edit != nullptr) {
        return true;
    }
    if (EditCount() >= REGISTRY_LIMIT) {
        return false;
    }
    edit = new QLineEdit(OwnerOr(owner));
    MakeBareEdit(edit, readOnly, maxLength);
    if (keyPress) {
        edit->installEventFilter(new TKeyFilter(edit, std::move(keyPress)));
    }
    if (change) {
        QLineEdit* e = edit;
        // textChanged also fires when the program sets the text, so a handler that writes to the
        // edit can be called again from within itself.
        QObject::connect(e, &QLineEdit::textChanged, e, [e, change] { change(e); });
    }
    edits.emplace_back(edit);
    return true;
}

bool THostServices::CreateNumberEdit(QLineEdit*& edit, bool readOnly, QWidget* owner,
                                     TChangeHandler change, int maxLength) {
    if (edit != nullptr) {
        return true;
    }
    if (NumberEditCount() >= REGISTRY_LIMIT) {
        return false;
    }
    edit = new QLineEdit(OwnerOr(owner));
    MakeBareEdit(edit, readOnly, maxLength);
    edit->setAlignment(Qt::AlignCenter);
    // Keys are stopped here before the edit sees them.
    edit->installEventFilter(new TKeyFilter(edit, DigitsOnly));
    // Pasted text goes through the same rule.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    if (change) {
        QLineEdit* e = edit;
        QObject::connect(e, &QLineEdit::textChanged, e, [e, change] { change(e); });
    }
    numberEdits.emplace_back(edit);
    return true;
}

bool THostServices::CreateTimer(QTimer*& timer, int intervalMs, QObject* owner,
                                std::function<void()> tick, bool enabled) {
    if (timer != nullptr) {
        return true;
    }
    if (TimerCount() >= REGISTRY_LIMIT) {
        return false;
    }
    // The timer is deleted with its owner, or with the main window when none is given. Unless
    // `enabled` is set, the caller has to start it.
    timer = new QTimer(owner ? owner : static_cast<QObject*>(&main));
    timer->setInterval(intervalMs);
    if (tick) {
        QObject::connect(timer, &QTimer::timeout, timer, std::move(tick));
    }
    if (enabled) {
        timer->start();
    }
    timers.emplace_back(timer);
    return true;
}

// The set is copied. Registering it is what makes IsFormControl recognise its panel and bar, and
// so what lets HideFormControls hide them.
bool THostServices::AddColorControlSet(const TColorControlSet& set) {
    if (ColorSetCount() >= REGISTRY_LIMIT) {
        return false;
    }
    colorSets.push_back(set);
    return true;
}

// Once the colour sets are gone, IsFormControl no longer knows their panels and bars; line edits
// and item views are still recognised by type.
void THostServices::ClearRegistries() {
    menus.clear();
    edits.clear();
    numberEdits.clear();
    timers.clear();
    colorSets.clear();
}

void THostServices::PlaceControl(QWidget* control, const QRect& rect, bool focus,
                                 TSkinColor fontColor, TSkinColor backgroundColor) {
    if (!control) {
        return;
    }
    control->setGeometry(rect);
    QFont font = control->font();
    font.setStyleStrategy(QFont::PreferAntialias);
    control->setFont(font);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Text, ToQColor(fontColor));
    palette.setColor(QPalette::WindowText, ToQColor(fontColor));
    // Form controls cover the skin with their own background: edits and lists fill with Base,
    // plain panels with Window, so both are set. Other controls get only the text colour and let
    // the skin show through.
    if (IsFormControl(control)) {
        palette.setColor(QPalette::Base, ToQColor(backgroundColor));
        palette.setColor(QPalette::Window, ToQColor(backgroundColor));
        control->setAutoFillBackground(true);
    }
    control->setPalette(palette);
    control->show();
    control->raise();
    if (focus) {
        FocusIfActive(control);
    }
}

bool THostServices::PlaceControlAtElement(TSkin* skin, const QString& element, QWidget* control,
                                          bool focus, int32_t fontColor, int32_t backgroundColor) {
    TSkinButton* b = skin ? skin->FindButton(element) : nullptr;
    // A page without this element hides the control, so one control can serve pages that differ in
    // their elements.
    if (!b) {
        if (control) {
            control->hide();
        }
        return false;
    }
    if (!control) {
        return false;
    }
    QRect rect(b->textRect.left, b->textRect.top, b->textRect.Width(), b->textRect.Height());
    // Controls are placed relative to their parent, so only the picture's offset is added, not the
    // window's screen position as for menus.
    rect.translate(skin->Host().ImagePos());
    TSkinColor text =
        fontColor == ELEMENT_COLOR ? b->textColor : static_cast<TSkinColor>(fontColor);
    const TSkinColor back =
        backgroundColor == ELEMENT_COLOR ? b->keyColor : static_cast<TSkinColor>(backgroundColor);
    skin->SetEnabled(element, false); // the skin must not react under the control

    const TSkinFont& normal = b->fonts[0];
    QFont font(main.InterfaceFontName());
    // Qt rejects a point size of zero or less, so 1 is the floor.
    font.setPointSize(std::max(1, normal.size));
    font.setBold(normal.style & fsBold);
    font.setItalic(normal.style & fsItalic);
    font.setUnderline(normal.style & fsUnderline);
    font.setStrikeOut(normal.style & fsStrikeOut);
    control->setFont(font);
    if (qobject_cast<QLineEdit*>(control)) {
        // For a line edit the element's normal font colour replaces the colour chosen above, even
        // one the caller passed in.
        text = normal.color;
        const int height = QFontMetrics(font).boundingRect(QStringLiteral("jqglih")).height();
        if (height < rect.height()) {
            // The edit is centred at the height of its text: 16 in a rectangle 30 high moves the
            // top down by 7. The top has to move first, as the sum needs the old height and setTop
            // changes the height, which setHeight then fixes.
            rect.setTop(rect.top() + (rect.height() - height) / 2);
            rect.setHeight(height);
        }
    }
    PlaceControl(control, rect, focus, text, back);
    return true;
}

bool THostServices::PlaceControlAtElementSampled(TSkin* skin, const QString& element,
                                                 QWidget* control, bool focus, int dx, int dy) {
    const TSkinButton* b = skin ? skin->FindButton(element) : nullptr;
    int32_t back = ELEMENT_COLOR;
    if (b) {
        const QImage& picture = skin->Surface().work;
        const QPoint at(b->elementRect.left + dx, b->elementRect.top + dy);
        // A point outside the picture keeps ELEMENT_COLOR, so PlaceControlAtElement falls back to
        // the element's keyColor.
        if (picture.valid(at)) {
            const QRgb p = picture.pixel(at);
            back = static_cast<int32_t>(SkinRgb(qRed(p), qGreen(p), qBlue(p)));
        }
    }
    return PlaceControlAtElement(skin, element, control, focus, ELEMENT_COLOR, back);
}

bool THostServices::IsFormControl(QWidget* widget) const {
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractItemView*>(widget)) {
        return true;
    }
    for (const TColorControlSet& set : colorSets) {
        if (widget == set.panel || widget == set.bar) {
            return true;
        }
    }
    return false;
}

void THostServices::HideFormControls(QWidget* form) {
    if (!form) {
        return;
    }
    // The search covers children at every depth, not just the form's direct ones.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (IsFormControl(w)) {
            w->hide();
        }
    }
}

// --- Busy sections ---

void THostServices::BeginBusy() {
    // Sections nest: of two begins and two ends, only the first begin and the last end do the
    // work.
    if (busyDepth++ > 0) {
        return;
    }
    main.SetShellHookActive(false, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    busyCursor = true;
    main.Tray().SetEnabled(false);
    busyEnabled.clear();
    // The states are recorded in full before anything is disabled. isEnabled is false for a child
    // of a disabled parent, so disabling in the same loop would record such children as off, and
    // EndBusy would leave them off.
    for (QWidget* w : main.findChildren<QWidget*>()) {
        busyEnabled.append({QPointer<QWidget>(w), w->isEnabled()});
    }
    for (auto& [w, enabled] : busyEnabled) {
        w->setEnabled(false);
    }
    main.ResetAllMice();
}

void THostServices::EndBusy() {
    // An end without a begin is ignored, so the depth cannot fall below zero.
    if (busyDepth == 0 || --busyDepth > 0) {
        return;
    }
    main.Tray().SetEnabled(true);
    for (auto& [w, enabled] : busyEnabled) {
        // A widget deleted during the section has left a null pointer here. Widgets created
        // meanwhile are not in the list and keep their own state.
        if (w) {
            w->setEnabled(enabled);
        }
    }
    busyEnabled.clear();
    main.ResetAllMice();
    main.SetShellHookActive(true, false);
    if (busyCursor) {
        QApplication::restoreOverrideCursor();
        busyCursor = false;
    }
}

// --- Input hooks ---

void THostServices::SetKeyboardHook(bool on) {
    macroWindow->SetKeyboardHook(on);
}

void THostServices::SetMouseHook(bool on) {
    macroWindow->SetMouseHook(on);
}

// --- Firmware update ---

void THostServices::SetProgressTarget(TSkin* skin, const QString& stateElement,
                                      const QString& progressElement) {
    // The elements are kept by name and looked up in the skin at each update. While no skin is
    // set, the progress calls below are ignored.
    progress = {skin, stateElement, progressElement};
}

void THostServices::ClearProgressTarget() {
    progress = {};
}

void THostServices::ProgressSetRange(int minimum, int maximum, int value) {
    if (progress.skin) {
        progress.skin->SetProgressRange(progress.progressElement, minimum, maximum, value);
    }
}

void THostServices::ProgressSetValue(int value) {
    if (progress.skin) {
        progress.skin->SetProgressValue(progress.progressElement, value);
    }
}

void THostServices::ProgressToMaximum() {
    if (const TSkinButton* b =
            progress.skin ? progress.skin->FindButton(progress.progressElement) : nullptr) {
        // The maximum is read from the element itself, so the caller need not know the range given
        // to ProgressSetRange.
        progress.skin->SetProgressValue(progress.progressElement, b->progressMax);
    }
}

void THostServices::ProgressAdvance(int delta) {
    if (const TSkinButton* b =
            progress.skin ? progress.skin->FindButton(progress.progressElement) : nullptr) {
        // The step is added to the element's own value, so 40 with a delta of 5 is sent as 45 and
        // a negative delta moves back. The sum is not limited here.
        progress.skin->SetProgressValue(progress.progressElement, b->progressValue + delta);
    }
}

void THostServices::ShowProgressText(int stringIndex) {
    if (progress.skin) {
        // The text goes to the state element, not the progress element, in the language in use at
        // the time of the call.
        progress.skin->SetCaption(progress.stateElement, GetText(stringIndex));
    }
}

} // namespace kavix
