#pragma once

#include "device/LightingSettings.h"
#include "editors/ColorBar.h"
#include "editors/ColorPanel.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <array>
#include <memory>

namespace kavix {

class TSkin;
class TSkinButton;
class TSkinImage;
class TSyncPageHost;

// The synchronize page: one lighting setting (effect, colour, speed, brightness) shown on the
// main window and previewed on the chosen kinds of attached devices together. It edits the
// core's working copy; Apply stores it as the saved copy and in the settings file.
class TSyncPage : public QObject {
    Q_OBJECT
public:
    static constexpr char SKIN_FILE[] = "skin_main_synchronize.ini";
    static constexpr int PREVIEW_DELAY_MS = 100;
    static constexpr int ALL_KINDS = -1;
    static constexpr int KIND_COUNT = 8;
    static const std::array<const char*, KIND_COUNT> DEVICE_ICONS; // by kind bit
    static const std::array<const char*, 3> CHANNEL_BARS;          // red, green, blue
    static const std::array<const char*, 3> CHANNEL_EDITS;

    explicit TSyncPage(TSyncPageHost& host, QObject* parent = nullptr);
    ~TSyncPage() override;

    // Loads the page's skin at the page position, makes its value controls, its edits, colour
    // field and bar, and styles it. False when the skin or a control cannot be made.
    bool Build();

    // Opens the page on the saved setting, with the current device's kind added, and starts
    // previewing.
    void OpenSyncPage();
    // Gives every device its own lighting back (another tab shown, the window hidden).
    void EndLightingPreview();
    // Sends the working setting to the devices of one kind (ALL_KINDS: every kind) that take
    // part, and their own lighting to the others.
    void SendLightingPreview(int kind);
    // Device icons from the kinds present (mask) and the working setting's kinds.
    void RefreshDeviceIcons(uint32_t mask, bool preview);
    // OK and Apply: saves the working setting and makes the chosen devices keep it.
    // False when the lighting file could not be saved.
    bool ApplyLighting();
    // RESET DEFAULT: the factory setting is saved and the page opened again from it.
    void ResetLighting();
    // The page's captions and the effect name in the current language.
    void ApplyTexts();

    bool IsActive() const { return syncActive; }
    TSkin* Skin() const { return skin.get(); }
    TColorPanel* Panel() const { return panel; }
    TColorBar* Bar() const { return bar; }
    QLineEdit* ChannelEdit(int channel) const { return edits[static_cast<size_t>(channel)]; }
    QTimer& PreviewTimer() { return previewTimer; }

private:
    void SetDeviceNames(); // the device tiles' captions in the current language
    TLightingSetting& Working();
    void Style();
    void OnElement(TSkinButton& button);
    void RefreshEffectControls(bool preview);
    void RefreshColorControls(bool preview, bool movePanel);
    void OnChannelEdit(int channel);
    void OnPickerMoved(const QColor& color);
    void OnPreviewTick();
    uint32_t AvailableKinds() const;

    TSyncPageHost& host;
    QPointer<TSkinImage> image; // the page's picture on the form
    std::unique_ptr<TSkin> skin;
    QPointer<TColorPanel> panel;
    QPointer<TColorBar> bar;
    std::array<QPointer<QLineEdit>, 3> edits;
    QTimer previewTimer;
    bool syncActive = false;
    bool settingEdits = false; // the page itself is writing the channel edits
};

} // namespace kavix
