// The Morse alphabet's lookups, over the tables of Tabelle.h.
#include "engine/Alfabeto.h"

#include "engine/Tabelle.h"

namespace puntilinea {

std::uint8_t TraduciInAscii(unsigned char c) noexcept
{
    return tabelle::codici[c];
}

std::string_view CodiceMorse(std::uint8_t codice) noexcept
{
    if (codice > tabelle::ultimoCodice)
        return {};
    return tabelle::righeBase[tabelle::rigaBase(codice)].vista();
}

char TraduciLettera(std::string_view token) noexcept
{
    // Walking the tree is a byte-exact match: a full stop, a space or a "/" is no sign
    // and leads to the dead index, as does a token longer than any in the table.
    unsigned indice = tabelle::indiceVuoto;
    for (char c : token)
        indice = tabelle::avanza(indice, tabelle::valorePerByte[static_cast<unsigned char>(c)]);
    return tabelle::letturaPerIndice[indice];
}

} // namespace puntilinea
