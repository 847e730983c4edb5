// The editor's model: text, undo history and the wrap index.
#include "editore/ModelloTesto.h"

#include <QChar>

#include <algorithm>
#include <climits>

namespace puntilinea {

namespace {

// Whitespace that lets a line end after it, and that may hang past the right edge.
bool spazio(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) || c == 0x205F
        || c == 0x3000;
}

bool lettera(char16_t c)
{
    return QChar::isLetter(c);
}

} // namespace

ModelloTesto::ModelloTesto()
{
    impostaMisure({});
}

void ModelloTesto::imposta(const QString &testo)
{
    m_testo.imposta(testo);
    m_annullabili.clear();
    m_ripetibili.clear();
    m_unibile = false;
    m_indiceValido = false;
    m_disposti.clear();
    // A text set whole is stored as typed text is: its line breaks after it.
    m_registri.assign(1, {});
    m_registri[0].push_back({0, testo.size(), 1});
    m_memoria = 1 + testo.size() + testo.count(u'\n');
}

TestoAPezzi::Pezzo ModelloTesto::aggiungi(const QString &testo, bool separatiInFondo)
{
    const TestoAPezzi::Pezzo pezzo = m_testo.aggiungi(testo);
    const auto buffer = static_cast<std::size_t>(pezzo.buffer);
    if (m_registri.size() <= buffer)
        m_registri.resize(buffer + 1);
    m_registri[buffer].push_back({pezzo.inizio, pezzo.lunghezza, m_memoria});
    m_memoria += testo.size() + (separatiInFondo ? testo.count(u'\n') : 0);
    return pezzo;
}

std::vector<ModelloTesto::Registro> ModelloTesto::indirizzi(qsizetype inizio, qsizetype fine) const
{
    std::vector<Registro> uscita;
    qsizetype posizione = inizio;
    const auto metti = [&](qsizetype lunghezza, qint64 indirizzo) {
        if (indirizzo >= 0 && !uscita.empty() && uscita.back().indirizzo >= 0
            && uscita.back().indirizzo + uscita.back().lunghezza == indirizzo)
            uscita.back().lunghezza += lunghezza;
        else
            uscita.push_back({posizione, lunghezza, indirizzo});
        posizione += lunghezza;
    };
    for (const TestoAPezzi::Pezzo &pezzo : m_testo.pezzi(inizio, fine)) {
        const std::vector<Registro> &registri = m_registri[static_cast<std::size_t>(pezzo.buffer)];
        auto r = std::upper_bound(registri.begin(), registri.end(), pezzo.inizio,
                                  [](qsizetype p, const Registro &x) { return p < x.inizio; }) - 1;
        for (qsizetype da = pezzo.inizio; da < pezzo.inizio + pezzo.lunghezza; ++r) {
            const qsizetype a = std::min(pezzo.inizio + pezzo.lunghezza, r->inizio + r->lunghezza);
            // Line breaks are no part of a run: each is an edit of its own there.
            qsizetype i = da;
            while (i < a) {
                qsizetype j = i;
                const qsizetype base = posizione;
                while (j < a && m_testo.at(base + (j - i)) != u'\n')
                    ++j;
                if (j > i)
                    metti(j - i, r->indirizzo + (i - r->inizio));
                if (j < a) {
                    metti(1, -1);
                    ++j;
                }
                i = j;
            }
            da = a;
        }
    }
    return uscita;
}

bool ModelloTesto::unisceInserimento(const Passo &ultimo, qsizetype posizione, qint64 indirizzo)
{
    return ultimo.ultima == Ultima::Inserito && ultimo.ultimaPosizione + ultimo.ultimaLunghezza == posizione
        && ultimo.ultimoIndirizzo + ultimo.ultimaLunghezza == indirizzo;
}

void ModelloTesto::applica(qsizetype posizione, qsizetype togliere, const TestoAPezzi::Pezzi &mettere)
{
    if (primaDelCambio)
        primaDelCambio(posizione, togliere);
    const qsizetype messi = TestoAPezzi::lunghezza(mettere);
    m_testo.togli(posizione, posizione + togliere);
    m_testo.inserisci(posizione, mettere);
    spostaDisposti(posizione, togliere, messi);
    riavvolgiDopo(posizione, togliere, messi);
    if (dopoIlCambio)
        dopoIlCambio(posizione, togliere, messi);
}

