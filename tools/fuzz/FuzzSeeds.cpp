// Writes the fuzz targets' seed inputs, one folder per parser: the valid forms the program
// writes itself, small damaged ones, and the inputs of past findings. Inputs of the targets
// that take a leading choice byte start with it (see each target).
//   kavix-fuzz-seeds FOLDER

#include "app/core/InstanceMessages.h"
#include "device/LightingSettings.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/keyboard/KeyboardImages.h"
#include "device/keyboard/KeyboardProtocol.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MouseImages.h"
#include "device/mouse/MouseProfile.h"
#include "device/mouse/MouseProtocol.h"
#include "editors/CustomColors.h"
#include "hid/ModelDescriptors.h"
#include "macro/MacroEntry.h"
#include "macro/MacroStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace kavix;

namespace {

// Builds valid inputs with the program's own encoders and factory images, adds a few hand-made
// ones, and stores each as a file under the folder named on the command line. The seed functions
// run one after another and share only the TSeedWriter that main passes to them. It remembers the
// first write that failed, and main turns that into the exit code. Seeds begin with a choice byte
// only where the target reads one, so a change to a target's choice bits has to be made here too.
constexpr char kAsStored = 0;
// Bit 0 asks the file targets to compute a matching checksum before reading. The seed itself is
// valid either way, but inputs mutated from it then get past the checksum and reach the field
// checks.
constexpr char kResealed = 1;

class TSeedWriter {
public:
    explicit TSeedWriter(const QString& root) : root(root) {}

    // Opening for writing truncates, so a second run replaces the seeds of the first. Once a call
    // has failed, the short-circuit on ok makes later calls write nothing. A string literal passed
    // as bytes ends at its first NUL, so text seeds must not contain one.
    void Add(const char* parser, const char* name, const QByteArray& bytes) {
        const QString folder = root + QLatin1Char('/') + QLatin1String(parser);
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ok = ok && QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) &&
             file.write(bytes) == bytes.size();
    }
    bool Ok() const { return ok; }

private:
    QString root;
    // Goes from true to false at most once and is never set back, so one check after all the seeds
    // is enough.
    bool ok = true;
};

