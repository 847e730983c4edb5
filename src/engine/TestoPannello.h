// The pane file format as read: any line break becomes CR LF, a zero byte ends the text,
// and the bytes are Windows-1252 unless they read as UTF-8.
#pragma once

#include "engine/Codifica.h"

#include <string>
#include <string_view>

namespace puntilinea {

// TestoDaFile("a\nb\rc\r\nd") == "a\r\nb\r\nc\r\nd"; TestoDaFile(std::string_view("ab\0cd", 5)) == "ab"
std::string TestoDaFile(std::string_view contenuto);

// The same rule applied to a file's bytes where they lie: TestoDaFile's work, with no
// second copy of a large file.
void TestoDaFileSulPosto(std::string &contenuto);

// A file that starts with the UTF-8 byte-order mark, or that is valid UTF-8 holding at
// least one multi-byte sequence, is UTF-8; any other is Windows-1252. Plain ASCII is
// Windows-1252: it reads the same either way, and so it is written back as it was.
// CodificaDi("perch\xC3\xA9") == Codifica::Utf8; CodificaDi("perch\xE9") == Codifica::Windows1252
Codifica CodificaDi(std::string_view contenuto);

// The UTF-8 byte-order mark.
inline constexpr std::string_view bomUtf8 = "\xEF\xBB\xBF";

} // namespace puntilinea