void ModelloTesto::cambiaSenzaStoria(qsizetype inizio, qsizetype fine, const QString &nuovo)
{
    TestoAPezzi::Pezzi messi;
    if (!nuovo.isEmpty())
        messi.push_back(aggiungi(nuovo, true));
    applica(inizio, fine - inizio, messi);
    m_annullabili.clear();
    m_ripetibili.clear();
    m_unibile = false;
}

bool ModelloTesto::modifica(qsizetype inizio, qsizetype fine, const QString &nuovo, Tipo tipo, qsizetype cursorePrima,
                            qsizetype ancoraPrima, bool conIlPrecedente)
{
    inizio = std::clamp<qsizetype>(inizio, 0, lunghezza());
    fine = std::clamp<qsizetype>(fine, inizio, lunghezza());
    // A selection typed over with the very same text is still a step, as it is for the
    // desktop's fields; only nothing put in place of nothing is none.
    if (fine == inizio && nuovo.isEmpty())
        return false;
    Passo *ultimo = m_unibile && !m_annullabili.empty() && !conIlPrecedente ? &m_annullabili.back() : nullptr;
    m_ripetibili.clear();
    m_unibile = true;
    const auto nuovoPasso = [&](qsizetype da, qsizetype a) {
        Passo passo;
        passo.posizione = da;
        passo.tolti = m_testo.pezzi(da, a);
        passo.cursorePrima = cursorePrima;
        passo.ancoraPrima = ancoraPrima;
        passo.conIlPrecedente = conIlPrecedente;
        return passo;
    };

    // Backspace or Delete: each run of the text that lies together in the store is an
    // edit of its own there, joined to the one before where it meets it, after it (a run
    // of Delete) or before it (of Backspace); a line break joins nothing.
    if (tipo == Tipo::Cancellazione && nuovo.isEmpty()) {
        for (const Registro &run : indirizzi(inizio, fine)) {
            const qsizetype n = run.lunghezza;
            if (ultimo && run.indirizzo >= 0 && !ultimo->composto && ultimo->ultima == Ultima::Tolto) {
                if (ultimo->ultimaPosizione == inizio && ultimo->ultimoIndirizzo + ultimo->ultimaLunghezza == run.indirizzo) {
                    const TestoAPezzi::Pezzi tolti = m_testo.pezzi(inizio, inizio + n);
                    applica(inizio, n, {});
                    ultimo->tolti.insert(ultimo->tolti.end(), tolti.begin(), tolti.end());
                    ultimo->ultimaLunghezza += n;
                    continue;
                }
                if (inizio + n == ultimo->ultimaPosizione && run.indirizzo + n == ultimo->ultimoIndirizzo) {
                    const TestoAPezzi::Pezzi tolti = m_testo.pezzi(inizio, inizio + n);
                    applica(inizio, n, {});
                    ultimo->tolti.insert(ultimo->tolti.begin(), tolti.begin(), tolti.end());
                    ultimo->posizione = ultimo->ultimaPosizione = inizio;
                    ultimo->ultimoIndirizzo = run.indirizzo;
                    ultimo->ultimaLunghezza += n;
                    continue;
                }
            }
            Passo passo = nuovoPasso(inizio, inizio + n);
            if (run.indirizzo >= 0) {
                passo.ultima = Ultima::Tolto;
                passo.ultimaPosizione = inizio;
                passo.ultimaLunghezza = n;
                passo.ultimoIndirizzo = run.indirizzo;
            }
            applica(inizio, n, {});
            m_annullabili.push_back(std::move(passo));
            ultimo = &m_annullabili.back();
        }
        return true;
    }

    // Typing with no selection and no line break is a single edit, which joins typing
    // before it; anything else is several at once, joining nothing before it.
    const bool composto = fine > inizio || tipo != Tipo::Battitura || nuovo.contains(u'\n');
    const qint64 indirizzo = m_memoria;
    Passo passo = nuovoPasso(inizio, fine);
    passo.composto = composto;
    if (!nuovo.isEmpty())
        passo.messi.push_back(aggiungi(nuovo, tipo == Tipo::Battitura || tipo == Tipo::Composizione));
    if (!composto && ultimo && unisceInserimento(*ultimo, inizio, indirizzo)) {
        applica(inizio, 0, passo.messi);
        ultimo->messi.insert(ultimo->messi.end(), passo.messi.begin(), passo.messi.end());
        ultimo->ultimaLunghezza += nuovo.size();
        return true;
    }
    if (!nuovo.isEmpty() && !nuovo.endsWith(u'\n')) {
        // The text after the last line break is the last edit, which typing may extend.
        const qsizetype coda = nuovo.lastIndexOf(u'\n') + 1;
        passo.ultima = Ultima::Inserito;
        passo.ultimaPosizione = inizio + coda;
        passo.ultimaLunghezza = nuovo.size() - coda;
        passo.ultimoIndirizzo = indirizzo + coda;
    }
    applica(inizio, fine - inizio, passo.messi);
    m_annullabili.push_back(std::move(passo));
    return true;
}

