#pragma once
// The options record: five on/off settings. `audio` drives the listener
// volume and `modoEconomico` the target frame rate, applied as they are set.
// It has no storage of its own: the player record writes it (member "op" of
// "pij") and replaces it with the stored one when it loads.
#include <memory>

namespace zalvora {

class Opcoes {
public:
    // The live record; with none, a new one with the defaults (social off,
    // narration, audio and vibration on, economy off).
    static std::shared_ptr<Opcoes> GetInstance();
    // A new record from the five flags becomes the live one (an earlier
    // reference keeps the old object).
    static std::shared_ptr<Opcoes> NewInstance(bool _s, bool _n, bool _a, bool _v, bool _me);

    void SetSocial(bool _vl) { social = _vl; }
    void SetNarracao(bool _vl) { narracao = _vl; }
    void SetVibrar(bool _vl) { vibrar = _vl; }
    // Listener volume 1.0 or 0.0.
    void SetAudio(bool _vl);
    // Target frame rate 30 or 60.
    void SetModoEconomico(bool _vl);

    // Saves the live player record, which writes the live options with it.
    void SalvarAlteracoes();

    bool GetSocial() const { return social; }
    bool GetNarracao() const { return narracao; }
    bool GetAudio() const { return audio; }
    bool GetVibrar() const { return vibrar; }
    bool GetModoEconomico() const { return modoEconomico; }

    // Back to "no live record" (see ClassWideState.h).
    static void ResetClassWide();

private:
    Opcoes(bool _s, bool _n, bool _a, bool _v, bool _me);

    bool social = false;
    bool narracao = true;
    bool audio = true;
    bool vibrar = true;
    bool modoEconomico = false;

    static std::shared_ptr<Opcoes> opcoes;
};

}  // namespace zalvora
