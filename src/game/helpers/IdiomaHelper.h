#pragma once
// The interface language of the whole game: settled on first use (the
// player's stored choice under "Idioma", else derived from the system
// language, not stored), changed by the options screen.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Application.h"

namespace zalvora {

// A stored value outside 0..4 is kept as it is (see TextosHelper).
enum class Idioma : std::int32_t { INGLES = 0, PORTUGUES = 1, ESPANHOL = 2, ALEMAO = 3, ITALIANO = 4 };

class IdiomaHelper {
public:
    static constexpr const char* kChave = "Idioma";

    // Settles the language on the first call, then returns it.
    static Idioma GetIdioma();
    // 5, the number of languages.
    static std::int32_t MaxIdiomaDisponiveis() { return 5; }
    // Sets the language and the store's integer "Idioma" (written to disk
    // with the store's next write).
    static void SetIdioma(Idioma i);
    // The language's own name ("Deutch" for German); "English" for a value
    // outside 0..4. Does not settle the language.
    static std::string GetIdiomaLocalmente();

    // Back to "not settled", INGLES (see ClassWideState.h).
    static void ResetClassWide();

private:
    IdiomaHelper();
    static void AlterarIdioma(platform::SystemLanguage _idioma);

    static std::unique_ptr<IdiomaHelper> instance;
    static Idioma idioma;
};

}  // namespace zalvora
