// One of the two panes: a plain-text editor that holds any Unicode text. Files are
// written from testo(); the engine reads byte(), the same text in Windows-1252.
#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <string>
#include <string_view>

class Pannello : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit Pannello(QWidget *parent = nullptr);

    // The whole text, lines joined by CR LF.
    QString testo() const;
    // Replaces the whole text; CR LF, a lone CR and a lone LF each end a line. An equal
    // text is no change and fires nothing. A different text larger than the capacity is
    // refused with an ErroreComando, the pane unchanged.
    void impostaTesto(const QString &testo);

    // The text as the engine reads it: Windows-1252, one byte per character, lines joined
    // by CR LF. A character the code page cannot hold is a '?', which the engine takes
    // for a separator like any other sign that is neither letter nor digit.
    std::string byte() const;
    // Replaces the whole text with Windows-1252 bytes, as impostaTesto() does.
    void impostaByte(std::string_view byte);

    bool vuoto() const;
    // The size the capacity counts: UTF-16 code units, every line break two. For a text
    // Windows-1252 can hold it is the size of byte(). Found without building either.
    std::size_t dimensione() const;
    // The largest dimensione() a pane takes, however the text arrives. Qt lays a
    // paragraph out whole, and Morse comes as one paragraph: at this size showing it
    // takes seconds and so does every keystroke in it, so beyond it the program would
    // stop being usable.
    static constexpr std::size_t capacita = 8 * 1024 * 1024;

    // The first local file a drag carries, or "" when it carries none (text, or links
    // to elsewhere): a file dropped on a pane is opened, not typed in as its address.
    static QString fileIn(const QMimeData *dati);

signals:
    // The text changed, by an edit or by impostaTesto() with a different text.
    void cambiato();
    // A local file was dropped on the pane.
    void fileTrascinato(const QString &percorso);

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Whether `aggiunti` more units fit; beeps when they do not.
    bool entra(std::size_t aggiunti) const;

    bool m_impostando = false;
};
