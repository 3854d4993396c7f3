/*
 * Loads the socket library at run time and binds its exports by name into the header's function
 * pointers. The default constructor tries the copy beside the running program before the loader's
 * search path. Either constructor stops at a load failure and records why; otherwise bind_all
 * decides ready(). The destructor unloads the library, and every bound pointer dies with it.
 */
#include "link/sockhub_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace wuq {

namespace {

// The folder of the running program, with a trailing slash; empty when the
// kernel will not tell.
std::string program_folder() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the count it returns, n, bounds the string built from
  // the buffer.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string s(path, static_cast<std::size_t>(n));
  // Keeps everything up to and including the last slash, so "/opt/app/wuqmenu" gives "/opt/app/".
  const auto slash = s.rfind('/');
  return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

std::string last_dl_error() {
  // dlerror returns null when no error is pending, hence the fallback text.
  const char* e = ::dlerror();
  return e ? e : "unknown error";
}

}  // namespace

SockhubLibrary::SockhubLibrary() {
  const std::string beside = program_folder();
  if (!beside.empty()) handle_ = ::dlopen((beside + file_name).c_str(), RTLD_NOW | RTLD_LOCAL);
  // Reached when the folder is unknown or the copy beside the program failed to load; the plain
  // name is resolved through the loader's search path.
  if (!handle_) handle_ = ::dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    error_ = std::string("cannot load ") + file_name + ": " + last_dl_error();
    return;
  }
  bind_all();
}

SockhubLibrary::SockhubLibrary(const std::string& path) {
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    error_ = "cannot load " + path + ": " + last_dl_error();
    return;
  }
  bind_all();
}

void SockhubLibrary::bind_all() {
  // The && chain stops at the first missing export, so error_ names only that one and the later
  // pointers stay null.
  ready_ = bind(lib_main, "LibMain") && bind(ws_startup, "WSStartup") && bind(ws_cleanup, "WSCleanup") &&
           bind(get_local, "GetLocal") && bind(get_host_ip, "GetHostIP") && bind(get_host_name, "GetHostName") &&
           bind(udp_srv_startup, "UdpSrvStartup") && bind(udp_srv_cleanup, "UdpSrvCleanup") &&
           bind(udp_send_to, "UdpSendTo") && bind(udp_broadcast, "UdpBroadcast") &&
           bind(udp_recv_from, "UdpRecvFrom");
}

SockhubLibrary::~SockhubLibrary() {
  if (handle_) ::dlclose(handle_);
}

template <class Fn>
bool SockhubLibrary::bind(Fn& slot, const char* name) {
  ::dlerror();
  // Clearing dlerror first leaves no earlier message behind; a null result is taken as a missing
  // export.
  void* sym = ::dlsym(handle_, name);
  if (!sym) {
    error_ = std::string(file_name) + " has no export " + name;
    return false;
  }
  slot = reinterpret_cast<Fn>(sym);
  return true;
}

}  // namespace wuq
