#include "hid/HidDescriptor.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kavix {

namespace {

// Limits that keep a hostile or broken descriptor from costing more than a bounded amount.
constexpr size_t kMaxDescriptorSize = 4096; // the kernel's limit as well
constexpr size_t kMaxGlobalStackDepth = 16;
constexpr int kMaxCollectionDepth = 64;
// Report lengths are 16-bit and include the id byte, so one report holds at most 0xFFFE bytes
// of fields.
constexpr uint64_t kMaxReportBits = uint64_t{0xFFFE} * 8;
constexpr uint32_t kMaxFieldValue = 0xFFFF;

// Item types of the short item prefix (bits 2-3).
enum TItemType : uint8_t { kTypeMain = 0, kTypeGlobal = 1, kTypeLocal = 2, kTypeReserved = 3 };

// Item tags (bits 4-7) per type.
namespace MainTag {
constexpr uint8_t kInput = 0x8;
constexpr uint8_t kOutput = 0x9;
constexpr uint8_t kCollection = 0xA;
constexpr uint8_t kFeature = 0xB;
constexpr uint8_t kEndCollection = 0xC;
} // namespace MainTag

namespace GlobalTag {
constexpr uint8_t kUsagePage = 0x0;
constexpr uint8_t kLogicalMinimum = 0x1;
constexpr uint8_t kLogicalMaximum = 0x2;
constexpr uint8_t kReportSize = 0x7;
constexpr uint8_t kReportId = 0x8;
constexpr uint8_t kReportCount = 0x9;
constexpr uint8_t kPush = 0xA;
constexpr uint8_t kPop = 0xB;
} // namespace GlobalTag

namespace LocalTag {
constexpr uint8_t kUsage = 0x0;
constexpr uint8_t kUsageMinimum = 0x1;
} // namespace LocalTag

constexpr uint8_t kLongItemPrefix = 0xFE;
constexpr uint32_t kCollectionApplication = 0x01;
constexpr uint32_t kMainFlagConstant = 0x01;

struct TGlobalState {
    uint16_t usagePage = 0;
    int32_t logicalMinimum = 0;
    int32_t logicalMaximum = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

// A usage as written in a local item: with its own page when the item had four bytes,
// otherwise on the usage page in force when the main item closes it.
struct TLocalUsage {
    bool present = false;
    bool extended = false;
    uint16_t page = 0;
    uint16_t id = 0;

    void Set(uint32_t value, size_t dataSize) {
        present = true;
        extended = dataSize == 4;
        page = static_cast<uint16_t>(value >> 16);
        id = static_cast<uint16_t>(value & 0xFFFF);
    }
    uint16_t Page(uint16_t globalPage) const { return extended ? page : globalPage; }
};

struct TLocalState {
    TLocalUsage firstUsage;
    TLocalUsage usageMinimum;

