// Engine benchmarks, run inside the private network (bench/run):
//  - the CPU a reply wait uses while it runs to its full time-out, as a
//    fraction of its wall time (a polling loop would use all of it);
//  - an acknowledged and answered command against a peer that answers at
//    once, beside a bare loopback exchange of the same datagrams (blocking
//    send and receive calls), timed in alternating batches in this one
//    process; the counter "ratio" is engine time over bare time;
//  - the dispatcher filing an answer with 1, 1,000 and 10,000 rows pending;
//  - a burst of requests from every terminal of a switch, each answered inside
//    its handler, against a switch that never confirms the answers.
//
// `engine_bench --syscalls=bare|engine [--count=N]` runs only N exchanges of
// one kind between two marker calls (write(-1, "wuq-bench-mark", ...)), so
// that bench/syscalls can count the system calls of one exchange under strace,
// and prints the exchanging thread's context switches and processor time per
// exchange.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/instant_peer.h"
#include "link/business_window.h"
#include "link/n_cst_sockhub.h"
#include "link/n_cst_wuqmanager.h"
#include "platform/eventloop.h"
#include "platform/socket_notify.h"
#include "platform/text.h"
#include "tests/support/clock_stepper.h"
#include "tests/support/cpu_time.h"
#include "tests/support/netguard.h"
#include "tests/support/program_window.h"
#include "tests/support/raw_udp.h"
#include "tests/support/sim_frames.h"

namespace {

constexpr const char* kSwitchIp = "127.0.0.2";
constexpr const char* kMenuItem = "1\tmenu item";

// The PC side as a program wires it: messenger, manager and the window that
// feeds each received datagram to the manager.
struct Station {
  explicit Station(const wuq::WuqVariant& v) : manager(v), window(messenger, manager) {
    platform::install_socket_notifications();
    manager.of_registerudp(&messenger);
    listening = messenger.of_startup(window.handle(), wuq::n_cst_sockhub::sockhub_msgid,
                                     wuq::n_cst_sockhub::sockhub_port);
  }
  ~Station() { messenger.of_cleanup(); }
  bool command() { return manager.of_downmenu(kSwitchIp, wuq::n_cst_wuqmanager::wuq_port, 5, kMenuItem) == 1; }

  wuq::n_cst_sockhub messenger;
  wuq::n_cst_wuqmanager manager;
  wuqtest::ProgramWindow window;
  bool listening = false;
};

// The same command frame and its two answers with nothing but a blocking
// socket: the least the network itself costs.
class BareClient {
 public:
  BareClient() {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in own{};
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = fd_ >= 0 && bind(fd_, reinterpret_cast<const sockaddr*>(&own), sizeof own) == 0;
    peer_.sin_family = AF_INET;
    peer_.sin_port = htons(wuq::n_cst_wuqmanager::wuq_port);
    inet_pton(AF_INET, kSwitchIp, &peer_.sin_addr);
  }
  ~BareClient() {
    if (fd_ >= 0) close(fd_);
  }
  BareClient(const BareClient&) = delete;
  BareClient& operator=(const BareClient&) = delete;

  bool ok() const { return ok_; }

  bool exchange() {
    seq_ = seq_ % 255 + 1;
    const std::string data = std::string(wuq::n_cst_wuqmanager::work_downmenu) + '\t' + kMenuItem;
    const std::string frame = "work5?" + platform::text::zero_pad(seq_, 3) +
                              platform::text::zero_pad(static_cast<long long>(data.size()), 3) + data;
    if (sendto(fd_, frame.data(), frame.size(), 0, reinterpret_cast<const sockaddr*>(&peer_), sizeof peer_) < 0)
      return false;
    char in[2048];
    return recv(fd_, in, sizeof in, 0) > 5 && in[5] == '^' && recv(fd_, in, sizeof in, 0) > 5 && in[5] == '!';
  }

