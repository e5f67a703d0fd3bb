// Fonts, UTF-8 and text layout.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "FiveLanguageTexts.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"
#include "support/TempFolder.h"
#include "support/TextLayoutBounds.h"

using namespace platform;

namespace {

// The edges of the letters' box.
float MinX(const TextLayout& l) { return testing_support::GlyphBounds(l).x; }
float MaxX(const TextLayout& l) { return testing_support::GlyphBounds(l).xMax(); }
float MinY(const TextLayout& l) { return testing_support::GlyphBounds(l).y; }
float MaxY(const TextLayout& l) { return testing_support::GlyphBounds(l).yMax(); }

}  // namespace

TEST(Utf8, CountsAndCutsByLetterNotByte) {
    const std::string s = "Ação é";  // 6 letters, 9 bytes
    EXPECT_EQ(utf8::Length(s), 6u);
    EXPECT_EQ(utf8::Prefix(s, 3), "Açã");
    EXPECT_EQ(utf8::DropLast("Zurück"), "Zurüc");
    EXPECT_EQ(utf8::DropLast("ü"), "");
    EXPECT_EQ(utf8::DropLast(""), "");
    std::string back;
    for (char32_t c : utf8::Decode("¿Sí? €")) utf8::Append(back, c);
    EXPECT_EQ(back, "¿Sí? €");
}

TEST(Utf8, MalformedBytesBecomeReplacementLettersWithoutOverrun) {
    struct Case {
        std::string bytes;
        std::size_t letters;
    };
    const Case cases[] = {
        {"\xC3", 1},              // cut short at the end
        {"a\xE2\x82", 3},         // cut short three-byte form: a, then two bad bytes
        {"\xC0\xAF", 2},          // overlong slash
        {"\xED\xA0\x80", 3},      // surrogate
        {"\xFF\xFEok", 4},
    };
    for (const auto& c : cases) {
        const auto cps = utf8::Decode(c.bytes);
        EXPECT_EQ(cps.size(), c.letters) << c.bytes;
        EXPECT_EQ(utf8::Length(c.bytes), c.letters);
    }
    EXPECT_EQ(utf8::Decode("\xC3")[0], 0xFFFDu);
}

TEST(Font, DejaVuFacesAreFoundAndDiffer) {
    Font* regular = Font::Get(false);
    Font* bold = Font::Get(true);
    ASSERT_NE(regular, nullptr) << "fonts-dejavu-core is a dependency of the build";
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(regular, bold);
    EXPECT_NE(regular->path().find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_NE(bold->path().find("DejaVuSans-Bold.ttf"), std::string::npos);
}

TEST(Font, UnreadableOrBogusFileGivesNoneAndOneLogLine) {
    const testing_support::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const auto& dir = folder.path();
    const auto bogus = (dir / "bogus.ttf").string();
    std::ofstream(bogus) << "this is not a font at all";
    const auto tiny = (dir / "tiny.ttf").string();
    std::ofstream(tiny) << "ab";
    Log::SetStderr(false);
    for (const std::string& path : {std::string("/nonexistent/DejaVuSans.ttf"), bogus, tiny}) {
        Log::BeginCapture();
        EXPECT_EQ(Font::Load(path), nullptr) << path;
        const auto lines = Log::EndCapture();
        ASSERT_EQ(lines.size(), 1u) << path;
        EXPECT_NE(lines[0].find(path), std::string::npos);
    }
}

// Every interface text, in both faces: no letter without a glyph.
TEST(TextLayout, EveryTextOfTheFiveLanguagesHasAllItsGlyphs) {
    for (bool bold : {false, true}) {
        for (std::string_view text : ui_test_data::kFiveLanguageTexts) {
            TextSettings s;
            s.pixelSize = 24;
            s.bold = bold;
            s.wrap = true;
            const TextLayout l = LayoutText(text, Rect(0, 0, 500, 400), s);
            EXPECT_FALSE(l.fallbackFont);
            EXPECT_EQ(l.missingGlyphs, 0) << text << (bold ? " (bold)" : "");
            // Each visible letter has a quad with pixels in the atlas.
            std::size_t visible = 0;
            for (char32_t c : utf8::Decode(text))
                if (c != U' ' && c != U'\n') ++visible;
            EXPECT_EQ(l.glyphs.size(), visible) << text;
            for (const auto& g : l.glyphs) EXPECT_GT(g.atlas.width, 0) << text;
        }
    }
}

TEST(TextLayout, GlyphsAreRasterizedIntoTheAtlas) {
    TextSettings s;
    s.pixelSize = 32;
    const TextLayout l = LayoutText("Ç", Rect(0, 0, 100, 100), s);
    ASSERT_EQ(l.glyphs.size(), 1u);
    const Rect a = l.glyphs[0].atlas;
    const auto& px = GlyphAtlas::Instance().pixels();
    int covered = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(a.yMax()); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(a.xMax()); ++x)
            if (px[static_cast<std::size_t>(y) * GlyphAtlas::Instance().width() + static_cast<std::size_t>(x)] > 128) ++covered;
    EXPECT_GT(covered, 20);
    // The same glyph again comes from the atlas, not a new place.
    const TextLayout again = LayoutText("Ç", Rect(50, 50, 100, 100), s);
    EXPECT_EQ(again.glyphs[0].atlas, a);
}

