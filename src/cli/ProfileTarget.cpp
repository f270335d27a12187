#include "cli/ProfileTarget.h"

namespace kavix {

int ChooseProfileTarget(TCliContext& context, TProfileTarget& target) {
    QString model;
    for (int i = 0; i < context.args.size(); ++i) {
        const QString& a = context.args[i];
        if (a == QLatin1String("--model")) {
            if (i + 1 >= context.args.size()) {
                context.err << "kavixctl: --model needs a model code\n";
                return CLI_USAGE;
            }
            model = context.args[++i];
        } else if (a.startsWith(QLatin1String("--model="))) {
            model = a.mid(8);
        } else {
            target.args << a;
        }
    }

    TDeviceRegistry& registry = context.core.registry;
    if (!model.isEmpty()) {
        target.device = registry.FindModel(model);
        if (target.device == nullptr) {
            context.err << "kavixctl: " << context.Message(STR_CLI_UNKNOWN_MODEL).arg(model)
                        << '\n';
            return CLI_USAGE;
        }
    } else {
        QStringList present;
        for (const auto& c : registry.Classes()) {
            if (c->IsPresent()) {
                present << c->GetModelCode();
                target.device = c.get();
            }
        }
        if (present.isEmpty()) {
            context.err << "kavixctl: " << context.Message(STR_CLI_NO_DEVICE) << '\n';
            return CLI_FAILED;
        }
        if (present.size() > 1) {
            context.err << "kavixctl: " << present.join(QStringLiteral(" and "))
                        << " are both connected; choose one with --model\n";
            return CLI_USAGE;
        }
    }
    target.files = dynamic_cast<TProfileFiles*>(target.device);
    if (target.files == nullptr) {
        context.err << "kavixctl: " << target.device->GetModelCode()
                    << " has no profile files yet\n";
        return CLI_FAILED;
    }
    target.files->LoadProfileFiles();
    return CLI_OK;
}

bool ParseProfileNumber(TCliContext& context, const QString& text, int& profile) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1 || number > PROFILE_COUNT) {
        context.err << "kavixctl: "
                    << context.Message(STR_CLI_PROFILE_RANGE).arg(PROFILE_COUNT).arg(text) << '\n';
        return false;
    }
    profile = number - 1;
    return true;
}

} // namespace kavix
