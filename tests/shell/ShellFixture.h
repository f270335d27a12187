#pragma once

#include "app/texts/InstalledFonts.h"
#include "app/texts/SystemLocale.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "app/window/MessageBox.h"
#include "app/window/TrayIcon.h"
#include "core/CoreFixture.h"
#include "skin/Skin.h"
#include "support/SkinDriving.h"

#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <functional>

namespace kavix::test {

class TEnglishDesktop : public TSystemLocale {
public:
    int UiLanguageId() const override { return LANGUAGE_ID_ENGLISH_US; }
};

class TArialOnly : public TInstalledFonts {
public:
    bool IsInstalled(const QString& family) const override { return family == "Arial"; }
};

// Presses and releases the mouse at the centre of an element, as a user would.
inline void ClickElement(TSkin& skin, const QString& name) {
    const TSkinButton* b = skin.FindButton(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    ClickSkinAt(skin, (b->elementRect.left + b->elementRect.right) / 2,
                (b->elementRect.top + b->elementRect.bottom) / 2);
}

// Runs an action each time the watched widget is shown: a message box that comes up only once
// the writes before it are over, however long they take, is answered when it does.
class TShowWatch : public QObject {
public:
    explicit TShowWatch(std::function<void()> onShow) : onShow(std::move(onShow)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            onShow();
        }
        return false;
    }

private:
    std::function<void()> onShow;
};

// The main window on a core with emulated devices, in a program folder that has the staged
// skins. Menus answer with the item a test chooses; web addresses are recorded, not opened.
class ShellFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        QFile::link(QStringLiteral(KAVIX_STAGE_DIR "/skins"), ProgramFile("skins"));
        for (const char* icon : {"Icon.ico", "IconUnplug.ico"}) {
            QFile::copy(QStringLiteral(KAVIX_STAGE_DIR "/") + QLatin1String(icon),
                        ProgramFile(QLatin1String(icon)));
        }
    }
    void TearDown() override {
        window.reset();
        CoreFixture::TearDown();
    }

    struct TStart {
        QStringList simulate;
        bool demo = false;
        bool hide = false;
        bool enableEvents = true;
        bool deferAttaches = false; // read one device, open the window, then read the others
        // Runs after the configuration is loaded, before the window is built.
        std::function<void()> beforeWindow;
    };

    void Start(const TStart& start) {
        QStringList failure;
        deferAttaches = start.deferAttaches;
        MakeCore(start.simulate);
        core->state.demoMode = start.demo;
        core->state.showOnFirstAttach = !start.hide;
        ASSERT_TRUE(core->LoadConfiguration(failure)) << failure.join(' ').toStdString();
        if (start.beforeWindow) {
            start.beforeWindow();
        }
        window = std::make_unique<TMainWindow>(
            *core, TMainWindow::TOptions{&locale, installedFonts, processRoot});
        ASSERT_TRUE(window->Construct());
        core->onDeviceChangeHandled = [this](const TDeviceChangeResult& r) {
            window->OnDeviceChangeHandled(r);
        };
        window->Host().platform.execMenu = [this](QMenu* menu, QPoint at) -> QAction* {
            shownMenus.push_back(menu);
            menuPoints.push_back(at);
            const int pick = menuPicks.empty() ? -1 : menuPicks.front();
            if (!menuPicks.empty()) {
                menuPicks.erase(menuPicks.begin());
            }
            const auto actions = menu->actions();
            return (pick >= 0 && pick < actions.size()) ? actions[pick] : nullptr;
        };
        window->Host().platform.openUrl = [this](const QUrl& url) {
            openedUrls << url.toString();
            return true;
        };
        window->Host().platform.notify = [this](const QString& title, const QString& text) {
            notices << title + ": " + text;
        };
        window->FinishStartUp();
        if (start.enableEvents) {
            core->EnableEvents();
            Pump();
        }
    }

    TSkin& Main() { return *window->Skin(); }
    QString Caption(const QString& element) { return Main().GetCaption(element); }
    bool Enabled(const QString& element) {
        const TSkinButton* b = Main().FindButton(element);
        return b && b->enabled;
    }
    TClassDevice* Keyboard() { return core->registry.At(0); }
    TClassDevice* Mouse() { return core->registry.At(1); }
    // The page windows the main window built for a class.
    std::array<std::unique_ptr<TSkin>, TPageSet::PAGE_MAX_COUNT>& PagesOf(TClassDevice* c) {
        return window->PagesOf(*c).pages;
    }
    const TTrayState& Tray() { return window->Tray().State(); }

    // Answers the next message box by pressing one of its elements once it is up.
    void AnswerMessageBox(const QString& element, int tries = 100) {
        QTimer::singleShot(0, window.get(), [this, element, tries] {
            TMessageBox& box = window->MessageBox();
            if (!box.Running() || !box.Skin()) {
                if (tries > 0) {
                    AnswerMessageBox(element, tries - 1); // not up yet
                }
                return;
            }
            boxTitles << box.Skin()->GetCaption("Caption Title");
            boxMessages << box.Skin()->GetCaption("Caption Message");
            boxDetails << box.Skin()->GetCaption("Caption Message1");
            ClickElement(*box.Skin(), element);
        });
    }

    // Unplugs the device with every interface it has (the keyboard's bootloader too).
    void Unplug(const char* model) {
        UnplugQuietly(model);
        Pump();
    }
    void UnplugQuietly(const char* model) {
        core->Emulated()->Unplug(core->Emulated()->Find(model));
        if (TEmulatedHidDevice* rest =
                core->Emulated()->Find(QLatin1String(model) + "-bootloader")) {
            core->Emulated()->Unplug(rest);
        }
    }

    TEnglishDesktop locale;
    TArialOnly fonts;
    const TInstalledFonts* installedFonts = &fonts; // the font system the window asks
    QString processRoot;                            // empty: /proc
    std::unique_ptr<TMainWindow> window;
    std::vector<int> menuPicks;
    std::vector<QMenu*> shownMenus;
    std::vector<QPoint> menuPoints;
    QStringList openedUrls;
    QStringList notices; // desktop notifications, as "title: text"
    QStringList boxTitles;
    QStringList boxMessages;
    QStringList boxDetails; // the box's second line
};

} // namespace kavix::test
