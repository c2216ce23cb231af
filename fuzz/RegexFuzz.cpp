// The input is a pattern, a NUL byte and a subject. Both are copied into buffers of exactly their
// size, so that a read past either end is caught.
#include "interp/RegexEngine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

std::unique_ptr<char[]> terminatedCopy(const std::uint8_t* data, std::size_t size)
{
    auto copy = std::make_unique<char[]>(size + 1);
    std::memcpy(copy.get(), data, size);
    copy[size] = '\0';
    return copy;
}

// Matching time grows as the subject length to the power of the number of quantifiers; more
// than three would let single inputs run for minutes.
constexpr std::ptrdiff_t maximumQuantifiers = 3;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* separator = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t patternSize = separator != nullptr ? std::size_t(separator - data) : size;
    const std::size_t subjectOffset = std::min(size, patternSize + 1);

    if (std::count_if(data, data + patternSize,
                      [](std::uint8_t c)
                      { return c == '*' || c == '+' || c == '?'; }) > maximumQuantifiers)
        return 0;

    const auto pattern = terminatedCopy(data, patternSize);
    const auto subject = terminatedCopy(data + subjectOffset, size - subjectOffset);
    const char* const subjectEnd = subject.get() + std::strlen(subject.get());

    const char* start = nullptr;
    const char* end = nullptr;
    const int result = reSearch(pattern.get(), subject.get(), &start, &end);
    if (result == 1 && !(subject.get() <= start && start <= end && end <= subjectEnd))
        std::abort();
    if (result < -1 || result > 1 || reMatch(pattern.get(), subject.get()) != result)
        std::abort();

    // The search passes over positions that cannot start a match; trying every position in turn
    // must find the same match. reSearch left the subject's start set for reMatchHere.
    if (result == -1)
        return 0;
    ReNode* tree = reCompile(pattern.get());
    const char* plainStart = nullptr;
    const char* plainEnd = nullptr;
    for (const char* p = subject.get(); plainStart == nullptr && p <= subjectEnd; ++p)
        if (const char* r = reMatchHere(tree, p))
        {
            plainStart = p;
            plainEnd = r;
        }
    reFreeTree(tree);
    if ((result == 1) != (plainStart != nullptr) ||
        (result == 1 && (plainStart != start || plainEnd != end)))
        std::abort();
    return 0;
}