TEST(TextLayout, LineBreaksAndLineSpacing) {
    TextSettings s;
    s.pixelSize = 20;
    const TextLayout one = LayoutText("Goal", Rect(0, 0, 400, 400), s);
    const TextLayout three = LayoutText("Goal\n\nSave", Rect(0, 0, 400, 400), s);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(three.lineCount, 3);  // the empty line counts
    EXPECT_NEAR(three.size.y, 3 * one.lineHeight, 0.01f);
    EXPECT_GT(MaxY(three) - MinY(three), 2 * one.lineHeight);
    s.lineSpacing = 2;
    EXPECT_NEAR(LayoutText("a\nb", Rect(0, 0, 400, 400), s).lineHeight, 2 * one.lineHeight, 0.01f);
}

TEST(TextLayout, WordWrapStaysWithinTheWidthAndBreaksBetweenWords) {
    TextSettings s;
    s.pixelSize = 20;
    s.wrap = true;
    const std::string text = "Watch a short video completely and get 5 extra attempts";
    const Rect r(10, 0, 150, 400);
    const TextLayout l = LayoutText(text, r, s);
    EXPECT_GT(l.lineCount, 2);
    EXPECT_LE(MaxX(l), r.xMax() + 1);
    s.wrap = false;
    EXPECT_EQ(LayoutText(text, r, s).lineCount, 1);
    // A single word wider than the box is broken between letters.
    s.wrap = true;
    const TextLayout longWord = LayoutText("Energiesparmodus", Rect(0, 0, 60, 400), s);
    EXPECT_GT(longWord.lineCount, 1);
    EXPECT_LE(MaxX(longWord), 61);
}

TEST(TextLayout, AlignmentPlacesTheBlockInTheRectangle) {
    TextSettings s;
    s.pixelSize = 20;
    const Rect r(100, 50, 400, 200);
    struct Case {
        TextAnchor anchor;
        int col, row;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerCenter, 1, 2}, {TextAnchor::LowerRight, 2, 2},
    };
    for (const auto& c : cases) {
        s.alignment = c.anchor;
        const TextLayout l = LayoutText("Menu", r, s);
        const float slack = 4;  // side bearings
        const float want = c.col == 0 ? r.x : c.col == 1 ? r.center().x : r.xMax();
        const float got = c.col == 0 ? MinX(l) : c.col == 1 ? (MinX(l) + MaxX(l)) / 2 : MaxX(l);
        EXPECT_NEAR(got, want, slack) << static_cast<int>(c.anchor);
        const float blockTop = c.row == 0 ? r.y : c.row == 1 ? r.center().y - l.size.y / 2 : r.yMax() - l.size.y;
        EXPECT_GE(MinY(l), blockTop - 0.01f);
        EXPECT_LE(MaxY(l), blockTop + l.size.y + 0.01f);
    }
    // Each line is aligned on its own.
    s.alignment = TextAnchor::UpperRight;
    const TextLayout two = LayoutText("Wide line here\nab", r, s);
    const auto& last = two.glyphs.back();
    EXPECT_NEAR(last.screen.xMax(), r.xMax(), 4);
}

