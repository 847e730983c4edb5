// Saving a file: whole or not at all, the same file afterwards, never over a device or a
// pipe, and never spliced by a crash. Failures the tests' own privileges cannot reach
// (EIO from fsync, EPERM from fchown or rename, another owner) come through a stand-in
// file system; a crash is a real SIGKILL of a helper process that saves slowly.
#include "SistemaGuasto.h"
#include "piattaforma/CopiaRecupero.h"
#include "piattaforma/ScritturaFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace puntilinea;

using scrittura::Esito;
using scrittura::Scrittore;

namespace {

// Any file that cannot be opened, missing or not, reads as the marker "<mancante>". Random test
// text made only of letters a to z can never equal it, so a missing file is never taken for an
// empty one.
QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<mancante>");
}

// Both checks record a failure in the running test, but being macros they return from this helper
// only, not from the test that called it.
void scrivi(const QString &percorso, const QByteArray &byte)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(byte), byte.size());
}

// The result of ::stat is not looked at: for a missing path the zero-filled struct comes back, so
// st_mode and st_ino are 0.
struct stat statoDi(const QString &percorso)
{
    struct stat st {};
    ::stat(QFile::encodeName(percorso).constData(), &st);
    return st;
}

// Any getxattr failure gives "<nessuno>", whether the attribute is absent or its value is longer
// than the 256-byte buffer, so a lost attribute never compares equal to the expected value.
QByteArray attributo(const QString &percorso, const char *nome)
{
    char valore[256];
    const ssize_t n = ::getxattr(QFile::encodeName(percorso).constData(), nome, valore, sizeof valore);
    return n < 0 ? QByteArray("<nessuno>") : QByteArray(valore, n);
}

// The old bytes a recovery copy in `cartella` holds for `percorso`, one per copy.
QList<QByteArray> copieDi(const QString &cartella, const QString &percorso)
{
    QList<QByteArray> copie;
    // QDir::Files without QDir::Hidden skips dot-named files, so half-written copies are not read
    // here; modelloCasuale lists those on their own.
    for (const QString &nome : QDir(cartella).entryList(QDir::Files)) {
        const QByteArray copia = leggi(cartella + u'/' + nome);
        // A file that is not a File copy of this very path is still counted, as "<non una copia>",
        // so the callers' check that every copy equals the old text fails on it.
        const std::optional<recupero::Intestazione> testa = recupero::leggiIntestazione(copia);
        if (testa && testa->tipo == recupero::Tipo::File && testa->percorso == percorso)
            copie << copia.mid(testa->inizioDati);
        else
            copie << QByteArray("<non una copia>");
    }
    return copie;
}

// The seed of a random test: PUNTILINEA_SEME when given, so a failure can be run again.
quint32 seme()
{
    // toUInt reports failure both for an unset variable and for one that is not a number; either
    // way a fresh seed is drawn, which the failure messages then print.
    bool numero = false;
    const quint32 dato = qEnvironmentVariable("PUNTILINEA_SEME").toUInt(&numero);
    return numero ? dato : QRandomGenerator::system()->generate();
}

} // namespace

// QTest calls init before each test function, and the looping tests call it again each round.
// Replacing m_cartella destroys the previous QTemporaryDir, which removes that folder and
// everything in it.
class TestScritturaFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void modelloCasuale();
    void guasti_data();
    void guasti();
    void identita();
    void collegamenti();
    void nonRegolari_data();
    void nonRegolari();
    void limiteDimensione();
    void intestazioneCopia_data();
    void intestazioneCopia();
    void uccisoDuranteIlSalvataggio_data();
    void uccisoDuranteIlSalvataggio();

private:
    QString percorso(const QString &nome) const { return m_cartella->filePath(nome); }
    QString copie() const { return m_cartella->filePath(QStringLiteral("stato/copie")); }
    // Lists only the test folder's own files, dot-files included. stato/copie is a directory, so
    // recovery copies never show up in this list.
    QStringList accanto() const { return QDir(m_cartella->path()).entryList(QDir::Files | QDir::Hidden); }

    std::unique_ptr<QTemporaryDir> m_cartella;
};

