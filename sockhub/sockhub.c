/* The eleven exports over POSIX UDP sockets.
 *
 * Only the exports are visible; everything else in this file is internal.
 * Each send and receive works in its own area on the stack, so calls made
 * nested inside another call's notification handler never share a buffer. */
#define _GNU_SOURCE

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdatomic.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/notify/wuqnotify.h"

#pragma GCC visibility push(default)
#include "sockhub/sockhub.h"
#pragma GCC visibility pop

/* The socket layer needs no start-up here; the count only keeps every
 * start matched by one clean-up, as the callers expect. */
static atomic_int g_layer_users;

/* Length of `text` when it is shorter than `limit` bytes, else -1. */
static long bounded_length(const char* text, size_t limit) {
  const size_t n = strnlen(text, limit);
  return n < limit ? (long)n : -1;
}

/* Copies `text` into `out` (of SOCKHUB_NAME_BYTES) when it fits. */
static int32_t copy_name(char* out, const char* text) {
  const long n = bounded_length(text, SOCKHUB_NAME_BYTES);
  if (n < 0) return -1;
  memcpy(out, text, (size_t)n + 1);
  return 0;
}

/* A dotted IPv4 address of four decimal numbers, nothing else. */
static int parse_dotted(const char* text, struct in_addr* out) {
  if (bounded_length(text, SOCKHUB_NAME_BYTES) < 0) return 0;
  return inet_pton(AF_INET, text, out) == 1;
}

/* True when `s` is an open IPv4 datagram socket, so that a stale handle
 * never closes a descriptor that now belongs to someone else. */
