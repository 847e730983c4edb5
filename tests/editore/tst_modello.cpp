// The editor's model on its own, without a widget: random edits, undo and redo against a
// plain string and a plain list of steps, and the kept line index against one wrapped
// from scratch, at widths down to a single character.
#include "editore/ModelloTesto.h"

#include <QRandomGenerator>
#include <QTextBoundaryFinder>
#include <QTest>

#include <semaphore>
#include <thread>

using namespace puntilinea;

namespace {

// A measure simple enough to reason about, uneven enough to matter: 6 to 13 px a
// character, a space 5, and beyond U+FFFF 16.
ModelloTesto::Misure misureDiProva()
{
    return {[](char16_t c) { return qint32(c == u' ' ? 5 * 64 : (6 + c % 8) * 64); },
            [](char16_t, char16_t) { return qint32(16 * 64); },
            {}};
}

const QStringList pezzi = {QStringLiteral("a"),  QStringLiteral(" "),   QStringLiteral("  "),   QStringLiteral("\n"),
                           QStringLiteral("-"),  QStringLiteral("ben-fatto"), QStringLiteral(".-.. -.-."),
                           QStringLiteral("precipitevolissimevolmente"), QStringLiteral("\t"), QStringLiteral("é"),
                           QStringLiteral("\U0001F600"), QStringLiteral("e\u0301")};

// The same seed every time, so that a run that passed keeps passing; PUNTILINEA_SEME
// replays another, and PUNTILINEA_SEME=0 draws a new one to explore with.
quint32 semeBase()
{
    bool dato = false;
    const quint32 seme = qEnvironmentVariable("PUNTILINEA_SEME").toUInt(&dato);
    return !dato ? 1u : seme != 0 ? seme : QRandomGenerator::global()->generate();
}

// A stand-in for a text layout that breaks otherwise than the advances do: every
// character 10 px, a line as many as fit, never between the halves of a pair.
ModelloTesto::Misure misureConDisposizione()
{
    ModelloTesto::Misure misure = misureDiProva();
    misure.righe = [](const QString &paragrafo, qint64 larghezza) {
        const qsizetype perRiga = std::max<qint64>(1, larghezza / (10 * 64));
        std::vector<qsizetype> inizi;
        for (qsizetype p = perRiga; p < paragrafo.size(); p += perRiga) {
            if (paragrafo[p].isLowSurrogate())
                ++p;
            if (p < paragrafo.size() && (inizi.empty() || p > inizi.back()))
                inizi.push_back(p);
        }
        return inizi;
    };
    return misure;
}

// The starts of the lines from `inizio` up to `fine` in an index.
std::vector<qsizetype> righeTra(const std::vector<qsizetype> &inizi, qsizetype inizio, qsizetype fine)
{
    return {std::lower_bound(inizi.begin(), inizi.end(), inizio), std::upper_bound(inizi.begin(), inizi.end(), fine)};
}

} // namespace

class TestModello : public QObject {
    Q_OBJECT

private slots:
    void modificheEStoria();
    void istantaneaMentreSiModifica();
    void grappoliInteri();
    void disposizionePigra();
};