// A temporary folder that could not be made fails the test before it writes anything.
void TestScritturaFile::init()
{
    m_cartella = std::make_unique<QTemporaryDir>();
    QVERIFY(m_cartella->isValid());
}

// Random saves with one random system call failing, against the plainest model: the
// file holds the new bytes when the save says so, else the old ones, or else a copy of
// the old ones is left whole; nothing else is left behind.
void TestScritturaFile::modelloCasuale()
{
    // The one seed drives every choice below and is printed in every message, so PUNTILINEA_SEME
    // replays all 300 rounds in the same order.
    const quint32 s = seme();
    QRandomGenerator caso(s);
    // The names of the calls SistemaGuasto can be told to fail; each round picks one uniformly.
    const char *chiamate[] = {"",         "apri",   "stato",          "statoAperto",        "leggiDa",
                              "scrivi",   "scriviIn", "tronca",       "sincronizza",        "chiudi",
                              "rinomina", "cancella", "cambiaModo",   "cambiaProprietario", "elencaAttributi",
                              "leggiAttributo", "scriviAttributo"};
    const int errori[] = {EIO, ENOSPC, EFBIG, EPERM, EACCES, EINTR};
    const auto testo = [&](int massimo) {
        // Sizes aimed at the edges: nothing, one byte, one piece of the stand-in's writes.
        const int scelte[] = {0, 1, 7, 64, static_cast<int>(caso.bounded(massimo))};
        // caso.bounded(massimo) is drawn while building scelte even when index 4 is not picked, so
        // each call consumes the same random numbers and a seed replays exactly. With index 2, for
        // example, the text is 7 random letters.
        QByteArray b(scelte[caso.bounded(5)], Qt::Uninitialized);
        for (char &c : b)
            c = static_cast<char>('a' + caso.bounded(26));
        return b;
    };

    // Each round gets a new empty folder from init, so what a previous round's failure left behind
    // cannot affect this one.
    for (int giro = 0; giro < 300; ++giro) {
        init();
        const QString file = percorso(QStringLiteral("f.txt"));
        // An old file exists four rounds in five; the mode, the link and the attribute below apply
        // only then.
        const bool esiste = caso.bounded(5) != 0;
        const QByteArray vecchio = testo(3000);
        QByteArray nuovo = testo(3000);
        // Old and new texts must differ so the checks can tell which one the file holds; two empty
        // texts, for example, make the new one "x".
        if (nuovo == vecchio)
            nuovo += 'x';
        const bool conLink = esiste && caso.bounded(4) == 0;
        const bool conAttributo = esiste && caso.bounded(2) == 0;
        // Chosen apart from esiste, so an in-place save over a missing file also occurs, about one
        // round in fifteen.
        const bool inPosto = caso.bounded(3) == 0;
        // The old file gets one of two modes, so a save that falls back to a default mode is
        // caught by the mode check.
        if (esiste) {
            scrivi(file, vecchio);
            ::chmod(QFile::encodeName(file).constData(), caso.bounded(2) ? 0640 : 0604);
            if (conLink)
                QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(percorso(QStringLiteral("altro.txt"))).constData()), 0);
            if (conAttributo)
                QCOMPARE(::setxattr(QFile::encodeName(file).constData(), "user.prova", "valore", 6, 0), 0);
        }
        // Read even when there is no file, and then statoDi gives 0; it is only compared when
        // esiste.
        const mode_t modo = statoDi(file).st_mode;

        SistemaGuasto sistema;
        sistema.chiamata = chiamate[caso.bounded(static_cast<int>(std::size(chiamate)))];
        // As the failure message shows, this is the occurrence number, 0 to 2, of the chosen call
        // that fails.
        sistema.quale = static_cast<int>(caso.bounded(3));
        sistema.errore = errori[caso.bounded(static_cast<int>(std::size(errori)))];
        sistema.massimoPerScrittura = 1 + caso.bounded(700);
        Scrittore scrittore(copie(), sistema);
        const scrittura::Risultato r = inPosto ? scrittore.sulPosto(file, nuovo) : scrittore.sostituisci(file, nuovo);

        // Built before any check, so every failure message carries the seed, the round and the
        // whole draw.
        const QString caso_ = QStringLiteral("seed %1, round %2: %3 %4 over %5 (%6 bytes, link %7, xattr %8) with %9 #%10 failing, errno %11;"
                                             " result %12/%13. Reproduce: PUNTILINEA_SEME=%1 tst_scritturafile modelloCasuale")
                                  .arg(s).arg(giro).arg(inPosto ? "in place" : "replace").arg(nuovo.size())
                                  .arg(esiste ? "a file" : "nothing").arg(vecchio.size()).arg(conLink).arg(conAttributo)
                                  .arg(QString::fromLatin1(sistema.chiamata)).arg(sistema.quale).arg(sistema.errore)
                                  .arg(int(r.esito)).arg(r.errore);
        const QByteArray ora = leggi(file);
        const QList<QByteArray> rimaste = copieDi(copie(), file);
        // A failed delete can leave a copy or a dot-file behind after an otherwise finished save,
        // so the checks on leftovers are waived only in that case.
        const bool pulizia = sistema.caduto && sistema.chiamata == "cancella";

        // Every copy found, whatever the outcome, must hold the old text whole; a file that does
        // not parse as a copy fails here too.
        for (const QByteArray &c : rimaste)
            QVERIFY2(c == vecchio, qPrintable(QStringLiteral("a copy not whole; ") + caso_));
        if (r.esito == Esito::Scritto) {
            QVERIFY2(ora == nuovo, qPrintable(QStringLiteral("written, yet not the new text; ") + caso_));
            // After a reported save no recovery copy may remain, unless the delete was the failing
            // call.
            QVERIFY2(pulizia || rimaste.isEmpty(), qPrintable(QStringLiteral("copy left after a save; ") + caso_));
            if (esiste) {
                QVERIFY2((statoDi(file).st_mode & 07777) == (modo & 07777), qPrintable(QStringLiteral("mode lost; ") + caso_));
                if (conAttributo)
                    QVERIFY2(attributo(file, "user.prova") == "valore", qPrintable(QStringLiteral("attribute lost; ") + caso_));
                // With a hard link the save must go into the shared inode, so the second name also
                // reads the new text.
                if (conLink)
                    QVERIFY2(leggi(percorso(QStringLiteral("altro.txt"))) == nuovo, qPrintable(QStringLiteral("link split; ") + caso_));
            }
        } else {
            // A failure must come from the injected fault; the one exception is an in-place save
            // with no file to write into, which fails on its own.
            QVERIFY2(sistema.caduto || (inPosto && !esiste), qPrintable(QStringLiteral("failed with nothing failing; ") + caso_));
            // Each failure carries an errno, except a NonRegolare result, which may report 0.
            QVERIFY2(r.errore != 0 || r.esito == Esito::NonRegolare, qPrintable(QStringLiteral("a failure without its reason; ") + caso_));
            const QByteArray prima = esiste ? vecchio : QByteArray("<mancante>");
            // When sistema.cadutoSuCartella is set, the file may already hold the new text even
            // though the save reports a failure, and that is accepted.
            const bool nuovoMaNonFermo = ora == nuovo && sistema.cadutoSuCartella;
            // Otherwise the file must be as before: the old text, or still "<mancante>" when there
            // was none. Failing that, a copy of the old text must remain.
            QVERIFY2(ora == prima || nuovoMaNonFermo || !rimaste.isEmpty(),
                     qPrintable(QStringLiteral("old text lost with no copy: now %1 bytes; ").arg(ora.size()) + caso_));
        }
        // The ".*" filter with QDir::Hidden lists only the dot-named files in the copies folder,
        // the ones taken for partial copies.
        const QStringList parziali = QDir(copie()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
        QVERIFY2(pulizia || parziali.isEmpty(), qPrintable(QStringLiteral("a partial copy left; ") + caso_));
        QStringList attesi{QStringLiteral("f.txt")};
        // f.txt is expected unless it never existed, the save failed and it is still missing. An
        // in-place failure on a missing file, for example, leaves the folder empty.
        if (!esiste && r.esito != Esito::Scritto && ora == "<mancante>")
            attesi.clear();
        if (conLink)
            attesi << QStringLiteral("altro.txt");
        // entryList sorts by name by default, so the expected list is sorted too in order to
        // compare equal.
        attesi.sort();
        // Any temporary file left beside f.txt makes the list differ, unless the delete was the
        // failing call.
        QVERIFY2(pulizia || accanto() == attesi,
                 qPrintable(QStringLiteral("left beside: %1; ").arg(accanto().join(u' ')) + caso_));
    }
}

