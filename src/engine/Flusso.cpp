// The streaming translators: the loops of Cicli.h over each piece, with the state a
// piece boundary cuts kept between calls.
#include "engine/Flusso.h"

#include "engine/Cicli.h"
#include "engine/Memoria.h"
#include "engine/Vettori.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace puntilinea {

namespace {

const unsigned char *byteDi(const char *s)
{
    return reinterpret_cast<const unsigned char *>(s);
}

// The index of the last byte, for a text whose end is not known yet.
constexpr std::size_t nessunUltimo = std::numeric_limits<std::size_t>::max();

// Characters in an output: in UTF-8, the bytes that begin one.
std::uint64_t caratteri(std::string_view uscita, Codifica codifica)
{
    if (codifica == Codifica::Windows1252)
        return uscita.size();
    return uscita.size() - vettori::seguiti(byteDi(uscita.data()), uscita.size());
}

} // namespace

char *Flusso::uscita(std::size_t n)
{
    return m_uscita.almeno(n);
}

std::string_view Flusso::inCodifica(std::string_view byte)
{
    return m_codifica == Codifica::Utf8 ? AUtf8(byte, m_utf8) : byte;
}

std::string_view Flusso::ascii(std::size_t n) const
{
    return {m_uscita.data(), n};
}

std::string_view Flusso::righe(std::string_view pezzo)
{
    // Line breaks become CR LF as the window reads a file: a CR gives CR LF at once, and
    // the LF right after a CR is then already written. A piece whose line breaks are all
    // CR LF already (and whose first LF has its CR in it) is taken as it is; in any other
    // the stretches free of both are found a vector at a time and copied whole.
    const unsigned char *in = byteDi(pezzo.data());
    const std::size_t n = pezzo.size();
    std::string_view righe = pezzo;
    bool dopoCR = m_dopoCR;
    if (vettori::soloCRLF(in, n)) {
        if (n > 0)
            dopoCR = false;
    } else {
        std::size_t libero = vettori::senzaACapo(in, n);
        char *r = m_righe.almeno(2 * n + 8);
        char *o = r;
        std::size_t i = 0;
        while (i < n) {
            std::memcpy(o, in + i, libero);
            o += libero;
            i += libero;
            if (libero > 0)
                dopoCR = false;
            if (i == n)
                break;
            const unsigned char c = in[i++];
            if (c == '\r' || !dopoCR) {
                *o++ = '\r';
                *o++ = '\n';
            }
            dopoCR = c == '\r';
            libero = vettori::senzaACapo(in + i, n - i);
        }
        righe = std::string_view(r, static_cast<std::size_t>(o - r));
    }
    m_dopoCR = dopoCR;
    m_letti += righe.size();
    return righe;
}

void Flusso::contaLetti(std::uint64_t caratteri)
{
    if (caratteri > 0)
        m_dopoCR = false;
    m_letti += caratteri;
}

std::string_view Flusso::scritto(std::string_view uscita)
{
    m_scritti += caratteriScritti(uscita);
    return uscita;
}

std::size_t Flusso::primoPasso(std::string_view pezzo, DaUtf8 *decodifica, Spazio &verso)
{
    return intermedio(pezzo, decodifica, verso);
}

std::string_view Flusso::secondoPasso(char *verso, std::size_t fine)
{
    if (fine == niente)
        return {};
    return scritto(daIntermedio(verso + margine, fine - margine));
}

// The first step may move the buffer it grows, so where it lies is asked only after it.
std::string_view Flusso::traduci(std::string_view pezzo)
{
    const std::size_t fine = primoPasso(pezzo, nullptr, m_intermedio);
    return secondoPasso(m_intermedio.data(), fine);
}

std::string_view Flusso::traduci(std::string_view pezzo, DaUtf8 &decodifica)
{
    const std::size_t fine = primoPasso(pezzo, &decodifica, m_intermedio);
    return secondoPasso(m_intermedio.data(), fine);
}

std::size_t Flusso::taglio(std::string_view) const
{
    return niente;
}

void Flusso::dopoTaglio()
{
    m_dopoCR = false;
}

std::uint64_t Flusso::caratteriScritti(std::string_view scritto) const
{
    return caratteri(scritto, m_codifica);
}

std::string_view Flusso::concludi()
{
    const std::string_view scritto = concludiRighe();
    m_scritti += caratteri(scritto, m_codifica);
    return scritto;
}

