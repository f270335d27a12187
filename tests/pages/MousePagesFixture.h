#pragma once

#include "device/mouse/MouseProtocol.h"
#include "pages/mouse/MousePages.h"
#include "skin/Skin.h"
#include "support/FakePageServices.h"
#include "support/MouseFixture.h"

#include <stdexcept>

namespace kavix::test {

inline QString StagedSkinFolder() {
    return QStringLiteral(KAVIX_STAGE_DIR "/skins/");
}

// The mouse class bound to the emulated mouse, its pages built on a fake main window from the
// staged skins. Elements are driven as a user would: the pointer comes over an element's
// centre, presses and releases there.
class MousePagesFixture : public MouseFixture {
protected:
    static constexpr int PAGE_LEFT = 286;
    static constexpr int PAGE_TOP = 144;

    void SetUp() override {
        MouseFixture::SetUp();
        PlugMouse();
        ASSERT_TRUE(real->ready);
        real->host = &services;
        pageSet = std::make_unique<TMousePages>(*real, &services);
        ASSERT_TRUE(pageSet->BuildPages(StagedSkinFolder(), &services.form, PAGE_LEFT, PAGE_TOP));
        services.form.show();
        sent.clear();
        features.clear();
    }
    void TearDown() override {
        pageSet.reset(); // the pages go before the class and the form they draw on
        real.reset();
        MouseFixture::TearDown();
    }

    TMousePages& Pages() { return *pageSet; }
    TSkin& Page(int page) { return *pageSet->pages[static_cast<size_t>(page)]; }
    TSkin& Tab(int tab) { return *Pages().Tab(tab); }
    TMouseProfileRecord& Record() { return real->Profile(real->currentProfile); }
    uint8_t* Settings() { return Record().settingsImage; }
    uint8_t* Level(int level) {
        return Settings() + MouseSettings::LEVELS + MouseSettings::LEVEL_SIZE * level;
    }

    TSkinButton& Element(TSkin& skin, const QString& name) {
        TSkinButton* b = skin.FindButton(name);
        if (b == nullptr) {
            throw std::runtime_error("no element " + name.toStdString());
        }
        return *b;
    }
    void ClickAt(TSkin& skin, int x, int y) { ClickSkinAt(skin, x, y); }
    void Click(TSkin& skin, const QString& name) {
        const TSkinRect& r = Element(skin, name).main.rect;
        ClickAt(skin, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Clicks a track bar where it shows the value; answers the value clicked.
    int ClickTrack(TSkin& skin, const QString& name, int value) {
        return ClickTrackBar(skin, Element(skin, name), value);
    }
    // The live-settings reports sent since the last clear.
    std::vector<std::vector<uint8_t>> LiveReports() const {
        std::vector<std::vector<uint8_t>> live;
        for (const auto& f : features) {
            if (!f.empty() && f[0] == MouseReport::LIVE_SETTINGS_ID) {
                live.push_back(f);
            }
        }
        return live;
    }

    TFakePageServices services;
    std::unique_ptr<TMousePages> pageSet;
};

} // namespace kavix::test
