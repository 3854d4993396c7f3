#pragma once
// The messenger: the system's only door to the network. It binds the socket
// library by file name at its first call, holds the one socket, sends and
// broadcasts text datagrams and splits each received datagram into sender
// address, sender port and contents.
#include <cstdint>
#include <memory>
#include <string>

#include "link/lifeline.h"
#include "platform/window.h"

namespace wuq {

class SockhubLibrary;  // the bound exports of libsockhub.so

class n_cst_sockhub {
 public:
  static constexpr std::uint16_t sockhub_msgid = 1024;
  static constexpr std::uint16_t sockhub_port = 16200;
  static constexpr std::int32_t invalid_socket = -1;

  n_cst_sockhub();   // binds the library and starts the socket layer
  // The same with the library file at `library_path` (tests).
  explicit n_cst_sockhub(const std::string& library_path);
  ~n_cst_sockhub();  // closes a socket still open, then releases the socket layer
  n_cst_sockhub(const n_cst_sockhub&) = delete;
  n_cst_sockhub& operator=(const n_cst_sockhub&) = delete;

  // False when the library or one of its exports could not be bound.
  bool library_ready() const;

  bool of_startup(platform::Hwnd al_handle, std::uint16_t ai_msgid, std::uint16_t ai_port);
  bool of_startup(platform::Hwnd al_handle, std::int16_t ai_msgid);
  bool of_startup(platform::Hwnd al_handle);

  bool of_send(const std::string& as_hostip, std::uint16_t ai_port, const std::string& as_msg);
  bool of_send(const std::string& as_hostip, const std::string& as_msg);
  bool of_broadcast(std::uint16_t ai_portno, const std::string& as_msg);
  bool of_broadcast(const std::string& as_msg);

  // One datagram's contents (with the leading and trailing blank the library
  // adds); empty, with an empty address and port 0, when none could be read.
  std::string of_recv(std::string& as_hostip, std::uint16_t& ai_port);

  bool of_cleanup();

  std::string of_getlocal() const;
  std::string of_getlocalip() const;
  std::string of_gethostip(const std::string& as_host);
  std::string of_gethost(const std::string& as_ip);

  void ue_note() {}

  // Tells whoever keeps a pointer to this messenger whether it still exists.
  const Lifeline& lifeline() const { return lifeline_; }

  std::string is_hostname;
  std::string is_hostaddress;
  platform::Hwnd iui_handle = 0;
  std::int32_t iui_socket = invalid_socket;
  std::uint16_t iui_messagenum = sockhub_msgid;
  std::uint16_t iui_portno = sockhub_port;

 private:
  explicit n_cst_sockhub(std::unique_ptr<SockhubLibrary> lib);
  std::unique_ptr<SockhubLibrary> lib_;  // owned: the bound library
  Lifeline lifeline_;
};

}  // namespace wuq
