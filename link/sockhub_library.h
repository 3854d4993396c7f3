#pragma once
// The exports of libsockhub.so, bound by name at run time. The programs find
// the library next to themselves first, then by its plain name on the
// loader's path, so a build folder works without installing anything.
#include <string>

#include "sockhub/sockhub.h"

namespace wuq {

class SockhubLibrary {
 public:
  static constexpr const char* file_name = "libsockhub.so";

  // Loads the library and binds all eleven exports. A library or an export
  // that cannot be found leaves the object unbound; error() says which.
  SockhubLibrary();
  // Loads exactly the library file at `path`.
  explicit SockhubLibrary(const std::string& path);
  ~SockhubLibrary();
  SockhubLibrary(const SockhubLibrary&) = delete;
  SockhubLibrary& operator=(const SockhubLibrary&) = delete;

  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }

  // Valid only while ready(), and only as long as this object: they point
  // into the library it loaded and unloads on destruction.
  decltype(&::LibMain) lib_main = nullptr;
  decltype(&::WSStartup) ws_startup = nullptr;
  decltype(&::WSCleanup) ws_cleanup = nullptr;
  decltype(&::GetLocal) get_local = nullptr;
  decltype(&::GetHostIP) get_host_ip = nullptr;
  decltype(&::GetHostName) get_host_name = nullptr;
  decltype(&::UdpSrvStartup) udp_srv_startup = nullptr;
  decltype(&::UdpSrvCleanup) udp_srv_cleanup = nullptr;
  decltype(&::UdpSendTo) udp_send_to = nullptr;
  decltype(&::UdpBroadcast) udp_broadcast = nullptr;
  decltype(&::UdpRecvFrom) udp_recv_from = nullptr;

 private:
  template <class Fn>
  bool bind(Fn& slot, const char* name);
  void bind_all();

  void* handle_ = nullptr;  // owned: the loaded library, closed by the destructor
  bool ready_ = false;
  std::string error_;
};

}  // namespace wuq
