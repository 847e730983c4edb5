<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it_IT">
<context>
    <name>Avvio</name>
    <message>
        <source>Traduce tra testo e codice Morse.</source>
        <translation>Translates between plain text and Morse code.</translation>
    </message>
    <message>
        <source>Mostra questo aiuto ed esce.</source>
        <translation>Shows this help and exits.</translation>
    </message>
    <message>
        <source>Mostra la versione ed esce.</source>
        <translation>Shows the version and exits.</translation>
    </message>
    <message>
        <source>Un file .txt o .mrs da aprire.</source>
        <translation>A .txt or .mrs file to open.</translation>
    </message>
    <message>
        <source>opzione sconosciuta &apos;%1&apos;.</source>
        <translation>unknown option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Prova &apos;puntilinea --help&apos;.</source>
        <translation>Try &apos;puntilinea --help&apos;.</translation>
    </message>
    <message>
        <source>Uso:</source>
        <translation>Usage:</translation>
    </message>
    <message>
        <source>[opzioni]</source>
        <translation>[options]</translation>
    </message>
    <message>
        <source>Opzioni:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Argomenti:</source>
        <translation>Arguments:</translation>
    </message>
    <message>
        <source>si può aprire un solo file.</source>
        <translation>only one file can be opened.</translation>
    </message>
    <message>
        <source>serve una sessione grafica (nessun display disponibile).</source>
        <translation>a graphical session is needed (no display available).</translation>
    </message>
</context>
<context>
    <name>TCodiceForm</name>
    <message>
        <source>Morse Code</source>
        <translation>Morse Code</translation>
    </message>
    <message>
        <source>Tabella del codice Morse</source>
        <translation>Morse code chart</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>Puntilinea 2.0</source>
        <translation>Puntilinea 2.0</translation>
    </message>
    <message>
        <source>Informazioni su Puntilinea 2.1</source>
        <translation>About Puntilinea 2.1</translation>
    </message>
    <message>
        <source>Premi un tasto per continuare.</source>
        <translation>Press a key to continue.</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Apri</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Salva</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Salva &amp;come...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>Salva &amp;Testo</source>
        <translation>Save &amp;Text</translation>
    </message>
    <message>
        <source>Salva &amp;Morse</source>
        <translation>Save &amp;Morse</translation>
    </message>
    <message>
        <source>Salva T&amp;utto</source>
        <translation>Save &amp;All</translation>
    </message>
    <message>
        <source>&amp;Chiudi</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>File &amp;recenti</source>
        <translation>&amp;Recent Files</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Traduci in &amp;Morse</source>
        <translation>Translate into &amp;Morse</translation>
    </message>
    <message>
        <source>Traduci in &amp;Testo</source>
        <translation>Translate into &amp;Text</translation>
    </message>
    <message>
        <source>&amp;Visualizza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Tool&amp;Bar</source>
        <translation>Tool&amp;bar</translation>
    </message>
    <message>
        <source>Solo &amp;Testo</source>
        <translation>&amp;Text Only</translation>
    </message>
    <message>
        <source>Solo &amp;Morse</source>
        <translation>&amp;Morse Only</translation>
    </message>
    <message>
        <source>Testo &amp;e Morse</source>
        <translation>Text &amp;and Morse</translation>
    </message>
    <message>
        <source>&amp;Suono</source>
        <translation>&amp;Sound</translation>
    </message>
    <message>
        <source>&amp;Ascolta Morse</source>
        <translation>&amp;Play Morse</translation>
    </message>
    <message>
        <source>&amp;Ferma</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>&amp;Esporta WAV...</source>
        <translation>&amp;Export WAV...</translation>
    </message>
    <message>
        <source>&amp;Impostazioni suono...</source>
        <translation>Sound &amp;Settings...</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>&amp;Codice Morse</source>
        <translation>&amp;Morse Code</translation>
    </message>
    <message>
        <source>&amp;About Puntilinea 2.1</source>
        <translation>&amp;About Puntilinea 2.1</translation>
    </message>
    <message>
        <source>Nessun file recente</source>
        <translation>No recent files</translation>
    </message>
    <message>
        <source>Ascolta Morse</source>
        <translation>Play Morse</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Ferma</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Apri</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Salva</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Traduci in Morse...</source>
        <translation>Translate into Morse...</translation>
    </message>
    <message>
        <source>Traduci in Testo...</source>
        <translation>Translate into Text...</translation>
    </message>
    <message>
        <source>Cancella tutto</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Vespo Info...</source>
        <translation>Vespo Info...</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Morse</source>
        <translation>Morse</translation>
    </message>
    <message>
        <source>Dimensioni dei caratteri</source>
        <translation>Font sizes</translation>
    </message>
    <message>
        <source>Font Testo</source>
        <translation>Text Font</translation>
    </message>
    <message>
        <source>Dimensioni Carattere Testo</source>
        <translation>Text Font Size</translation>
    </message>
    <message>
        <source>Font Morse</source>
        <translation>Morse Font</translation>
    </message>
    <message>
        <source>Dimensioni Carattere Morse</source>
        <translation>Morse Font Size</translation>
    </message>
    <message>
        <source>Avanzamento</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Il file delle impostazioni %1 non è un file regolare: in questa sessione le impostazioni non vengono lette né salvate.</source>
        <translation>The settings file %1 is not a regular file: in this session the settings are neither read nor saved.</translation>
    </message>
    <message>
        <source>Traduzione &amp;automatica</source>
        <translation>&amp;Automatic Translation</translation>
    </message>
    <message>
        <source>&amp;Trascrivi audio...</source>
        <translation>&amp;Transcribe Audio...</translation>
    </message>
    <message>
        <source>Ascolta il &amp;microfono</source>
        <translation>Listen to the &amp;Microphone</translation>
    </message>
    <message>
        <source>Ascolta il microfono</source>
        <translation>Listen to the microphone</translation>
    </message>