TEST(TextLayout, BoldIsWiderAndSizeScales) {
    TextSettings s;
    s.pixelSize = 20;
    const float regular = MeasureText("Configurações", s).x;
    s.bold = true;
    const float bold = MeasureText("Configurações", s).x;
    EXPECT_GT(bold, regular);
    s.pixelSize = 40;
    EXPECT_NEAR(MeasureText("Configurações", s).x, 2 * bold, bold * 0.05f);
}

TEST(Font, WithoutAFontFileTextIsLaidOutAsBoxesAfterOneLogLine) {
    Log::SetStderr(false);
    Log::BeginCapture();
    Font::UseFolders({"/nonexistent/fonts"});
    EXPECT_EQ(Font::Get(false), nullptr);
    EXPECT_EQ(Font::Get(true), nullptr);
    TextSettings s;
    s.pixelSize = 20;
    s.alignment = TextAnchor::MiddleCenter;
    const TextLayout l = LayoutText("Zurück\nJogo", Rect(0, 0, 200, 100), s);
    const auto lines = Log::EndCapture();
    Font::UseFolders({});
    EXPECT_TRUE(l.fallbackFont);
    EXPECT_EQ(l.lineCount, 2);
    EXPECT_EQ(l.glyphs.size(), 10u);
    for (const auto& g : l.glyphs) EXPECT_GT(g.screen.width, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("DejaVuSans.ttf not found"), std::string::npos);
    // The usual folders again: the real faces come back.
    ASSERT_NE(Font::Get(false), nullptr);
    EXPECT_FALSE(LayoutText("Zurück", Rect(0, 0, 200, 100), s).fallbackFont);
}

// Large glyphs fill the atlas; when it starts over in the middle of a text,
// that text must not keep glyphs that point at wiped pixels.
TEST(TextLayout, AtlasThatStartsOverKeepsEveryGlyphOfTheText) {
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    TextSettings s;
    s.pixelSize = 250;
    const auto letters = utf8::Decode("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÁÇÉÍÓÚÃÕÄÖÜáçéíóúãõäöüß");
    // Each text starts with two letters already in the atlas, then new ones.
    std::string text;
    TextLayout l;
    bool restarted = false;
    for (std::size_t k = 2; k + 3 <= letters.size() && !restarted; k += 3) {
        text = "AB";
        for (std::size_t j = k; j < k + 3; ++j) utf8::Append(text, letters[j]);
        const auto generation = atlas.generation();
        l = LayoutText(text, Rect(0, 0, 100000, 400), s);
        restarted = atlas.generation() != generation;
    }
    ASSERT_TRUE(restarted) << "the atlas never filled up";
    // Every glyph sits where the atlas now keeps it: laying the text out
    // again (nothing new to rasterize) gives the same places.
    const auto generation = atlas.generation();
    const TextLayout again = LayoutText(text, Rect(0, 0, 100000, 400), s);
    EXPECT_EQ(atlas.generation(), generation);
    ASSERT_EQ(again.glyphs.size(), l.glyphs.size());
    for (std::size_t i = 0; i < l.glyphs.size(); ++i)
        EXPECT_EQ(l.glyphs[i].atlas, again.glyphs[i].atlas) << static_cast<std::uint32_t>(l.glyphs[i].codepoint);
}

