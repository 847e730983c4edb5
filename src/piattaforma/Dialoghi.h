// Everything the program asks a person or tells them in a box goes through this one
// interface: the window's commands stay testable without a screen, and the boxes keep
// one look. DialoghiQt shows the real thing; tests script the answers.
#pragma once

#include "engine/Suono.h"

#include <QString>

#include <optional>

class QWidget;

namespace puntilinea {

enum class Risposta { Nessuna, Si, No, Annulla };

// The remembered settings of one file dialog: what it shows, and what it keeps between
// showings (the path last chosen, the filter last used).
struct DialogoFile {
    QString titolo;            // empty: the platform's own title
    QString filtro;            // "Description|*.ext|Description|*.ext"
    QString estensione;        // added to a name typed without one, e.g. ".txt"
    QString percorso;          // the path last chosen
    int indiceFiltro = 1;      // 1-based: the filter pair selected
};

class Dialoghi {
public:
    virtual ~Dialoghi() = default;

    // "Attenzione", Yes/No/Cancel, stop icon, Yes the default; Esc and the close box
    // give Cancel.
    virtual Risposta domanda(QWidget *proprietario, const QString &testo) = 0;
    // The translation summary: "Dettagli", OK only, no icon, application-modal.
    virtual void riepilogo(const QString &testo) = 0;
    // An error that ended a command: the application title as caption, stop icon, OK.
    virtual void errore(const QString &testo) = 0;
    // What a command that went ahead could not do as asked: "Attenzione", warning icon,
    // OK only, application-modal.
    virtual void avviso(const QString &testo) = 0;
    // File dialogs; nothing when cancelled. They update `dialogo` with the choice.
    virtual std::optional<QString> salva(QWidget *proprietario, DialogoFile &dialogo) = 0;
    virtual std::optional<QString> apri(QWidget *proprietario, DialogoFile &dialogo) = 0;
    // "Impostazioni suono", showing `impostazioni`; nothing when cancelled.
    virtual std::optional<puntilinea::ImpostazioniSuono> impostazioniSuono(
        QWidget *proprietario, const puntilinea::ImpostazioniSuono &impostazioni) = 0;
};

} // namespace puntilinea