// Each round: a seeded run of edits, undos, redos and width changes; after each step the
// text must be what the plain copy holds and the kept index the one wrapped from scratch;
// at the end, undoing everything gives the first text back and redoing it the furthest.
void TestModello::modificheEStoria()
{
    const quint32 base = semeBase();
    for (quint32 giro = 0; giro < 200; ++giro) {
        QRandomGenerator caso(base + giro);
        ModelloTesto modello;
        modello.impostaMisure(misureDiProva());
        modello.impostaLarghezza(qint64(8 + caso.bounded(200)) * 64, 80 * 64);
        QString atteso;
        for (int i = 0; i < caso.bounded(6); ++i)
            atteso += pezzi[caso.bounded(static_cast<int>(pezzi.size()))];
        modello.imposta(atteso);
        const QString iniziale = atteso;
        modello.indice();
        QStringList fatto;
        for (int passo = 0; passo < 60; ++passo) {
            const int scelta = caso.bounded(10);
            const qsizetype n = atteso.size();
            QString azione;
            if (scelta < 6) {
                // Ends aimed at 0, the end and line starts as often as anywhere.
                const auto posto = [&]() -> qsizetype {
                    switch (caso.bounded(4)) {
                    case 0:
                        return 0;
                    case 1:
                        return n;
                    case 2: {
                        const auto &inizi = modello.indice();
                        return inizi[static_cast<std::size_t>(caso.bounded(static_cast<int>(inizi.size())))];
                    }
                    default:
                        return caso.bounded(static_cast<int>(n) + 1);
                    }
                };
                qsizetype da = posto();
                qsizetype a = caso.bounded(3) == 0 ? da : posto();
                if (a < da)
                    std::swap(da, a);
                const QString nuovo = caso.bounded(4) == 0 ? QString() : pezzi[caso.bounded(static_cast<int>(pezzi.size()))];
                const auto tipo = static_cast<ModelloTesto::Tipo>(caso.bounded(5));
                azione = QStringLiteral("modifica(%1, %2, \"%3\", %4)").arg(da).arg(a).arg(nuovo).arg(int(tipo));
                if (modello.modifica(da, a, nuovo, tipo, 0, 0))
                    atteso.replace(da, a - da, nuovo);
            } else if (scelta < 8) {
                azione = QStringLiteral("annulla()");
                if (modello.annulla())
                    atteso = modello.testo().tutto();
            } else if (scelta < 9) {
                azione = QStringLiteral("ripeti()");
                if (modello.ripeti())
                    atteso = modello.testo().tutto();
            } else {
                const qint64 w = qint64(8 + caso.bounded(200)) * 64;
                azione = QStringLiteral("impostaLarghezza(%1)").arg(w / 64);
                modello.impostaLarghezza(w, 80 * 64);
            }
            fatto << azione;
            const auto errore = [&](const QString &cosa) {
                return QStringLiteral("seme %1, giro %2 (PUNTILINEA_SEME=%1): %3 dopo %4")
                    .arg(base)
                    .arg(giro)
                    .arg(cosa, fatto.join(QStringLiteral(", ")));
            };
            if (modello.testo().tutto() != atteso)
                QFAIL(qPrintable(errore(QStringLiteral("testo diverso"))));
            if (modello.indice() != modello.avvolgiDaCapo())
                QFAIL(qPrintable(errore(QStringLiteral("indice tenuto diverso da quello rifatto"))));
        }
        // Undo all the way back reaches the text the round started from; redo all the way
        // forward the text it ended with.
        while (modello.ripeti()) {
        }
        const QString fine = modello.testo().tutto();
        while (modello.annulla()) {
        }
        if (modello.testo().tutto() != iniziale)
            QFAIL(qPrintable(QStringLiteral("seme %1, giro %2: annullare tutto non torna all'inizio").arg(base).arg(giro)));
        while (modello.ripeti()) {
        }
        if (modello.testo().tutto() != fine)
            QFAIL(qPrintable(QStringLiteral("seme %1, giro %2: ripetere tutto non torna al piu' avanti").arg(base).arg(giro)));
        if (modello.indice() != modello.avvolgiDaCapo())
            QFAIL(qPrintable(QStringLiteral("seme %1, giro %2: indice dopo ripetere").arg(base).arg(giro)));
    }
}

