// Drawing helpers shared by the recipes: fonts, the monogram, the emblem and palettes.
#include "Strumenti.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace puntilinea::disegna {

namespace {

// Prints the message on stderr after "disegna:" and ends the process with status 1. It never
// returns, so callers need no fallback.
[[noreturn]] void interrompi(const QString &messaggio)
{
    std::fprintf(stderr, "disegna: %s\n", qPrintable(messaggio));
    std::exit(1);
}

// One distinct colour of an image, premultiplied, with how many pixels carry it.
struct Campione {
    // Alpha comes first, so the lexicographic tie-break in the box sort compares alpha before the
    // colours.
    std::array<int, 4> canali; // alpha, red, green, blue
    // Number of pixels with this colour. It weights both the median split and the palette
    // averages.
    qint64 peso;
};

std::array<int, 4> canaliDi(QRgb premoltiplicato)
{
    return {qAlpha(premoltiplicato), qRed(premoltiplicato), qGreen(premoltiplicato),
            qBlue(premoltiplicato)};
}

// Squared Euclidean distance over the four premultiplied channels, with no root since it is only
// compared. The largest value, 4 × 255² = 260100, fits an int.
int distanza(const std::array<int, 4> &a, const std::array<int, 4> &b)
{
    int somma = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int d = a[i] - b[i];
        somma += d * d;
    }
    return somma;
}

// A box of the median cut: a run [inizio, fine) of the sample vector.
struct Scatola {
    // A half-open run. Sorting a box reorders only its own run, so boxes never overlap.
    std::size_t inizio;
    std::size_t fine;
};

// The channel along which a box spreads most, and how far.
std::pair<std::size_t, int> estensione(const std::vector<Campione> &campioni, const Scatola &s)
{
    // Start at opposite extremes so the first sample sets both bounds.
    std::array<int, 4> minimo{255, 255, 255, 255};
    std::array<int, 4> massimo{0, 0, 0, 0};
    for (std::size_t i = s.inizio; i < s.fine; ++i) {
        for (std::size_t c = 0; c < 4; ++c) {
            minimo[c] = std::min(minimo[c], campioni[i].canali[c]);
            massimo[c] = std::max(massimo[c], campioni[i].canali[c]);
        }
    }
    // The strict comparison keeps the lowest index on ties: spreads {0, 40, 40, 10} pick red,
    // index 1.
    std::size_t migliore = 0;
    for (std::size_t c = 1; c < 4; ++c) {
        if (massimo[c] - minimo[c] > massimo[migliore] - minimo[migliore])
            migliore = c;
    }
    return {migliore, massimo[migliore] - minimo[migliore]};
}

} // namespace

