// The pane file format as read: any line break becomes CR LF, a zero byte ends the text.
#pragma once

#include <string>
#include <string_view>

namespace puntilinea {

// TestoDaFile("a\nb\rc\r\nd") == "a\r\nb\r\nc\r\nd"; TestoDaFile(std::string_view("ab\0cd", 5)) == "ab"
std::string TestoDaFile(std::string_view contenuto);

// The same rule applied to a file's bytes where they lie, for callers that no longer
// need them: no second copy of a large file.
void TestoDaFileSulPosto(std::string &contenuto);

} // namespace puntilinea
