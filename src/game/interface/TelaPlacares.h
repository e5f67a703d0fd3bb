#pragma once
// The leaderboard screen: a fixed number of lines listing the stored
// results of one mode (number, name, a dotted leader, goals), two buttons
// switching between the NORMAL and POR_TEMPO lists, and a back button. It
// is opened over the game-over screen and from the main menu; whoever opens
// it listens to `fechou` and closes it. The screen only raises `fechou`:
// on its back button and on the back key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/ModoDeJogo.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace zalvora {

class TelaPlacares final : public platform::Component {
public:
    std::vector<platform::Ref<platform::Text>> txtPlacares;
    platform::Ref<platform::Button> btNormal;
    platform::Ref<platform::Button> btTempo;
    platform::Ref<platform::Text> lbPlacares;
    platform::Ref<platform::Text> lbBtPorTempo;
    platform::Ref<platform::Text> lbBtNormal;
    platform::Ref<platform::Text> lbBtVoltar;
    platform::Event<> fechou;
    ModoDeJogo modoDeJogoApresentado = ModoDeJogo::NORMAL;

    // The line without a result.
    static constexpr std::string_view kLinhaVazia = "............................................................";
    // Name plus goal digits, in UTF-16 code units, up to which the leader
    // keeps every line the same width.
    static constexpr std::size_t kLarguraNomeEGols = 20;
    // The longest name a line shows whole, in UTF-16 code units: as many as
    // the name field takes, whatever the goal count beside it (the line's
    // box has room for it). Longer stored names are cut with an ellipsis.
    static constexpr std::size_t kMaxNome = 20;

    void TrocarModoDeJogoApresentado(ModoDeJogo modo);
    void Fechar() { fechou.Invoke(); }

    void OnEnable() override;
    void Update() override;

    // One line of the list: position from 1 ("00" format), ". ", the name,
    // the leader, the goals. A name longer than kMaxNome is cut, with an
    // ellipsis, to that length; its spaces and control
    // characters show as no-break spaces (a whole cell of the list's fixed
    // pitch). Only the line changes: the stored name is left as it is.
    static std::string FormatarLinha(std::size_t posicao, std::string_view nome, std::int32_t gols);
    // " " followed by 20 - nCaracteres ". " pairs (none from 20 up).
    static std::string GetPontilhado(std::int32_t nCaracteres);
    // Length of UTF-8 text in UTF-16 code units (a malformed byte counts one).
    static std::size_t TamanhoUtf16(std::string_view texto);
    // The name as a line shows it: at most maxUnidades UTF-16 code units,
    // ending in an ellipsis when cut, spaces and control characters as no-break spaces.
    static std::string NomeParaLinha(std::string_view nome, std::size_t maxUnidades);

private:
    void CarregarPlacares();
    void AtualizarTextos();
    void AtualizarBotoes();
};

}  // namespace zalvora
