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
#include "engine/Memoria.h"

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

// A file cut into stretches of about `tratto` bytes where the translator allows, taken in
// order by two threads, each with a translator of its own, each taking the next stretch
// nobody has taken as soon as it is done with one: when one thread is held up (by the
// scheduler, on a machine shared with other work) the other takes more. The thread whose
// stretch is the next to be written writes as it translates. The other keeps its output
// in a ring of its own and goes on, and a kept stretch is written, in order, by whichever
// thread finds its turn come. A ring holds at most `anello` bytes, so memory stays
// bounded for a file of any size; a thread whose ring is full waits for room or for its
// own turn. An input fault ends the output after exactly what comes before it, told in
// its stretch's turn.
class InDueFili {
public:
    // Large enough that handing over a turn costs nothing beside translating one; small
    // enough that the two threads end together. Text to Morse writes about four bytes for
    // each it reads, so its stretches are a quarter as long: a stretch's output then fits
    // in a ring, where the thread ahead keeps it.
    static std::uint64_t tratto(const Argomenti &a)
    {
        constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;
        return a.comando->nome == "morse" ? mebibyte / 4 : mebibyte;
    }
    // The most output a thread keeps waiting: with the piece it reads, one huge page.
    // Morse to text writes about a fifth of a byte for each byte it reads, so several
    // stretches fit, enough to ride out the other thread's losing its core for a few
    // milliseconds; text to Morse's shorter stretches fit one at a time.
    static constexpr std::size_t anello = (std::size_t{2} << 20) - pezzo;
    // The most stretches a thread keeps waiting, however little each wrote.
    static constexpr std::size_t fattiMassimi = 16;

    InDueFili(const Argomenti &a, int fd, std::uint64_t inizio, std::vector<std::uint64_t> tagli)
        : m_a(a), m_fd(fd), m_inizio(inizio), m_tagli(std::move(tagli))
    {
    }

    // Where the input may be cut, from its start: 0, then the cuts, or nothing when there
    // is no cut. Reads a little of the file around each place.
    static std::vector<std::uint64_t> taglia(int fd, std::uint64_t inizio, std::uint64_t dimensione,
                                             std::uint64_t lungo, const Flusso &flusso)
    {
        constexpr std::size_t finestra = 4096;
        constexpr std::uint64_t cercaAlPiu = 64 * finestra; // then the stretch just grows
        std::vector<std::uint64_t> tagli{0};
        char letto[finestra];
        std::uint64_t da = lungo;
        // The last stretch is at least half of one, not a sliver for one thread alone.
        while (da + lungo / 2 < dimensione) {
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
            da = cerca + lungo;
        }
        if (tagli.size() < 2)
            return {};
        return tagli;
    }

    // The status to exit with; each translator serves one thread.
    int esegui(Flusso &uno, Flusso &altro)
    {
        std::thread secondo([&] { lavora(1, altro); });
        lavora(0, uno);
        secondo.join();
        // Standard input read to its end, as reading it would leave it.
        if (m_codice == 0 && m_fine != 0)
            ::lseek(m_fd, static_cast<off_t>(m_inizio + m_fine), SEEK_SET);
        return m_codice;
    }

private:
    enum class Guasto { Nessuno, Utf8, Zero, Lettura };

    // A stretch translated before its turn; its output lies from `inizio` to `fine` in its
    // thread's ring.
    struct Fatto {
        std::size_t k = 0;
        std::uint64_t inizio = 0;
        std::uint64_t fine = 0;
        Guasto guasto = Guasto::Nessuno;
        std::uint64_t dove = 0;      // a fault's place, or errno
        bool ultimo = false;         // the input ends with it
        std::uint64_t posizione = 0; // where its reading stopped
    };

    // One thread's kept output: the bytes from `coda` to `testa` of an endless stream,
    // each at its offset modulo `anello`, and the stretches they belong to, oldest first.
    // Under m_mutex, but for the bytes past `testa`, which only the thread itself fills
    // (with the stretch it is translating) and only it makes `testa` pass.
    struct Tenuto {
        Blocco byte;
        std::uint64_t coda = 0;
        std::uint64_t testa = 0;
        Fatto fatti[fattiMassimi];
        std::size_t primoFatto = 0;
        std::size_t quantiFatti = 0;
        std::uint64_t maggiore = 0; // the most output one stretch has kept
    };

