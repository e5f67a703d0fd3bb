#pragma once
// TrueType fonts (DejaVu Sans regular and bold, found at run time) and the
// glyph atlas the renderer samples text from.
//
// The fonts are class-wide: loaded once per process on first use. When a
// file cannot be found or read, one log line says so and text is laid out
// with fixed-width boxes instead (Font::Get returns none), so nothing that
// measures or draws text ever fails.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/DrawList.h"

struct stbtt_fontinfo;

namespace platform {

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The regular or bold face, or none when no font file is usable. If only
    // one face exists it serves for both.
    static Font* Get(bool bold);
    // Where the faces are looked for: $ZALVORA_FONT_DIR, then fonts/ in
    // each of the game's asset folders (Files::AssetFolders).
    static std::vector<std::string> SearchFolders();
    // Looks only in these folders from now on (empty: the usual ones) and
    // forgets the faces loaded so far; they are found again on next use.
    static void UseFolders(std::vector<std::string> folders);
    // Loads a face from a file; none (and one log line) on failure.
    static std::unique_ptr<Font> Load(const std::string& path);
    // The same from the file's bytes (path only names it in the log).
    static std::unique_ptr<Font> FromBytes(std::vector<std::uint8_t> data, const std::string& path);

    struct GlyphInfo {
        int index = 0;       // 0: the font has no such glyph
        float advance = 0;   // font units
    };
    const GlyphInfo& Glyph(char32_t cp) const;
    bool HasGlyph(char32_t cp) const { return Glyph(cp).index != 0; }
    // Font units to pixels for a font size in pixels (the em size).
    float Scale(float pixelSize) const;
    float KernAdvance(int glyphA, int glyphB) const;  // font units
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative
    float lineGap() const { return lineGap_; }
    const stbtt_fontinfo& info() const { return *info_; }
    const std::string& path() const { return path_; }
    int id() const { return id_; }

private:
    Font() = default;
    std::string path_;
    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int id_ = 0;
    bool hasKern_ = false;
    mutable std::unordered_map<char32_t, GlyphInfo> glyphs_;
};

// One 8-bit coverage texture holding every glyph drawn so far, packed in
// shelves. It is kWidth wide and only as tall as its shelves need (grown in
// steps of kGrowRows, up to kMaxHeight): a menu's few sizes of one script
// use a fraction of the largest atlas, and a renderer keeps a copy of it.
// Growing adds rows below, so glyphs placed earlier keep their place. When
// the tallest atlas is full it starts over (version() changes, so the
// renderer uploads it again and layouts made earlier are laid out anew).
class GlyphAtlas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kMaxHeight = 1024;
    static constexpr int kGrowRows = 128;
    static GlyphAtlas& Instance();

    struct Entry {
        Rect atlas;       // pixels in the atlas
        float xOffset = 0, yOffset = 0;  // bitmap corner from the pen, pixels (y down)
    };
    // The glyph of that face at that pixel size, rasterized on first use.
    const Entry& Get(const Font& font, int glyphIndex, int pixelSize);

    // width() x height() coverage values, row by row from the top.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    int width() const { return kWidth; }
    int height() const { return height_; }
    // Changes whenever pixels change (new glyphs, more rows, or a restart).
    std::uint64_t version() const { return version_; }
    // Bumped only when the atlas starts over: older layouts are invalid.
    std::uint64_t generation() const { return generation_; }
    std::size_t glyphCount() const { return entries_.size(); }

private:
    GlyphAtlas();
    void Clear();
    // Makes the atlas at least `rows` tall (at most kMaxHeight).
    void Grow(int rows);
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    int height_ = 0;
    int penX_ = 1, penY_ = 1, shelfHeight_ = 0;
    std::uint64_t version_ = 1, generation_ = 1;
};

// How to lay out a piece of text.
struct TextSettings {
    float pixelSize = 14;       // em size in pixels
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;          // break lines at spaces to stay within the width
    float lineSpacing = 1.f;    // multiplies the font's line height
    // Above 0: a fixed pitch, for lists whose columns must line up in a
    // proportional face. Every letter takes one cell of cellWidth x the em
    // size, centred in it; dots and plain spaces take half a cell, so a dot
    // leader of ". " pairs is as wide as the letters it stands for (a
    // no-break space takes a whole cell, for spaces inside a column).
    float cellWidth = 0;
    bool operator==(const TextSettings&) const = default;
};

// Lays out UTF-8 text in a rectangle (pixels, top-left origin): lines break
// at "\n" and, with wrap, between words (a word wider than the rectangle is
// broken between letters); each line is aligned on its own, the block as a
// whole vertically. Text may overflow the rectangle; it is never clipped.
TextLayout LayoutText(std::string_view utf8, const Rect& rect, const TextSettings& settings);
// The size the text takes (maxWidth <= 0: no wrapping).
glm::vec2 MeasureText(std::string_view utf8, const TextSettings& settings, float maxWidth = 0);

}  // namespace platform
