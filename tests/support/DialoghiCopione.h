// Scripted stand-in for the dialog layer: answers from a script and records every box
// and dialog it was asked to show, in order.
#pragma once

#include "piattaforma/Dialoghi.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <deque>
#include <functional>
#include <optional>

namespace puntilinea {

class DialoghiCopione final : public Dialoghi {
public:
    // Answers, consumed in order.
    std::deque<Risposta> risposte;
    // Appends answers written as letters: "SNA" is Yes, No, Cancel.
    void rispondi(QStringView sigle)
    {
        for (const QChar c : sigle) {
            Q_ASSERT(c == u'S' || c == u'N' || c == u'A');
            risposte.push_back(c == u'S' ? Risposta::Si : c == u'N' ? Risposta::No : Risposta::Annulla);
        }
    }

    std::deque<std::optional<QString>> fileScelti; // save and open dialogs alike
    std::deque<int> filtriScelti; // the filter pair in use when a file is chosen, if given
    // Answers of the sound settings dialog; nothing: cancelled.
    std::deque<std::optional<puntilinea::ImpostazioniSuono>> suoniScelti;
    // The settings the sound dialog was shown with, each time.
    std::deque<puntilinea::ImpostazioniSuono> suoniMostrati;

    // What was shown, each entry tagged: "domanda: ...", "riepilogo: ...",
    // "errore: ...", "avviso: ...", "salva: <title>", "apri: <filter>", "impostazioni suono".
    QStringList registro;
    // The dialog settings as they were when each file dialog was shown.
    std::deque<DialogoFile> dialoghiMostrati;
    // Run while the summary box, or a file dialog, would be up.
    std::function<void()> duranteRiepilogo;
    std::function<void()> duranteDialogoFile;
    // Set when the program asked something the script had no answer for.
    bool sorpreso = false;

    Risposta domanda(QWidget *, const QString &testo) override
    {
        registro << QStringLiteral("domanda: ") + testo;
        if (risposte.empty()) {
            sorpreso = true;
            return Risposta::Annulla;
        }
        const Risposta r = risposte.front();
        risposte.pop_front();
        return r;
    }

    void riepilogo(const QString &testo) override
    {
        registro << QStringLiteral("riepilogo: ") + testo;
        if (duranteRiepilogo)
            duranteRiepilogo();
    }

    void errore(const QString &testo) override { registro << QStringLiteral("errore: ") + testo; }
    void avviso(const QString &testo) override { registro << QStringLiteral("avviso: ") + testo; }

    std::optional<QString> salva(QWidget *, DialogoFile &dialogo) override
    {
        registro << QStringLiteral("salva: ") + dialogo.titolo;
        return scegli(dialogo);
    }

    std::optional<QString> apri(QWidget *, DialogoFile &dialogo) override
    {
        registro << QStringLiteral("apri: ") + dialogo.filtro;
        return scegli(dialogo);
    }

    std::optional<puntilinea::ImpostazioniSuono> impostazioniSuono(QWidget *,
                                                                   const puntilinea::ImpostazioniSuono &impostazioni) override
    {
        registro << QStringLiteral("impostazioni suono");
        suoniMostrati.push_back(impostazioni);
        if (suoniScelti.empty()) {
            sorpreso = true;
            return std::nullopt;
        }
        std::optional<puntilinea::ImpostazioniSuono> scelte = suoniScelti.front();
        suoniScelti.pop_front();
        return scelte;
    }

private:
    std::optional<QString> scegli(DialogoFile &dialogo)
    {
        dialoghiMostrati.push_back(dialogo);
        if (duranteDialogoFile)
            duranteDialogoFile();
        if (fileScelti.empty()) {
            sorpreso = true;
            return std::nullopt;
        }
        std::optional<QString> scelto = fileScelti.front();
        fileScelti.pop_front();
        if (scelto) {
            dialogo.percorso = *scelto;
            if (!filtriScelti.empty()) {
                dialogo.indiceFiltro = filtriScelti.front();
                filtriScelti.pop_front();
            }
        }
        return scelto;
    }
};

} // namespace puntilinea