// Copies the bytes, so the result may outlive the object it was taken from.
QByteArray Raw(const void* data, size_t size) {
    return QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Builds an assignment entry that holds the events in order from index 0. The count is stored as a
// uint8_t, so a list must stay within 255 events.
TButtonEntry MacroEntry(const std::u16string& name, std::initializer_list<uint16_t> events) {
    TButtonEntry entry;
    InitAssignmentEntry(entry);
    entry.SetName(name);
    int i = 0;
    for (const uint16_t event : events) {
        entry.block.SetEvent(i++, event);
    }
    entry.block.SetEventCount(static_cast<uint8_t>(events.size()));
    return entry;
}

void ProfileSeeds(TSeedWriter& out) {
    auto record = std::make_unique<TMouseProfileRecord>();
    SetFactoryMouseProfile(*record, 0);
    const QByteArray file = EncodeMouseProfile(*record);
    out.Add("profile", "factory", kAsStored + file);
    out.Add("profile", "factory-resealed", kResealed + file);
    out.Add("profile", "short", kAsStored + file.left(100));
    // Finding: a name without its terminator loaded, and was written back changed.
    record->name[TMouseProfileRecord::NAME_CHARS] = u'X';
    out.Add("profile", "finding-name-unterminated", kResealed + Raw(record.get(), sizeof *record));
}

void MacroSeeds(TSeedWriter& out) {
    const TButtonEntry entry = MacroEntry(u"Combo", {0x1004, 0x9004, 0x1005, 0x9005});
    out.Add("macro_file", "macro", kAsStored + EncodeMacroFile(entry));
    out.Add("macro_file", "macro-resealed", kResealed + EncodeMacroFile(entry));

    // Declared before the store and the file, so it is destroyed after them and the folder is
    // removed last.
    QTemporaryDir dir;
    TMacroStore store(dir.path() + QLatin1Char('/'));
    QFile file(store.FilePath());
    store.Save();
    if (file.open(QIODevice::ReadOnly)) {
        out.Add("macro_store", "empty", kAsStored + file.readAll());
        // QFile refuses to open a file that is already open, so without this the second open below
        // would fail and the two-macro seed would be missing.
        file.close();
    }
    TButtonEntry first = entry;
    TButtonEntry second = MacroEntry(u"Second", {0x1006, 0x9006});
    store.AppendMacro(u"Combo", first);
    store.AppendMacro(u"Second", second);
    store.Save();
    if (file.open(QIODevice::ReadOnly)) {
        out.Add("macro_store", "two-macros", kAsStored + file.readAll());
    }
}

void LightingSeeds(TSeedWriter& out) {
    const QByteArray file = EncodeLightingFile(FactoryLightingSetting());
    out.Add("lighting", "factory", kAsStored + file);
    out.Add("lighting", "factory-resealed", kResealed + file);
}

void ColourSeeds(TSeedWriter& out) {
    out.Add("custom_colors", "defaults", EncodeCustomColors(DefaultCustomColors()));
    // Mixes both line endings with a negative number, a 0x prefix after a blank, a plus sign
    // before a stray letter, a key without an equals sign and a value that is not a number.
    out.Add("custom_colors", "hand-written",
            "ColorA=-1\r\nColorB= 0xff00\nColorC=+Fg\nColorD\nColorE=zz\n");
}

void IniSeeds(TSeedWriter& out) {
    out.Add("ini", "model", "[Setting]\r\nVID=0C45\r\nPID=7F11\r\nActiveProfile=0\r\n");
    // [Main] and [main] differ only in case, and the target's model folds case, so both language
    // keys land on one entry. The last line has no line break, which a write that appends a key
    // must cope with.
    out.Add("ini", "mixed",
            "\xEF\xBB\xBF; comment\n[Main]\nLanguage = \"English\"\n\n[main]\nlanguage=x\n"
            "# note\n[Other]\nKey='quoted'\nNoValue\n=empty key\n[Last]\nTail=1");
    // Finding: a key whose line starts with a byte-order mark and a carriage return was listed
    // but could not be read under its listed name.
    out.Add("ini", "finding-key-after-bom",
            "[Setting\n\xEF\xBB\xBF\r\xA8=\xBB\xBF"
            "A45ID=0\rt\n[");
    // Finding: a section header that starts with a byte-order mark was listed with the blank
    // after the mark, so a key written under the trimmed name went into another section.
    out.Add("ini", "finding-section-after-bom", "[\xEF\xBB\xBF l=\t\t\t\t\t\t\t\t\\\t\t\t\t");
}

void DescriptorSeeds(TSeedWriter& out) {
    out.Add("hid_descriptor", "mouse", Raw(kMouseReportDescriptor, sizeof kMouseReportDescriptor));
    out.Add("hid_descriptor", "keyboard",
            Raw(kKeyboardReportDescriptor, sizeof kKeyboardReportDescriptor));
    // Findings: reports without an id among numbered ones, before the first id and after a pop.
    const uint8_t beforeId[] = {0xA1, 0x01, 0x75, 0x08, 0x95, 0x02, 0x81,
                                0x02, 0x85, 0x01, 0x81, 0x02, 0xC0};
    const uint8_t afterPop[] = {0xA1, 0x01, 0xA4, 0x85, 0x01, 0x75, 0x08, 0x95,
                                0x02, 0x81, 0x02, 0xB4, 0x91, 0x02, 0xC0};
    // The target demands a non-zero report id on each value capability exactly when the
    // collection's reports are numbered, and both findings mix the two cases.
    out.Add("hid_descriptor", "finding-data-before-report-id", Raw(beforeId, sizeof beforeId));
    out.Add("hid_descriptor", "finding-data-without-id-after-pop", Raw(afterPop, sizeof afterPop));
}

void MouseReportSeeds(TSeedWriter& out) {
    QByteArray status(64, '\0');
    // Byte 0 holds the report id, so each MouseReport offset is shifted by one.
    status[0] = static_cast<char>(kMouseModel.inputReportId);
    status[1 + MouseReport::CODE] = static_cast<char>(MouseCommand::STATUS);
    status[1 + MouseReport::STATUS_POLLING] = 2;
    status[1 + MouseReport::STATUS_DPI_LEVEL] = 3;
    status[1 + MouseReport::STATUS_LIGHTING_VALID] = 1;
    status[1 + MouseReport::STATUS_LIGHTING] = static_cast<char>(0x81);
    for (int i = 0; i < MouseReport::DPI_STEP_COUNT; ++i) {
        // Steps are two bytes apart: step 0 gets 1, step 1 gets 2, and the other byte of each pair
        // stays zero.
        status[1 + MouseReport::STATUS_DPI_VALUES + 2 * i] = static_cast<char>(i + 1);
    }
    QByteArray read(64, '\0');
    read[0] = static_cast<char>(kMouseModel.inputReportId);
    read[1 + MouseReport::CODE] = static_cast<char>(MouseCommand::READ);
    WriteLe16(reinterpret_cast<uint8_t*>(read.data()) + 1 + MouseReport::ADDRESS,
              MouseMemory::SETTINGS_ADDRESS);
    read[1 + MouseReport::LENGTH] = static_cast<char>(MouseCommand::MAX_CHUNK);
    // The choice byte and two reports make 129 bytes. The target takes 64 bytes at offsets 1 and
    // 65 and would ignore a shorter rest.
    out.Add("mouse_report", "status-then-read", char(0) + status + read);

    const TMouseDeviceImage image = FactoryDeviceImage();
    // The target expects the settings image first and the button image straight after it.
    const QByteArray memory =
        Raw(image.settings, sizeof image.settings) + Raw(image.buttons, sizeof image.buttons);
    out.Add("mouse_report", "factory-memory", char(1) + memory);
    // In the report targets bit 0 selects the memory form and bit 1 the sealing, so the sealed
    // form is 3 and kResealed does not fit here.
    out.Add("mouse_report", "factory-memory-resealed", char(3) + memory);
}

QByteArray KeyboardReport(uint8_t code) {
    QByteArray report(64, '\0');
    report[0] = static_cast<char>(kKeyboardModel.inputReportId);
    report[1 + KeyboardReport::CODE] = static_cast<char>(code);
    return report;
}

// Builds the reply to a read of length bytes at address. Nothing is checked here: the bytes must
// be readable and must fit in the 64-byte report behind the id and the payload offset.
QByteArray KeyboardReadReply(uint16_t address, const uint8_t* bytes, int length) {
    QByteArray report = KeyboardReport(KeyboardCommand::READ);
    auto* data = reinterpret_cast<uint8_t*>(report.data()) + 1;
    WriteLe16(data + KeyboardReport::ADDRESS, address);
    data[KeyboardReport::LENGTH] = static_cast<uint8_t>(length);
    std::memcpy(data + KeyboardReport::PAYLOAD, bytes, length);
    return report;
}

void KeyboardReportSeeds(TSeedWriter& out) {
    // Choice bytes: reports with the window hidden and the start-up profile on screen, or with
    // the window shown and the second profile on screen; the keyboard's memory, as it stands or
    // sealed.
    const char hidden = 0;
    // The value is 6: bit 0 clear means reports, bit 1 shows the window, and 6 >> 2 picks profile
    // 1.
    const char shownSecond = 2 | (1 << 2);
    const TKeyboardDeviceImage image = FactoryKeyboardImage();

    QByteArray status = KeyboardReport(KeyboardCommand::STATUS);
    std::memcpy(status.data() + 1 + KeyboardReport::STATUS_SETTINGS, image.settings,
                KeyboardSettings::SIZE);
    // These two changes must follow the copy of the factory settings, which would overwrite them.
    status[1 + KeyboardReport::STATUS_SETTINGS + KeyboardSettings::MACRO_LAYER] = 2;
    status[1 + KeyboardReport::STATUS_SETTINGS + KeyboardSettings::EFFECT] =
        KeyboardSettings::EFFECT_BLINK;
    out.Add("keyboard_report", "status", hidden + status);
    out.Add("keyboard_report", "status-other-profile-shown", shownSecond + status);

    const QByteArray settingsReply = KeyboardReadReply(
        KeyboardMemory::SETTINGS_ADDRESS, image.settings, KeyboardMemory::SETTINGS_IMAGE_SIZE);
    // The second chunk of the button image. Address and source pointer move by the same MAX_CHUNK,
    // so the reply carries the bytes that belong at its address.
    const QByteArray buttonsReply =
        KeyboardReadReply(KeyboardMemory::BUTTONS_ADDRESS + KeyboardCommand::MAX_CHUNK,
                          image.buttons + KeyboardCommand::MAX_CHUNK, KeyboardCommand::MAX_CHUNK);
    // A short reply for the last 5 bytes. Address and image offset both count back from their
    // ends, so it stops exactly at BUTTONS_END.
    const QByteArray lastReply = KeyboardReadReply(
        KeyboardMemory::BUTTONS_END - 5, image.buttons + KeyboardMemory::BUTTONS_IMAGE_SIZE - 5, 5);
    out.Add("keyboard_report", "read-replies", hidden + settingsReply + buttonsReply + lastReply);
    out.Add("keyboard_report", "memory-changed-then-status",
            hidden + KeyboardReport(KeyboardCommand::MEMORY_CHANGED) + status);

    // Starts as the choice byte alone. The eight reports added below bring it to 513 bytes, each
    // zero apart from its report id and command code.
    QByteArray echoes(1, hidden);
    for (const uint8_t code : {KeyboardCommand::BEGIN_WRITE, KeyboardCommand::WRITE_BUTTONS,
                               KeyboardCommand::WRITE_SETTINGS, KeyboardCommand::END_WRITE,
                               KeyboardCommand::BEGIN_PREVIEW, KeyboardCommand::END_PREVIEW_DATA,
                               KeyboardCommand::LEAVE_PREVIEW, KeyboardCommand::FACTORY_RESET}) {
        echoes += KeyboardReport(code);
    }
    out.Add("keyboard_report", "command-echoes", echoes);

    const QByteArray memory =
        Raw(image.settings, sizeof image.settings) + Raw(image.buttons, sizeof image.buttons);
    out.Add("keyboard_report", "factory-memory", char(1) + memory);
    out.Add("keyboard_report", "factory-memory-resealed", char(3) + memory);
}

void FrameSeeds(TSeedWriter& out) {
    using namespace InstanceMessage;
    // Both messages carry GUARD, since the target accepts an action other than Ignore only when
    // lParam equals it.
    const QByteArray show = EncodeInstanceMessage({SHOW_REQUEST, CLOSE_CODE, GUARD});
    const QByteArray close = EncodeInstanceMessage({CLOSE_REQUEST, CLOSE_DELETE_CODE, GUARD});
    // The 5 bytes at the end are an incomplete frame, which the target requires to decode to
    // nothing.
    out.Add("instance_frame", "show-close-short", show + close + show.left(5));
}

// Firmware files: data and address records with data after the end record, and a file with
// carriage returns.
void FirmwareFileSeeds(TSeedWriter& out) {
    // Each record ends in a checksum that brings the sum of its bytes to zero modulo 256. In the
    // first, 04 + 80 + 01 + 02 + 03 + 04 is 8E in hex, so the last byte is 72. An edited record
    // needs a new one.
    out.Add("firmware_hex", "records",
            QByteArrayLiteral(":048000000102030472\n:020000040001F9\n:00000001FF\n"
                              ":01C0000042FD\n"));
    out.Add("firmware_hex", "crlf",
            QByteArrayLiteral(":10C00000000102030405060708090A0B0C0D0E0FB8\r\n:00000001FF\r\n"));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavix-fuzz-seeds FOLDER\n");
        return 2;
    }
    TSeedWriter out(QString::fromLocal8Bit(argv[1]));
    ProfileSeeds(out);
    MacroSeeds(out);
    LightingSeeds(out);
    ColourSeeds(out);
    IniSeeds(out);
    DescriptorSeeds(out);
    MouseReportSeeds(out);
    KeyboardReportSeeds(out);
    FrameSeeds(out);
    FirmwareFileSeeds(out);
    // The seed functions return nothing, so a failed write shows only here. Exit code 1 means
    // that, and 2 a wrong command line.
    if (!out.Ok()) {
        std::fprintf(stderr, "cannot write the seed inputs\n");
        return 1;
    }
    return 0;
}
