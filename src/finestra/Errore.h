// An error that ends the running command where it happens; the window's command runner
// shows its text in the error box and the program goes on.
#pragma once

#include <QString>

#include <utility>

namespace puntilinea {

class ErroreComando {
public:
    explicit ErroreComando(QString testo) : m_testo(std::move(testo)) {}
    const QString &testo() const { return m_testo; }

    // The failures of files and panes, each told in one text wherever it happens: a
    // pane's save, the WAV export and an open say the same of the same fault.
    static ErroreComando fileNonAperto(const QString &percorso)
    {
        return ErroreComando(QStringLiteral("Cannot open file ") + percorso);
    }
    static ErroreComando letturaInterrotta() { return ErroreComando(QStringLiteral("Stream read error")); }
    static ErroreComando fileNonCreato(const QString &percorso)
    {
        return ErroreComando(QStringLiteral("Cannot create file ") + percorso);
    }
    static ErroreComando scritturaInterrotta() { return ErroreComando(QStringLiteral("Stream write error")); }
    static ErroreComando oltreLaCapacita() { return ErroreComando(QStringLiteral("Text exceeds memo capacity")); }

private:
    QString m_testo;
};

} // namespace puntilinea
