/*
 * Fills in the same fields as the square layout, with positions for a 1280-wide virtual screen.
 */
#include "game/interface/GUIRectsWide.h"

namespace zalvora {

GUIRectsWide::GUIRectsWide() : GUIRects(1280.f, 800.f, 1.6f) {
    // Overhangs by 260 on both sides: -260 + 1800 = 1540 = 1280 + 260, so the fade covers the
    // edges.
    fadeRect = {-260, 0, 1800, 800};
    btAchievementsMenu = {390, 621, 116, 116};
    btLeaderboardsMenu = {777, 621, 116, 116};
    btAvaliarJogo = {10, 665, 132, 132};
    btMaisJogos = {1144, 665, 132, 132};
    btJogar = {562, 598, 162, 162};
    lbQuendrix = {842, 5, 432, 18};
    lbLogo = {333, 60, 614, 240};
    lbTutorial = {340, 370, 600, 400};
    lbGols = {0, 24, 1280, 150};
    lbClick = {530, 640, 210, 50};
    grAssistirVideo = {290, 250, 700, 300};
    yChances = 30;
    wLbGameOver = 1280;
    xGrTelaDePontos = 230;
    xGrBotoesTelaDePontos = 0;
    yGrBotoesTelaDePontos = 720;
}

}  // namespace zalvora
