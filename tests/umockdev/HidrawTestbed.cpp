/*
 * Builds fake USB HID devices in a umockdev test bed and answers for their hidraw nodes in place
 * of the kernel. THidrawTestbed::Add lays out the sysfs chain and makes a TFakeHidrawNode, whose
 * FIFO lies at the node's path under the test bed's root and whose handler answers ioctls, reads
 * and writes. Queued reports and errors wait in a list with one FIFO byte for each, so poll() and
 * the list agree. The handlers and the test share that state under the node's lock. Adding or
 * silently removing a device sends no event; the test sends those itself.
 */
#include "umockdev/HidrawTestbed.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/hidraw.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <umockdev.h>
#include <unistd.h>

namespace kavix::test {

namespace {

// Used only in the "dev" attribute, which reads "241:2" for minor 2.
constexpr int kHidrawMajor = 241;

// Pads to four digits, so 0x0105 becomes "0105"; a wider value is not cut.
std::string Hex4(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// HID_ID writes its ids with eight digits: 0x3A2B becomes "00003A2B".
std::string Hex8(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// Takes the pointer-sized ioctl argument as a buffer of len bytes in the client.
UMockdevIoctlData* ResolveArgument(UMockdevIoctlClient* client, size_t len) {
    GError* error = nullptr;
    // The argument itself holds only the client's pointer, at offset 0. Resolving follows it and
    // gives a local buffer for the memory it points to.
    UMockdevIoctlData* data =
        umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, len, &error);
    // A pointer that cannot be followed gives null, which the callers answer with EFAULT, as the
    // kernel does.
    if (error) {
        g_error_free(error);
        return nullptr;
    }
    return data;
}

} // namespace

// ---- TFakeHidrawNode ------------------------------------------------------------------------

TFakeHidrawNode::TFakeHidrawNode(const TFakeHidDevice& fake, std::string devNode, std::string fifo)
    : fake(fake), devNode(std::move(devNode)), fifoPath(std::move(fifo)) {
    // mkfifo neither makes missing folders nor replaces a file, so the folder must exist and the
    // name must be unused.
    if (::mkfifo(fifoPath.c_str(), 0666) != 0) {
        throw std::runtime_error("mkfifo " + fifoPath + ": " + std::strerror(errno));
    }
    // The test's own end, opened by its real path: umockdev does not divert it.
    fifoFd = ::open(fifoPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    // Open in both directions, this end always counts as a writer, so the program's poll() sees no
    // hang-up while no report waits.
    if (fifoFd < 0) {
        throw std::runtime_error("open " + fifoPath + ": " + std::strerror(errno));
    }
    handler = umockdev_ioctl_base_new();
    // The handlers get a bare pointer to this object, so it must stay at one address until the
    // destructor disconnects them.
    g_signal_connect(handler, "handle-ioctl", G_CALLBACK(&TFakeHidrawNode::OnIoctl), this);
    g_signal_connect(handler, "handle-read", G_CALLBACK(&TFakeHidrawNode::OnRead), this);
    g_signal_connect(handler, "handle-write", G_CALLBACK(&TFakeHidrawNode::OnWrite), this);
    g_signal_connect(handler, "client-connected", G_CALLBACK(&TFakeHidrawNode::OnConnected), this);
}

// A running total that closing does not lower: open, close and open again gives 2 here, while
// OpenCount gives 1.
void TFakeHidrawNode::OnConnected(UMockdevIoctlBase*, UMockdevIoctlClient*, void* self) {
    ++static_cast<TFakeHidrawNode*>(self)->openings;
}

TFakeHidrawNode::~TFakeHidrawNode() {
    // Dropping our reference need not destroy the handler, so the callbacks are cut first, or one
    // could still run on a dead node. Matching by data removes all four in one call.
    g_signal_handlers_disconnect_by_data(handler, this);
    g_object_unref(handler);
    if (fifoFd >= 0) {
        ::close(fifoFd);
    }
}

// The bytes reach the reader unpadded, with the report id first if the device numbers its reports.
void TFakeHidrawNode::QueueInputReport(const TBytes& report) {
    PushRead({report, 0});
}

// The error takes its turn in the queue, after reports queued earlier. It must not be 0, which
// OnRead would take for an empty report.
void TFakeHidrawNode::QueueReadError(int error) {
    PushRead({{}, error});
}

void TFakeHidrawNode::PushRead(TReadItem item) {
    std::lock_guard guard(lock);
    pendingReads.push_back(std::move(item));
    // Under the lock, so that the read handler never sees a report without its byte.
    const uint8_t token = 1;
    // Only the byte's presence counts, not its value: three queued items leave three bytes, and
    // OnRead removes one with each item.
    if (::write(fifoFd, &token, 1) != 1) {
        std::fprintf(stderr, "cannot signal %s: %s\n", devNode.c_str(), std::strerror(errno));
    }
}

// Holds for every later write until set again. A result of 32 makes a 64-byte write come back
// short, -1 fails it with the given error, and -2 accepts the full length.
void TFakeHidrawNode::SetWriteResult(long result, int error) {
    std::lock_guard guard(lock);
    writeResult = result;
    writeError = error;
}

// Refuses every feature report until it is set back to 0.
void TFakeHidrawNode::SetFeatureError(int error) {
    std::lock_guard guard(lock);
    featureError = error;
}

// Returns a copy taken under the lock, so a list already fetched does not grow with later writes.
std::vector<TBytes> TFakeHidrawNode::Writes() const {
    std::lock_guard guard(lock);
    return writes;
}

// Holds accepted reports only, since OnIoctl does not record one it refuses.
std::vector<TBytes> TFakeHidrawNode::Features() const {
    std::lock_guard guard(lock);
    return features;
}

int TFakeHidrawNode::OpenCount() const {
    // umockdev tells when a client connects but not when it leaves, so look at this process's
    // descriptors instead: every opening of the node is one onto the FIFO.
    int count = 0;
    const std::filesystem::path self = "/proc/self/fd";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(self, error)) {
        const std::string name = entry.path().filename().string();
        // The test's own end leads to the same FIFO and must not count as an opening by the
        // program.
        if (name == std::to_string(fifoFd)) {
            continue;
        }
        // A descriptor may close while the list is walked. The failed read then gives an empty
        // path, which does not match, instead of throwing.
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry.path(), linkError) == fifoPath) {
            ++count;
        }
    }
    return count;
}

