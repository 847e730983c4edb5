// Live translation against whole translations: seeded runs of edits of both panes (typing,
// deleting, pasting, replacing a selection, undo and redo; at offset 0, at line breaks,
// inside words, at the end), with the source as the engine's bytes and as the pane's
// UTF-16 text read a run at a time. After every edit the other pane, changed by the
// splice alone, must hold what the translate command would put there, and the splice
// must be the least one. A failure names the seed and the edit, and the shortest case
// found.
#include "engine/Codifica.h"
#include "engine/Motore.h"
#include "engine/TraduzioneViva.h"

#include <QTest>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace puntilinea;
using Verso = TraduzioneViva::Verso;

namespace {

// What the translate command leaves in the other pane for `sorgente`: the whole
// translation, with none of the blocks and states the live one keeps.
std::string intera(Verso verso, std::string_view sorgente)
{
    return traduzioneIntera(verso, sorgente);
}

// The pane's text as it hands it to the engine, written out plainly: a line end is
// CR LF, a surrogate pair one '?', any character the code page lacks a '?'.
std::string comeByte(std::u16string_view testo)
{
    std::string b;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const char16_t u = testo[i];
        if (u == u'\n') {
            b += "\r\n";
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < testo.size() && testo[i + 1] >= 0xDC00 && testo[i + 1] <= 0xDFFF) {
            b += '?';
            ++i;
        } else {
            const unsigned char c = ByteWindows1252(u);
            b += static_cast<char>(c != 0 || u == 0 ? c : '?');
        }
    }
    return b;
}
std::string comeByte(std::string_view testo)
{
    return std::string(testo);
}

// The units a person types or pastes: in bytes, lines end in CR LF; in the pane's text,
// in '\n', with now and then a character the code page lacks, one beyond U+FFFF too.
template <typename Stringa>
Stringa frammento(Verso verso, std::mt19937 &caso, std::size_t lunghezza)
{
    static const std::u16string testo = u"aabcdeeefghilmnnoopqrssttuvzEOS0123456789 ,.'àèéìòù!?-";
    static const std::u16string morse = u"·-·-.._//\\   x";
    Stringa f;
    while (f.size() < lunghezza) {
        const unsigned scelta = caso() % 40;
        if (scelta < 3) {
            if constexpr (sizeof(typename Stringa::value_type) == 1)
                f += "\r\n";
            else
                f += u'\n';
        } else if (scelta <= 5 && sizeof(typename Stringa::value_type) == 2) {
            // A character beyond U+FFFF is a pair, read as one '?'; a lone half is one too.
            const char16_t rari[] = {u'Ω', u'€', 0xD83D, 0xDE00};
            if (scelta == 5) {
                f += static_cast<typename Stringa::value_type>(0xD83D);
                f += static_cast<typename Stringa::value_type>(0xDE00);
            } else {
                f += static_cast<typename Stringa::value_type>(rari[caso() % std::size(rari)]);
            }
        } else {
            const std::u16string &tra = verso == Verso::InMorse ? testo : morse;
            const char16_t u = tra[caso() % tra.size()];
            f += static_cast<typename Stringa::value_type>(sizeof(typename Stringa::value_type) == 1 ? ByteWindows1252(u)
                                                                                                   : u);
        }
    }
    return f;
}

// Where an edit lands: the start, the end, a line break (before and after it), or
// anywhere, inside a word as often as not.
template <typename Stringa>
std::size_t posizione(std::mt19937 &caso, const Stringa &s)
{
    const unsigned scelta = caso() % 10;
    if (scelta == 0 || s.empty())
        return 0;
    if (scelta == 1)
        return s.size();
    const std::size_t p = caso() % (s.size() + 1);
    if (scelta <= 3) {
        const std::size_t riga = s.find(static_cast<typename Stringa::value_type>('\n'), p);
        if (riga != Stringa::npos)
            return scelta == 2 ? riga : riga + 1;
    }
    return p;
}

template <typename Stringa>
struct Passo {
    std::size_t posizione = 0;
    Stringa tolto;
    Stringa inserito;
};

// The live translation over either kind of source; the pane's text is read in runs of
// a few units, as its pieces would give it.
struct Viva {
    TraduzioneViva viva;

    std::string traduci(std::string_view s) { return viva.traduci(s); }
    std::string traduci(const std::u16string &s) { return viva.traduci(pannello(s)); }
    Sostituzione aggiorna(std::string_view s, const Modifica &m, const std::string &d)
    {
        return viva.aggiorna(s, m, d);
    }
    Sostituzione aggiorna(const std::u16string &s, const Modifica &m, const std::string &d)
    {
        return viva.aggiorna(
            pannello(s), m, [&](std::size_t da, std::size_t a) { return d.substr(da, a - da); }, d.size());
    }
    static TestoPannello16 pannello(const std::u16string &s)
    {
        return {s.size(), [&s](std::size_t p) {
                    return std::u16string_view(s).substr(p, 1 + (p * 7919) % 37);
                }};
    }
};