</context>
<context>
    <name>TFormVespo</name>
    <message>
        <source>Info...</source>
        <translation>Info...</translation>
    </message>
    <message>
        <source>Note sull&apos;uso di Puntilinea</source>
        <translation>Notes on using Puntilinea</translation>
    </message>
</context>
<context>
    <name>puntilinea::Ascolto</name>
    <message>
        <source>Non c&apos;è Morse da ascoltare.</source>
        <translation>There is no Morse to play.</translation>
    </message>
    <message>
        <source>Esporta il Morse come WAV</source>
        <translation>Export the Morse as WAV</translation>
    </message>
    <message>
        <source>File WAV|*.wav</source>
        <translation>WAV files|*.wav</translation>
    </message>
    <message>
        <source>Ascolto del Morse in corso...</source>
        <translation>Playing the Morse...</translation>
    </message>
    <message>
        <source>Ascolto del Morse terminato</source>
        <translation>Morse playback finished</translation>
    </message>
    <message>
        <source>Ascolto del Morse interrotto</source>
        <translation>Morse playback stopped</translation>
    </message>
    <message>
        <source>Il suono sarebbe troppo lungo per un file WAV, che non può superare i 4 GB: alza la velocità o esporta un Morse più breve</source>
        <translation>The sound would be too long for a WAV file, which cannot exceed 4 GB: raise the speed or export a shorter Morse</translation>
    </message>
    <message>
        <source>Il file WAV esiste già, sostituirlo?</source>
        <translation>The WAV file already exists. Replace it?</translation>
    </message>
    <message>
        <source>Esportazione di %1 in corso.</source>
        <translation>Exporting %1.</translation>
    </message>
    <message>
        <source>Esportazione di %1 eseguita.</source>
        <translation>%1 exported.</translation>
    </message>
    <message>
        <source>Esportazione di %1 non riuscita.</source>
        <translation>Exporting %1 failed.</translation>
    </message>
    <message>
        <source>Impossibile esportare in %1: non è un file regolare, e non viene sostituito.</source>
        <translation>Cannot export to %1: it is not a regular file, and it is not replaced.</translation>
    </message>
</context>
<context>
    <name>puntilinea::BarraStato</name>
    <message>
        <source>Riga dei messaggi</source>
        <translation>Message line</translation>
    </message>
</context>
<context>
    <name>puntilinea::DialoghiQt</name>
    <message>
        <source>Attenzione</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Dettagli</source>
        <translation>Details</translation>
    </message>
