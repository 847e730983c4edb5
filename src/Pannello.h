// One of the two panes: a plain-text editor whose content is, at every moment, exactly
// what a translation reads and a save writes (Windows-1252, lines joined by CR LF).
#pragma once

#include <QPlainTextEdit>

#include <string>
#include <string_view>
#include <utility>

class Pannello : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit Pannello(QWidget *parent = nullptr);

    // The whole text as Windows-1252 bytes, lines joined by CR LF.
    std::string testo() const;
    // The largest text, in bytes, a pane takes, however it arrives. Qt lays a paragraph
    // out whole, and Morse comes as one paragraph: at this size showing it takes seconds
    // and so does every keystroke in it, so beyond it the program would stop being usable.
    static constexpr std::size_t capacita = 8 * 1024 * 1024;

    // Replaces the whole text; an equal text is no change and fires nothing. A different
    // text larger than the capacity is refused with an ErroreComando, the pane unchanged.
    void impostaTesto(std::string_view byte);
    bool vuoto() const;
    // The size of testo(), without building it.
    std::size_t dimensione() const;

    // Marks the characters [inizio, fine) as the part being heard and scrolls them into
    // view, leaving the cursor and the selection alone; inizio == fine clears the mark.
    void evidenzia(int inizio, int fine);
    // The part marked, or an empty range.
    std::pair<int, int> evidenziato() const { return m_evidenziato; }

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
    // Whether `aggiunti` more bytes fit; beeps when they do not.
    bool entra(std::size_t aggiunti) const;
    void rendiRappresentabile(int posizione, int rimossi, int aggiunti);

    bool m_impostando = false;
    std::pair<int, int> m_evidenziato{0, 0};
};
