/*
 * Maps product ids to file-name patterns and exclusions in a fixed table. A name is tested against
 * the first rule that lists the product, and a product in no rule accepts any name.
 */
#include "firmware/FirmwareFileRules.h"
#include "interp/SharedObjects.h"

namespace quorvale
{

namespace
{

// A name is accepted when it matches one of the patterns and none of the exclusions.
struct FileNameRule
{
    int productIds[6];
    const char* patterns[3];
    const char* exclusions[2];
};

// Unused slots are 0 or null.
const FileNameRule fileNameRules[] = {
    {{26}, {"*dromel?v*", "*dromels?v*"}, {}},
    {{49}, {"*pirth_*"}, {}},
    {{74}, {"*lumeth_6_g2_*", "*selkan_6_fh_*"}, {}},
    {{75}, {"*lumeth_8_g2_*", "*lumeth_8_fp_*", "*selkan_8_fh_*"}, {}},
    {{79, 89}, {"*halvet_pro_ex_*"}, {}},
    {{81}, {"*k_plank_*"}, {}},
    {{94}, {"*halvet_pro_x_*"}, {}},
    {{99}, {"*lumeth_5_g2_*", "*lumeth_5_fp_*", "*lumeth_5_fs_*"}, {}},
    {{108, 109}, {"*tessark???mini*"}, {}},
    {{110, 111, 112, 113, 114, 126},
     {"*tessark??s?*"},
     {"*tessark??s?vst?*", "*tessark??s?ambrel?iii?*"}},
    {{117}, {"*castrel_m_*"}, {}},
    {{118}, {"*castrel_x_*"}, {}},
    {{130}, {"*halvet_pro_xs_*"}, {}},
    {{133, 134, 135, 136, 137}, {"*tessark??s?vst?*", "*tessark??s?ambrel?iii?*"}, {}},
    {{147, 148, 149, 150, 151}, {"*tessark_*x_*"}, {}},
    {{156}, {"*castrel_m+_*"}, {}},
    {{161}, {"*castrel_x+_*"}, {}},
    {{176, 177}, {"*halvetprog2_halvetexg2_*"}, {}},
    {{179}, {"*castrel_nano_*"}, {}},
    {{186}, {"*castrel*air_*"}, {}},
    {{324}, {"*lumeth_6_fp_*"}, {}},
    {{2048}, {"*strell?v*"}, {}},
    {{2049}, {"*strell?pro?v*"}, {}},
    {{2050}, {"*strell?rx?v*"}, {}},
    {{2052}, {"*castrel*air*rx*"}, {}},
};

// The id != 0 test keeps a product id of 0 from matching the zero padding of a row.
const FileNameRule* ruleForProduct(int productId)
{
    for (const auto& rule : fileNameRules)
        for (auto id : rule.productIds)
            if (id != 0 && id == productId)
                return &rule;
    return nullptr;
}

// The array size is a template parameter, so one template serves the three patterns and the two
// exclusions; null slots are skipped.
template <size_t size>
bool matchesAny(const juce::String& name, const char* const (&patterns)[size])
{
    for (const auto* pattern : patterns)
        if (pattern != nullptr && name.matchesWildcard(pattern, true))
            return true;
    return false;
}

} // namespace

bool firmwareFileMatchesProduct(const juce::String& name, int productId)
{
    const auto* rule = ruleForProduct(productId);
    if (rule == nullptr)
        return true;

    // For product 110, "fw_tessark12s3_v1" is accepted. "fw_tessark12s3vst2" fits the pattern but
    // also an exclusion, so it is refused; that name fits products 133 to 137.
    return matchesAny(name, rule->patterns) && !matchesAny(name, rule->exclusions);
}

juce::String firmwareFileNameToTest(const juce::File& file)
{
    // Only the last extension goes, so "a.tar.gz" is tested as "a.tar".
    return file.getFileNameWithoutExtension().toLowerCase().trim();
}

} // namespace quorvale
