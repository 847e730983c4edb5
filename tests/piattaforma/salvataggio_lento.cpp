// A save that takes its time, for a test to kill half-way: writes of 4 KiB, each after a
// millisecond's pause. Arguments: posto|accanto FILE COPIE BYTE. Prints "via" as the
// save starts. With "istanza STATO TESTO -" it is instead a running program that has
// written TESTO as the text pane's recovery copy: it prints "via" and waits to be killed.
#include "SistemaGuasto.h"
#include "piattaforma/Recupero.h"
#include "piattaforma/ScritturaFile.h"

#include <unistd.h>

#include <cstdlib>

using namespace puntilinea;

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    if (std::string_view(argv[1]) == "istanza") {
        recupero::Istanza istanza(QString::fromLocal8Bit(argv[2]));
        istanza.salva(recupero::Tipo::Testo, QString(), QString::fromUtf8(argv[3]));
        istanza.attendi();
        if (::write(STDOUT_FILENO, "via\n", 4) != 4)
            return 2;
        for (;;)
            ::pause();
    }
    SistemaGuasto lento;
    lento.massimoPerScrittura = 4096;
    lento.pausa = 1000;
    const QByteArray nuovo(std::atoi(argv[4]), 'n');
    scrittura::Scrittore scrittore(QString::fromLocal8Bit(argv[3]), lento);
    const QString file = QString::fromLocal8Bit(argv[2]);
    if (::write(STDOUT_FILENO, "via\n", 4) != 4)
        return 2;
    const bool inPosto = std::string_view(argv[1]) == "posto";
    const scrittura::Risultato r = inPosto ? scrittore.sulPosto(file, nuovo) : scrittore.sostituisci(file, nuovo);
    return r.esito == scrittura::Esito::Scritto ? 0 : 1;
}
