#pragma once

#include <QString>
#include <cstdint>

class QFile;

namespace kavix {

// Folder of the running executable, with a trailing '/'.
QString GetProgramFolder();

// A firmware version such as 0x0105 as "1.05": the high byte in hexadecimal without leading
// zero, a dot, the low byte as two hexadecimal digits.
QString FormatVersion(uint16_t version);

// The four-part version of a program file ("1.0.0.0"). Only this program carries one: an empty
// path or the path of the running executable gives the version of this build; any other file
// gives an empty text.
QString GetFileVersionText(const QString& path = QString());

// Doubles every '&' so that menus show it; "-" alone becomes "-&" so it is no separator.
QString DoubleAmpersands(const QString& text);

// Colours are stored as red in bits 0-7, green in 8-15 and blue in 16-23.
uint32_t PackColor(uint8_t red, uint8_t green, uint8_t blue);
void UnpackColor(uint32_t value, uint8_t& red, uint8_t& green, uint8_t& blue);

// Size of the file in bytes, its position kept; -1 without a file.
qint64 GetFileSize(QFile* file);

// The system's folder for temporary files, with a trailing '/'; empty when it does not exist.
QString GetTempFolder();

} // namespace kavix
