// Windows-1252: the code page the engine reads and writes, and the encoding of pane files
// that are not UTF-8.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

namespace puntilinea::cp1252 {

// The byte a character is stored as, or 0 when Windows-1252 cannot hold it. The five
// byte values the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for
// the C1 controls of the same number, so every byte survives a round trip.
unsigned char byteDi(QChar c);
QChar carattereDi(unsigned char b);

// Pane text as the engine reads it: lines joined by CR LF, one byte per character.
// `testo` separates lines with '\n', QChar::ParagraphSeparator or QChar::LineSeparator
// (both may come in pasted or loaded text); a character the code page cannot hold, a surrogate pair
// included, becomes one '?'.
std::string aByte(QStringView testo);

// Bytes to pane text with '\n' between lines: CR LF, a lone CR and a lone LF each end
// a line, as a pane can hold nothing else.
QString daByte(std::string_view byte);

// `testo` character for character, CR and LF included, or nothing when the code page
// cannot hold one of its characters.
std::optional<QByteArray> comeByte(QStringView testo);

} // namespace puntilinea::cp1252
