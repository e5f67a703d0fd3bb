#pragma once
// Keeps a stored text that could not be read, so that the save which
// replaces it does not destroy the only copy.
#include <string>

namespace zalvora {

class BackupHelper {
public:
    // Sets `texto` under `chave`, or, when `chave` already holds another
    // text, under the first free "chave.1", "chave.2"...; a text already kept
    // there is not kept twice. Returns the key that holds it. In memory only:
    // it reaches disk with the store's next write, in the same transaction
    // as whatever replaces the unreadable text.
    static std::string Guardar(const std::string& chave, const std::string& texto);
};

}  // namespace zalvora
