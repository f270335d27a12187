/*
 * Holds the hook in a function-local static, built on first use, and answers 0 while it is empty.
 */
#include "util/FileFaults.h"

namespace kavix {
namespace {

TFileFaultHook& Hook() {
    static TFileFaultHook hook;
    return hook;
}

} // namespace

void SetFileFaultHook(TFileFaultHook hook) {
    Hook() = std::move(hook);
}

int FileFault(TFileStep step, const QByteArray& path) {
    const TFileFaultHook& hook = Hook();
    return hook ? hook(step, path) : 0;
}

} // namespace kavix