    // The usage a value capability or collection reports: the first usage, else the start
    // of the usage range.
    const TLocalUsage& Effective() const { return firstUsage.present ? firstUsage : usageMinimum; }
};

int32_t SignExtend(uint32_t value, size_t dataSize) {
    switch (dataSize) {
    case 1:
        return static_cast<int8_t>(value);
    case 2:
        return static_cast<int16_t>(value);
    default:
        return static_cast<int32_t>(value);
    }
}

// How many bits one collection declares for one report.
struct TReportTally {
    THidReportType type;
    uint8_t reportId;
    uint64_t bits;
};

class TDescriptorParser {
public:
    std::optional<THidReportDescriptor> Run(const uint8_t* data, size_t size) {
        size_t pos = 0;
        // A truncated item ends the reading: what came before it stands, the top-level
        // collection it cuts off does not.
        bool truncated = false;
        while (pos < size && !truncated) {
            const uint8_t prefix = data[pos];
            if (prefix == kLongItemPrefix) {
                // Long items carry no meaning for us: step over them whole.
                if (size - pos < 3 || size - pos - 3 < data[pos + 1]) {
                    truncated = true;
                    break;
                }
                pos += 3 + size_t{data[pos + 1]};
                continue;
            }
            const size_t sizeCode = prefix & 0x03;
            const size_t dataSize = sizeCode == 3 ? 4 : sizeCode;
            if (size - pos - 1 < dataSize) {
                truncated = true;
                break;
            }
            uint32_t value = 0;
            for (size_t i = 0; i < dataSize; ++i) {
                value |= uint32_t{data[pos + 1 + i]} << (8 * i);
            }
            pos += 1 + dataSize;

            const uint8_t type = (prefix >> 2) & 0x03;
            const uint8_t tag = prefix >> 4;
            bool ok = true;
            switch (type) {
            case kTypeMain:
                ok = MainItem(tag, value);
                break;
            case kTypeGlobal:
                ok = GlobalItem(tag, value, dataSize);
                break;
            case kTypeLocal:
                LocalItem(tag, value, dataSize);
                break;
            default:
                break; // reserved items are skipped
            }
            if (!ok) {
                // Outside every collection there is no telling what the fault spoils; inside
                // one it spoils that top-level collection alone, whose remaining items are
                // still followed for the nesting and the global state they leave behind.
                if (depth == 0) {
                    return std::nullopt;
                }
                badTopLevel = true;
            }
        }
        if (truncated && depth == 0) {
            return std::nullopt;
        }
        if (depth != 0) {
            badTopLevel = true; // left open, or cut off
            EndTopLevel();
        }
        return Finish();
    }

private:
    bool MainItem(uint8_t tag, uint32_t value) {
        bool ok = true;
        switch (tag) {
        case MainTag::kInput:
            ok = DataItem(THidReportType::Input, value);
            break;
        case MainTag::kOutput:
            ok = DataItem(THidReportType::Output, value);
            break;
        case MainTag::kFeature:
            ok = DataItem(THidReportType::Feature, value);
            break;
        case MainTag::kCollection:
            // Counted even when too deep, so that its End Collection balances it.
            ok = depth < kMaxCollectionDepth;
            if (depth == 0) {
                // Every top-level application collection is a device of its own; what lies in
                // another kind of top-level collection belongs to none.
                current = value == kCollectionApplication
                              ? AddCollection(local.Effective().Page(global.usagePage),
                                              local.Effective().id)
                              : -1;
            }
            ++depth;
            break;
        case MainTag::kEndCollection:
            if (depth == 0) {
                return false;
            }
            --depth;
            if (depth == 0) {
                EndTopLevel();
            }
            break;
        default:
            break; // unknown main items are skipped
        }
        local = TLocalState{};
        return ok;
    }

    // The top-level collection just ended, or was left open at the end: a faulty one is
    // refused.
    void EndTopLevel() {
        if (badTopLevel) {
            faulted = true;
            // A faulty collection of another kind spoils the fields outside the application
            // collections.
            const int spoilt = current >= 0 ? current : loose;
            if (spoilt >= 0) {
                refused[spoilt] = true;
            }
        }
        badTopLevel = false;
        current = -1;
    }

    bool DataItem(THidReportType type, uint32_t flags) {
        if (badTopLevel) {
            return true; // the collection is refused: its fields count nowhere
        }
        const int t = static_cast<int>(type);
        if (global.reportId == 0 && result.numberedReports) {
            return false; // a report without an id among numbered ones
        }
        unnumberedData = unnumberedData || global.reportId == 0;
        const uint64_t bits = uint64_t{global.reportSize} * global.reportCount;
        uint64_t& total = reportBits[t][global.reportId];
        total += bits;
        if (total > kMaxReportBits) {
            return false;
        }
        const int target = current >= 0 ? current : LooseCollection();
        Tally(target, type, bits);
        if ((flags & kMainFlagConstant) == 0 && bits > 0) {
            const TLocalUsage& usage = local.Effective();
            THidValueCap cap;
            cap.reportId = global.reportId;
            cap.usagePage = usage.Page(global.usagePage);
            cap.usage = usage.id;
            cap.bitSize = static_cast<uint16_t>(global.reportSize);
            cap.reportCount = static_cast<uint16_t>(global.reportCount);
            result.collections[target].valueCaps[t].push_back(cap);
        }
        return true;
    }

    bool GlobalItem(uint8_t tag, uint32_t value, size_t dataSize) {
        switch (tag) {
        case GlobalTag::kUsagePage:
            global.usagePage = static_cast<uint16_t>(value);
            break;
        case GlobalTag::kLogicalMinimum:
            global.logicalMinimum = SignExtend(value, dataSize);
            break;
        case GlobalTag::kLogicalMaximum:
            global.logicalMaximum = SignExtend(value, dataSize);
            break;
        case GlobalTag::kReportSize:
            // Field size and count are 16-bit in a value capability; anything larger is not a
            // descriptor a device sends.
            if (value > kMaxFieldValue) {
                return false;
            }
            global.reportSize = value;
            break;
        case GlobalTag::kReportCount:
            if (value > kMaxFieldValue) {
                return false;
            }
            global.reportCount = value;
            break;
        case GlobalTag::kReportId:
            if (value == 0 || value > 0xFF || unnumberedData) {
                return false; // reports came without an id before this one
            }
            global.reportId = static_cast<uint8_t>(value);
            result.numberedReports = true;
            break;
        case GlobalTag::kPush:
            if (stack.size() >= kMaxGlobalStackDepth) {
                return false;
            }
            stack.push_back(global);
            break;
        case GlobalTag::kPop:
            if (stack.empty()) {
                return false;
            }
            global = stack.back();
            stack.pop_back();
            break;
        default:
            break; // physical range, units and reserved tags do not matter here
        }
        return true;
    }

