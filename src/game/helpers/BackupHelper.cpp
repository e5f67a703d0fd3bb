#include "game/helpers/BackupHelper.h"

#include "platform/store/KeyValueStore.h"

namespace zalvora {

namespace {
std::string Chave(const std::string& base, std::size_t n) { return n == 0 ? base : base + "." + std::to_string(n); }
}  // namespace

std::string BackupHelper::Guardar(const std::string& chave, const std::string& texto) {
    using platform::Store;
    // The kept copies, oldest first (a store written before the bound may hold more).
    std::size_t tinha = 0;
    for (; Store::HasKey(Chave(chave, tinha)); ++tinha)
        if (Store::GetString(Chave(chave, tinha)) == texto) return Chave(chave, tinha);
    if (tinha < kMaxCopias) {
        Store::SetString(Chave(chave, tinha), texto);
        return Chave(chave, tinha);
    }
    // Full: the newest kMaxCopias - 1 move down to the first keys, the new one last.
    const std::size_t primeiro = tinha - (kMaxCopias - 1);
    for (std::size_t n = 0; n + 1 < kMaxCopias; ++n)
        Store::SetString(Chave(chave, n), Store::GetString(Chave(chave, primeiro + n)));
    Store::SetString(Chave(chave, kMaxCopias - 1), texto);
    for (std::size_t n = kMaxCopias; n < tinha; ++n) Store::DeleteKey(Chave(chave, n));
    return Chave(chave, kMaxCopias - 1);
}

}  // namespace zalvora
