#pragma once
// Draws the interface's draw lists (screen pixels, origin top-left): solid
// and textured rectangles, horizontal and radial fills, and text from the
// glyph atlas. Consecutive commands that share a texture go out in one
// draw call. Opaque rectangles that nothing drawn before them overlaps go
// first, without blending, when together they cover enough of the window
// to pay for a draw call of their own: a software rasterizer then writes
// their pixels without reading what is under them, and the picture is the
// same.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/backend/desktop/GlProgram.h"
#include "platform/ui/DrawList.h"

namespace platform::desktop {

class GlResources;

class GlGui {
public:
    GlGui(GlResources& resources, bool gles);
    ~GlGui();
    GlGui(const GlGui&) = delete;
    GlGui& operator=(const GlGui&) = delete;
    // False once the program failed to build (the interface is then not drawn).
    bool ok() const { return !failed_; }

    // Returns the draw calls issued.
    int Draw(const DrawList& list, int screenWidth, int screenHeight);
    // Hides whatever is drawn under it: full alpha, solid or of an opaque
    // texture, not partly filled.
    static bool Opaque(const DrawCommand& c);
    // Covers the whole window with a texture (the offscreen world), scaled
    // with linear filtering, with the interface's vertex layout and state
    // and a fragment stage of one fetch (the interface's own reads the glyph
    // atlas too, at every pixel of the window). A software rasterizer so
    // compiles one small shader instead of blit shaders. Returns the draw
    // calls.
    int DrawImage(GLuint texture, int screenWidth, int screenHeight);
    // The same with the image's stair-stepped edges smoothed in the same
    // pass (a few more fetches a pixel); the texture's size in texels sets
    // how far it looks. Painted plain where the driver refuses the program.
    int DrawImageSmoothed(GLuint texture, int textureWidth, int textureHeight, int screenWidth, int screenHeight);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a, atlas;
    };
    void Rect(const DrawCommand& c);
    void Radial(const DrawCommand& c);
    void Text(const DrawCommand& c);
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const glm::vec4& col,
              float atlas);
    void Flush(int& calls);
    // Adds the command's vertices, flushing first if it reads another texture.
    void Add(const DrawCommand& c, int& calls);
    void Begin(int screenWidth, int screenHeight);
    void End();
    void UploadAtlas();
    bool EnsureBuilt();

    GlResources& resources_;
    bool gles_ = false;
    bool failed_ = false;
    GlProgram program_;
    GLint uScreen_ = -1, uTex_ = -1;
    // The programs that paint a whole-window image; each built at its first use.
    struct ImageProgram {
        GlProgram program;
        bool failed = false;
        GLint uScreen = -1, uTex = -1, uTexel = -1;
        // Builds it if need be; false once it failed.
        bool Ready(const char* name, const char* fragment, bool gles, const GlProgramCache* cache);
    };
    int PaintImage(GLuint texture, int screenWidth, int screenHeight, const glm::vec2* texel);
    ImageProgram image_, smoothedImage_;
    GLuint vao_ = 0, vbo_ = 0, atlasTex_ = 0;
    std::uint64_t atlasVersion_ = 0;
    int atlasGlyphRows_ = 0;  // the glyph atlas's height the texture was made for
    float whiteV_ = 1.f;      // v of the white rows' middle, for that height
    std::vector<Vertex> vertices_;
    GLuint boundTexture_ = 0;
    std::vector<bool> early_;           // Draw: the commands of its first, unblended pass
    std::vector<platform::Rect> later_;  // Draw: where the commands left for blending reach
};

}  // namespace platform::desktop
