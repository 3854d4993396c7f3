// simswitch: a simulated switch to try the programs without hardware. It
// prints every datagram it receives and sends and runs until interrupted.
// Its defaults are the lab network's (./run simswitch): the switch the menu
// program addresses by default, heartbeats to the settings program's default
// management address and port.
#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>

#include "tests/support/netguard.h"
#include "tests/support/simswitch.h"

namespace {

// Printed on stdout by --help and on stderr after any usage error.
const char kUsage[] =
    "usage: simswitch [options]\n"
    "  --ip ADDR          address of this switch, on loopback (default 192.168.1.66)\n"
    "  --pc-ip ADDR       address of the PC, on loopback (default 192.168.1.210)\n"
    "  --pc-port N        port the PC listens on (default 16200)\n"
    "  --version TEXT     version text in the heartbeat, 8 characters (default V1.02.03)\n"
    "  --heartbeat-ms N   heartbeat period, 0 for none (default 3000)\n"
    "  --rooms LIST       room list, entries separated by commas (default 1:101,2:102,3:103,5:201)\n"
    "  --settings FIELDS  the nine read-back fields, separated by commas\n"
    "  --ack TEXT         the switch's acknowledgement of a command (default ok)\n"
    "  --response TEXT    the terminal's response to a command (default 1)\n"
    "  --silent           terminals never respond (the switch still acknowledges)\n"
    "  --quiet            print nothing but errors\n";

// Example: "1:101,2:102" becomes "1:101\t2:102", the TAB-separated form Script expects; a value
// cannot itself contain a comma.
std::string commas_to_tabs(std::string s) {
  for (char& c : s)
    if (c == ',') c = '\t';
  return s;
}

// Accepts only a whole decimal number within [min, max]: "", "12x" and values past long's range,
// for which strtol sets errno, all fail, as does "65536" for --pc-port. out is written only on
// success.
bool to_int(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

// Exit status 2 marks a usage error, distinct from status 1 for a switch that fails to start.
[[noreturn]] void usage_error(const std::string& msg) {
  std::fprintf(stderr, "simswitch: %s\n%s", msg.c_str(), kUsage);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  wuqtest::SimSwitchOptions opt;
  // These defaults replace the loopback ones in SimSwitchOptions; the addresses must still be
  // assigned to a loopback device, or the constructor throws.
  opt.ip = "192.168.1.66";
  opt.pc_ip = "192.168.1.210";
  opt.script.rooms = "1:101\t2:102\t3:103\t5:201";
  opt.heartbeat_ms = 3000;
  // Listens for broadcasts, unlike the SimSwitchOptions default.
  opt.listen_broadcast = true;
  bool quiet = false;

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the following argument and moves i past it; an option with no value after it is a
    // usage error.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) usage_error("missing value after " + std::string(arg));
      return argv[++i];
    };
    long n = 0;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--ip") {
      opt.ip = value();
    } else if (arg == "--pc-ip") {
      opt.pc_ip = value();
    } else if (arg == "--pc-port") {
      if (!to_int(value(), 1, 65535, n)) usage_error("--pc-port needs a port number");
      opt.pc_port = static_cast<std::uint16_t>(n);
    } else if (arg == "--version") {
      opt.version = value();
    } else if (arg == "--heartbeat-ms") {
      if (!to_int(value(), 0, 3600000, n)) usage_error("--heartbeat-ms needs milliseconds");
      opt.heartbeat_ms = static_cast<int>(n);
    } else if (arg == "--rooms") {
      opt.script.rooms = commas_to_tabs(value());
    } else if (arg == "--settings") {
      opt.script.settings = commas_to_tabs(value());
    } else if (arg == "--ack") {
      opt.script.ack_text = value();
    } else if (arg == "--response") {
      opt.script.response_text = value();
    } else if (arg == "--silent") {
      opt.script.respond = false;
    } else if (arg == "--quiet") {
      quiet = true;
    } else {
      usage_error("unknown option " + std::string(arg));
    }
  }

  wuqtest::require_private_network();

  // Static, so the capture-less monitor can reach it; it keeps each printed line whole if the
  // monitor runs on more than one thread.
  static std::mutex print_mu;
  if (!quiet) {
    opt.monitor = [](const wuqtest::Traffic& t) {
      std::lock_guard lock(print_mu);
      const std::string bytes = wuqtest::escape_bytes(t.bytes);
      if (t.outgoing) {
        std::printf("-> %s  %s%s%s\n", t.peer.c_str(), bytes.c_str(),
                    t.error.empty() ? "" : "  FAILED: ", t.error.c_str());
      } else {
        std::printf("<- %s  %s  %s\n", t.peer.c_str(),
                    t.via == wuqtest::Via::Broadcast ? "(broadcast)" : "(unicast)  ",
                    bytes.c_str());
      }
      std::fflush(stdout);
    };
  }

  // Block the stop signals before the switch's thread starts, so that only
  // sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // Threads created after this inherit the mask, so the signals stay pending for sigwait instead
  // of ending the process.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  try {
    // Leaving the try block destroys sw, which stops and joins its thread before main returns.
    wuqtest::SimSwitch sw(opt);
    if (!quiet) {
      std::printf("simswitch %s:16100 -> PC %s:%u; Ctrl-C stops\n", sw.ip().c_str(), opt.pc_ip.c_str(),
                  static_cast<unsigned>(opt.pc_port));
      std::fflush(stdout);
    }
    int sig = 0;
    // Returns when SIGINT or SIGTERM arrives.
    sigwait(&stop_signals, &sig);
  } catch (const std::exception& e) {
    // Start-up failures, such as an address not on loopback or a claim that is never freed, end
    // with status 1.
    std::fprintf(stderr, "simswitch: %s\n", e.what());
    return 1;
  }
  return 0;
}
