#pragma once

namespace kavix {

// What a device class asks of the program that shows it: the window is busy while a device
// write runs (the wait cursor shows and the window takes no clicks, so nothing can start a
// second write meanwhile), and whether the main window is shown. The shell implements it;
// without one a class runs as kavixctl does, with no window.
class TDeviceHost {
public:
    virtual ~TDeviceHost() = default;
    // They nest; only the outermost pair acts.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
    // A class that keeps the keyboard's view of another profile only while the user looks at
    // it asks here.
    virtual bool MainWindowVisible() const { return true; }
};

// The pages shown for a class, told when a change from outside (a status report, a write, a
// reset) touched what they draw. `parts` is the model's mask of page parts.
class TDeviceView {
public:
    virtual ~TDeviceView() = default;
    virtual void Changed(unsigned parts) = 0;
};

} // namespace kavix