// The atlas is only as tall as its glyphs need: it grows in whole steps as
// shelves are added, glyphs placed before keep their place and their
// pixels, and it never grows past its largest size (it starts over there,
// back at one step).
TEST(TextLayout, AtlasGrowsWithItsGlyphsAndKeepsThosePlacedBefore) {
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    TextSettings s;
    s.pixelSize = 120;
    const auto letters = utf8::Decode("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÁÇÉÍÓÚÃÕÄÖÜáçéíóúãõäöüß");
    const auto startGeneration = atlas.generation();
    const TextLayout first = LayoutText("Q", Rect(0, 0, 1000, 400), s);
    ASSERT_EQ(first.glyphs.size(), 1u);
    if (atlas.generation() != startGeneration) GTEST_SKIP() << "earlier tests left the atlas full";
    const Rect q = first.glyphs[0].atlas;
    const auto pixelsOf = [&](const Rect& r) {
        std::vector<std::uint8_t> out;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
                out.push_back(atlas.pixels()[static_cast<std::size_t>(y) * atlas.width() + static_cast<std::size_t>(x)]);
        return out;
    };
    const auto qPixels = pixelsOf(q);
    const int heightBefore = atlas.height();
    bool grew = false;
    for (std::size_t i = 0; i < letters.size() && atlas.generation() == startGeneration; ++i) {
        std::string one;
        utf8::Append(one, letters[i]);
        const auto version = atlas.version();
        LayoutText(one, Rect(0, 0, 1000, 400), s);
        EXPECT_EQ(atlas.height() % GlyphAtlas::kGrowRows, 0);
        EXPECT_LE(atlas.height(), GlyphAtlas::kMaxHeight);
        EXPECT_EQ(atlas.pixels().size(), static_cast<std::size_t>(atlas.width()) * atlas.height());
        if (atlas.height() > heightBefore && atlas.generation() == startGeneration && !grew) {
            grew = true;
            EXPECT_NE(atlas.version(), version);
            // Still where it was, with the same coverage.
            const TextLayout again = LayoutText("Q", Rect(0, 0, 1000, 400), s);
            EXPECT_EQ(again.glyphs[0].atlas, q);
            EXPECT_EQ(pixelsOf(q), qPixels);
        }
    }
    EXPECT_TRUE(grew) << "height stayed " << heightBefore;
    // Past the largest size: started over, one step tall again.
    for (int size = 200; atlas.generation() == startGeneration && size <= 256; ++size) {
        s.pixelSize = static_cast<float>(size);
        LayoutText("MW", Rect(0, 0, 1000, 400), s);
    }
    ASSERT_NE(atlas.generation(), startGeneration) << "the atlas never filled up";
    EXPECT_LE(atlas.height(), 2 * GlyphAtlas::kGrowRows);
}

// A fixed pitch lines up list columns in the proportional face: whatever the
// letters, a name plus its ". " leader pairs ends at the same place, and a
// glyph sits centred in its cell.
TEST(TextLayoutTest, FixedPitchLinesUpDotLeaders) {
    TextSettings s;
    s.pixelSize = 20;
    s.cellWidth = 0.6f;
    // number, ". ", name, " ", 20 - (name + goals) pairs of ". ", goals
    auto line = [](const std::string& name, std::size_t nameLetters, const std::string& goals) {
        std::string out = "01. " + name + " ";
        for (std::size_t i = nameLetters + goals.size(); i < 20; ++i) out += ". ";
        return out + goals;
    };
    const std::string lines[] = {line("Ana", 3, "12"), line("WWWWWW", 6, "3"), line("iiiiii", 6, "3"),
                                 line("\u00C9mile", 5, "100"), line("Jo\u00A0Li", 5, "7")};
    std::vector<float> widths;
    for (const auto& l : lines) widths.push_back(MeasureText(l, s).x);
    for (float w : widths) EXPECT_NEAR(w, widths[0], 0.01f);
    EXPECT_NEAR(widths[0], 0.6f * 20 * 23.5f, 0.01f);  // 23.5 cells whatever the name
    const TextLayout narrow = LayoutText("i", Rect(0, 0, 100, 40), s);
    ASSERT_EQ(narrow.glyphs.size(), 1u);
    if (!narrow.fallbackFont) {
        EXPECT_NEAR(narrow.glyphs[0].screen.center().x, 6.f, 1.5f);
    }
}
