// --mark-polyphones: the command line's stand-in for the dialog's colouring
// of polyphonic characters in the result.
#pragma once

#include <string>
#include <string_view>

namespace orv::cli {

struct PolyphoneMarks {
    std::string open;   // before each polyphonic character
    std::string close;  // after it
};

// A terminal gets the dialog's colour as an escape sequence; a file or a
// pipe gets braces: 银{行}.
PolyphoneMarks terminalMarks();
PolyphoneMarks fileMarks();

// `text` (GBK) with every occurrence of a character of `polyphones` (two
// bytes each) put between the marks. Only whole characters match: a trail
// byte and the next lead byte never form one.
std::string markPolyphones(std::string_view text, std::string_view polyphones,
                           const PolyphoneMarks& marks);

}  // namespace orv::cli
