// Recipes of the pictures shown by the info window, the about box and the Morse chart.
#include "CodiciTabella.h"
#include "Ricette.h"
#include "Strumenti.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <QTextLayout>
#include <QtMath>

#include <cstdio>
#include <cstdlib>

namespace puntilinea::disegna {

namespace {

// The blue shared by the monogram signatures of figuraVespo and figuraCodice; only the shadow
// colour changes between pictures, and each caller passes it in.
const QColor BluMonogramma(0x1c, 0x46, 0xb4);

// The monogram as the pictures sign it: blue letters with a faint drop shadow.
void firmaMonogramma(QPainter &p, const QRectF &riquadro, const QColor &ombra)
{
    // save() and restore() keep the antialiasing hint from leaking into the caller's painter. The
    // shadow is filled first, 1.5 px right and down, so the blue letters drawn over it leave only
    // its lower right edge showing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(monogramma(riquadro.translated(1.5, 1.5)), ombra);
    p.fillPath(monogramma(riquadro), BluMonogramma);
    p.restore();
}

// Stops the run when a block of the picture would run past the edge left for it.
void verificaSpazio(const char *cosa, qreal fine, qreal limite)
{
    // Exits with status 1 instead of drawing text that would be clipped, so a font that measures
    // wider than expected stops the run. For example, a line ending at 520.3 against a limit of
    // 513.0 prints both numbers and ends the process.
    if (fine > limite) {
        std::fprintf(stderr, "disegna: %s ends at %.1f, past %.1f\n", cosa, fine, limite);
        std::exit(1);
    }
}

// The info picture's text in its eleven handwritten lines; each sentence starts a line.
const QStringList RigheVespo = {
    QStringLiteral("Finalmente si possono trasformare messaggi, e giochi, in codice Morse"),
    QStringLiteral("e viceversa in un attimo!"),
    QStringLiteral("Per scrivere in Morse si mettono uno dopo l\u2019altro i punti (\u201c`.`\u201d) e le linee"),
    QStringLiteral("(\u201c`-`\u201d oppure \u201c`_`\u201d); le lettere si separano con uno spazio, con \u201c`/`\u201d oppure"),
    QStringLiteral("con \u201c`\\`\u201d, le parole con due spazi o con il tasto INVIO."),
    QStringLiteral("Nella traduzione in Morse il programma riconosce le lettere maiuscole,"),
    QStringLiteral("minuscole e accentate, ed elimina automaticamente le doppie."),
    QStringLiteral("Si ringraziano tutti coloro che vorranno segnalare eventuali modifiche"),
    QStringLiteral("o errori del programma, affinch\u00e9 possano essere corretti e il prodotto"),
    QStringLiteral("possa essere migliorato."),
    QStringLiteral("Ciao."),
};

// Writes a line of the info text. Stretches between backquotes are Morse symbols, set
// in a plain bold face: a handwritten full stop is too small to read as a dot.
// Returns the width the line takes.
qreal scriviRiga(QPainter *p, QPointF base, const QString &riga, const QFont &mano,
                 const QFont &simboli)
{
    // Splitting on backquotes makes the font follow the piece's index: even pieces lie outside the
    // quotes and get the hand font, odd pieces lie inside and get the symbol font. "(“`.`”)"
    // splits into three pieces, and only the "." at index 1 is bold. A line with no backquote
    // stays one piece in the hand font.
    const QStringList pezzi = riga.split(QLatin1Char('`'));
    qreal x = base.x();
    for (int i = 0; i < pezzi.size(); ++i) {
        const QFont &font = i % 2 == 0 ? mano : simboli;
        // With a null painter the function only measures. figuraVespo calls it this way first, to
        // check a line's width before it draws anything.
        if (p) {
            p->setFont(font);
            p->drawText(QPointF(x, base.y()), pezzi[i]);
        }
        // The advance comes from the font alone rather than from the painter, so the measuring
        // pass and the drawing pass return the same width.
        x += QFontMetricsF(font).horizontalAdvance(pezzi[i]);
    }
    return x - base.x();
}

// A sheet of ruled cells, each holding a character and its code.
void disegnaTabella(QPainter &p, QPointF origine, QSizeF cella, int colonne,
                    const VoceTabella *voci, int quante)
{
    const QFont carattereVoce = carattere(QStringLiteral("Nimbus Roman"), 15, true);
    const QFont carattereCodice = carattere(QStringLiteral("Liberation Mono"), 15, true);
    const QColor inchiostro(0x0a, 0x1e, 0x64);
    const QPen riga(QColor(0x2c, 0x50, 0xb8), 1);
    // Cells fill row by row: entry i goes to column i % colonne and row i / colonne. With 5
    // columns, entry 7 lands at column 2 of row 1. Pen and brush are set again for each cell
    // because the text drawing switches the pen to ink.
    for (int i = 0; i < quante; ++i) {
        const QRectF r(origine.x() + (i % colonne) * cella.width(),
                       origine.y() + (i / colonne) * cella.height(), cella.width(), cella.height());
        p.setPen(riga);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.setPen(inchiostro);
        p.setFont(carattereVoce);
        p.drawText(r.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString(QLatin1Char(voci[i].carattere)));
        p.setFont(carattereCodice);
        const QString codice = QString::fromLatin1(voci[i].codice);
        // The code is drawn 26 px into the cell, and its width is checked against the cell width
        // less 30, leaving 4 px before the right rule.
        verificaLarghezza(carattereCodice, codice, r.width() - 30);
        p.drawText(r.adjusted(26, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, codice);
    }
}

// A soap bubble: a faint body, a brighter rim and a small highlight.
void disegnaBolla(QPainter &p, QPointF centro, qreal raggio)
{
    // The body is almost transparent at the centre, thicker towards 0.8 and brightest at the rim.
    // The highlight is a second, smaller radial gradient, placed 45% of the radius up and left,
    // that fades to full transparency.
    QRadialGradient corpo(centro, raggio);
    corpo.setColorAt(0.0, QColor(120, 190, 255, 10));
    corpo.setColorAt(0.8, QColor(120, 190, 255, 34));
    corpo.setColorAt(1.0, QColor(180, 225, 255, 90));
    p.setPen(QPen(QColor(190, 230, 255, 70), 1.2));
    p.setBrush(corpo);
    p.drawEllipse(centro, raggio, raggio);
    QRadialGradient riflesso(centro + QPointF(-raggio * 0.45, -raggio * 0.45), raggio * 0.3);
    riflesso.setColorAt(0, QColor(255, 255, 255, 110));
    riflesso.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(riflesso);
    p.drawEllipse(centro + QPointF(-raggio * 0.45, -raggio * 0.45), raggio * 0.3, raggio * 0.3);
}

// The about box's seal: a gilt ring spelling "PUNTILINEA" in Morse around the emblem.
void disegnaSigillo(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient oro(r.topLeft(), r.bottomRight());
    oro.setColorAt(0, QColor(0xff, 0xf0, 0xa8));
    oro.setColorAt(0.5, QColor(0xd8, 0xa8, 0x30));
    oro.setColorAt(1, QColor(0x80, 0x58, 0x10));
    p.setPen(QPen(QColor(0x40, 0x2c, 0x08), 1));
    p.setBrush(oro);
    p.drawEllipse(r);

    // ".--. ..- -. - .. .-.. .. -. . .-" with a gap between letters, round the ring.
    const QString morse = QStringLiteral(".--. ..- -. - .. .-.. .. -. . .-");
    const QPointF centro = r.center();
    const qreal raggio = r.width() / 2 - 5;
    // The ring is split into morse.size() + 4 equal steps, and characters start at step 2, which
    // leaves empty steps around the top. The string has 32 characters, so there are 36 steps of 10
    // degrees. The first mark sits at -70 degrees and the last at 240, leaving a 50-degree gap
    // across the top. Spaces draw nothing and show as gaps between letters.
    const qreal passo = 360.0 / (morse.size() + 4);
    p.setPen(QPen(QColor(0x3a, 0x26, 0x04), 2.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < morse.size(); ++i) {
        const qreal angolo = qDegreesToRadians(-90 + (i + 2) * passo);
        const QPointF direzione(qCos(angolo), qSin(angolo));
        if (morse[i] == QLatin1Char('.')) {
            p.drawPoint(centro + direzione * raggio);
        } else if (morse[i] == QLatin1Char('-')) {
            // A dash is a chord spanning 32% of a step on either side of its angle, about 6.4
            // degrees in all. A dot is a single point, which the 2.2 px round-cap pen makes
            // visible.
            const qreal mezzo = qDegreesToRadians(passo * 0.32);
            const QPointF a(qCos(angolo - mezzo), qSin(angolo - mezzo));
            const QPointF b(qCos(angolo + mezzo), qSin(angolo + mezzo));
            p.drawLine(centro + a * raggio, centro + b * raggio);
        }
    }
    // The emblem is inset 10 px on every side, so it sits inside the marks, which lie 5 px inside
    // the rim.
    disegnaEmblema(p, r.adjusted(10, 10, -10, -10), QColor(0x22, 0x96, 0x3a), Qt::white,
                   QColor(0x40, 0x2c, 0x08));
    p.restore();
}

} // namespace

QImage figuraVespo()
{
    // The size 541 by 226 is repeated as a literal in the width and height checks below; they must
    // change together.
    QImage figura(541, 226, QImage::Format_RGB32);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient carta(0, 0, 0, 226);
    carta.setColorAt(0, QColor(0xff, 0xfb, 0xd6));
    carta.setColorAt(1, QColor(0xfc, 0xf2, 0xb8));
    p.fillRect(figura.rect(), carta);

    // Watermark: the emblem repeated in staggered rows, barely darker than the paper.
    const QColor filigrana(0xf4, 0xe6, 0xa4);
    const QColor traccia(0xfd, 0xf6, 0xce);
    // Four rows of seven 46 px emblems, 90 px apart, with odd rows shifted 45 px. The grid starts
    // at -20, -14, so partial emblems run off the top and left edges.
    for (int riga = 0; riga < 4; ++riga) {
        for (int colonna = 0; colonna < 7; ++colonna) {
            const qreal x = -20 + colonna * 90 + (riga % 2) * 45;
            const qreal y = -14 + riga * 66;
            disegnaEmblema(p, QRectF(x, y, 46, 46), filigrana, traccia, filigrana, false);
        }
    }

    const QFont mano = carattere(QStringLiteral("Dancing Script"), 19, true);
    const QFont simboli = carattere(QStringLiteral("DejaVu Sans"), 15, true);
    p.setPen(QColor(0x14, 0x50, 0x1e));
    const qreal sinistra = 14;
    const qreal passo = 19.8;
    const qreal primaBase = 19;
    for (int i = 0; i < RigheVespo.size(); ++i) {
        // The last two lines share the bottom right corner with the monogram.
        const qreal spazio = i < 9 ? 541 - 2 * sinistra : 541 - sinistra - 64;
        const QPointF base(sinistra, primaBase + i * passo);
        // Each line is measured with a null painter before it is drawn, so an overflow exits
        // before that line is painted.
        verificaSpazio("info line", sinistra + scriviRiga(nullptr, base, RigheVespo[i], mano, simboli),
                       sinistra + spazio);
        scriviRiga(&p, base, RigheVespo[i], mano, simboli);
    }
    // The last baseline is at 19 + 10 × 19.8 = 217; adding the hand font's descent, it must still
    // end within the 226 px height.
    verificaSpazio("info text", primaBase + (RigheVespo.size() - 1) * passo
                                     + QFontMetricsF(mano).descent(), 226);

    firmaMonogramma(p, QRectF(541 - 46, 226 - 44, 32, 32), QColor(0xd8, 0xcc, 0x88));
    return figura;
}

QImage figuraAbout()
{
    QImage tela(399, 199, QImage::Format_RGB32);
    QPainter p(&tela);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QRadialGradient notte(QPointF(140, 40), 420);
    notte.setColorAt(0, QColor(0x16, 0x3c, 0xb0));
    notte.setColorAt(0.6, QColor(0x0a, 0x1e, 0x78));
    notte.setColorAt(1, QColor(0x04, 0x0c, 0x40));
    p.fillRect(tela.rect(), notte);

    // The bubbles are drawn before the seal and the title so that both paint over them.
    disegnaBolla(p, QPointF(345, 48), 78);
    disegnaBolla(p, QPointF(38, 168), 58);
    disegnaBolla(p, QPointF(222, 170), 36);
    disegnaBolla(p, QPointF(150, 18), 22);
    disegnaBolla(p, QPointF(300, 160), 16);
    disegnaBolla(p, QPointF(112, 112), 11);

    disegnaSigillo(p, QRectF(10, 8, 66, 66));

    // Title: cyan fading to green, outlined in dark blue so it stands off the bubbles.
    const QFont titolo = carattere(QStringLiteral("Nimbus Sans"), 38, true);
    const QFont versione = carattere(QStringLiteral("Nimbus Sans"), 30, true);
    QPainterPath scritta;
    const QString nome = QStringLiteral("Puntilinea");
    scritta.addText(QPointF(88, 50), titolo, nome);
    // The version follows the name after an 8 px gap on the same baseline, 50. The check keeps its
    // right end 6 px inside the 399 px width.
    const qreal dopoNome = 88 + QFontMetricsF(titolo).horizontalAdvance(nome) + 8;
    scritta.addText(QPointF(dopoNome, 50), versione, QStringLiteral("2.1"));
    verificaSpazio("title width", dopoNome + QFontMetricsF(versione).horizontalAdvance("2.1"),
                    399 - 6);
    // The gradient runs vertically from y 18 to 52, spanning the glyphs that stand on baseline 50.
    QLinearGradient cianoVerde(0, 18, 0, 52);
    cianoVerde.setColorAt(0, QColor(0x60, 0xf0, 0xff));
    cianoVerde.setColorAt(1, QColor(0x38, 0xe8, 0x58));
    // The path is stroked with a 3 px dark pen before the gradient fill, so the fill covers the
    // inner half of the outline and only about 1.5 px of it shows outside the letters.
    p.setPen(QPen(QColor(0x02, 0x10, 0x30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(scritta);
    p.setPen(Qt::NoPen);
    p.setBrush(cianoVerde);
    p.drawPath(scritta);

    const QFont piccolo = carattere(QStringLiteral("DejaVu Sans"), 11);
    p.setFont(piccolo);
    p.setPen(Qt::white);
    p.drawText(QPointF(90, 69), QStringLiteral("Terminato il 27/04/2024"));
    const QString strumenti = QStringLiteral("Scritto in C++20 con le librerie Qt 6");
    verificaLarghezza(piccolo, strumenti, 399 - 90 - 6);
    p.drawText(QPointF(90, 84), strumenti);

    p.setPen(QPen(QColor(255, 255, 255, 220), 1));
    // At y 96.5 the 1 px line falls on a pixel centre and draws as a single sharp row.
    p.drawLine(QPointF(16, 96.5), QPointF(383, 96.5));

    const QFont grazie = carattere(QStringLiteral("DejaVu Sans"), 12);
    const QStringList ringraziamento = {
        QStringLiteral("Un grazie di cuore a Ottavio Lanterna"),
        QStringLiteral("per il supporto tecnico e a Clelia Morandini"),
        QStringLiteral("per il supporto morale."),
    };
    p.setFont(grazie);
    p.setPen(Qt::white);
    // Each line is centred in its own 17 px band starting at y 101, and its width is checked
    // against the image width less 12.
    for (int i = 0; i < ringraziamento.size(); ++i) {
        verificaLarghezza(grazie, ringraziamento[i], 399 - 12);
        p.drawText(QRectF(0, 101 + i * 17, 399, 17), Qt::AlignHCenter | Qt::AlignVCenter,
                   ringraziamento[i]);
    }

    p.setFont(piccolo);
    p.setPen(QColor(0xc8, 0xe8, 0xff));
    p.drawText(QRectF(0, 158, 399, 16), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("contatti: puntilinea@example.org"));
    p.drawText(QRectF(0, 175, 399, 16), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("http://www.example.org/puntilinea"));
    // The painter must finish before the image is handed on. Only this picture is passed to
    // riduciColori, with 256; the other two are returned as drawn.
    p.end();
    return riduciColori(tela, 256);
}

QImage figuraCodice()
{
    QImage figura(468, 418, QImage::Format_RGB32);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(figura.rect(), QColor(0xe4, 0xf6, 0xea));

    // Large grey fleurs-de-lis in staggered rows, faint enough to read over.
    const QFont giglio = carattere(QStringLiteral("DejaVu Sans"), 120);
    p.setFont(giglio);
    p.setPen(QColor(0x80, 0x90, 0x88, 34));
    // A 4 by 4 grid of glyphs, 140 px apart, with odd rows shifted 70 px so the pattern is
    // staggered. The alpha of 34 keeps them faint.
    for (int riga = 0; riga < 4; ++riga) {
        for (int colonna = 0; colonna < 4; ++colonna) {
            const qreal x = -30 + colonna * 140 + (riga % 2) * 70;
            const qreal y = 100 + riga * 120;
            p.drawText(QPointF(x, y), QStringLiteral("\u269c"));
        }
    }

    const QColor inchiostro(0x0a, 0x1e, 0x64);
    const qreal margine = 14;
    QFont titolo = carattere(QStringLiteral("Nimbus Roman"), 28, true);
    titolo.setUnderline(true);
    p.setFont(titolo);
    p.setPen(inchiostro);
    p.drawText(QPointF(margine, 32), QStringLiteral("Morse"));

    const QString storia = QStringLiteral(
        "Il codice Morse \u00e8 un sistema di comunicazione ideato nel 1833 dall\u2019inventore "
        "americano Samuel Finley Breese Morse. Permette di trasmettere messaggi fatti di "
        "\u201cpunti\u201d e \u201clinee\u201d anche a una certa distanza: con le bandierine, "
        "con il suono (per esempio di un fischietto) oppure con lampi di luce (per esempio di "
        "una torcia elettrica). Un tempo il tasto telegrafico era molto usato, un po\u2019 come "
        "oggi il telefono. Ormai caduto in disuso, superato dalle moderne telecomunicazioni, "
        "resta comunque un modo divertente per esprimersi.");
    const QFont testo = carattere(QStringLiteral("Liberation Serif"), 15);
    QTextLayout impaginazione(storia, testo);
    QTextOption opzioni(Qt::AlignLeft);
    opzioni.setWrapMode(QTextOption::WordWrap);
    impaginazione.setTextOption(opzioni);
    const qreal interlinea = 16.5;
    // Each wrapped line is 468 less both margins wide and is placed at a fixed 16.5 px step, not
    // at the font's own line spacing. After the loop, y holds the paragraph's total height, which
    // sets where the tables below begin.
    impaginazione.beginLayout();
    qreal y = 0;
    for (QTextLine linea = impaginazione.createLine(); linea.isValid();
         linea = impaginazione.createLine()) {
        linea.setLineWidth(468 - 2 * margine);
        linea.setPosition(QPointF(0, y));
        y += interlinea;
    }
    impaginazione.endLayout();
    const qreal inizioStoria = 42;
    impaginazione.draw(&p, QPointF(margine, inizioStoria));

    const QSizeF cella(88, 20);
    const QFont sezione = carattere(QStringLiteral("Nimbus Roman"), 18, true);
    // The digit heading sits 24 px below the paragraph, and its table 6 px lower. Ten entries in 5
    // columns make 2 rows, which is why the letters section starts 2 cell heights further down.
    const qreal numeri = inizioStoria + y + 24;
    p.setFont(sezione);
    p.setPen(inchiostro);
    p.drawText(QPointF(margine, numeri), QStringLiteral("Numeri"));
    disegnaTabella(p, QPointF(margine, numeri + 6), cella, 5, Numeri.data(),
                   static_cast<int>(Numeri.size()));

    const qreal lettere = numeri + 6 + 2 * cella.height() + 25;
    p.setFont(sezione);
    p.setPen(inchiostro);
    p.drawText(QPointF(margine, lettere), QStringLiteral("Lettere"));
    disegnaTabella(p, QPointF(margine, lettere + 6), cella, 5, Lettere.data(),
                   static_cast<int>(Lettere.size()));
    // The monogram sits in the empty end of the Z row, below the U-Y row.
    const qreal fineLettere = lettere + 6 + 5 * cella.height();
    // At x 420 to 454 the monogram falls in the last column, where the Z row's cells are empty.
    const QRectF firma(468 - 48, fineLettere + 4, 34, 34);
    // The monogram's bottom must stay 4 px above the bottom of the 418 px image.
    verificaSpazio("monogram", firma.bottom(), 418 - 4);
    firmaMonogramma(p, firma, QColor(0xb8, 0xd4, 0xc0));
    return figura;
}

} // namespace puntilinea::disegna
