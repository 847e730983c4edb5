// The interface's language: the program's own Italian, or English for a user whose first
// language is English. Qt's own buttons and dialogs follow the same choice.
#pragma once

#include <QStringList>

#include <memory>

class QCoreApplication;
class QTranslator;

namespace puntilinea {

enum class Lingua { Italiano, Inglese };

// English when the first of the user's languages (as QLocale::uiLanguages() lists them)
// is English; Italian for Italian, for C and POSIX and for every language the program
// has not been translated into.
Lingua linguaPreferita(const QStringList &lingueUtente);
Lingua linguaDelSistema();

// The program's own texts in `lingua`, loaded but not installed (so that the command
// line can be answered before the application exists); none for Italian, their source.
std::unique_ptr<QTranslator> traduzioniProgramma(Lingua lingua);

// Installs the program's texts and Qt's own in `lingua`. False when a catalogue is
// missing (Qt's, from qt6-translations-l10n): the texts it holds stay in Qt's English.
bool caricaTraduzioni(QCoreApplication &applicazione, Lingua lingua);

} // namespace puntilinea
