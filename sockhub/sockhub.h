/* sockhub: one UDP datagram socket behind eleven plain C functions.
 *
 * Every export but LibMain and UdpSrvStartup returns 0 for success and -1
 * for failure. UdpSrvStartup returns the socket, or -1. Texts are 8-bit and
 * NUL-terminated, in buffers the caller owns. The library keeps no state
 * beyond counting WSStartup against WSCleanup.
 *
 * Nothing is ever written past a buffer: a text to send must be shorter than
 * SOCKHUB_AREA_BYTES with 0 <= nlength <= its length, a destination must be a
 * dotted IPv4 address or NULL for 255.255.255.255 (what UdpBroadcast passes),
 * and names and addresses must fit SOCKHUB_NAME_BYTES; otherwise the call
 * returns -1 and sends nothing. Read notifications go through platform/notify.
 *
 * The programs bind these by name at run time (dlopen/dlsym); this header is
 * for the library itself and for tests. */
#ifndef SOCKHUB_H
#define SOCKHUB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Largest datagram read or sent whole, and the limit of a received text
 * (terminator included). */
#define SOCKHUB_AREA_BYTES 32800
#define SOCKHUB_TEXT_BYTES 1024
/* Host names and addresses: 254 bytes plus the terminator. */
#define SOCKHUB_NAME_BYTES 255

int32_t LibMain(void* hinstance, uint32_t reason, void* reserved);
int32_t WSStartup(void);
int32_t WSCleanup(void);
int32_t GetLocal(char* lpszhost);
int32_t GetHostIP(const char* lpszhost, char* lpszip);
int32_t GetHostName(const char* lpszip, char* lpszname);
int32_t UdpSrvStartup(uint16_t usport, int32_t hwnd, uint16_t usmsg);
int32_t UdpSrvCleanup(int32_t s);
int32_t UdpSendTo(int32_t s, const char* lpszhostaddress, uint16_t usport, const char* lpszmsg, int32_t nlength);
int32_t UdpBroadcast(int32_t s, uint16_t usport, const char* lpszmsg, int32_t nlength);
int32_t UdpRecvFrom(int32_t s, uint16_t usport, char* lpszmsg, int32_t* pnlength);

#ifdef __cplusplus
}
#endif

#endif
