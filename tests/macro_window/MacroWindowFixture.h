#pragma once

#include "app/bridges/MacroWindowShell.h"
#include "app/window/FileDialogs.h"
#include "macro/MacroEntry.h"
#include "macro/MacroStore.h"
#include "macro/window/MacroWindow.h"
#include "shell/ShellFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QWindow>

// The window system's mouse entry, as the Qt test library uses it: the event goes to the widget
// under the point and the application's button state follows, as with a real click.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

namespace kavix::test {

// Key events as the platform delivers them: evdev codes (the native scan code is the code + 8).
namespace Evdev {
constexpr uint32_t A = 30;
constexpr uint32_t B = 48;
constexpr uint32_t C = 46;
constexpr uint32_t HANGUL = 122;
} // namespace Evdev

// Event words of those keys.
namespace Word {
constexpr uint16_t A_DOWN = 0x0004, A_UP = 0x4004;
constexpr uint16_t B_DOWN = 0x0005, B_UP = 0x4005;
constexpr uint16_t C_DOWN = 0x0006, C_UP = 0x4006;
constexpr uint16_t HANGUL_DOWN = 0x0090, HANGUL_UP = 0x4090;
constexpr uint16_t LEFT_DOWN = 0x2001, LEFT_UP = 0x6001;
constexpr uint16_t Delay(int ms) {
    return static_cast<uint16_t>(0xC000 | ms);
}
} // namespace Word

// The main window with the mouse, and the macro manager opened on an entry the way the
// button-function menu opens it; each test acts in the window while its loop runs. File
// dialogs answer with the paths a test sets.
class MacroWindowFixture : public ShellFixture {
protected:
    static inline const QString SKIN_FILE = QStringLiteral("skin_macro_manager.ini");

    void SetUp() override {
        ShellFixture::SetUp();
        Start({.simulate = Simulated()});
        window->Host().platform.getOpenFileName = [this](QWidget*, const TFileDialogRequest&) {
            return openAnswer;
        };
        window->Host().platform.getSaveFileName = [this](QWidget*,
                                                         const TFileDialogRequest& request) {
            proposedNames << request.proposedName;
            return saveAnswer;
        };
        // Menus answer with the action a test picked, else by position.
        window->Host().platform.execMenu = [this](QMenu* menu, QPoint) -> QAction* {
            shownMenus.push_back(menu);
            if (QAction* picked = std::exchange(pickedAction, nullptr)) {
                return picked;
            }
            const int pick = menuPicks.empty() ? -1 : menuPicks.front();
            if (!menuPicks.empty()) {
                menuPicks.erase(menuPicks.begin());
            }
            const auto actions = menu->actions();
            return pick >= 0 && pick < actions.size() ? actions[pick] : nullptr;
        };
        InitAssignmentEntry(entry);
    }

    // The emulated devices plugged in.
    virtual QStringList Simulated() const { return {"PV21HK5"}; }

    TMacroStore& Store() { return core->MacroStore(); }
    QString StoreFile() const { return core->MacroStore().FilePath(); }

    // Stores a macro on disk (the window reads the store when it opens); its index.
    int StoreMacro(const std::u16string& name, const std::vector<uint16_t>& words) {
        TButtonEntry macro;
        const int index = Store().AddMacro(name, macro);
        for (size_t i = 0; i < words.size(); ++i) {
            macro.block.SetEvent(static_cast<int>(i), words[i]);
        }
        macro.block.SetEventCount(static_cast<uint8_t>(words.size()));
        Store().StoreMacro(index, macro);
        Store().Save();
        return index;
    }
    std::vector<uint16_t> StoredWords(int index) {
        std::vector<uint16_t> words;
        const TFunctionBlock& block = Store().Entry(index).block;
        for (int i = 0; i < block.EventCount(); ++i) {
            words.push_back(block.Event(i));
        }
        return words;
    }
    static std::vector<uint16_t> ListWords(const TMacroWindow& w) {
        std::vector<uint16_t> words;
        for (const TEventItem& item : w.Events().Items()) {
            words.push_back(item.word);
        }
        return words;
    }

    // Opens the macro manager on `entry`; `act` runs once the window is up and active, then
    // `answer` is clicked if the window is still open. The dialog's answer.
    int Run(const std::function<void(TMacroWindow&)>& act,
            const QString& answer = QStringLiteral("BUTTON_CANCEL")) {
        WhenOpen(act, answer, 100);
        return window->Host().OpenAssignDialog(SKIN_FILE, 3, reinterpret_cast<uint8_t*>(&entry),
                                               nullptr);
    }
    void WhenOpen(const std::function<void(TMacroWindow&)>& act, const QString& answer, int tries) {
        QTimer::singleShot(0, window.get(), [this, act, answer, tries] {
            TMacroWindow* w = window->Host().MacroWindow().Existing();
            if (w == nullptr || !w->IsOpen() || !w->isVisible()) {
                if (tries > 0) {
                    WhenOpen(act, answer, tries - 1);
                }
                return;
            }
            QApplication::setActiveWindow(w);
            act(*w);
            if (w->IsOpen()) {
                ClickElement(*w->Skin(), answer);
            }
        });
    }