// A snapshot read on another thread while this one edits the model: half of it read,
// then the model edited (typing, a large paste, deleting, undo, the text set anew, which
// drops every buffer the model held), then the rest read while the edits go on. The
// snapshot must give the text as it was when taken, whole.
void TestModello::istantaneaMentreSiModifica()
{
    bool dato = false;
    const quint32 seme = qEnvironmentVariable("PUNTILINEA_SEME").toUInt(&dato);
    const quint32 base = !dato ? 1u : seme != 0 ? seme : QRandomGenerator::global()->generate();
    for (quint32 giro = 0; giro < 20; ++giro) {
        QRandomGenerator caso(base + giro);
        ModelloTesto modello;
        const auto testoACaso = [&](int quanti) {
            QString t;
            while (t.size() < quanti)
                t += pezzi[caso.bounded(static_cast<int>(pezzi.size()))];
            return t;
        };
        const auto modificaACaso = [&] {
            const qsizetype n = modello.lunghezza();
            const qsizetype da = caso.bounded(2) ? 0 : caso.bounded(static_cast<int>(n) + 1);
            const qsizetype a = std::min<qsizetype>(n, da + caso.bounded(3) * caso.bounded(50));
            switch (caso.bounded(5)) {
            case 0:
                modello.annulla();
                break;
            case 1: // a paste past the size that gets a buffer of its own
                modello.modifica(da, a, testoACaso(5000), ModelloTesto::Tipo::Accoglie, da, da);
                break;
            default:
                modello.modifica(da, a, testoACaso(1 + caso.bounded(3)), ModelloTesto::Tipo::Battitura, da, da);
            }
        };
        modello.imposta(testoACaso(caso.bounded(2) ? 0 : 20000));
        for (int i = caso.bounded(40); i > 0; --i)
            modificaACaso();

        const QString atteso = modello.testo().tutto();
        const TestoAPezzi istantanea = modello.istantanea();
        // Standard semaphores, which ThreadSanitizer sees through, as it does not Qt's.
        std::binary_semaphore aMeta(0);
        std::binary_semaphore modificato(0);
        QString letto;
        std::thread lettore([&] {
            const qsizetype meta = istantanea.lunghezza() / 2;
            const auto leggi = [&](qsizetype da, qsizetype a) {
                istantanea.scorri(da, a, [&](const char16_t *p, qsizetype n, qsizetype) {
                    letto.append(QStringView(p, n));
                    return true;
                });
            };
            leggi(0, meta);
            aMeta.release();
            modificato.acquire();
            leggi(meta, istantanea.lunghezza());
        });
        aMeta.acquire();
        for (int i = 0; i < 20; ++i)
            modificaACaso();
        modello.imposta(testoACaso(100));
        modificato.release();
        for (int i = 0; i < 200; ++i)
            modificaACaso();
        lettore.join();
        if (letto != atteso)
            QFAIL(qPrintable(QStringLiteral("seme %1, giro %2 (PUNTILINEA_SEME=%1): l'istantanea letta (%3 caratteri) non "
                                            "e' il testo di quando fu presa (%4)")
                                 .arg(base)
                                 .arg(giro)
                                 .arg(letto.size())
                                 .arg(atteso.size())));
    }
}

