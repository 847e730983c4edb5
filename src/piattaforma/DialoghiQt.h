// The real boxes and file dialogs, built from Qt's standard ones.
#pragma once

#include "piattaforma/Dialoghi.h"

class QCoreApplication;

namespace puntilinea {

class DialoghiQt final : public Dialoghi {
public:
    Risposta domanda(QWidget *proprietario, const QString &testo) override;
    void riepilogo(const QString &testo) override;
    void errore(const QString &testo) override;
    void avviso(const QString &testo) override;
    std::optional<QString> salva(QWidget *proprietario, DialogoFile &dialogo) override;
    std::optional<QString> apri(QWidget *proprietario, DialogoFile &dialogo) override;
    std::optional<puntilinea::ImpostazioniSuono> impostazioniSuono(
        QWidget *proprietario, const puntilinea::ImpostazioniSuono &impostazioni) override;
};

// Loads Qt's Italian texts, so that its buttons and file dialogs speak Italian like the
// rest of the window whatever the system's language. False when they are not installed.
bool caricaTraduzioniQt(QCoreApplication &applicazione);

} // namespace puntilinea
