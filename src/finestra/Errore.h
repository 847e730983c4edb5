// An error that ends the running command where it happens; the window's command runner
// shows its text in the error box and the program goes on.
#pragma once

#include <QString>

class ErroreComando {
public:
    explicit ErroreComando(QString testo) : m_testo(std::move(testo)) {}
    const QString &testo() const { return m_testo; }

private:
    QString m_testo;
};
