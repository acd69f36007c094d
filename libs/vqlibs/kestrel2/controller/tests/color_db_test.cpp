/*
 * Checks the colour-name map in both directions and the packed words of the colour palettes. The
 * 19 names and palette 0 are compared in full, while the later palettes are covered by a few exact
 * words and by rules looped over the palettes. A palette is addressed as 19 rows of three words,
 * so a colour and a level become the single offset colour * 3 + level.
 */
#include "kestrel2/controller/color_db.hpp"

#include <gtest/gtest.h>

namespace VQ::Kestrel2 {
namespace {

TEST(ColorNames, BothWaysExactly)
{
    const ColorNameMap& names = colorNames();
    ASSERT_EQ(names.size(), 19u);
    const char* const expected[] = {"Red", "Orange", "Light Orange", "Warm Yellow", "Yellow", "Lime", "Green",
                                    "Mint", "Cyan", "Turquoise", "Blue", "Plum", "Violet", "Purple", "Magenta",
                                    "Fuchsia", "Black", "Grey", "White"};
    // The position in the list is the enum value, so reordering the names or the enum fails here.
    for (std::uint32_t value = 0; value < 19; ++value) {
        const auto found = names.left.find(static_cast<eColorName>(value));
        ASSERT_NE(found, names.left.end());
        EXPECT_EQ(found->second, expected[value]);
    }
    // 19 is the first value past the list and must have no entry.
    EXPECT_EQ(names.left.find(static_cast<eColorName>(19)), names.left.end());
    const auto lightOrange = names.right.find("Light Orange");
    ASSERT_NE(lightOrange, names.right.end());
    EXPECT_EQ(lightOrange->second, eColorLightOrange);
    // Lookup by name neither folds case nor tolerates a missing space.
    EXPECT_EQ(names.right.find("light orange"), names.right.end());
    EXPECT_EQ(names.right.find("LightOrange"), names.right.end());
    // The name side is ordered byte-wise.
    EXPECT_EQ(names.right.begin()->first, "Black");
}

TEST(ColorPalettes, WordsAndLevels)
{
    const std::uint32_t* words = ColorDB::s_arrDeviceToColors;
    EXPECT_EQ(words[0], 0xFF7F0000u);
    EXPECT_EQ(words[2], 0xFFFF0000u);
    // Offset 56 is the last word of palette 0, row 18 (white) * 3 + level 2, and palette 1 follows
    // directly at 57.
    EXPECT_EQ(words[56], 0xFFFFFFFFu);
    EXPECT_EQ(ColorDB::palette(1), words + 57);
    // Palette 0 in full, every row.
    const std::uint32_t palette0[19][3] = {
        {0xFF7F0000, 0xFF190000, 0xFFFF0000}, {0xFF7F1E05, 0xFF190601, 0xFFFF6E41},
        {0xFF7F3200, 0xFF190A00, 0xFFFF9A12}, {0xFF7F5A00, 0xFF191200, 0xFFFFD700},
        {0xFF7F7F00, 0xFF191900, 0xFFFFFF00}, {0xFF407F00, 0xFF0D1900, 0xFFACFF2F},
        {0xFF007F00, 0xFF001900, 0xFF00FF00}, {0xFF007F28, 0xFF001908, 0xFF00FFAC},
        {0xFF007F7F, 0xFF001919, 0xFF00FFFF}, {0xFF00287F, 0xFF000819, 0xFF00CAFF},
        {0xFF00007F, 0xFF000019, 0xFF0030FF}, {0xFF0F007F, 0xFF030019, 0xFF4232D2},
        {0xFF28007F, 0xFF080019, 0xFF7430D3}, {0xFF40007F, 0xFF0D0019, 0xFFD232F5},
        {0xFF7F007F, 0xFF190019, 0xFFFF00FF}, {0xFF7F0028, 0xFF190008, 0xFFFF0088},
        {0xFF000000, 0xFF000000, 0xFF000000}, {0xFF404040, 0xFF0D0D0D, 0xFF5A5A5A},
        {0xFF7F7F7F, 0xFF191919, 0xFFFFFFFF},
    };
    for (int c = 0; c < 19; ++c)
        for (int l = 0; l < 3; ++l)
            EXPECT_EQ(words[c * 3 + l], palette0[c][l]) << c << "/" << l;

    const auto word = [](std::size_t palette, eColorName color, std::size_t level) {
        return ColorDB::palette(palette)[color * 3 + level];
    };
    EXPECT_EQ(word(3, eColorRed, 0), 0xFF7F0000u);
    EXPECT_EQ(word(3, eColorRed, 1), 0xFF200000u);
    EXPECT_EQ(word(3, eColorRed, 2), 0xFFFF0000u);
    EXPECT_EQ(word(4, eColorRed, 1), 0xFF200000u);
    EXPECT_EQ(word(4, eColorRed, 2), 0xFFFF130Fu);
    for (std::size_t p = 0; p < ColorDB::kPaletteCount; ++p) {
        for (std::size_t l = 0; l < 3; ++l)
            EXPECT_EQ(word(p, eColorBlack, l), 0xFF000000u);
        EXPECT_EQ(word(p, eColorWhite, 2), 0xFFFFFFFFu);
        // From palette 1 on, grey has its own dim words: level 0 is 0x232828 where palette 0 has
        // 0x404040. The level-2 word 0x5A5A5A stays the same.
        if (p > 0) {
            EXPECT_EQ(word(p, eColorGrey, 0), 0xFF232828u);
            EXPECT_EQ(word(p, eColorGrey, 1), 0xFF0B0E0Bu);
            EXPECT_EQ(word(p, eColorGrey, 2), 0xFF5A5A5Au);
        }
        for (std::size_t c = 0; c < 19; ++c) {
            // Levels 0 and 1 have a ceiling for each 8-bit channel, 0x7F and 0x2C. Red at level 1
            // in palette 3 has 0x20 and passes.
            for (std::size_t l = 0; l < 2; ++l) {
                const std::uint32_t w = ColorDB::palette(p)[c * 3 + l];
                const std::uint32_t top = l == 0 ? 0x7F : 0x2C;
                EXPECT_EQ(w >> 24, 0xFFu);
                EXPECT_LE((w >> 16) & 0xFF, top);
                EXPECT_LE((w >> 8) & 0xFF, top);
                EXPECT_LE(w & 0xFF, top);
            }
            // Palettes 0 to 3 share their level-2 words. Palette 4 is exempt: its red is 0xFF130F,
            // not 0xFF0000.
            if (p < 4) {
                EXPECT_EQ(ColorDB::palette(p)[c * 3 + 2], ColorDB::palette(0)[c * 3 + 2]);
            }
        }
    }
}

}  // namespace
}  // namespace VQ::Kestrel2
