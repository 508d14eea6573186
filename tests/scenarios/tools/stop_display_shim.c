/* Preloaded into the game by the window tests (LD_PRELOAD) to freeze its display at a chosen
 * moment. The X server whose process id is in ZQ_TEST_STOP_SERVER is stopped (SIGSTOP), and a line
 * is appended to the file ZQ_TEST_STOP_MARK, so that the test knows the moment has come, and that
 * the shim fired at all. ZQ_TEST_STOP_AT names the moment:
 *
 *   set-up  the game's first call for a renderer: the display stops answering in the middle of the
 *           window's set-up. SDL's own call goes on, into a display that does not answer.
 *   draw    the first quad the window draws once the file ZQ_TEST_STOP_ARMED exists (the test makes
 *           it when the game holds what it wants saved). The call then never returns, as a drawing
 *           call that is a request to the display (OpenGL drawn on a remote display) waits for the
 *           answer of a display that does not answer. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int s_fired = 0;

static int wanted(const char* moment)
{
    const char* at = getenv("ZQ_TEST_STOP_AT");
    return !s_fired && at && strcmp(at, moment) == 0 && getenv("ZQ_TEST_STOP_SERVER") &&
           getenv("ZQ_TEST_STOP_MARK");
}

static void stopServer(void)
{
    s_fired = 1;
    const char* server = getenv("ZQ_TEST_STOP_SERVER");
    const int stopped = kill((pid_t)atol(server), SIGSTOP);
    FILE* file = fopen(getenv("ZQ_TEST_STOP_MARK"), "a");
    if (file) {
        fprintf(file, stopped == 0 ? "stopped %s\n" : "could not stop %s\n", server);
        fclose(file);
    }
}

typedef void* (*CreateRenderer)(void* window, int index, unsigned int flags);

void* SDL_CreateRenderer(void* window, int index, unsigned int flags)
{
    const CreateRenderer real = (CreateRenderer)dlsym(RTLD_NEXT, "SDL_CreateRenderer");
    if (wanted("set-up")) stopServer();
    return real ? real(window, index, flags) : NULL;
}

typedef int (*RenderCopyF)(void* renderer, void* texture, const void* source, const void* target);

int SDL_RenderCopyF(void* renderer, void* texture, const void* source, const void* target)
{
    const RenderCopyF real = (RenderCopyF)dlsym(RTLD_NEXT, "SDL_RenderCopyF");
    const char* armed = getenv("ZQ_TEST_STOP_ARMED");
    if (wanted("draw") && armed && access(armed, F_OK) == 0) {
        stopServer();
        for (;;) pause();
    }
    return real ? real(renderer, texture, source, target) : -1;
}