void TestScritturaFile::guasti_data()
{
    QTest::addColumn<bool>("inPosto");
    QTest::addColumn<QString>("chiamata");
    QTest::addColumn<int>("quale");
    QTest::addColumn<int>("errore");
    QTest::addColumn<uint>("proprietario"); // not 0: the old file belongs to that user
    QTest::addColumn<int>("esito");
    QTest::addColumn<bool>("stessoInode"); // the file was written in place

    const int scritto = int(Esito::Scritto), interrotto = int(Esito::Interrotto), nonCreato = int(Esito::NonCreato);
    // Every row expects the same inode: a failed replace leaves the old file where it was, and
    // each fallback row is written in place.
    QTest::newRow("fsync EIO: reported, the old file stays") << false << "sincronizza" << 0 << EIO << 0u << interrotto << true;
    QTest::newRow("close EIO: reported, the old file stays") << false << "chiudi" << 0 << EIO << 0u << interrotto << true;
    QTest::newRow("rename EIO: reported, the old file stays") << false << "rinomina" << 0 << EIO << 0u << interrotto << true;
    QTest::newRow("write EFBIG: reported, the old file stays") << false << "scrivi" << 0 << EFBIG << 0u << interrotto << true;
    // The old file belongs to user 4242, who may not be given to a new file, so the save falls
    // back to writing into the old one.
    QTest::newRow("another owner one may not chown to: written in place")
        << false << "cambiaProprietario" << 0 << EPERM << 4242u << scritto << true;
    QTest::newRow("sticky folder, rename EPERM: written in place") << false << "rinomina" << 0 << EPERM << 0u << scritto << true;
    QTest::newRow("nothing may be created beside: written in place") << false << "apri" << 0 << EACCES << 0u << scritto << true;
    QTest::newRow("attributes that do not copy: written in place")
        << false << "scriviAttributo" << 0 << EPERM << 0u << scritto << true;
    // Rows with the same call but a different quale hit different occurrences. For sincronizza, 0
    // fails the copy's and nothing is written; 2 fails a later one and the old bytes are put back.
    QTest::newRow("in place, fsync EIO: the old bytes back") << true << "sincronizza" << 2 << EIO << 0u << interrotto << true;
    QTest::newRow("in place, write EFBIG: the old bytes back") << true << "scriviIn" << 0 << EFBIG << 0u << interrotto << true;
    QTest::newRow("in place, truncate EIO: the old bytes back") << true << "tronca" << 0 << EIO << 0u << interrotto << true;
    QTest::newRow("in place, no copy can be made: nothing written") << true << "apri" << 1 << EACCES << 0u << nonCreato << true;
    QTest::newRow("in place, the copy's fsync fails: nothing written")
        << true << "sincronizza" << 0 << EIO << 0u << nonCreato << true;
}

