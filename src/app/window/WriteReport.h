#pragma once

#include <memory>
#include <vector>

namespace kavix {

class TClassDevice;

// What the window's OK and APPLY learn of the classes' writes: marked before the writes,
// asked after them. A device counts only when it was there at the mark (an absent device is
// not written, and that is no failure); a file that could not be saved counts for every class.
class TWriteReport {
public:
    explicit TWriteReport(const std::vector<std::unique_ptr<TClassDevice>>& classes);

    // Since the mark: a model file could not be saved, a device did not take its write.
    bool FilesFailed() const;
    bool DeviceFailed() const;

private:
    struct TMark {
        const TClassDevice* device;
        bool present;
        int saveFailures;
        int deviceWriteFailures;
    };
    std::vector<TMark> marks;
};

} // namespace kavix