// --- Text to Morse ---------------------------------------------------------------------

std::size_t FlussoMorse::intermedio(std::string_view pezzo, DaUtf8 *decodifica, Spazio &verso)
{
    std::string_view r;
    if (decodifica && decodifica->valido() && !decodifica->inAttesa()
        && vettori::asciiSoloCRLF(byteDi(pezzo.data()), pezzo.size())) {
        // What the decoder and the line breaks would each give back as it is, found so in
        // one look at the piece rather than two.
        decodifica->giaLetti(pezzo.size());
        contaLetti(pezzo.size());
        r = pezzo;
    } else {
        r = righe(decodifica ? decodifica->converti(pezzo) : pezzo);
    }
    if (r.empty())
        return niente;
    const unsigned char *in = byteDi(r.data());
    const std::size_t n = r.size();

    char *aggiustato = verso.almeno(margine + n + 1) + margine;
    char *a = aggiustato;
    if (m_barraInSospeso) // its separator was not the last byte after all
        *a++ = '/';
    a = vettori::aggiustaTesto(in, 0, n, m_precedente, nessunUltimo, a);
    // A separator that ends the piece right after a letter has just given the last "/";
    // it is kept only if more text comes.
    const unsigned char prima = n > 1 ? in[n - 2] : m_precedente;
    m_barraInSospeso = (cicli::tipiTesto[in[n - 1]] & 1u) == 0 && (cicli::tipiTesto[prima] & 1u) != 0;
    a -= m_barraInSospeso;
    m_precedente = in[n - 1];
    return margine + static_cast<std::size_t>(a - aggiustato);
}

std::string_view FlussoMorse::daIntermedio(char *aggiustato, std::size_t m)
{
    // The Morse is written straight in the output's encoding, from slots that hold it.
    const bool utf8 = m_codifica == Codifica::Utf8;
    char *inizio = uscita((utf8 ? 12 : 7) * m + sizeof(cicli::ScrittoUtf8));
    char *o = inizio;
    std::size_t da = 0;
    if (!m_iniziato && m > 0) {
        for (const char c : cicli::morseDelPrimo(byteDi(aggiustato)[0])) {
            if (utf8 && c == Punto)
                *o++ = '\xC2';
            *o++ = c;
        }
        da = 1;
        m_iniziato = true;
    }
    if (utf8) {
        // A character is a byte of the Windows-1252 Morse, summed from the slots as they
        // are written rather than counted in the UTF-8 afterwards.
        std::uint64_t caratteri = 0;
        o = vettori::scriviMorseUtf8(byteDi(aggiustato), da, m, o, caratteri);
        m_caratteri = o == inizio ? 0 : (da == 1 ? cicli::morseDelPrimo(byteDi(aggiustato)[0]).size() : 0) + caratteri;
    } else {
        o = vettori::scriviMorse(byteDi(aggiustato), da, m, o);
    }
    return {inizio, static_cast<std::size_t>(o - inizio)};
}

std::size_t FlussoMorse::taglio(std::string_view finestra) const
{
    for (std::size_t i = 1; i < finestra.size(); ++i) {
        const auto prima = static_cast<unsigned char>(finestra[i - 1]);
        if (finestra[i] == ' ' && prima < 0x80 && (cicli::tipiTesto[prima] & 1u) != 0)
            return i + 1;
    }
    return niente;
}

void FlussoMorse::dopoTaglio()
{
    Flusso::dopoTaglio();
    m_precedente = ' ';
    m_barraInSospeso = true;
    m_iniziato = true;
}

std::uint64_t FlussoMorse::caratteriScritti(std::string_view scritto) const
{
    return m_codifica == Codifica::Utf8 ? m_caratteri : scritto.size();
}

std::string_view FlussoMorse::concludiRighe()
{
    m_barraInSospeso = false; // the separator was the last byte: it gives nothing
    return {};
}

// --- Morse to text and to the Morse pane -------------------------------------------------

std::size_t FlussoDaMorse::aggiusta(std::string_view righe, Spazio &verso, std::size_t da)
{
    const std::size_t n = righe.size();
    char *aggiustato = verso.almeno(da + 2 * n + 2, da);
    char *fine = vettori::aggiustaMorse(byteDi(righe.data()), 0, n, m_precedente, m_dopoBarra, aggiustato + da);
    m_precedente = static_cast<unsigned char>(righe.back());
    return static_cast<std::size_t>(fine - aggiustato);
}

