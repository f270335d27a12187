// The BUTTON page: button labels and the button-function menu, the mouse picture, the
// smart-key delay and RESET DEFAULT.
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MousePageValues.h"
#include "macro/DescribeAssignment.h"
#include "macro/FunctionCatalogue.h"
#include "pages/PageServices.h"
#include "pages/mouse/MousePages.h"
#include "skin/Skin.h"
#include "util/StringIndex.h"

namespace kavix {
namespace {

constexpr int BUTTON_ELEMENTS = TMouseProfileRecord::ENTRY_COUNT; // "Btn1" … "Btn16"
constexpr uint8_t ASSIGN_LAUNCH = 76;                             // "Assign a launch"
constexpr uint8_t KIND_LOW_BITS = 0x0F;
const QString SMART_KEY = QStringLiteral("Smart Key");
const QString RESET = QStringLiteral("RESET DEFAULT");
const QString MACRO_MANAGER = QStringLiteral("Macro Manager");
const QString IMAGE_AREA = QStringLiteral("Mouse Image Ext Area");
// The badge on the picture of a second-layer button, in the window's language.
const QString LAYER2_BADGE = QStringLiteral("Layer2 Badge");

QString ButtonName(int entry) {
    return NumberedName("Btn", entry + 1);
}

// Entry of a "Btn" element, or -1.
int EntryOfName(const QString& name) {
    if (!name.startsWith(QLatin1String("Btn"))) {
        return -1;
    }
    bool number = false;
    const int i = name.mid(3).toInt(&number);
    return number && i >= 1 && i <= BUTTON_ELEMENTS ? i - 1 : -1;
}

QString MouseImageName(int picture) {
    return QLatin1String(MousePage::IMAGE_PREFIX) + QString::number(picture) +
           QLatin1String(MousePage::IMAGE_SUFFIX);
}

// The file name part of a stored path (either separator); the path may lack its terminator.
QString LaunchFileName(const char16_t* path) {
    if (path == nullptr) {
        return {};
    }
    qsizetype length = 0;
    while (length <= TMouseProfileRecord::PATH_CHARS && path[length] != 0) {
        ++length;
    }
    const QString text = QString::fromUtf16(path, length);
    const qsizetype cut = std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'\\'));
    return text.mid(cut + 1);
}

bool HasDescribedKind(uint8_t kind) {
    return kind == FK_MOUSE_REPEAT || kind == FK_SINGLE_KEY || kind == FK_KEY_REPEAT ||
           kind == FK_MACRO;
}

} // namespace

void TMousePages::StyleButtonPage(const QString& skinFolder) {
    TSkin& page = *Page(MousePage::BUTTON);
    const QString images = skinFolder + QLatin1String(MousePage::IMAGE_FOLDER);
    const QString plain = MouseImageName(0);
    TSkinRect area;
    if (const TSkinButton* b = page.FindButton(IMAGE_AREA)) {
        area = b->elementRect;
        page.LoadButtonImages(IMAGE_AREA, images, plain, plain, plain, plain, false);
        page.SetEnabled(IMAGE_AREA, false);
    }
    page.SetVisible(LAYER2_BADGE, false);
    for (int entry = 0; entry < BUTTON_ELEMENTS; ++entry) {
        const QString name = ButtonName(entry);
        // The companion is drawn in the button's state and clicks on it are the button's.
        page.LinkButtons(name, NumberedName("Ext Btn", entry + 1), false, true);
        page.SetCaptionStyle(name, QString(), 0, 9, fsBold, MousePageColor::WHITE,
                             MousePageColor::ACCENT, MousePageColor::GREY);
        // While the button is highlighted the picture shows it.
        const QString own = MouseImageName(entry + 1);
        page.SetButtonPictures(name, images, plain, own, own, area,
                               entry >= MouseMemory::BUTTON_COUNT ? LAYER2_BADGE : QString());
    }
}

bool TMousePages::MenuAllowed(int entry) const {
    const bool shiftLayer = entry >= MouseMemory::BUTTON_COUNT;
    for (int b = 0; b < MouseMemory::BUTTON_COUNT; ++b) {
        if ((shiftLayer || b != entry) &&
            mouse.Profile(mouse.currentProfile).Entry(b).block.FunctionCode() ==
                FunctionCode::LEFT_CLICK) {
            return true;
        }
    }
    return false;
}