static int is_udp_socket(int s) {
  int type = 0;
  socklen_t len = sizeof type;
  if (getsockopt(s, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_DGRAM) return 0;
  struct sockaddr_in addr;
  socklen_t alen = sizeof addr;
  memset(&addr, 0, sizeof addr);
  if (getsockname(s, (struct sockaddr*)&addr, &alen) != 0) return 0;
  return addr.sin_family == AF_INET;
}

static int32_t send_datagram(int32_t s, const char* host, uint16_t port, const char* msg, int32_t nlength) {
  if (s < 0 || !msg || nlength < 0) return -1;
  const long text_len = bounded_length(msg, SOCKHUB_AREA_BYTES);
  if (text_len < 0 || nlength > text_len) return -1;

  struct sockaddr_in to;
  memset(&to, 0, sizeof to);
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  if (!host) {
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
  } else if (!parse_dotted(host, &to.sin_addr)) {
    /* A name or a malformed address must not turn into a broadcast. */
    return -1;
  }

  char area[SOCKHUB_AREA_BYTES];
  memcpy(area, msg, (size_t)text_len + 1);
  const ssize_t sent = sendto(s, area, (size_t)nlength, 0, (const struct sockaddr*)&to, sizeof to);
  return sent < 0 ? -1 : 0;
}

/* Writes `v` in decimal at `out`; returns the number of digits. */
static size_t put_decimal(char* out, unsigned v) {
  char digits[10];
  size_t n = 0;
  do {
    digits[n++] = (char)('0' + v % 10);
    v /= 10;
  } while (v != 0);
  for (size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  return n;
}

/* The received-datagram text: exactly what snprintf(out, SOCKHUB_TEXT_BYTES,
 * "[%s:%d] %s ", dotted address, port, contents) writes, cut at the same
 * place, but without the formatting machinery, which cost more than the rest
 * of a datagram's way through the program. `contents` ends with a NUL. */
static void format_received(char* out, const struct in_addr* ip, uint16_t port, const char* contents) {
  const unsigned char* b = (const unsigned char*)&ip->s_addr; /* network order: first number first */
  size_t n = 0;
  out[n++] = '[';
  for (int i = 0; i < 4; ++i) {
    if (i > 0) out[n++] = '.';
    n += put_decimal(out + n, b[i]);
  }
  out[n++] = ':';
  n += put_decimal(out + n, port);
  out[n++] = ']';
  out[n++] = ' ';
  /* At most 24 bytes so far, far below the limit. */
  const size_t room = SOCKHUB_TEXT_BYTES - 1;
  const size_t len = strnlen(contents, room - n);
  memcpy(out + n, contents, len);
  n += len;
  if (n < room) out[n++] = ' ';
  out[n] = '\0';
}

static int32_t receive_datagram(int32_t s, char* lpszmsg, int32_t* pnlength) {
  char area[SOCKHUB_AREA_BYTES + 1];
  struct sockaddr_in from;
  socklen_t from_len = sizeof from;
  memset(&from, 0, sizeof from);
  /* MSG_TRUNC reports the datagram's real length, so one that did not fit
   * is recognised (and is gone: a datagram is consumed whole). */
  const ssize_t n = recvfrom(s, area, SOCKHUB_AREA_BYTES, MSG_TRUNC | MSG_DONTWAIT, (struct sockaddr*)&from, &from_len);
  if (n < 0 || n > SOCKHUB_AREA_BYTES) return -1;
  if (from_len < sizeof from || from.sin_family != AF_INET) return -1;

  area[n] = '\0';
  /* A text over the limit is cut there on purpose; the caller's buffer
   * holds exactly SOCKHUB_TEXT_BYTES. */
  format_received(lpszmsg, &from.sin_addr, ntohs(from.sin_port), area);
  *pnlength = (int32_t)n;
  return 0;
}

int32_t LibMain(void* hinstance, uint32_t reason, void* reserved) {
  (void)hinstance;
  (void)reason;
  (void)reserved;
  return 1;
}

int32_t WSStartup(void) {
  atomic_fetch_add(&g_layer_users, 1);
  return 0;
}

int32_t WSCleanup(void) {
  int users = atomic_load(&g_layer_users);
  while (users > 0) {
    if (atomic_compare_exchange_weak(&g_layer_users, &users, users - 1)) return 0;
  }
  return -1;
}

int32_t GetLocal(char* lpszhost) {
  if (!lpszhost) return -1;
  /* Room for a name longer than the limit, so that one is seen and refused
   * instead of arriving cut. */
  char name[SOCKHUB_NAME_BYTES + 2];
  if (gethostname(name, sizeof name) != 0) return -1;
  name[sizeof name - 1] = '\0';
  const long n = bounded_length(name, SOCKHUB_NAME_BYTES - 1);
  if (n < 0) return -1;
  memcpy(lpszhost, name, (size_t)n + 1);
  return 0;
}

int32_t GetHostIP(const char* lpszhost, char* lpszip) {
  if (!lpszhost || !lpszip || bounded_length(lpszhost, SOCKHUB_NAME_BYTES) < 0) return -1;
  struct addrinfo hints;
  memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  struct addrinfo* found = NULL;
  if (getaddrinfo(lpszhost, NULL, &hints, &found) != 0 || !found) return -1;

  int32_t rc = -1;
  char ip[SOCKHUB_NAME_BYTES] = {0};
  if (found->ai_family == AF_INET && found->ai_addrlen >= sizeof(struct sockaddr_in)) {
    const struct sockaddr_in* addr = (const struct sockaddr_in*)found->ai_addr;
    if (inet_ntop(AF_INET, &addr->sin_addr, ip, sizeof ip)) rc = copy_name(lpszip, ip);
  }
  freeaddrinfo(found);
  return rc;
}

int32_t GetHostName(const char* lpszip, char* lpszname) {
  if (!lpszip || !lpszname) return -1;
  struct sockaddr_in addr;
  memset(&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  if (!parse_dotted(lpszip, &addr.sin_addr)) return -1;
  char name[NI_MAXHOST];
  if (getnameinfo((const struct sockaddr*)&addr, sizeof addr, name, sizeof name, NULL, 0, NI_NAMEREQD) != 0) return -1;
  return copy_name(lpszname, name);
}

int32_t UdpSrvStartup(uint16_t usport, int32_t hwnd, uint16_t usmsg) {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return -1;

  /* No SO_REUSEADDR: a port that another socket holds must be refused. */
  struct sockaddr_in local;
  memset(&local, 0, sizeof local);
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(usport);
  const int32_t on = 1;
  const int flags = fcntl(s, F_GETFL);
  if (bind(s, (const struct sockaddr*)&local, sizeof local) != 0 ||
      setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 || flags < 0 ||
      fcntl(s, F_SETFL, flags | O_NONBLOCK) != 0) {
    close(s);
    return -1;
  }

  /* Without a window, or without a toolkit installed, the socket still works
   * and the caller reads it on its own schedule. */
  if (hwnd != 0) (void)wuq_notify_select_read(s, hwnd, usmsg);
  return s;
}

int32_t UdpSrvCleanup(int32_t s) {
  if (s < 0) return -1;
  wuq_notify_cancel(s);
  if (!is_udp_socket(s)) return -1;
  return close(s) == 0 ? 0 : -1;
}

int32_t UdpSendTo(int32_t s, const char* lpszhostaddress, uint16_t usport, const char* lpszmsg, int32_t nlength) {
  return send_datagram(s, lpszhostaddress, usport, lpszmsg, nlength);
}

int32_t UdpBroadcast(int32_t s, uint16_t usport, const char* lpszmsg, int32_t nlength) {
  return send_datagram(s, NULL, usport, lpszmsg, nlength);
}

int32_t UdpRecvFrom(int32_t s, uint16_t usport, char* lpszmsg, int32_t* pnlength) {
  (void)usport;
  if (s < 0 || !lpszmsg || !pnlength) return -1;
  const int32_t rc = receive_datagram(s, lpszmsg, pnlength);
  /* Every read attempt lets the notifier announce the next datagram. */
  wuq_notify_read_done(s);
  return rc;
}
