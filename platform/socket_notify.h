#pragma once
// Read notifications for the socket library, delivered as window messages.
//
// Once installed, a socket opened with a window and a message number gets
// that message (wparam: the socket, lparam: 1) delivered to the window by the
// event loop, on the UI thread, once per datagram waiting to be read: when
// one arrives, and again at the next turn of the loop after every read that
// leaves more waiting; a wait that is not yet done (platform::wait_until) has
// the next one announced right after a read instead, without that turn, a
// few times in a row at most. At most one such message is outstanding per socket at
// any time: the next comes only after a read. So a receiver that reads
// exactly one datagram per message drains the socket, also when it handles
// messages nested inside a wait. A message whose read finds nothing (e.g. the
// socket was closed meanwhile) is harmless. A window that never reads gets no
// further messages, and the loop does not turn for its waiting datagrams.
// Closing the socket ends its notifications. UI thread only.
namespace platform {

// Plugs the notifier into the registry the socket library asks. The program
// calls it once, after its event loop exists; again is harmless.
void install_socket_notifications();

// Unplugs it and stops watching every socket; the sockets stay open and can
// still be read, without notifications.
void uninstall_socket_notifications();

}  // namespace platform
