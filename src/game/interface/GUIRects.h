#pragma once
// The overlay's virtual resolution: which layout the screen gets (wide or
// square, by its aspect ratio), the matrix that maps the layout's virtual
// units onto the screen (the area spans the full height, centred across,
// with an optional stored zoom "ajusteTela"), and the rectangles the
// overlay draws into. One layout per process, shared by every scene load.
//
// The desktop window can be resized or switched to full screen, so the
// overlay asks SeguirTela() each frame: when the screen size is no longer
// the one the layout was made for, the layout is made again for the new
// size, exactly as it would have been made for that size at start.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/ui/DrawList.h"

namespace zalvora {

class GUIRects {
public:
    virtual ~GUIRects() = default;

    // The layout, made on the first call (reading the screen then only).
    static std::shared_ptr<GUIRects> GetInstance();
    // The screen's aspect ratio, long side over short side (cached).
    static float GetRatio();
    // The layout for the current screen size: the same object while the
    // size is unchanged, a new one made for the new size otherwise.
    static std::shared_ptr<GUIRects> SeguirTela();
    // Back to "no layout" (see ClassWideState.h).
    static void ResetClassWide();

    // Rewrites offset and matrix for a zoom of the drawing area (1: none),
    // always from the unzoomed area, centred on both axes.
    void AtualizarMatriz(float vl);

    glm::mat4 matrix{1.f};
    platform::Rect fadeRect;
    platform::Rect btAchievementsMenu;
    platform::Rect btLeaderboardsMenu;
    platform::Rect btAvaliarJogo;
    platform::Rect btMaisJogos;
    platform::Rect btJogar;
    platform::Rect lbQuendrix;
    platform::Rect lbLogo;
    platform::Rect lbTutorial;
    platform::Rect lbGols;
    std::int32_t yChances = 0;
    platform::Rect lbClick;
    platform::Rect grAssistirVideo;
    std::int32_t wLbGameOver = 0;
    std::int32_t xGrTelaDePontos = 0;
    std::int32_t xGrBotoesTelaDePontos = 0;
    std::int32_t yGrBotoesTelaDePontos = 0;

    // For tests and the overlay: what the matrix is made of.
    glm::vec3 GetOffset() const { return offset; }
    float GetWidthFixo() const { return widthFixo; }
    float GetHeightFixo() const { return heightFixo; }
    float GetW() const { return w; }
    float GetH() const { return h; }
    // The screen size the layout was made for.
    glm::ivec2 GetTela() const { return tela; }

protected:
    // The steps both layouts share: the area, the matrix, the stored zoom.
    GUIRects(float widthFixo, float heightFixo, float fatorArea);

    glm::vec3 offset{0.f};
    float w = 0;
    float h = 0;
    float heightFixo = 0;
    float widthFixo = 0;

private:
    static float screenRatio;
    static std::shared_ptr<GUIRects> instance;
    static std::shared_ptr<GUIRects> Criar();
    glm::ivec2 tela{0};
};

}  // namespace zalvora
