#pragma once

#include "skin/SkinButton.h"
#include "skin/SkinHost.h"
#include "skin/SkinSurface.h"

#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace kavix {

class TSkin;

// The element callback of a skin: called with the skin and the element that was clicked or
// whose value changed. It must not free the skin it is called from.
using TSkinButtonEvent = std::function<void(TSkin&, TSkinButton&)>;

// Everything SetCaptionStyle can set at once.
struct TSkinCaptionStyle {
    QString caption;
    int32_t alignment = -1;
    TSkinFont fonts[4];
    bool wordWrap = false;
    bool disable = false;           // can only clear Enabled
    bool hitFollowsCaption = false; // check-box style hit area
    TSkinRect textRect;             // replaces the text rectangle when not empty
};

// A skinned window: the pictures and elements of one description file, drawn into a work image
// that the host shows, driven by the host's mouse events.
// The element whose caption is the window's title.
inline const QString kSkinTitleElement = QStringLiteral("Caption Title");

class TSkin {
public:
    // Whether Load would find folder + file and its Normal picture (the picture is not read):
    // for windows that are built later but should be there from the start.
    static bool CanLoad(const QString& folder, const QString& file);
    // Loads folder + file (the folder ends with a separator). Nothing when the description or
    // its Normal picture cannot be read.
    static std::unique_ptr<TSkin> Load(const QString& folder, const QString& file,
                                       std::unique_ptr<TSkinHost> host, TSkinButtonEvent callback,
                                       int32_t left, int32_t top);
    ~TSkin();
    TSkin(const TSkin&) = delete;
    TSkin& operator=(const TSkin&) = delete;

    // --- Window ---
    int PlaceWindow(int32_t left, int32_t top, int32_t right, int32_t bottom, bool centre,
                    TSkinColor maskColor);
    void UpdateImage(bool force);
    void RedrawAll();
    void ResetMouse();
    void BringToFront();
    void SetFont(const QString& name, int charset, bool redraw);
    void SetDragEnabled(bool on);
    void MouseUpdate(int32_t x, int32_t y, bool buttonDown, bool active);
    // A press the window system reported: it starts a new click, also when it follows the last
    // click on the same spot without a move or a state update between.
    void MousePressed(int32_t x, int32_t y, bool active);
    bool AnyButtonActive() const;

    // --- Elements by name; a name that is not found does nothing ---
    TSkinButton* FindButton(const QString& name) const;
    QString GetCaption(const QString& name) const;
    void SetCaption(const QString& name, const QString& text);
    void SetCaptionStyle(TSkinButton* button, const TSkinCaptionStyle& style);
    void SetCaptionStyle(const QString& name, const TSkinCaptionStyle& style);
    // One font for all four states.
    void SetCaptionStyle(const QString& name, const QString& caption, int32_t alignment,
                         int32_t size, TSkinColor color, uint8_t style, bool wordWrap = false,
                         bool disable = false);
    // Normal, hover and pressed colours (disabled as normal) with one size and style.
    void SetCaptionStyle(const QString& name, const QString& caption, int32_t alignment,
                         int32_t size, uint8_t style, TSkinColor normal, TSkinColor hover,
                         TSkinColor pressed, bool wordWrap = false, bool disable = false);
    void SetEnabled(const QString& name, bool on);
    void SetEnabled(const QStringList& names, bool on);
    void SetVisible(const QString& name, bool on);
    void SetVisible(const QStringList& names, bool on);
    void SetDrawHidden(const QString& name, bool on);
    // Captions drawn in the disabled grey (on) or in their own colours.
    void SetDimmed(const QStringList& names, bool on);
    bool GetDown(const QString& name) const;
    void SetDown(const QString& name, bool on);
    void SetDown(const QStringList& names, bool on);
    void SetCheckGroup(const QString& name, int32_t group);
    void SetCheckGroup(const QStringList& names, int32_t group);
    void SetColorSwatch(const QString& name, bool tintWhite);
    void SetColor(const QString& name, TSkinColor color, int32_t intensity, bool publish);
    void SetRainbow(const QString& name, bool on);
    void SetTextColor(const QString& name, TSkinColor color, bool redraw);
    void SetHint(const QString& name, const QString& text, bool show, bool useCaption);
    void LinkButtons(const QString& a, const QString& b, bool bVisible, bool extendHit);
    void MakeSpin(const QString& name, int32_t min, int32_t max, int32_t value, bool showNumber,
                  const QString& caption);
    void SetSpinValue(const QString& name, int32_t value, const QString& caption);
    void MakeTrackBar(const QString& name, int32_t min, int32_t max, int32_t position, bool reverse,
                      bool hasThumb = true, bool secondArrow = false, const TSkinRect& extra = {});
    void SetTrackPosition(const QString& name, int32_t position);
    void MakeProgress(const QString& name, int32_t min, int32_t max, int32_t value,
                      int32_t threshold, bool showPercent, bool reverse);
    void SetProgressRange(const QString& name, int32_t min, int32_t max, int32_t value);
    void SetProgressValue(const QString& name, int32_t value);
    void LoadButtonImages(const QString& name, const QString& folder, const QString& normal,
                          const QString& over, const QString& down, const QString& disabled,
                          bool keepPosition);
    // The element shows its own pictures at rect in its states; over the hover and pressed
    // ones, the caption of the element overCaption (which is hidden itself) is drawn.
    void SetButtonPictures(const QString& name, const QString& folder, const QString& normal,
                           const QString& over, const QString& down, const TSkinRect& rect,
                           const QString& overCaption = {});
    void Click(const QString& name);
    bool IsButtonActive(const QString& name) const;