void TestScritturaFile::guasti()
{
    QFETCH(bool, inPosto);
    QFETCH(QString, chiamata);
    QFETCH(int, quale);
    QFETCH(int, errore);
    QFETCH(uint, proprietario);
    QFETCH(int, esito);
    QFETCH(bool, stessoInode);
    // Longer old text than new: a write in place must also cut the file back.
    const QByteArray vecchio(5000, 'v');
    const QByteArray nuovo("nuovo testo");
    const QString file = percorso(QStringLiteral("f.txt"));
    scrivi(file, vecchio);
    // The attribute must survive every outcome, including the in-place rollbacks.
    QCOMPARE(::setxattr(QFile::encodeName(file).constData(), "user.prova", "valore", 6, 0), 0);
    const ino_t inode = statoDi(file).st_ino;

    SistemaGuasto sistema;
    sistema.chiamata = chiamata.toStdString();
    sistema.quale = quale;
    sistema.errore = errore;
    // 0 in every row but the one about another owner.
    sistema.altroProprietario = proprietario;
    Scrittore scrittore(copie(), sistema);
    const scrittura::Risultato r = inPosto ? scrittore.sulPosto(file, nuovo) : scrittore.sostituisci(file, nuovo);

    // The call must really have failed, so a row whose call the save never makes fails instead of
    // passing with nothing tested.
    QVERIFY(sistema.caduto);
    QCOMPARE(int(r.esito), esito);
    const bool scritto = r.esito == Esito::Scritto;
    // A save rescued by writing in place reports errno 0, even though a call failed on the way.
    QCOMPARE(r.errore, scritto ? 0 : errore);
    // The old text is 5000 bytes and the new one 11. An in-place save must truncate the file, and
    // a rollback must restore all 5000 bytes.
    QCOMPARE(leggi(file), scritto ? nuovo : vecchio);
    QCOMPARE(statoDi(file).st_ino == inode, stessoInode);
    QCOMPARE(attributo(file, "user.prova"), QByteArray("valore"));
    QCOMPARE(accanto(), QStringList{QStringLiteral("f.txt")});
    // The copies folder must end empty, dot-files included, after success and failure alike; a
    // folder that does not exist also lists as empty.
    QCOMPARE(QDir(copie()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestScritturaFile::identita()
{
    // Owner, group, set-id bits, attributes and an ACL survive a save that makes a new
    // file. Run as root the owner is given back by fchown; as another user the stand-in
    // above covers it.
    const QString file = percorso(QStringLiteral("f.txt"));
    scrivi(file, "vecchio");
    const QByteArray nome = QFile::encodeName(file);
    // Mode 02640 includes the set-group-ID bit, so the later check on st_mode also covers set-id
    // bits.
    QCOMPARE(::chmod(nome.constData(), 02640), 0);
    QCOMPARE(::setxattr(nome.constData(), "user.prova", "valore", 6, 0), 0);
    // An access ACL granting user 4242 read: version 2, then (tag, perm, id) entries.
    const unsigned char acl[] = {2, 0, 0, 0,    1, 0, 6, 0, 0xFF, 0xFF, 0xFF, 0xFF, // USER_OBJ rw-
                                 2, 0, 4, 0, 0x92, 0x10, 0, 0,                       // USER 4242 r--
                                 4, 0, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF,                 // GROUP_OBJ r--
                                 0x10, 0, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF,              // MASK r--
                                 0x20, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};             // OTHER ---
    // On a file system without POSIX ACLs setxattr fails and conAcl is false; the ACL comparison
    // is then skipped.
    const bool conAcl = ::setxattr(nome.constData(), "system.posix_acl_access", acl, sizeof acl, 0) == 0;
    // Writing an access ACL can change the mode's permission bits, so the mode is set again. prima
    // is read afterwards, so it holds the state the save must keep.
    QCOMPARE(::chmod(nome.constData(), 02640), 0);
    const QByteArray aclPrima = attributo(file, "system.posix_acl_access");
    const bool root = ::geteuid() == 0;
    // Changing to another user and group works only as root; otherwise the file keeps the test
    // user's ids, and those are still compared.
    if (root)
        QCOMPARE(::chown(nome.constData(), 4242, 4343), 0);
    const struct stat prima = statoDi(file);

    // No SistemaGuasto here: the save runs on the real system calls.
    QCOMPARE(Scrittore(copie()).sostituisci(file, "nuovo").esito, Esito::Scritto);

    const struct stat dopo = statoDi(file);
    QCOMPARE(leggi(file), QByteArray("nuovo"));
    QVERIFY(dopo.st_ino != prima.st_ino); // a new file, renamed over the old one
    // The whole st_mode is compared, so file type, set-group-ID and permission bits must all
    // match.
    QCOMPARE(dopo.st_mode, prima.st_mode);
    QCOMPARE(dopo.st_uid, prima.st_uid);
    QCOMPARE(dopo.st_gid, prima.st_gid);
    QCOMPARE(attributo(file, "user.prova"), QByteArray("valore"));
    if (conAcl)
        QCOMPARE(attributo(file, "system.posix_acl_access"), aclPrima);
    else
        qWarning("no ACLs on this file system: only the other attributes were checked");
}

void TestScritturaFile::collegamenti()
{
    // A hard-linked file keeps all its names; a symbolic link stays a link, and the file
    // it names gets the text.
    const QString file = percorso(QStringLiteral("f.txt"));
    const QString altro = percorso(QStringLiteral("altro.txt"));
    const QString simbolico = percorso(QStringLiteral("link.txt"));
    scrivi(file, "vecchio");
    // A second hard link gives the file two names, so st_nlink is 2.
    QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(altro).constData()), 0);
    QVERIFY(QFile::link(file, simbolico));

    // The save goes through the second name only.
    QCOMPARE(Scrittore(copie()).sostituisci(altro, "dal secondo nome").esito, Esito::Scritto);
    QCOMPARE(leggi(file), QByteArray("dal secondo nome"));
    // Still 2. Had a new file been renamed over altro.txt, f.txt would keep "vecchio" and each
    // name would have one link.
    QCOMPARE(statoDi(file).st_nlink, nlink_t(2));

    QCOMPARE(Scrittore(copie()).sostituisci(simbolico, "dal link").esito, Esito::Scritto);
    // The link itself must not have been replaced by a regular file.
    QVERIFY(QFileInfo(simbolico).isSymLink());
    QCOMPARE(leggi(file), QByteArray("dal link"));
    QCOMPARE(leggi(altro), QByteArray("dal link"));
}

void TestScritturaFile::nonRegolari_data()
{
    QTest::addColumn<QString>("cosa");
    QTest::addColumn<bool>("inPosto");
    for (const bool inPosto : {false, true}) {
        const char *modo = inPosto ? "in place" : "replace";
        // Six rows in all: each of the three kinds, once by replace and once in place.
        QTest::addRow("%s: a FIFO", modo) << "fifo" << inPosto;
        QTest::addRow("%s: a link to /dev/null", modo) << "null" << inPosto;
        QTest::addRow("%s: a folder", modo) << "cartella" << inPosto;
    }
}

void TestScritturaFile::nonRegolari()
{
    QFETCH(QString, cosa);
    QFETCH(bool, inPosto);
    const QString file = percorso(QStringLiteral("f.txt"));
    const QByteArray nome = QFile::encodeName(file);
    // "null" makes f.txt a symbolic link to /dev/null, so following it would reach a device.
    if (cosa == u"fifo")
        QCOMPARE(::mkfifo(nome.constData(), 0600), 0);
    else if (cosa == u"null")
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), file));
    else
        QVERIFY(QDir().mkdir(file));
    // stat follows the path, so for the link prima describes /dev/null itself.
    const struct stat prima = statoDi(file);

    Scrittore scrittore(copie());
    const scrittura::Risultato r = inPosto ? scrittore.sulPosto(file, "testo") : scrittore.sostituisci(file, "testo");

    // Only an in-place save over a folder gives NonCreato; every other case is refused as
    // NonRegolare.
    QCOMPARE(r.esito, inPosto && cosa == u"cartella" ? Esito::NonCreato : Esito::NonRegolare);
    const struct stat dopo = statoDi(file);
    // Inode, type and size must be unchanged: nothing was written, replaced or created in the
    // path's place.
    QCOMPARE(dopo.st_ino, prima.st_ino);
    QCOMPARE(dopo.st_mode, prima.st_mode);
    QCOMPARE(dopo.st_size, prima.st_size);
    // The device behind the link must still be a character device, not replaced by a regular file.
    QCOMPARE(statoDi(QStringLiteral("/dev/null")).st_mode & S_IFMT, mode_t(S_IFCHR));
}