// Counts queued errors too. Zero means the handler has taken each item, not that the program has
// already dealt with it.
size_t TFakeHidrawNode::PendingReads() const {
    std::lock_guard guard(lock);
    return pendingReads.size();
}

// Each path completes the request exactly once and returns TRUE to mark it handled; without the
// completion the client would wait on.
int TFakeHidrawNode::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
    auto* node = static_cast<TFakeHidrawNode*>(self);
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    // HIDIOCGRAWNAME and HIDIOCSFEATURE carry the buffer length inside the request number. It is
    // taken out here and put back into the macros below to compare: a 5-byte feature report
    // arrives as HIDIOCSFEATURE(5).
    const unsigned long size = _IOC_SIZE(request);

    if (request == HIDIOCGRAWINFO && node->fake.answersRawInfo) {
        UMockdevIoctlData* data = ResolveArgument(client, sizeof(hidraw_devinfo));
        if (data == nullptr) {
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return TRUE;
        }
        auto* info = reinterpret_cast<hidraw_devinfo*>(data->data);
        info->bustype = 3; // BUS_USB
        // The struct's id fields are signed 16-bit, so an id from 0x8000 up turns negative, 0x9000
        // into -28672, and the reader has to cast it back.
        info->vendor = static_cast<int16_t>(node->fake.vendorId);
        info->product = static_cast<int16_t>(node->fake.productId);
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
    if (request == HIDIOCGRAWNAME(size) && !node->fake.kernelName.empty()) {
        UMockdevIoctlData* data = ResolveArgument(client, size);
        if (data == nullptr) {
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return TRUE;
        }
        // The closing zero is counted if it fits: "Mouse" gives 6 bytes in a large buffer, but 4
        // bytes without a zero in a buffer of 4.
        const size_t len = std::min<size_t>(node->fake.kernelName.size() + 1, size);
        std::memcpy(data->data, node->fake.kernelName.c_str(), len);
        umockdev_ioctl_client_complete(client, static_cast<long>(len), 0);
        return TRUE;
    }
    if (request == HIDIOCSFEATURE(size)) {
        UMockdevIoctlData* data = ResolveArgument(client, size);
        if (data == nullptr) {
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return TRUE;
        }
        std::lock_guard guard(node->lock);
        if (node->featureError != 0) {
            umockdev_ioctl_client_complete(client, -1, node->featureError);
        } else {
            // The recorded bytes include the leading report id, and the answer is the full length,
            // as hidraw gives on success.
            node->features.emplace_back(data->data, data->data + size);
            umockdev_ioctl_client_complete(client, static_cast<long>(size), 0);
        }
        return TRUE;
    }
    // Everything else is what a node without that feature answers.
    umockdev_ioctl_client_complete(client, -1, EINVAL);
    return TRUE;
}

