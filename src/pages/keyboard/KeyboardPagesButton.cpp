// The BUTTON page: the M1-M3 layer the keyboard reports, the G keys and their macros, the
// macro manager and RESET DEFAULT.
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "macro/DescribeAssignment.h"
#include "pages/PageServices.h"
#include "pages/keyboard/KeyboardPages.h"
#include "skin/Skin.h"
#include "util/StringIndex.h"

namespace kavix {
namespace {

using namespace KeyboardElement;

constexpr int RADIO_GROUP_LAYER = 0;

QStringList Names(const auto& names) {
    QStringList list;
    for (const char* name : names) {
        list << QLatin1String(name);
    }
    return list;
}

} // namespace

void TKeyboardPages::StyleButtonPage() {
    TSkin* page = Page(KeyboardPage::BUTTON);
    page->SetCheckGroup(Names(LAYERS), RADIO_GROUP_LAYER);
    // The layer buttons show their names ("M1") in their pictures, the same in every language;
    // a screen reader reads them from the hint, which shows no balloon.
    for (size_t layer = 0; layer < LAYERS.size(); ++layer) {
        page->SetHint(QLatin1String(LAYERS[layer]), QStringLiteral("M%1").arg(layer + 1), false,
                      false);
    }
}

void TKeyboardPages::RedrawLayer() {
    TSkin* page = Page(KeyboardPage::BUTTON);
    if (page == nullptr) {
        return;
    }
    const auto layer = static_cast<size_t>(keyboard.MacroLayer());
    if (layer < LAYERS.size()) {
        page->SetDown(QLatin1String(LAYERS[layer]), true);
    } else {
        page->SetDown(Names(LAYERS), false);
    }
    // Each G key names what it plays on this layer beside its sign, and whole in its hint
    // (a long name is cut on the key).
    for (size_t g = 0; g < G_KEYS.size(); ++g) {
        const TButtonEntry* entry = keyboard.GetButtonEntry(static_cast<int>(g));
        const QString text = entry != nullptr
                                 ? FunctionCaption(*entry, [this](int row) { return Text(row); })
                                 : QString();
        page->SetCaption(QLatin1String(G_KEYS[g]), text);
        page->SetHint(QLatin1String(G_KEYS[g]), text, !text.isEmpty(), false);
    }
}

void TKeyboardPages::OnButtonPage(TSkin&, TSkinButton& button) {
    TPageServices* services = pageServices;
    const QString& name = button.name;
    // A click on a layer chooses the layer whose G keys are edited; the keyboard plays the one
    // its own M keys choose.
    for (size_t layer = 0; layer < LAYERS.size(); ++layer) {
        if (name == QLatin1String(LAYERS[layer])) {
            keyboard.SelectMacroGroup(static_cast<int>(layer));
            return;
        }
    }
    for (size_t g = 0; g < G_KEYS.size(); ++g) {
        if (name == QLatin1String(G_KEYS[g])) {
            if (services != nullptr && keyboard.GetButtonEntry(static_cast<int>(g)) != nullptr) {
                services->OpenMacroManager(static_cast<int>(g));
            }
            return;
        }
    }
    if (name == QLatin1String(MACRO_MANAGER)) {
        if (services != nullptr) {
            services->OpenMacroManager(-1);
        }
    } else if (name == QLatin1String(RESET)) {
        OnReset();
    }
}

void TKeyboardPages::OnReset() {
    TPageServices* services = pageServices;
    if (services == nullptr) {
        return;
    }
    const QString question =
        Text(STR_ARE_YOU_SURE) + QStringLiteral("\n\n") + Text(STR_ALL_SETTINGS_LOST);
    if (services->ShowMessageBox(QLatin1String(KEYBOARD_MESSAGE_SKIN), question, Text(STR_WARNING),
                                 QString()) == 1) {
        keyboard.ResetProfile(); // redraws the pages
    }
}

} // namespace kavix
