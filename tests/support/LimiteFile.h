// How the save and export tests make a write fail part-way.
#pragma once

#include <csignal>
#include <sys/resource.h>

// A file-size limit for as long as it lives: a write past it stops part-way, as on a
// full disk.
class LimiteFile {
public:
    explicit LimiteFile(rlim_t byte)
    {
        getrlimit(RLIMIT_FSIZE, &m_prima);
        rlimit limitato = m_prima;
        limitato.rlim_cur = byte;
        m_gestorePrima = std::signal(SIGXFSZ, SIG_IGN);
        m_attivo = setrlimit(RLIMIT_FSIZE, &limitato) == 0;
    }
    ~LimiteFile()
    {
        setrlimit(RLIMIT_FSIZE, &m_prima);
        std::signal(SIGXFSZ, m_gestorePrima);
    }
    LimiteFile(const LimiteFile &) = delete;
    LimiteFile &operator=(const LimiteFile &) = delete;
    bool attivo() const { return m_attivo; }

private:
    rlimit m_prima{};
    void (*m_gestorePrima)(int) = nullptr;
    bool m_attivo = false;
};