std::optional<ModelloTesto::Cursore> ModelloTesto::annulla()
{
    if (m_annullabili.empty())
        return std::nullopt;
    Cursore dopo;
    bool ancora = true;
    while (ancora && !m_annullabili.empty()) {
        Passo passo = std::move(m_annullabili.back());
        m_annullabili.pop_back();
        applica(passo.posizione, TestoAPezzi::lunghezza(passo.messi), passo.tolti);
        dopo = {passo.cursorePrima, passo.ancoraPrima};
        ancora = passo.conIlPrecedente;
        m_ripetibili.push_back(std::move(passo));
    }
    // The desktop's fields may join the next edit to the step now last, undo or not.
    return dopo;
}

std::optional<ModelloTesto::Cursore> ModelloTesto::ripeti()
{
    if (m_ripetibili.empty())
        return std::nullopt;
    Cursore dopo;
    do {
        Passo passo = std::move(m_ripetibili.back());
        m_ripetibili.pop_back();
        applica(passo.posizione, TestoAPezzi::lunghezza(passo.tolti), passo.messi);
        const qsizetype fine = passo.posizione + TestoAPezzi::lunghezza(passo.messi);
        dopo = {fine, fine};
        m_annullabili.push_back(std::move(passo));
    } while (!m_ripetibili.empty() && m_ripetibili.back().conIlPrecedente);
    return dopo;
}

// --- Wrapping ----------------------------------------------------------------------------

void ModelloTesto::impostaMisure(Misure misure)
{
    if (!misure.carattere)
        misure.carattere = [](char16_t) { return qint32(8 * 64); };
    if (!misure.coppia)
        misure.coppia = [](char16_t, char16_t) { return qint32(8 * 64); };
    m_misure = std::move(misure);
    m_avanzi.assign(0x10000, -1);
    m_avanziCoppie.clear();
    m_indiceValido = false;
    m_disposti.clear();
}

void ModelloTesto::impostaLarghezza(qint64 utile, qint64 tabulazione)
{
    if (utile == m_utile && tabulazione == m_tabulazione)
        return;
    m_utile = utile;
    m_tabulazione = std::max<qint64>(1, tabulazione);
    m_indiceValido = false;
    // Laid out for another width: they are laid out again as they are shown.
    m_disposti.clear();
}

void ModelloTesto::impostaPigro(bool pigro)
{
    if (pigro == m_pigro)
        return;
    m_pigro = pigro;
    m_disposti.clear();
    m_indiceValido = false;
}

bool ModelloTesto::disposto(qsizetype inizio) const
{
    return !m_pigro || std::binary_search(m_disposti.begin(), m_disposti.end(), inizio);
}

void ModelloTesto::spostaDisposti(qsizetype posizione, qsizetype tolti, qsizetype messi)
{
    // A paragraph start up to the change stays one (what lies before it is untouched), as
    // does one after it, moved; one inside it may be gone. The paragraph changed keeps its
    // layout, which wrapping it again makes anew; those the change makes are estimated
    // until they are shown.
    const auto primo = std::upper_bound(m_disposti.begin(), m_disposti.end(), posizione);
    const auto dopo = std::upper_bound(primo, m_disposti.end(), posizione + tolti);
    for (auto i = dopo; i != m_disposti.end(); ++i)
        *i += messi - tolti;
    m_disposti.erase(primo, dopo);
}