</context>
<context>
    <name>puntilinea::DialogoSuono</name>
    <message>
        <source>Impostazioni suono</source>
        <translation>Sound Settings</translation>
    </message>
    <message>
        <source>&amp;Velocità dei caratteri:</source>
        <translation>&amp;Character speed:</translation>
    </message>
    <message>
        <source>Velocità dei caratteri</source>
        <translation>Character speed</translation>
    </message>
    <message>
        <source>Velocità &amp;complessiva:</source>
        <translation>&amp;Overall speed:</translation>
    </message>
    <message>
        <source>Velocità complessiva</source>
        <translation>Overall speed</translation>
    </message>
    <message>
        <source>&amp;Tono:</source>
        <translation>&amp;Tone:</translation>
    </message>
    <message>
        <source>Tono</source>
        <translation>Tone</translation>
    </message>
    <message>
        <source>V&amp;olume:</source>
        <translation>&amp;Volume:</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Più bassa della velocità dei caratteri, allunga le pause tra lettere e parole (spaziatura Farnsworth)</source>
        <translation>Lower than the character speed, it lengthens the gaps between letters and words (Farnsworth spacing)</translation>
    </message>
    <message>
        <source>WPM: parole al minuto.</source>
        <translation>WPM: words per minute.</translation>
    </message>
