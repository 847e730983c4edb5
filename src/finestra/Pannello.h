// One of the two panes: an editor that holds any Unicode text, a whole book of it, one
// line of Morse included. Files are written from testo(); the engine reads byte(), the
// same text in Windows-1252.
#pragma once

#include "editore/Editore.h"
#include "piattaforma/Recupero.h"

#include <QString>

#include <string>
#include <string_view>

namespace puntilinea {

class Pannello : public Editore {
    Q_OBJECT

public:
    explicit Pannello(QWidget *parent = nullptr);

    // The whole text, lines joined by CR LF.
    QString testo() const;
    // Replaces the whole text; CR LF, a lone CR and a lone LF each end a line. An equal
    // text is no change and fires nothing. A different text larger than the capacity is
    // refused, the pane unchanged: false.
    bool impostaTesto(const QString &testo);

    // The text as it is now, lines ending in '\n', for the recovery copy's writer to read
    // run by run on its own thread while the pane goes on being edited. Taking it costs
    // the number of pieces the text is in, not its length.
    recupero::Fonte istantanea() const;

    // The text as the engine reads it: Windows-1252, one byte per character, lines joined
    // by CR LF. A character the code page cannot hold is a '?', which the engine takes
    // for a separator like any other sign that is neither letter nor digit.
    std::string byte() const;
    // Replaces the whole text with Windows-1252 bytes, as impostaTesto() does.
    bool impostaByte(std::string_view byte);

    bool vuoto() const { return lunghezza() == 0; }
    // The size the capacity counts: UTF-16 code units, every line break two. For a text
    // Windows-1252 can hold it is the size of byte().
    std::size_t dimensione() const;
    // The largest dimensione() a pane takes, however the text arrives. The pane lays out
    // only the lines in view, so size costs memory, not speed: a 256 MiB text takes about
    // half a gigabyte as the pane holds it, and its Morse, four times longer, is past
    // what any machine the program runs on would hold comfortably.
    static constexpr std::size_t capacitaPredefinita = std::size_t{256} << 20;
    std::size_t capacita() const { return m_capacita; }
    // Filling a pane to its real capacity takes seconds under the sanitizers; tests of
    // what a full pane does use a smaller one.
    void impostaCapacita(std::size_t capacita) { m_capacita = capacita; }

    // The first local file a drag carries, or "" when it carries none (text, or links
    // to elsewhere): a file dropped on a pane is opened, not typed in as its address.
    static QString fileIn(const QMimeData *dati);

signals:
    // A local file was dropped on the pane.
    void fileTrascinato(const QString &percorso);

protected:
    bool adattaInserimento(QString &testo) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Replaces the whole text with `linee`, whose lines end in '\n'.
    bool impostaLinee(const QString &linee);

    std::size_t m_capacita = capacitaPredefinita;
};

} // namespace puntilinea
