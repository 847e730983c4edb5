// Live translation against whole translations: seeded runs of edits of both panes (typing,
// deleting, pasting, replacing a selection, undo and redo; at offset 0, at line breaks,
// inside words, at the end), and after every edit the other pane, changed by the splice
// alone, must hold what the translate command would put there, and the splice must be the
// least one. A failure names the seed and the edit, and the shortest case found.
#include "engine/Motore.h"
#include "engine/TraduzioneViva.h"

#include "../support/TestiCp1252.h"

#include <QTest>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace puntilinea;
using Verso = TraduzioneViva::Verso;

namespace {

// What the translate command leaves in the other pane for `sorgente`.
std::string intera(Verso verso, std::string_view sorgente)
{
    Motore motore;
    ProgressoSemplice progresso;
    if (verso == Verso::InMorse) {
        motore.AggiustaTesto(sorgente, progresso);
        if (motore.Aggiustato.empty())
            return {};
        motore.TraduciInMorse(progresso);
    } else {
        motore.AggiustaMorse(sorgente, progresso);
        if (motore.Aggiustato.empty())
            return {};
        motore.TraduciInTesto(progresso);
    }
    return motore.Tradotto;
}

std::string scegli(std::mt19937 &caso, const QByteArray &tra)
{
    return std::string(1, tra[qsizetype(caso() % std::size_t(tra.size()))]);
}

// A few bytes as a person would type or paste them in the pane: lines end in CR LF.
std::string frammento(Verso verso, std::mt19937 &caso, std::size_t lunghezza)
{
    static const QByteArray testo = cp1252("aabcdeeefghilmnnoopqrssttuvzEOS0123456789 ,.'àèéìòù!?-");
    static const QByteArray morse = cp1252("·-·-.._//\\   x");
    std::string f;
    while (f.size() < lunghezza) {
        if (caso() % 12 == 0)
            f += "\r\n";
        else
            f += scegli(caso, verso == Verso::InMorse ? testo : morse);
    }
    return f;
}

// Where an edit lands: the start, the end, a line break (before and after it), or
// anywhere, inside a word as often as not.
std::size_t posizione(std::mt19937 &caso, const std::string &s)
{
    const unsigned scelta = caso() % 10;
    if (scelta == 0 || s.empty())
        return 0;
    if (scelta == 1)
        return s.size();
    const std::size_t p = caso() % (s.size() + 1);
    if (scelta <= 3) {
        const std::size_t riga = s.find("\r\n", p);
        if (riga != std::string::npos)
            return scelta == 2 ? riga : riga + 2;
    }
    return p;
}

struct Passo {
    std::size_t posizione;
    std::string tolto;
    std::string inserito;
};

// Whether the edit `passo` of `prima` fails on a fresh live translation, or why.
const char *verifica(Verso verso, std::size_t blocco, const std::string &prima, const Passo &passo)
{
    TraduzioneViva viva(verso);
    viva.impostaBlocco(blocco);
    std::string destinazione = viva.traduci(prima);
    std::string dopo = prima;
    dopo.replace(passo.posizione, passo.tolto.size(), passo.inserito);
    const Sostituzione s = viva.aggiorna(dopo, {passo.posizione, passo.tolto.size(), passo.inserito}, destinazione);
    const std::string vecchia = destinazione;
    s.applicaA(destinazione);
    if (destinazione != intera(verso, dopo))
        return "the spliced translation differs from the whole one";
    // The least splice shares no byte with what it replaces at either end.
    if (s.tolti > 0 && !s.inseriti.empty()
        && (vecchia[s.posizione] == s.inseriti.front() || vecchia[s.posizione + s.tolti - 1] == s.inseriti.back()))
        return "the splice is not the least";
    return nullptr;
}

// The failing case made as short as dropping bytes away from the edit allows.
void riduci(Verso verso, std::size_t blocco, std::string &prima, Passo &passo)
{
    for (std::size_t passoRiduzione = std::max<std::size_t>(prima.size() / 2, 1); passoRiduzione > 0;
         passoRiduzione /= 2) {
        for (std::size_t i = 0; i + passoRiduzione <= prima.size();) {
            const bool dopoLaModifica = i >= passo.posizione + passo.tolto.size();
            if (!dopoLaModifica && i + passoRiduzione > passo.posizione) {
                i += passoRiduzione;
                continue;
            }
            std::string prova = prima;
            prova.erase(i, passoRiduzione);
            Passo spostato = passo;
            if (!dopoLaModifica)
                spostato.posizione -= passoRiduzione;
            if (verifica(verso, blocco, prova, spostato)) {
                prima = std::move(prova);
                passo = spostato;
            } else {
                i += passoRiduzione;
            }
        }
    }
}

} // namespace

class TestTraduzioneViva : public QObject {
    Q_OBJECT

private slots:
    void comeLaTraduzioneIntera_data();
    void comeLaTraduzioneIntera();
};

