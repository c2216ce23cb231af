#include "firmware/FirmwareFileRules.h"

#include <gtest/gtest.h>

using quorvale::firmwareFileMatchesProduct;

TEST(FirmwareFileRules, EachRowTakesItsNamesAndRefusesANameOneCharacterOff)
{
    const struct
    {
        int productId;
        const char* accepted;
        const char* refused;
    } cases[] = {
        {26, "dromel v1.2", "dromelv1.2"},
        {26, "dromels v1.2", "dromels  v1.2"},
        {49, "pirth_v2", "pirth v2"},
        {74, "lumeth_6_g2_1.0", "lumeth_6_g3_1.0"},
        {74, "selkan_6_fh_2", "selkan_6_fh2"},
        {75, "lumeth_8_g2_1", "lumeth_8_g_1"},
        {75, "lumeth_8_fp_1", "lumeth_8_gp_1"},
        {75, "selkan_8_fh_1", "selkan_8_f_1"},
        {79, "halvet_pro_ex_1", "halvet_pro_ex1"},
        {89, "halvet_pro_ex_1", "halvet_pro_e_1"},
        {81, "k_plank_3", "k_plonk_3"},
        {94, "halvet_pro_x_2", "halvet_pro_xs_2"},
        {99, "lumeth_5_g2_1", "lumeth_5_g_1"},
        {99, "lumeth_5_fp_1", "lumeth_5_f_1"},
        {99, "lumeth_5_fs_1", "lumeth_5_fx_1"},
        {108, "tessark 3 mini", "tessark 3  mini"},
        {109, "tessark_3_mini", "tessark_3mini"},
        {110, "tessark 4s 2.00", "tessark 4s vst 1.05"},
        {111, "tessark 4s 2.00", "tessark 4s ambrel iii 1.0"},
        {112, "tessark_6s_1", "tessark_61_1"},
        {113, "tessark 4s 2.00", "tessark 4 2.00"},
        {114, "tessark 4s 2.00", "tessark4s 2.00"},
        {126, "tessark 4s 2.00", "tessark 4s"},
        {117, "castrel_m_1", "castrel_n_1"},
        {118, "castrel_x_1", "castrel_x1"},
        {130, "halvet_pro_xs_3", "halvet_pro_x_3"},
        {133, "tessark 4s vst 1.05", "tessark 4s vs 1.05"},
        {134, "tessark 8s ambrel iii v1", "tessark 8s ambrel ii v1"},
        {135, "tessark 4s vst 1.05", "tessark 4s 2.00"},
        {136, "tessark 6s ambrel iii 1", "tessark 6s ambrel iii"},
        {137, "tessark 8s vst 2", "tessark 8 vst 2"},
        {147, "tessark_49x_1", "tessark-49x_1"},
        {151, "tessark_x_1", "tessark_x1"},
        {156, "castrel_m+_2", "castrel_m_2"},
        {161, "castrel_x+_2", "castrel_x+2"},
        {176, "halvetprog2_halvetexg2_1", "halvetprog2-halvetexg2_1"},
        {177, "halvetprog2_halvetexg2_1", "halvetprog2_halvetexg2"},
        {179, "castrel_nano_1", "castrel_nan_1"},
        {186, "castrel air_1", "castrel air 1"},
        {324, "lumeth_6_fp_1", "lumeth_6_fp1"},
        {2048, "strell v1", "strellv1"},
        {2049, "strell pro v1", "strell pro1"},
        {2050, "strell rx v1", "strell rx1"},
        {2052, "castrel air rx", "castrel air r x"},
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE(firmwareFileMatchesProduct(c.accepted, c.productId))
            << c.productId << " " << c.accepted;
        EXPECT_FALSE(firmwareFileMatchesProduct(c.refused, c.productId))
            << c.productId << " " << c.refused;
    }
}

TEST(FirmwareFileRules, ProductWithoutRowTakesAnyNameAndCaseIsIgnored)
{
    EXPECT_TRUE(firmwareFileMatchesProduct("x", 27));
    EXPECT_TRUE(firmwareFileMatchesProduct("", 2000));
    EXPECT_TRUE(firmwareFileMatchesProduct("TESSARK 4S VST 1.05", 135));
}

TEST(FirmwareFileRules, TestedNameDropsTheLastExtensionLowerCasesAndTrims)
{
    const struct
    {
        const char* fileName;
        const char* tested;
    } cases[] = {
        {"Tessark 4S VST 1.05.bin", "tessark 4s vst 1.05"},
        {"TESSARK 3 MINI.bin", "tessark 3 mini"},
        {" Spaced Name .BIN", "spaced name"},
        {"no-extension", "no-extension"},
    };

    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory);
    for (const auto& c : cases)
        EXPECT_EQ(quorvale::firmwareFileNameToTest(folder.getChildFile(c.fileName)), c.tested)
            << c.fileName;
}
