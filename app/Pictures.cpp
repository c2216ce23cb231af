/*
 * Maps the names of the embedded PNG pictures to their bytes, sizes and file names. Three tables
 * are kept in one order: namedResourceList, originalFilenames and the entries inside
 * getNamedResource. Index i in each of them refers to the same picture, so adding a picture means
 * adding it at the same place in all three.
 */
#include "app/Pictures.h"
#include "interp/SharedObjects.h"

#include <cstdint>

namespace pictures
{

const char* namedResourceList[namedResourceListSize] = {
    "monNor_png", "kbd3_png",   "kbd4_png",   "kbd5_png",        "kbd6_png",
    "kbd8_png",   "knoDwn_png", "knoNor_png", "pitDwn_png",      "pitNor_png",
    "prod_png",   "Bn0Dwn_png", "Bn0Nor_png", "QuorvaleLogo_png"};

const char* originalFilenames[namedResourceListSize] = {
    "monNor.png", "kbd3.png",   "kbd4.png",   "kbd5.png",        "kbd6.png",
    "kbd8.png",   "knoDwn.png", "knoNor.png", "pitDwn.png",      "pitNor.png",
    "prod.png",   "Bn0Dwn.png", "Bn0Nor.png", "QuorvaleLogo.png"};

namespace
{

std::uint32_t hashOfName(const char* name)
{
    std::uint32_t hash = 0;
    // Computes h = 31·h + c over the bytes, with each byte sign-extended as a signed char and
    // unsigned wrap-around on overflow. For "ab" this gives 31·97 + 98 = 3105.
    for (; *name != 0; ++name)
        hash = 31u * hash + (std::uint32_t)(std::int32_t)(signed char) *name;
    return hash;
}

} // namespace

const char* getNamedResource(const char* resourceNameUTF8, int& dataSizeInBytes)
{
    struct Entry
    {
        const char* data;
        int size;
    };
    // In the order of namedResourceList.
    const Entry entries[namedResourceListSize] = {
        {BinaryData::monNor_png, BinaryData::monNor_pngSize},
        {BinaryData::kbd3_png, BinaryData::kbd3_pngSize},
        {BinaryData::kbd4_png, BinaryData::kbd4_pngSize},
        {BinaryData::kbd5_png, BinaryData::kbd5_pngSize},
        {BinaryData::kbd6_png, BinaryData::kbd6_pngSize},
        {BinaryData::kbd8_png, BinaryData::kbd8_pngSize},
        {BinaryData::knoDwn_png, BinaryData::knoDwn_pngSize},
        {BinaryData::knoNor_png, BinaryData::knoNor_pngSize},
        {BinaryData::pitDwn_png, BinaryData::pitDwn_pngSize},
        {BinaryData::pitNor_png, BinaryData::pitNor_pngSize},
        {BinaryData::prod_png, BinaryData::prod_pngSize},
        {BinaryData::Bn0Dwn_png, BinaryData::Bn0Dwn_pngSize},
        {BinaryData::Bn0Nor_png, BinaryData::Bn0Nor_pngSize},
        {BinaryData::QuorvaleLogo_png, BinaryData::QuorvaleLogo_pngSize}};

    // A null name is given hash 0 rather than being read.
    const auto hash = resourceNameUTF8 != nullptr ? hashOfName(resourceNameUTF8) : 0u;
    for (int i = 0; i < namedResourceListSize; ++i)
    {
        // Compares hashes alone, and the first listed name with an equal hash wins.
        if (hashOfName(namedResourceList[i]) == hash)
        {
            dataSizeInBytes = entries[i].size;
            return entries[i].data;
        }
    }
    // With no match, the size is set to 0 and null is returned.
    dataSizeInBytes = 0;
    return nullptr;
}

const char* getNamedResourceOriginalFilename(const char* resourceNameUTF8)
{
    for (int i = 0; i < namedResourceListSize; ++i)
        if (namedResourceList[i] == resourceNameUTF8)
            return originalFilenames[i];
    return nullptr;
}

} // namespace pictures
