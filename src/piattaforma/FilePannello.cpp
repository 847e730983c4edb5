// Reading and writing a pane file in Windows-1252 or UTF-8.
#include "piattaforma/FilePannello.h"

#include "piattaforma/Cp1252.h"

#include <string>

namespace puntilinea::filePannello {

Letto leggi(std::string_view contenuto)
{
    Letto letto;
    // Checked on the raw bytes before TestoDaFile runs, so a zero byte anywhere in the file marks
    // the text as cut short.
    letto.troncato = contenuto.find('\0') != std::string_view::npos;
    std::string byte = puntilinea::TestoDaFile(contenuto);
    letto.codifica = puntilinea::CodificaDi(byte);
    switch (letto.codifica) {
    case Codifica::Windows1252:
        letto.testo = cp1252::daByte(byte);
        letto.testo.replace(u'\n', QLatin1String("\r\n"));
        break;
    case Codifica::Utf8ConBom:
        // The mark is dropped before decoding so it does not become a U+FEFF at the head of the
        // text; the rest then decodes as plain UTF-8.
        byte.erase(0, puntilinea::bomUtf8.size());
        [[fallthrough]];
    case Codifica::Utf8:
        letto.testo = QString::fromUtf8(byte.data(), static_cast<qsizetype>(byte.size()));
        break;
    }
    return letto;
}

QByteArray scrivi(const QString &testo, Codifica &codifica)
{
    // `codifica` is both input and output: when comeByte gives nothing, the encoding is switched
    // to Utf8 and control falls through, so the caller learns what was actually written.
    if (codifica == Codifica::Windows1252) {
        if (std::optional<QByteArray> byte = cp1252::comeByte(testo))
            return *std::move(byte);
        codifica = Codifica::Utf8;
    }
    const QByteArray utf8 = testo.toUtf8();
    if (codifica == Codifica::Utf8ConBom)
        return QByteArray(puntilinea::bomUtf8.data(), static_cast<qsizetype>(puntilinea::bomUtf8.size())) + utf8;
    return utf8;
}

} // namespace puntilinea::filePannello
