// The translating commands: morse, testo, aggiusta.
//
// Reading a piece and tidying it take about as long as reading its Morse back or
// writing it out and handing that to the system, so the two halves run on two cores: the
// program's own thread reads each piece and takes it through the translator's first
// step, and a second thread takes it through the second step and writes it. A few
// buffers go round between them, so memory stays the same for any length of input. An
// input read in one piece never starts the second thread, nor does a program held to one
// core.
//
// A file on disk, whose bytes can be read anywhere, goes further for the translators that
// can be cut (see Flusso::taglio): its stretches are translated on the two cores at once,
// and their outputs written in order.
#include "cli/Comune.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <sched.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace puntilinea::cli {
namespace {

// A second thread pays only where the program may run on a second core.
bool dueCore()
{
    cpu_set_t core;
    return ::sched_getaffinity(0, sizeof core, &core) == 0 && CPU_COUNT(&core) > 1;
}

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

// pread() of all n bytes at `da`, short only at the file's end; -1 with errno on an error.
ssize_t leggiDa(int fd, char *dove, std::size_t n, std::uint64_t da)
{
    std::size_t letti = 0;
    while (letti < n) {
        const ssize_t r = ::pread(fd, dove + letti, n - letti, static_cast<off_t>(da + letti));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        letti += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(letti);
}

// A file cut into stretches of about `tratto` bytes where the translator allows, taken by
// two threads in turn, each with a translator of its own: one takes the even stretches,
// the other the odd ones. A thread whose stretch is the next to be written writes as it
// translates; the other keeps its stretch's output until the turn comes, so memory stays
// bounded by two stretches' output for a file of any size. An input fault ends the
// output where the thread that found it, in its turn, has written what came before it.
class InDueFili {
public:
    // Large enough that handing over a turn costs nothing beside translating one; small
    // enough that the output kept waiting stays small and the two threads end together.
    static constexpr std::uint64_t tratto = std::uint64_t{1} << 20;
    // The most output a thread keeps waiting for its turn. Morse to text writes about a byte
    // at most for each byte it reads, so a stretch's output fits; a translator writing more
    // would wait for its turn partway rather than keep it all.
    static constexpr std::size_t tenutoMassimo = std::size_t{2} << 20;

    InDueFili(const Argomenti &a, int fd, std::uint64_t inizio, std::vector<std::uint64_t> tagli)
        : m_a(a), m_fd(fd), m_inizio(inizio), m_tagli(std::move(tagli))
    {
    }

    // Where the input may be cut, from its start: 0, then the cuts, or nothing when there
    // is no cut. Reads a little of the file around each place.
    static std::vector<std::uint64_t> taglia(int fd, std::uint64_t inizio, std::uint64_t dimensione,
                                             const Flusso &flusso)
    {
        constexpr std::size_t finestra = 4096;
        constexpr std::uint64_t cercaAlPiu = 64 * finestra; // then the stretch just grows
        std::vector<std::uint64_t> tagli{0};
        char letto[finestra];
        std::uint64_t da = tratto;
        // The last stretch is at least half of one, not a sliver for one thread alone.
        while (da + tratto / 2 < dimensione) {
            std::uint64_t cerca = da;
            std::size_t taglio = Flusso::niente;
            while (taglio == Flusso::niente && cerca < da + cercaAlPiu && cerca < dimensione) {
                const ssize_t n = leggiDa(fd, letto, finestra, inizio + cerca);
                if (n <= 0)
                    return {};
                taglio = flusso.taglio(std::string_view(letto, static_cast<std::size_t>(n)));
                if (taglio == Flusso::niente)
                    cerca += static_cast<std::uint64_t>(n);
            }
            if (taglio != Flusso::niente) {
                tagli.push_back(cerca + taglio);
                cerca += taglio;
            }
            da = cerca + tratto;
        }
        if (tagli.size() < 2)
            return {};
        return tagli;
    }

    // The status to exit with; `pari` takes the stretches from the first, `dispari` the
    // others, as a translator after the cut.
    int esegui(Flusso &pari, Flusso &dispari)
    {
        std::thread secondo([&] { lavora(1, dispari); });
        lavora(0, pari);
        secondo.join();
        // Standard input read to its end, as reading it would leave it.
        if (m_codice == 0 && m_fine != 0)
            ::lseek(m_fd, static_cast<off_t>(m_inizio + m_fine), SEEK_SET);
        return m_codice;
    }

private:
    enum class Guasto { Nessuno, Utf8, Zero, Lettura };

    void lavora(std::size_t primo, Flusso &flusso)
    {
        const bool utf8 = m_a.codifica == Codifica::Utf8;
        const std::unique_ptr<char[]> letto(new char[pezzo]);
        // Never grown, so never copied: its pages are touched only as output is kept.
        std::string tenuto;
        tenuto.reserve(tenutoMassimo);
        for (std::size_t k = primo; k < m_tagli.size(); k += 2) {
            if (m_fermo.load(std::memory_order_acquire))
                return;
            if (k > 0)
                flusso.dopoTaglio();
            DaUtf8 decodifica;
            decodifica.giaLetti(m_tagli[k]);
            tenuto.clear();
            bool ultimo = k + 1 == m_tagli.size(); // read to the file's end, as it is then
            const std::uint64_t fine = ultimo ? std::numeric_limits<std::uint64_t>::max() : m_tagli[k + 1];
            Guasto guasto = Guasto::Nessuno;
            std::uint64_t dove = 0; // a fault's place, or errno
            std::uint64_t posizione = m_tagli[k];
            bool scriviOra = false;
            const auto scrivi = [&](std::string_view uscita) {
                // Once the turn has come, the thread keeps it to the stretch's end. Output
                // that grows many times its input waits for it rather than pile up.
                if (!scriviOra && tenuto.size() + uscita.size() > tenutoMassimo && !aspettaTurno(k))
                    return false;
                if (!scriviOra && m_turno.load(std::memory_order_acquire) == k) {
                    scriviOra = true;
                    if (!scriviTenuto(tenuto))
                        return false;
                }
                if (!scriviOra) {
                    tenuto += uscita;
                    return true;
                }
                return scriviQui(uscita);
            };
            while (posizione < fine) {
                const ssize_t n = leggiDa(m_fd, letto.get(), std::min<std::uint64_t>(pezzo, fine - posizione),
                                          m_inizio + posizione);
                if (n < 0) {
                    guasto = Guasto::Lettura;
                    dove = static_cast<std::uint64_t>(errno);
                    break;
                }
                if (n == 0) { // the file has ended here, shorter than it was
                    ultimo = true;
                    break;
                }
                std::string_view grezzo(letto.get(), static_cast<std::size_t>(n));
                const auto *zero = static_cast<const char *>(std::memchr(grezzo.data(), '\0', grezzo.size()));
                if (zero)
                    grezzo = grezzo.substr(0, static_cast<std::size_t>(zero - grezzo.data()));
                const std::string_view uscita =
                    utf8 ? flusso.traduci(grezzo, decodifica) : flusso.traduci(grezzo);
                if (!scrivi(uscita))
                    return;
                if (utf8 && zero)
                    decodifica.concludi(); // the zero byte may cut a character short
                if (!decodifica.valido()) {
                    guasto = Guasto::Utf8;
                    dove = decodifica.posizioneErrore();
                    break;
                }
                if (zero) {
                    guasto = Guasto::Zero;
                    dove = posizione + grezzo.size();
                    break;
                }
                posizione += static_cast<std::uint64_t>(n);
            }
            if (guasto == Guasto::Nessuno && ultimo) {
                if (utf8)
                    decodifica.concludi();
                if (!decodifica.valido()) {
                    guasto = Guasto::Utf8;
                    dove = decodifica.posizioneErrore();
                } else if (!scrivi(flusso.concludi())) {
                    return;
                }
            }

            if (!aspettaTurno(k))
                return;
            if (!scriviOra && !scriviTenuto(tenuto))
                return;
            if (guasto != Guasto::Nessuno) {
                if (guasto == Guasto::Utf8)
                    erroreUtf8(dove);
                else if (guasto == Guasto::Zero)
                    erroreZero(dove);
                else
                    erroreLettura(m_a, static_cast<int>(dove));
                ferma(1);
                return;
            }
            if (ultimo) {
                m_fine = posizione;
                ferma(0);
                return;
            }
            {
                const std::lock_guard blocco(m_mutex);
                m_turno.store(k + 1, std::memory_order_release);
            }
            m_cambiato.notify_all();
        }
    }

    // Waits until all before stretch k is written; false when the output ends before it.
    bool aspettaTurno(std::size_t k)
    {
        std::unique_lock blocco(m_mutex);
        m_cambiato.wait(blocco, [&] { return m_turno.load() == k || m_fermo.load(); });
        return !m_fermo.load();
    }

    bool scriviTenuto(std::string &tenuto)
    {
        const bool fatto = scriviQui(tenuto);
        tenuto.clear();
        return fatto;
    }

    // Writes in the thread's turn; a failed write ends both threads with its status.
    bool scriviQui(std::string_view uscita)
    {
        if (uscita.empty())
            return true;
        if (const std::optional<Uscita> esito = scriviUscita(uscita)) {
            ferma(esito->codice);
            return false;
        }
        return true;
    }

    void ferma(int codice)
    {
        {
            const std::lock_guard blocco(m_mutex);
            m_codice = codice;
            m_fermo.store(true, std::memory_order_release);
        }
        m_cambiato.notify_all();
    }

    const Argomenti &m_a;
    const int m_fd;
    const std::uint64_t m_inizio; // where standard input stood when the program began
    const std::vector<std::uint64_t> m_tagli;
    std::mutex m_mutex;
    std::condition_variable m_cambiato;
    std::atomic<std::size_t> m_turno{0}; // the stretch to be written next
    std::atomic<bool> m_fermo{false};    // the output is complete, or ends here
    int m_codice = 0;                    // under m_mutex
    std::uint64_t m_fine = 0;            // the input's length, once read to the end
};

// The file at `fd` in two threads, when it is a file on disk of some stretches, the
// program may use two cores and the translator can be cut: the status to exit with, or
// nothing when it is none of these.
std::optional<int> daFileInDueFili(const Argomenti &a, int fd, Flusso &flusso, Flusso *&secondo,
                                   std::unique_ptr<Flusso> &tenuto)
{
    struct stat dati {};
    if (::fstat(fd, &dati) != 0 || !S_ISREG(dati.st_mode) || !dueCore())
        return std::nullopt;
    const off_t inizio = ::lseek(fd, 0, SEEK_CUR);
    if (inizio < 0 || dati.st_size < inizio
        || static_cast<std::uint64_t>(dati.st_size - inizio) < 2 * InDueFili::tratto)
        return std::nullopt;
    const auto daDove = static_cast<std::uint64_t>(inizio);
    std::vector<std::uint64_t> tagli =
        InDueFili::taglia(fd, daDove, static_cast<std::uint64_t>(dati.st_size) - daDove, flusso);
    if (tagli.empty())
        return std::nullopt;
    tenuto = a.comando->crea(a.codifica);
    secondo = tenuto.get();
    InDueFili lavoro(a, fd, daDove, std::move(tagli));
    return lavoro.esegui(flusso, *secondo);
}

} // namespace

int traduci(const Argomenti &a)
{
    const std::unique_ptr<Flusso> flusso = a.comando->crea(a.codifica);
    std::unique_ptr<Flusso> altro;
    Flusso *secondo = nullptr; // the translator of the second thread, when a file is cut
    Scrittore scrittore(*flusso);
    const int codice = leggiIngresso(
        a, [&](std::string_view pezzo, DaUtf8 *decodifica) { return scrittore.consuma(pezzo, decodifica); },
        [&]() -> std::optional<Uscita> {
            if (const std::optional<Uscita> errore = scrittore.svuota())
                return errore;
            return scriviUscita(flusso->concludi());
        },
        [&] { return scrittore.svuota(); },
        [&](int fd) { return daFileInDueFili(a, fd, *flusso, secondo, altro); });
    scrittore.svuota(); // both threads' counts are final
    const std::uint64_t letti = flusso->letti() + (secondo ? secondo->letti() : 0);
    const std::uint64_t scritti = flusso->scritti() + (secondo ? secondo->scritti() : 0);
    if (codice == 0 && a.dettagli)
        scriviErrore(formato(::ngettext("%1 caratteri tradotti in %2.", "%1 caratteri tradotti in %2.", letti),
                             {std::to_string(letti), std::to_string(scritti)}));
    return codice;
}

} // namespace puntilinea::cli
