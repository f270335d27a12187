/*
 * Turns a profile command's arguments into the device class it works on. ChooseProfileTarget takes
 * the model option out, lists the registry's classes, lets ChooseModel pick an index and turns
 * that index back into a class and its profile files. The smaller functions work on plain lists
 * and a text stream, without the registry. Each writes its own message before it reports failure,
 * so a caller only has to pass the status on.
 */
#include "cli/ProfileTarget.h"

#include "cli/CommandTexts.h"

#include <QRegularExpression>

namespace kavix {

int SplitModelArgument(QTextStream& err, const TStringTable& messages, const QStringList& args,
                       QString& model, QStringList& rest) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--model")) {
            if (i + 1 >= args.size()) {
                err << "kavixctl: " << messages.Row(STR_CLI_MODEL_NEEDS_CODE) << '\n';
                return CLI_USAGE;
            }
            // The next argument is taken as the code whatever it looks like, and the last of
            // several --model options wins.
            model = args[++i];
        } else if (a.startsWith(QLatin1String("--model="))) {
            model = a.mid(8);
        } else {
            rest << a;
        }
    }
    return CLI_OK;
}

bool CheckArgCount(QTextStream& err, const TStringTable& messages, const QStringList& args,
                   int count, const char* usage) {
    if (args.size() != count) {
        PrintUsageLine(err, messages, usage);
        return false;
    }
    return true;
}

int ChooseModel(QTextStream& err, const TStringTable& messages, const QStringList& models,
                const QList<bool>& present, const QString& model, int& index) {
    if (!model.isEmpty()) {
        // The code is matched whole and without regard to case: "k1" finds "K1" but not "K10".
        // Escaping makes characters such as a dot stand for themselves. Presence is not looked at,
        // so a named model may be absent.
        index = static_cast<int>(models.indexOf(QRegularExpression(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(model)),
            QRegularExpression::CaseInsensitiveOption)));
        if (index < 0) {
            err << "kavixctl: " << messages.Row(STR_CLI_UNKNOWN_MODEL).arg(model) << '\n';
            return CLI_USAGE;
        }
        return CLI_OK;
    }
    QStringList connected;
    for (int i = 0; i < models.size(); ++i) {
        if (present.value(i)) {
            connected << models[i];
            // Holds the last model present, so it is meaningful only when the checks below find
            // exactly one.
            index = i;
        }
    }
    if (connected.isEmpty()) {
        err << "kavixctl: " << messages.Row(STR_CLI_NO_DEVICE) << '\n';
        return CLI_FAILED;
    }
    if (connected.size() > 1) {
        err << "kavixctl: "
            << messages.Row(STR_CLI_BOTH_CONNECTED)
                   .arg(connected.first(), connected.mid(1).join(QStringLiteral(", ")))
            << '\n';
        return CLI_USAGE;
    }
    return CLI_OK;
}

int ChooseProfileTarget(TCliContext& context, TProfileTarget& target) {
    QString model;
    if (const int status =
            SplitModelArgument(context.err, context.messages, context.args, model, target.args);
        status != CLI_OK) {
        return status;
    }

    // Both lists are filled in the order of Classes(), and the chosen index is used with At()
    // below, so the orders must agree.
    QStringList models;
    QList<bool> present;
    for (const auto& c : context.core.registry.Classes()) {
        models << c->GetModelCode();
        present << c->IsPresent();
    }
    int index = -1;
    if (const int status =
            ChooseModel(context.err, context.messages, models, present, model, index);
        status != CLI_OK) {
        return status;
    }
    target.device = context.core.registry.At(index);
    // Null when the class does not implement TProfileFiles; such a class cannot serve a profile
    // command.
    target.files = dynamic_cast<TProfileFiles*>(target.device);
    if (target.files == nullptr) {
        context.err << "kavixctl: "
                    << context.Message(STR_CLI_NO_PROFILE_FILES).arg(target.device->GetModelCode())
                    << '\n';
        return CLI_FAILED;
    }
    target.files->LoadProfileFiles();
    return CLI_OK;
}

bool ParseProfileNumber(QTextStream& err, const TStringTable& messages, const QString& text,
                        int& profile) {
    bool ok = false;
    const int number = text.toInt(&ok);
    // With five profiles "5" becomes 4, while "0", "6" and "2x" are refused and profile keeps its
    // value.
    if (!ok || number < 1 || number > PROFILE_COUNT) {
        // The typed text is filled in last, so a %1 within it is not taken for a place to fill.
        err << "kavixctl: " << messages.Row(STR_CLI_PROFILE_RANGE).arg(PROFILE_COUNT).arg(text)
            << '\n';
        return false;
    }
    profile = number - 1;
    return true;
}

} // namespace kavix