void TestScritturaFile::limiteDimensione()
{
    // A real size limit, as `ulimit -f` sets: with SIGXFSZ ignored (as both programs do)
    // the write fails with EFBIG, and that is a failure, not a save.
    const QString file = percorso(QStringLiteral("f.txt"));
    scrivi(file, "vecchio");
    rlimit prima{};
    // The current limits are kept so they can be restored. Only the soft limit is lowered, to 4096
    // bytes, below the 10000 bytes written.
    getrlimit(RLIMIT_FSIZE, &prima);
    rlimit limitato = prima;
    limitato.rlim_cur = 4096;
    // By default SIGXFSZ would end the test process when a write crosses the limit; with it
    // ignored, the write fails with EFBIG instead.
    const auto gestore = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limitato), 0);
    const scrittura::Risultato sostituito = Scrittore(copie()).sostituisci(file, QByteArray(10000, 'a'));
    // Runs on the same file after the failed replace, which must have left "vecchio" in place.
    const scrittura::Risultato inPosto = Scrittore(copie()).sulPosto(file, QByteArray(10000, 'a'));
    // The limit and the handler are put back before any check, since a failing QCOMPARE returns at
    // once and would leave them in force.
    setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, gestore);

    for (const scrittura::Risultato &r : {sostituito, inPosto}) {
        QCOMPARE(r.esito, Esito::Interrotto);
        QCOMPARE(r.errore, EFBIG);
    }
    // Neither save may have changed the file or left anything beside it.
    QCOMPARE(leggi(file), QByteArray("vecchio"));
    QCOMPARE(accanto(), QStringList{QStringLiteral("f.txt")});
}

