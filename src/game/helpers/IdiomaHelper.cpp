/*
 * Settles one interface language for the whole process and hands it out. The value sits in a
 * static field, and the instance only marks that the constructor has run: the first GetIdioma
 * makes it, and the constructor then reads the store or falls back to the system language.
 */
#include "game/helpers/IdiomaHelper.h"

#include "game/ClassWideState.h"
#include "platform/store/KeyValueStore.h"

namespace zalvora {

std::unique_ptr<IdiomaHelper> IdiomaHelper::instance;
Idioma IdiomaHelper::idioma = Idioma::INGLES;

namespace {
const ClassWideReset kReset{&IdiomaHelper::ResetClassWide};
}

void IdiomaHelper::ResetClassWide() {
    instance.reset();
    idioma = Idioma::INGLES;
}

IdiomaHelper::IdiomaHelper() {
    // Stored as another type, or beyond 32 bits, it reads as absent (logged):
    // the system language then, as on a first start.
    if (const auto guardado = platform::Store::FindInt(kChave))
        idioma = static_cast<Idioma>(*guardado);
    else
        AlterarIdioma(platform::Application::systemLanguage());
}

Idioma IdiomaHelper::GetIdioma() {
    if (!instance) instance = std::unique_ptr<IdiomaHelper>(new IdiomaHelper());
    return idioma;
}

// Leaves the texts alone: TextosHelper keeps its pool in the former language until AtualizarIdioma
// is called after this.
void IdiomaHelper::SetIdioma(Idioma i) {
    idioma = i;
    platform::Store::SetInt(kChave, static_cast<std::int32_t>(i));
}

std::string IdiomaHelper::GetIdiomaLocalmente() {
    switch (idioma) {
        case Idioma::PORTUGUES: return "Português";
        case Idioma::ESPANHOL: return "Español";
        case Idioma::ALEMAO: return "Deutch";
        case Idioma::ITALIANO: return "Italiano";
        // Leaves the switch to share the last return with values that match no case, such as a
        // stored 7.
        case Idioma::INGLES: break;
    }
    return "English";
}

void IdiomaHelper::AlterarIdioma(platform::SystemLanguage _idioma) {
    using platform::SystemLanguage;
    switch (_idioma) {
        case SystemLanguage::German: idioma = Idioma::ALEMAO; break;
        case SystemLanguage::Italian: idioma = Idioma::ITALIANO; break;
        case SystemLanguage::Portuguese: idioma = Idioma::PORTUGUES; break;
        case SystemLanguage::Spanish: idioma = Idioma::ESPANHOL; break;
        // Any system language without a column in the text tables gets English.
        default: idioma = Idioma::INGLES; break;
    }
}

}  // namespace zalvora
