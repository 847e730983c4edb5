// The generator's samples handed out through QIODevice reads.
#include "piattaforma/SorgenteSuono.h"

#include <array>
#include <cstring>

namespace puntilinea {

SorgenteSuono::SorgenteSuono(std::string_view morse, const puntilinea::ImpostazioniSuono &impostazioni,
                             QObject *parent)
    : QIODevice(parent)
    , m_morse(morse)
    , m_generatore(m_morse, impostazioni)
{
    open(QIODevice::ReadOnly);
}

qint64 SorgenteSuono::bytesAvailable() const
{
    const std::uint64_t restanti = m_generatore.campioniTotali() - m_generatore.posizione();
    return static_cast<qint64>(restanti * sizeof(std::int16_t)) + QIODevice::bytesAvailable();
}

qint64 SorgenteSuono::readData(char *data, qint64 maxlen)
{
    // Whole samples only; QIODevice's own buffer asks for thousands of bytes at a time,
    // so a request for a single byte never reaches here.
    std::array<std::int16_t, 4096> pezzo;
    qint64 scritti = 0;
    while (maxlen - scritti >= 2) {
        const auto chiesti = static_cast<std::size_t>(qMin<qint64>((maxlen - scritti) / 2, pezzo.size()));
        const std::size_t fatti = m_generatore.genera(pezzo.data(), chiesti);
        if (fatti == 0)
            break;
        std::memcpy(data + scritti, pezzo.data(), fatti * sizeof(std::int16_t));
        scritti += static_cast<qint64>(fatti * sizeof(std::int16_t));
    }
    // 0 after the last sample: the end, which a sequential device reports this way.
    return scritti;
}

qint64 SorgenteSuono::writeData(const char *, qint64)
{
    return -1;
}

} // namespace puntilinea
