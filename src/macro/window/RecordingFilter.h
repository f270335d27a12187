#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

namespace kavix {

// Recording's view of the user's keys and mouse buttons: an application-wide event filter, so
// it needs no privileges and sees only what reaches this program, on X11 and Wayland alike.
// Key events are handed on as the keyboard hook reports them (virtual-key code, set-1 scan
// code, hook flags, time stamp); a key without a platform scan code is not handed on.
// Qt hands each key and button event to the filter twice, for the top-level window and then
// for the widget it goes to: only the widget's delivery counts. A held key is one press and one
// release: the release and press pairs the X server sends while it auto-repeats a key carry one
// time stamp, so a release waits for the next event (or a moment) before it is handed on, and a
// press of the same key at the same time drops both.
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
    // Hands the held-back release on, if any.
    void FlushRelease();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TKey {
        uint32_t virtualKey = 0;
        uint32_t scanCode = 0;
        uint32_t flags = 0;
        uint32_t time = 0;
        uint32_t native = 0;
    };
    void Update();
    bool HandKeyOn(const TKey& key);

    bool keyboard = false;
    bool mouse = false;
    bool installed = false;
    std::optional<TKey> heldRelease;
    // What the last handed-on press of a key answered: its repeats are swallowed alike.
    bool lastSwallowed = false;
    QTimer releaseTimer;
};

} // namespace kavix
