// Draws every icon, glyph and picture of the program and writes them into resources/.
#include "Ricette.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <functional>

using namespace puntilinea::disegna;

namespace {

struct Ricetta {
    const char *file;
    const char *formato;
    std::function<QImage()> disegna;
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: disegna <resources directory>\n");
        return 2;
    }
    const QDir destinazione(QString::fromLocal8Bit(argv[1]));

    const Ricetta ricette[] = {
        {"icone/finestra.png", "PNG", iconaFinestra},
        {"icone/programma.png", "PNG", iconaProgramma},
        {"glifi/apri.png", "PNG", glifoApri},
        {"glifi/salva.png", "PNG", glifoSalva},
        {"glifi/chiudi.png", "PNG", glifoChiudi},
        {"glifi/testomorse.png", "PNG", glifoTestoMorse},
        {"glifi/morsetesto.png", "PNG", glifoMorseTesto},
        {"glifi/cancella.png", "PNG", glifoCancella},
        {"glifi/vespo.png", "PNG", glifoVespo},
        {"figure/vespo.bmp", "BMP", figuraVespo},
        {"figure/about.bmp", "BMP", figuraAbout},
        {"figure/codice.bmp", "BMP", figuraCodice},
    };
    for (const Ricetta &r : ricette) {
        const QString percorso = destinazione.filePath(QString::fromLatin1(r.file));
        QDir().mkpath(QFileInfo(percorso).path());
        const QImage immagine = r.disegna();
        if (!immagine.save(percorso, r.formato)) {
            std::fprintf(stderr, "disegna: cannot write %s\n", qPrintable(percorso));
            return 1;
        }
        std::printf("%-24s %3d x %3d\n", r.file, immagine.width(), immagine.height());
    }
    return 0;
}
