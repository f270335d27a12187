#include "update/window/UpdateWindow.h"

#include "device/ClassDevice.h"
#include "skin/Skin.h"
#include "skin/SkinTheme.h"
#include "update/window/UpdateWindowNames.h"
#include "util/Application.h"
#include "util/StringIndex.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

namespace kavix {
namespace {

constexpr TSkinColor kRed = SkinRgb(255, 0, 0); // 0x0000FF
constexpr int BLINK_MS = 500;

using namespace UpdateElement;
const QStringList kDeviceRows = DeviceRows();

// Builds a bold caption style whose four fonts differ only in colour; their order is normal,
// hover, pressed, disabled.
TSkinCaptionStyle Style(const QString& caption, int align, int size, TSkinColor normal,
                        TSkinColor hover, TSkinColor pressed, TSkinColor disabled) {
    TSkinCaptionStyle s;
    s.caption = caption;
    s.alignment = align;
    const TSkinColor colors[4] = {normal, hover, pressed, disabled};
    for (int i = 0; i < 4; ++i) {
        s.fonts[i] = {size, fsBold, colors[i]};
    }
    return s;
}

} // namespace

TUpdateWindow::TUpdateWindow(TUpdateWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), host(host) {
    setWindowModality(Qt::ApplicationModal);
    image1 = new TSkinImage(this);
    image2 = new TSkinImage(this);
    edit = new QLineEdit(this);
    // The field only displays a file name; the user cannot type into it.
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->hide();
    blinkTimer = new QTimer(this);
    blinkTimer->setInterval(BLINK_MS);
    connect(blinkTimer, &QTimer::timeout, this, [this] { Blink(); });
}

TUpdateWindow::~TUpdateWindow() {
    // The pages go while the image widgets they were loaded with still exist; QWidget's destructor
    // deletes those children later.
    listPage.reset();
    localPage.reset();
}

bool TUpdateWindow::ShowModal() {
    if (running) {
        return false;
    }
    edit->hide();
    host.SetShellHookActive(false);
    listPage.reset();
    localPage.reset();
    const QString folder = host.SkinFolder();
    const auto callback = [this](TSkin& s, TSkinButton& b) {
        OnElement(s, b);
    };
    listPage = LoadSkin(folder, LIST_SKIN, this, image1, callback);
    localPage = LoadSkin(folder, LOCAL_SKIN, this, image2, callback);
    if (!listPage || !localPage) {
        listPage.reset();
        localPage.reset();
        host.SetShellHookActive(true);
        return false;
    }
    const QRect over = host.MainWindowRect();
    listPage->PlaceWindow(over.left(), over.top(), over.right() + 1, over.bottom() + 1, true,
                          theme::kWhite);
    StyleListPage();
    StyleLocalPage();
    listPage->RedrawAll();
    localPage->RedrawAll();
    ShowLocalPage();

    running = true;
    show();
    while (running && !IsTerminating()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    running = false;
    hide();
    blinkTimer->stop();
    edit->hide();
    listPage.reset();
    localPage.reset();
    host.SetShellHookActive(true);
    return true;
}

void TUpdateWindow::StyleListPage() {
    TSkin& s = *listPage;
    s.SetCaptionStyle(TITLE, host.GetText(STR_ONLINE_UPDATE), -1, 20, theme::kAccent, fsBold);
    s.SetCaptionStyle(CANCEL, host.GetText(STR_CANCEL), 0, 13, theme::kWhite, fsBold);
    s.SetCaptionStyle(UPDATE, Style(host.GetText(STR_UPDATE), 0, 13, theme::kWhite, theme::kWhite,
                                    theme::kWhite, theme::kGrey));
    s.SetCaptionStyle(DOWNLOAD, Style(host.GetText(STR_DOWNLOAD), 0, 13, theme::kWhite,
                                      theme::kWhite, theme::kWhite, theme::kGrey));
    s.SetCheckGroup(kDeviceRows, -1);
    s.SetVisible(kDeviceRows, false);
    // No online update is offered.
    s.SetEnabled(QStringList{UPDATE, DOWNLOAD}, false);
}

void TUpdateWindow::StyleLocalPage() {
    TSkin& s = *localPage;
    s.SetCaptionStyle(TITLE, host.GetText(STR_UPDATE_TITLE), -1, 20, theme::kAccent, fsBold);
    s.SetCaptionStyle(PATH_CAPTION, host.GetText(STR_PATH), -1, 16, theme::kWhite, fsBold);
    s.SetCaptionStyle(BROWSE, Style(host.GetText(STR_BROWSE), 0, 9, theme::kWhite, theme::kAccent,
                                    theme::kAccent, theme::kGrey));
    s.SetCaptionStyle(CLOSE, Style(host.GetText(STR_CLOSE), 0, 13, theme::kWhite, theme::kWhite,
                                   theme::kWhite, theme::kGrey));
    s.SetCaptionStyle(FILE_NAME, QString(), -1, 9, theme::kWhite, fsBold);
    s.MakeProgress(PROGRESS, 0, 100, 0, 0, false, false);
    s.SetEnabled(PROGRESS, false);
    s.SetCaptionStyle(STATE, QString(), -1, 16, theme::kWhite, fsBold);
    s.SetCaptionStyle(DOWNLOAD_FILE_NAME, QString(), 0, 13, theme::kAccent, fsBold);
    s.SetCaptionStyle(HINT, host.GetText(STR_KEEP_ONLINE), 0, 18, kRed, fsBold, true);
    s.SetDrawHidden(HINT, true);
}

void TUpdateWindow::ShowLocalPage() {
    TSkin& s = *localPage;
    s.SetCaption(TITLE, host.GetText(STR_UPDATE_TITLE));
    s.SetCaption(DOWNLOAD_FILE_NAME, QString());
    s.SetEnabled(QStringList{CLOSE, BROWSE}, true);
    image2->raise();
    blinkTimer->stop();
    blinkCounter = 0;
    s.SetTextColor(HINT, kRed, true);
    blinkTimer->start();
    edit->clear();
    host.PlaceControlAtElement(*localPage, FILE_NAME, edit);
    edit->raise();
    s.UpdateImage(true);
}

void TUpdateWindow::Blink() {
    blinkTimer->stop();
    if (localPage) {
        localPage->SetTextColor(HINT, blinkCounter % 2 == 1 ? kRed : theme::kWhite, true);
        localPage->UpdateImage(true);
    }
    ++blinkCounter;
    blinkTimer->start();
}

void TUpdateWindow::OnElement(TSkin& skin, TSkinButton& button) {
    const QString& name = button.name;
    if (&skin == localPage.get() && name == BROWSE) {
        TClassDevice* device = host.CurrentDevice();
        if (device == nullptr || !device->CanUpdateFirmware()) {
            return;
        }
        localPage->SetEnabled(QStringList{CLOSE, BROWSE}, false);
        host.UpdateFirmware(device, edit, STATE, PROGRESS, localPage.get());
        if (localPage) {
            localPage->SetEnabled(QStringList{CLOSE, BROWSE}, true);
        }
    } else if (name == CANCEL) {
        TClassDevice* device = host.CurrentDevice();
        if (device != nullptr && (device->IsPresent() || device->NeedsFirmware())) {
            ShowLocalPage();
        } else {
            CloseWindow();
        }
    } else if (name == CLOSE) {
        CloseWindow();
    }
}

void TUpdateWindow::CloseWindow() {
    if (running) {
        running = false;
        // Without the wake-up the loop in ShowModal could sleep until some other event came along.
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
            dispatcher->wakeUp();
        }
    }
}

void TUpdateWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    // Not while an update runs: the window stays until it is over.
    if (localPage && localPage->FindButton(CLOSE) && localPage->FindButton(CLOSE)->enabled) {
        CloseWindow();
    }
}

} // namespace kavix