// A paragraph too long for a text layout is wrapped from the advances; even at a width
// of one character, a line never starts inside a grapheme cluster (a letter and its
// marks, a flag, a family joined by ZWJ, a Devanagari conjunct), as Qt's boundary finder
// tells them.
void TestModello::grappoliInteri()
{
    // Devanagari and characters beyond U+FFFF go in separate texts: in one string holding
    // both, Qt 6.4's finder itself puts boundaries inside emoji sequences, shifted by the
    // surrogate pairs before, so that it can be no measure there.
    const QStringList grappoli[] = {
        {QStringLiteral("e\u0301"), QStringLiteral("a\u0301\u0323"), QStringLiteral("\U0001F1EE\U0001F1F9"),
         QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), QStringLiteral("x"), QStringLiteral(" ")},
        {QStringLiteral("e\u0301"), QStringLiteral("a\u0301\u0323"), QStringLiteral("\u0915\u094D\u0937\u093F"),
         QStringLiteral("\u0928\u092E\u0938\u094D\u0924\u0947"), QStringLiteral("x"), QStringLiteral(" ")}};
    const quint32 base = semeBase();
    for (quint32 giro = 0; giro < 200; ++giro) {
        QRandomGenerator caso(base + giro);
        ModelloTesto modello;
        modello.impostaMisure(misureDiProva());
        modello.impostaLimiteDisposizione(caso.bounded(2) == 0 ? 1 : 8);
        const qint64 larghezza = qint64(1 + caso.bounded(40)) * 64;
        modello.impostaLarghezza(larghezza, 80 * 64);
        const QStringList &pezzi = grappoli[caso.bounded(2)];
        QString testo;
        for (int i = caso.bounded(30); i >= 0; --i)
            testo += pezzi[caso.bounded(static_cast<int>(pezzi.size()))];
        modello.imposta(testo);
        QTextBoundaryFinder confini(QTextBoundaryFinder::Grapheme, testo);
        const std::vector<qsizetype> inizi = modello.indice();
        for (std::size_t r = 0; r < inizi.size(); ++r) {
            confini.setPosition(static_cast<int>(inizi[r]));
            const QString dove = QStringLiteral("seme %1, giro %2 (PUNTILINEA_SEME=%1): riga %3 di \"%4\" a %5 px")
                                     .arg(base)
                                     .arg(giro)
                                     .arg(r)
                                     .arg(testo)
                                     .arg(larghezza / 64);
            const qsizetype p = inizi[r];
            const bool traMeta = p > 0 && p < testo.size() && testo[p].isLowSurrogate() && testo[p - 1].isHighSurrogate();
            if (!confini.isAtBoundary() || traMeta)
                QFAIL(qPrintable(dove + QStringLiteral(": comincia dentro un grappolo")));
        }
        // Typing into it, at a cluster's edge as the editor does, keeps the index as
        // wrapping afresh makes it.
        const QString messo = pezzi[caso.bounded(static_cast<int>(pezzi.size()))];
        confini.setPosition(static_cast<int>(testo.size() / 2));
        const qsizetype dove = confini.isAtBoundary() ? confini.position() : confini.toPreviousBoundary();
        modello.modifica(dove, dove, messo, ModelloTesto::Tipo::Battitura, 0, 0);
        if (modello.indice() != modello.avvolgiDaCapo())
            QFAIL(qPrintable(QStringLiteral("seme %1, giro %2 (PUNTILINEA_SEME=%1): indice tenuto diverso da quello rifatto "
                                            "dopo \"%3\" messo a %4 di \"%5\" a %6 px")
                                 .arg(base)
                                 .arg(giro)
                                 .arg(messo)
                                 .arg(dove)
                                 .arg(testo)
                                 .arg(larghezza / 64)));
    }
}