bool ModelloTesto::disponi(qsizetype posizione)
{
    if (!m_pigro || !m_misure.righe)
        return false;
    const Paragrafo par = paragrafo(std::clamp<qsizetype>(posizione, 0, lunghezza()));
    if (!par.disposto || disposto(par.inizio))
        return false;
    m_disposti.insert(std::upper_bound(m_disposti.begin(), m_disposti.end(), par.inizio), par.inizio);
    if (!m_indiceValido)
        return true;
    // The paragraph's lines in the index, from its first to the next paragraph's, are
    // put right; every other line stays as it was, since wrapping starts afresh at each
    // paragraph.
    const auto inizio = std::lower_bound(m_inizi.begin(), m_inizi.end(), par.inizio);
    const auto fine = std::upper_bound(inizio, m_inizi.end(), par.fine);
    std::vector<qsizetype> nuovi;
    for (qsizetype r : m_misure.righe(m_testo.testo(par.inizio, par.fine), m_utile))
        if (r > 0)
            nuovi.push_back(par.inizio + r);
    const auto primo = inizio + 1;
    const std::ptrdiff_t vecchi = fine - primo;
    const std::ptrdiff_t quanti = static_cast<std::ptrdiff_t>(nuovi.size());
    if (quanti <= vecchi) {
        std::copy(nuovi.begin(), nuovi.end(), primo);
        m_inizi.erase(primo + quanti, fine);
    } else {
        const std::ptrdiff_t da = primo - m_inizi.begin();
        std::copy(nuovi.begin(), nuovi.begin() + vecchi, primo);
        m_inizi.insert(m_inizi.begin() + da + vecchi, nuovi.begin() + vecchi, nuovi.end());
    }
    return true;
}

qint32 ModelloTesto::avanzo64(char16_t carattere) const
{
    qint32 &avanzo = m_avanzi[carattere];
    if (avanzo < 0)
        avanzo = carattere == u'\n' || QChar::isSurrogate(carattere) ? 0 : std::max<qint32>(0, m_misure.carattere(carattere));
    return avanzo;
}

qint32 ModelloTesto::avanzoCoppia(char16_t alta, char16_t bassa) const
{
    const char32_t codice = QChar::surrogateToUcs4(alta, bassa);
    const auto trovato = m_avanziCoppie.find(codice);
    if (trovato != m_avanziCoppie.end())
        return trovato->second;
    const qint32 avanzo = m_misure.coppia(alta, bassa);
    m_avanziCoppie.emplace(codice, avanzo);
    return avanzo;
}

// Greedy wrapping from `da`, the start of a screen line: calls nuovaRiga(p) with the
// start of every following screen line, in order, while it returns true. A line breaks
// after its last run of spaces (which may hang past the edge) or after a hyphen inside a
// word; a word wider than the whole line breaks where it reaches the edge.
bool ModelloTesto::soloSpazi(qsizetype da, qsizetype a) const
{
    for (qsizetype i = da; i < a; ++i)
        if (!spazio(m_testo.at(i)))
            return false;
    return true;
}

