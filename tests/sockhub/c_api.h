/* The C half of the library's tests. */
#ifndef SOCKHUB_TEST_C_API_H
#define SOCKHUB_TEST_C_API_H

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when `text` went out and came back through one socket as the received
 * text; otherwise the number of the step that failed. */
int sockhub_c_self_loop(const char* text);

#ifdef __cplusplus
}
#endif

#endif