// Whether the edit `passo` of `prima` fails on a fresh live translation, and why.
template <typename Stringa>
const char *verifica(Verso verso, std::size_t blocco, const Stringa &prima, const Passo<Stringa> &passo)
{
    Viva viva{TraduzioneViva(verso)};
    viva.viva.impostaBlocco(blocco);
    std::string destinazione = viva.traduci(prima);
    Stringa dopo = prima;
    dopo.replace(passo.posizione, passo.tolto.size(), passo.inserito);
    const std::string vecchia = destinazione;
    const Sostituzione s = viva.aggiorna(dopo, {passo.posizione, passo.tolto.size(), passo.inserito.size()}, vecchia);
    s.applicaA(destinazione);
    if (destinazione != intera(verso, comeByte(dopo)))
        return "the spliced translation differs from the whole one";
    // The least splice shares no byte with what it replaces at either end.
    if (s.tolti > 0 && !s.inseriti.empty()
        && (vecchia[s.posizione] == s.inseriti.front() || vecchia[s.posizione + s.tolti - 1] == s.inseriti.back()))
        return "the splice is not the least";
    return nullptr;
}

// The failing case made as short as dropping units away from the edit allows.
template <typename Stringa>
void riduci(Verso verso, std::size_t blocco, Stringa &prima, Passo<Stringa> &passo)
{
    for (std::size_t quanti = std::max<std::size_t>(prima.size() / 2, 1); quanti > 0; quanti /= 2) {
        for (std::size_t i = 0; i + quanti <= prima.size();) {
            const bool dopoLaModifica = i >= passo.posizione + passo.tolto.size();
            if (!dopoLaModifica && i + quanti > passo.posizione) {
                i += quanti;
                continue;
            }
            Stringa prova = prima;
            prova.erase(i, quanti);
            Passo<Stringa> spostato = passo;
            if (!dopoLaModifica)
                spostato.posizione -= quanti;
            if (verifica(verso, blocco, prova, spostato)) {
                prima = std::move(prova);
                passo = spostato;
            } else {
                i += quanti;
            }
        }
    }
}

QByteArray percento(std::string_view s)
{
    return QByteArray(s.data(), qsizetype(s.size())).toPercentEncoding();
}
QByteArray percento(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size())).toUtf8().toPercentEncoding();
}

// One seeded run of 50 edits; the first failure, described, or an empty string.
template <typename Stringa>
QByteArray corsa(Verso verso, std::size_t blocco, unsigned seme)
{
    std::mt19937 caso(seme);
    Stringa sorgente = frammento<Stringa>(verso, caso, caso() % 3 == 0 ? 0 : caso() % 2000);
    Viva viva{TraduzioneViva(verso)};
    viva.viva.impostaBlocco(blocco);
    std::string destinazione = viva.traduci(sorgente);
    if (destinazione != intera(verso, comeByte(sorgente)))
        return "seed " + QByteArray::number(seme) + ": the first translation differs";

    std::vector<Passo<Stringa>> fatti;
    std::vector<Passo<Stringa>> annullati;
    for (int numero = 0; numero < 50; ++numero) {
        Passo<Stringa> passo;
        const unsigned scelta = caso() % 20;
        if (scelta < 2 && !fatti.empty()) { // undo
            const Passo<Stringa> &ultimo = fatti.back();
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
                passo.inserito = frammento<Stringa>(verso, caso, 1);
            } else if (scelta < 13) { // backspace or delete, a whole line break in bytes
                const bool crlf = resto >= 2 && sorgente[passo.posizione] == '\r' && sorgente[passo.posizione + 1] == '\n';
                passo.tolto = sorgente.substr(passo.posizione, std::min<std::size_t>(resto, crlf ? 2 : 1));
            } else if (scelta < 15) { // a selection deleted
                passo.tolto = sorgente.substr(passo.posizione, caso() % (resto + 1));
            } else if (scelta < 18) { // a paste
                passo.inserito = frammento<Stringa>(verso, caso, 1 + caso() % (caso() % 4 == 0 ? 3000 : 40));
            } else { // a selection replaced
                passo.tolto = sorgente.substr(passo.posizione, caso() % (std::min<std::size_t>(resto, 200) + 1));
                passo.inserito = frammento<Stringa>(verso, caso, caso() % 30);
            }
            fatti.push_back(passo);
            annullati.clear();
        }

        const Stringa prima = sorgente;
        sorgente.replace(passo.posizione, passo.tolto.size(), passo.inserito);
        const std::string vecchia = destinazione;
        const Sostituzione s =
            viva.aggiorna(sorgente, {passo.posizione, passo.tolto.size(), passo.inserito.size()}, vecchia);
        s.applicaA(destinazione);
        const char *errore = nullptr;
        if (destinazione != intera(verso, comeByte(sorgente)))
            errore = "the spliced translation differs from the whole one";
        else if (s.tolti > 0 && !s.inseriti.empty()
                 && (vecchia[s.posizione] == s.inseriti.front()
                     || vecchia[s.posizione + s.tolti - 1] == s.inseriti.back()))
            errore = "the splice is not the least";
        if (errore) {
            // The edits before may have shaped the blocks; a fresh translation that fails
            // alike gives a shorter case.
            Stringa breve = prima;
            Passo<Stringa> ridotto = passo;
            if (verifica(verso, blocco, breve, ridotto))
                riduci(verso, blocco, breve, ridotto);
            return "seed " + QByteArray::number(seme) + ", edit " + QByteArray::number(numero) + ": " + errore
                   + "; shortest case: before \"" + percento(breve) + "\", at "
                   + QByteArray::number(qulonglong(ridotto.posizione)) + " removing \"" + percento(ridotto.tolto)
                   + "\" and inserting \"" + percento(ridotto.inserito) + "\"";
        }
    }
    return {};
}

} // namespace

