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
    // The index is a byte-exact match: a full stop, a space or a "/" is no sign and
    // leads to the dead index, as does a token longer than any in the table.
    const auto *byte = reinterpret_cast<const unsigned char *>(token.data());
    return tabelle::letturaPerIndice[tabelle::indiceDi(byte, token.size())];
}

} // namespace puntilinea
