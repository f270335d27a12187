// The main window's device and page model: which device is current, its header, tabs,
// profiles and pages.
#include "app/core/DeviceAccess.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "app/window/MainWindowNames.h"
#include "app/window/MessageBox.h"
#include "app/window/SyncPage.h"
#include "editors/ColorBar.h"
#include "editors/ColorPanel.h"
#include "skin/SkinPicture.h"
#include "util/StringIndex.h"
#include "util/Utility.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>

namespace kavix {
namespace {

// This is the most UTF-16 units ProfileName() takes, so a record passed to it must have at least
// 42 readable bytes unless a zero unit ends the name sooner.
constexpr int kProfileNameChars = 21;

// Indexed by page number, 0 to 3. These are also the names the skin is searched by, so a tab must
// carry its name here before ShowMainPage() can press it.
const QStringList kTabNames = {"Page1", "Page2", "Page3", "Page4"};
// Indexed by the device's macro group, 0 to 2; callers check that range first.
const QStringList kMacroGroups = {"Macro Group1", "Macro Group2", "Macro Group3"};
// What acts on the device shown: off while the window shows none.
const QStringList kDeviceCommands = {"Profile Select",
                                     "Profile Management-1",
                                     "Profile Management",
                                     "Macro Group1",
                                     "Macro Group2",
                                     "Macro Group3",
                                     "RESET DEFAULT",
                                     "Ok",
                                     "Apply",
                                     "Update Tool",
                                     "Next Device Page",
                                     "Prev Device Page",
                                     "Device Select Popup"};
// What names the device shown, and its versions.
const QStringList kDeviceCaptions = {"Page Caption",        "Device Caption", "Device Caption1",
                                     "Device Select Popup", "Profile Select", "HW Version"};

// The count doubles as an index: a page number equal to it stands for the synchronize page.
int OwnPageCount(const TClassDevice& c) {
    return c.GetPageTable(nullptr);
}

// Label and caption rows of tab i; the tab after the model's own pages is the synchronize page.
int TabLabel(const TClassDevice& c, int i) {
    // With three own pages and a synchronize page, i = 0 to 2 give the model's labels and i = 3
    // gives STR_SYNCHRONIZE.
    return (i == OwnPageCount(c) && c.HasSyncPage()) ? STR_SYNCHRONIZE : c.GetPageLabel(i);
}
int TabCaption(const TClassDevice& c, int i) {
    return (i == OwnPageCount(c) && c.HasSyncPage()) ? STR_SYNCHRONIZE : c.GetPageCaption(i);
}

} // namespace

// Reads the name as 16-bit units, stopping at the first zero unit or after 21 of them, so a
// full-length name needs no terminator. A null record gives an empty name.
QString ProfileName(const uint8_t* record) {
    if (!record) {
        return QString();
    }
    QString name;
    for (int i = 0; i < kProfileNameChars; ++i) {
        // The low byte comes first: the bytes 0xB1, 0x03 become 0x00B1 | 0x0300 = 0x03B1.
        const char16_t c = static_cast<char16_t>(record[2 * i] | (record[2 * i + 1] << 8));
        if (c == 0) {
            break;
        }
        name.append(QChar(c));
    }
    return name;
}

// Capped at the four tabs the window has. Two own pages and a synchronize page give 3.
int TMainWindow::TabCount(const TClassDevice& device) {
    return std::min(OwnPageCount(device) + (device.HasSyncPage() ? 1 : 0), 4);
}

// A requested page goes before the one shown; a negative requestedPage means that none is asked
// for. Without a device the answer is 0, so callers must check for the device themselves.
int TMainWindow::CurrentPage() const {
    const TClassDevice* c = CurrentDevice();
    if (!c) {
        return 0;
    }
    return c->requestedPage >= 0 ? c->requestedPage : c->shownPage;
}

// A device still being read can be chosen only as long as no device is ready. Once one is, the
// stepping functions pass over those being read unless IsAvailable(true) holds for them.
bool TMainWindow::IsSelectable(const TClassDevice& c) const {
    return c.IsAvailable(true) || (c.IsBeingRead() && !core.registry.AnyReady());
}

// readBusy holds the last state told to the host, so BeginBusy() and EndBusy() alternate however
// often this is called. OnDeviceChangeHandled() looks at the old readBusy to notice that a read
// has ended, and so calls this after that test.
void TMainWindow::UpdateReadBusy() {
    const TClassDevice* c = CurrentDevice();
    const bool reading = c != nullptr && c->IsBeingRead();
    if (reading == readBusy) {
        return;
    }
    readBusy = reading;
    if (reading) {
        host->BeginBusy();
    } else {
        host->EndBusy();
    }
}

// Returns false, with nothing changed, when the index has no device or the device can't be chosen;
// the stepping functions rely on this to try the next one. Choosing the current device again
// without force refreshes its texts and header but leaves its page alone.
bool TMainWindow::SelectDevice(int index, bool force, bool warn) {
    TClassDevice* c = core.registry.At(index);
    if (!c || !IsSelectable(*c)) {
        return false;
    }
    // The flag has to fall before the refreshes below, which return at once while it is set. The
    // index may be the same as before the device went, so force makes sure that the tabs and the
    // page come back too.
    if (showingNoDevice) {
        showingNoDevice = false;
        force = true;
        mainSkin->SetEnabled(kDeviceCommands, true); // the header sets the device arrows again
    }
    BuildPagesOf(index);
    bool changed = false;
    if (force || index != core.registry.currentDevice) {
        // Set before the refreshes, which take their device from CurrentDevice() and not from the
        // index given here.
        core.registry.currentDevice = index;
        RefreshPageTabs();
        changed = true;
    }
    RefreshProfileTexts();
    RefreshHeader();
    // The page comes last: ShowMainPage() finds its tab by name, and RefreshPageTabs() has just
    // given the tabs their names.
    if (changed) {
        ShowMainPage(c->shownPage);
    }
    UpdateReadBusy();
    if (warn && isVisible() && !c->IsBeingRead()) {
        // Activation reaches a window some time after it was asked for; a window that is not
        // active yet warns when it is.
        firmwareWarningDue = true;
        if (isActiveWindow()) {
            WarnOfUnsupportedFirmware();
        }
    }
    return true;
}

void TMainWindow::WarnOfUnsupportedFirmware() {
    if (!firmwareWarningDue) {
        return;
    }
    // Cleared before the box opens, so a call that comes in while the box is up returns at the
    // top. A request whose conditions fail below is dropped, not kept for later.
    firmwareWarningDue = false;
    TClassDevice* c = CurrentDevice();
    if (c && !firmwareUpdateRunning && isVisible() && c->IsPresent() && !c->firmwareSupported) {
        host->ShowMessageBox(QStringLiteral("skin_message.ini"),
                             GetText(STR_FIRMWARE_REQUIRED) + QStringLiteral(": ") +
                                 FormatVersion(c->GetMinFirmwareVersion()) + QStringLiteral(" - ") +
                                 FormatVersion(c->GetMaxFirmwareVersion()),
                             GetText(c->GetNameStringIndex()));
    }
}

// Tries each index once, the current one last: with three devices and the third current, the order
// is 0, 1, 2. A failed SelectDevice() leaves currentDevice as it was, so the steps keep counting
// from the same place. With no devices the loop body, and its division by count, is not reached.
bool TMainWindow::SelectNextDevice() {
    const int count = core.registry.Count();
    for (int step = 1; step <= count; ++step) {
        if (SelectDevice((core.registry.currentDevice + step) % count, false, true)) {
            return true;
        }
    }
    return false;
}

bool TMainWindow::SelectPreviousDevice() {
    const int count = core.registry.Count();
    for (int step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count. With three
        // devices, current 0 and step 1: -1 % 3 = -1, then -1 + 3 = 2, the last device.
        if (SelectDevice(((core.registry.currentDevice - step) % count + count) % count, false,
                         true)) {
            return true;
        }
    }
    return false;
}

// A negative page means the current one. The form controls are hidden even when the checks below
// then turn the call away.
void TMainWindow::ShowMainPage(int page) {
    host->HideFormControls(this);
    if (page < 0) {
        page = CurrentPage();
    }
    TClassDevice* c = CurrentDevice();
    if (!mainSkin || !c || page < 0 || page > 3 || showingNoDevice) {
        return;
    }
    if (page != OwnPageCount(*c)) {
        image->raise(); // covers the synchronize page; the device's page comes up above it
    }
    PagesOf(*c).ShowPage(page);
    const QString tab = kTabNames[page];
    if (!mainSkin->GetDown(tab)) {
        mainSkin->SetDown(tab, true);
    }
    mainSkin->SetCaption(MainElement::PAGE_CAPTION, GetText(TabCaption(*c, page)));
    // The synchronize page opens after the device's page set has been told of the change. If it
    // can't be built, SyncPage() gives null and nothing is opened.
    if (page == OwnPageCount(*c)) {
        if (TSyncPage* sync = SyncPage()) {
            sync->OpenSyncPage();
        }
    } else if (syncPage) {
        // Uses the member and not SyncPage(), so that going to an ordinary page doesn't build a
        // synchronize page nobody has opened.
        syncPage->EndLightingPreview();
    }
}

// Builds the synchronize page on first use. It returns null while there is no skin or the skin has
// no place for the page. A failed Build() leaves syncPage empty, so the next call tries again.
TSyncPage* TMainWindow::SyncPage() {
    if (syncPage || !mainSkin || !mainSkin->FindButton(MainElement::PAGE_POS)) {
        return syncPage.get();
    }
    auto page = std::make_unique<TSyncPage>(*this);
    if (!page->Build()) {
        return nullptr;
    }
    syncPage = std::move(page);
    // A page built now has missed the earlier runs of ApplyTexts() and ApplyInterfaceFont(), so it
    // gets the current texts and the remembered font here.
    syncPage->ApplyTexts();
    if (!fontName.isEmpty() && syncPage->Skin()) {
        syncPage->Skin()->SetFont(fontName, fontCharset, true);
    }
    return syncPage.get();
}

// Empties the window without touching currentDevice. From here on the header, tab, profile and
// page functions return early, until SelectDevice() succeeds and clears showingNoDevice.
void TMainWindow::ShowNoDevice() {
    if (!mainSkin) {
        return;
    }
    showingNoDevice = true;
    TSkin& s = *mainSkin;
    for (TSkinButton* tab : pageTabs) {
        if (tab) {
            // Hidden tabs leave the hidden picture where they were.
            tab->drawHidden = true;
            tab->visible = false;
            s.Redraw(*tab, false);
            tab->drawHidden = false;
        }
    }
    s.SetVisible(kMacroGroups, false);
    for (const QString& element : kDeviceCaptions) {
        s.SetCaption(element, QString());
    }
    s.SetCaption(MainElement::SW_FW_VERSION, QStringLiteral("SW: %1").arg(GetFileVersionText()));
    s.SetEnabled(kDeviceCommands, false);
    // The device's picture gives way to the skin's own.
    if (const TSkinButton* area = s.FindButton(MainElement::DEVICE_IMAGE)) {
        const TSkinRect& r = area->elementRect;
        const QRect rect(r.left, r.top, r.Width(), r.Height());
        // The painter lives only inside this block: it must have let go of the work picture before
        // RedrawAll() and UpdateImage() use it.
        QPainter painter(&s.Surface().work);
        painter.drawImage(rect.topLeft(), s.Surface().normal, rect);
    }
    image->raise(); // over the pages of a device that has gone
    s.RedrawAll();
    s.UpdateImage(true);
}

// Writes the captions in layers: first the name and version, then, for a device that may not be
// opened, the refusal over both version lines. That order must stay, or the refusal would be
// overwritten.
void TMainWindow::RefreshHeader() {
    TClassDevice* c = CurrentDevice();
    if (!mainSkin || !c || showingNoDevice) {
        return;
    }
    TSkin& s = *mainSkin;
    int available = 0;
    for (const auto& d : core.registry.Classes()) {
        available += d->IsAvailable(true) ? 1 : 0;
    }
    QString version = QStringLiteral("---");
    // A negative firmwareVersion means that no version is known, and the dashes stay.
    if (c->firmwareVersion >= 0) {
        version = FormatVersion(static_cast<uint16_t>(c->firmwareVersion));
    }
    // The first match wins: missing firmware, then a read in progress, then a device that isn't
    // present. A running firmware update holds back the first and last of these, so the version
    // itself stays on show unless the device is being read.
    if (c->NeedsFirmware() && !firmwareUpdateRunning) {
        version = GetText(STR_NEEDS_FIRMWARE);
    } else if (c->IsBeingRead()) {
        version = GetText(STR_READING_DEVICE);
    } else if (!c->IsPresent() && !firmwareUpdateRunning) {
        version = QStringLiteral("(Virtual Device)");
    }

    s.SetCaption(MainElement::PAGE_CAPTION, GetText(TabCaption(*c, CurrentPage())));
    const QString name = GetText(c->GetNameStringIndex());
    for (const char* element : {"Device Caption1", "Device Caption", "Device Select Popup"}) {
        s.SetCaption(QLatin1String(element), name);
    }
    s.SetCaption(
        MainElement::SW_FW_VERSION,
        QStringLiteral("SW: %1   FW: %2   %3")
            .arg(GetFileVersionText(), version,
                 core.state.demoMode ? QStringLiteral("Demo 1.0") : QStringLiteral("Version 1.0")));
    s.SetCaption(MainElement::HW_VERSION, QStringLiteral("FW: %1").arg(version));
    // A device of the model that this user may not open: the version line says so, and its
    // hint and the device name's name the rule that mends it. The line may be cut off in its
    // place, so the hint starts with the whole of it.
    QString hint;
    if (c->IsAccessDenied()) {
        const QString line = GetText(STR_NO_ACCESS).arg(c->DeniedPath());
        s.SetCaption(MainElement::SW_FW_VERSION, line);
        s.SetCaption(MainElement::HW_VERSION, GetText(STR_CANNOT_OPEN));
        hint = line + QLatin1Char('\n') +
               GetText(STR_NO_ACCESS_HINT).arg(QLatin1String(kUdevRuleFile));
    }
    // With access granted the hint is empty and switched off, which also removes one left by a
    // device shown before.
    for (const char* element : {"SW/FW Version", "Device Caption"}) {
        s.SetHint(QLatin1String(element), hint, !hint.isEmpty(), false);
    }
    RefreshTrayHint();

    s.SetEnabled({"Next Device Page", "Prev Device Page", "Device Select Popup"}, available > 1);
    // A device that needs firmware keeps the update button even when it doesn't count as present,
    // since the update is its way out of that state.
    s.SetEnabled(MainElement::UPDATE_TOOL, c->IsPresent() || c->NeedsFirmware());

    if (const TSkinButton* area = s.FindButton(MainElement::DEVICE_IMAGE)) {
        const QImage picture =
            LoadSkinPicture(skinFolder + QStringLiteral("image/") + c->GetDeviceImageName());
        if (!picture.isNull()) {
            const TSkinRect& r = area->elementRect;
            QPainter painter(&s.Surface().work);
            // The picture is cut, not scaled, to the smaller of both sizes: 300 x 200 in a place
            // of 250 x 220 is drawn as 250 x 200. A picture that fails to load draws nothing, so
            // the old one stays.
            painter.drawImage(QPoint(r.left, r.top), picture,
                              QRect(0, 0, std::min(r.Width(), picture.width()),
                                    std::min(r.Height(), picture.height())));
            // Ended by hand because UpdateImage() follows while the painter is still in scope.
            painter.end();
            s.UpdateImage(true);
        }
    }
}

// Fits the tabs and the profile management button to the device. A macro group of 0 to 2 brings
// the short button and the three group buttons; a value outside that range brings the tall button
// alone.
void TMainWindow::RefreshPageTabs() {
    TClassDevice* c = CurrentDevice();
    if (!mainSkin || !c || showingNoDevice) {
        return;
    }
    TSkin& s = *mainSkin;
    const int count = TabCount(*c);
    const int group = c->GetMacroGroup();

    s.SetVisible(MainElement::PROFILE_MANAGEMENT_1, false);
    s.SetVisible(MainElement::PROFILE_MANAGEMENT, false);
    s.SetVisible(kMacroGroups, false);
    if (group < 0 || group > 2) {
        s.LoadButtonImages(MainElement::PROFILE_MANAGEMENT_1, skinFolder,
                           QStringLiteral("Main_Profile_Management-1_normal.bmp"),
                           QStringLiteral("Main_Profile_Management-1_over.bmp"),
                           QStringLiteral("Main_Profile_Management-1_down.bmp"), QString(), false);
        s.SetVisible(MainElement::PROFILE_MANAGEMENT_1, true);
    } else {
        // The short button's pictures go over the tall one's place, without its caption.
        const QString caption = s.GetCaption(MainElement::PROFILE_MANAGEMENT_1);
        s.SetCaption(MainElement::PROFILE_MANAGEMENT_1, QString());
        s.LoadButtonImages(MainElement::PROFILE_MANAGEMENT_1, skinFolder,
                           QStringLiteral("Main_Profile_Management_normal.bmp"),
                           QStringLiteral("Main_Profile_Management_over.bmp"),
                           QStringLiteral("Main_Profile_Management_down.bmp"), QString(), false);
        s.SetVisible(MainElement::PROFILE_MANAGEMENT_1, true);
        s.SetVisible(MainElement::PROFILE_MANAGEMENT_1, false);
        // Put back only once the button is hidden, so the text isn't drawn over the short picture.
        // A later device without macro groups shows the tall button again and needs the caption,
        // which that branch doesn't set.
        s.SetCaption(MainElement::PROFILE_MANAGEMENT_1, caption);
        s.SetVisible(MainElement::PROFILE_MANAGEMENT, true);
        s.SetVisible(kMacroGroups, true);
        s.SetDown(kMacroGroups[group], true);
    }

    for (int i = 0; i < 4; ++i) {
        TSkinButton* tab = pageTabs[static_cast<size_t>(i)];
        if (!tab) {
            continue;
        }
        // Hidden tabs leave the hidden picture where they were.
        tab->drawHidden = true;
        tab->visible = false;
        s.Redraw(*tab, false);
        tab->drawHidden = false;
        if (i < count) {
            // The name is set again each time, since a device with fewer pages may have taken it
            // away.
            tab->name = kTabNames[i];
            tab->visible = true;
        } else {
            // A tab the device does not use gets a name no lookup of "Page<n>" finds.
            tab->name = QStringLiteral("[Qor-Remove-Page-%1]").arg(i);
        }
        // Hidden tabs get a caption too, so GetPageLabel() is asked for rows past the device's own
        // pages and must accept any i from 0 to 3.
        tab->caption = GetText(TabLabel(*c, i));
    }
    s.RedrawAll();
}

// An action's position in the menu is its profile number. The menu is updated even without a skin;
// only the caption below needs one.
void TMainWindow::RefreshProfileTexts() {
    TClassDevice* c = CurrentDevice();
    if (!c || showingNoDevice) {
        return;
    }
    const auto actions = profileMenu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* a = actions[i];
        // A single ampersand in a menu text marks a shortcut letter, so it is doubled here. The
        // skin caption below takes the name as it is.
        a->setText(DoubleAmpersands(ProfileName(c->GetProfileRecord(i, nullptr))));
        QFont font = a->font();
        font.setBold(i == c->currentProfile);
        a->setFont(font);
    }
    if (mainSkin) {
        mainSkin->SetCaption(MainElement::PROFILE_SELECT,
                             ProfileName(c->GetProfileRecord(c->currentProfile, nullptr)));
    }
    RefreshAppliedState();
}

// An index that finds no device falls back to the current one, and a negative profile selects the
// device's present profile again. The texts refreshed afterwards are those of the device shown,
// even when the index named another.
void TMainWindow::ChooseProfile(int profile, int index) {
    TClassDevice* c = core.registry.At(index);
    if (!c) {
        c = CurrentDevice();
    }
    if (!c) {
        return;
    }
    c->SelectProfile(profile < 0 ? c->currentProfile : profile);
    RefreshProfileTexts();
}

// A group change on a device other than the one shown is ignored, as the buttons stand for the
// shown device alone.
void TMainWindow::HighlightMacroGroup(const TClassDevice* device, int group) {
    if (mainSkin && device && device == CurrentDevice() && group >= 0 && group <= 2) {
        mainSkin->SetDown(kMacroGroups[group], true);
    }
}

} // namespace kavix
