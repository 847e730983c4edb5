// Recipes of the two icons and the eight toolbar glyphs.
#include "Ricette.h"
#include "Strumenti.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace puntilinea::disegna {

namespace {

// Shared by the window icon's gradient, the toolbar monogram and the sound waves, so those three
// pictures use one colour.
const QColor BluMonogramma(0x1c, 0x46, 0xb4);
// Used only as the bottom stop of the window icon's gradient.
const QColor BluScuro(0x0c, 0x24, 0x6e);

// The tray that "Apri" and "Chiudi" share: an open box seen slightly from above.
void disegnaVassoio(QPainter &p)
{
    // The function changes only the pen and brush of the caller's painter and leaves them changed,
    // so each caller sets its own before drawing further.
    const QColor contorno(0x4a, 0x3c, 0x28);
    // The colour changes only with y, from 11 to 19, so it runs down the front wall, which spans
    // 13.5 to 19.5.
    QLinearGradient legno(0, 11, 0, 19);
    legno.setColorAt(0, QColor(0xf2, 0xd4, 0x8c));
    legno.setColorAt(1, QColor(0xc8, 0x94, 0x3c));

    // Inside of the tray, seen through the opening.
    QPainterPath fondo;
    // Trapezoid with its top (3.5 to 23.5) wider than its bottom (5.5 to 21.5). Half-pixel
    // coordinates put 1-px strokes on pixel centres so they stay sharp.
    fondo.moveTo(3.5, 10.5);
    fondo.lineTo(23.5, 10.5);
    fondo.lineTo(21.5, 13.5);
    fondo.lineTo(5.5, 13.5);
    fondo.closeSubpath();
    p.setPen(QPen(contorno, 1));
    p.setBrush(QColor(0x8a, 0x64, 0x2a));
    // Drawn before the front wall, so the wall covers the floor's lower edge at y 13.5.
    p.drawPath(fondo);

    // Front wall.
    QPainterPath fronte;
    // Flares the other way from the floor: 1.5 to 25.5 at the top, 3.5 to 23.5 at the bottom. The
    // 27-px canvases of the callers leave room for x 25.5 plus half the pen.
    fronte.moveTo(1.5, 13.5);
    fronte.lineTo(25.5, 13.5);
    fronte.lineTo(23.5, 19.5);
    fronte.lineTo(3.5, 19.5);
    fronte.closeSubpath();
    // The outline pen set for the floor is still active here.
    p.setBrush(legno);
    p.drawPath(fronte);
    // A translucent white line one pixel below the wall's top edge gives the rim a highlight.
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.drawLine(QPointF(3, 14.5), QPointF(24, 14.5));
}

// A straight arrow across a 26 x 20 glyph, pointing right; the left one is its mirror.
QImage frecciaOrizzontale(const QColor &chiaro, const QColor &scuro, bool versoSinistra)
{
    QImage tela = telaTrasparente(26, 20);
    QPainter p(&tela);
    p.setRenderHint(QPainter::Antialiasing);
    // The flip maps x to 26 − x, so the tip at 24.5 lands at 1.5 and the tail at 1.5 lands at
    // 24.5, with one path serving both directions.
    if (versoSinistra) {
        p.translate(26, 0);
        p.scale(-1, 1);
    }
    QPainterPath freccia;
    // The shaft is 5 px tall (y 7.5 to 12.5) and centred on y 10, the height of the tip. The head
    // spans y 2.5 to 17.5.
    freccia.moveTo(1.5, 7.5);
    freccia.lineTo(13.5, 7.5);
    freccia.lineTo(13.5, 2.5);
    freccia.lineTo(24.5, 10);
    freccia.lineTo(13.5, 17.5);
    freccia.lineTo(13.5, 12.5);
    freccia.lineTo(1.5, 12.5);
    freccia.closeSubpath();
    // Lightened `chiaro` at the top, plain `chiaro` halfway, `scuro` at the bottom. `scuro` is
    // also the outline, so the lower edge blends into it.
    QLinearGradient luce(0, 2, 0, 18);
    luce.setColorAt(0, chiaro.lighter(130));
    luce.setColorAt(0.5, chiaro);
    luce.setColorAt(1, scuro);
    p.setPen(QPen(scuro, 1, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.setBrush(luce);
    p.drawPath(freccia);
    return tela;
}

} // namespace

QImage iconaFinestra()
{
    // An opaque ground, unlike the glyphs: riduciColori then finds no transparent pixel and gives
    // all 16 slots to colours.
    QImage tela(32, 32, QImage::Format_ARGB32_Premultiplied);
    tela.fill(Qt::white);
    QPainter p(&tela);
    p.setRenderHint(QPainter::Antialiasing);
    // A pale shadow lifts the letters off the white ground.
    p.fillPath(monogramma(QRectF(3, 3, 28, 28)), QColor(0xb4, 0xc8, 0xf0));
    // The ramp spans y 2 to 30, the letters' own box, so it runs from their top to their bottom.
    QLinearGradient blu(0, 2, 0, 30);
    blu.setColorAt(0, BluMonogramma.lighter(125));
    blu.setColorAt(1, BluScuro);
    p.fillPath(monogramma(QRectF(2, 2, 28, 28)), blu);
    p.end();
    // Returns an 8-bit indexed image with a 16-entry table.
    return riduciColori(tela, 16);
}

QImage iconaProgramma()
{
    // A transparent ground: the reduction keeps one slot for transparent pixels and spreads the
    // other 15 over the emblem.
    QImage tela = telaTrasparente(32, 32);
    QPainter p(&tela);
    // A 30-px disc with one pixel of margin on each side, lit from the top left by the default
    // `rilievo`.
    disegnaEmblema(p, QRectF(1, 1, 30, 30), QColor(0x22, 0x96, 0x3a), Qt::white,
                   QColor(0x10, 0x5a, 0x20));
    p.end();
    return riduciColori(tela, 16);
}

void disegnaIconaDesktop(QPainter &p, qreal lato)
{
    // A hair inside the square, so the disc's rim is not clipped at small sizes.
    const qreal margine = lato / 32.0;
    // Same colours as iconaProgramma, so both icons show one emblem. This one is not
    // colour-reduced.
    disegnaEmblema(p, QRectF(margine, margine, lato - 2 * margine, lato - 2 * margine),
                   QColor(0x22, 0x96, 0x3a), Qt::white, QColor(0x10, 0x5a, 0x20));
}

QImage glifoApri()
{
    // One pixel wider than the arrow glyphs, so the tray's right edge at 25.5 and half its pen
    // fit.
    QImage tela = telaTrasparente(27, 20);
    QPainter p(&tela);
    p.setRenderHint(QPainter::Antialiasing);
    // The tray comes first, so the arrow drawn next lies over it.
    disegnaVassoio(p);

    // A red arrow rising out of the tray and bending away to the right.
    const QColor rosso(0xd4, 0x1c, 0x1c);
    QPainterPath curva;
    curva.moveTo(9, 12);
    // Starts inside the tray at (9, 12) and ends at (18.5, 3.5), half a pixel past the head's base
    // at x 18, so no gap shows between shaft and head.
    curva.cubicTo(8, 5, 12, 3, 18.5, 3.5);
    // Stroked twice: a 4-px dark stroke, then a 2.2-px stroke on top, leaving a 0.9-px dark rim on
    // each side. Flat caps end the shaft exactly where the path ends.
    p.setPen(QPen(QColor(0x70, 0x08, 0x08), 4, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curva);
    p.setPen(QPen(rosso, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(curva);
    QPainterPath punta;
    // Triangle pointing right, with its tip at x 25.5 and its base 8 px tall, centred on the
    // shaft's end height of 3.5.
    punta.moveTo(25.5, 3.5);
    punta.lineTo(18, -0.5);
    punta.lineTo(18, 7.5);
    punta.closeSubpath();
    p.setPen(QPen(QColor(0x70, 0x08, 0x08), 1));
    p.setBrush(rosso);
    p.drawPath(punta);
    return tela;
}

QImage glifoSalva()
{
    QImage tela = telaTrasparente(19, 19);
    QPainter p(&tela);
    p.setRenderHint(QPainter::Antialiasing);

    // Body with a clipped top-right corner.
    QPainterPath corpo;
    corpo.moveTo(1.5, 1.5);
    corpo.lineTo(15.5, 1.5);
    corpo.lineTo(17.5, 3.5);
    corpo.lineTo(17.5, 17.5);
    corpo.lineTo(1.5, 17.5);
    corpo.closeSubpath();
    // Diagonal ramp from the top-left corner to the bottom-right.
    QLinearGradient blu(0, 1, 19, 18);
    blu.setColorAt(0, QColor(0x50, 0x80, 0xe8));
    blu.setColorAt(1, QColor(0x14, 0x34, 0x9c));
    p.setPen(QPen(QColor(0x0a, 0x1c, 0x5a), 1));
    p.setBrush(blu);
    p.drawPath(corpo);

    // Metal shutter with its window.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd8, 0xdc, 0xe4));
    // Starts at y 2, just inside the body's top outline at 1.5.
    p.drawRect(QRectF(5, 2, 9, 6));
    p.setBrush(QColor(0x30, 0x38, 0x48));
    p.drawRect(QRectF(10, 3, 2.5, 4));

    // Paper label with two ruled lines.
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0x0a, 0x1c, 0x5a), 1));
    // Half-pixel edges keep the 1-px border sharp. The ruled lines at y 13 and 15.5 fall inside
    // its 10.5 to 17.5.
    p.drawRect(QRectF(3.5, 10.5, 12, 7));
    p.setPen(QPen(QColor(0x60, 0x80, 0xd0), 1));
    p.drawLine(QPointF(5, 13), QPointF(14, 13));
    p.drawLine(QPointF(5, 15.5), QPointF(14, 15.5));
    return tela;
}

QImage glifoChiudi()
{
    QImage tela = telaTrasparente(27, 20);
    QPainter p(&tela);
    p.setRenderHint(QPainter::Antialiasing);
    disegnaVassoio(p);

    // Short stroke down to (11.5, 11), then a long stroke up to (21, 1.5), above the tray's rim.
    QPainterPath spunta;
    spunta.moveTo(7, 6.5);
    spunta.lineTo(11.5, 11);
    spunta.lineTo(21, 1.5);
    p.setBrush(Qt::NoBrush);
    // Same two-pass outline as the Apri arrow: 4.5 px dark under 2.5 px leaves a 1-px rim. Round
    // caps and join let the rim follow the ends and the corner.
    p.setPen(QPen(QColor(0x0c, 0x50, 0x14), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(spunta);
    p.setPen(QPen(QColor(0x2c, 0xb8, 0x3c), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(spunta);
    return tela;
}

QImage glifoTestoMorse()
{
    // Points right.
    return frecciaOrizzontale(QColor(0x2c, 0xb4, 0x3c), QColor(0x0c, 0x5a, 0x18), false);
}

QImage glifoMorseTesto()
{
    // The mirrored arrow, pointing left.
    return frecciaOrizzontale(QColor(0xe0, 0x2c, 0x24), QColor(0x78, 0x0c, 0x0a), true);
}

QImage glifoCancella()
{
    QImage tela = telaTrasparente(25, 21);
    QPainter p(&tela);
    p.setRenderHint(QPainter::Antialiasing);

    // The cracker lies along a diagonal from bottom left to the fuse at top right.
    p.save();
    p.translate(9.5, 13.5);
    // A negative angle turns the body counter-clockwise on screen, so its right end rises. The
    // local end (7, 0) lands near (14.9, 9.0), next to the fuse's start at (14.5, 8.5).
    p.rotate(-40);
    QLinearGradient cartone(0, -4, 0, 4);
    cartone.setColorAt(0, QColor(0xf4, 0x60, 0x50));
    cartone.setColorAt(0.45, QColor(0xd0, 0x18, 0x14));
    cartone.setColorAt(1, QColor(0x70, 0x06, 0x06));
    p.setPen(QPen(QColor(0x50, 0x04, 0x04), 1));
    p.setBrush(cartone);
    // Runs from −9 to 7 along the axis and is 7 thick, centred on the axis, so the gradient from
    // −4 to 4 covers its thickness.
    p.drawRoundedRect(QRectF(-9, -3.5, 16, 7), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf8, 0xd0, 0x40));
    // Two bands across the body at −6.5 and 3. At 6 tall they stay inside the body's 7.
    p.drawRect(QRectF(-6.5, -3, 1.5, 6));
    p.drawRect(QRectF(3, -3, 1.5, 6));
    p.restore();

    // Fuse, then the spark at its tip.
    QPainterPath miccia;
    miccia.moveTo(14.5, 8.5);
    // Ends at (17.5, 4.5), two pixels from the spark's centre at (19.5, 4), so the star covers the
    // tip.
    miccia.cubicTo(16, 6, 15, 5, 17.5, 4.5);
    p.setPen(QPen(QColor(0x38, 0x30, 0x28), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(miccia);

    const QPointF centro(19.5, 4);
    QPainterPath stella;
    // Sixteen vertices alternating radius 4.3 and 1.6 at 22.5° steps make eight points. i = 0 sits
    // at −90°, straight up, at (19.5, −0.3).
    for (int i = 0; i < 16; ++i) {
        const qreal raggio = (i % 2 == 0) ? 4.3 : 1.6;
        const qreal angolo = qDegreesToRadians(i * 22.5 - 90);
        const QPointF punto = centro + QPointF(raggio * qCos(angolo), raggio * qSin(angolo));
        if (i == 0)
            stella.moveTo(punto);
        else
            stella.lineTo(punto);
    }
    stella.closeSubpath();
    p.setPen(QPen(QColor(0xe0, 0x60, 0x00), 0.8));
    p.setBrush(QColor(0xff, 0xd8, 0x20));
    p.drawPath(stella);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A small dot over the star's centre, filled last without outline.
    p.drawEllipse(centro, 1.2, 1.2);
    return tela;
}

QImage glifoVespo()
{
    QImage tela = telaTrasparente(15, 15);
    QPainter p(&tela);
    p.setRenderHint(QPainter::Antialiasing);
    // The monogram's box is the whole 15 × 15 canvas, with no shadow or gradient.
    p.fillPath(monogramma(QRectF(0, 0, 15, 15)), BluMonogramma);
    return tela;
}

QImage glifoSuono()
{
    QImage tela = telaTrasparente(22, 20);
    QPainter p(&tela);
    p.setRenderHint(QPainter::Antialiasing);

    // A loudspeaker facing right: the magnet box and the cone flaring out of it.
    QPainterPath altoparlante;
    // The box spans x 1.5 to 5.5 and y 7.5 to 12.5. The cone flares to x 11.5 over y 2.5 to 17.5.
    // Both are centred on y 10.
    altoparlante.moveTo(1.5, 7.5);
    altoparlante.lineTo(5.5, 7.5);
    altoparlante.lineTo(11.5, 2.5);
    altoparlante.lineTo(11.5, 17.5);
    altoparlante.lineTo(5.5, 12.5);
    altoparlante.lineTo(1.5, 12.5);
    altoparlante.closeSubpath();
    QLinearGradient metallo(0, 2, 0, 18);
    metallo.setColorAt(0, QColor(0x9c, 0xa8, 0xbc));
    metallo.setColorAt(0.5, QColor(0x50, 0x5c, 0x74));
    metallo.setColorAt(1, QColor(0x28, 0x30, 0x40));
    p.setPen(QPen(QColor(0x14, 0x18, 0x24), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(metallo);
    p.drawPath(altoparlante);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1));
    // Highlight along the seam where box and cone meet.
    p.drawLine(QPointF(5.5, 8.5), QPointF(5.5, 11.5));

    // Two waves of sound, navy like the panes' Morse.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(BluMonogramma, 1.8, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree: start −50°, span 100°, an arc opening to the right,
    // symmetric about the horizontal. Both boxes are centred on y 10, the speaker's middle, and
    // the outer one is larger both ways.
    p.drawArc(QRectF(9, 5, 8, 10), -50 * 16, 100 * 16);
    p.drawArc(QRectF(9, 1.5, 12, 17), -50 * 16, 100 * 16);
    return tela;
}

} // namespace puntilinea::disegna
