// An error that ends the running command where it happens; the window's command runner
// shows its text in the error box and the program goes on.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstring>
#include <utility>

namespace puntilinea {

class ErroreComando {
    Q_DECLARE_TR_FUNCTIONS(puntilinea::ErroreComando)

public:
    explicit ErroreComando(QString testo) : m_testo(std::move(testo)) {}
    const QString &testo() const { return m_testo; }
    // What the system gave as the reason, with the file it was about; shown on a line of
    // its own below the text, which stays as it is.
    const QString &causa() const { return m_causa; }
    ErroreComando &&perche(const QString &percorso, int errore) &&
    {
        if (errore != 0)
            m_causa = percorso + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errore));
        return std::move(*this);
    }

    // The failures of files and panes, each told in one text wherever it happens: a
    // pane's save, the WAV export and an open say the same of the same fault.
    static ErroreComando fileNonAperto(const QString &percorso)
    {
        return ErroreComando(tr("Cannot open file %1").arg(percorso));
    }
    static ErroreComando letturaInterrotta() { return ErroreComando(tr("Stream read error")); }
    static ErroreComando fileNonCreato(const QString &percorso)
    {
        return ErroreComando(tr("Cannot create file %1").arg(percorso));
    }
    static ErroreComando scritturaInterrotta() { return ErroreComando(tr("Stream write error")); }
    // Ends the command without a box: the person chose to stop it.
    static ErroreComando annullato() { return ErroreComando(QString()); }
    static ErroreComando oltreLaCapacita() { return ErroreComando(tr("Text exceeds memo capacity")); }

private:
    QString m_testo;
    QString m_causa;
};

} // namespace puntilinea