void TestTraduzioneViva::comeLaTraduzioneIntera_data()
{
    QTest::addColumn<Verso>("verso");
    QTest::addColumn<std::size_t>("blocco");
    QTest::addColumn<unsigned>("primoSeme");

    QTest::newRow("text to Morse, blocks of 8") << Verso::InMorse << std::size_t{8} << 100u;
    QTest::newRow("text to Morse, blocks of 64") << Verso::InMorse << std::size_t{64} << 200u;
    QTest::newRow("text to Morse, usual blocks") << Verso::InMorse << TraduzioneViva::bloccoPredefinito << 300u;
    QTest::newRow("Morse to text, blocks of 8") << Verso::InTesto << std::size_t{8} << 400u;
    QTest::newRow("Morse to text, blocks of 64") << Verso::InTesto << std::size_t{64} << 500u;
    QTest::newRow("Morse to text, usual blocks") << Verso::InTesto << TraduzioneViva::bloccoPredefinito << 600u;
}

void TestTraduzioneViva::comeLaTraduzioneIntera()
{
    QFETCH(Verso, verso);
    QFETCH(std::size_t, blocco);
    QFETCH(unsigned, primoSeme);

    // 20 runs of 50 edits per row: 6,000 edits over both directions.
    for (unsigned seme = primoSeme; seme < primoSeme + 20; ++seme) {
        std::mt19937 caso(seme);
        std::string sorgente = frammento(verso, caso, caso() % 3 == 0 ? 0 : caso() % 2000);
        TraduzioneViva viva(verso);
        viva.impostaBlocco(blocco);
        std::string destinazione = viva.traduci(sorgente);
        if (destinazione != intera(verso, sorgente))
            QFAIL(qPrintable(QStringLiteral("seed %1: the first translation differs").arg(seme)));

        std::vector<Passo> fatti;
        std::vector<Passo> annullati;
        for (int numero = 0; numero < 50; ++numero) {
            Passo passo;
            const unsigned scelta = caso() % 20;
            if (scelta < 2 && !fatti.empty()) { // undo
                const Passo &ultimo = fatti.back();
                passo = {ultimo.posizione, ultimo.inserito, ultimo.tolto};
                annullati.push_back(ultimo);
                fatti.pop_back();
            } else if (scelta < 3 && !annullati.empty()) { // redo
                passo = annullati.back();
                annullati.pop_back();
                fatti.push_back(passo);
            } else {
                passo.posizione = posizione(caso, sorgente);
                const std::size_t resto = sorgente.size() - passo.posizione;
                if (scelta < 10) { // typing
                    passo.inserito = frammento(verso, caso, 1);
                } else if (scelta < 13) { // backspace or delete
                    if (resto > 0)
                        passo.tolto = sorgente.substr(passo.posizione, sorgente.compare(passo.posizione, 2, "\r\n") == 0 ? 2 : 1);
                } else if (scelta < 15) { // a selection deleted
                    passo.tolto = sorgente.substr(passo.posizione, caso() % (resto + 1));
                } else if (scelta < 18) { // a paste
                    passo.inserito = frammento(verso, caso, 1 + caso() % (caso() % 4 == 0 ? 3000 : 40));
                } else { // a selection replaced
                    passo.tolto = sorgente.substr(passo.posizione, caso() % (std::min<std::size_t>(resto, 200) + 1));
                    passo.inserito = frammento(verso, caso, caso() % 30);
                }
                fatti.push_back(passo);
                annullati.clear();
            }

            const std::string prima = sorgente;
            sorgente.replace(passo.posizione, passo.tolto.size(), passo.inserito);
            const Sostituzione s =
                viva.aggiorna(sorgente, {passo.posizione, passo.tolto.size(), passo.inserito}, destinazione);
            const std::string vecchia = destinazione;
            s.applicaA(destinazione);
            const char *errore = nullptr;
            if (destinazione != intera(verso, sorgente))
                errore = "the spliced translation differs from the whole one";
            else if (s.tolti > 0 && !s.inseriti.empty()
                     && (vecchia[s.posizione] == s.inseriti.front()
                         || vecchia[s.posizione + s.tolti - 1] == s.inseriti.back()))
                errore = "the splice is not the least";
            if (errore) {
                // The edits before may have shaped the blocks; a fresh translation that
                // fails alike gives a shorter case.
                std::string breve = prima;
                Passo ridotto = passo;
                if (verifica(verso, blocco, breve, ridotto))
                    riduci(verso, blocco, breve, ridotto);
                const QByteArray messaggio = "seed " + QByteArray::number(seme) + ", edit " + QByteArray::number(numero)
                                             + ": " + errore + "; shortest case: before \""
                                             + comeByte(breve).toPercentEncoding() + "\", at "
                                             + QByteArray::number(qulonglong(ridotto.posizione)) + " removing \""
                                             + comeByte(ridotto.tolto).toPercentEncoding() + "\" and inserting \""
                                             + comeByte(ridotto.inserito).toPercentEncoding() + "\"";
                QFAIL(messaggio.constData());
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestTraduzioneViva)
#include "tst_traduzioneviva.moc"
