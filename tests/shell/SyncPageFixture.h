#pragma once

#include "app/texts/StringTables.h"
#include "app/window/SyncPage.h"
#include "app/window/SyncPageHost.h"
#include "core/CoreFixture.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "editors/ColorBar.h"
#include "editors/ColorPanel.h"
#include "skin/Skin.h"
#include "support/SkinDriving.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <vector>

// The window system's key entry, as the Qt test library uses it: the key reaches the focus
// widget and the application's modifier state the way a real key press does.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers modifiers,
                                    const QString& text = QString(), bool autorep = false,
                                    ushort count = 1);

namespace kavix::test {

// One PreviewLighting call, with the lighting file as it was at that moment.
struct TPreviewCall {
    bool given = false;
    TLightingSetting setting{};
    bool store = false;
    bool keep = false;
    QByteArray file;
};

// A model class that records what the synchronize page asks of it.
template <class TModel> class TRecordingDevice : public TModel {
public:
    using TModel::TModel;
    void PreviewLighting(const TLightingSetting* setting, bool store, bool keep) override {
        calls.push_back({setting != nullptr, setting ? *setting : TLightingSetting{}, store, keep,
                         ReadAll(this->Context().ConfigFolder() + kLightingFileName)});
    }
    std::vector<TPreviewCall> calls;
};
using TRecordingMouse = TRecordingDevice<TClassDevicePV21HK5>;
using TRecordingKeyboard = TRecordingDevice<TClassDeviceQK408RB>;

// The main window as the page sees it: a plain form, menus answered from a queue.
class TFakeSyncHost : public TSyncPageHost {
public:
    explicit TFakeSyncHost(TDriverCore& core) : core(core) { form.resize(1000, 600); }

    QWidget* PageOwner() override { return &form; }
    QString SkinFolder() const override { return QStringLiteral(KAVIX_STAGE_DIR "/skins/"); }
    QPoint PagePos() const override { return {286, 144}; }
    QRect MainWindowRect() const override { return form.geometry(); }
    TDriverCore& Core() override { return core; }
    QString GetText(int index) const override {
        return QString::fromUtf16(TableEngRows()[static_cast<size_t>(index)]);
    }
    void ShowMainPage(int page) override {
        shownPages.push_back(page);
        if (page < 0 && syncPage != nullptr) {
            syncPage->OpenSyncPage();
        }
    }
    int ShowElementMenu(TSkin&, const QString& element, const QStringList& items) override {
        menus.push_back({element, items});
        if (menuAnswers.empty()) {
            return -1;
        }
        const int answer = menuAnswers.front();
        menuAnswers.pop_front();
        return answer;
    }
    QLineEdit* CreateNumberEdit(int maxLength) override { return MakeNumberEdit(&form, maxLength); }
    bool AddColorControls(TColorPanel*, TColorBar*, QLineEdit*, QLineEdit*, QLineEdit*) override {
        return true;
    }
    bool PlaceControlAtElement(TSkin& skin, const QString& element, QWidget* control, int32_t,
                               int32_t) override {
        return PlaceOverElement(skin, element, control);
    }
    bool PlaceControlAtElementSampled(TSkin& skin, const QString& element, QWidget* control, int,
                                      int) override {
        return PlaceControlAtElement(skin, element, control, ELEMENT_COLOR, ELEMENT_COLOR);
    }

    struct TMenu {
        QString element;
        QStringList items;
    };

    TDriverCore& core;
    QWidget form;
    TSyncPage* syncPage = nullptr;
    std::deque<int> menuAnswers;
    std::vector<TMenu> menus;
    std::vector<int> shownPages;
};

// A core with the keyboard (index 0) and the mouse (index 1) as demo classes that record their
// previews, the factory lighting saved, and the page built on a fake main window.
class SyncPageFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        TDriverCore& c = MakeCore();
        auto kb = std::make_unique<TRecordingKeyboard>(c.DeviceContext());
        auto ms = std::make_unique<TRecordingMouse>(c.DeviceContext());
        keyboard = kb.get();
        mouse = ms.get();
        keyboard->SetDemo(true);
        mouse->SetDemo(true);
        c.registry.Append(std::move(kb));
        c.registry.Append(std::move(ms));
        c.registry.currentDevice = 1;
        c.savedLighting = FactoryLightingSetting();
        c.workingLighting = c.savedLighting;
        ASSERT_TRUE(SaveLightingSettings(ConfigDir(), c.savedLighting));
        fileBefore = ReadAll(LightingFile());

        host = std::make_unique<TFakeSyncHost>(c);
        page = std::make_unique<TSyncPage>(*host);
        host->syncPage = page.get();
        ASSERT_TRUE(page->Build());
        host->form.show();
    }
    void TearDown() override {
        page.reset();
        host.reset();
        CoreFixture::TearDown();
    }

    QString ConfigDir() const { return DataFile(QStringLiteral("config")); }
    QString LightingFile() const { return ConfigDir() + '/' + kLightingFileName; }
    TLightingSetting& Working() { return core->workingLighting; }
    TSkin& Skin() { return *page->Skin(); }
    TSkinButton& Element(const QString& name) {
        TSkinButton* b = Skin().FindButton(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return *b;
    }

    // The pointer comes over the point, then presses and releases there.
    void ClickAt(int x, int y) { ClickSkinAt(Skin(), x, y); }
    void Click(const QString& name) {
        const TSkinRect& r = Element(name).elementRect;
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Clicks a track bar where it shows the value nearest to the one asked for (a short bar
    // with a wide range skips values); answers the value clicked.
    int ClickTrack(const QString& name, int value) {
        return ClickTrackBar(Skin(), Element(name), value);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
        qt_handleKeyEvent(host->form.windowHandle(), QEvent::KeyPress, key, modifiers, text);
        qt_handleKeyEvent(host->form.windowHandle(), QEvent::KeyRelease, key, modifiers, text);
    }
    void ClearCalls() {
        mouse->calls.clear();
        keyboard->calls.clear();
    }

    TRecordingKeyboard* keyboard = nullptr;
    TRecordingMouse* mouse = nullptr;
    std::unique_ptr<TFakeSyncHost> host;
    std::unique_ptr<TSyncPage> page;
    QByteArray fileBefore;
};

} // namespace kavix::test
