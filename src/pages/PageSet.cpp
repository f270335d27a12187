/*
 * Keeps the page windows of one device and the order in which they are built, shown and freed.
 * BuildPages registers the set as the device's view, frees the old windows and calls the derived
 * Build. ShowPage has postponed pages built first, and records the page numbers on the device.
 */
#include "pages/PageSet.h"

#include "device/ClassDevice.h"
#include "skin/Skin.h"

namespace kavix {

TPageSet::TPageSet(TClassDevice& device, TPageServices* services)
    : device(device), pageServices(services) {}

TPageSet::~TPageSet() {
    // Another page set may have registered itself since; its registration must stay.
    if (device.view == this) {
        device.view = nullptr;
    }
}

bool TPageSet::BuildPages(const QString& skinFolder, QWidget* owner, int left, int top) {
    device.view = this;
    FreePages();
    device.shownPage = 0;
    if (!Build(skinFolder, owner, left, top)) {
        FreePages();
        return false;
    }
    return true;
}

void TPageSet::SetPageFont(const QString& name, int charset) {
    for (const auto& page : pages) {
        if (page) {
            page->SetFont(name, charset, true);
        }
    }
    SetFont(name, charset);
}

void TPageSet::ShowPage(int i) {
    i = device.CheckPageIndex(i);
    if (i < 0) {
        return;
    }
    device.requestedPage = i;
    if (i != 0) {
        BuildLaterPages();
    }
    // Without a window for page i, shownPage keeps its value and only requestedPage has changed.
    if (i < PAGE_MAX_COUNT && pages[static_cast<size_t>(i)]) {
        pages[static_cast<size_t>(i)]->BringToFront();
        device.shownPage = i;
        PageShown(i);
    }
}

void TPageSet::FreePages() {
    for (auto& page : pages) {
        page.reset();
    }
}

void TPageSet::RefreshPages() {
    for (const auto& page : pages) {
        if (page) {
            page->ResetMouse();
        }
    }
}

} // namespace kavix
