#pragma once
// A switch stand-in for benchmarks that answers as fast as the loopback
// allows: every work command ("work" + terminal + "?" + sequence ...) it
// receives on ip:16100 is answered at once, from its own thread, with the
// switch's acknowledgement "ok" and then the terminal's response "1", both
// sent back to the command's sender. It keeps no log, so its cost per frame
// stays flat however long a benchmark runs. Loopback addresses only.
#include <string>
#include <thread>

namespace wuqbench {

class InstantPeer {
 public:
  // Binds ip:16100; throws std::runtime_error when it cannot.
  explicit InstantPeer(const std::string& ip);
  ~InstantPeer();
  InstantPeer(const InstantPeer&) = delete;
  InstantPeer& operator=(const InstantPeer&) = delete;

 private:
  void run();
  int fd_ = -1;
  int wake_ = -1;
  std::thread thread_;
};

}  // namespace wuqbench
