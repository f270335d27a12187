#pragma once

#include <QObject>
#include <functional>

namespace kavix {

// Recording's view of the user's keys and mouse buttons: an application-wide event filter, so
// it needs no privileges and sees only what reaches this program, on X11 and Wayland alike.
// Key events are handed on as the keyboard hook reports them (virtual-key code, set-1 scan
// code, hook flags, time stamp); a key without a platform scan code is not handed on.
class TRecordingFilter : public QObject {
    Q_OBJECT
public:
    using TKeyHandler =
        std::function<bool(uint32_t virtualKey, uint32_t scanCode, uint32_t flags, uint32_t time)>;
    // The receiving widget is the one under the cursor.
    using TMouseHandler =
        std::function<bool(uint16_t buttonBit, bool down, uint32_t time, QObject* receiver)>;

    explicit TRecordingFilter(QObject* parent = nullptr);
    ~TRecordingFilter() override;

    // The filter is installed while either part is on.
    void SetKeyboard(bool on);
    void SetMouse(bool on);
    bool Keyboard() const { return keyboard; }
    bool Mouse() const { return mouse; }

    TKeyHandler onKey;
    TMouseHandler onMouse;
    // The application became active (true) or lost activation (false).
    std::function<void(bool)> onActivation;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();

    bool keyboard = false;
    bool mouse = false;
    bool installed = false;
};

} // namespace kavix
