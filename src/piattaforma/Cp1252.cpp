// The conversions between pane text and Windows-1252 bytes, on the engine's table.
#include "piattaforma/Cp1252.h"

#include "engine/Codifica.h"

namespace puntilinea::cp1252 {

unsigned char byteDi(QChar c)
{
    return puntilinea::ByteWindows1252(c.unicode());
}

QChar carattereDi(unsigned char b)
{
    return QChar(puntilinea::CarattereWindows1252(b));
}

std::string aByte(QStringView testo)
{
    std::string byte;
    // The reserve is the text plus one extra byte every 32 characters, for the newlines that grow
    // into CR LF: 64 characters reserve 66 bytes.
    byte.reserve(static_cast<std::size_t>(testo.size()) + static_cast<std::size_t>(testo.size() / 32));
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            byte += "\r\n";
            continue;
        }
        const unsigned char b = byteDi(c);
        // A 0 from byteDi means no byte, except for U+0000 itself, which really is byte 0.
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
        // A CR swallows an LF right after it, so CR LF makes one line break, just as a lone CR
        // does.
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
    // One byte per character and no line conversion, so the result is as long as the text.
    QByteArray byte(testo.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        const unsigned char b = byteDi(c);
        // The first character the code page cannot hold spoils the whole conversion, where aByte
        // would write '?'.
        if (b == 0 && c.unicode() != 0)
            return std::nullopt;
        byte[i] = static_cast<char>(b);
    }
    return byte;
}

} // namespace puntilinea::cp1252
