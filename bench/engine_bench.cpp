// Engine benchmarks, run inside the private network (bench/run):
//  - the CPU a reply wait uses while it runs to its full time-out, as a
//    fraction of its wall time (a polling loop would use all of it);
//  - acknowledged and answered commands per second against a simulated
//    switch that answers at once over loopback;
//  - frames the dispatcher files per second with 1,000 rows pending.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "link/n_cst_sockhub.h"
#include "link/n_cst_wuqmanager.h"
#include "platform/eventloop.h"
#include "platform/socket_notify.h"
#include "platform/text.h"
#include "tests/support/cpu_time.h"
#include "tests/support/netguard.h"
#include "tests/support/program_window.h"
#include "tests/support/simswitch.h"

namespace {

// The PC side as a program wires it: messenger, manager and the window that
// feeds each received datagram to the manager.
struct Station {
  explicit Station(const wuq::WuqVariant& v) : manager(v), window(messenger, manager) {
    manager.of_registerudp(&messenger);
    listening = messenger.of_startup(window.handle(), wuq::n_cst_sockhub::sockhub_msgid,
                                     wuq::n_cst_sockhub::sockhub_port);
  }
  wuq::n_cst_sockhub messenger;
  wuq::n_cst_wuqmanager manager;
  wuqtest::ProgramWindow window;
  bool listening = false;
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

void BM_CommandRoundTrip(benchmark::State& state) {
  platform::install_socket_notifications();
  wuqtest::SimSwitchOptions options;
  options.ip = "127.0.0.2";
  wuqtest::SimSwitch sw(options);
  Station pc(wuq::WuqVariant::wuqmenu());
  if (!pc.listening) {
    state.SkipWithError("cannot listen on the PC port");
    return;
  }
  for (auto _ : state) {
    if (pc.manager.of_downmenu("127.0.0.2", wuq::n_cst_wuqmanager::wuq_port, 5, "1\tmenu item") != 1) {
      state.SkipWithError("command not answered");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommandRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DispatchWith1000Pending(benchmark::State& state) {
  wuq::n_cst_wuqmanager manager(wuq::WuqVariant::wuqmenu());
  for (int i = 0; i < 1000; ++i) {
    const std::string ip = "127.0." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 2);
    manager.of_pushmsg(ip, "work", "5", "?", platform::text::zero_pad(i % 255 + 1), "001D");
  }
  // The newest row: every search walks past the 999 older ones.
  const std::string ip = "127.0.3.251";
  const std::string frame = " work5!" + platform::text::zero_pad(999 % 255 + 1) + "0011 ";
  for (auto _ : state) manager.yvt_process(ip, 16100, frame);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchWith1000Pending);

}  // namespace

int main(int argc, char** argv) {
  wuqtest::require_private_network();
  platform::ensure_event_loop(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
