#pragma once

#include "editors/ColorBar.h"
#include "editors/ColorChoiceRecord.h"
#include "editors/ColorPanel.h"
#include "editors/CustomColors.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace kavix {

class TClassDevice;
class TColorChoiceHost;
class TSkin;
class TSkinButton;
class TSkinImage;

// The answers of the colour choice window.
constexpr int COLOR_CHOICE_CONFIRMED = 1;
constexpr int COLOR_CHOICE_CANCELLED = 2;

// The modal colour choice window: standard colours from the skin's palette, nine user colours,
// a colour field with its bar, channel bars with typed values and a hexadecimal text. Every
// control shows the one current colour; changing one updates the others.
class TColorChoice : public QWidget {
    Q_OBJECT
public:
    static constexpr char SKIN_FILE[] = "skin_color_choice.ini";
    static constexpr int PREVIEW_DELAY_MS = 100;
    static constexpr int PALETTE_CELLS = 29;
    static const std::array<const char*, 3> CHANNEL_BARS; // red, green, blue
    static const std::array<const char*, 3> CHANNEL_EDITS;

    explicit TColorChoice(TColorChoiceHost& host, QWidget* parent = nullptr);
    ~TColorChoice() override;

    // Shows the window for the device with the request's colour and the user colours of the
    // file, and waits for the user. On confirm the user colours are written to the file and
    // the record gets the chosen colour back. COLOR_CHOICE_CANCELLED for anything else,
    // including a skin that does not load; then neither the record nor the file changes.
    int ShowColourChoice(TClassDevice* device, const QString& skinFile, TColorChoiceRecord& record,
                         const QString& customColorFile);
    // Ends a running window as cancelled.
    void Dismiss();
    // The window whose loop is running and has not been answered yet, if any.
    static TColorChoice* Running();

    // Called 100 ms after the colour last changed, with the device and the request holding the
    // current colour. The device classes have no live colour preview, so nothing is set.
    std::function<void(TClassDevice*, const TColorChoiceRecord&)> previewColour;

    TSkin* Skin() const { return skin.get(); }
    TColorPanel* Panel() const { return panel; }
    TColorBar* Bar() const { return bar; }
    QLineEdit* ChannelEdit(int channel) const { return edits[static_cast<size_t>(channel)]; }
    QLineEdit* HexEdit() const { return hexEdit; }
    uint32_t Color() const { return color; }
    const TCustomColors& UserColors() const { return userColors; }
    int SelectedSlot() const { return selectedSlot; }
    QTimer& TimerLightSync() { return timerLightSync; }
    // The standard colour of a palette cell, read from the skin's picture.
    uint32_t CellColor(int cell) const { return cellColors[static_cast<size_t>(cell)]; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape cancels, Enter confirms (OK is the default button).
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The control a colour change comes from: it keeps what the user is doing with it.
    enum class TSource { Other, Bar, Edit, Hex, Field };

    bool Build(const QString& skinFile);
    void Style();
    QLineEdit* MakeEdit(int maxLength);
    void ReadCellColors();
    void OnElement(TSkinButton& button);
    void OnUserSwatch(int slot);
    void OnAppendToUser();
    void OnChannelTyped(int channel);
    void OnHexTyped();
    void OnPickerMoved(const QColor& picked);
    void OnPreviewTick();
    void ChangeColor(uint32_t newColor, TSource source, int channel = -1);
    void ShowColor(TSource source, int channel);
    void ShowUserColors();
    void ShowPaletteEnabled();
    int AppendSlot() const;
    void End(int answer);

    TColorChoiceHost& host;
    QPointer<TSkinImage> image;
    std::unique_ptr<TSkin> skin;
    QPointer<TColorPanel> panel;
    QPointer<TColorBar> bar;
    std::array<QPointer<QLineEdit>, 3> edits;
    QPointer<QLineEdit> hexEdit;
    QTimer timerLightSync;

    TClassDevice* device = nullptr;
    TColorChoiceRecord request;
    TCustomColors userColors{};
    std::array<uint32_t, PALETTE_CELLS> cellColors{};
    uint32_t color = 0;
    int selectedSlot = -1;
    bool running = false;
    int result = COLOR_CHOICE_CANCELLED;
};

} // namespace kavix
