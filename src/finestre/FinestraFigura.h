// A fixed window showing one picture at its own size: the base of the info window, the
// about box and the Morse chart window.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QString>

class QLabel;

namespace puntilinea {

class FinestraFigura : public QDialog
{
    Q_OBJECT

public:
    // What sets one picture window apart from another.
    struct Aspetto {
        QString nome;        // objectName, also the window's name in the program
        QString titolo;      // caption
        QString figura;      // resource path of the picture
        QString descrizione; // accessible name of the picture
        Qt::WindowFlags bordo;
    };

    // `principale` is the main window: the about box centres on it, and until a window
    // has been shown once its frame is the best guess for this window's frame.
    FinestraFigura(const Aspetto &aspetto, QWidget *principale);

    // The picture control `Sfondo`, the window's only child.
    QLabel *sfondo() const { return m_sfondo; }

    // Runs FormShow on every change from hidden to shown, before the window appears.
    void setVisible(bool visible) override;

protected:
    // Sizes and places the window; see setVisible.
    virtual void FormShow() = 0;

    // Gives the window this outer rectangle, frame and title bar included.
    void impostaRiquadroEsterno(const QRect &esterno);

    // The whole primary screen, not only its work area.
    static QRect schermo();

    QWidget *principale() const { return m_principale; }

    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    QMargins corniceStimata() const;
    void verificaCornice();

    QLabel *m_sfondo;
    QPointer<QWidget> m_principale;
    QRect m_esterno;             // the outer rectangle the last showing asked for
    QMargins m_cornice;          // the frame the client size was computed with
    QMargins m_corniceNota;      // this window's own frame, once seen
    bool m_daVerificare = false; // the frame was a guess, not yet compared with the real one
};

// A picture window kept 50 pixels from one corner of the screen, its own size on every
// showing and not kept on the screen: the info window and the Morse chart differ only in
// their size and corner.
class FinestraAngolo : public FinestraFigura
{
    Q_OBJECT

public:
    struct Posto {
        QSize dimensioni; // outer size
        Qt::Corner angolo;
    };

    static QRect riquadro(const QRect &schermo, const Posto &posto);

protected:
    FinestraAngolo(const Aspetto &aspetto, const Posto &posto, QWidget *principale);
    void FormShow() override;

private:
    Posto m_posto;
};

} // namespace puntilinea