</context>
<context>
    <name>puntilinea::Documenti</name>
    <message>
        <source>Salva il Testo come</source>
        <translation>Save the Text As</translation>
    </message>
    <message>
        <source>File di Testo|*.txt</source>
        <translation>Text files|*.txt</translation>
    </message>
    <message>
        <source>il testo</source>
        <translation>the text</translation>
    </message>
    <message>
        <source>Salva il testo Morse come</source>
        <translation>Save the Morse Text As</translation>
    </message>
    <message>
        <source>File morse|*.mrs</source>
        <translation>Morse files|*.mrs</translation>
    </message>
    <message>
        <source>il testo Morse</source>
        <translation>the Morse text</translation>
    </message>
    <message>
        <source>File di testo|*.txt|File Morse|*.mrs</source>
        <translation>Text files|*.txt|Morse files|*.mrs</translation>
    </message>
    <message>
        <source>File già esistente, sostituire?</source>
        <translation>The file already exists. Replace it?</translation>
    </message>
    <message>
        <source>Salvataggio di %1 eseguito (UTF-8).</source>
        <translation>%1 saved (UTF-8).</translation>
    </message>
    <message>
        <source>Salvataggio di %1 eseguito.</source>
        <translation>%1 saved.</translation>
    </message>
    <message>
        <source>le modifiche a %1</source>
        <translation>the changes to %1</translation>
    </message>
    <message>
        <source>Salvare %1%2</source>
        <translation>Save %1%2</translation>
    </message>
    <message>
        <source> prima di aprire?</source>
        <translation> before opening?</translation>
    </message>
    <message>
        <source>Impossibile aprire %1: si possono aprire solo file .txt e .mrs.</source>
        <translation>Cannot open %1: only .txt and .mrs files can be opened.</translation>
    </message>
    <message>
        <source>Caricamento di %1 in corso.</source>
        <translation>Loading %1.</translation>
    </message>
    <message>
        <source>Caricamento di %1 eseguito.</source>
        <translation>%1 loaded.</translation>
    </message>
    <message>
        <source>1 carattere</source>
        <translation>1 character</translation>
    </message>
    <message>
        <source>%1 caratteri</source>
        <translation>%1 characters</translation>
    </message>
    <message>
        <source>Il file %1 contiene un byte zero: è stato caricato solo il testo che lo precede, %2. Al salvataggio verrà chiesto un nuovo nome, per non sovrascrivere il file.</source>
        <translation>The file %1 contains a zero byte: only the text before it was loaded, %2. Saving will ask for a new name, so as not to overwrite the file.</translation>
    </message>
    <message>
        <source> prima di chiudere?</source>
        <translation> before closing?</translation>
    </message>
    <message>
        <source> prima di uscire?</source>
        <translation> before quitting?</translation>
    </message>
    <message>
        <source>Il file %1 non esiste più: tolto dai file recenti.</source>
        <translation>The file %1 no longer exists: removed from the recent files.</translation>
    </message>
    <message>
        <source>Impossibile aprire %1: non è un file regolare.</source>
        <translation>Cannot open %1: it is not a regular file.</translation>
    </message>
    <message>
        <source>Una sessione precedente si è chiusa senza salvare: c&apos;è una copia di recupero di un testo non salvato. Ripristinarla nel suo pannello (senza file associato)? No la elimina, Annulla la conserva per il prossimo avvio.</source>
        <translation>An earlier session ended without saving: there is a recovery copy of an unsaved text. Restore it into its pane (with no file bound)? No deletes it, Cancel keeps it for the next start.</translation>
    </message>
    <message>
        <source>Una sessione precedente si è chiusa senza salvare: ci sono %1 copie di recupero di testi non salvati. Ripristinarle nei pannelli (senza file associato)? No le elimina, Annulla le conserva per il prossimo avvio.</source>
        <translation>An earlier session ended without saving: there are %1 recovery copies of unsaved texts. Restore them into the panes (with no file bound)? No deletes them, Cancel keeps them for the next start.</translation>
    </message>
    <message>
        <source>Testo ripristinato dalle copie di recupero: salvarlo per conservarlo.</source>
        <translation>Text restored from the recovery copies: save it to keep it.</translation>
    </message>
    <message>
        <source>Il file %1 è stato modificato da un altro programma dopo l&apos;ultima apertura o salvataggio. Sovrascriverlo con il testo del pannello?</source>
        <translation>The file %1 was changed by another program after it was last opened or saved. Overwrite it with the pane&apos;s text?</translation>
    </message>
    <message>
        <source>Salvataggio di %1 annullato: il file è cambiato sul disco.</source>
        <translation>Saving %1 cancelled: the file changed on disk.</translation>
    </message>
    <message>
        <source>Impossibile salvare in %1: non è un file regolare, e non viene sostituito.</source>
        <translation>Cannot save to %1: it is not a regular file, and it is not replaced.</translation>
    </message>
    <message>
        <source>Caricamento di %1 non riuscito.</source>
        <translation>Loading %1 failed.</translation>
    </message>
    <message>
        <source>Il file %1 è stato modificato da un altro programma.</source>
        <translation>The file %1 was changed by another program.</translation>
    </message>
    <message>
        <source>Il file %1 è stato spostato o eliminato da un altro programma.</source>
        <translation>The file %1 was moved or deleted by another program.</translation>
    </message>
    <message>
        <source>Una o più sessioni precedenti si sono chiuse senza salvare: ci sono %1 copie di recupero di testi non salvati, più di quante ne stiano nei due pannelli. Ripristinare le più recenti nei pannelli (senza file associato) e conservare le altre per il prossimo avvio? No le elimina tutte, Annulla le conserva tutte per il prossimo avvio.</source>
        <translation>One or more earlier sessions ended without saving: there are %1 recovery copies of unsaved texts, more than the two panes can hold. Restore the newest into the panes (with no file bound) and keep the others for the next start? No deletes them all, Cancel keeps them all for the next start.</translation>
    </message>
    <message>
        <source>Copie di recupero troppo grandi per i pannelli: restano per il prossimo avvio.</source>
        <translation>Recovery copies too large for the panes: kept for the next start.</translation>
    </message>
    <message>
        <source>Ripristinate le copie più recenti; un&apos;altra resta per il prossimo avvio.</source>
        <translation>The newest copies restored; one more is kept for the next start.</translation>
    </message>
    <message>
        <source>Ripristinate le copie più recenti; altre %1 restano per il prossimo avvio.</source>
        <translation>The newest copies restored; %1 more are kept for the next start.</translation>
    </message>
</context>
<context>
    <name>puntilinea::Editore</name>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Ripeti</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Taglia</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copia</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Incolla</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Elimina</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Seleziona tutto</source>
        <translation>Select &amp;All</translation>
    </message>
</context>
<context>
    <name>puntilinea::ErroreComando</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Stream read error</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Cannot create file %1</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Stream write error</translation>
    </message>
    <message>
        <source>Text exceeds memo capacity</source>
        <translation>Text exceeds memo capacity</translation>
    </message>
</context>
<context>
    <name>puntilinea::IngressoAudio</name>
    <message>
        <source>nessun ingresso audio</source>
        <translation>no audio input</translation>
    </message>
</context>
<context>
    <name>puntilinea::IngressoAudioQt</name>
    <message>
        <source>nessun microfono o ingresso audio disponibile</source>
        <translation>no microphone or audio input available</translation>
    </message>