    // The work of the thread `quale` (0 or 1).
    void lavora(std::size_t quale, Flusso &flusso)
    {
        const bool utf8 = m_a.codifica == Codifica::Utf8;
        Tenuto &mio = m_tenuti[quale];
        // The ring and the piece read share one block of a huge page's size, mapped at once.
        mio.byte = bloccoGrande(anello + pezzo);
        char *const letto = mio.byte.get() + anello;
        std::unique_lock blocco(m_mutex, std::defer_lock);
        for (;;) {
            // The stretches are taken in order, so the first a thread takes is the first
            // stretch or comes after a cut, and its translator has read nothing before.
            const std::size_t k = m_prossimo.fetch_add(1);
            if (k >= m_tagli.size() || m_fermo.load(std::memory_order_acquire))
                break;
            if (k > 0)
                flusso.dopoTaglio();
            DaUtf8 decodifica;
            decodifica.giaLetti(m_tagli[k]);
            blocco.lock();
            // Output is kept from the ring's start again, on pages already touched, when
            // the ring is empty or what it keeps leaves room enough before it; otherwise
            // the ring is gone round in full, and touches all its pages.
            const std::uint64_t giro = (mio.testa + anello - 1) / anello * anello;
            if (mio.coda == mio.testa)
                mio.coda = mio.testa = giro;
            else if (mio.coda / anello == (mio.testa - 1) / anello && mio.coda % anello >= 2 * mio.maggiore)
                mio.testa = giro;
            const std::uint64_t inizio = mio.testa;
            blocco.unlock();
            std::uint64_t fine = inizio; // the end of this stretch's kept output

            bool ultimo = k + 1 == m_tagli.size(); // read to the file's end, as it is then
            const std::uint64_t limite = ultimo ? std::numeric_limits<std::uint64_t>::max() : m_tagli[k + 1];
            Guasto guasto = Guasto::Nessuno;
            std::uint64_t dove = 0;
            std::uint64_t posizione = m_tagli[k];
            bool scriviOra = false;
            // Once its turn has come, a stretch is written as it is translated: first what
            // it kept, which is then all its ring holds, as all before it is written.
            const auto inTurno = [&] {
                scriviOra = true;
                if (!scriviQui(mio, inizio, fine))
                    return false;
                blocco.lock();
                mio.coda = mio.testa = fine;
                blocco.unlock();
                return true;
            };
            const auto scrivi = [&](std::string_view uscita) {
                if (m_fermo.load(std::memory_order_acquire))
                    return false;
                if (!scriviOra && !uscita.empty()) {
                    blocco.lock();
                    const bool avanti = attendi(blocco, [&] {
                        return m_turno.load() == k || fine + uscita.size() - mio.coda <= anello;
                    });
                    blocco.unlock();
                    if (!avanti)
                        return false;
                }
                if (!scriviOra && m_turno.load(std::memory_order_acquire) == k && !inTurno())
                    return false;
                if (scriviOra)
                    return scriviQui(uscita);
                if (uscita.empty())
                    return true;
                metti(mio, fine, uscita);
                fine += uscita.size();
                return true;
            };
            while (posizione < limite) {
                const ssize_t n = leggiDa(m_fd, letto, std::min<std::uint64_t>(pezzo, limite - posizione),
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
                std::string_view grezzo(letto, static_cast<std::size_t>(n));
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

            const Fatto fatto{k, inizio, fine, guasto, dove, ultimo, posizione};
            if (!scriviOra) {
                blocco.lock();
                if (!attendi(blocco, [&] { return m_turno.load() == k || mio.quantiFatti < fattiMassimi; }))
                    return;
                if (m_turno.load() != k) {
                    mio.fatti[(mio.primoFatto + mio.quantiFatti++) % fattiMassimi] = fatto;
                    mio.testa = fine;
                    mio.maggiore = std::max(mio.maggiore, fine - inizio);
                    m_cambiato.notify_all();
                    pompa(blocco);
                    blocco.unlock();
                } else {
                    blocco.unlock();
                    if (!inTurno())
                        return;
                }
            }
            if (scriviOra) {
                blocco.lock();
                chiudi(blocco, fatto);
                pompa(blocco);
                blocco.unlock();
            }
            if (guasto != Guasto::Nessuno || ultimo)
                break; // nothing after it is written
        }
        // Kept stretches may still wait for their turn, the other thread's or this one's.
        blocco.lock();
        attendi(blocco, [] { return false; });
    }

    // Waits, under the lock, until `pronto` or the output ends, writing meanwhile any kept
    // stretch whose turn has come; false when the output has ended.
    template <typename Pronto> bool attendi(std::unique_lock<std::mutex> &blocco, Pronto pronto)
    {
        for (;;) {
            if (m_fermo.load())
                return false;
            if (pronto())
                return true;
            if (!pompaUno(blocco))
                m_cambiato.wait(blocco);
        }
    }

    // Writes, under the lock, the kept stretches whose turn has come.
    void pompa(std::unique_lock<std::mutex> &blocco)
    {
        while (!m_fermo.load() && pompaUno(blocco)) {
        }
    }

    // Writes the kept stretch whose turn has come, if there is one and no other thread is
    // writing it already; true if it did. The lock is let go while writing.
    bool pompaUno(std::unique_lock<std::mutex> &blocco)
    {
        const std::size_t turno = m_turno.load();
        const auto pronto = [&](const Tenuto &t) { return t.quantiFatti > 0 && t.fatti[t.primoFatto].k == turno; };
        if (m_pompando || (!pronto(m_tenuti[0]) && !pronto(m_tenuti[1])))
            return false;
        Tenuto &t = pronto(m_tenuti[0]) ? m_tenuti[0] : m_tenuti[1];
        m_pompando = true;
        const Fatto fatto = t.fatti[t.primoFatto];
        blocco.unlock();
        const bool scritto = scriviQui(t, fatto.inizio, fatto.fine);
        blocco.lock();
        t.coda = fatto.fine;
        t.primoFatto = (t.primoFatto + 1) % fattiMassimi;
        --t.quantiFatti;
        m_pompando = false;
        if (scritto)
            chiudi(blocco, fatto);
        m_cambiato.notify_all();
        return scritto;
    }

    // Under the lock, with a stretch's output all written: its fault told, or the output
    // complete, or the turn handed to the next stretch.
    void chiudi(std::unique_lock<std::mutex> &blocco, const Fatto &fatto)
    {
        if (fatto.guasto != Guasto::Nessuno) {
            blocco.unlock();
            if (fatto.guasto == Guasto::Utf8)
                erroreUtf8(fatto.dove);
            else if (fatto.guasto == Guasto::Zero)
                erroreZero(fatto.dove);
            else
                erroreLettura(m_a, static_cast<int>(fatto.dove));
            blocco.lock();
            ferma(1);
        } else if (fatto.ultimo) {
            m_fine = fatto.posizione;
            ferma(0);
        } else {
            m_turno.store(fatto.k + 1, std::memory_order_release);
        }
        m_cambiato.notify_all();
    }

    // Copies output to the ring at `fine`, past what is kept, where the caller made room.
    static void metti(Tenuto &t, std::uint64_t fine, std::string_view uscita)
    {
        const std::size_t da = static_cast<std::size_t>(fine % anello);
        const std::size_t prima = std::min(uscita.size(), anello - da);
        std::memcpy(t.byte.get() + da, uscita.data(), prima);
        std::memcpy(t.byte.get(), uscita.data() + prima, uscita.size() - prima);
    }

    // Writes the bytes from `da` to `a` of a ring, in the writer's turn.
    bool scriviQui(const Tenuto &t, std::uint64_t da, std::uint64_t a)
    {
        const std::size_t inizio = static_cast<std::size_t>(da % anello);
        const std::size_t prima = static_cast<std::size_t>(std::min<std::uint64_t>(a - da, anello - inizio));
        return scriviQui(std::string_view(t.byte.get() + inizio, prima))
               && scriviQui(std::string_view(t.byte.get(), static_cast<std::size_t>(a - da) - prima));
    }

    // Writes in the writer's turn; a failed write ends both threads with its status.
    bool scriviQui(std::string_view uscita)
    {
        if (uscita.empty())
            return true;
        if (const std::optional<Uscita> esito = scriviUscita(uscita)) {
            const std::lock_guard blocco(m_mutex);
            ferma(esito->codice);
            m_cambiato.notify_all();
            return false;
        }
        return true;
    }

    // Under the lock: the output is complete, or ends here.
    void ferma(int codice)
    {
        m_codice = codice;
        m_fermo.store(true, std::memory_order_release);
    }

    const Argomenti &m_a;
    const int m_fd;
    const std::uint64_t m_inizio; // where standard input stood when the program began
    const std::vector<std::uint64_t> m_tagli;
    std::mutex m_mutex;
    std::condition_variable m_cambiato;
    Tenuto m_tenuti[2];                    // each thread's
    std::atomic<std::size_t> m_prossimo{0}; // the stretch nobody has taken yet
    std::atomic<std::size_t> m_turno{0};    // the stretch to be written next
    std::atomic<bool> m_fermo{false};    // the output is complete, or ends here
    bool m_pompando = false;             // a thread is writing a kept stretch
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
    const std::uint64_t tratto = InDueFili::tratto(a);
    if (inizio < 0 || dati.st_size < inizio
        || static_cast<std::uint64_t>(dati.st_size - inizio) < 2 * tratto)
        return std::nullopt;
    const auto daDove = static_cast<std::uint64_t>(inizio);
    std::vector<std::uint64_t> tagli =
        InDueFili::taglia(fd, daDove, static_cast<std::uint64_t>(dati.st_size) - daDove, tratto, flusso);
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
