// The about box: title, version and credits, modal, closed by a click or a typed key.
#pragma once

#include "finestre/FinestraFigura.h"

class TFormAbout : public puntilinea::FinestraFigura
{
    Q_OBJECT

public:
    static constexpr QSize Dimensioni{405, 231}; // outer size on every showing

    // `principale` is the main window the box centres on.
    explicit TFormAbout(QWidget *principale);

    // Where the box goes: centred on the main window's outer rectangle, each half-size
    // truncated by itself; the first showing of a run goes to the centre of the screen
    // instead. Not kept on the screen.
    static QRect riquadro(const QRect &schermo, const QRect &principale, bool primaVolta);

protected:
    void FormShow() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void SfondoClick();
    void FormKeyPress(QChar &key);

    bool m_primaVolta = true;
    QPointer<QWidget> m_attivaPrima; // the window to give the focus back to
};
