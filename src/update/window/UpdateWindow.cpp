#include "update/window/UpdateWindow.h"

#include "device/ClassDevice.h"
#include "skin/Skin.h"
#include "util/Application.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

namespace kavix {
namespace {

constexpr TSkinColor kWhite = SkinRgb(255, 255, 255);
constexpr TSkinColor kAccent = SkinRgb(253, 10, 10); // 0x0A0AFD
constexpr TSkinColor kRed = SkinRgb(255, 0, 0);      // 0x0000FF
constexpr TSkinColor kGrey = SkinRgb(128, 128, 128);
constexpr int BLINK_MS = 500;

constexpr int TEXT_CANCEL = 82;
constexpr int TEXT_UPDATE_TITLE = 90;
constexpr int TEXT_BROWSE = 130;
constexpr int TEXT_PATH = 131;
constexpr int TEXT_CLOSE = 246;
constexpr int TEXT_ONLINE_UPDATE = 248;
constexpr int TEXT_UPDATE = 249;
constexpr int TEXT_DOWNLOAD = 250;
constexpr int TEXT_KEEP_ONLINE = 251;

const QString kTitle = QStringLiteral("Caption Title");
const QString kHint = QStringLiteral("Caption Hint");
const QString kBrowse = QStringLiteral("Borwse");
const QString kClose = QStringLiteral("Close");
const QString kState = QStringLiteral("Caption State");
const QString kProgress = QStringLiteral("ProgressBar");
const QString kFileName = QStringLiteral("local file name");
const QStringList kDeviceRows = {"DeviceSel1", "DeviceSel2", "DeviceSel3", "DeviceSel4",
                                 "DeviceSel5", "DeviceSel6", "DeviceSel7", "DeviceSel8"};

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
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->hide();
    blinkTimer = new QTimer(this);
    blinkTimer->setInterval(BLINK_MS);
    connect(blinkTimer, &QTimer::timeout, this, [this] { Blink(); });
}

TUpdateWindow::~TUpdateWindow() {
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
    listPage = LoadSkin(folder, QStringLiteral("skin_update_hint.ini"), this, image1, callback);
    localPage = LoadSkin(folder, QStringLiteral("skin_update_exe.ini"), this, image2, callback);
    if (!listPage || !localPage) {
        listPage.reset();
        localPage.reset();
        host.SetShellHookActive(true);
        return false;
    }
    const QRect over = host.MainWindowRect();
    listPage->PlaceWindow(over.left(), over.top(), over.right() + 1, over.bottom() + 1, true,
                          kWhite);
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
    s.SetCaptionStyle(kTitle, host.GetText(TEXT_ONLINE_UPDATE), -1, 20, kAccent, fsBold);
    s.SetCaptionStyle(QStringLiteral("Cancel"), host.GetText(TEXT_CANCEL), 0, 13, kWhite, fsBold);
    s.SetCaptionStyle(QStringLiteral("Update"),
                      Style(host.GetText(TEXT_UPDATE), 0, 13, kWhite, kWhite, kWhite, kGrey));
    s.SetCaptionStyle(QStringLiteral("Download"),
                      Style(host.GetText(TEXT_DOWNLOAD), 0, 13, kWhite, kWhite, kWhite, kGrey));
    s.SetCheckGroup(kDeviceRows, -1);
    s.SetVisible(kDeviceRows, false);
    // No online update is offered.
    s.SetEnabled(QStringList{QStringLiteral("Update"), QStringLiteral("Download")}, false);
}

void TUpdateWindow::StyleLocalPage() {
    TSkin& s = *localPage;
    s.SetCaptionStyle(kTitle, host.GetText(TEXT_UPDATE_TITLE), -1, 20, kAccent, fsBold);
    s.SetCaptionStyle(QStringLiteral("Caption Path"), host.GetText(TEXT_PATH), -1, 16, kWhite,
                      fsBold);
    s.SetCaptionStyle(kBrowse,
                      Style(host.GetText(TEXT_BROWSE), 0, 9, kWhite, kAccent, kAccent, kGrey));
    s.SetCaptionStyle(kClose,
                      Style(host.GetText(TEXT_CLOSE), 0, 13, kWhite, kWhite, kWhite, kGrey));
    s.SetCaptionStyle(kFileName, QString(), -1, 9, kWhite, fsBold);
    s.MakeProgress(kProgress, 0, 100, 0, 0, false, false);
    s.SetEnabled(kProgress, false);
    s.SetCaptionStyle(kState, QString(), -1, 16, kWhite, fsBold);
    s.SetCaptionStyle(QStringLiteral("Caption Download FileName"), QString(), 0, 13, kAccent,
                      fsBold);
    s.SetCaptionStyle(kHint, host.GetText(TEXT_KEEP_ONLINE), 0, 18, kRed, fsBold, true);
    s.SetDrawHidden(kHint, true);
}

void TUpdateWindow::ShowLocalPage() {
    TSkin& s = *localPage;
    s.SetCaption(kTitle, host.GetText(TEXT_UPDATE_TITLE));
    s.SetCaption(QStringLiteral("Caption Download FileName"), QString());
    s.SetEnabled(QStringList{kClose, kBrowse}, true);
    image2->raise();
    blinkTimer->stop();
    blinkCounter = 0;
    s.SetTextColor(kHint, kRed, true);
    blinkTimer->start();
    edit->clear();
    host.PlaceEdit(localPage.get(), kFileName, edit);
    edit->raise();
    s.UpdateImage(true);
}

void TUpdateWindow::Blink() {
    blinkTimer->stop();
    if (localPage) {
        localPage->SetTextColor(kHint, blinkCounter % 2 == 1 ? kRed : kWhite, true);
        localPage->UpdateImage(true);
    }
    ++blinkCounter;
    blinkTimer->start();
}

void TUpdateWindow::OnElement(TSkin& skin, TSkinButton& button) {
    const QString& name = button.name;
    if (&skin == localPage.get() && name == kBrowse) {
        TClassDevice* device = host.CurrentDevice();
        if (device == nullptr || !device->CanUpdateFirmware()) {
            return;
        }
        localPage->SetEnabled(QStringList{kClose, kBrowse}, false);
        host.UpdateFirmware(device, edit, kState, kProgress, localPage.get());
        if (localPage) {
            localPage->SetEnabled(QStringList{kClose, kBrowse}, true);
        }
    } else if (name == QLatin1String("Cancel")) {
        TClassDevice* device = host.CurrentDevice();
        if (device != nullptr && (device->IsPresent() || device->NeedsFirmware())) {
            ShowLocalPage();
        } else {
            CloseWindow();
        }
    } else if (name == kClose) {
        CloseWindow();
    }
}

void TUpdateWindow::CloseWindow() {
    if (running) {
        running = false;
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
            dispatcher->wakeUp();
        }
    }
}

void TUpdateWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    // Not while an update runs: the window stays until it is over.
    if (localPage && localPage->FindButton(kClose) && localPage->FindButton(kClose)->enabled) {
        CloseWindow();
    }
}

} // namespace kavix
