// The macro store from a terminal: list, import, export and delete macros. None needs a device.
#include "app/texts/FailureWording.h"
#include "cli/CliContext.h"
#include "cli/CommandTexts.h"
#include "cli/EscapedNames.h"
#include "macro/MacroEntry.h"
#include "util/AtomicFile.h"
#include "util/FileRead.h"

#include <QFile>
#include <cstring>

namespace kavix {
namespace {

// Names are printed escaped, so that each macro stays one line of three fields.
QString NameOf(const TButtonEntry& entry) {
    return EscapedName(entry.Name());
}

// Loads the store; a damaged one has been replaced by an empty store (and kept aside).
TMacroStore& LoadedStore(TCliContext& context) {
    // The reference is to the core's own store, so what a command changes through it is what its
    // later Save call writes.
    TMacroStore& store = context.core.MacroStore();
    store.Load();
    return store;
}

// A NAME is the name itself or the escaped form kavixctl prints; the name itself wins.
int FindByName(TCliContext& context, TMacroStore& store, const QString& name) {
    // The text is looked up as typed first: a macro whose name really holds a backslash and an n
    // is found before that text is read as a line feed.
    int index = store.FindMacroByName(name.toStdU16String());
    if (index < 0) {
        index = store.FindMacroByName(UnescapedName(name));
    }
    // An empty name is refused even if a nameless macro matched, so a script passing an empty
    // variable cannot export or delete one.
    if (index < 0 || name.isEmpty()) {
        // The argument is escaped as typed, which keeps the message on one line. A typed \t
        // therefore appears with two backslashes.
        context.err << "kavixctl: "
                    << context.Message(STR_CLI_NO_MACRO).arg(EscapedName(name.toStdU16String()))
                    << '\n';
        return -1;
    }
    return index;
}

} // namespace

int RunMacrosCommand(TCliContext& context) {
    if (!context.args.isEmpty()) {
        PrintUsageLine(context.err, context.messages, "macros");
        return CLI_USAGE;
    }
    TMacroStore& store = LoadedStore(context);
    // An empty store prints nothing and still counts as success.
    for (int i = 0; i < store.Count(); ++i) {
        const TButtonEntry& entry = store.Entry(i);
        PrintMacroLine(context.out, i, NameOf(entry), entry.block.EventCount());
    }
    return CLI_OK;
}

int RunMacroImportCommand(TCliContext& context) {
    if (context.args.size() != 1) {
        PrintUsageLine(context.err, context.messages, "macro-import FILE");
        return CLI_USAGE;
    }
    const QString path = context.args.first();
    const TFileRead file = ReadFileBounded(path, MACRO_FILE_SIZE);
    TButtonEntry read;
    // A file that could not be read is reported with its cause. One that was read but is not
    // accepted, or does not decode, is called no macro file below; DecodeMacroFile is not tried
    // unless IsOk holds.
    if (!file.WasRead()) {
        context.err << "kavixctl: "
                    << context.Message(STR_CLI_CANNOT_READ)
                           .arg(path, RewordFailure(DescribeReadFailure(file), context.messages))
                    << '\n';
        return CLI_FAILED;
    }
    if (!file.IsOk() || !DecodeMacroFile(file.data, read)) {
        context.err << "kavixctl: " << context.Message(STR_CLI_NOT_MACRO_FILE).arg(path) << '\n';
        return CLI_FAILED;
    }
    // Loaded only once the file has decoded, so a wrong path or a foreign file ends the command
    // before the store is touched.
    TMacroStore& store = LoadedStore(context);
    // A freshly initialised local entry, handed to ImportMacro as its second argument and not
    // looked at afterwards.
    TButtonEntry working;
    InitAssignmentEntry(working);
    const int index = store.ImportMacro(read, working);
    if (index < 0) {
        context.err << "kavixctl: "
                    << context.Message(STR_CLI_STORE_FULL).arg(TMacroStore::CAPACITY) << '\n';
        return CLI_FAILED;
    }
    // The process ends after this command, so the imported macro has to be saved here. The success
    // line is printed only once that has worked.
    if (!store.Save()) {
        context.err << "kavixctl: " << context.Message(STR_CLI_CANNOT_WRITE).arg(store.FilePath())
                    << '\n';
        return CLI_FAILED;
    }
    // Numbers start at 1 for the user: index 0 is reported as 1.
    context.out << "imported as " << (index + 1) << '\t' << NameOf(store.Entry(index)) << '\n';
    return CLI_OK;
}

int RunMacroExportCommand(TCliContext& context) {
    if (context.args.size() != 2) {
        PrintUsageLine(context.err, context.messages, "macro-export NAME FILE");
        return CLI_USAGE;
    }
    TMacroStore& store = LoadedStore(context);
    const int index = FindByName(context, store, context.args[0]);
    if (index < 0) {
        return CLI_FAILED;
    }
    int error = 0;
    // On failure, error holds the number that strerror turns into the reason. That text comes in
    // the locale's encoding, hence fromLocal8Bit.
    if (!WriteFileAtomic(context.args[1], EncodeMacroFile(store.Entry(index)), &error)) {
        context.err << "kavixctl: "
                    << context.Message(STR_CLI_CANNOT_WRITE_WHY)
                           .arg(context.args[1], QString::fromLocal8Bit(std::strerror(error)))
                    << '\n';
        return CLI_FAILED;
    }
    return CLI_OK;
}

int RunMacroDeleteCommand(TCliContext& context) {
    if (context.args.size() != 1) {
        PrintUsageLine(context.err, context.messages, "macro-delete NAME");
        return CLI_USAGE;
    }
    TMacroStore& store = LoadedStore(context);
    const int index = FindByName(context, store, context.args[0]);
    if (index < 0) {
        return CLI_FAILED;
    }
    // The index belongs to the store as loaded above, and nothing changes the store between the
    // lookup and this call. The deletion must be followed by Save, or it would end with the
    // process.
    store.DeleteMacro(index);
    if (!store.Save()) {
        context.err << "kavixctl: " << context.Message(STR_CLI_CANNOT_WRITE).arg(store.FilePath())
                    << '\n';
        return CLI_FAILED;
    }
    return CLI_OK;
}

} // namespace kavix
