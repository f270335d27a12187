#pragma once

#include "pages/PageSet.h"
#include "pages/keyboard/KeyboardPageNames.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <cstdint>

class QWidget;

namespace kavix {

class TClassDeviceQK408RB;
class TSkin;
class TSkinButton;
struct TKeyboardProfileRecord;

// The keyboard's pages: BUTTON, LIGHTING and SENSITIVITY. The page windows are pages[0..2];
// this object binds their elements to the current profile record, redraws them
// from it and owns the repeat test field placed over the SENSITIVITY page. Every change is
// stored in the record at once; lighting and polling changes are previewed on the keyboard,
// repeat changes are tried out on the desktop without saving.
class TKeyboardPages : public TPageSet {
public:
    TKeyboardPages(TClassDeviceQK408RB& keyboard, TPageServices* services);
    ~TKeyboardPages() override;
    TKeyboardPages(const TKeyboardPages&) = delete;
    TKeyboardPages& operator=(const TKeyboardPages&) = delete;

    // Builds the pages at (left, top) on the owner; when the services ask for it, only the
    // BUTTON page now and the others with BuildLaterPages. False when a skin file is missing.
    bool Build(const QString& skinFolder, QWidget* owner, int left, int top) override;
    bool BuildLaterPages() override;
    // Hides the repeat test field with its page (it outlives a rebuild of the pages).
    void HideControls();
    void FreePages() override;
    QStringList PageSkinFiles() const override;

    void SetCaptions() override;
    void SetFont(const QString& name, int charset) override;
    void PageShown(int page) override;
    // Redraws the parts of the pages a change from outside touched.
    void Changed(unsigned parts) override;
    void RedrawPages();
    void RedrawLayer();
    void RedrawLighting();
    void RedrawSensitivity();

    QLineEdit* RepeatTestEdit() const { return repeatTest; }

private:
    TSkin* Page(int page) const;
    TKeyboardProfileRecord& Record();
    uint8_t* Settings();
    QString Text(int row) const;
    void Preview();
    void Style(TSkin& skin);
    void StyleButtonPage();
    void StyleLightingPage();
    void StyleSensitivityPage();
    void RedrawEffectCaption();
    void RedrawRepeatDelayCaption();

    void OnButtonPage(TSkin& skin, TSkinButton& button);
    void OnLightingPage(TSkinButton& button);
    void OnSensitivityPage(TSkinButton& button);
    void OnReset();
    void OnEffectMenu();
    void OnColourBox(int set);

    TClassDeviceQK408RB& keyboard;
    QPointer<QLineEdit> repeatTest;
    struct TBuildPlace {
        QString skinFolder;
        QPointer<QWidget> owner;
        int left = 0;
        int top = 0;
    } laterPlace;
    bool laterPending = false;
    QString fontName;
    int fontCharset = -1;
};

} // namespace kavix