void TestScritturaFile::intestazioneCopia_data()
{
    QTest::addColumn<QByteArray>("copia");
    QTest::addColumn<bool>("valida");
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<QByteArray>("dati");
    // A real header for a name with a line break, so the parser must take the name by its length
    // and not end it at the first newline.
    const QByteArray buona = recupero::intestazione(recupero::Tipo::File, QStringLiteral("/a/b\nc.txt"));
    QTest::newRow("a name with a line break") << buona + "dati" << true << "/a/b\nc.txt" << QByteArray("dati");
    QTest::newRow("no bytes") << buona << true << "/a/b\nc.txt" << QByteArray();
    // Three bytes short, the header ends inside the name and must be refused.
    QTest::newRow("cut inside the name") << buona.left(buona.size() - 3) << false << "" << QByteArray();
    // Hand-written headers, each broken in the one way its row name gives.
    QTest::newRow("length past the end") << QByteArray("PUNTILINEA-COPIA\nfile\n99\n/a\n") << false << "" << QByteArray();
    QTest::newRow("negative length") << QByteArray("PUNTILINEA-COPIA\nfile\n-1\n/a\n") << false << "" << QByteArray();
    QTest::newRow("unknown kind") << QByteArray("PUNTILINEA-COPIA\naltro\n2\n/a\n") << false << "" << QByteArray();
    // Bytes that do not begin with a copy's header are refused outright.
    QTest::newRow("someone else's file") << QByteArray("ciao") << false << "" << QByteArray();
}

