// The main window as the window tests meet it: built on the scripted dialogs, the
// stand-in sound card and the stand-in microphone, and shown, its controls and message line at hand, and the checks
// every such test ends with.
#pragma once

#include "AudioCopione.h"
#include "DialoghiCopione.h"
#include "IngressoCopione.h"
#include "finestra/Main.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A base for a QTest class: its init() calls apriFinestra(), its cleanup() chiudiFinestra().
class ProvaFinestra : public QObject {
protected:
    void apriFinestra()
    {
        // Settings (the recent files, the sound) in a folder of the test's own, fresh for each test.
        m_impostazioni = std::make_unique<QTemporaryDir>();
        QVERIFY(m_impostazioni->isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_impostazioni->path());
        // Recovery copies there too, never among the user's own.
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_impostazioni->filePath(QStringLiteral("stato"))));
        m_dialoghi = std::make_unique<puntilinea::DialoghiCopione>();
        m_audio = std::make_unique<puntilinea::AudioCopione>();
        m_ingresso = std::make_unique<puntilinea::IngressoCopione>();
        m_finestra = std::make_unique<TFormMain>(*m_dialoghi, *m_audio, *m_ingresso);
        m_finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_finestra.get()));
    }

    // Every question the test caused was scripted, and every scripted answer was used.
    void chiudiFinestra()
    {
        QVERIFY2(!m_dialoghi->sorpreso, qPrintable(m_dialoghi->registro.join(u'\n')));
        QVERIFY(m_dialoghi->risposte.empty());
        QVERIFY(m_dialoghi->fileScelti.empty());
        QVERIFY(m_dialoghi->suoniScelti.empty());
        m_finestra.reset();
        m_ingresso.reset();
        m_audio.reset();
        m_dialoghi.reset();
        m_impostazioni.reset();
    }

    QWidget *controllo(const char *nome) const
    {
        auto *w = m_finestra->findChild<QWidget *>(QLatin1String(nome));
        if (!w)
            qFatal("no control %s", nome);
        return w;
    }

    QString messaggio() const { return m_finestra->StatusBar1->testoPannello(0); }

    std::unique_ptr<QTemporaryDir> m_impostazioni;
    std::unique_ptr<puntilinea::DialoghiCopione> m_dialoghi;
    std::unique_ptr<puntilinea::AudioCopione> m_audio;
    std::unique_ptr<puntilinea::IngressoCopione> m_ingresso;
    std::unique_ptr<TFormMain> m_finestra;
};
