// A WAV file as the program writes it (16-bit mono PCM, the plain 44-byte header), read
// back for tests with every field of its header checked.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <vector>

struct WavLetto {
    QString errore; // what of the header is wrong; empty: nothing
    int campionamento = 0;
    std::vector<std::int16_t> campioni;
};

inline WavLetto leggiWav(QByteArrayView dati)
{
    const auto rifiuta = [](const char *perche) {
        WavLetto sbagliato;
        sbagliato.errore = QString::fromLatin1(perche);
        return sbagliato;
    };
    const auto *b = reinterpret_cast<const uchar *>(dati.data());
    const auto u32 = [b](int i) { return qFromLittleEndian<quint32>(b + i); };
    const auto u16 = [b](int i) { return qFromLittleEndian<quint16>(b + i); };
    if (dati.size() < 44 || dati.first(4) != "RIFF" || dati.sliced(8, 8) != "WAVEfmt " || dati.sliced(36, 4) != "data")
        return rifiuta("not a plain WAV header");
    if (u32(4) != quint32(dati.size() - 8) || u32(40) != quint32(dati.size() - 44))
        return rifiuta("sizes disagree with the file");
    if (u32(16) != 16 || u16(20) != 1 || u16(22) != 1 || u16(34) != 16 || u16(32) != 2 || u32(28) != 2 * u32(24))
        return rifiuta("not 16-bit mono PCM");
    WavLetto wav;
    wav.campionamento = static_cast<int>(u32(24));
    wav.campioni.resize(static_cast<std::size_t>(dati.size() - 44) / 2);
    for (std::size_t i = 0; i < wav.campioni.size(); ++i)
        wav.campioni[i] = qFromLittleEndian<qint16>(b + 44 + 2 * i);
    return wav;
}
