#pragma once

#include "pages/PageSet.h"
#include "pages/mouse/MousePageNames.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QWidget;

namespace kavix {

class TClassDevicePV21HK5;
class TPageServices;
class TSkin;
class TSkinButton;
struct TMouseProfileRecord;

// The mouse's pages: BUTTON, LIGHTING and SENSITIVITY with its five tab windows. The page
// windows themselves are pages[0..2]; this object also owns the tab windows, holds the
// smart-key edit the main window made for it, binds every element to the current profile
// record and redraws the elements from it. Every change is stored in the record at once.
class TMousePages : public TPageSet {
public:
    TMousePages(TClassDevicePV21HK5& mouse, TPageServices* services);
    ~TMousePages() override;
    TMousePages(const TMousePages&) = delete;
    TMousePages& operator=(const TMousePages&) = delete;

    // Builds the three pages at (left, top) on the owner and the tab windows on the
    // sensitivity page; false when the page services, the edit or a skin file is missing.
    // When the services ask for it, only the BUTTON page is built now and the others with
    // BuildLaterPages.
    bool Build(const QString& skinFolder, QWidget* owner, int left, int top) override;
    // Builds the LIGHTING and SENSITIVITY pages and the tab windows when Build left them for
    // later; false when a skin file is missing.
    bool BuildLaterPages() override;
    // Drops the tab windows (FreePages drops the pages too).
    void FreeTabs();
    void FreePages() override;
    QStringList PageSkinFiles() const override;

    void SetCaptions() override;
    void SetFont(const QString& name, int charset) override;
    void PageShown(int page) override;
    // Redraws the parts of the pages a change from outside touched.
    void Changed(unsigned parts) override;
    void RedrawPages();

    // --- smaller redraws ---
    void RedrawButtonLabel(int entry);
    void RedrawButtonLabels();
    void RedrawSmartKey();
    void RedrawPollingRate();
    void RedrawDpiLevels();
    void RedrawDpiColors();
    void RedrawDpiStepCaptions();
    void RedrawLighting();
    void RedrawEffectCaption();
    void RedrawLedMode();
    void RedrawLedColors();
    void RedrawSpeedBarState();
    void RedrawPointerSettings();
    void RedrawScrollCaption();

    // Shows tab window i over the sensitivity page and highlights its tab.
    void ShowTab(int tab);
    int VisibleTab() const { return visibleTab; }
    TSkin* Tab(int tab) const;
    QLineEdit* SmartKeyEdit() const { return smartKeyEdit; }
    // Whether the button-function menu may open for entry i: some other button keeps Left
    // Click as its primary function (any button for a shift-layer entry).
    bool MenuAllowed(int entry) const;

private:
    TSkin* Page(int page) const;
    TMouseProfileRecord& Record();
    uint8_t* Settings();
    QString Text(int row) const;
    void SendLive();
    void HighlightTab();
    void Style(TSkin& skin);
    void StyleButtonPage(const QString& skinFolder);
    void StyleLightingPage();
    void StyleSensitivity();
    // Sets a caption on whichever window has the element.
    void SetCaptionAnywhere(const QString& name, const QString& text);
    QString ButtonLabel(int entry);
    void StoreColour(int record, uint8_t* rgb, uint32_t colour);

    void OnButtonPage(TSkin& skin, TSkinButton& button);
    void OnLightingPage(TSkinButton& button);
    void OnSensitivityPage(TSkinButton& button);
    void OnDpiTab(TSkinButton& button);
    void OnRateTab(TSkinButton& button);
    void OnDoubleClickTab(TSkinButton& button);
    void OnPointerTab(TSkinButton& button);
    void OnScrollTab(TSkinButton& button);
    void OnButtonClick(TSkin& skin, int entry);
    void OnReset();
    // Typing stores the value in range and leaves the text; `finished` (Enter, the focus gone)
    // also shows the stored value.
    void OnSmartKeyEdited(const QString& text, bool finished);
    void OnEffectMenu();
    void OnLedColour(int led);
    void OnDpiColour(int level);

    TClassDevicePV21HK5& mouse;
    std::array<std::unique_ptr<TSkin>, MousePage::TAB_COUNT> tabs;
    QPointer<QLineEdit> smartKeyEdit;
    QMetaObject::Connection smartKeyConnection;
    QMetaObject::Connection smartKeyFinishedConnection;
    int visibleTab = 0;
    // What Build was given, for the pages it left for later.
    struct TBuildPlace {
        QString skinFolder;
        QPointer<QWidget> owner;
        int left = 0;
        int top = 0;
    } laterPlace;
    bool laterPending = false;
    QString fontName;
    int fontCharset = -1;
    bool settingEdit = false; // the pages themselves are writing the edit
};

} // namespace kavix
