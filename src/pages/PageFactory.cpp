/*
 * Chooses the page set for a device by its model code. CreatePageSet walks PAGE_MODELS and calls
 * the matching row's create function, which checks the device's real type before building.
 * FirstPageSkins reads the same table, so one new row serves both.
 */
#include "pages/PageFactory.h"

#include "device/ClassDevice.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "pages/keyboard/KeyboardPages.h"
#include "pages/mouse/MousePages.h"

namespace kavix {
namespace {

// The model's page set for a class of that model; null when the class is of another type.
template <class TClass, class TPages>
std::unique_ptr<TPageSet> MakePages(TClassDevice& device, TPageServices* services) {
    // A model code alone does not prove the type; the cast gives null for a device of another
    // class.
    auto* model = dynamic_cast<TClass*>(&device);
    if (model == nullptr) {
        return nullptr;
    }
    return std::make_unique<TPages>(*model, services);
}

struct TPageModel {
    const char* modelCode;
    // A plain function pointer, filled with one MakePages instance per row.
    std::unique_ptr<TPageSet> (*create)(TClassDevice&, TPageServices*);
    const char* firstPageSkin;
};

// In registry order.
const TPageModel PAGE_MODELS[] = {
    {"QK408RB", MakePages<TClassDeviceQK408RB, TKeyboardPages>,
     KeyboardPage::FILES[static_cast<size_t>(KeyboardPage::BUTTON)]},
    {"PV21HK5", MakePages<TClassDevicePV21HK5, TMousePages>,
     MousePage::FILES[static_cast<size_t>(MousePage::BUTTON)]},
};

} // namespace

std::unique_ptr<TPageSet> CreatePageSet(TClassDevice& device, TPageServices* services) {
    const QString model = device.GetModelCode();
    for (const TPageModel& entry : PAGE_MODELS) {
        if (model == QLatin1String(entry.modelCode)) {
            // A null result does not end the search; if no later row fits either, the base set is
            // returned.
            if (std::unique_ptr<TPageSet> pages = entry.create(device, services)) {
                return pages;
            }
        }
    }
    return std::make_unique<TPageSet>(device, services);
}

QStringList FirstPageSkins() {
    QStringList files;
    for (const TPageModel& entry : PAGE_MODELS) {
        files << QString::fromLatin1(entry.firstPageSkin);
    }
    return files;
}

} // namespace kavix
