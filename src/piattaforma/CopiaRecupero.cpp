// The recovery copies' header and where they are kept.
#include "piattaforma/CopiaRecupero.h"

#include <QDir>
#include <QFile>

namespace puntilinea::recupero {

namespace {

// Every copy starts with these bytes, and leggiIntestazione turns away anything that does not.
constexpr QByteArrayView firma = "PUNTILINEA-COPIA\n";

QByteArrayView nomeTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::File:
        return "file";
    case Tipo::Testo:
        return "testo";
    case Tipo::Morse:
        return "morse";
    }
    // Reached only for a value outside the three enumerators, which is then written as a file
    // copy.
    return "file";
}

} // namespace

// The length line counts the encoded path's bytes, so a path holding a newline still reads back
// whole. For "/a/b" as a file copy the header is the signature, then "file\n4\n/a/b\n": 29 bytes
// in all.
QByteArray intestazione(Tipo tipo, const QString &percorso)
{
    const QByteArray nome = QFile::encodeName(percorso);
    QByteArray testa;
    testa += firma;
    testa += nomeTipo(tipo);
    testa += '\n';
    testa += QByteArray::number(nome.size());
    testa += '\n';
    testa += nome;
    testa += '\n';
    return testa;
}

std::optional<Intestazione> leggiIntestazione(QByteArrayView copia)
{
    if (!copia.startsWith(firma))
        return std::nullopt;
    qsizetype dove = firma.size();
    // Each call returns the bytes up to the next LF and moves past it. With no LF left, the header
    // is cut short.
    const auto riga = [&]() -> std::optional<QByteArrayView> {
        const qsizetype fine = copia.indexOf('\n', dove);
        if (fine < 0)
            return std::nullopt;
        const QByteArrayView r = copia.sliced(dove, fine - dove);
        dove = fine + 1;
        return r;
    };
    Intestazione letta;
    const std::optional<QByteArrayView> tipo = riga();
    if (!tipo)
        return std::nullopt;
    if (*tipo == "file")
        letta.tipo = Tipo::File;
    else if (*tipo == "testo")
        letta.tipo = Tipo::Testo;
    else if (*tipo == "morse")
        letta.tipo = Tipo::Morse;
    else
        return std::nullopt;
    const std::optional<QByteArrayView> lunghezza = riga();
    bool numero = false;
    const qsizetype n = lunghezza ? lunghezza->toLongLong(&numero) : -1;
    // The path must fit in the copy and be followed by its own LF. In the 29-byte header above,
    // dove is 24 after the length line and n is 4, so byte 28 must be the LF and the data start at
    // 29.
    if (!numero || n < 0 || n > copia.size() - dove - 1 || copia[dove + n] != '\n')
        return std::nullopt;
    letta.percorso = QFile::decodeName(copia.sliced(dove, n).toByteArray());
    letta.inizioDati = dove + n + 1;
    return letta;
}

QString cartellaStato()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // The XDG rule: a relative path there is to be ignored.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/puntilinea");
}

} // namespace puntilinea::recupero
