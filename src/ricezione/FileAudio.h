// Audio files read with libsndfile (WAV, FLAC, Ogg/Vorbis, Opus, MP3 and the rest it
// knows), as mono samples a piece at a time: the channels of a frame are averaged. A
// pipe can carry the formats that need no seeking back, WAV among them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace puntilinea {

// Why a file could not be heard, for each front end to word in its own language: this
// library has no texts of its own.
struct ProblemaAudio {
    enum class Tipo {
        Nessuno,
        Apertura,      // the system refused to open it: `codice` is its errno
        NonAudio,      // not audio libsndfile reads: unknown format, empty or damaged
        Campionamento, // sampled at `campionamento`, outside the decoder's rates
        Lettura,       // a fault part-way through: `dettaglio` is libsndfile's own words
    };
    Tipo tipo = Tipo::Nessuno;
    int codice = 0;
    int campionamento = 0;
    std::string dettaglio;

    explicit operator bool() const { return tipo != Tipo::Nessuno; }
};

class FileAudio {
public:
    // The file at `percorso`, or standard input for "-". Nothing, with the reason in
    // `problema`, for a file that does not open, is not audio libsndfile reads, or is
    // sampled outside the decoder's rates.
    static std::unique_ptr<FileAudio> apri(const std::string &percorso, ProblemaAudio &problema);
    ~FileAudio();
    FileAudio(const FileAudio &) = delete;
    FileAudio &operator=(const FileAudio &) = delete;

    int campionamento() const { return m_campionamento; }
    int canali() const { return m_canali; }
    // Frames the header declares; a truncated file gives fewer.
    std::int64_t fotogrammi() const { return m_fotogrammi; }

    // Up to n mono samples into `uscita`; 0 at the end. Reading errors end it too, with
    // problema() then saying why.
    std::size_t leggi(float *uscita, std::size_t n);
    const ProblemaAudio &problema() const { return m_problema; }

private:
    FileAudio() = default;

    void *m_file = nullptr; // SNDFILE
    int m_descrittore = -1;
    int m_campionamento = 0;
    int m_canali = 0;
    std::int64_t m_fotogrammi = 0;
    std::unique_ptr<float[]> m_fotogramma;
    std::size_t m_capienza = 0;
    ProblemaAudio m_problema;
};

} // namespace puntilinea
