/*
 * Passes file failure messages to one process-wide sink, or to the log while that sink is empty.
 * The reporting functions build their text from a path and a failure, and a capture swaps the sink
 * while it lives.
 */
#include "util/FileErrors.h"

#include "util/FileErrorTexts.h"

#include <QDebug>
#include <QDir>
#include <cstring>

namespace kavix {
namespace {

TFileErrorSink& Sink() {
    static TFileErrorSink sink;
    return sink;
}

} // namespace

void SetFileErrorSink(TFileErrorSink sink) {
    Sink() = std::move(sink);
}

void ReportFileError(const QString& message) {
    if (const TFileErrorSink& sink = Sink()) {
        sink(message);
    } else {
        qWarning().noquote() << message;
    }
}

// The old sink is moved into saved before the body installs the new one. The list is held by
// reference and must outlive the capture; nested captures must end in reverse order.
TFileErrorCapture::TFileErrorCapture(QStringList& messages) : saved(std::move(Sink())) {
    Sink() = [&messages](const QString& message) {
        messages << message;
    };
}

TFileErrorCapture::~TFileErrorCapture() {
    Sink() = std::move(saved);
}

QString ReadErrorText(const QString& path, const TFileRead& read) {
    return QString::fromUtf16(kFileReadErrorText)
        .arg(QDir::toNativeSeparators(path), DescribeReadFailure(read));
}

QString WriteErrorText(const QString& path, int error) {
    const QString why = error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                                   : QString::fromUtf16(kFileUnknownErrorText);
    return QString::fromUtf16(kFileWriteErrorText).arg(QDir::toNativeSeparators(path), why);
}

bool ReportReadError(const QString& path, const TFileRead& read) {
    // A file past the bound is not reported either.
    if (!read.IsUnreadable()) {
        return false;
    }
    ReportFileError(ReadErrorText(path, read));
    return true;
}

void ReportWriteError(const QString& path, int error) {
    ReportFileError(WriteErrorText(path, error));
}

} // namespace kavix
