/*
 * Reads whole files through a replaceable reader and keeps the list of asset folders. Both
 * settings sit in one state created on first use, and a mutex guards every access to them.
 */
#include "platform/core/Files.h"

#include <fstream>
#include <iterator>
#include <mutex>

namespace platform {

namespace {
struct FileState {
    std::mutex mutex;
    Files::Reader reader;
    std::vector<std::string> folders;
};
FileState& State() {
    static FileState s;
    return s;
}

// An empty file gives an empty vector, not none; none means the open failed or the stream went
// bad.
std::optional<Files::Bytes> PlainRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Files::Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}
}  // namespace

std::optional<Files::Bytes> Files::Read(const std::string& path) {
    Reader reader;
    {
        // Only the copy is made under the lock, so a slow read blocks no other caller and a reader
        // may itself call Files.
        std::lock_guard lock(State().mutex);
        reader = State().reader;
    }
    return reader ? reader(path) : PlainRead(path);
}

void Files::SetReader(Reader reader) {
    std::lock_guard lock(State().mutex);
    State().reader = std::move(reader);
}

std::vector<std::string> Files::AssetFolders() {
    std::vector<std::string> out;
    {
        std::lock_guard lock(State().mutex);
        out = State().folders;
    }
#ifdef ZALVORA_ASSET_DIR
    out.emplace_back(ZALVORA_ASSET_DIR);
#endif
    return out;
}

void Files::SetAssetFolders(std::vector<std::string> folders) {
    std::lock_guard lock(State().mutex);
    State().folders = std::move(folders);
}

}  // namespace platform