int TFakeHidrawNode::OnRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
    auto* node = static_cast<TFakeHidrawNode*>(self);
    // Held while both the item and its byte are taken, so that the list and the FIFO stay in step.
    std::lock_guard guard(node->lock);
    if (node->pendingReads.empty()) {
        // What a non-blocking node answers when no report waits.
        umockdev_ioctl_client_complete(client, -1, EAGAIN);
        return TRUE;
    }
    TReadItem item = std::move(node->pendingReads.front());
    node->pendingReads.pop_front();
    uint8_t token;
    // The program's read is answered by this handler and takes nothing from the FIFO, so the byte
    // is removed here; left in, it would keep poll() reporting a readable node. The descriptor is
    // non-blocking, so an empty FIFO cannot hang the handler under the lock.
    if (::read(node->fifoFd, &token, 1) != 1) {
        std::fprintf(stderr, "lost the signal byte of %s\n", node->devNode.c_str());
    }
    // The item has already left the queue, so an error is delivered once and the next read goes on
    // to what follows.
    if (item.error != 0) {
        umockdev_ioctl_client_complete(client, -1, item.error);
        return TRUE;
    }
    // Like hidraw: one report per read, cut to the reader's buffer.
    UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
    // A 64-byte report read into 5 bytes gives 5, and the rest is lost with the item.
    const size_t len = std::min<size_t>(item.report.size(), static_cast<size_t>(buffer->data_len));
    std::memcpy(buffer->data, item.report.data(), len);
    umockdev_ioctl_client_complete(client, static_cast<long>(len), 0);
    return TRUE;
}

int TFakeHidrawNode::OnWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
    auto* node = static_cast<TFakeHidrawNode*>(self);
    UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
    std::lock_guard guard(node->lock);
    // Recorded before the result is chosen, so a write that is refused or cut short still appears
    // in Writes, at full length.
    node->writes.emplace_back(buffer->data, buffer->data + buffer->data_len);
    // -2 can stand for "accept everything" because write() itself returns only -1 or a count.
    if (node->writeResult == -2) {
        umockdev_ioctl_client_complete(client, buffer->data_len, 0);
    } else {
        umockdev_ioctl_client_complete(client, node->writeResult, node->writeError);
    }
    return TRUE;
}

// ---- THidrawTestbed -------------------------------------------------------------------------

THidrawTestbed::THidrawTestbed() : testbed(umockdev_testbed_new()) {
    // The returned string belongs to the caller, so it is copied and freed.
    gchar* root = umockdev_testbed_get_root_dir(testbed);
    rootDir = root;
    g_free(root);
}

THidrawTestbed::~THidrawTestbed() {
    // Detached first, so that umockdev stops passing requests to the handlers before the nodes go;
    // the test bed itself goes last.
    for (const auto& node : nodes) {
        umockdev_testbed_detach_ioctl(testbed, node->devNode.c_str(), nullptr);
    }
    nodes.clear();
    g_object_unref(testbed);
}

