/* The registry keeps one copy of the installed operations. The socket
 * library and the user-interface side both link this one shared object, so
 * a library loaded at run time by file name still reaches the toolkit that
 * the program installed. Everything runs on the user-interface thread. */
#include "platform/notify/wuqnotify.h"

#include <stddef.h>

/* All null while nothing is installed, so each request is refused or ignored. */
static wuq_notify_ops g_ops;

void wuq_notify_install(const wuq_notify_ops* ops) {
  static const wuq_notify_ops none = {NULL, NULL, NULL, NULL};
  g_ops = ops ? *ops : none;
}

int wuq_notify_select_read(int fd, int32_t hwnd, uint16_t msg) {
  if (!g_ops.select_read) return -1;
  return g_ops.select_read(g_ops.ctx, fd, hwnd, msg);
}

void wuq_notify_cancel(int fd) {
  if (g_ops.cancel) g_ops.cancel(g_ops.ctx, fd);
}

void wuq_notify_read_done(int fd) {
  if (g_ops.read_done) g_ops.read_done(g_ops.ctx, fd);
}
