#pragma once

#include "BinaryData.h"

// The compiled-in pictures: each is BinaryData::<resource name> with its size in
// BinaryData::<resource name>Size. These lists and lookups stand beside them; the editor itself
// uses the data directly.
namespace pictures
{

constexpr int namedResourceListSize = 14;

// Resource names ("kbd3_png") and file names ("kbd3.png"), in the same order.
extern const char* namedResourceList[namedResourceListSize];
extern const char* originalFilenames[namedResourceListSize];

// The data of the picture whose resource name has the same hash as the name given (the hash
// alone decides); null and size 0 when none has.
const char* getNamedResource(const char* resourceNameUTF8, int& dataSizeInBytes);

// The file name for an element of namedResourceList, matched by address; null for any other
// pointer, even one to the same text.
const char* getNamedResourceOriginalFilename(const char* resourceNameUTF8);

} // namespace pictures
