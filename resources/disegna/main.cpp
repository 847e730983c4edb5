// Draws every icon, glyph and picture of the program and writes them into resources/.
#include "Ricette.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <functional>

using namespace puntilinea::disegna;

namespace {

// One output file: a path relative to the resources directory, the format name passed to
// QImage::save, and the function that draws it.
struct Ricetta {
    QString file;
    const char *formato;
    std::function<QImage()> disegna;
};

// The desktop icon at one pixel size, antialiased in full colour.
QImage iconaDesktop(int lato)
{
    // Full ARGB and not colour-reduced, unlike the 32-px icons.
    QImage tela(lato, lato, QImage::Format_ARGB32_Premultiplied);
    tela.fill(Qt::transparent);
    QPainter p(&tela);
    disegnaIconaDesktop(p, lato);
    return tela;
}

bool scriviSvg(const QString &percorso)
{
    // Size and view box are both 256, so one drawing unit is one SVG unit, the same call as for
    // the bitmaps.
    constexpr int lato = 256;
    QSvgGenerator svg;
    svg.setFileName(percorso);
    svg.setSize(QSize(lato, lato));
    svg.setViewBox(QRect(0, 0, lato, lato));
    svg.setTitle(QStringLiteral("Puntilinea"));
    svg.setDescription(QStringLiteral("Punti e linee su un disco verde"));
    QPainter p;
    // A failed begin is reported to main as a write failure.
    if (!p.begin(&svg))
        return false;
    disegnaIconaDesktop(p, lato);
    // Returning end()'s result makes a failure while finishing count too.
    return p.end();
}

} // namespace

int main(int argc, char *argv[])
{
    // Created before anything else, since fonts and painting need the GUI application object.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: disegna <resources directory>\n");
        // Status 2 for wrong usage, 1 for a write failure.
        return 2;
    }
    const QDir destinazione(QString::fromLocal8Bit(argv[1]));

    std::vector<Ricetta> ricette = {
        {QStringLiteral("icone/finestra.png"), "PNG", iconaFinestra},
        {QStringLiteral("icone/programma.png"), "PNG", iconaProgramma},
        {QStringLiteral("glifi/apri.png"), "PNG", glifoApri},
        {QStringLiteral("glifi/salva.png"), "PNG", glifoSalva},
        {QStringLiteral("glifi/chiudi.png"), "PNG", glifoChiudi},
        {QStringLiteral("glifi/testomorse.png"), "PNG", glifoTestoMorse},
        {QStringLiteral("glifi/morsetesto.png"), "PNG", glifoMorseTesto},
        {QStringLiteral("glifi/cancella.png"), "PNG", glifoCancella},
        {QStringLiteral("glifi/vespo.png"), "PNG", glifoVespo},
        {QStringLiteral("glifi/suono.png"), "PNG", glifoSuono},
        {QStringLiteral("figure/vespo.bmp"), "BMP", figuraVespo},
        {QStringLiteral("figure/about.bmp"), "BMP", figuraAbout},
        {QStringLiteral("figure/codice.bmp"), "BMP", figuraCodice},
    };
    // The sizes desktops look for in the hicolor theme.
    for (const int lato : {16, 22, 24, 32, 48, 64, 128, 256})
        ricette.push_back({QStringLiteral("desktop/icone/%1x%1/puntilinea.png").arg(lato), "PNG",
                           [lato] { return iconaDesktop(lato); }});

    for (const Ricetta &r : ricette) {
        const QString percorso = destinazione.filePath(r.file);
        // QImage::save does not create folders, so each file's parent directory is made first.
        QDir().mkpath(QFileInfo(percorso).path());
        const QImage immagine = r.disegna();
        // The first failure ends the run with status 1; files written before it remain.
        if (!immagine.save(percorso, r.formato)) {
            std::fprintf(stderr, "disegna: cannot write %s\n", qPrintable(percorso));
            return 1;
        }
        // Name left-aligned in 40 columns, sizes in 3.
        std::printf("%-40s %3d x %3d\n", qPrintable(r.file), immagine.width(), immagine.height());
    }

    const QString svg = destinazione.filePath(QStringLiteral("desktop/icone/scalable/puntilinea.svg"));
    QDir().mkpath(QFileInfo(svg).path());
    if (!scriviSvg(svg)) {
        std::fprintf(stderr, "disegna: cannot write %s\n", qPrintable(svg));
        return 1;
    }
    std::printf("%-40s scalable\n", "desktop/icone/scalable/puntilinea.svg");
    return 0;
}
