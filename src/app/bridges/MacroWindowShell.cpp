/*
 * Makes the macro window when it is first needed and connects it to the shell. The window reaches
 * texts, menus, file dialogs and hooks through a host object that forwards to the shell's
 * services, and takes its macros from the store in the main window's core. A callback set on that
 * store refreshes the window after a change, and has to be removed before the window goes.
 * Assignment dialogs work on a copy of the caller's entry, which is copied back on OK.
 */
#include "app/bridges/MacroWindowShell.h"

#include "app/window/FileDialogs.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "app/window/ProgramLook.h"
#include "macro/DescribeAssignment.h"
#include "macro/MacroStore.h"
#include "macro/window/MacroWindow.h"
#include "macro/window/MacroWindowHost.h"

namespace kavix {
namespace {

const QString MESSAGE_SKIN = QStringLiteral("skin_message.ini");
const QString MACRO_EXTENSION = QStringLiteral(".macro");

// A list's selection and an edit's selected text show the skins' red, not the desktop's colour.
void MarkInProgramLook(QWidget* control) {
    // Starts from the control's own palette and replaces two roles in the three colour groups, so
    // its other colours stay as they were.
    const QPalette look = ProgramLookPalette();
    QPalette palette = control->palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
            palette.setColor(group, role, look.color(group, role));
        }
    }
    control->setPalette(palette);
}

// The macro window's view of the shell's services.
class TShellMacroWindowHost : public TMacroWindowHost {
public:
    TShellMacroWindowHost(THostServices& services, TMainWindow& main)
        : services(services), main(main) {}

    QString SkinFolder() const override { return services.GetSkinFolder(); }
    QRect MainWindowRect() const override { return services.GetMainWindowRect(); }
    QString GetText(int index) const override { return services.GetText(index); }
    TMacroStore& Store() override { return main.Core().MacroStore(); }
    bool PlaceControlAtElement(TSkin& skin, const QString& element, QWidget* control) override {
        const bool placed = services.PlaceControlAtElement(&skin, element, control, false,
                                                           THostServices::ELEMENT_COLOR,
                                                           THostServices::ELEMENT_COLOR);
        if (placed) {
            MarkInProgramLook(control);
        }
        return placed;
    }
    int ShowMessageBox(const QString& message) override {
        return services.ShowMessageBox(MESSAGE_SKIN, message, QString());
    }
    void ShowMenuAtElement(QMenu* menu, TSkin& skin, const QString& element,
                           QAction* current) override {
        services.ShowMenuAtElement(menu, &skin, element, false, current);
    }
    void ShowMenuAt(QMenu* menu, QPoint global) override {
        // The platform's execMenu may be unset, and then no menu appears. It hands back the chosen
        // action, which is triggered here; null or a disabled action does nothing.
        if (services.platform.execMenu) {
            if (QAction* chosen = services.platform.execMenu(menu, global);
                chosen && chosen->isEnabled()) {
                chosen->trigger();
            }
        }
    }
    QString AskSaveMacroFile(QWidget* parent, const QString& proposedName) override {
        return services.platform.getSaveFileName(parent, Request(proposedName + MACRO_EXTENSION));
    }
    QString AskOpenMacroFile(QWidget* parent) override {
        return services.platform.getOpenFileName(parent, Request(QString()));
    }
    void SetKeyboardHook(bool on) override { services.SetKeyboardHook(on); }
    void SetMouseHook(bool on) override { services.SetMouseHook(on); }

private:
    // The folder and the name are joined with no separator between them, so ConfigFolder() has to
    // end with one. An empty name stays empty instead of turning into the bare folder. Saving
    // "Jump" proposes the folder followed by "Jump.macro".
    TFileDialogRequest Request(const QString& proposedName) const {
        const QString folder = main.Core().DeviceContext().ConfigFolder();
        return {folder, proposedName.isEmpty() ? QString() : folder + proposedName, MACRO_EXTENSION,
                QStringLiteral("Macro (*%1)").arg(MACRO_EXTENSION)};
    }

    THostServices& services;
    TMainWindow& main;
};

} // namespace

TMacroWindowShell::TMacroWindowShell(THostServices& services, TMainWindow& main)
    : services(services), main(main) {}

TMacroWindowShell::~TMacroWindowShell() {
    // The store's callback holds a plain pointer to the window and the store belongs to the core,
    // so the callback is cleared before the members are destroyed. The window then goes before the
    // host it refers to, because it is declared after it.
    if (window) {
        main.Core().MacroStore().onChanged = nullptr;
    }
}

TMacroWindow& TMacroWindowShell::Window() {
    if (!window) {
        // The host comes first because the window is given a reference to it.
        host = std::make_unique<TShellMacroWindowHost>(services, main);
        window = std::make_unique<TMacroWindow>(*host, &main);
        main.Core().MacroStore().onChanged = [w = window.get()] {
            w->RefreshAfterStoreChange(false);
        };
    }
    return *window;
}

int TMacroWindowShell::OpenAssignDialog(const QString& file, int mode, uint8_t* entry,
                                        uint8_t* smartKey) {
    // A null entry or a mode out of range counts as cancelled, and no window is made for it.
    if (entry == nullptr || mode < AssignMode::SHORTCUT || mode > AssignMode::SMART_KEY) {
        return ASSIGN_CANCELLED;
    }
    TButtonEntry work;
    // Copies sizeof(TButtonEntry) bytes, so the caller's buffer must hold at least that many; it
    // need not be aligned. smartKey is handed to the dialog directly and takes no part in this
    // copying back.
    std::memcpy(&work, entry, sizeof work);
    const int answer = Window().OpenAssignDialog(file, mode, work, smartKey);
    if (answer == ASSIGN_OK) {
        std::memcpy(entry, &work, sizeof work);
    }
    return answer;
}

void TMacroWindowShell::SetKeyboardHook(bool on) {
    // Before the first dialog there is no filter to switch: the call is dropped and not remembered
    // for a window made later.
    if (window) {
        window->Filter().SetKeyboard(on);
    }
}

void TMacroWindowShell::SetMouseHook(bool on) {
    if (window) {
        window->Filter().SetMouse(on);
    }
}

} // namespace kavix