    void LocalItem(uint8_t tag, uint32_t value, size_t dataSize) {
        switch (tag) {
        case LocalTag::kUsage:
            if (!local.firstUsage.present) {
                local.firstUsage.Set(value, dataSize);
            }
            break;
        case LocalTag::kUsageMinimum:
            if (!local.usageMinimum.present) {
                local.usageMinimum.Set(value, dataSize);
            }
            break;
        default:
            break; // usage maximum, designators, strings and delimiters are not needed
        }
    }

    int AddCollection(uint16_t usagePage, uint16_t usage) {
        THidDescriptorInfo collection;
        collection.caps.usagePage = usagePage;
        collection.caps.usage = usage;
        result.collections.push_back(std::move(collection));
        tallies.emplace_back();
        refused.push_back(false);
        return static_cast<int>(result.collections.size()) - 1;
    }

    // The entry for fields outside every application collection, made when the first comes.
    int LooseCollection() {
        if (loose < 0) {
            loose = AddCollection(0, 0);
        }
        return loose;
    }

    void Tally(int collection, THidReportType type, uint64_t bits) {
        for (TReportTally& tally : tallies[collection]) {
            if (tally.type == type && tally.reportId == global.reportId) {
                tally.bits += bits;
                return;
            }
        }
        tallies[collection].push_back({type, global.reportId, bits});
    }

    // Each report type's length is the collection's longest report of that type, plus the id
    // byte when reports are numbered; a type the collection never mentions has length 0. The
    // refused collections leave; nothing when every collection was refused.
    std::optional<THidReportDescriptor> Finish() {
        const uint64_t idByte = result.numberedReports ? 1 : 0;
        for (size_t c = 0; c < result.collections.size(); ++c) {
            THidDescriptorInfo& collection = result.collections[c];
            collection.numberedReports = result.numberedReports;
            uint64_t longest[3] = {};
            bool present[3] = {};
            std::vector<std::pair<uint8_t, uint16_t>> inputs; // id, length
            for (const TReportTally& tally : tallies[c]) {
                const int t = static_cast<int>(tally.type);
                present[t] = true;
                longest[t] = std::max(longest[t], (tally.bits + 7) / 8);
                if (tally.type == THidReportType::Input) {
                    inputs.emplace_back(tally.reportId,
                                        static_cast<uint16_t>((tally.bits + 7) / 8 + idByte));
                }
            }
            std::sort(inputs.begin(), inputs.end());
            for (const auto& [id, length] : inputs) {
                collection.inputReportIds.push_back(id);
                collection.inputReportLengths.push_back(length);
            }
            uint16_t* lengths[3] = {&collection.caps.inputReportByteLength,
                                    &collection.caps.outputReportByteLength,
                                    &collection.caps.featureReportByteLength};
            for (int t = 0; t < 3; ++t) {
                *lengths[t] = present[t] ? static_cast<uint16_t>(longest[t] + idByte) : 0;
            }
        }
        if (!faulted) {
            return std::move(result);
        }
        std::vector<THidDescriptorInfo> kept;
        for (size_t c = 0; c < result.collections.size(); ++c) {
            if (!refused[c]) {
                kept.push_back(std::move(result.collections[c]));
            }
        }
        if (kept.empty()) {
            return std::nullopt;
        }
        result.collections = std::move(kept);
        return std::move(result);
    }

    THidReportDescriptor result;
    TGlobalState global;
    TLocalState local;
    std::vector<TGlobalState> stack;
    int depth = 0;
    int current = -1;            // the application collection being read; -1 outside one
    bool badTopLevel = false;    // the top-level collection being read has a fault
    bool faulted = false;        // some top-level collection had one
    std::vector<bool> refused;   // per collection
    int loose = -1;              // the entry for fields outside every application collection
    bool unnumberedData = false; // a data item came before any report id
    // Whole-interface bits per report, which bound every report's length.
    std::array<std::array<uint64_t, 256>, 3> reportBits{};
    std::vector<std::vector<TReportTally>> tallies; // per collection
};

} // namespace

std::optional<THidReportDescriptor> ParseReportDescriptor(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0 || size > kMaxDescriptorSize) {
        return std::nullopt;
    }
    TDescriptorParser parser;
    return parser.Run(data, size);
}

} // namespace kavix