std::size_t FlussoDaMorse::intermedio(std::string_view pezzo, DaUtf8 *decodifica, Spazio &verso)
{
    if (!decodifica) {
        const std::string_view r = righe(pezzo);
        return r.empty() ? niente : aggiusta(r, verso, margine);
    }
    // The vectors tidy what they can of the UTF-8 itself; a block they leave, and the
    // next after it, go through the decoder and the line breaks as any other piece, so
    // that text they never take costs them little.
    const unsigned char *in = byteDi(pezzo.data());
    const std::size_t n = pezzo.size();
    std::size_t fine = margine;
    bool letto = false;
    std::size_t i = 0;
    while (i < n && decodifica->valido()) {
        if (!decodifica->inAttesa()) {
            char *aggiustato = verso.almeno(fine + 2 * (n - i) + 2, fine);
            char *o = aggiustato + fine;
            const std::size_t da = i;
            const std::uint64_t caratteri =
                vettori::aggiustaMorseUtf8(in, i, n, m_precedente, m_dopoBarra, o);
            if (i > da) {
                decodifica->giaLetti(i - da);
                contaLetti(caratteri);
                m_precedente = in[i - 1];
                fine = static_cast<std::size_t>(o - aggiustato);
                letto = true;
            }
        }
        if (i == n)
            break;
        const std::size_t tratto = std::min<std::size_t>(n - i, 128);
        const std::string_view r = righe(decodifica->converti(pezzo.substr(i, tratto)));
        i += tratto;
        if (!r.empty()) {
            fine = aggiusta(r, verso, fine);
            letto = true;
        }
    }
    return letto ? fine : niente;
}

void FlussoDaMorse::dopoBarra()
{
    m_precedente = '/';
    m_dopoBarra = 1;
}

std::size_t FlussoTesto::taglio(std::string_view finestra) const
{
    const std::size_t barra = finestra.find('/');
    return barra == std::string_view::npos ? niente : barra + 1;
}

void FlussoTesto::dopoTaglio()
{
    Flusso::dopoTaglio();
    dopoBarra();
    m_token = 0;
    m_iniziato = true;
}

std::string_view FlussoTesto::daIntermedio(char *aggiustato, std::size_t n)
{
    // The open token goes back in the margin, right before the piece's Aggiustato.
    char *token = aggiustato - m_token;
    std::memcpy(token, m_tenuto, m_token);
    const std::size_t m = m_token + n;
    const unsigned char *a = byteDi(token);
    char *inizio = uscita(m);
    std::size_t inizioToken = 0;
    char *o = vettori::leggiTokens(a, m_token, m, inizioToken, inizio);
    m_token = std::min(m - inizioToken, tokenTenuto);
    std::memcpy(m_tenuto, a + inizioToken, m_token);

    if (!m_iniziato && o != inizio) {
        *inizio = cicli::maiuscola(*inizio);
        m_iniziato = true;
    }
    // Letters, digits and spaces only: the same bytes in either encoding.
    return ascii(static_cast<std::size_t>(o - inizio));
}

std::string_view FlussoTesto::concludiRighe()
{
    if (m_token == 0) // Aggiustato is empty or ends with "/"
        return {};
    char c = cicli::leggiToken(byteDi(m_tenuto), 0, m_token);
    if (!m_iniziato)
        c = cicli::maiuscola(c);
    m_token = 0;
    m_iniziato = true;
    *uscita(1) = c;
    return ascii(1);
}

std::string_view FlussoAggiusta::daIntermedio(char *inizio, std::size_t m)
{
    if (m == 0)
        return {};
    const std::string_view aggiustato(inizio, m);

    // A run of "/" that ended the last piece has ended for good if this one starts
    // with anything else; one that ends this piece may go on in the next.
    m_pannello.clear();
    if (m_spazioInSospeso && aggiustato.front() != '/')
        m_pannello += ' ';
    vettori::pannelloDa(aggiustato, m_pannello);
    m_spazioInSospeso = aggiustato.back() == '/';
    if (m_spazioInSospeso)
        m_pannello.pop_back();
    return inCodifica(m_pannello);
}

std::string_view FlussoAggiusta::concludiRighe()
{
    if (!m_spazioInSospeso)
        return {};
    m_spazioInSospeso = false;
    return inCodifica(" ");
}

} // namespace puntilinea
