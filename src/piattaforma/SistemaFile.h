// The system calls a save and a load make, behind one small interface: tests put a
// system in its place that fails where a disk, a kernel or a missing privilege would
// (EIO from fsync, EPERM from fchown, EFBIG past a size limit), and that only root or a
// broken disk could show otherwise.
//
// Each call behaves as the system call it is named after: -1 with errno set on failure.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace puntilinea {

class SistemaFile {
public:
    virtual ~SistemaFile() = default;

    virtual int apri(const char *percorso, int flag, mode_t modo);          // open
    virtual int stato(const char *percorso, struct stat *st);               // stat, following links
    virtual int statoAperto(int fd, struct stat *st);                       // fstat
    virtual ssize_t leggi(int fd, void *dati, std::size_t n);                        // read
    virtual ssize_t leggiDa(int fd, void *dati, std::size_t n, off_t dove);          // pread
    virtual ssize_t scrivi(int fd, const void *dati, std::size_t n);                 // write
    virtual ssize_t scriviIn(int fd, const void *dati, std::size_t n, off_t dove);   // pwrite
    virtual int tronca(int fd, off_t lunghezza);                            // ftruncate
    virtual int sincronizza(int fd);                                        // fsync
    virtual int chiudi(int fd);                                             // close
    virtual int rinomina(const char *da, const char *a);                    // rename
    virtual int cancella(const char *percorso);                             // unlink
    virtual int cambiaProprietario(int fd, uid_t utente, gid_t gruppo);     // fchown
    virtual int cambiaModo(int fd, mode_t modo);                            // fchmod
    virtual ssize_t elencaAttributi(const char *percorso, char *nomi, std::size_t n);             // listxattr
    virtual ssize_t leggiAttributo(const char *percorso, const char *nome, void *valore, std::size_t n); // getxattr
    virtual int scriviAttributo(int fd, const char *nome, const void *valore, std::size_t n);      // fsetxattr
    virtual uid_t utente();                                                 // geteuid

    // The real system, shared by every save that is given no other.
    static SistemaFile &reale();
};

} // namespace puntilinea
