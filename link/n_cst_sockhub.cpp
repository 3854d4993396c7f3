#include "link/n_cst_sockhub.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "link/sockhub_library.h"
#include "platform/text.h"

namespace wuq {

namespace {

// Room the library may fill with a host name or an address (254 bytes and
// the terminator), and with one received-datagram text.
constexpr std::size_t kNameRoom = SOCKHUB_NAME_BYTES - 1;
constexpr std::size_t kRecvRoom = 2048;

// A buffer of `room` blanks and a terminator, as the library's callers
// reserve it; read back up to the terminator the library wrote.
std::vector<char> blank_buffer(std::size_t room) {
  std::vector<char> b(room + 1, ' ');
  b[room] = '\0';
  return b;
}

std::string text_of(const std::vector<char>& b) { return std::string(b.data(), ::strnlen(b.data(), b.size())); }

std::int32_t byte_length(const std::string& s) { return static_cast<std::int32_t>(s.size()); }

}  // namespace

n_cst_sockhub::n_cst_sockhub() : n_cst_sockhub(std::make_unique<SockhubLibrary>()) {}

n_cst_sockhub::n_cst_sockhub(const std::string& library_path)
    : n_cst_sockhub(std::make_unique<SockhubLibrary>(library_path)) {}

n_cst_sockhub::n_cst_sockhub(std::unique_ptr<SockhubLibrary> lib) : lib_(std::move(lib)) {
  // The other starting values (no socket, no window, message 1024, port
  // 16200) are the members' own initial values.
  if (lib_->ready()) lib_->ws_startup();
}

n_cst_sockhub::~n_cst_sockhub() {
  if (!lib_->ready()) return;
  // A socket left open would keep notifying a window that may be gone.
  if (iui_socket != invalid_socket) lib_->udp_srv_cleanup(iui_socket);
  lib_->ws_cleanup();
}

bool n_cst_sockhub::library_ready() const { return lib_->ready(); }

bool n_cst_sockhub::of_startup(platform::Hwnd al_handle, std::uint16_t ai_msgid, std::uint16_t ai_port) {
  iui_handle = al_handle;
  iui_messagenum = ai_msgid;
  iui_portno = ai_port;
  if (!lib_->ready()) {
    std::fprintf(stderr, "wuq: cannot listen: %s\n", lib_->error().c_str());
    return false;
  }

  // Failed look-ups are not reported: the names keep what the library left.
  auto host = blank_buffer(kNameRoom);
  lib_->get_local(host.data());
  is_hostname = text_of(host);
  auto address = blank_buffer(kNameRoom);
  lib_->get_host_ip(is_hostname.c_str(), address.data());
  is_hostaddress = text_of(address);

  if (iui_socket != invalid_socket) {
    if (lib_->udp_srv_cleanup(iui_socket) != 0) return false;
    iui_socket = invalid_socket;
  }
  iui_socket = lib_->udp_srv_startup(iui_portno, static_cast<std::int32_t>(iui_handle), iui_messagenum);
  return iui_socket != invalid_socket;
}

bool n_cst_sockhub::of_startup(platform::Hwnd al_handle, std::int16_t ai_msgid) {
  return of_startup(al_handle, static_cast<std::uint16_t>(ai_msgid), sockhub_port);
}

bool n_cst_sockhub::of_startup(platform::Hwnd al_handle) { return of_startup(al_handle, sockhub_msgid, sockhub_port); }

bool n_cst_sockhub::of_send(const std::string& as_hostip, std::uint16_t ai_port, const std::string& as_msg) {
  if (!lib_->ready()) return false;
  return lib_->udp_send_to(iui_socket, as_hostip.c_str(), ai_port, as_msg.c_str(), byte_length(as_msg)) == 0;
}

bool n_cst_sockhub::of_send(const std::string& as_hostip, const std::string& as_msg) {
  return of_send(as_hostip, iui_portno, as_msg);
}

bool n_cst_sockhub::of_broadcast(std::uint16_t ai_portno, const std::string& as_msg) {
  if (!lib_->ready()) return false;
  return lib_->udp_broadcast(iui_socket, ai_portno, as_msg.c_str(), byte_length(as_msg)) == 0;
}

bool n_cst_sockhub::of_broadcast(const std::string& as_msg) { return of_broadcast(iui_portno, as_msg); }

std::string n_cst_sockhub::of_recv(std::string& as_hostip, std::uint16_t& ai_port) {
  as_hostip.clear();
  ai_port = 0;
  if (!lib_->ready()) return {};

  // The library writes its text and terminator into the buffer; the blanks
  // a caller traditionally fills it with are never read, so they are not
  // written here (this runs once per datagram). The last byte stays a
  // terminator whatever the library does.
  char buffer[kRecvRoom + 1];
  buffer[0] = '\0';
  buffer[kRecvRoom] = '\0';
  std::int32_t ll_len = 0;
  if (lib_->udp_recv_from(iui_socket, iui_portno, buffer, &ll_len) != 0) return {};
  const std::string_view ls_text(buffer, ::strnlen(buffer, kRecvRoom));

  // "[ip:port] contents ": the first "]" closes the bracket, the first ":"
  // inside it ends the address. A text without them is no datagram. The
  // pieces are views into the buffer; only the results are copied.
  const std::size_t ll_close = ls_text.find(']');
  if (ll_close == std::string_view::npos || ll_close == 0) return {};
  const std::string_view ls_bracket = ls_text.substr(1, ll_close - 1);
  const std::size_t ll_colon = ls_bracket.find(':');
  if (ll_colon == std::string_view::npos) return {};

  as_hostip.assign(ls_bracket.substr(0, ll_colon));
  ai_port = static_cast<std::uint16_t>(platform::text::to_number(ls_bracket.substr(ll_colon + 1), 0));
  return std::string(ls_text.substr(ll_close + 1));
}

bool n_cst_sockhub::of_cleanup() {
  if (!lib_->ready()) return false;
  if (lib_->udp_srv_cleanup(iui_socket) != 0) return false;
  iui_socket = invalid_socket;
  return true;
}

std::string n_cst_sockhub::of_getlocal() const { return is_hostname; }

std::string n_cst_sockhub::of_getlocalip() const { return is_hostaddress; }

std::string n_cst_sockhub::of_gethostip(const std::string& as_host) {
  if (!lib_->ready()) return {};
  auto address = blank_buffer(kNameRoom);
  if (lib_->get_host_ip(as_host.c_str(), address.data()) != 0) return {};
  return text_of(address);
}

std::string n_cst_sockhub::of_gethost(const std::string& as_ip) {
  if (!lib_->ready()) return {};
  auto name = blank_buffer(kNameRoom);
  if (lib_->get_host_name(as_ip.c_str(), name.data()) != 0) return {};
  return text_of(name);
}

}  // namespace wuq
