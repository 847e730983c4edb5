// Audio files through libsndfile.
#include "ricezione/FileAudio.h"

#include "ricezione/Ricevitore.h"

#include <sndfile.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace puntilinea {

std::unique_ptr<FileAudio> FileAudio::apri(const std::string &percorso, std::string &errore)
{
    const bool standardInput = percorso == "-";
    const std::string nome = standardInput ? std::string("lo standard input") : "il file " + percorso;
    // Opened here rather than by libsndfile, so that a missing file is told apart from
    // one that is not audio, with the system's own reason.
    int fd = STDIN_FILENO;
    if (!standardInput) {
        fd = ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            errore = "Impossibile aprire " + nome + ": " + std::strerror(errno) + ".";
            return nullptr;
        }
    }
    SF_INFO info{};
    SNDFILE *file = sf_open_fd(fd, SFM_READ, &info, standardInput ? SF_FALSE : SF_TRUE);
    if (!file) {
        if (!standardInput)
            ::close(fd);
        errore = (standardInput ? std::string("Lo standard input") : "Il file " + percorso)
                 + " non è un file audio che il programma sappia leggere (formato sconosciuto, vuoto o rovinato).";
        return nullptr;
    }
    if (info.samplerate < campionamentoMinimoRicezione || info.samplerate > campionamentoMassimoRicezione
        || info.channels < 1) {
        sf_close(file);
        errore = "Il suono di " + nome + " ha " + std::to_string(info.samplerate)
                 + " campioni al secondo: il programma ne ascolta da " + std::to_string(campionamentoMinimoRicezione)
                 + " a " + std::to_string(campionamentoMassimoRicezione) + ".";
        return nullptr;
    }
    std::unique_ptr<FileAudio> a(new FileAudio);
    a->m_file = file;
    a->m_campionamento = info.samplerate;
    a->m_canali = info.channels;
    a->m_fotogrammi = info.frames;
    return a;
}

FileAudio::~FileAudio()
{
    if (m_file)
        sf_close(static_cast<SNDFILE *>(m_file));
}

std::size_t FileAudio::leggi(float *uscita, std::size_t n)
{
    if (!m_file || n == 0)
        return 0;
    auto *file = static_cast<SNDFILE *>(m_file);
    sf_count_t letti;
    if (m_canali == 1) {
        letti = sf_readf_float(file, uscita, static_cast<sf_count_t>(n));
    } else {
        const std::size_t servono = n * static_cast<std::size_t>(m_canali);
        if (m_capienza < servono) {
            m_fotogramma = std::make_unique<float[]>(servono);
            m_capienza = servono;
        }
        letti = sf_readf_float(file, m_fotogramma.get(), static_cast<sf_count_t>(n));
        for (sf_count_t k = 0; k < letti; ++k) {
            float somma = 0;
            for (int c = 0; c < m_canali; ++c)
                somma += m_fotogramma[static_cast<std::size_t>(k * m_canali + c)];
            uscita[k] = somma / static_cast<float>(m_canali);
        }
    }
    if (letti <= 0) {
        if (sf_error(file) != SF_ERR_NO_ERROR && m_errore.empty())
            m_errore = std::string("Errore nel leggere il suono: ") + sf_strerror(file) + ".";
        return 0;
    }
    return static_cast<std::size_t>(letti);
}

} // namespace puntilinea