QString TMousePages::ButtonLabel(int entry) {
    const TButtonEntry* e = mouse.GetButtonEntry(entry);
    if (e == nullptr) {
        return {};
    }
    const uint8_t kind = e->block.KindByte() & KIND_LOW_BITS;
    if (HasDescribedKind(kind)) {
        return DescribeAssignment(AssignModeOfKind(kind), *e,
                                  [this](int row) { return Text(row); });
    }
    if (e->block.FunctionCode() == ASSIGN_LAUNCH) {
        return LaunchFileName(mouse.GetLaunchPath(entry));
    }
    return Text(e->block.FunctionCode());
}

void TMousePages::RedrawButtonLabel(int entry) {
    if (TSkin* page = Page(MousePage::BUTTON)) {
        page->SetCaption(ButtonName(entry), ButtonLabel(entry));
    }
}

void TMousePages::RedrawButtonLabels() {
    for (int entry = 0; entry < BUTTON_ELEMENTS; ++entry) {
        RedrawButtonLabel(entry);
    }
    // Every button paints the mouse picture; the highlighted one paints it last.
    if (TSkin* page = Page(MousePage::BUTTON)) {
        for (int entry = 0; entry < BUTTON_ELEMENTS; ++entry) {
            if (TSkinButton* b = page->FindButton(ButtonName(entry)); b && b->main.hover) {
                page->Redraw(*b, true);
            }
        }
    }
}

void TMousePages::RedrawSmartKey() {
    if (!smartKeyEdit) {
        return;
    }
    settingEdit = true;
    smartKeyEdit->setText(QString::number(Settings()[MouseSettings::SMART_KEY_DELAY]));
    settingEdit = false;
}

void TMousePages::OnSmartKeyEdited(const QString& text, bool finished) {
    if (settingEdit) {
        return;
    }
    bool number = false;
    int typed = text.toInt(&number);
    if (!number) {
        typed = -1;
    }
    const int delay = MousePageValues::SmartKeyDelay(typed);
    Settings()[MouseSettings::SMART_KEY_DELAY] = static_cast<uint8_t>(delay);
    if (finished && smartKeyEdit && smartKeyEdit->text() != QString::number(delay)) {
        settingEdit = true;
        smartKeyEdit->setText(QString::number(delay));
        settingEdit = false;
    }
}

void TMousePages::OnButtonPage(TSkin& skin, TSkinButton& button) {
    const int entry = EntryOfName(button.name);
    if (entry >= 0) {
        OnButtonClick(skin, entry);
    } else if (button.name == RESET) {
        OnReset();
    } else if (button.name == MACRO_MANAGER && pageServices != nullptr) {
        // The manager for no button: macros are made and edited, no button changes.
        pageServices->OpenMacroManager(-1);
    }
}

void TMousePages::OnButtonClick(TSkin& skin, int entry) {
    TPageServices* services = pageServices;
    if (services == nullptr) {
        return;
    }
    if (!MenuAllowed(entry)) {
        services->ShowMessageBox(QLatin1String(MOUSE_MESSAGE_SKIN), Text(STR_NEED_LEFT_CLICK),
                                 QString(), QString());
        return;
    }
    if (services->ShowButtonMenu(skin, ButtonName(entry), entry)) {
        RedrawButtonLabel(entry);
        RedrawSmartKey(); // the Smart Key dialog sets the delay
    }
}

void TMousePages::OnReset() {
    TPageServices* services = pageServices;
    if (services == nullptr) {
        return;
    }
    const QString question =
        Text(STR_ARE_YOU_SURE) + QStringLiteral("\n\n") + Text(STR_ALL_SETTINGS_LOST);
    if (services->ShowMessageBox(QLatin1String(MOUSE_MESSAGE_SKIN), question, Text(STR_WARNING),
                                 QString()) == 1) {
        mouse.ResetProfile(); // redraws the pages
    }
}

} // namespace kavix
