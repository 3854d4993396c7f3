/* wuqnotify: the registry through which the socket library asks for read
 * notifications without linking the user-interface toolkit.
 *
 * The program's event loop installs an implementation; the socket library
 * calls the three request functions. With nothing installed the requests are
 * refused (-1) or ignored, and the socket library works without
 * notifications. Everything runs on the user-interface thread. */
#ifndef WUQNOTIFY_H
#define WUQNOTIFY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct wuq_notify_ops {
  void* ctx;
  /* Post message `msg` to window `hwnd` once per datagram waiting on `fd`. 0 / -1. */
  int (*select_read)(void* ctx, int fd, int32_t hwnd, uint16_t msg);
  /* Stop notifying for `fd` (called before the socket is closed). */
  void (*cancel)(void* ctx, int fd);
  /* A read on `fd` has been made: notify again if more is waiting. */
  void (*read_done)(void* ctx, int fd);
} wuq_notify_ops;

/* Installs `ops` (copied), or removes the implementation when NULL. */
void wuq_notify_install(const wuq_notify_ops* ops);

int wuq_notify_select_read(int fd, int32_t hwnd, uint16_t msg);
void wuq_notify_cancel(int fd);
void wuq_notify_read_done(int fd);

#ifdef __cplusplus
}
#endif

#endif
