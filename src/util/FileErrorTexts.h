#pragma once

// The file layer's failures in English, as the file layer words them when no table is at hand;
// the English string table holds the same rows, so that a program can say them in another
// language.
namespace kavix {

inline constexpr char16_t kFileReadErrorText[] = u"Cannot read %1 (%2); it was left as it is.";
inline constexpr char16_t kFileWriteErrorText[] =
    u"Cannot save %1 (%2); the file was left as it was.";
inline constexpr char16_t kFileUnknownErrorText[] = u"unknown error";
inline constexpr char16_t kFileMissingText[] = u"no such file";
inline constexpr char16_t kFileTooLargeText[] = u"larger than any valid file";
inline constexpr char16_t kFileNotRegularText[] = u"not a regular file";

} // namespace kavix