    // --- Keyboard (SkinKeys.cpp) ---
    // The elements Tab visits, in order: the order SetFocusOrder gave (names that are not
    // found are left out), else top-left to bottom-right. Hidden, disabled, progress bars
    // and elements without a look of their own (captions, pictures) are left out.
    std::vector<TSkinButton*> FocusOrder() const;
    void SetFocusOrder(const QStringList& names);
    // Whether any element can take the focus.
    bool HasFocusableElements() const { return !FocusOrder().empty(); }
    // Moves the focus to the next or previous element; false (and no focus) when it would
    // leave the last or first one, so the window's next control takes it.
    bool MoveFocus(bool forward);
    // Gives the focus to the first or last element; false when none can take it.
    bool FocusEdge(bool first);
    void ClearFocus();
    TSkinButton* FocusedElement() const;
    // A key for the focused element or the window: Space and Enter click, Escape the cancel
    // element, arrows, Page Up/Down, Home and End move track bars and spin boxes. True when
    // the key was used.
    bool HandleKey(int key, int modifiers);
    // The element Escape clicks; by default the first visible and enabled one of the usual
    // names ("BUTTON_CANCEL", "Cancel", "BUTTON_EXIT", "Exit", "Close").
    void SetCancelElement(const QString& name);
    TSkinButton* CancelElement() const;
    // What a click on the element does (push, check and swatch elements), for the keyboard
    // and assistive technology; false for other kinds.
    bool ActivateElement(TSkinButton& button);
    // Moves a track bar or spin box to a value as the user would (drawn, announced, callback);
    // false for other kinds.
    bool SetElementValue(TSkinButton& button, int32_t value);
    // True while the element callback runs for a key (Space or Enter): a menu it opens then
    // starts with its first entry selected.
    bool ActivatedByKey() const { return keyActivation_; }
    // The index of an element in Elements(), or -1.
    int IndexOf(const TSkinButton* button) const;

    // --- State, for the window code and the tools ---
    const std::vector<std::unique_ptr<TSkinButton>>& Elements() const { return elements_; }
    const TSkinSurface& Surface() const { return surface_; }
    TSkinSurface& Surface() { return surface_; }
    const QString& MaskPath() const { return maskPath_; }
    TSkinHost& Host() { return *host_; }
    bool Dragging() const { return dragging_; }
    bool SuppressDown() const { return suppressDown_; }
    bool LeaveTimerRunning() const { return leaveTimer_.isActive(); }
    // One tick of the leave timer (the timer calls it every 100 ms).
    void OnLeaveTick();
    // Draws one element and publishes the work image.
    void Redraw(TSkinButton& button, bool publish);

private:
    TSkin() = default;
    // The title element's text is the window's title too.
    void TitleFromCaption(const TSkinButton& button);
    void UpdateCursor(const TSkinButton* button);
    void HandleBalloon(const TSkinButton& button);
    bool DispatchClick(TSkinButton& button, int32_t x, int32_t y, bool buttonDown, bool active);
    void ApplyDown(TSkinButton& button, bool on);
    bool IsFocusable(const TSkinButton& button) const;
    void ShowFocus(TSkinButton* button);
    bool StepByKey(TSkinButton& button, int key);

    std::unique_ptr<TSkinHost> host_;
    TSkinButtonEvent callback_;
    TSkinSurface surface_;
    std::vector<std::unique_ptr<TSkinButton>> elements_;
    TSkinButton* capturedElement_ = nullptr;
    QPoint lastCursor_;
    bool dragging_ = false;
    bool dragEnabled_ = true;
    bool suppressDown_ = false;
    bool handCursor_ = false;
    QString maskPath_;
    QTimer leaveTimer_;
    QStringList focusNames_;
    TSkinButton* focused_ = nullptr;
    QString cancelName_;
    bool keyActivation_ = false;
    mutable std::vector<signed char> hasLook_; // per element: -1 not known yet
};

// Index of the first entry equal to the name (case-sensitive), or -1.
int IndexOfName(const QStringList& names, const QString& name);

} // namespace kavix
