// Choosing and loading the interface's language.
#include "piattaforma/Lingua.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace puntilinea {

Lingua linguaPreferita(const QStringList &lingueUtente)
{
    if (lingueUtente.isEmpty())
        return Lingua::Italiano;
    // QLocale reads "C" and "POSIX" as the C locale, not as English.
    return QLocale(lingueUtente.first()).language() == QLocale::English ? Lingua::Inglese : Lingua::Italiano;
}

Lingua linguaDelSistema()
{
    return linguaPreferita(QLocale::system().uiLanguages());
}

std::unique_ptr<QTranslator> traduzioniProgramma(Lingua lingua)
{
    if (lingua == Lingua::Italiano)
        return nullptr;
    auto traduzioni = std::make_unique<QTranslator>();
    if (!traduzioni->load(QStringLiteral(":/traduzioni/puntilinea_en.qm")))
        return nullptr;
    return traduzioni;
}

bool caricaTraduzioni(QCoreApplication &applicazione, Lingua lingua)
{
    if (lingua == Lingua::Inglese) {
        std::unique_ptr<QTranslator> programma = traduzioniProgramma(lingua);
        if (!programma)
            return false;
        programma->setParent(&applicazione);
        // Qt's own texts are English already: nothing more to load.
        return QCoreApplication::installTranslator(programma.release());
    }
    auto *qt = new QTranslator(&applicazione);
    if (!qt->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qt"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}

} // namespace puntilinea
