/*
 * Keeps the leaderboard in two forms: listaPlacares, which is sorted and written out, and
 * placares, which the queries read. Loading fills both from the stored text, and SalvarPlacar adds
 * to the first, writes it and loads again, so the two agree afterwards. Parsing is all or nothing:
 * a text with one bad entry is set aside whole through BackupHelper and the list starts empty. The
 * single instance loads itself in its constructor.
 */
#include "game/social/PlacaresManager.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "game/ClassWideState.h"
#include "game/helpers/BackupHelper.h"
#include "platform/core/Log.h"
#include "platform/store/Json.h"
#include "platform/store/KeyValueStore.h"

namespace zalvora {

std::shared_ptr<PlacaresManager> PlacaresManager::instance;

namespace {
const ClassWideReset kReset{&PlacaresManager::ResetClassWide};

std::optional<std::int32_t> Int32(const platform::JsonValue& j) {
    if (!j.is_number_integer()) return std::nullopt;
    // Large values are tested while still unsigned, since one past the 64-bit signed range could
    // turn negative when read as signed. Out-of-range numbers are refused, not cut: 2147483647
    // passes, 2147483648 does not.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(u);
    }
    const auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(i);
}
}  // namespace

// Whoever still holds the pointer keeps the old manager alive; the next GetInstance makes another
// and loads again.
void PlacaresManager::ResetClassWide() { instance.reset(); }

PlacaresManager::PlacarSaveInfo::PlacarSaveInfo(const Placar& p)
    : mj(p.GetModoDeJogo()), nj(p.GetNomeJogador()), gs(p.GetGols()), dt(p.GetDataCriado()) {}

std::shared_ptr<PlacaresManager> PlacaresManager::GetInstance() {
    // The constructor is private, so std::make_shared could not call it.
    if (!instance) instance = std::shared_ptr<PlacaresManager>(new PlacaresManager());
    return instance;
}

PlacaresManager::PlacaresManager() { CarregarPlacares(); }

static_assert(PlacaresManager::kTamanhoMaximo <= platform::kJsonMaxBytes / 2, "well inside what the reader takes");

namespace {
platform::Json Objeto(const PlacaresManager::PlacarSaveInfo& p) {
    return {{"mj", static_cast<std::int32_t>(p.mj)}, {"nj", p.nj}, {"gs", p.gs}, {"dt", p.dt}};
}
// These two must match, byte for byte, what ParaJson writes around the entries, or CortarAoTamanho
// would count a size the real text does not have.
constexpr std::string_view kAntes = R"({"listaPlacares":[)";
constexpr std::string_view kDepois = "]}";
}  // namespace

std::string PlacaresManager::ParaJson(const SaveInfo& info) {
    platform::Json lista = platform::Json::array();
    for (const auto& p : info.listaPlacares) lista.push_back(Objeto(p));
    platform::Json raiz = platform::Json::object();
    raiz["listaPlacares"] = std::move(lista);
    return platform::JsonDump(raiz);
}

std::size_t PlacaresManager::CortarAoTamanho(std::vector<PlacarSaveInfo>& lista, std::size_t maximo) {
    // The text is the entries' own texts, a comma between two, in a fixed frame.
    std::size_t tamanho = kAntes.size() + kDepois.size();
    std::size_t cabem = 0;
    // Stops at the first entry that does not fit, even if a later one is shorter, so what stays is
    // an unbroken run from the top. The frame takes 20 bytes: with entries of 50 bytes and a limit
    // of 121, the first makes 70, the second with its comma 121, and the third is left out.
    for (; cabem < lista.size(); ++cabem) {
        const std::size_t proximo = platform::JsonDump(Objeto(lista[cabem])).size() + (cabem > 0 ? 1 : 0);
        if (tamanho + proximo > maximo) break;
        tamanho += proximo;
    }
    const std::size_t fora = lista.size() - cabem;
    lista.resize(cabem);
    return fora;
}

