// Windows-1252, the one encoding of every text the program holds, reads and writes.
#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace cp1252 {

// The byte a character is stored as, or 0 when Windows-1252 cannot hold it. The five
// byte values the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for
// the C1 controls of the same number, so every byte but NUL survives a round trip.
unsigned char byteDi(QChar c);
QChar carattereDi(unsigned char b);

// Pane text as bytes: lines joined by CR LF. `testo` separates lines with '\n' or with
// QChar::ParagraphSeparator (a text document's raw form); a character the code page
// cannot hold becomes '?'.
std::string aByte(QStringView testo);

// Bytes to pane text with '\n' between lines: CR LF, a lone CR and a lone LF each end
// a line, as a pane can hold nothing else.
QString daByte(std::string_view byte);

// `testo` with every character the code page cannot hold turned into '?'; line
// separators stay.
QString rappresentabile(QString testo);

} // namespace cp1252