// Lazily, a paragraph a layout breaks is wrapped from the advances until it is laid out
// on demand. Each round: seeded edits, undos, width changes and paragraphs laid out at
// random; after each step the kept index is the one wrapped from scratch by the same rule,
// and every paragraph the model calls laid out has the very lines an eager model gives
// it. At the end, with every paragraph laid out, the index is the eager one.
void TestModello::disposizionePigra()
{
    const QStringList pezzi = {QStringLiteral("ab"), QStringLiteral(" "), QStringLiteral("\n"), QStringLiteral("\n\n"),
                               QStringLiteral("e\u0301"), QStringLiteral("\U0001F600"), QStringLiteral("\u0633\u0644\u0627\u0645 "),
                               QStringLiteral("precipitevolissimevolmente"), QStringLiteral(".-.. -.-.")};
    const quint32 base = semeBase();
    for (quint32 giro = 0; giro < 200; ++giro) {
        QRandomGenerator caso(base + giro);
        ModelloTesto pigro;
        ModelloTesto solerte;
        solerte.impostaPigro(false);
        const qsizetype limite = caso.bounded(4) == 0 ? 12 : 16 * 1024;
        const qint64 larghezza = qint64(8 + caso.bounded(120)) * 64;
        for (ModelloTesto *m : {&pigro, &solerte}) {
            m->impostaMisure(misureConDisposizione());
            m->impostaLimiteDisposizione(limite);
            m->impostaLarghezza(larghezza, 80 * 64);
        }
        QString testo;
        for (int i = caso.bounded(20); i >= 0; --i)
            testo += pezzi[caso.bounded(static_cast<int>(pezzi.size()))];
        pigro.imposta(testo);
        QStringList fatto{QStringLiteral("imposta(\"%1\") a %2 px, limite %3").arg(testo).arg(larghezza / 64).arg(limite)};
        const auto errore = [&](const QString &cosa) {
            return QStringLiteral("seme %1, giro %2 (PUNTILINEA_SEME=%1): %3 dopo %4")
                .arg(base)
                .arg(giro)
                .arg(cosa, fatto.join(QStringLiteral(", ")));
        };
        for (int passo = 0; passo < 40; ++passo) {
            const qsizetype n = pigro.lunghezza();
            const int scelta = caso.bounded(10);
            if (scelta < 4) {
                const qsizetype p = caso.bounded(static_cast<int>(n) + 1);
                fatto << QStringLiteral("disponi(%1)").arg(p);
                pigro.indice(); // sometimes an index to put right, sometimes none
                pigro.disponi(p);
            } else if (scelta < 8) {
                qsizetype da = caso.bounded(static_cast<int>(n) + 1);
                qsizetype a = caso.bounded(2) == 0 ? da : caso.bounded(static_cast<int>(n) + 1);
                if (a < da)
                    std::swap(da, a);
                const QString nuovo = caso.bounded(3) == 0 ? QString() : pezzi[caso.bounded(static_cast<int>(pezzi.size()))];
                fatto << QStringLiteral("modifica(%1, %2, \"%3\")").arg(da).arg(a).arg(nuovo);
                pigro.modifica(da, a, nuovo, ModelloTesto::Tipo::Semplice, 0, 0);
            } else if (scelta < 9) {
                fatto << QStringLiteral("annulla()");
                pigro.annulla();
            } else {
                const qint64 w = qint64(8 + caso.bounded(120)) * 64;
                fatto << QStringLiteral("impostaLarghezza(%1)").arg(w / 64);
                pigro.impostaLarghezza(w, 80 * 64);
                solerte.impostaLarghezza(w, 80 * 64);
            }
            const std::vector<qsizetype> &inizi = pigro.indice();
            if (inizi != pigro.avvolgiDaCapo())
                QFAIL(qPrintable(errore(QStringLiteral("indice tenuto diverso da quello rifatto"))));
            solerte.imposta(pigro.testo().tutto());
            const std::vector<qsizetype> &veri = solerte.indice();
            for (std::size_t r = 0; r < inizi.size(); ++r) {
                const ModelloTesto::Paragrafo par = pigro.paragrafo(inizi[r]);
                if (par.inizio == inizi[r] && par.disposto && pigro.disposto(par.inizio)
                    && righeTra(inizi, par.inizio, par.fine) != righeTra(veri, par.inizio, par.fine))
                    QFAIL(qPrintable(errore(QStringLiteral("le righe del paragrafo disposto a %1 non sono quelle della disposizione")
                                     .arg(par.inizio))));
            }
        }
        for (qsizetype p = 0; p <= pigro.lunghezza(); p = pigro.paragrafo(p).fine + 1)
            pigro.disponi(p);
        if (pigro.indice() != solerte.indice())
            QFAIL(qPrintable(errore(QStringLiteral("con tutti i paragrafi disposti l'indice non e' quello di chi li dispone subito"))));
    }
}

QTEST_GUILESS_MAIN(TestModello)
#include "tst_modello.moc"
