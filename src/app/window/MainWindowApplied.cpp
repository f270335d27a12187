// Whether what the window shows is on the device: APPLY's mark, the header's profile line, and
// the question before a profile switch or a close would leave changes behind.
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "app/window/MainWindowNames.h"
#include "app/window/MessageBox.h"
#include "app/window/SyncPage.h"
#include "skin/SkinTheme.h"
#include "util/Application.h"
#include "util/StringIndex.h"

namespace kavix {
namespace {

const QString kApply = QStringLiteral("Apply");
const QString& kProfileState = MainElement::PROFILE_STATE;

} // namespace

TClassDevice* TMainWindow::DeviceWithUnappliedChanges() const {
    // The one shown first: that is the profile the user looks at.
    TClassDevice* shown = CurrentDevice();
    if (shown != nullptr && shown->IsAvailable(true) && shown->HasUnappliedChanges()) {
        return shown;
    }
    for (const auto& c : core.registry.Classes()) {
        if (c->IsAvailable(true) && c->HasUnappliedChanges()) {
            return c.get();
        }
    }
    return nullptr;
}

void TMainWindow::RefreshAppliedState() {
    if (!mainSkin) {
        return;
    }
    TSkin& s = *mainSkin;
    // APPLY writes every device's shown profile: it is marked while any of them has something
    // to write.
    const bool unapplied = DeviceWithUnappliedChanges() != nullptr;
    if (s.GetDown(kApply) != unapplied) {
        s.SetDown(kApply, unapplied);
        s.SetHint(kApply, unapplied ? GetText(STR_NOT_APPLIED_HINT) : QString(), unapplied, false);
    }
    QString state;
    TClassDevice* c = CurrentDevice();
    if (c != nullptr && c->IsPresent() && !c->IsBeingRead() &&
        c->currentProfile != c->startupProfile) {
        state = GetText(STR_PROFILE_HELD_SHOWN)
                    .arg(ProfileName(c->GetProfileRecord(c->startupProfile, nullptr)),
                         ProfileName(c->GetProfileRecord(c->currentProfile, nullptr)));
    }
    if (s.GetCaption(kProfileState) != state) {
        s.SetCaption(kProfileState, state);
    }
}

int TMainWindow::AskAboutUnappliedChanges(TClassDevice& device) {
    const QString profile = ProfileName(device.GetProfileRecord(device.currentProfile, nullptr));
    const QString what = GetText(device.GetNameStringIndex()) + QLatin1Char(' ') + profile;
    return host->ShowMessageBox(QStringLiteral("skin_message_apply.ini"),
                                GetText(STR_UNAPPLIED_CHANGES).arg(what), GetText(STR_WARNING),
                                GetText(STR_APPLY_OR_DISCARD));
}

bool TMainWindow::SettleUnappliedChanges(TClassDevice* device, bool allDevices) {
    // No question inside a command's wait, over another box or while busy: the changes stay,
    // as before.
    if (device == nullptr || !isVisible() || PumpDepth() > 0 || messageBox->Running() ||
        host->BusyDepth() > 0) {
        return true;
    }
    switch (AskAboutUnappliedChanges(*device)) {
    case MESSAGE_CONFIRMED:
        return ApplyAll(); // a write that failed was said; the window stays where it was
    case MESSAGE_DISCARDED:
        if (syncPage && syncPage->IsActive()) {
            syncPage->EndLightingPreview();
        }
        for (const auto& c : core.registry.Classes()) {
            if ((allDevices || c.get() == device) && c->IsAvailable(true) &&
                c->HasUnappliedChanges()) {
                c->DropUnappliedChanges();
            }
        }
        RefreshProfileTexts();
        RefreshAppliedState();
        return true;
    default:
        return false;
    }
}

void TMainWindow::ChooseProfileAsked(int profile) {
    TClassDevice* c = CurrentDevice();
    if (c == nullptr) {
        return;
    }
    if (profile != c->currentProfile && c->HasUnappliedChanges() &&
        !SettleUnappliedChanges(c, false)) {
        return;
    }
    ChooseProfile(profile, -1);
}

} // namespace kavix
