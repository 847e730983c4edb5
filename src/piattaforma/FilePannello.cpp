// Reading and writing a pane file in Windows-1252 or UTF-8.
#include "piattaforma/FilePannello.h"

#include "piattaforma/Cp1252.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace puntilinea::filePannello {

Apertura apri(const QString &percorso, std::size_t capacitaPannello, puntilinea::SistemaFile &sistema)
{
    using Esito = Apertura::Esito;
    Apertura aperta;
    const int fd = sistema.apri(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0)
        return {Esito::NonAperto, errno, {}};
    const auto chiudi = [&](Apertura esito) {
        sistema.chiudi(fd);
        return esito;
    };
    struct stat st {};
    if (sistema.statoAperto(fd, &st) != 0)
        return chiudi({Esito::NonAperto, errno, {}});
    const bool regolare = S_ISREG(st.st_mode);
    if (!regolare && !S_ISCHR(st.st_mode) && !S_ISBLK(st.st_mode))
        return chiudi({Esito::NonRegolare, 0, {}});
    // A device may make a reader wait, as a terminal does; that is what it is for.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    const auto capacita = static_cast<qint64>(capacitaPannello);
    if (regolare && st.st_size > capacita)
        return chiudi({Esito::TroppoGrande, 0, {}});
    // One byte past the pane is enough to know it would not fit; a file that grows while
    // it is read is read on until then.
    const qint64 massimo = capacita + 1;
    QByteArray &byte = aperta.byte;
    byte.resize(qMin(massimo, regolare ? st.st_size + 1 : qint64{1} << 16));
    qint64 letti = 0;
    for (;;) {
        if (letti == byte.size()) {
            if (letti >= massimo)
                break;
            byte.resize(qMin(massimo, byte.size() * 2));
        }
        const ssize_t n = sistema.leggi(fd, byte.data() + letti, static_cast<std::size_t>(byte.size() - letti));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return chiudi({Esito::NonLetto, errno, {}});
        if (n == 0)
            break;
        letti += n;
    }
    byte.resize(letti);
    if (letti > capacita)
        return chiudi({Esito::TroppoGrande, 0, {}});
    return chiudi(std::move(aperta));
}

Letto leggi(std::string_view contenuto)
{
    Letto letto;
    letto.troncato = contenuto.find('\0') != std::string_view::npos;
    std::string byte = puntilinea::TestoDaFile(contenuto);
    letto.codifica = puntilinea::CodificaDi(byte);
    switch (letto.codifica) {
    case Codifica::Windows1252:
        // Its lines are joined by CR LF already; one pass, whatever the number of lines.
        letto.testo = cp1252::comeTesto(byte);
        break;
    case Codifica::Utf8ConBom:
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
