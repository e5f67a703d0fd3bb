package com.zalvora.game;

import org.libsdl.app.SDLActivity;

/**
 * The game's only activity. SDL's activity makes the window, the GL context
 * and the input, loads the native libraries listed here and runs SDL_main of
 * libmain.so (the engine and the game, with Bullet, OpenAL Soft, SQLite and
 * libepoxy linked in).
 */
public class ZalvoraActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}
