#include "game/PlayerInfo.h"

#include <charconv>

#include "game/ClassWideState.h"
#include "game/Opcoes.h"
#include "game/helpers/BackupHelper.h"
#include "game/managers/TrofeuManager.h"
#include "platform/core/Log.h"
#include "platform/store/Json.h"
#include "platform/store/KeyValueStore.h"

namespace zalvora {

std::shared_ptr<PlayerInfo> PlayerInfo::playerInfo;
bool PlayerInfo::salvando = false;

namespace {
const ClassWideReset kReset{&PlayerInfo::ResetClassWide};

// Decimal digits with an optional sign, nothing else, within 32 bits.
std::optional<std::int32_t> LerInteiro(const std::string& s) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') {
        ++b;
        if (b != e && *b == '-') return std::nullopt;  // "+-1"
    }
    if (b == e) return std::nullopt;
    std::int32_t v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e) return std::nullopt;
    return v;
}

// A member of "op": absent reads false; of another type too, noted.
bool LerFlag(const platform::JsonValue& op, const char* nome, std::string& estranho) {
    auto it = op.find(nome);
    if (it == op.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    estranho += std::string(estranho.empty() ? "" : ", ") + "\"op\"/\"" + nome + "\" is not a boolean";
    return false;
}
}  // namespace

void PlayerInfo::ResetClassWide() {
    playerInfo.reset();
    salvando = false;
}

std::shared_ptr<PlayerInfo> PlayerInfo::GetInstance() {
    if (!playerInfo) playerInfo = std::shared_ptr<PlayerInfo>(new PlayerInfo());
    return playerInfo;
}

std::shared_ptr<PlayerInfo> PlayerInfo::GetNewInstance() {
    playerInfo = std::shared_ptr<PlayerInfo>(new PlayerInfo());
    return playerInfo;
}

bool PlayerInfo::Salvando() { return salvando; }

PlayerInfo::PlayerInfo() {
    chances = maxChances;
    Carregar();
}

void PlayerInfo::Carregar() {
    const std::string texto = platform::Store::GetString(kChave);
    if (texto.empty()) return;  // first run: defaults, the options stay as they are

    // The record must be whole to be used: a text that is not JSON, lacks
    // "p" or "op", or has no integer in "g" leaves the defaults, and is kept
    // aside so that the next save does not destroy the only copy.
    auto ilegivel = [&](const std::string& motivo) {
        const std::string onde = BackupHelper::Guardar(kChaveBackup, texto);
        platform::Log::Write("pij ilegivel (" + motivo + "): valores padrao; texto guardado em " + onde);
    };
    std::string motivo;
    const auto raiz = platform::JsonParse(texto, &motivo);
    if (!raiz) return ilegivel(motivo);
    if (!raiz->is_object()) return ilegivel("not a JSON object");
    const auto p = raiz->find("p");
    const auto op = raiz->find("op");
    if (p == raiz->end() || !p->is_object()) return ilegivel("no object \"p\"");
    if (op == raiz->end() || !op->is_object()) return ilegivel("no object \"op\"");
    const auto g = p->find("g");
    const std::optional<std::int32_t> max =
        g != p->end() && g->is_string() ? LerInteiro(g->get<std::string>()) : std::nullopt;
    if (!max) return ilegivel("\"p\"/\"g\" is not a decimal integer");

    // Members that may be missing read as empty / false; of the wrong type
    // they read the same, and the text is kept aside all the same.
    std::string estranho;
    std::string t;
    if (const auto it = p->find("t"); it != p->end()) {
        if (it->is_string())
            t = it->get<std::string>();
        else
            estranho = "\"p\"/\"t\" is not a string";
    }
    const bool s = LerFlag(*op, "s", estranho);
    const bool n = LerFlag(*op, "n", estranho);
    const bool a = LerFlag(*op, "a", estranho);
    const bool v = LerFlag(*op, "v", estranho);
    const bool me = LerFlag(*op, "me", estranho);
    if (!estranho.empty()) {
        const std::string onde = BackupHelper::Guardar(kChaveBackup, texto);
        platform::Log::Write("pij em parte ilegivel (" + estranho + "): lido como vazio; texto guardado em " + onde);
    }

    maxGols = *max;
    trofeus = std::move(t);
    Opcoes::NewInstance(s, n, a, v, me);
}

void PlayerInfo::ReduzChances() {
    if (chances > 0) --chances;
}

void PlayerInfo::AddGol() {
    const std::int32_t anterior = gols;
    gols = anterior + 1;
    switch (anterior) {
        case 3: Premiar(TrofeusEnum::BRONZE); break;
        case 7: Premiar(TrofeusEnum::PRATA); break;
        case 12: Premiar(TrofeusEnum::OURO); break;
        case 19: Premiar(TrofeusEnum::PLATINA); break;
        default: break;
    }
}

void PlayerInfo::Premiar(TrofeusEnum t) {
    platform::Log::Write("trofeu = " + NomeTrofeu(t));
    trofeu = TrofeuManager::GetTrofeu(t);
    AddTrofeu(trofeu);
}

void PlayerInfo::AddTrofeu(const std::shared_ptr<const Trofeu>& t) {
    if (!t) return;
    if (!trofeus || trofeus->empty()) trofeus = NomeTrofeu(t->codigo);
    TrofeuManager::ReportarTrofeu(*t);
}

void PlayerInfo::AtualizarPlacar(std::int32_t pontos) {
    if (pontos > maxGols) maxGols = pontos;
}

void PlayerInfo::NovoRecorde() {
    temRecorde = true;
    maxGols = gols;
}

void PlayerInfo::Salvar() {
    struct Marca {
        Marca() { salvando = true; }
        ~Marca() { salvando = false; }
    } marca;
    const auto o = Opcoes::GetInstance();
    platform::Json raiz = platform::Json::object();
    raiz["op"] = {{"s", o->GetSocial()},
                  {"n", o->GetNarracao()},
                  {"a", o->GetAudio()},
                  {"v", o->GetVibrar()},
                  {"me", o->GetModoEconomico()}};
    raiz["p"] = {{"g", std::to_string(maxGols)}, {"t", trofeus.value_or("")}};
    platform::Store::SetString(kChave, platform::JsonDump(raiz));
    platform::Store::Save();
}

}  // namespace zalvora
