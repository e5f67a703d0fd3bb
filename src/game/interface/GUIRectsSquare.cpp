/*
 * Fills in the fixed rectangles and offsets of the 1024-wide layout; the drawing code is left to
 * read them.
 */
#include "game/interface/GUIRectsSquare.h"

namespace zalvora {

GUIRectsSquare::GUIRectsSquare() : GUIRects(1024.f, 768.f, 1.333f) {
    // Overhangs the virtual screen by 160 on both sides: -160 + 1344 = 1184 = 1024 + 160.
    fadeRect = {-160, 0, 1344, 768};
    btAchievementsMenu = {262, 589, 116, 116};
    btLeaderboardsMenu = {649, 589, 116, 116};
    btAvaliarJogo = {10, 633, 132, 132};
    btMaisJogos = {888, 633, 132, 132};
    btJogar = {434, 566, 162, 162};
    lbQuendrix = {586, 5, 432, 18};
    lbLogo = {205, 60, 614, 240};
    lbTutorial = {212, 340, 600, 400};
    lbGols = {0, 24, 1024, 150};
    lbClick = {404, 620, 210, 50};
    grAssistirVideo = {162, 234, 700, 300};
    yChances = 30;
    wLbGameOver = 1024;
    xGrTelaDePontos = 102;
    xGrBotoesTelaDePontos = -128;
    yGrBotoesTelaDePontos = 700;
}

}  // namespace zalvora
