// Audio files through libsndfile.
#include "ricezione/FileAudio.h"

#include "ricezione/Ricevitore.h"

#include <sndfile.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace puntilinea {

// Clears `problema` first, so the caller can test it after any return. Each failure fills it and
// returns nothing.
std::unique_ptr<FileAudio> FileAudio::apri(const std::string &percorso, ProblemaAudio &problema)
{
    problema = ProblemaAudio{};
    const bool standardInput = percorso == "-";
    // Opened here rather than by libsndfile, so that a missing file is told apart from
    // one that is not audio, with the system's own reason.
    int fd = STDIN_FILENO;
    if (!standardInput) {
        fd = ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            problema.tipo = ProblemaAudio::Tipo::Apertura;
            problema.codice = errno;
            return nullptr;
        }
    }
    SF_INFO info{};
    // The last argument tells libsndfile whether sf_close should also close the descriptor: a
    // file's descriptor is handed over, standard input is left open.
    SNDFILE *file = sf_open_fd(fd, SFM_READ, &info, standardInput ? SF_FALSE : SF_TRUE);
    if (!file) {
        // Only when sf_open_fd fails is the descriptor still ours to close.
        if (!standardInput)
            ::close(fd);
        problema.tipo = ProblemaAudio::Tipo::NonAudio;
        return nullptr;
    }
    if (info.samplerate < campionamentoMinimoRicezione || info.samplerate > campionamentoMassimoRicezione
        || info.channels < 1) {
        // This also closes the file's descriptor, handed to libsndfile above.
        sf_close(file);
        problema.tipo = ProblemaAudio::Tipo::Campionamento;
        problema.campionamento = info.samplerate;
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
        // The interleaved buffer grows only for a larger request and is then reused: 1024 stereo
        // frames need 2048 floats.
        if (m_capienza < servono) {
            m_fotogramma = std::make_unique<float[]>(servono);
            m_capienza = servono;
        }
        letti = sf_readf_float(file, m_fotogramma.get(), static_cast<sf_count_t>(n));
        for (sf_count_t k = 0; k < letti; ++k) {
            float somma = 0;
            for (int c = 0; c < m_canali; ++c)
                somma += m_fotogramma[static_cast<std::size_t>(k * m_canali + c)];
            // Each frame's channels are averaged into one sample, e.g. 0.2 and 0.6 give 0.4.
            uscita[k] = somma / static_cast<float>(m_canali);
        }
    }
    if (letti <= 0) {
        // Zero frames is either the end or a fault; sf_error tells them apart, and only the first
        // fault is kept.
        if (sf_error(file) != SF_ERR_NO_ERROR && !m_problema) {
            m_problema.tipo = ProblemaAudio::Tipo::Lettura;
            m_problema.dettaglio = sf_strerror(file);
        }
        return 0;
    }
    return static_cast<std::size_t>(letti);
}

} // namespace puntilinea