 private:
  int fd_ = -1;
  bool ok_ = false;
  sockaddr_in peer_{};
  int seq_ = 0;
};

void BM_ReplyWaitFullTimeout(benchmark::State& state) {
  wuq::WuqVariant v = wuq::WuqVariant::wuqmenu();
  v.reply_wait_ms = static_cast<std::uint32_t>(state.range(0));
  wuq::n_cst_wuqmanager manager(v);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const std::int32_t key = manager.of_pushmsg("127.0.0.2", "work", "5", "?", "001", "001D");
    std::string rc;
    const double c0 = wuqtest::process_cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    const std::int16_t result = manager.of_popuprc(key, rc);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += wuqtest::process_cpu_seconds() - c0;
    if (result != -1) state.SkipWithError("the wait was answered");
  }
  state.counters["cpu_fraction"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(BM_ReplyWaitFullTimeout)->Arg(3500)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each iteration times one batch of bare exchanges and then one batch of
// engine commands, so both see the same machine load; the median of the
// per-batch ratios resists a noisy neighbour better than the totals.
void BM_CommandRoundTripVsBare(benchmark::State& state) {
  const int batch = static_cast<int>(state.range(0));
  wuqbench::InstantPeer peer(kSwitchIp);
  BareClient bare;
  Station pc(wuq::WuqVariant::wuqmenu());
  if (!bare.ok() || !pc.listening) {
    state.SkipWithError("cannot open the sockets");
    return;
  }
  using clock = std::chrono::steady_clock;
  double bare_s = 0, engine_s = 0;
  std::vector<double> ratios;
  for (auto _ : state) {
    const auto t0 = clock::now();
    for (int i = 0; i < batch; ++i)
      if (!bare.exchange()) state.SkipWithError("bare exchange not answered");
    const auto t1 = clock::now();
    for (int i = 0; i < batch; ++i)
      if (!pc.command()) state.SkipWithError("command not answered");
    const auto t2 = clock::now();
    const double b = std::chrono::duration<double>(t1 - t0).count();
    const double e = std::chrono::duration<double>(t2 - t1).count();
    bare_s += b;
    engine_s += e;
    ratios.push_back(e / b);
  }
  if (ratios.empty()) return;
  std::sort(ratios.begin(), ratios.end());
  const double n = static_cast<double>(state.iterations()) * batch;
  state.counters["bare_us"] = bare_s / n * 1e6;
  state.counters["engine_us"] = engine_s / n * 1e6;
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["ratio_of_totals"] = engine_s / bare_s;
}
BENCHMARK(BM_CommandRoundTripVsBare)->Arg(50)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The newest row answered: every search walks past all the older ones.
void BM_DispatchPending(benchmark::State& state) {
  const long pending = static_cast<long>(state.range(0));
  wuq::n_cst_wuqmanager manager(wuq::WuqVariant::wuqmenu());
  std::string ip;
  std::string sequ;
  for (long i = 0; i < pending; ++i) {
    ip = "127.0." + std::to_string(i / 250 % 250) + "." + std::to_string(i % 250 + 2);
    sequ = platform::text::zero_pad(i % 255 + 1, 3);
    manager.of_pushmsg(ip, "work", "5", "?", sequ, "001D");
  }
  const std::string frame = " work5!" + sequ + "0011 ";
  for (auto _ : state) manager.yvt_process(ip, 16100, frame);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchPending)->Arg(1)->Arg(1000)->Arg(10000);

// ---- a burst of terminal requests ----

// A business window that answers every request inside its handler, as a
// window that confirms what terminals ask would, and notes when each request
// reached it, how deeply the handlers nested and the stack they took.
class BurstWindow : public wuq::BusinessWindow {
 public:
  BurstWindow(wuq::n_cst_wuqmanager& m, const platform::MsClock& clock) : m_(m), clock_(clock) {}
  void yvt_work_request(const std::string& ip, std::int16_t term, std::int16_t sequ, const std::string&) override {
    ++depth_;
    deepest = std::max(deepest, depth_);
    if (static_cast<std::size_t>(depth_) > frames_.size())
      frames_.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
    last_delivery_ms = clock_.now_ms();
    m_.of_workresponse(ip, term, sequ, "1");
    --depth_;
    ++answered;
  }
  // Stack bytes per nesting level, from the frames of the first and deepest
  // handlers (the stack grows down).
  double stack_per_level() const {
    return frames_.size() < 2 ? 0
                              : static_cast<double>(frames_.front() - frames_.back()) /
                                    static_cast<double>(frames_.size() - 1);
  }

  int answered = 0, deepest = 0;
  std::uint32_t last_delivery_ms = 0;

 private:
  wuq::n_cst_wuqmanager& m_;
  const platform::MsClock& clock_;
  int depth_ = 0;
  std::vector<std::uintptr_t> frames_;
};

constexpr int kTerminals = 31;

// One request from each terminal, sent at once from the switch's address;
// the switch reads the PC's answers and never confirms one. Counters, in
// seconds of the manager's clock: last_delivery_s, until the last request
// reached the window; burst_s, until every handler had returned.
void run_burst(benchmark::State& state, const platform::MsClock* injected) {
  const platform::MsClock& clock = injected ? *injected : platform::steady_clock();
  wuq::WuqVariant v = wuq::WuqVariant::wuqmenu();
  v.clock = injected;
  wuqtest::RawUdp silent_switch(kSwitchIp, wuq::n_cst_wuqmanager::wuq_port);
  Station pc(v);
  BurstWindow win(pc.manager, clock);
  pc.manager.of_setbusswin(&win);
  if (!pc.listening) {
    state.SkipWithError("cannot open the sockets");
    return;
  }
  const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  double last_delivery = 0, burst = 0, stack = 0;
  int seq = 0, deepest = 0;
  for (auto _ : state) {
    win.answered = 0;
    seq = seq % 255 + 1;
    const std::uint32_t start = clock.now_ms();
    for (int term = 1; term <= kTerminals; ++term)
      silent_switch.send_to("127.0.0.1", wuq::n_cst_sockhub::sockhub_port,
                            wuqtest::work_request_text(digits.substr(static_cast<std::size_t>(term), 1),
                                                       platform::text::zero_pad(seq, 3), "call"));
    if (!wuqtest::pump_until([&] { return win.answered == kTerminals; }, 600'000))
      state.SkipWithError("the burst did not end");
    last_delivery += platform::elapsed_ms(start, win.last_delivery_ms) / 1000.0;
    burst += platform::elapsed_ms(start, clock.now_ms()) / 1000.0;
    deepest = std::max(deepest, win.deepest);
    stack = std::max(stack, win.stack_per_level());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["last_delivery_s"] = last_delivery / n;
  state.counters["burst_s"] = burst / n;
  state.counters["deepest"] = deepest;
  state.counters["stack_per_level_bytes"] = stack;
}

// On the injected clock: the figures a program would see, whatever the load.
// The clock moves on by 1 ms at every turn of the event loop.
void BM_RequestBurst(benchmark::State& state) {
  platform::ManualClock clock;
  wuqtest::ClockStepper turns(clock, 1);
  run_burst(state, &clock);
}
BENCHMARK(BM_RequestBurst)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same once on the real clock, as a program runs it.
void BM_RequestBurstRealClock(benchmark::State& state) { run_burst(state, nullptr); }
BENCHMARK(BM_RequestBurstRealClock)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- system call counting (bench/syscalls) ----

void mark() {
  static const char text[] = "wuq-bench-mark";
  // A call that fails at once and stands out in a trace.
  if (write(-1, text, sizeof text - 1) >= 0) std::abort();
}

int count_syscalls(std::string_view mode, int count) {
  wuqbench::InstantPeer peer(kSwitchIp);
  std::unique_ptr<BareClient> bare;
  std::unique_ptr<Station> pc;
  if (mode == "bare") {
    bare = std::make_unique<BareClient>();
    if (!bare->ok()) return 1;
  } else if (mode == "engine") {
    pc = std::make_unique<Station>(wuq::WuqVariant::wuqmenu());
    if (!pc->listening) return 1;
  } else {
    std::fprintf(stderr, "engine_bench: --syscalls=bare or --syscalls=engine\n");
    return 2;
  }
  const auto one = [&] { return bare ? bare->exchange() : pc->command(); };
  for (int i = 0; i < 50; ++i)  // warm up: first-use allocations and look-ups
    if (!one()) return 1;
  rusage before{};
  getrusage(RUSAGE_THREAD, &before);
  mark();
  for (int i = 0; i < count; ++i)
    if (!one()) return 1;
  mark();
  rusage after{};
  getrusage(RUSAGE_THREAD, &after);
  // Per exchange, on the exchanging thread: how often it slept waiting for
  // the peer or was pushed off its processor, and its processor time in
  // user space and in the kernel. Run pinned to one processor (taskset -c N)
  // these hardly depend on load; under strace they mean nothing.
  const auto per = [count](long v) { return static_cast<double>(v) / count; };
  const auto us = [](const timeval& a, const timeval& b) {
    return static_cast<double>((b.tv_sec - a.tv_sec) * 1000000 + (b.tv_usec - a.tv_usec));
  };
  std::printf("%-6s %.2f voluntary and %.2f involuntary context switches, %.2f us user and %.2f us system time\n",
              std::string(mode).c_str(), per(after.ru_nvcsw - before.ru_nvcsw), per(after.ru_nivcsw - before.ru_nivcsw),
              us(before.ru_utime, after.ru_utime) / count, us(before.ru_stime, after.ru_stime) / count);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wuqtest::require_private_network();
  platform::ensure_event_loop(argc, argv);
  std::string_view mode;
  int count = 1000;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.starts_with("--syscalls=")) mode = a.substr(11);
    if (a.starts_with("--count=")) count = std::atoi(argv[i] + 8);
  }
  if (!mode.empty()) return count_syscalls(mode, count);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
