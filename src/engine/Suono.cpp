// Morse timing read from the text with the same per-byte table as AggiustaMorse, and
// the tone samples: a rotating phasor, so no sine is computed per sample.
#include "engine/Suono.h"

#include "engine/LetturaMorse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace puntilinea {

using lettura::azioniMorse;

namespace {

template <typename T>
T entro(T valore, T minimo, T massimo)
{
    return std::max(minimo, std::min(valore, massimo));
}

ImpostazioniSuono ammesse(ImpostazioniSuono i)
{
    i.wpm = std::max(i.wpm, 1);
    i.wpmComplessiva = i.wpmComplessiva == 0 ? i.wpm : entro(i.wpmComplessiva, 1, i.wpm);
    i.campionamento = std::max(i.campionamento, 1000);
    i.frequenza = entro(i.frequenza, 1, i.campionamento / 2);
    i.volume = std::isnan(i.volume) ? 0.0 : entro(i.volume, 0.0, 1.0);
    return i;
}

// Rounds to the nearest 16-bit value; |v| never passes 32767.5.
std::int16_t campione16(double v)
{
    return static_cast<std::int16_t>(static_cast<int>(v + (v < 0 ? -0.5 : 0.5)));
}

} // namespace

TempiMorse::TempiMorse(const ImpostazioniSuono &impostazioni)
    : m_impostazioni(ammesse(impostazioni))
{
    const std::uint64_t w = static_cast<std::uint64_t>(m_impostazioni.wpm);
    const std::uint64_t f = static_cast<std::uint64_t>(m_impostazioni.wpmComplessiva);
    // In seconds: unit 1.2/W = 114·F/(95·F·W); ta = (60·W − 37.2·F)/(F·W) =
    // 19·(300·W − 186·F)/(95·F·W), so 3·ta/19 and 7·ta/19 are whole ticks too. At F = W
    // they are 3 and 7 units.
    m_tickAlSecondo = 95 * f * w;
    m_unita = 114 * f;
    m_spazioLettere = 3 * (300 * w - 186 * f);
    m_spazioParole = 7 * (300 * w - 186 * f);

    const std::uint64_t campionamento = static_cast<std::uint64_t>(m_impostazioni.campionamento);
    // 6 ms, or a fifth of a unit (0.24/W s) when shorter.
    m_rampa = static_cast<std::uint32_t>(w <= 40 ? campionamento * 6 / 1000 : campionamento * 24 / (100 * w));
}

std::uint64_t TempiMorse::campioneA(std::uint64_t tick) const
{
    // Whole seconds apart from the rest, so nothing overflows for any length of sound.
    const std::uint64_t campionamento = static_cast<std::uint64_t>(m_impostazioni.campionamento);
    const std::uint64_t secondi = tick / m_tickAlSecondo;
    const std::uint64_t resto = tick % m_tickAlSecondo;
    return secondi * campionamento + (2 * resto * campionamento + m_tickAlSecondo) / (2 * m_tickAlSecondo);
}

LettoreMorse::LettoreMorse(std::string_view morse, const TempiMorse &tempi)
    : m_morse(morse), m_tempi(tempi)
{
}

void LettoreMorse::accoda(std::uint64_t tick, bool tono, std::size_t inizioGruppo, std::size_t fineGruppo)
{
    EventoSuono &e = m_coda[m_inCoda++];
    e.inizio = m_tempi.campioneA(m_tick);
    m_tick += tick;
    e.fine = m_tempi.campioneA(m_tick);
    e.tono = tono;
    e.inizioGruppo = inizioGruppo;
    e.fineGruppo = fineGruppo;
}

// One past the group's last sign. Inside a group the last byte appended is a sign, and
// then every byte that is a break appends at least one "/": the group ends at the first.
std::size_t LettoreMorse::fineDelGruppo(std::size_t primoSegno) const
{
    std::size_t fine = primoSegno + 1;
    for (std::size_t j = fine; j < m_morse.size(); ++j) {
        const lettura::AzioneMorse &z = azioniMorse[static_cast<unsigned char>(m_morse[j])];
        if (z.rottura)
            break;
        if (!z.ignorato)
            fine = j + 1;
    }
    return fine;
}

bool LettoreMorse::prossimo(EventoSuono &evento)
{
    while (m_daCoda == m_inCoda) {
        m_daCoda = m_inCoda = 0;
        if (m_byte == m_morse.size()) {
            if (m_finito)
                return false;
            m_finito = true;
            if (m_paroleInAttesa > 0) // word breaks at the end stay as silence
                accoda(m_paroleInAttesa * m_tempi.spazioParole(), false, m_byte, m_byte);
            m_paroleInAttesa = 0;
            continue;
        }

        // The reading state steps exactly as in AggiustaMorse; what it appends is then
        // read as TraduciInTesto reads it: every "/" ends a token, a token of signs is a
        // group, an empty one a word break.
        const std::size_t i = m_byte++;
        const lettura::AzioneMorse &z = azioniMorse[static_cast<unsigned char>(m_morse[i])];
        const unsigned appesi = z.appesi[m_stato];
        m_stato = (z.rottura | ((m_stato & lettura::statoDopoBarra) & z.ignorato)) | z.statoSpazio;
        if (appesi == 0)
            continue;
        if (z.rottura) {
            for (unsigned k = 0; k < appesi; ++k) {
                if (m_nelGruppo)
                    m_nelGruppo = false;
                else
                    ++m_paroleInAttesa;
            }
            continue;
        }

        if (m_nelGruppo) {
            accoda(m_tempi.unita(), false, m_inizioGruppo, m_fineGruppo);
        } else {
            const std::uint64_t silenzio = m_paroleInAttesa > 0 ? m_paroleInAttesa * m_tempi.spazioParole()
                                           : m_unGruppo          ? m_tempi.spazioLettere()
                                                                 : 0;
            if (silenzio > 0)
                accoda(silenzio, false, i, i);
            m_paroleInAttesa = 0;
            m_nelGruppo = m_unGruppo = true;
            m_inizioGruppo = i;
            m_fineGruppo = fineDelGruppo(i);
        }
        accoda(z.scritto == '-' ? 3 * m_tempi.unita() : m_tempi.unita(), true, m_inizioGruppo, m_fineGruppo);
    }
    evento = m_coda[m_daCoda++];
    return true;
}