class TestTraduzioneViva : public QObject {
    Q_OBJECT

private slots:
    void comeLaTraduzioneIntera_data();
    void comeLaTraduzioneIntera();
    void corrispondente();
};

void TestTraduzioneViva::comeLaTraduzioneIntera_data()
{
    QTest::addColumn<Verso>("verso");
    QTest::addColumn<std::size_t>("blocco");
    QTest::addColumn<bool>("pannello");
    QTest::addColumn<unsigned>("primoSeme");

    unsigned seme = 100;
    for (const Verso verso : {Verso::InMorse, Verso::InTesto}) {
        for (const bool pannello : {false, true}) {
            for (const std::size_t blocco : {std::size_t{8}, std::size_t{64}, TraduzioneViva::bloccoPredefinito}) {
                QTest::addRow("%s, %s, blocks of %zu", verso == Verso::InMorse ? "text to Morse" : "Morse to text",
                              pannello ? "pane text" : "bytes", blocco)
                    << verso << blocco << pannello << seme;
                seme += 100;
            }
        }
    }
}

void TestTraduzioneViva::comeLaTraduzioneIntera()
{
    QFETCH(Verso, verso);
    QFETCH(std::size_t, blocco);
    QFETCH(bool, pannello);
    QFETCH(unsigned, primoSeme);

    // 10 runs of 50 edits per row, 12 rows: 6,000 edits over both directions.
    for (unsigned seme = primoSeme; seme < primoSeme + 10; ++seme) {
        const QByteArray errore = pannello ? corsa<std::u16string>(verso, blocco, seme)
                                           : corsa<std::string>(verso, blocco, seme);
        if (!errore.isEmpty())
            QFAIL(errore.constData());
    }
}

// The stretch of the other pane that a place in the typed one stands for: a letter's
// Morse without the "/ " before it, and the character a Morse sign or break is read as.
void TestTraduzioneViva::corrispondente()
{
    struct Caso {
        Verso verso;
        const char *sorgente;
        std::size_t posizione;
        const char *atteso; // "" for nothing of its own
    };
    const Caso casi[] = {
        {Verso::InMorse, "ab c", 0, "\xB7-"},
        {Verso::InMorse, "ab c", 1, "-\xB7\xB7\xB7"},
        {Verso::InMorse, "ab c", 3, "-\xB7-\xB7"},
        {Verso::InMorse, "ab c", 2, ""},      // a separator writes only a "/"
        {Verso::InMorse, "all", 2, ""},       // a doubled letter writes nothing
        {Verso::InTesto, "\xB7- -\xB7\xB7\xB7", 0, "A"}, // a sign: the character its token reads as
        {Verso::InTesto, "\xB7- -\xB7\xB7\xB7", 2, "A"}, // the break that ends it
        {Verso::InTesto, "\xB7- -\xB7\xB7\xB7", 5, "b"}, // the last token, read at the end
        {Verso::InTesto, "\xB7- -\xB7\xB7\xB7", 7, ""},  // past the end
    };
    for (const Caso &c : casi) {
        TraduzioneViva viva(c.verso);
        viva.impostaBlocco(2); // the place lies past a block's start
        const std::string tradotto = viva.traduci(c.sorgente);
        const TraduzioneViva::Tratto t = viva.corrispondente(c.sorgente, c.posizione);
        QCOMPARE(QByteArray::fromStdString(tradotto.substr(t.inizio, t.fine - t.inizio)), QByteArray(c.atteso));
    }
}

QTEST_APPLESS_MAIN(TestTraduzioneViva)
#include "tst_traduzioneviva.moc"
