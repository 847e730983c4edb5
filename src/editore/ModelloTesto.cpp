// The editor's model: the text and its undo history.
#include "editore/ModelloTesto.h"

#include <algorithm>

namespace puntilinea {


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

} // namespace puntilinea