std::optional<PlacaresManager::SaveInfo> PlacaresManager::DeJson(const std::string& texto, std::string& motivo) {
    const auto raiz = platform::JsonParse(texto, &motivo);
    if (!raiz) return std::nullopt;
    const auto lista = raiz->is_object() ? raiz->find("listaPlacares") : raiz->end();
    if (!raiz->is_object() || lista == raiz->end() || !lista->is_array()) {
        motivo = "no array \"listaPlacares\"";
        return std::nullopt;
    }
    SaveInfo info;
    std::size_t i = 0;
    for (const auto& e : *lista) {
        // The index counts from 0 and goes into the reason, so the log points at the bad entry.
        const std::string onde = "\"listaPlacares\"[" + std::to_string(i++) + "]";
        if (!e.is_object()) {
            motivo = onde + " is not an object";
            return std::nullopt;
        }
        const auto mj = e.contains("mj") ? Int32(e["mj"]) : std::nullopt;
        const auto gs = e.contains("gs") ? Int32(e["gs"]) : std::nullopt;
        const bool nj = e.contains("nj") && e["nj"].is_string();
        const bool dt = e.contains("dt") && e["dt"].is_string();
        // One bad entry refuses the whole text; skipping it would let the next save drop it for
        // good.
        if (!mj || !gs || !nj || !dt) {
            motivo = onde + " lacks an integer \"mj\" or \"gs\" or a string \"nj\" or \"dt\"";
            return std::nullopt;
        }
        PlacarSaveInfo p;
        p.mj = static_cast<ModoDeJogo>(*mj);
        p.nj = e["nj"].get<std::string>();
        p.gs = *gs;
        p.dt = e["dt"].get<std::string>();
        info.listaPlacares.push_back(std::move(p));
    }
    return info;
}

void PlacaresManager::CarregarPlacares() {
    using platform::Store;
    // Stored as another type it reads as absent (the store logs which).
    const std::optional<std::string> guardado = Store::FindString(kChave);
    // Leaves placares without a value, which GetPlacaresPorModo passes on as "nothing stored yet";
    // an unreadable text ends in an empty list instead.
    if (!guardado) {
        platform::Log::Write("nao possui save");
        return;
    }
    const std::string& texto = *guardado;
    std::string motivo;
    auto info = DeJson(texto, motivo);
    if (!info) {
        // An empty leaderboard, and the text kept aside so that the next
        // saved result does not destroy the only copy.
        const std::string onde = BackupHelper::Guardar(kChaveBackup, texto);
        platform::Log::Write("placares ilegivel (" + motivo + "): placar vazio; texto guardado em " + onde);
        // The code below reads info either way, so it needs a value here.
        info.emplace();
    }
    listaPlacares = std::move(info->listaPlacares);
    placares.emplace();
    placares->reserve(listaPlacares.size());
    for (const auto& p : listaPlacares) placares->emplace_back(p.mj, p.nj, p.gs, p.dt);
}

int PlacaresManager::OrdenarPorGols(const PlacarSaveInfo& p1, const PlacarSaveInfo& p2) {
    // Comparisons instead of a subtraction, which could overflow for goals far apart; 5 against 3
    // gives 0 - 1 = -1, so the higher score sorts first.
    return (p2.gs > p1.gs) - (p2.gs < p1.gs);
}

void PlacaresManager::SalvarPlacar(const Placar& placar) {
    // Added at the end so that the stable sort puts it behind earlier results with the same goals.
    listaPlacares.emplace_back(placar);
    std::stable_sort(listaPlacares.begin(), listaPlacares.end(),
                     [](const PlacarSaveInfo& a, const PlacarSaveInfo& b) { return OrdenarPorGols(a, b) < 0; });
    std::string texto = ParaJson(SaveInfo{listaPlacares});
    if (texto.size() > kTamanhoMaximo) {
        // Best first: what does not fit is the lowest (and, among equal goals, the latest).
        const std::size_t fora = CortarAoTamanho(listaPlacares, kTamanhoMaximo);
        platform::Log::Write("placares acima de " + std::to_string(kTamanhoMaximo) + " bytes: " +
                             std::to_string(fora) + " placares mais baixos deixados de fora");
        // Built again because the first text still holds the entries just cut.
        texto = ParaJson(SaveInfo{listaPlacares});
    }
    platform::Store::SetString(kChave, texto);
    platform::Store::Save();
    // Only loading fills placares, so without this the queries would not show the new result.
    CarregarPlacares();
}

std::optional<std::vector<Placar>> PlacaresManager::GetPlacaresPorModo(ModoDeJogo modo) const {
    if (!placares) return std::nullopt;
    std::vector<Placar> lista;
    for (const auto& p : *placares)
        if (p.GetModoDeJogo() == modo) lista.push_back(p);
    return lista;
}

}  // namespace zalvora
