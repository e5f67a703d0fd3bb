#include "game/helpers/BackupHelper.h"

#include "platform/store/KeyValueStore.h"

namespace zalvora {

std::string BackupHelper::Guardar(const std::string& chave, const std::string& texto) {
    using platform::Store;
    for (int n = 0;; ++n) {
        const std::string k = n == 0 ? chave : chave + "." + std::to_string(n);
        if (!Store::HasKey(k)) {
            Store::SetString(k, texto);
            return k;
        }
        if (Store::GetString(k) == texto) return k;
    }
}

}  // namespace zalvora