    // A key as the platform reports it, sent to the focus widget; answers whether the key was
    // swallowed on its way there.
    static bool Key(TMacroWindow& w, uint32_t evdev, bool down, uint32_t time,
                    bool autoRepeat = false) {
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_unknown,
                        Qt::NoModifier, evdev == 0 ? 0 : evdev + XKB_OFFSET, evdev, 0, QString(),
                        autoRepeat);
        event.setTimestamp(time);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        TArrival arrival;
        target->installEventFilter(&arrival);
        QApplication::sendEvent(target, &event);
        target->removeEventFilter(&arrival);
        if (!down) {
            w.FlushHeldKey(); // no press of the same key follows at the same time
        }
        return !arrival.arrived;
    }
    // Notes that an event reached the widget it was sent to.
    struct TArrival : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            arrived |= event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
            return false;
        }
        bool arrived = false;
    };
    static void KeyTap(TMacroWindow& w, uint32_t evdev, uint32_t downTime, uint32_t upTime) {
        Key(w, evdev, true, downTime);
        Key(w, evdev, false, upTime);
    }
    // A mouse button pressed or released over a point of a widget, the pointer moved there first.
    static void MouseButton(QWidget* target, QPoint at, Qt::MouseButton button, bool down,
                            uint32_t time) {
        QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton,
                         down ? Qt::NoButton : button, Qt::NoModifier);
        move.setTimestamp(time);
        QApplication::sendEvent(target, &move);
        QMouseEvent event(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at,
                          target->mapToGlobal(at), button, down ? button : Qt::NoButton,
                          Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(target, &event);
    }
    static void MouseClick(QWidget* target, QPoint at, Qt::MouseButton button, uint32_t time) {
        MouseButton(target, at, button, true, time);
        MouseButton(target, at, button, false, time + 50);
    }
    // A click at a point of the window through the window system.
    static void SystemClick(TMacroWindow& w, QPoint at, uint32_t time) {
        QWindow* handle = w.windowHandle();
        const QPointF global = w.mapToGlobal(at);
        qt_handleMouseEvent(handle, at, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove,
                            Qt::NoModifier, static_cast<int>(time));
        qt_handleMouseEvent(handle, at, global, Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, Qt::NoModifier, static_cast<int>(time));
        qt_handleMouseEvent(handle, at, global, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier,
                            static_cast<int>(time + 50));
    }
    static QPoint ElementCentre(TMacroWindow& w, const QString& name) {
        const TSkinButton* b = w.Skin()->FindButton(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b == nullptr ? QPoint()
                            : QPoint((b->elementRect.left + b->elementRect.right) / 2,
                                     (b->elementRect.top + b->elementRect.bottom) / 2);
    }
    // A point of the window's own background, away from every element.
    static QPoint Background(TMacroWindow& w) {
        (void)w;
        return {6, 300};
    }
    static QPoint RowCentre(TMacroWindow& w, int row) {
        return w.EventView()->visualRect(w.EventView()->model()->index(row, 0)).center();
    }
    static void Click(TMacroWindow& w, const QString& element) { ClickElement(*w.Skin(), element); }
    // Selects event rows as a user would with the keyboard and mouse: the caret on `caret`.
    static void SelectEvents(TMacroWindow& w, const QList<int>& rows, int caret) {
        QItemSelectionModel* model = w.EventView()->selectionModel();
        QItemSelection selection;
        for (int row : rows) {
            const QModelIndex index = w.EventView()->model()->index(row, 0);
            selection.select(index, index);
        }
        model->setCurrentIndex(w.EventView()->model()->index(caret, 0),
                               QItemSelectionModel::NoUpdate);
        model->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    static QList<int> SelectedEvents(TMacroWindow& w) {
        QList<int> rows;
        for (const QModelIndex& index : w.EventView()->selectionModel()->selectedIndexes()) {
            rows << index.row();
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Opens the event menu on a row and picks the item of that object name (none: the menu is
    // closed without a choice).
    void PickEventMenu(TMacroWindow& w, int row, const QString& item) {
        QAction* action = item.isEmpty() ? nullptr : FindAction(w.EventMenu(), item);
        ASSERT_TRUE(item.isEmpty() || action != nullptr) << item.toStdString();
        pickedAction = action;
        const QPoint at = RowCentre(w, row);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                                w.EventView()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w.EventView()->viewport(), &event);
    }
    static QAction* FindAction(QMenu* menu, const QString& name) {
        for (QAction* a : menu->actions()) {
            if (a->objectName() == name) {
                return a;
            }
            if (a->menu()) {
                if (QAction* found = FindAction(a->menu(), name)) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    // Types into an edit and presses Enter.
    static void TypeAndEnter(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->setText(text);
        emit edit->textEdited(edit->text());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
    }

    static constexpr uint32_t XKB_OFFSET = 8;
    TButtonEntry entry;
    QString openAnswer;
    QString saveAnswer;
    QStringList proposedNames;
    QAction* pickedAction = nullptr;
};

} // namespace kavix::test
