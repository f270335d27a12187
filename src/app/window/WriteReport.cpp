#include "app/window/WriteReport.h"

#include "device/ClassDevice.h"
#include "device/ProfileFiles.h"

namespace kavix {
namespace {

const TProfileFiles* FilesOf(const TClassDevice* device) {
    return dynamic_cast<const TProfileFiles*>(device);
}

} // namespace

TWriteReport::TWriteReport(const std::vector<std::unique_ptr<TClassDevice>>& classes) {
    for (const auto& c : classes) {
        const TProfileFiles* files = FilesOf(c.get());
        if (files != nullptr) {
            marks.push_back(
                {c.get(), c->IsPresent(), files->SaveFailures(), files->DeviceWriteFailures()});
        }
    }
}

bool TWriteReport::FilesFailed() const {
    for (const TMark& m : marks) {
        if (FilesOf(m.device)->SaveFailures() != m.saveFailures) {
            return true;
        }
    }
    return false;
}

bool TWriteReport::DeviceFailed() const {
    for (const TMark& m : marks) {
        if (m.present && FilesOf(m.device)->DeviceWriteFailures() != m.deviceWriteFailures) {
            return true;
        }
    }
    return false;
}

} // namespace kavix
