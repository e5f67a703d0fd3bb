// The yardstick for the desktop figures: a bare SDL2 + OpenGL 3.3 program
// that only clears and swaps, timed exactly as the game times itself
// (--stats): start-up to the first presented frame, the median and 99th
// percentile work time of a frame with the 60 fps pacing sleep left out, the
// CPU time per frame of all the process's threads, and peak memory.
// Usage: desktop_bare FRAMES STATS_FILE [triangle]
// With "triangle" it also draws one textured triangle each frame: the cost
// of a software rasterizer's first shader (compiled on first use) that any
// program drawing anything pays, shown beside the figures for context.
#include <SDL.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

long PeakRssKib() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

double ProcessCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const auto processStart = Clock::now();
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    const std::string statsPath = argc > 2 ? argv[2] : "bare-stats.txt";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 800,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!w) return 1;
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) return 1;
    SDL_GL_SetSwapInterval(1);
    const bool triangle = argc > 3 && std::string(argv[3]) == "triangle";
    GLuint program = 0, vao = 0, tex = 0;
    if (triangle) {
        const char* vs = "#version 330 core\nlayout(location=0) in vec2 p; out vec2 uv;"
                         "void main(){ uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }";
        const char* fs = "#version 330 core\nin vec2 uv; uniform sampler2D t; out vec4 c;"
                         "void main(){ c = texture(t, uv); }";
        auto compile = [](GLenum type, const char* src) {
            GLuint s = glCreateShader(type);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            return s;
        };
        program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
        glLinkProgram(program);
        const float pts[] = {-1, -1, 3, -1, -1, 3};
        GLuint vbo = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof pts, pts, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        const unsigned char px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    double firstFrameMs = 0, cpuAfterFirst = 0;
    std::vector<double> frameMs;
    auto next = Clock::now();
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    for (int n = 0; n < frames; ++n) {
        std::this_thread::sleep_until(next);
        next += period;
        const auto start = Clock::now();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        glViewport(0, 0, 1280, 800);
        glClearColor(0.2f, 0.3f, 0.5f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (triangle) {
            glUseProgram(program);
            glBindVertexArray(vao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        SDL_GL_SwapWindow(w);
        const auto end = Clock::now();
        if (n == 0) {
            firstFrameMs = std::chrono::duration<double, std::milli>(end - processStart).count();
            cpuAfterFirst = ProcessCpuMs();
        } else {
            frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    const double cpuMs = ProcessCpuMs() - cpuAfterFirst;
    std::sort(frameMs.begin(), frameMs.end());
    std::ofstream out(statsPath);
    out << "first_frame_ms " << firstFrameMs << "\n"
        << "frame_ms_median " << (frameMs.empty() ? 0 : frameMs[frameMs.size() / 2]) << "\n"
        << "frame_ms_p99 " << (frameMs.empty() ? 0 : frameMs[frameMs.size() * 99 / 100]) << "\n"
        << "cpu_ms_per_frame " << (frameMs.empty() ? 0 : cpuMs / static_cast<double>(frameMs.size())) << "\n"
        << "frames " << frameMs.size() << "\n"
        << "peak_rss_kib " << PeakRssKib() << "\n";
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
