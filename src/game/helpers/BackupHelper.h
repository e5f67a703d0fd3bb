#pragma once
// Keeps a stored text that could not be read, so that the save which
// replaces it does not destroy the only copy; within bounds, so that a
// record that keeps coming back damaged cannot make the store grow for good.
#include <cstddef>
#include <string>

namespace zalvora {

class BackupHelper {
public:
    // Copies kept per record: "chave", "chave.1", "chave.2", oldest first.
    static constexpr std::size_t kMaxCopias = 3;
    // Sets `texto`, whole (a copy cut short could never be read again), under the first
    // free of the keys above; a text already kept is not kept twice. When
    // all are taken, the oldest copy goes and the others move down one.
    // Returns the key that holds it. In memory only: it reaches disk with
    // the store's next write, in the same transaction as whatever replaces
    // the unreadable text.
    static std::string Guardar(const std::string& chave, const std::string& texto);
};

}  // namespace zalvora