</context>
<context>
    <name>puntilinea::TraduzioneAutomatica</name>
    <message>
        <source>Traduzione automatica disattivata: la traduzione non entrerebbe nel riquadro.</source>
        <translation>Automatic translation turned off: the translation would not fit in the pane.</translation>
    </message>
</context>
<context>
    <name>puntilinea::Traduzioni</name>
    <message numerus="yes">
        <source>%1 caratteri tradotti in %2.</source>
        <translation>
            <numerusform>%1 character translated into %2.</numerusform>
            <numerusform>%1 characters translated into %2.</numerusform>
        </translation>
    </message>
    <message>
        <source> prima di tradurre?</source>
        <translation> before translating?</translation>
    </message>
    <message>
        <source>Traduzione in Morse in corso...</source>
        <translation>Translating into Morse...</translation>
    </message>
    <message>
        <source>Traduzione in Morse completata</source>
        <translation>Translation into Morse complete</translation>
    </message>
    <message>
        <source> prima di tradurre dal Morse?</source>
        <translation> before translating from Morse?</translation>
    </message>
    <message>
        <source>Traduzione in Testo in corso...</source>
        <translation>Translating into text...</translation>
    </message>
    <message>
        <source>Traduzione in Testo completata</source>
        <translation>Translation into text complete</translation>
    </message>
    <message>
        <source>Traduzione in Morse non riuscita</source>
        <translation>Translating into Morse failed</translation>
    </message>
    <message>
        <source>Traduzione in Testo non riuscita</source>
        <translation>Translating into text failed</translation>
    </message>
</context>
<context>
    <name>puntilinea::Trascrizione</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2</source>
        <translation>%1 min %2</translation>
    </message>
    <message>
        <source>Trascrivi audio</source>
        <translation>Transcribe audio</translation>
    </message>
    <message>
        <source>File audio|*.wav;*.flac;*.ogg;*.oga;*.opus;*.mp3;*.aif;*.aiff;*.au|Tutti i file|*</source>
        <translation>Audio files|*.wav;*.flac;*.ogg;*.oga;*.opus;*.mp3;*.aif;*.aiff;*.au|All files|*</translation>
    </message>
    <message>
        <source>Trascrizione di %1 in corso...</source>
        <translation>Transcribing %1...</translation>
    </message>
    <message>
        <source>Trascrizione di %1 eseguita</source>
        <translation>%1 transcribed</translation>
    </message>
    <message>
        <source>Ascolto del microfono: tono %1 Hz, %2 parole al minuto.</source>
        <translation>Listening to the microphone: tone %1 Hz, %2 words per minute.</translation>
    </message>
    <message>
        <source>Impossibile ascoltare il microfono.</source>
        <translation>Cannot listen to the microphone.</translation>
    </message>
    <message>
        <source>Ascolto del microfono in corso...</source>
        <translation>Listening to the microphone...</translation>
    </message>
    <message>
        <source>nessun Morse in %1 di suono.</source>
        <translation>no Morse in %1 of sound.</translation>
    </message>
    <message>
        <source>%1 di suono, tono %2 Hz, %3 parole al minuto.</source>
        <translation>%1 of sound, tone %2 Hz, %3 words per minute.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Ascolto del microfono fermato</source>
        <translation>Listening to the microphone stopped</translation>
    </message>
    <message>
        <source>Trascrizione di %1 fermata</source>
        <translation>Transcription of %1 stopped</translation>
    </message>
    <message>
        <source>Il file %1 non è un file audio che il programma sappia leggere (formato sconosciuto, vuoto o rovinato).</source>
        <translation>The file %1 is not audio the program can read (unknown format, empty or damaged).</translation>
    </message>
    <message>
        <source>Il suono del file %1 ha %2 campioni al secondo: il programma ne ascolta da %3 a %4.</source>
        <translation>The sound of file %1 has %2 samples a second: the program hears %3 to %4.</translation>
    </message>
    <message>
        <source>Impossibile leggere il suono del file %1: %2.</source>
        <translation>Cannot read the sound of file %1: %2.</translation>
    </message>
</context>
<context>
    <name>puntilinea::UscitaAudioQt</name>
    <message>
        <source>nessuna uscita audio disponibile</source>
        <translation>no audio output available</translation>
    </message>
</context>
</TS>