template <typename F>
void ModelloTesto::avvolgi(qsizetype da, F &&nuovaRiga) const
{
    // Widths in 1/64 px, as integers: sums stay exact, and the state stays in registers.
    const qint64 utile = m_utile;
    const qint64 tabulazione = m_tabulazione;
    const qint32 *avanzi = m_avanzi.data();
    const qsizetype lunghezza = m_testo.lunghezza();
    qint64 x = 0;          // the line so far
    qint64 xDaRottura = 0; // since the last place the line may break
    qsizetype inizio = da;
    qsizetype rottura = -1;
    char16_t prima = 0;
    qsizetype posizione = da;
    qsizetype guarda = da; // where a paragraph is looked at: the start, and after each '\n'
    while (posizione < lunghezza) {
        if (posizione == guarda) {
            guarda = -1;
            const Paragrafo par = paragrafo(posizione);
            if (par.disposto && disposto(par.inizio)) {
                // Broken where the layout that draws it breaks it.
                for (qsizetype r : m_misure.righe(m_testo.testo(par.inizio, par.fine), utile))
                    if (par.inizio + r > posizione && !nuovaRiga(par.inizio + r))
                        return;
                if (par.fine >= lunghezza)
                    return;
                posizione = par.fine + 1;
                if (!nuovaRiga(posizione))
                    return;
                inizio = guarda = posizione;
                x = xDaRottura = 0;
                rottura = -1;
                prima = 0;
                continue;
            }
        }
        const QStringView tratto = m_testo.tratto(posizione);
        const char16_t *dati = tratto.utf16() - posizione; // indexed by position in the text
        const qsizetype fineTratto = posizione + tratto.size();
        while (posizione < fineTratto) {
            // Printable ASCII and the space, nearly all of any text and all of Morse, in a
            // loop with no call and no branch that depends on which character it is; it
            // leaves everything else, and every line end, to the general step below.
            for (; posizione < fineTratto; ++posizione) {
                const char16_t c = dati[posizione];
                const qint32 w = c >= u' ' && c < 0x7F ? avanzi[c] : -1;
                const bool bianco = c == u' ';
                const bool trattino = (((c | 0x20) >= u'a') & ((c | 0x20) <= u'z') & (prima == u'-'));
                if ((w < 0) | trattino | ((x + w > utile) & !bianco))
                    break;
                // After a space the line may break; as masks, since spaces come at random.
                const qint64 tieni = -static_cast<qint64>(!bianco);
                x += w;
                xDaRottura = (xDaRottura + w) & tieni;
                rottura = (rottura & tieni) | ((posizione + 1) & ~tieni);
                prima = c;
            }
            if (posizione == fineTratto)
                break;

            const char16_t c = dati[posizione];
            if (c == u'\n') {
                if (!nuovaRiga(posizione + 1))
                    return;
                inizio = guarda = ++posizione;
                x = xDaRottura = 0;
                rottura = -1;
                prima = 0;
                break;
            }
            const bool bianco = spazio(c);
            qint64 w;
            if (c == u'\t') {
                w = tabulazione - x % tabulazione;
            } else if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(prima)) {
                w = avanzoCoppia(prima, c);
            } else {
                w = avanzo64(c);
            }
            // After a hyphen before a letter, as in "well-known" or a Morse sign run into a
            // word; Qt's breaker allows it after a hyphen that opens a word too.
            if (!bianco && prima == u'-' && lettera(c)) {
                rottura = posizione;
                xDaRottura = 0;
            }
            // Spaces never overflow: they hang past the edge; nor does a grapheme cluster
            // alone on its line (a character beyond U+FFFF, a letter and its marks, a flag),
            // which has nowhere else to go.
            while (!bianco && x + w > utile && posizione > inizio) {
                qsizetype a;
                // Spaces that open a line are no place to break it, as Qt's breaker has
                // it too; looked at only here, where a line overflows.
                if (rottura > inizio && !soloSpazi(inizio, rottura)) {
                    a = rottura;
                    x = xDaRottura;
                } else {
                    // A line holds something besides the spaces that open it, as in Qt's
                    // breaker, however narrow, unless those spaces alone overflow it; and
                    // it is never cut inside a grapheme cluster.
                    if (x <= utile && soloSpazi(inizio, posizione))
                        break;
                    a = complesso(c) || complesso(prima) ? confinePrima(inizio, posizione) : posizione;
                    if (a <= inizio)
                        break;
                    x = a < posizione ? larghezzaTra(a, posizione) : 0;
                }
                inizio = a;
                rottura = -1;
                xDaRottura = x;
                if (!nuovaRiga(a))
                    return;
            }
            x += w;
            xDaRottura = bianco ? 0 : xDaRottura + w;
            rottura = bianco ? posizione + 1 : rottura;
            prima = c;
            ++posizione;
        }
    }
}

const std::vector<qsizetype> &ModelloTesto::indice() const
{
    if (!m_indiceValido) {
        m_inizi.clear();
        m_inizi.push_back(0);
        avvolgi(0, [this](qsizetype inizio) {
            m_inizi.push_back(inizio);
            return true;
        });
        m_indiceValido = true;
    }
    return m_inizi;
}

