#include "util/FileErrors.h"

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

TFileErrorCapture::TFileErrorCapture(QStringList& messages) : saved(std::move(Sink())) {
    Sink() = [&messages](const QString& message) {
        messages << message;
    };
}

TFileErrorCapture::~TFileErrorCapture() {
    Sink() = std::move(saved);
}

QString ReadErrorText(const QString& path, const TFileRead& read) {
    return QStringLiteral("Cannot read %1 (%2); it was left as it is.")
        .arg(QDir::toNativeSeparators(path), DescribeReadFailure(read));
}

QString WriteErrorText(const QString& path, int error) {
    const QString why =
        error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("unknown error");
    return QStringLiteral("Cannot save %1 (%2); the file was left as it was.")
        .arg(QDir::toNativeSeparators(path), why);
}

bool ReportReadError(const QString& path, const TFileRead& read) {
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
