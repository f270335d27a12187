#include "hid/hidraw/HidrawNode.h"

#include "hid/hidraw/HidrawDevice.h"

#include <QSocketNotifier>
#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kavix {

namespace {

// The kernel hands out at most this much per report (HID_MAX_BUFFER_SIZE).
constexpr size_t kReadBufferSize = 16384;
// HIDIOCSFEATURE carries the length in the ioctl number's 14-bit size field.
constexpr size_t kMaxFeatureSize = (1u << _IOC_SIZEBITS) - 1;
// Reports taken per wake-up before the event loop gets its turn again.
constexpr int kMaxReportsPerWake = 64;

} // namespace

THidrawNode::THidrawNode(QByteArray devNode, const THidReportDescriptor& descriptor,
                         THidBackendSink* sink, TGoneHandler onGone)
    : devNode(std::move(devNode)), router(descriptor), sink(sink), onGone(std::move(onGone)) {}

THidrawNode::~THidrawNode() {
    CloseNode();
}

void THidrawNode::SetCollections(const std::vector<std::shared_ptr<THidrawDevice>>& devices) {
    collections.assign(devices.begin(), devices.end());
}

bool THidrawNode::Acquire() {
    if (detached) {
        errno = ENODEV;
        return false;
    }
    if (fd < 0) {
        fd = ::open(devNode.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            // A node this user may not open is explained once by whoever looks for it; a class
            // tries again at every device change.
            if (error != EACCES && error != EPERM) {
                qWarning("Cannot open %s: %s", devNode.constData(), std::strerror(error));
            }
            errno = error;
            return false;
        }
        if (readNotifier) {
            // Only a leftover from an earlier opening; while its own signal runs it must
            // outlive it.
            if (reading) {
                readNotifier.release()->deleteLater();
            } else {
                readNotifier.reset();
            }
        }
        readBuffer.resize(kReadBufferSize);
        readNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(readNotifier.get(), &QSocketNotifier::activated, readNotifier.get(),
                         [this] { ReadReports(); });
    }
    ++users;
    return true;
}

void THidrawNode::Release() {
    if (users > 0 && --users == 0) {
        CloseNode();
    }
}

void THidrawNode::Detach() {
    detached = true;
    users = 0;
    CloseNode();
    sink = nullptr;
    onGone = nullptr;
}

void THidrawNode::CloseNode() {
    if (readNotifier) {
        readNotifier->setEnabled(false);
    }
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

bool THidrawNode::Write(THidDevice* from, const uint8_t* buffer, size_t toWrite, size_t& written) {
    written = 0;
    if (fd < 0 || buffer == nullptr || toWrite == 0) {
        return false;
    }
    if (sink) {
        sink->Transfer(from, 'o', buffer, toWrite);
    }
    ssize_t n;
    do {
        n = ::write(fd, buffer, toWrite);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return false;
    }
    written = static_cast<size_t>(n);
    return written == toWrite;
}

bool THidrawNode::SetFeature(THidDevice* from, const uint8_t* buffer, size_t size) {
    if (fd < 0 || buffer == nullptr || size == 0 || size > kMaxFeatureSize) {
        return false;
    }
    if (sink) {
        sink->Transfer(from, 'f', buffer, size);
    }
    int result;
    do {
        result = ::ioctl(fd, HIDIOCSFEATURE(size), const_cast<uint8_t*>(buffer));
    } while (result < 0 && errno == EINTR);
    return result >= 0;
}

void THidrawNode::ReadReports() {
    // The receiver of a report may drop every other reference to this node.
    const std::shared_ptr<THidrawNode> keepAlive = weak_from_this().lock();
    const bool outerReading = reading;
    reading = true;
    for (int i = 0; i < kMaxReportsPerWake && fd >= 0; ++i) {
        const ssize_t n = ::read(fd, readBuffer.data(), readBuffer.size());
        if (n > 0) {
            Route(readBuffer.data(), static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        if (n < 0 && (errno == ENODEV || errno == EIO)) {
            ReportGone();
            break;
        }
        // Anything else would repeat on every wake-up: stop listening until the next opening.
        qWarning("Reading %s failed: %s", devNode.constData(),
                 n < 0 ? std::strerror(errno) : "end of file");
        if (readNotifier) {
            readNotifier->setEnabled(false);
        }
        break;
    }
    reading = outerReading;
}

void THidrawNode::Route(const uint8_t* report, size_t size) {
    for (const int16_t index : router.CollectionsOf(report, size)) {
        if (sink == nullptr || static_cast<size_t>(index) >= collections.size()) {
            return;
        }
        // The receiver may check the collection in and drop it; it stays alive for this
        // report.
        const std::shared_ptr<THidrawDevice> device = collections[index].lock();
        if (device && device->IsCheckedOut()) {
            sink->InputReport(device.get(), report, size);
        }
    }
}

void THidrawNode::ReportGone() {
    // The handler detaches this node, which clears onGone: call a copy.
    const TGoneHandler handler = onGone;
    if (handler) {
        handler(this);
    } else {
        Detach();
    }
}

} // namespace kavix
