/* How soon the game shows something: starts a program and watches the X
 * screen until any pixel of it is not black.
 *
 *   first-picture LOG TIMEOUT_S PROGRAM [ARGS...]
 *
 * The screen is read whole, again and again, through shared memory
 * (MIT-SHM; plain XGetImage where the server lacks it), with no pause
 * between reads. The X server must start with a black root window (Xvfb
 * -br), so that nothing is non-black before the program draws. The
 * program's standard output and error go to LOG.
 *
 * Prints, on standard output:
 *   start MS      CLOCK_MONOTONIC in ms just before the program's exec
 *   nonblack MS   ms from then to the first read with a pixel not black
 *                 ("nonblack none" after TIMEOUT_S seconds)
 *   lit N         how many pixels of that read are not black
 *   grab MS       the mean time of one read of the screen, the figure's
 *                 resolution
 * then ends the program with SIGTERM (SIGKILL after 10 s) and waits for it.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static long count_lit(const XImage* image) {
  const unsigned long mask = image->red_mask | image->green_mask | image->blue_mask;
  long n = 0;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) n += (XGetPixel((XImage*)image, x, y) & mask) != 0;
  }
  return n;
}

static int any_lit(const XImage* image) {
  const unsigned long mask = image->red_mask | image->green_mask | image->blue_mask;
  if (image->bits_per_pixel == 32 && mask == 0xFFFFFF) {
    for (int y = 0; y < image->height; ++y) {
      const unsigned int* row = (const unsigned int*)(image->data + (size_t)y * image->bytes_per_line);
      for (int x = 0; x < image->width; ++x) {
        if (row[x] & 0xFFFFFFu) return 1;
      }
    }
    return 0;
  }
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      if (XGetPixel((XImage*)image, x, y) & mask) return 1;
    }
  }
  return 0;
}

static void end_child(pid_t child) {
  int status;
  kill(child, SIGTERM);
  for (int i = 0; i < 1000; ++i) {
    if (waitpid(child, &status, WNOHANG) == child) return;
    usleep(10000);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: first-picture LOG TIMEOUT_S PROGRAM [ARGS...]\n");
    return 2;
  }
  const char* log = argv[1];
  const double timeout_ms = atof(argv[2]) * 1e3;
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "first-picture: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const int width = DisplayWidth(display, screen);
  const int height = DisplayHeight(display, screen);
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);

  XShmSegmentInfo shm;
  XImage* image = NULL;
  if (XShmQueryExtension(display)) {
    image = XShmCreateImage(display, visual, depth, ZPixmap, NULL, &shm, width, height);
    if (image != NULL) {
      shm.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * image->height, IPC_CREAT | 0600);
      shm.shmaddr = image->data = shmat(shm.shmid, NULL, 0);
      shm.readOnly = False;
      XShmAttach(display, &shm);
      XSync(display, False);
      shmctl(shm.shmid, IPC_RMID, NULL);
    }
  }

  /* The screen must start black, or the figure means nothing. */
  XImage* first = image != NULL && XShmGetImage(display, root, image, 0, 0, AllPlanes)
                      ? image
                      : XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
  if (first == NULL || any_lit(first)) {
    fprintf(stderr, "first-picture: the screen is not black before the start (Xvfb -br?)\n");
    return 1;
  }
  if (first != image) XDestroyImage(first);

  const double start = now_ms();
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    const int fd = open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    execvp(argv[3], argv + 3);
    _exit(127);
  }

  double found = -1;
  long lit_pixels = 0;
  long grabs = 0;
  double grabbing = 0;
  while (now_ms() - start < timeout_ms) {
    const double before = now_ms();
    int lit;
    if (image != NULL) {
      if (!XShmGetImage(display, root, image, 0, 0, AllPlanes)) break;
      lit = any_lit(image);
      if (lit) lit_pixels = count_lit(image);
    } else {
      XImage* plain = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
      if (plain == NULL) break;
      lit = any_lit(plain);
      if (lit) lit_pixels = count_lit(plain);
      XDestroyImage(plain);
    }
    grabbing += now_ms() - before;
    ++grabs;
    if (lit) {
      /* The picture was there by the end of the read that saw it. */
      found = now_ms() - start;
      break;
    }
    int status;
    if (waitpid(child, &status, WNOHANG) == child) {
      fprintf(stderr, "first-picture: the program ended before showing anything\n");
      return 1;
    }
  }
  printf("start %.3f\n", start);
  if (found >= 0) {
    printf("nonblack %.1f\nlit %ld\n", found, lit_pixels);
  } else {
    printf("nonblack none\n");
  }
  printf("grab %.2f\n", grabs > 0 ? grabbing / grabs : 0.0);
  fflush(stdout);
  end_child(child);
  return found >= 0 ? 0 : 1;
}
