#pragma once

#include "device/DeviceHost.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class QWidget;

namespace kavix {

class TClassDevice;
class TPageServices;
class TSkin;

// The page windows of one device class on the main window, and what binds them to the class's
// records. The base has no pages (a model without pages of its own); a model's page set
// derives from it and builds its windows into `pages`. The class knows its pages only as its
// view, which it tells what a change touched.
class TPageSet : public TDeviceView {
public:
    TPageSet(TClassDevice& device, TPageServices* services);
    ~TPageSet() override;
    TPageSet(const TPageSet&) = delete;
    TPageSet& operator=(const TPageSet&) = delete;

    static constexpr int PAGE_MAX_COUNT = 4;

    // Builds the page windows on the owner, their top-left corner at (left, top), from the
    // skin folder, and starts on the first page; the pages built before go first. False when
    // a skin is missing, with no page left.
    bool BuildPages(const QString& skinFolder, QWidget* owner, int left, int top);
    // The skin files of every page window BuildPages builds, now or when a page is first shown:
    // a shell that builds the pages later checks at its start that they are there.
    virtual QStringList PageSkinFiles() const { return {}; }
    // Gives the page windows the interface font.
    void SetPageFont(const QString& name, int charset);
    // Puts the current language's texts on the pages.
    virtual void SetCaptions() {}
    // Brings page i to the front when the model has it; remembers the request on the class
    // either way (the shell's own page comes after the model's).
    void ShowPage(int i);
    // Drops the page windows, and any other windows the pages keep.
    virtual void FreePages();
    // Drops the hover and pressed states of every page.
    void RefreshPages();
    void Changed(unsigned /*parts*/) override {}

    std::array<std::unique_ptr<TSkin>, PAGE_MAX_COUNT> pages;

protected:
    // The model's own part of BuildPages, after the old pages went.
    virtual bool Build(const QString& /*skinFolder*/, QWidget* /*owner*/, int /*left*/,
                       int /*top*/) {
        return true;
    }
    // The fonts of the model's own windows besides the pages.
    virtual void SetFont(const QString& /*name*/, int /*charset*/) {}
    // Called before a page other than the first comes to the front: builds the pages that
    // Build left for when they are first shown.
    virtual bool BuildLaterPages() { return true; }
    // Called once page i came to the front.
    virtual void PageShown(int /*page*/) {}

    TClassDevice& device;
    // The main window's services, which outlive the pages; without them (null) a model's pages
    // are not built.
    TPageServices* pageServices;
};

} // namespace kavix
