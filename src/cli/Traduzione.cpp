// The translating commands: morse, testo, aggiusta.
//
// Reading a piece and tidying it take about as long as reading its Morse back or
// writing it out and handing that to the system, so the two halves run on two cores: the
// program's own thread reads each piece and takes it through the translator's first
// step, and a second thread takes it through the second step and writes it. A few
// buffers go round between them, so memory stays the same for any length of input. An
// input read in one piece never starts the second thread, nor does a program held to one
// core.
#include "cli/Comune.h"

#include <condition_variable>
#include <sched.h>
#include <mutex>
#include <thread>

namespace puntilinea::cli {
namespace {

class Scrittore {
public:
    explicit Scrittore(Flusso &flusso) : m_flusso(flusso) {}
    Scrittore(const Scrittore &) = delete;
    Scrittore &operator=(const Scrittore &) = delete;
    ~Scrittore() { svuota(); }

    // Takes a piece through the first step and hands it on to be written; the status to
    // end with once writing has failed.
    std::optional<Uscita> consuma(std::string_view pezzo, DaUtf8 *decodifica)
    {
        if (!m_filo.joinable()) {
            if (m_primo || !m_dueCore) {
                m_primo = false;
                Spazio &buffer = m_pezzi[0].buffer;
                // The first step may move the buffer it grows: where it lies is asked after.
                const std::size_t fine = m_flusso.primoPasso(pezzo, decodifica, buffer);
                return scriviUscita(m_flusso.secondoPasso(buffer.data(), fine));
            }
            m_filo = std::thread([this] { scrivi(); });
        }
        std::unique_lock blocco(m_mutex);
        m_cambiato.wait(blocco, [&] { return m_pieni < quanti || m_esito; });
        if (m_esito)
            return m_esito;
        Pezzo &p = m_pezzi[(m_primoPieno + m_pieni) % quanti];
        blocco.unlock();
        p.fine = m_flusso.primoPasso(pezzo, decodifica, p.buffer);
        blocco.lock();
        ++m_pieni;
        m_cambiato.notify_all();
        return std::nullopt;
    }

    // Waits until every piece handed on is written; the status to end with if writing
    // one failed.
    std::optional<Uscita> svuota()
    {
        if (m_filo.joinable()) {
            {
                const std::lock_guard blocco(m_mutex);
                m_finito = true;
            }
            m_cambiato.notify_all();
            m_filo.join();
        }
        return m_esito;
    }

private:
    // The second thread: each piece in turn through the second step, and written.
    void scrivi()
    {
        std::unique_lock blocco(m_mutex);
        for (;;) {
            m_cambiato.wait(blocco, [&] { return m_pieni > 0 || m_finito; });
            if (m_pieni == 0)
                return;
            Pezzo &p = m_pezzi[m_primoPieno];
            blocco.unlock();
            const std::optional<Uscita> esito = scriviUscita(m_flusso.secondoPasso(p.buffer.data(), p.fine));
            blocco.lock();
            if (esito) {
                m_esito = esito;
                m_cambiato.notify_all();
                return;
            }
            m_primoPieno = (m_primoPieno + 1) % quanti;
            --m_pieni;
            m_cambiato.notify_all();
        }
    }

    struct Pezzo {
        Spazio buffer;
        std::size_t fine = Flusso::niente;
    };
    // Enough for either thread to find work waiting when the other is briefly held up.
    static constexpr std::size_t quanti = 4;

    // A second thread pays only where the program may run on a second core.
    static bool dueCore()
    {
        cpu_set_t core;
        return ::sched_getaffinity(0, sizeof core, &core) == 0 && CPU_COUNT(&core) > 1;
    }

    Flusso &m_flusso;
    const bool m_dueCore = dueCore();
    bool m_primo = true;
    std::thread m_filo;
    std::mutex m_mutex;
    std::condition_variable m_cambiato;
    // Under m_mutex: the pieces waiting to be written, oldest first, round the ring.
    Pezzo m_pezzi[quanti];
    std::size_t m_primoPieno = 0;
    std::size_t m_pieni = 0;
    bool m_finito = false;
    std::optional<Uscita> m_esito;
};

} // namespace

int traduci(const Argomenti &a)
{
    const std::unique_ptr<Flusso> flusso = a.comando->crea(a.codifica);
    Scrittore scrittore(*flusso);
    const int codice = leggiIngresso(
        a, [&](std::string_view pezzo, DaUtf8 *decodifica) { return scrittore.consuma(pezzo, decodifica); },
        [&]() -> std::optional<Uscita> {
            if (const std::optional<Uscita> errore = scrittore.svuota())
                return errore;
            return scriviUscita(flusso->concludi());
        },
        [&] { return scrittore.svuota(); });
    scrittore.svuota(); // both threads' counts are final
    if (codice == 0 && a.dettagli)
        scriviErrore(formato(::ngettext("%1 caratteri tradotti in %2.", "%1 caratteri tradotti in %2.", flusso->letti()),
                             {std::to_string(flusso->letti()), std::to_string(flusso->scritti())}));
    return codice;
}

} // namespace puntilinea::cli
