// Reads the input as program text and prints what was read.
#include "interp/LispCell.h"
#include "interp/LispInterpreter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Text nested deeper than the reader allows ends the process by design.
    if (std::count(data, data + size, '(') > lispReadingLimit)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    tokenise(text);
    const std::string printed = formatCell(parseText(text));

    // Printed text reads back as itself once the reader has dropped what printing cannot show
    // (empty symbols from trailing blanks).
    const std::string reprinted = formatCell(parseText(printed));
    if (formatCell(parseText(reprinted)) != reprinted)
        std::abort();
    return 0;
}