void TestScritturaFile::intestazioneCopia()
{
    QFETCH(QByteArray, copia);
    QFETCH(bool, valida);
    QFETCH(QString, percorso);
    QFETCH(QByteArray, dati);
    const std::optional<recupero::Intestazione> testa = recupero::leggiIntestazione(copia);
    // Valid rows must parse to a value; invalid ones must give no value at all.
    QCOMPARE(testa.has_value(), valida);
    if (valida) {
        QCOMPARE(testa->percorso, percorso);
        // inizioDati points just past the header, so the rest is the copy's data, which is empty
        // in the "no bytes" row.
        QCOMPARE(copia.mid(testa->inizioDati), dati);
    }
}

void TestScritturaFile::uccisoDuranteIlSalvataggio_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<int>("vecchi");
    QTest::addColumn<int>("nuovi");
    // Hundreds of kilobytes give the slow helper enough time for a kill to land in the middle. Two
    // rows write in place, one with a longer text and one with a shorter.
    QTest::newRow("in place, longer text") << "posto" << 300000 << 600000;
    QTest::newRow("in place, shorter text") << "posto" << 600000 << 300000;
    QTest::newRow("replaced, longer text") << "accanto" << 300000 << 600000;
}

// A save killed at a random moment: the file is the old text or the new, or, written in
// place and caught half-way, a recovery copy holds the old text whole.
void TestScritturaFile::uccisoDuranteIlSalvataggio()
{
    QFETCH(QString, modo);
    QFETCH(int, vecchi);
    QFETCH(int, nuovi);
    const quint32 s = seme();
    QRandomGenerator caso(s);
    int spezzati = 0;
    // Eight kills per row, each into a fresh folder.
    for (int giro = 0; giro < 8; ++giro) {
        init();
        const QString file = percorso(QStringLiteral("f.txt"));
        QByteArray vecchio(vecchi, 'v');
        vecchio[0] = 'V';
        scrivi(file, vecchio);
        const QByteArray nuovo(nuovi, 'n');

        QProcess salva;
        // The helper gets the mode, the file, the copies folder and the size of the new text. Its
        // first output, awaited below, marks that the save has begun.
        salva.start(QStringLiteral(PUNTILINEA_SALVA_LENTO), {modo, file, copie(), QString::number(nuovi)});
        QVERIFY(salva.waitForStarted());
        QVERIFY(salva.waitForReadyRead(10000)); // "via": the save has started
        // A delay from 0 to 299 ms, printed in the message so that a seed replays it.
        const int attesa = static_cast<int>(caso.bounded(300));
        QTest::qSleep(attesa);
        ::kill(static_cast<pid_t>(salva.processId()), SIGKILL);
        // SIGKILL cannot be caught, so the helper ended with no chance to finish or tidy up.
        QVERIFY(salva.waitForFinished(10000));

        const QByteArray ora = leggi(file);
        const QList<QByteArray> rimaste = copieDi(copie(), file);
        const QString caso_ = QStringLiteral("seed %1, round %2, killed after %3 ms; now %4 bytes, %5 copies. Reproduce: "
                                             "PUNTILINEA_SEME=%1 tst_scritturafile uccisoDuranteIlSalvataggio")
                                  .arg(s).arg(giro).arg(attesa).arg(ora.size()).arg(rimaste.size());
        // Whatever the moment of the kill, any copy that exists must hold all the old bytes.
        for (const QByteArray &c : rimaste)
            QVERIFY2(c == vecchio, qPrintable(QStringLiteral("a copy not whole; ") + caso_));
        // A file that is neither old nor new was caught half-written and must have its copy of the
        // old text.
        if (ora != vecchio && ora != nuovo) {
            ++spezzati;
            QVERIFY2(!rimaste.isEmpty(), qPrintable(QStringLiteral("spliced file, no copy; ") + caso_));
        }
        // In replace mode even a kill mid-save must leave the file whole, holding either the old
        // text or the new.
        if (modo == u"accanto")
            QVERIFY2(ora == vecchio || ora == nuovo, qPrintable(QStringLiteral("a replaced file spliced; ") + caso_));
    }
    // Only logged, not checked, since whether a kill catches the file half-way depends on timing.
    qDebug("%d of 8 kills caught the file half-written", spezzati);
}

QTEST_GUILESS_MAIN(TestScritturaFile)
#include "tst_scritturafile.moc"
