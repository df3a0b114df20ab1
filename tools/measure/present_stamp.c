/* Loaded into the game (LD_PRELOAD) by measure.sh: notes on CLOCK_MONOTONIC
 * when SDL_CreateWindow returns and when the first present has returned
 * (SDL_GL_SwapWindow, or SDL_UpdateWindowSurface for a frame copied to the
 * window's picture), in the file named by
 * KRV_PRESENT_STAMP, one "window MS" and one "present MS" line. The game
 * itself is not changed, so any build of it can be measured alike. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void stamp(const char* what) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const char* path = getenv("KRV_PRESENT_STAMP");
  if (path == NULL) return;
  FILE* f = fopen(path, "a");
  if (f == NULL) return;
  fprintf(f, "%s %.3f\n", what, ts.tv_sec * 1e3 + ts.tv_nsec / 1e6);
  fclose(f);
}

void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned int flags) {
  static void* (*real)(const char*, int, int, int, int, unsigned int);
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_CreateWindow");
  void* window = real(title, x, y, w, h, flags);
  static int done;
  if (!done) {
    done = 1;
    stamp("window");
  }
  return window;
}

static void presented(void) {
  static int done;
  if (!done) {
    done = 1;
    stamp("present");
  }
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(window);
  presented();
}

int SDL_UpdateWindowSurface(void* window) {
  static int (*real)(void*);
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  const int result = real(window);
  presented();
  return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  static int (*real)(void*, const void*, int);
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  const int result = real(window, rects, count);
  presented();
  return result;
}
