#pragma once

namespace kavix {

// What the command line needs of a model with profile files, beyond the class operations: it
// runs one command and ends, so it loads and saves the files itself and asks how the last
// write to the device went.
class TProfileFiles {
public:
    virtual ~TProfileFiles() = default;

    // Loads all five profile files (damaged ones are replaced by factory profiles).
    virtual void LoadProfileFiles() = 0;
    // Writes the profile's file after an import; false when it could not be written. The
    // device is not written now: an imported start-up profile is owed to it, and its next
    // attach writes it instead of taking the device's memory.
    virtual bool SaveImportedProfile(int profile) = 0;
    // True when the last write of settings to the device went through completely.
    virtual bool LastWriteSucceeded() const = 0;
    // How many saves of the model's files (a profile file, the start-up profile in the model
    // ini) and how many writes to the device have failed so far: a caller that compares the
    // counts before and after an operation learns what of it failed.
    virtual int SaveFailures() const = 0;
    virtual int DeviceWriteFailures() const = 0;
};

} // namespace kavix
