/* The library's header used from plain C, the way a C program would: one
 * socket sends a text to itself and reads it back. */
#define _GNU_SOURCE

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>

#include "sockhub/sockhub.h"
#include "tests/sockhub/c_api.h"

int sockhub_c_self_loop(const char* text) {
  int failed = 0;
  if (WSStartup() != 0) return 1;
  const int32_t s = UdpSrvStartup(0, 0, 1024);
  if (s < 0) {
    WSCleanup();
    return 2;
  }

  struct sockaddr_in local;
  socklen_t len = sizeof local;
  memset(&local, 0, sizeof local);
  getsockname(s, (struct sockaddr*)&local, &len);
  const uint16_t port = ntohs(local.sin_port);

  char got[SOCKHUB_TEXT_BYTES];
  char want[SOCKHUB_TEXT_BYTES];
  int32_t count = -1;
  struct pollfd p = {s, POLLIN, 0};
  snprintf(want, sizeof want, "[127.0.0.1:%u] %s ", (unsigned)port, text);
  if (UdpSendTo(s, "127.0.0.1", port, text, (int32_t)strlen(text)) != 0) {
    failed = 3;
  } else if (poll(&p, 1, 5000) != 1) {
    failed = 4;
  } else if (UdpRecvFrom(s, port, got, &count) != 0) {
    failed = 5;
  } else if (strcmp(got, want) != 0 || count != (int32_t)strlen(text)) {
    failed = 6;
  }
  if (UdpSrvCleanup(s) != 0 && !failed) failed = 7;
  if (WSCleanup() != 0 && !failed) failed = 8;
  return failed;
}
