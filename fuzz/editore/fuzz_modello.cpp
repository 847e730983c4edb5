// libFuzzer target over the editor's model: the input is a script of edits, undos, redos
// and width changes, each checked against a plain string, and the kept line index against
// one wrapped from scratch after every step.
#include "editore/ModelloTesto.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace puntilinea;

namespace {

// Pieces the edits put in, chosen by a byte: what wrapping and the history care about.
const char16_t *const pezzi[] = {u"a",  u" ",  u"  ", u"\n", u"-", u"\t", u"ben-fatto", u".-.. -.-.",
                                 u"precipitevolissimevolmente", u"\u00e9", u"\U0001F600", u"e\u0301", u""};

class Lettore {
public:
    Lettore(const std::uint8_t *dati, std::size_t n)
        : m_dati(dati)
        , m_n(n)
    {
    }
    bool finito() const { return m_i >= m_n; }
    unsigned byte() { return m_i < m_n ? m_dati[m_i++] : 0; }

private:
    const std::uint8_t *m_dati;
    std::size_t m_n;
    std::size_t m_i = 0;
};

void verifica(bool vero)
{
    if (!vero)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t n)
{
    Lettore lettore(dati, n);
    ModelloTesto modello;
    modello.impostaMisure({[](char16_t c) { return qint32(c == u' ' ? 5 * 64 : (6 + c % 8) * 64); },
                           [](char16_t, char16_t) { return qint32(16 * 64); },
                           {}});
    modello.impostaLarghezza(qint64(1 + lettore.byte()) * 64, 80 * 64);
    QString atteso;
    modello.imposta(atteso);
    const auto posto = [&](qsizetype lunghezza) -> qsizetype {
        const unsigned b = lettore.byte();
        if (b < 64)
            return 0;
        if (b < 128)
            return lunghezza;
        const std::vector<qsizetype> &inizi = modello.indice();
        if (b < 192)
            return inizi[b % inizi.size()];
        return lunghezza == 0 ? 0 : static_cast<qsizetype>(lettore.byte()) * 256 % (lunghezza + 1);
    };
    for (int passi = 0; !lettore.finito() && passi < 400; ++passi) {
        const unsigned scelta = lettore.byte() % 8;
        if (scelta < 5) {
            qsizetype da = posto(atteso.size());
            qsizetype a = posto(atteso.size());
            if (a < da)
                std::swap(da, a);
            const QString nuovo = QString::fromUtf16(pezzi[lettore.byte() % std::size(pezzi)]);
            const auto tipo = static_cast<ModelloTesto::Tipo>(lettore.byte() % 5);
            if (modello.modifica(da, a, nuovo, tipo, 0, 0))
                atteso.replace(da, a - da, nuovo);
        } else if (scelta == 5) {
            if (modello.annulla())
                atteso = modello.testo().tutto();
        } else if (scelta == 6) {
            if (modello.ripeti())
                atteso = modello.testo().tutto();
        } else {
            modello.impostaLarghezza(qint64(1 + lettore.byte()) * 64, 80 * 64);
        }
        verifica(modello.testo().tutto() == atteso);
        verifica(modello.indice() == modello.avvolgiDaCapo());
    }
    return 0;
}
