#pragma once

#include <QString>
#include <functional>

namespace kavix {

// A damaged file that was kept as its ".corrupt" copy and replaced: by an empty macro store or
// by a factory profile. The program says each one once, where the user looks.
struct TReplacedFile {
    QString keptCopy;   // the ".corrupt" copy's path
    int profile = -1;   // 0-4 for a profile file; -1 for the macro store
    QString model;      // the profile's model code ("PV21HK5")
    int modelName = -1; // the model's name row in the string tables
};

using TReplacedFileNotice = std::function<void(const TReplacedFile&)>;

} // namespace kavix
