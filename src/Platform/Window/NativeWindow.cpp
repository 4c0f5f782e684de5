/*
 * Letterboxes the frame into the window's OpenGL drawable size, which is read from SDL at each
 * call.
 */
#include "Platform/Window/NativeWindow.h"

namespace Platform {

Rect FrameRectOf(SDL_Window* window) {
    if (window == nullptr) {
        return Rect{};
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return LetterboxRect(width, height);
}

} // namespace Platform
