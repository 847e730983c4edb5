// Drawing helpers shared by the recipes: fonts, the monogram, the emblem and palettes.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace puntilinea::disegna {

// A font of an installed family at a pixel size; stops the run when the family is
// missing, because a silent substitute would change every picture.
QFont carattere(const QString &famiglia, int pixel, bool grassetto = false);

// Stops the run when a line of text is wider than the room the recipe gave it.
void verificaLarghezza(const QFont &font, const QString &riga, qreal spazio);

// A transparent ARGB canvas, the starting point of every recipe.
QImage telaTrasparente(int larghezza, int altezza);

// The "PL" monogram: one upright serves as the stem of the P and of the L.
QPainterPath monogramma(const QRectF &riquadro);

// The program's emblem: a dot and a dash, two rows of them, on a round disc; `rilievo`
// lights the disc from the top left, a flat disc suits a watermark.
void disegnaEmblema(QPainter &p, const QRectF &disco, const QColor &fondo, const QColor &segno,
                    const QColor &bordo, bool rilievo = true);

// Reduces an image to at most `colori` palette entries (median cut in premultiplied
// ARGB); fully transparent pixels keep an entry of their own.
QImage riduciColori(const QImage &immagine, int colori);

// Mixes two colours: t = 0 gives a, t = 1 gives b.
QColor mescola(const QColor &a, const QColor &b, qreal t);

} // namespace puntilinea::disegna
