// Windows-1252 tables and the conversions between pane text and bytes.
#include "Cp1252.h"

#include <array>

namespace cp1252 {
namespace {

// 0x80..0x9F; the unassigned places map to the C1 control of the same value.
constexpr std::array<char16_t, 32> alti80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Linear search of the 32 places. Its 0 result doubles as "cannot hold", which is safe because no
// place holds byte 0. For example, U+20AC sits at index 0 and gives 0x80.
unsigned char byteSpeciale(char16_t u)
{
    for (std::size_t i = 0; i < alti80.size(); ++i)
        if (alti80[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

} // namespace

unsigned char byteDi(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII and U+00A0..U+00FF share their numbers with the code page, so é (U+00E9) is byte 0xE9.
    // Anything else, including U+0080..U+009F, goes through the table.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    return byteSpeciale(u);
}

QChar carattereDi(unsigned char b)
{
    // Only 0x80..0x9F differ from Latin-1. Every other byte is the character with the same number.
    if (b >= 0x80 && b < 0xA0)
        return QChar(alti80[b - 0x80]);
    return QChar(b);
}

std::string aByte(QStringView testo)
{
    std::string byte;
    // Leaves room for about one line break in 32 characters, each growing from one character to
    // the two bytes CR LF.
    byte.reserve(static_cast<std::size_t>(testo.size()) + static_cast<std::size_t>(testo.size() / 32));
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        // A LineSeparator is also treated as a line end, besides the two kinds that pane text
        // uses.
        if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            byte += "\r\n";
            continue;
        }
        const unsigned char b = byteDi(c);
        // A zero byte is real only for U+0000. For any other character it means the code page has
        // no place for it.
        if (b != 0 || c.unicode() == 0) {
            byte += static_cast<char>(b);
            continue;
        }
        // One character, one byte: the second half of a pair adds nothing.
        if (c.isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate())
            ++i;
        byte += '?';
    }
    return byte;
}

QString daByte(std::string_view byte)
{
    QString testo;
    testo.reserve(static_cast<qsizetype>(byte.size()));
    for (std::size_t i = 0; i < byte.size(); ++i) {
        const auto b = static_cast<unsigned char>(byte[i]);
        // CR LF is taken as one line end and a lone CR as another. A lone LF reaches carattereDi
        // and comes out as '\n' unchanged.
        if (b == '\r') {
            if (i + 1 < byte.size() && byte[i + 1] == '\n')
                ++i;
            testo += u'\n';
        } else {
            testo += carattereDi(b);
        }
    }
    return testo;
}

std::optional<QByteArray> comeByte(QStringView testo)
{
    // Exactly one byte per character, since no line-ending conversion happens here, unlike aByte.
    QByteArray byte(testo.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        const unsigned char b = byteDi(c);
        // The whole conversion fails at the first character with no place. An empty view gives an
        // empty array.
        if (b == 0 && c.unicode() != 0)
            return std::nullopt;
        byte[i] = static_cast<char>(b);
    }
    return byte;
}

} // namespace cp1252
