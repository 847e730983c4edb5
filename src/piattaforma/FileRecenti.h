// The files last opened or saved, newest first, kept between runs in the program's
// settings.
#pragma once

#include <QString>
#include <QStringList>

namespace puntilinea {

class FileRecenti {
public:
    static constexpr int massimo = 8;

    QStringList elenco() const;
    // Puts `percorso` first, dropping its older place and whatever falls past the eighth.
    void aggiungi(const QString &percorso);
    void togli(const QString &percorso);

private:
    void salva(const QStringList &elenco);
};

} // namespace puntilinea
