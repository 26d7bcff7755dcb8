// Keys the page itself presses: the browser's back gesture reaches the game as its back key,
// through the same event queue the keyboard's Escape takes.
#include <SDL.h>
#include <emscripten.h>

#include <initializer_list>

extern "C" EMSCRIPTEN_KEEPALIVE void kv_press_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_ESCAPE;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        event.key.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
}
