#include "cli/CliContext.h"

namespace kavix {

int RunDevicesCommand(TCliContext& context);
int RunProfilesCommand(TCliContext& context);
int RunActivateCommand(TCliContext& context);
int RunExportCommand(TCliContext& context);
int RunImportCommand(TCliContext& context);
int RunResetCommand(TCliContext& context);
int RunMacrosCommand(TCliContext& context);
int RunMacroImportCommand(TCliContext& context);
int RunMacroExportCommand(TCliContext& context);
int RunMacroDeleteCommand(TCliContext& context);
int RunFlashCommand(TCliContext& context);
int RunDevicesOnDriver(TDriverCall& call);
int RunProfilesOnDriver(TDriverCall& call);
int RunActivateOnDriver(TDriverCall& call);
int RunExportOnDriver(TDriverCall& call);
int RunMacrosOnDriver(TDriverCall& call);
int RunMacroExportOnDriver(TDriverCall& call);

QString InWindowText(const TCliCommand& command, const TStringTable& messages) {
    QString text = messages.Row(command.inWindow);
    for (const int caption : command.inWindowCaptions) {
        if (caption != ROW_LANGUAGE_LABEL) {
            text = text.arg(messages.Row(caption));
        }
    }
    return text;
}

const std::vector<TCliCommand>& CliCommands() {
    static const std::vector<TCliCommand> commands = {
        {"devices", "devices",
         "list the supported models: state (present, needs firmware, demo, no access or "
         "absent), vendor:product, firmware version and product name (for needs firmware and "
         "no access: the node's path)",
         RunDevicesCommand, RunDevicesOnDriver},
        {"profiles", "profiles [--model CODE]",
         "list the five profiles; the current and the start-up profile are marked; names are "
         "escaped as in macros",
         RunProfilesCommand, RunProfilesOnDriver},
        {"activate", "activate N [--model CODE]",
         "select profile N (1-5), make it the start-up profile and write it to the device",
         RunActivateCommand, RunActivateOnDriver},
        {"export", "export N FILE [--model CODE]", "write profile N to FILE", RunExportCommand,
         RunExportOnDriver},
        {"import",
         "import N FILE [--model CODE]",
         "replace profile N with the profile in FILE and save it (the device is not written now; "
         "the start-up profile goes to it when it is next attached)",
         RunImportCommand,
         nullptr,
         STR_CLI_LOAD_IN_WINDOW,
         {STR_LOAD, STR_GAME_PROFILE_MANAGEMENT}},
        {"reset",
         "reset [--model CODE]",
         "reset the current profile to the factory settings and write it to the device",
         RunResetCommand,
         nullptr,
         STR_CLI_RESET_IN_WINDOW,
         {STR_RESET}},
        {"macros", "macros",
         "list the stored macros: number, name and event count; in names a tab prints as \\t, "
         "a line feed as \\n, a carriage return as \\r, another control character as \\xHH "
         "and a backslash as \\\\",
         RunMacrosCommand, RunMacrosOnDriver},
        {"macro-import",
         "macro-import FILE",
         "add the macro in the .macro FILE to the store (a taken name gets \"#1\", \"#2\", ...)",
         RunMacroImportCommand,
         nullptr,
         STR_CLI_MACRO_IMPORT_IN_WINDOW,
         {STR_MACRO_MANAGER}},
        {"macro-export", "macro-export NAME FILE",
         "write the stored macro NAME (as given or as listed) to FILE", RunMacroExportCommand,
         RunMacroExportOnDriver},
        {"macro-delete",
         "macro-delete NAME",
         "remove the stored macro NAME (as given or as listed)",
         RunMacroDeleteCommand,
         nullptr,
         STR_CLI_MACRO_DELETE_IN_WINDOW,
         {STR_MACRO_MANAGER}},
        {"flash",
         "flash FILE [--model CODE] [--yes]",
         "check the firmware FILE, ask (unless --yes) and write it into the device; status 0 "
         "only when the device came back updated",
         RunFlashCommand,
         nullptr,
         STR_CLI_FLASH_IN_WINDOW,
         {STR_FIRMWARE_UPDATE}},
    };
    return commands;
}

} // namespace kavix