// Builds the chain from the top down, USB device, interface, HID device, hidraw node, because each
// step needs its parent's path. The returned reference stays valid as more devices are added,
// since the list holds pointers.
TFakeHidrawNode& THidrawTestbed::Add(const TFakeHidDevice& fake) {
    // Not given back on removal, so a device added after an unplug gets a new node name.
    const int minor = nextMinor++;
    const std::string name = "hidraw" + std::to_string(minor);
    const std::string devNode = "/dev/" + name;
    const std::string bus = std::to_string(fake.busNumber);
    // Bus 3 with port path "4.2" gives "usb3/3-4.2".
    const std::string usbName = "usb" + bus + "/" + bus + "-" + fake.portPath;

    // These lists hold names and values in turn, closed by a null. They only borrow the
    // characters, so the strings need names of their own that live until the call.
    std::vector<const char*> usbAttributes = {"busnum", bus.c_str(), "devpath",
                                              fake.portPath.c_str()};
    const std::string bcd = Hex4(fake.bcdDevice);
    const std::string vendor = Hex4(fake.vendorId);
    const std::string product = Hex4(fake.productId);
    usbAttributes.insert(usbAttributes.end(), {"bcdDevice", bcd.c_str(), "idVendor", vendor.c_str(),
                                               "idProduct", product.c_str()});
    // An empty name leaves the attribute out altogether, which is how a test gets a device without
    // one.
    if (!fake.usbProduct.empty()) {
        usbAttributes.insert(usbAttributes.end(), {"product", fake.usbProduct.c_str()});
    }
    if (!fake.usbManufacturer.empty()) {
        usbAttributes.insert(usbAttributes.end(), {"manufacturer", fake.usbManufacturer.c_str()});
    }
    usbAttributes.push_back(nullptr);
    const char* usbProperties[] = {"DEVTYPE", "usb_device", nullptr};
    gchar* usbPath = umockdev_testbed_add_devicev(testbed, "usb", usbName.c_str(), nullptr,
                                                  const_cast<gchar**>(usbAttributes.data()),
                                                  const_cast<gchar**>(usbProperties));

    const std::string interfaceName = bus + "-" + fake.portPath + ":1.0";
    const char* noAttributes[] = {nullptr};
    const char* interfaceProperties[] = {"DEVTYPE", "usb_interface", nullptr};
    gchar* interfacePath = umockdev_testbed_add_devicev(testbed, "usb", interfaceName.c_str(),
                                                        usbPath, const_cast<gchar**>(noAttributes),
                                                        const_cast<gchar**>(interfaceProperties));

    // The minor serves as the instance number, as in "0003:3A2B:1001.0002", and keeps two devices
    // with equal ids apart.
    const std::string hidName = "0003:" + vendor + ":" + product + "." + Hex4(minor);
    // An override changes only the HID_ID property; the USB attributes and the folder name keep
    // the ids from vendorId and productId, so a test can tell which source was read.
    const std::string hidId = fake.hidId.empty()
                                  ? "0003:" + Hex8(fake.vendorId) + ":" + Hex8(fake.productId)
                                  : fake.hidId;
    std::vector<const char*> hidProperties;
    if (fake.withHidId) {
        hidProperties.insert(hidProperties.end(), {"HID_ID", hidId.c_str()});
    }
    if (!fake.kernelName.empty()) {
        hidProperties.insert(hidProperties.end(), {"HID_NAME", fake.kernelName.c_str()});
    }
    hidProperties.push_back(nullptr);
    gchar* hidPath = umockdev_testbed_add_devicev(testbed, "hid", hidName.c_str(), interfacePath,
                                                  const_cast<gchar**>(noAttributes),
                                                  const_cast<gchar**>(hidProperties.data()));
    // An empty descriptor makes no file at all. The binary call takes a length, since descriptors
    // may contain zero bytes that would end a text value.
    if (!fake.descriptor.empty()) {
        umockdev_testbed_set_attribute_binary(testbed, hidPath, "report_descriptor",
                                              const_cast<guint8*>(fake.descriptor.data()),
                                              static_cast<gint>(fake.descriptor.size()));
    }

    // The input device hangs below the HID device, beside the hidraw node. Nothing is placed under
    // it, so its path is freed at once.
    if (!fake.pointerName.empty()) {
        const std::string inputName = "input" + std::to_string(minor);
        const char* inputAttributes[] = {"name", fake.pointerName.c_str(), nullptr};
        const char* inputProperties[] = {"ID_INPUT", "1", "ID_INPUT_MOUSE", "1", nullptr};
        g_free(umockdev_testbed_add_devicev(testbed, "input", inputName.c_str(), hidPath,
                                            const_cast<gchar**>(inputAttributes),
                                            const_cast<gchar**>(inputProperties)));
    }

    const std::string majorMinor = std::to_string(kHidrawMajor) + ":" + std::to_string(minor);
    const char* rawAttributes[] = {"dev", majorMinor.c_str(), nullptr};
    const char* rawProperties[] = {"DEVNAME", devNode.c_str(), nullptr};
    gchar* rawPath = umockdev_testbed_add_devicev(testbed, "hidraw", name.c_str(), hidPath,
                                                  const_cast<gchar**>(rawAttributes),
                                                  const_cast<gchar**>(rawProperties));

    // The program opens the plain /dev name, and umockdev leads it to the same name under the root
    // folder, where this FIFO lies.
    auto node = std::make_unique<TFakeHidrawNode>(fake, devNode, rootDir + devNode);
    node->sysPath = rawPath;
    node->usbPath = usbPath;
    GError* error = nullptr;
    if (!umockdev_testbed_attach_ioctl(testbed, devNode.c_str(), node->handler, &error)) {
        // Copied before the error that owns the text is cleared.
        const std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("attach_ioctl " + devNode + ": " + message);
    }
    g_free(rawPath);
    g_free(hidPath);
    g_free(interfacePath);
    g_free(usbPath);
    nodes.push_back(std::move(node));
    return *nodes.back();
}