QFont carattere(const QString &famiglia, int pixel, bool grassetto)
{
    // Families installed by more than one foundry are listed as "Name [foundry]".
    const QStringList famiglie = QFontDatabase::families();
    const bool installata = std::any_of(famiglie.cbegin(), famiglie.cend(), [&](const QString &f) {
        // Matches "Sans" and "Sans [foundry]" but not "Sans Serif", because the family must be
        // followed by " [".
        return f == famiglia || f.startsWith(famiglia + QStringLiteral(" ["));
    });
    if (!installata)
        interrompi(QStringLiteral("font family \"%1\" is not installed").arg(famiglia));
    QFont font(famiglia);
    font.setPixelSize(pixel);
    font.setBold(grassetto);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

void verificaLarghezza(const QFont &font, const QString &riga, qreal spazio)
{
    // Fractional advance of the whole line, measured in the font's own metrics.
    const qreal larghezza = QFontMetricsF(font).horizontalAdvance(riga);
    if (larghezza > spazio)
        interrompi(QStringLiteral("\"%1\" is %2 px wide, only %3 px available")
                       .arg(riga)
                       .arg(larghezza)
                       .arg(spazio));
}

QImage telaTrasparente(int larghezza, int altezza)
{
    QImage tela(larghezza, altezza, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels start uninitialised, so the fill gives every recipe a clear ground.
    tela.fill(Qt::transparent);
    return tela;
}

QPainterPath monogramma(const QRectF &r)
{
    // Proportions on a 16-unit grid, so the 32-pixel icon lands on whole pixels.
    const auto x = [&r](qreal u) { return r.left() + r.width() * u / 16.0; };
    const auto y = [&r](qreal u) { return r.top() + r.height() * u / 16.0; };

    QPainterPath asta;
    // Full height, units 2 to 6. The bowl and the foot both begin at x 5, one unit inside it, so
    // the unions join them to it.
    asta.addRect(QRectF(QPointF(x(2), y(1)), QPointF(x(6), y(15))));

    // The bowl of the P: a ring closed on the stem, round on the right.
    QPainterPath esterno;
    esterno.moveTo(x(5), y(1));
    esterno.lineTo(x(9.5), y(1));
    // The arc's box spans 6.5 to 13.5, centre 10. It starts at the top (90°) and sweeps −180°,
    // clockwise down the right side to y 9. The path gets a half-unit line from (9.5, 1) to the
    // arc's start at (10, 1).
    esterno.arcTo(QRectF(QPointF(x(6.5), y(1)), QPointF(x(13.5), y(9))), 90, -180);
    esterno.lineTo(x(5), y(9));
    esterno.closeSubpath();
    QPainterPath interno;
    interno.moveTo(x(5), y(3.5));
    interno.lineTo(x(9.5), y(3.5));
    // The box spans 8 to 11, centre 9.5, so the arc starts exactly at (9.5, 3.5). The ring is 2.5
    // units thick at top, bottom and right.
    interno.arcTo(QRectF(QPointF(x(8), y(3.5)), QPointF(x(11), y(6.5))), 90, -180);
    interno.lineTo(x(5), y(6.5));
    interno.closeSubpath();

    QPainterPath piede;
    // The foot of the L, 5 to 14 across and 11.5 to 15 down, ending level with the stem's bottom.
    piede.addRect(QRectF(QPointF(x(5), y(11.5)), QPointF(x(14), y(15))));

    QPainterPath lettere = asta.united(esterno.subtracted(interno)).united(piede);
    // simplified() merges the overlapping pieces into single outlines, so each area is filled
    // once.
    return lettere.simplified();
}

void disegnaEmblema(QPainter &p, const QRectF &disco, const QColor &fondo, const QColor &segno,
                    const QColor &bordo, bool rilievo)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // The light centre sits 35% across and 30% down, with a radius of 0.75 of the width. With
    // `rilievo` false both stops are equal and the disc is flat.
    QRadialGradient luce(disco.left() + disco.width() * 0.35, disco.top() + disco.height() * 0.3,
                         disco.width() * 0.75);
    luce.setColorAt(0.0, rilievo ? fondo.lighter(125) : fondo);
    luce.setColorAt(1.0, fondo);
    // At least one pixel, otherwise a 24th of the width: a 240-px disc gets 10.
    const qreal spessore = std::max<qreal>(1.0, disco.width() / 24.0);
    p.setPen(QPen(bordo, spessore));
    p.setBrush(luce);
    // Inset by half the pen, because the stroke is centred on the outline; so the rim stays inside
    // `disco`.
    p.drawEllipse(disco.adjusted(spessore / 2, spessore / 2, -spessore / 2, -spessore / 2));

    // Two rows, dot-dash over dash-dot: the "punti e linee" the program is named after.
    const qreal d = disco.width();
    // 0.085 is half of 0.17, so the rows are centred on 0.35 and 0.65 of the diameter.
    const qreal h = d * 0.17;
    const auto u = [&disco, d](qreal fx, qreal fy) {
        return QPointF(disco.left() + d * fx, disco.top() + d * fy);
    };
    p.setPen(Qt::NoPen);
    p.setBrush(segno);
    p.drawEllipse(QRectF(u(0.19, 0.35 - 0.085), QSizeF(h, h)));
    // A corner radius of half the height makes pills. Top row: dot at 0.19–0.36, dash at
    // 0.42–0.82. Bottom row: dash at 0.18–0.58, dot at 0.64–0.81.
    p.drawRoundedRect(QRectF(u(0.42, 0.35 - 0.085), QSizeF(d * 0.40, h)), h / 2, h / 2);
    p.drawRoundedRect(QRectF(u(0.18, 0.65 - 0.085), QSizeF(d * 0.40, h)), h / 2, h / 2);
    p.drawEllipse(QRectF(u(0.64, 0.65 - 0.085), QSizeF(h, h)));
    p.restore();
}

QImage riduciColori(const QImage &immagine, int colori)
{
    // After conversion each pixel reads as one premultiplied QRgb, whatever the input format.
    const QImage sorgente = immagine.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    QHash<QRgb, qint64> conteggio;
    bool trasparenti = false;
    for (int yy = 0; yy < sorgente.height(); ++yy) {
        const auto *riga = reinterpret_cast<const QRgb *>(sorgente.constScanLine(yy));
        for (int xx = 0; xx < sorgente.width(); ++xx) {
            // Fully transparent pixels are not counted; they only mark that a transparent slot is
            // needed.
            if (qAlpha(riga[xx]) == 0)
                trasparenti = true;
            else
                ++conteggio[riga[xx]];
        }
    }

    // Sorted, so the palette does not depend on the hash's per-run seed.
    std::vector<QRgb> distinti;
    distinti.reserve(static_cast<std::size_t>(conteggio.size()));
    for (auto it = conteggio.cbegin(); it != conteggio.cend(); ++it)
        distinti.push_back(it.key());
    std::sort(distinti.begin(), distinti.end());
    std::vector<Campione> campioni;
    campioni.reserve(distinti.size());
    for (QRgb c : distinti)
        campioni.push_back({canaliDi(c), conteggio.value(c)});

    // Slots left for boxes: 16 colours with transparency leave 15.
    const std::size_t posti = static_cast<std::size_t>(colori - (trasparenti ? 1 : 0));
    std::vector<Scatola> scatole;
    // With no opaque pixel there are no boxes, and the palette holds only the transparent entry.
    if (!campioni.empty())
        scatole.push_back({0, campioni.size()});
    // Each round splits one box in two, until there are `posti` boxes or nothing can split.
    while (scatole.size() < posti) {
        std::size_t scelta = scatole.size();
        int ampiezzaMassima = 0;
        std::size_t canale = 0;
        for (std::size_t i = 0; i < scatole.size(); ++i) {
            if (scatole[i].fine - scatole[i].inizio < 2)
                continue;
            const auto [c, ampiezza] = estensione(campioni, scatole[i]);
            // Only a spread above zero can win. Distinct colours differ in some channel, so any
            // box of two or more always qualifies.
            if (ampiezza > ampiezzaMassima) {
                ampiezzaMassima = ampiezza;
                scelta = i;
                canale = c;
            }
        }
        if (scelta == scatole.size())
            break; // every box holds a single colour: nothing left to split
        Scatola &s = scatole[scelta];
        const auto primo = campioni.begin() + static_cast<std::ptrdiff_t>(s.inizio);
        const auto ultimo = campioni.begin() + static_cast<std::ptrdiff_t>(s.fine);
        // Ties on the channel fall back to the whole array, so the order, and the palette, are
        // deterministic.
        std::sort(primo, ultimo, [canale](const Campione &a, const Campione &b) {
            return a.canali[canale] != b.canali[canale] ? a.canali[canale] < b.canali[canale]
                                                        : a.canali < b.canali;
        });
        qint64 totale = 0;
        for (auto it = primo; it != ultimo; ++it)
            totale += it->peso;
        qint64 parziale = 0;
        std::size_t taglio = s.inizio;
        // Advances while the partial weight stays at most half, stopping at fine − 1 so the second
        // box keeps one sample. Weights 1, 1, 1, 5 (half of 8 is 4) cut at 3.
        while (taglio < s.fine - 1 && parziale + campioni[taglio].peso <= totale / 2)
            parziale += campioni[taglio++].peso;
        // When the first weight alone is above half, as with 5, 1, 1, 1, the loop stays put. The
        // cut then moves one step so the first box is not empty.
        if (taglio == s.inizio)
            ++taglio;
        const Scatola seconda{taglio, s.fine};
        // `s` refers into `scatole`, so it is shrunk before push_back, which may reallocate the
        // vector.
        s.fine = taglio;
        scatole.push_back(seconda);
    }

    std::vector<std::array<int, 4>> tavolozza;
    QList<QRgb> tabella;
    if (trasparenti) {
        // Placed at index 0. Transparent pixels map to 0, whose channels equal this entry, so they
        // pick it at distance 0.
        tavolozza.push_back({0, 0, 0, 0});
        tabella.push_back(qRgba(0, 0, 0, 0));
    }
    for (const Scatola &s : scatole) {
        std::array<qint64, 4> somma{0, 0, 0, 0};
        qint64 peso = 0;
        for (std::size_t i = s.inizio; i < s.fine; ++i) {
            for (std::size_t c = 0; c < 4; ++c)
                somma[c] += campioni[i].canali[c] * campioni[i].peso;
            peso += campioni[i].peso;
        }
        std::array<int, 4> media{};
        for (std::size_t c = 0; c < 4; ++c)
            media[c] = static_cast<int>((somma[c] + peso / 2) / peso);
        tavolozza.push_back(media);
        // The colour table holds non-premultiplied colours, so the premultiplied mean is
        // unpremultiplied. The channels are reordered to qRgba's red, green, blue, alpha.
        tabella.push_back(qUnpremultiply(qRgba(media[1], media[2], media[3], media[0])));
    }
    while (tabella.size() < colori)
        tabella.push_back(qRgb(0, 0, 0)); // unused entries: the palette keeps its full length

    QImage ridotta(sorgente.size(), QImage::Format_Indexed8);
    ridotta.setColorTable(tabella);
    // Caches the nearest entry per pixel value, so the palette search runs once per colour, not
    // once per pixel.
    QHash<QRgb, uchar> scelte;
    for (int yy = 0; yy < sorgente.height(); ++yy) {
        const auto *riga = reinterpret_cast<const QRgb *>(sorgente.constScanLine(yy));
        uchar *destinazione = ridotta.scanLine(yy);
        for (int xx = 0; xx < sorgente.width(); ++xx) {
            // Every fully transparent pixel becomes 0, so all of them share one cache entry
            // whatever bits they carry.
            const QRgb pixel = qAlpha(riga[xx]) == 0 ? 0 : riga[xx];
            auto trovata = scelte.constFind(pixel);
            if (trovata == scelte.cend()) {
                const auto canali = canaliDi(pixel);
                std::size_t migliore = 0;
                // Linear search. The strict comparison keeps the lower index on ties.
                for (std::size_t i = 1; i < tavolozza.size(); ++i) {
                    if (distanza(canali, tavolozza[i]) < distanza(canali, tavolozza[migliore]))
                        migliore = i;
                }
                trovata = scelte.insert(pixel, static_cast<uchar>(migliore));
            }
            destinazione[xx] = *trovata;
        }
    }
    return ridotta;
}

QColor mescola(const QColor &a, const QColor &b, qreal t)
{
    // Linear in each channel, alpha included, in floating point: t = 0.5 lands halfway.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

} // namespace puntilinea::disegna
