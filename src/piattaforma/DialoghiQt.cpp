// Question, summary, error and warning boxes, and the file dialogs, on Qt's standard widgets;
// the sound settings dialog.
#include "piattaforma/DialoghiQt.h"

#include "piattaforma/DialogoSuono.h"

#include <QApplication>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>

namespace puntilinea {

namespace {

// "Desc|*.a|Desc|*.b" as Qt's name filters "Desc (*.a)".
QStringList filtriQt(const QString &filtro)
{
    // For "Testo|*.txt;*.asc|Tutti|*.*" this gives "Testo (*.txt *.asc)" and "Tutti (*.*)". A
    // trailing description with no pattern is dropped, and an empty string gives no filters.
    const QStringList parti = filtro.split(u'|');
    QStringList filtri;
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2)
        // One pair's patterns are written "*.a;*.b"; Qt separates them with spaces.
        filtri << QStringLiteral("%1 (%2)").arg(parti[i], QString(parti[i + 1]).replace(u';', u' '));
    return filtri;
}

std::optional<QString> mostraDialogoFile(QWidget *proprietario, DialogoFile &dialogo,
                                         QFileDialog::AcceptMode modo)
{
    QFileDialog finestra(proprietario, dialogo.titolo);
    finestra.setAcceptMode(modo);
    // A typed name of a file that does not exist is accepted in both directions: the
    // program itself decides what to do with it.
    finestra.setFileMode(QFileDialog::AnyFile);
    // The dialog does not ask about an existing file either; what happens to the chosen file is
    // left to the caller.
    finestra.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filtri = filtriQt(dialogo.filtro);
    finestra.setNameFilters(filtri);
    // indiceFiltro is 1-based; an index outside the list leaves Qt's own selection.
    if (dialogo.indiceFiltro >= 1 && dialogo.indiceFiltro <= filtri.size())
        finestra.selectNameFilter(filtri[dialogo.indiceFiltro - 1]);
    QString suffisso = dialogo.estensione;
    // QFileDialog wants the suffix without its dot: ".txt" becomes "txt", which Qt adds to a typed
    // name that has none.
    if (suffisso.startsWith(u'.'))
        suffisso.remove(0, 1);
    finestra.setDefaultSuffix(suffisso);
    if (!dialogo.percorso.isEmpty())
        finestra.selectFile(dialogo.percorso);
    // A cancelled dialog, or one accepted with nothing selected, leaves dialogo unchanged.
    if (finestra.exec() != QDialog::Accepted || finestra.selectedFiles().isEmpty())
        return std::nullopt;
    dialogo.percorso = finestra.selectedFiles().constFirst();
    // The index goes back to 1-based. A filter not found in the list gives 0, which the range
    // check above skips on the next showing.
    dialogo.indiceFiltro = static_cast<int>(filtri.indexOf(finestra.selectedNameFilter())) + 1;
    return dialogo.percorso;
}

} // namespace

Risposta DialoghiQt::domanda(QWidget *proprietario, const QString &testo)
{
    // DialoghiQt is no QObject, so tr() is not at hand; the caption is translated with the class's
    // name as context. Critical is the stop icon.
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("puntilinea::DialoghiQt", "Attenzione"), testo,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, proprietario);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Risposta::Si;
    case QMessageBox::No:
        return Risposta::No;
    // Cancel, and any other result the box could return, becomes Annulla.
    default:
        return Risposta::Annulla;
    }
}

void DialoghiQt::riepilogo(const QString &testo)
{
    // The active window, possibly none, owns the box; application modality blocks every window,
    // not just the owner.
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::translate("puntilinea::DialoghiQt", "Dettagli"), testo, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void DialoghiQt::errore(const QString &testo)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), testo, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void DialoghiQt::avviso(const QString &testo)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("puntilinea::DialoghiQt", "Attenzione"), testo, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::optional<QString> DialoghiQt::salva(QWidget *proprietario, DialogoFile &dialogo)
{
    return mostraDialogoFile(proprietario, dialogo, QFileDialog::AcceptSave);
}

std::optional<QString> DialoghiQt::apri(QWidget *proprietario, DialogoFile &dialogo)
{
    return mostraDialogoFile(proprietario, dialogo, QFileDialog::AcceptOpen);
}

std::optional<puntilinea::ImpostazioniSuono> DialoghiQt::impostazioniSuono(QWidget *proprietario,
                                                                         const puntilinea::ImpostazioniSuono &impostazioni)
{
    // The dialog clamps what it is given and valori() clamps what it returns, so both ends stay
    // within the allowed ranges.
    DialogoSuono dialogo(proprietario);
    dialogo.impostaValori(impostazioni);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.valori();
}

} // namespace puntilinea
