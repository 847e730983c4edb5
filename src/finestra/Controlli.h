// The controls the main window needs that Qt has no direct counterpart for: a status
// bar of fixed panels, a progress bar the engine steps, and a bare splitter handle.
#pragma once

#include "engine/Progresso.h"

#include <QProgressBar>
#include <QString>
#include <QWidget>

#include <array>

namespace puntilinea {

// A status bar of two sunken panels side by side; panel 0 holds the message line.
class BarraStato : public QWidget {
    Q_OBJECT

public:
    explicit BarraStato(QWidget *parent = nullptr);

    int larghezzaPannello(int indice) const { return m_larghezze.at(indice); }
    void impostaLarghezzaPannello(int indice, int larghezza);
    QString testoPannello(int indice) const { return m_testi.at(indice); }
    void impostaTestoPannello(int indice, const QString &testo);
    // The message line: panel 0.
    void impostaMessaggio(const QString &testo) { impostaTestoPannello(0, testo); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<int, 2> m_larghezze{};
    std::array<QString, 2> m_testi;
};

// The progress bar, and the progress position the engine steps: a value set above the
// maximum shows a full bar and reads back as the maximum.
class BarraProgresso : public QProgressBar, public puntilinea::Progresso {
    Q_OBJECT

public:
    explicit BarraProgresso(QWidget *parent = nullptr);

    int posizione() const override { return value(); }
    void impostaPosizione(int valore) override;
};

// A vertical handle that changes the width of the control on its left when dragged,
// the way a left-aligned splitter does.
class Divisore : public QWidget {
    Q_OBJECT

public:
    explicit Divisore(QWidget *parent = nullptr);

signals:
    // The handle was dragged by `spostamento` pixels (negative: to the left).
    void trascinato(int spostamento);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int m_origine = 0;
};

} // namespace puntilinea
