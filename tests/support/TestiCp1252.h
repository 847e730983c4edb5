// Test texts are written in UTF-8 source and turned into the Windows-1252 bytes the
// program works on, so "·" and "è" stay readable in the tables.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

// Every character used in the tests lies in U+0000..U+00FF, where Windows-1252 and
// Latin-1 agree.
inline QByteArray cp1252(const char *utf8)
{
    return QString::fromUtf8(utf8).toLatin1();
}

inline std::string_view vista(const QByteArray &b)
{
    return {b.constData(), static_cast<std::size_t>(b.size())};
}

inline QByteArray comeByte(const std::string &s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
