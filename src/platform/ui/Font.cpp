/*
 * Turns UTF-8 text into positioned glyph quads, and keeps the faces and the glyph pixels those
 * quads refer to. A call to LayoutText shapes the string into items, with font, glyph and advance,
 * breaks them into lines, then aligns the lines in the rectangle and asks the atlas for each
 * visible glyph. MeasureText shares the shaping but stops before the atlas. The faces, loaded on
 * first use, and the atlas are state shared by all callers, with no locking here. When no face
 * loads, the same path yields plain boxes.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <stb_truetype.h>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/ui/Utf8.h"

namespace platform {

namespace {
// Counts up and is not reset by UseFolders, so a face loaded later cannot match atlas entries made
// for an earlier one.
int g_nextFontId = 1;

struct FontSet {
    std::unique_ptr<Font> regular, bold;
    bool loaded = false;
    std::vector<std::string> folders;  // empty: the usual ones
};
FontSet& Fonts() {
    static FontSet set;
    return set;
}

constexpr int kMaxPixelSize = 256;
// Rounds to whole pixels, so nearby sizes share atlas entries: 13.6 and 14.2 both become 14, and 0
// becomes 1.
int PixelSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize); }
}  // namespace

// Defined here, where stbtt_fontinfo is a complete type, as deleting the one a font owns requires.
Font::~Font() = default;

// Destroys both faces, so pointers from an earlier Get must not be used afterwards; the next Get
// searches again. An empty list brings back the usual folders.
void Font::UseFolders(std::vector<std::string> folders) {
    FontSet& set = Fonts();
    set.regular.reset();
    set.bold.reset();
    set.loaded = false;
    set.folders = std::move(folders);
}

// The faces ship with the game, in its assets' fonts/ folder.
std::vector<std::string> Font::SearchFolders() {
    // Folders given to UseFolders replace the whole search, the environment variable included.
    // Otherwise that variable's folder comes first, ahead of the assets.
    if (!Fonts().folders.empty()) return Fonts().folders;
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("ZALVORA_FONT_DIR"); env && *env) dirs.emplace_back(env);
    for (const auto& a : Files::AssetFolders()) dirs.push_back(a.empty() ? "fonts" : a + "/fonts");
    return dirs;
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
    auto bytes = Files::Read(path);
    if (!bytes) {
        Log::Write("font file '" + path + "' cannot be read");
        return nullptr;
    }
    return FromBytes(std::move(*bytes), path);
}

std::unique_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> data, const std::string& path) {
    std::unique_ptr<Font> f(new Font());
    // stb keeps a pointer into these bytes rather than a copy, so they move into the font before
    // stbtt_InitFont and must stay unchanged as long as it lives.
    f->data_ = std::move(data);
    f->info_ = std::make_unique<stbtt_fontinfo>();
    // stb is told no length, so data under 12 bytes is turned away before it reads any of it.
    const int offset = f->data_.size() >= 12 ? stbtt_GetFontOffsetForIndex(f->data_.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(f->info_.get(), f->data_.data(), offset)) {
        Log::Write("font file '" + path + "' is not a usable TrueType font");
        return nullptr;
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(f->info_.get(), &asc, &desc, &gap);
    f->ascent_ = static_cast<float>(asc);
    f->descent_ = static_cast<float>(desc);
    f->lineGap_ = static_cast<float>(gap);
    // Pairs may be kerned by a kern table or by GPOS; with neither, KernAdvance skips the lookup.
    f->hasKern_ = stbtt_GetKerningTableLength(f->info_.get()) > 0 || f->info_->gpos != 0;
    f->path_ = path;
    f->id_ = g_nextFontId++;
    return f;
}

Font* Font::Get(bool bold) {
    FontSet& set = Fonts();
    if (!set.loaded) {
        // Set before the search and whatever its outcome, so missing fonts are looked for and
        // logged once, not at each call. UseFolders clears it.
        set.loaded = true;
        // Read, not looked up: packaged assets (Android) are no files to look at.
        auto find = [](const char* file) -> std::unique_ptr<Font> {
            for (const auto& d : SearchFolders()) {
                const std::string p = d + "/" + file;
                if (auto bytes = Files::Read(p)) return FromBytes(std::move(*bytes), p);
            }
            return nullptr;
        };
        set.regular = find("DejaVuSans.ttf");
        set.bold = find("DejaVuSans-Bold.ttf");
        if (!set.regular && !set.bold)
            Log::Write("font DejaVuSans.ttf not found in the game's assets (fonts/); text is drawn as plain boxes");
        else if (!set.regular || !set.bold)
            Log::Write(std::string("font ") + (set.regular ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf") +
                       " not found; the other face is used for both");
    }
    // With one face loaded, both weights return that same pointer; null means that neither loaded.
    Font* want = bold ? set.bold.get() : set.regular.get();
    return want ? want : (bold ? set.regular.get() : set.bold.get());
}

// Looks a letter up once and caches it. The advance stays in font units, so one entry serves every
// pixel size. Index 0 means the face lacks the letter, and that answer is cached too.
const Font::GlyphInfo& Font::Glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    GlyphInfo g;
    g.index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(cp));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info_.get(), g.index, &adv, &lsb);
    g.advance = static_cast<float>(adv);
    return glyphs_.emplace(cp, g).first->second;
}

// Maps the em square, not ascent to descent, to pixelSize: with 2048 units per em at 16 pixels the
// scale is 1/128, and an advance of 1024 units becomes 8 pixels.
float Font::Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(info_.get(), pixelSize); }

float Font::KernAdvance(int a, int b) const {
    if (!hasKern_ || a == 0 || b == 0) return 0;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), a, b));
}

// ---- atlas --------------------------------------------------------------------

GlyphAtlas& GlyphAtlas::Instance() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() { Grow(kGrowRows); }

// Rounds the height up to a whole number of kGrowRows steps, capped at kMaxHeight, and does
// nothing if the atlas is already that tall. The width is fixed, so copied pixels keep their x and
// y and existing entries stay valid; only the version changes. At the cap the caller may get fewer
// rows than it asked for.
void GlyphAtlas::Grow(int rows) {
    rows = std::min(kMaxHeight, (rows + kGrowRows - 1) / kGrowRows * kGrowRows);
    if (rows <= height_) return;
    // A vector of the exact size: resize() would reserve up to twice as much.
    std::vector<std::uint8_t> taller(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(rows), 0);
    std::copy(pixels_.begin(), pixels_.end(), taller.begin());
    pixels_.swap(taller);
    height_ = rows;
    ++version_;
}

// Empties the atlas and invalidates every Entry reference and atlas rectangle handed out so far,
// which the new generation signals.
void GlyphAtlas::Clear() {
    pixels_ = std::vector<std::uint8_t>();
    // Without a height of 0, Grow would see an atlas that is tall enough and allocate nothing.
    height_ = 0;
    Grow(kGrowRows);
    entries_.clear();
    penX_ = penY_ = 1;
    shelfHeight_ = 0;
    ++generation_;
    ++version_;
}

// Returns the glyph's place in the atlas, drawing it on first request. Glyphs go left to right on
// shelves, with a free pixel around each. The reference lasts until a later call has to clear the
// atlas, so copy what you need at once.
const GlyphAtlas::Entry& GlyphAtlas::Get(const Font& font, int glyphIndex, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Font id from bit 48, pixel size from bit 32, glyph below: font 1, size 16, glyph 36 gives
    // 0x0001001000000024. The clamp above keeps the size within its 16 bits.
    const std::uint64_t key = (static_cast<std::uint64_t>(font.id()) << 48) |
                              (static_cast<std::uint64_t>(pixelSize) << 32) | static_cast<std::uint32_t>(glyphIndex);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;

    const float scale = font.Scale(static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&font.info(), glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    // The 2 leaves a free pixel on either side, so even the largest glyph fits a cleared atlas at
    // pen position 1, 1. Anything larger is cut.
    const int w = std::min(x1 - x0, kWidth - 2), h = std::min(y1 - y0, kMaxHeight - 2);
    Entry e;
    e.xOffset = static_cast<float>(x0);
    e.yOffset = static_cast<float>(y0);
    // A glyph without pixels still gets an entry, with an empty rectangle, so it is not measured
    // again.
    if (w > 0 && h > 0) {
        if (penX_ + w + 1 > kWidth) {  // next shelf
            penX_ = 1;
            penY_ += shelfHeight_ + 1;
            shelfHeight_ = 0;
        }
        if (penY_ + h + 1 > height_) Grow(penY_ + h + 1);
        if (penY_ + h + 1 > height_) {  // the tallest atlas is full: start over
            Clear();
            Grow(penY_ + h + 1);  // a glyph taller than the first step
        }
        unsigned char* dst = pixels_.data() + static_cast<std::size_t>(penY_) * kWidth + penX_;
        stbtt_MakeGlyphBitmap(&font.info(), dst, w, h, kWidth, scale, scale, glyphIndex);
        e.atlas = Rect(static_cast<float>(penX_), static_cast<float>(penY_), static_cast<float>(w),
                       static_cast<float>(h));
        penX_ += w + 1;
        // The current shelf is the lowest one, so a taller glyph can deepen it without running
        // into another.
        shelfHeight_ = std::max(shelfHeight_, h);
        ++version_;
    }
    return entries_.emplace(key, e).first->second;
}

// ---- layout ---------------------------------------------------------------------

namespace {

struct Item {
    char32_t cp;
    const Font* font;  // none: fallback boxes
    int glyph;
    float advance;     // pixels, kerning with the previous letter included
    float shift = 0;   // pixels the glyph moves right inside its advance (fixed pitch)
};

// The newline or space at which a line broke lies outside its range.
struct Line {
    std::size_t begin, end;  // items [begin, end)
    float width;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0; }

struct Shaped {
    std::vector<Item> items;
    std::vector<Line> lines;
    float ascent = 0, lineHeight = 0;
    int missing = 0;
    std::vector<char32_t> missingList;
    bool fallback = false;
    int pixelSize = 14;
};

// Advances of items [b, e) added up, in pixels; a line of spaces alone has width 0.
float Width(const std::vector<Item>& items, std::size_t b, std::size_t e) {
    while (e > b && IsSpace(items[e - 1].cp)) --e;  // trailing spaces take no room
    float w = 0;
    for (std::size_t i = b; i < e; ++i) w += items[i].advance;
    return w;
}

// The letters: each one's font (the other weight where the face lacks the
// letter), glyph and advance with kerning, or fallback boxes when no face
// loaded; in a fixed pitch, whole or half cells. Line breaks stay items.
void PlaceGlyphs(Shaped& out, std::string_view utf8, const TextSettings& s) {
    out.pixelSize = PixelSize(s.pixelSize);
    const float px = static_cast<float>(out.pixelSize);
    const Font* main = Font::Get(s.bold);
    // The same pointer as main when a single face loaded, hence the other != main test below.
    const Font* other = Font::Get(!s.bold);
    out.fallback = main == nullptr;
    float scale = 0;
    if (main) {
        scale = main->Scale(px);
        out.ascent = main->ascent() * scale;
        // The descent is negative below the baseline, so subtracting it adds: 1900 + 500 units at
        // a scale of 0.01 give 24 pixels before lineSpacing.
        out.lineHeight = (main->ascent() - main->descent() + main->lineGap()) * scale * s.lineSpacing;
    } else {
        out.ascent = px * 0.9f;
        out.lineHeight = px * 1.2f * s.lineSpacing;
    }

    const auto cps = utf8::Decode(utf8);
    out.items.reserve(cps.size());
    const Font* prevFont = nullptr;
    int prevGlyph = 0;
    for (std::size_t ci = 0; ci < cps.size(); ++ci) {
        char32_t cp = cps[ci];
        // Dropped, so "\r\n" counts as one break.
        if (cp == U'\r') continue;
        Item it{cp, main, 0, 0};
        if (cp == U'\n') {
            out.items.push_back(it);
            // Stops the first letter of the next line from being kerned against the last one of
            // this line.
            prevFont = nullptr;
            continue;
        }
        if (cp == U'\t') cp = U' ';
        if (main) {
            const Font* f = main;
            int g = f->Glyph(cp).index;
            if (g == 0 && other && other != main && other->HasGlyph(cp)) {
                f = other;
                g = f->Glyph(cp).index;
            }
            // Neither face has the letter: the main face's glyph 0 is placed for it, and it is
            // listed once per occurrence.
            if (g == 0) {
                ++out.missing;
                out.missingList.push_back(cp);
            }
            const float sc = f == main ? scale : f->Scale(px);
            it.font = f;
            it.glyph = g;
            it.advance = f->Glyph(cp).advance * sc;
            // Glyph numbers mean something only within one face, so a pair from two faces is not
            // kerned.
            if (prevFont == f) it.advance += f->KernAdvance(prevGlyph, g) * sc;
            prevFont = f;
            prevGlyph = g;
        } else {
            it.advance = px * 0.55f;
        }
        if (s.cellWidth > 0) {
            // Dots and plain spaces take half a cell, so a ". " pair is one
            // cell; a no-break space keeps a whole one (between words of a name).
            const bool half = cp == U'.' || cps[ci] == U' ' || cps[ci] == U'\t';
            // With cellWidth 0.6 at 20 pixels a cell is 12 wide: a letter of advance 10 moves 1
            // pixel right to sit in the middle, and a dot gets 6.
            const float cell = s.cellWidth * px * (half ? 0.5f : 1.f);
            it.shift = (cell - it.advance) * 0.5f;
            it.advance = cell;
        }
        out.items.push_back(it);
    }
}

// Lines: hard breaks at "\n"; with a width, soft breaks between words (a
// word wider than the width alone is broken before the letter that overflows).
void BreakLines(Shaped& out, float maxWidth) {
    std::size_t start = 0, lastSpace = std::string::npos;
    float w = 0;
    for (std::size_t i = 0; i < out.items.size(); ++i) {
        const Item& it = out.items[i];
        if (it.cp == U'\n') {
            out.lines.push_back({start, i, Width(out.items, start, i)});
            start = i + 1;
            lastSpace = std::string::npos;
            w = 0;
            continue;
        }
        if (IsSpace(it.cp)) lastSpace = i;
        w += it.advance;
        // A space never triggers the break, as trailing ones take no room. The i > start test
        // leaves at least one letter on a line, however narrow the width. The 0.01 absorbs
        // rounding in the sum.
        if (maxWidth > 0 && w > maxWidth + 0.01f && !IsSpace(it.cp) && i > start) {
            std::size_t breakAt = i, next = i;  // break before this letter
            // A space at the very start is no place to break: it would leave an empty line.
            if (lastSpace != std::string::npos && lastSpace > start) {
                breakAt = lastSpace;
                next = lastSpace + 1;
            }
            out.lines.push_back({start, breakAt, Width(out.items, start, breakAt)});
            start = next;
            lastSpace = std::string::npos;
            w = 0;
            // Letters between the break and i were already passed, so their advances are counted
            // again for the new line.
            for (std::size_t k = start; k <= i; ++k) w += out.items[k].advance;
        }
    }
    // Runs for empty text too, so there is at least one line, and a final "\n" adds an empty one.
    out.lines.push_back({start, out.items.size(), Width(out.items, start, out.items.size())});
}

Shaped Shape(std::string_view utf8, const TextSettings& s, float maxWidth) {
    Shaped out;
    PlaceGlyphs(out, utf8, s);
    BreakLines(out, maxWidth);
    return out;
}

}  // namespace

static TextLayout LayoutOnce(std::string_view utf8, const Rect& rect, const TextSettings& settings);

glm::vec2 MeasureText(std::string_view utf8, const TextSettings& settings, float maxWidth) {
    const Shaped sh = Shape(utf8, settings, settings.wrap ? maxWidth : 0);
    float w = 0;
    for (const Line& l : sh.lines) w = std::max(w, l.width);
    return {w, sh.lineHeight * static_cast<float>(sh.lines.size())};
}

TextLayout LayoutText(std::string_view utf8, const Rect& rect, const TextSettings& settings) {
    // If the atlas had to start over midway, the glyphs placed before that
    // point at stale pixels: lay out once more into the fresh atlas.
    const std::uint64_t generation = GlyphAtlas::Instance().generation();
    TextLayout out = LayoutOnce(utf8, rect, settings);
    if (GlyphAtlas::Instance().generation() != generation) out = LayoutOnce(utf8, rect, settings);
    return out;
}

static TextLayout LayoutOnce(std::string_view utf8, const Rect& rect, const TextSettings& settings) {
    const Shaped sh = Shape(utf8, settings, settings.wrap ? rect.width : 0);
    TextLayout out;
    out.lineCount = static_cast<int>(sh.lines.size());
    out.lineHeight = sh.lineHeight;
    out.missingGlyphs = sh.missing;
    out.missing = sh.missingList;
    out.fallbackFont = sh.fallback;

    const int a = static_cast<int>(settings.alignment);
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2 and
    // row 1.
    const int col = a % 3, row = a / 3;
    const float total = sh.lineHeight * static_cast<float>(sh.lines.size());
    float y0 = rect.y;
    // Text taller than the rectangle sticks out equally above and below: 30 in a height of 20
    // starts 5 above the top. Nothing is clipped here.
    if (row == 1) y0 = rect.y + (rect.height - total) * 0.5f;
    else if (row == 2) y0 = rect.yMax() - total;

    GlyphAtlas& atlas = GlyphAtlas::Instance();
    float widest = 0;
    out.glyphs.reserve(sh.items.size());
    for (std::size_t li = 0; li < sh.lines.size(); ++li) {
        const Line& line = sh.lines[li];
        widest = std::max(widest, line.width);
        float x = rect.x;
        if (col == 1) x = rect.x + (rect.width - line.width) * 0.5f;
        else if (col == 2) x = rect.xMax() - line.width;
        // Glyph offsets count from the baseline with y down, so yOffset is negative for a glyph
        // that rises above it.
        const float baseline = y0 + static_cast<float>(li) * sh.lineHeight + sh.ascent;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Item& it = sh.items[i];
            const float adv = it.advance;
            if (!IsSpace(it.cp)) {
                GlyphQuad q;
                q.codepoint = it.cp;
                q.bold = settings.bold;
                if (it.font) {
                    const auto& e = atlas.Get(*it.font, it.glyph, sh.pixelSize);
                    // The quad has the size of the atlas rectangle, one atlas pixel to one screen
                    // pixel.
                    q.screen = Rect(x + it.shift + e.xOffset, baseline + e.yOffset, e.atlas.width, e.atlas.height);
                    q.atlas = e.atlas;
                } else {
                    const float px = static_cast<float>(sh.pixelSize);
                    // The box leaves 0.05 of the size free on each side of its 0.55 advance: at 20
                    // pixels, 9 wide in 11.
                    q.screen = Rect(x + it.shift + px * 0.05f, baseline - px * 0.7f, px * 0.45f, px * 0.7f);
                }
                // Glyphs without pixels make no quad, but the pen still moves on by their advance.
                if (q.screen.width > 0) out.glyphs.push_back(q);
            }
            x += adv;
        }
    }
    out.size = {widest, total};
    return out;
}

}  // namespace platform
