#pragma once

#include <string>
#include <sys/types.h>

namespace kavix::test {

// An Xvfb server of the test's own on a display number the server picks itself, stopped at
// the end. Display() is empty when Xvfb is not installed or did not start.
class TXvfbServer {
public:
    TXvfbServer();
    ~TXvfbServer();
    TXvfbServer(const TXvfbServer&) = delete;
    TXvfbServer& operator=(const TXvfbServer&) = delete;

    const std::string& Display() const { return display; }

private:
    pid_t pid = -1;
    std::string display;
};

} // namespace kavix::test
