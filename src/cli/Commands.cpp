#include "cli/CliContext.h"

namespace kavix {

int RunDevicesCommand(TCliContext& context);

const std::vector<TCliCommand>& CliCommands() {
    static const std::vector<TCliCommand> commands = {
        {"devices", "devices",
         "list the supported models: state (present, demo or absent), vendor:product, firmware "
         "version and product name",
         RunDevicesCommand},
    };
    return commands;
}

} // namespace kavix
