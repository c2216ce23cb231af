/*
 * Checks that bytes are strict UTF-8. Each sequence is decoded from its lead byte and continuation
 * bytes, and the walk refuses at the first zero byte, bad lead, cut-off sequence, overlong form,
 * surrogate or value past U+10FFFF.
 */
#include "platform/Utf8.h"

#include <cstdint>

namespace nerrow
{

bool isValidUtf8(const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;

    while (i < size)
    {
        const auto lead = bytes[i];
        // A zero byte is refused, though UTF-8 allows it.
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        int length = 0;
        std::uint32_t value = 0;
        // Leads C0 and C1 could only start overlong two-byte forms, so they fall to the refusal
        // below.
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
            value = lead & 0x1Fu;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            value = lead & 0x0Fu;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            value = lead & 0x07u;
        }
        else
        {
            return false;
        }

        if (size - i < (size_t) length)
            return false;

        for (int k = 1; k < length; ++k)
        {
            const auto next = bytes[i + (size_t) k];
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3Fu);
        }

        // E0 80 80 decodes to 0, below 0x800, so it is overlong; F4 90 80 80 gives 0x110000 and is
        // refused.
        const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
        const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
        if (overlong || surrogate || value > 0x10FFFF)
            return false;

        i += (size_t) length;
    }

    return true;
}

} // namespace nerrow