std::vector<qsizetype> ModelloTesto::avvolgiDaCapo() const
{
    std::vector<qsizetype> inizi{0};
    avvolgi(0, [&](qsizetype inizio) {
        inizi.push_back(inizio);
        return true;
    });
    return inizi;
}

// After [posizione, posizione + tolti) became `messi` characters: the lines are wrapped
// again from a little before the change until a line starts where one started before
// (moved by the change), since from there on everything wraps as it did.
void ModelloTesto::riavvolgiDopo(qsizetype posizione, qsizetype tolti, qsizetype messi)
{
    if (!m_indiceValido)
        return;
    const qsizetype spostamento = messi - tolti;
    // Shortening the first word of a line may pull it up onto the line before, and that
    // may in turn change the one before it.
    const auto riga = std::upper_bound(m_inizi.begin(), m_inizi.end(), posizione) - m_inizi.begin() - 1;
    std::size_t da = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, riga - 2));
    // A paragraph no longer than a layout takes may be broken by one now, or may have
    // been before the change: its lines before the change may differ either way, so it is
    // wrapped again whole.
    qsizetype capo = inizioParagrafoVicino(posizione);
    if (capo >= 0) {
        // Only one short enough now, or before the change: a book on one line is never.
        const qsizetype massimo = m_limiteDisposizione + std::max<qsizetype>(0, messi - tolti);
        qsizetype fine = capo;
        m_testo.scorri(capo, std::min(lunghezza(), capo + massimo + 1), [&](const char16_t *dati, qsizetype n, qsizetype) {
            const qsizetype trovato = std::find(dati, dati + n, u'\n') - dati;
            fine += trovato;
            return trovato == n;
        });
        if (fine - capo > massimo)
            capo = -1;
    }
    if (capo >= 0)
        da = std::min(da, static_cast<std::size_t>(std::upper_bound(m_inizi.begin(), m_inizi.end(), capo)
                                                    - m_inizi.begin() - 1));
    // Only starts after the change, and after the line wrapping resumes from, can be met
    // again: an insert at the very start moves even the first line's old start. A line's
    // wrapping looks one character back (whether a hyphen opens a word), so that one
    // must be past the change too.
    std::size_t k = std::max(da + 1, static_cast<std::size_t>(std::lower_bound(m_inizi.begin(), m_inizi.end(),
                                                                               posizione + tolti + 1)
                                                              - m_inizi.begin()));
    std::vector<qsizetype> nuovi;
    bool ritrovato = false;
    avvolgi(m_inizi[da], [&](qsizetype inizio) {
        while (k < m_inizi.size() && m_inizi[k] + spostamento < inizio)
            ++k;
        // Clusters after a run of complex characters (a flag's halves, an emoji sequence)
        // are told apart from the run's start: only after a simple character is the rest
        // sure to wrap as before.
        // In a paragraph wrapped again whole, only the next paragraph's start is sure.
        const char16_t prima = m_testo.at(inizio - 1);
        if (k < m_inizi.size() && m_inizi[k] + spostamento == inizio && !complesso(prima)
            && (capo < 0 || prima == u'\n')) {
            ritrovato = true;
            return false;
        }
        nuovi.push_back(inizio);
        return true;
    });
    if (!ritrovato)
        k = m_inizi.size();
    for (std::size_t i = k; i < m_inizi.size(); ++i)
        m_inizi[i] += spostamento;
    const auto primo = m_inizi.begin() + static_cast<std::ptrdiff_t>(da) + 1;
    const auto fine = m_inizi.begin() + static_cast<std::ptrdiff_t>(k);
    const std::ptrdiff_t vecchi = fine - primo;
    const std::ptrdiff_t quanti = static_cast<std::ptrdiff_t>(nuovi.size());
    if (quanti <= vecchi) {
        std::copy(nuovi.begin(), nuovi.end(), primo);
        m_inizi.erase(primo + quanti, fine);
    } else {
        std::copy(nuovi.begin(), nuovi.begin() + vecchi, primo);
        m_inizi.insert(fine, nuovi.begin() + vecchi, nuovi.end());
    }
}

} // namespace puntilinea