void THidrawTestbed::SendAdd(const TFakeHidrawNode& node) {
    umockdev_testbed_uevent(testbed, node.sysPath.c_str(), "add");
}

// Changes nothing on the node itself: a test alters the rights with DenyAccess first, then sends
// this so that the program looks again.
void THidrawTestbed::SendChange(const TFakeHidrawNode& node) {
    umockdev_testbed_uevent(testbed, node.sysPath.c_str(), "change");
}

void THidrawTestbed::Unplug(const TFakeHidrawNode& node) {
    // Sent before the removal, because umockdev needs the device's sysfs entry to make the event.
    umockdev_testbed_uevent(testbed, node.sysPath.c_str(), "remove");
    RemoveSilently(node);
}

// Takes away the hidraw entry but not its USB and HID parents. The TFakeHidrawNode stays in the
// list, so a test can still query it.
void THidrawTestbed::RemoveSilently(const TFakeHidrawNode& node) {
    umockdev_testbed_remove_device(testbed, node.sysPath.c_str());
}

// Removes only the file under /dev. The sysfs entry stays, so the device is still found but
// opening it fails as missing, not as forbidden.
void THidrawTestbed::BreakNode(const TFakeHidrawNode& node) {
    ::unlink((rootDir + node.devNode).c_str());
}

// Rights are checked when a file is opened, so descriptors already open keep working. Root passes
// regardless of the mode, so the refusal shows only to an ordinary user.
void THidrawTestbed::DenyAccess(const TFakeHidrawNode& node, bool deny) {
    ::chmod((rootDir + node.devNode).c_str(), deny ? 0 : 0666);
}

void THidrawTestbed::OpenToOtherUsers() {
    // The folders are open to all already; the sockets that carry the nodes' ioctls, reads
    // and writes must be writable as well, and so must the top folder, where a udev monitor
    // made by that user puts its event socket.
    ::chmod(rootDir.c_str(), 0777);
    std::error_code error;
    // Reaches only sockets that exist now, so the nodes that user needs must be added before this
    // call.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(rootDir, error)) {
        if (entry.is_socket(error)) {
            ::chmod(entry.path().c_str(), 0777);
        }
    }
}

} // namespace kavix::test
