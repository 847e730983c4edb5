// The GUI benchmarks print tables; Qt's own messages would break them up.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdio>

// Lets through only Qt's critical and fatal messages, onto standard error.
inline void tieniSoloErrori()
{
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext &, const QString &testo) {
        if (tipo != QtDebugMsg && tipo != QtInfoMsg && tipo != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(testo));
    });
}