const EventoSuono *LettoreMorse::avanzaFino(std::uint64_t campione)
{
    while (!m_haCorrente || campione >= m_corrente.fine) {
        m_haCorrente = prossimo(m_corrente);
        if (!m_haCorrente)
            return nullptr;
    }
    return &m_corrente;
}

std::vector<EventoSuono> EventiMorse(std::string_view morse, const ImpostazioniSuono &impostazioni)
{
    std::vector<EventoSuono> eventi;
    LettoreMorse lettore(morse, TempiMorse(impostazioni));
    for (EventoSuono e; lettore.prossimo(e);)
        eventi.push_back(e);
    return eventi;
}

namespace {

// The last event of a Morse text, or an empty one.
EventoSuono ultimoEvento(std::string_view morse, const TempiMorse &tempi)
{
    LettoreMorse lettore(morse, tempi);
    EventoSuono ultimo;
    for (EventoSuono e; lettore.prossimo(e);)
        ultimo = e;
    return ultimo;
}

} // namespace

std::uint64_t DurataMorse(std::string_view morse, const ImpostazioniSuono &impostazioni)
{
    return ultimoEvento(morse, TempiMorse(impostazioni)).fine;
}

GeneratoreSuono::GeneratoreSuono(std::string_view morse, const ImpostazioniSuono &impostazioni)
    : m_tempi(impostazioni), m_lettore(morse, m_tempi)
{
    const EventoSuono ultimo = ultimoEvento(morse, m_tempi);
    m_totale = ultimo.fine + (ultimo.tono ? m_tempi.campioniRampa() : 0);

    const ImpostazioniSuono &i = m_tempi.impostazioni();
    const std::uint32_t r = m_tempi.campioniRampa();
    m_rampa.resize(r);
    for (std::uint32_t j = 0; j < r; ++j)
        m_rampa[j] = 0.5 - 0.5 * std::cos(std::numbers::pi * j / r);
    m_ampiezza = 32767.0 * i.volume;
    const double passo = 2 * std::numbers::pi * i.frequenza / i.campionamento;
    m_cosPasso = std::cos(passo);
    m_senPasso = std::sin(passo);
}

bool GeneratoreSuono::prossimoTono()
{
    for (EventoSuono e; m_lettore.prossimo(e);) {
        if (e.tono) {
            m_tono = e;
            m_cos = 1; // every tone starts at phase zero, so all sound alike
            m_sen = 0;
            return true;
        }
    }
    return false;
}

// Samples [da, a) of the current tone. A tone [s, e) rises over [s, s + R), holds, and
// falls over [e, e + R) into the silence after it, which always lasts at least R.
void GeneratoreSuono::scriviTono(std::int16_t *out, std::uint64_t da, std::uint64_t a)
{
    const std::uint64_t r = m_rampa.size();
    const std::uint64_t salita = m_tono.inizio + r;
    const std::uint64_t discesa = m_tono.fine;
    double c = m_cos;
    double s = m_sen;
    const double cp = m_cosPasso;
    const double sp = m_senPasso;
    const double ampiezza = m_ampiezza;
    auto passo = [&] {
        const double cn = c * cp - s * sp;
        s = s * cp + c * sp;
        c = cn;
    };

    std::uint64_t k = da;
    for (; k < a && k < salita; ++k, passo())
        *out++ = campione16(ampiezza * m_rampa[k - m_tono.inizio] * s);
    for (const std::uint64_t fine = std::min(a, discesa); k < fine; ++k, passo())
        *out++ = campione16(ampiezza * s);
    for (; k < a; ++k, passo())
        *out++ = campione16(ampiezza * (1.0 - m_rampa[k - discesa]) * s);
    m_cos = c;
    m_sen = s;
}

std::size_t GeneratoreSuono::genera(std::int16_t *out, std::size_t n)
{
    const std::uint64_t r = m_rampa.size();
    std::size_t fatti = 0;
    while (fatti < n && m_posizione < m_totale) {
        if (m_haTono && m_posizione >= m_tono.fine + r)
            m_haTono = false;
        if (!m_haTono)
            m_haTono = prossimoTono();
        const std::uint64_t limite = m_posizione + std::min<std::uint64_t>(n - fatti, m_totale - m_posizione);
        std::uint64_t fine;
        if (m_haTono && m_posizione >= m_tono.inizio) {
            fine = std::min(limite, m_tono.fine + r);
            scriviTono(out + fatti, m_posizione, fine);
        } else {
            fine = m_haTono ? std::min(limite, m_tono.inizio) : limite;
            std::fill(out + fatti, out + fatti + (fine - m_posizione), std::int16_t{0});
        }
        fatti += static_cast<std::size_t>(fine - m_posizione);
        m_posizione = fine;
    }
    return fatti;
}

} // namespace puntilinea
