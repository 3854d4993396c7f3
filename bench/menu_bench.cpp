// Menu editor benchmarks, run inside the private network (bench/run):
//  - a download of a 20-item menu to 31 terminals through the real main
//    window (never painted, and shown on the offscreen screen), beside the same command sequence sent straight through a
//    manager with no window (room list, then clear, 20 records and save per
//    terminal), against a simulated switch that answers at once. Each
//    iteration times one download of each kind, so both see the same load;
//    "ratio" is the median of window time over bare time;
//  - the menu file's load and save at 1,000, 10,000 and 100,000 items, and
//    the save's text without the disk: the time per item shows whether they
//    grow linearly;
//  - the paint of the menu list (the view grabbed as the screen would draw
//    it) when one item holds a 10 MB page flow, beside the same list of
//    short items: "ratio" is the median of huge-list time over short-list
//    time.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "link/n_cst_sockhub.h"
#include "link/n_cst_wuqmanager.h"
#include "platform/eventloop.h"
#include "platform/socket_notify.h"
#include "platform/ui/message.h"
#include "tests/support/netguard.h"
#include "tests/support/program_window.h"
#include "tests/support/simswitch.h"
#include "wuqmenu/menu_file.h"
#include "wuqmenu/menu_record.h"
#include "wuqmenu/w_main.h"

namespace {

constexpr const char* kSwitchIp = "127.0.0.2";
constexpr std::uint16_t kPort = wuq::n_cst_wuqmanager::wuq_port;
constexpr int kItems = 20;
constexpr int kTerminals = 31;

wuqmenu::MenuItem sample_item(int i) {
  const std::string n = std::to_string(i);
  return {platform::null, "A", i % 4 == 0 ? "+" : "!", "item " + n,
          "$\\a1\ttitle " + n + "\tx$\\a4\tprompt\\nline\tresult"};
}

std::string rooms_of_every_terminal() {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  std::string rooms;
  for (int t = 1; t <= kTerminals; ++t) {
    if (!rooms.empty()) rooms += '\t';
    rooms += std::string(1, digits[t]) + ":room" + std::to_string(t);
  }
  return rooms;
}

// The bare sequence: a manager wired as the programs wire it, no window.
struct BareStation {
  BareStation() : manager(wuq::WuqVariant::wuqmenu()), window(messenger, manager) {
    manager.of_registerudp(&messenger);
    listening = messenger.of_startup(window.handle(), wuq::n_cst_sockhub::sockhub_msgid,
                                     wuq::n_cst_sockhub::sockhub_port);
  }
  ~BareStation() {
    manager.of_registerudp(nullptr);
    messenger.of_cleanup();
  }
  bool download(const std::vector<std::string>& records) {
    std::string rooms;
    if (manager.of_getwuqflag_room(kSwitchIp, kPort, rooms) != 1) return false;
    bool ok = true;
    for (std::int16_t t = 1; t <= kTerminals; ++t) {
      ok = manager.of_clearmenu(kSwitchIp, kPort, t) == 1 && ok;
      for (const std::string& r : records) ok = manager.of_downmenu(kSwitchIp, kPort, t, r) == 1 && ok;
      manager.of_savedata(kSwitchIp, kPort, t);
    }
    return ok;
  }
  wuq::n_cst_sockhub messenger;
  wuq::n_cst_wuqmanager manager;
  wuqtest::ProgramWindow window;
  bool listening = false;
};

// Marks the start and the end of what bench/menu_syscalls counts: a call
// that fails at once and stands out in a trace.
void mark() {
  static const char text[] = "wuq-bench-mark";
  if (write(-1, text, sizeof text - 1) >= 0) std::abort();
}

// The switch, the menu file and the two ways to download it.
class DownloadLab {
 public:
  bool marking = false;  // mark() around each timed download

  DownloadLab() : sw(switch_options()) {
    wuqmenu::MenuList list;
    for (int i = 1; i <= kItems; ++i) {
      list.append(sample_item(i));
      records_.push_back(wuqmenu::menu_record(i, sample_item(i)));
    }
    wuqmenu::MenuFile(QFile::encodeName(dir_.path())).save(list);
  }

  // Seconds one download takes through the shown main window; negative when
  // it did not end with the success message.
  // `shown`: on screen as a user has it (its first paint done before the
  // clock starts), else never painted.
  double window_download(bool shown) {
    wuqmenu::w_main win(wuqmenu::w_main::Options{wuq::WuqVariant::wuqmenu(), QFile::encodeName(dir_.path())});
    win.findChild<QLineEdit*>("sle_1")->setText(kSwitchIp);
    if (shown) {
      win.show();
      wuqtest::pump(50);
    }
    auto* button = win.findChild<QPushButton*>("cb_7");
    messages_.clear();
    if (marking) mark();
    const auto t0 = clock::now();
    button->click();
    const double s = std::chrono::duration<double>(clock::now() - t0).count();
    if (marking) mark();
    const bool ok = messages_.shown().size() == 1 && messages_.shown()[0].icon == platform::ui::Icon::Information;
    return ok ? s : -1;
  }

  // Seconds the same commands take straight through a manager; negative
  // when one was not answered.
  double bare_download() {
    BareStation bare;
    if (!bare.listening) return -1;
    if (marking) mark();
    const auto t0 = clock::now();
    const bool ok = bare.download(records_);
    const double s = std::chrono::duration<double>(clock::now() - t0).count();
    if (marking) mark();
    return ok ? s : -1;
  }

 private:
  using clock = std::chrono::steady_clock;
  static wuqtest::SimSwitchOptions switch_options() {
    wuqtest::SimSwitchOptions options;
    options.ip = kSwitchIp;
    options.script.rooms = rooms_of_every_terminal();
    return options;
  }
  wuqtest::SimSwitch sw;
  QTemporaryDir dir_;
  std::vector<std::string> records_;
  platform::ui::MessageRecorder messages_;
};

// Timings of two ways to do one thing, taken pairwise in the same
// iterations so that both meet the same load: each way's mean in ms, the
// median of the pairs' ratios (first over second) and the ratio of totals.
class Comparison {
 public:
  Comparison(std::string first, std::string second) : first_(std::move(first)), second_(std::move(second)) {}
  void add(double first_s, double second_s) {
    first_s_ += first_s;
    second_s_ += second_s;
    ratios_.push_back(first_s / second_s);
  }
  void report(benchmark::State& state) {
    if (ratios_.empty()) return;
    std::sort(ratios_.begin(), ratios_.end());
    const double n = static_cast<double>(ratios_.size());
    state.counters[first_ + "_ms"] = first_s_ / n * 1e3;
    state.counters[second_ + "_ms"] = second_s_ / n * 1e3;
    state.counters["ratio"] = ratios_[ratios_.size() / 2];
    state.counters["ratio_of_totals"] = first_s_ / second_s_;
  }

 private:
  std::string first_, second_;
  double first_s_ = 0, second_s_ = 0;
  std::vector<double> ratios_;
};

void BM_DownloadWindowVsBare(benchmark::State& state) {
  const bool shown = state.range(0) != 0;
  DownloadLab lab;
  Comparison times("window", "bare");
  bool window_first = true;
  for (auto _ : state) {
    // Which goes first alternates, so neither always meets a warmer machine.
    double w = 0, b = 0;
    if (window_first) {
      w = lab.window_download(shown);
      b = lab.bare_download();
    } else {
      b = lab.bare_download();
      w = lab.window_download(shown);
    }
    window_first = !window_first;
    if (w < 0 || b < 0) {
      state.SkipWithError("a download did not succeed");
      return;
    }
    times.add(w, b);
  }
  times.report(state);
}
BENCHMARK(BM_DownloadWindowVsBare)->ArgName("shown")->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

struct MenuFileFixture {
  explicit MenuFileFixture(long items) : file(QFile::encodeName(dir.path())) {
    for (long i = 1; i <= items; ++i) list.append(sample_item(static_cast<int>(i)));
  }
  QTemporaryDir dir;
  wuqmenu::MenuFile file;
  wuqmenu::MenuList list;
};

// Times the loop body `once` and reports the time per item.
template <class F>
void per_item(benchmark::State& state, long items, F once) {
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!once()) state.SkipWithError("the file operation failed");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double n = static_cast<double>(state.iterations()) * static_cast<double>(items);
  state.counters["ns_per_item"] = n > 0 ? seconds / n * 1e9 : 0;
}

void BM_MenuFileSave(benchmark::State& state) {
  const long items = static_cast<long>(state.range(0));
  MenuFileFixture f(items);
  per_item(state, items, [&] { return f.file.save(f.list).status == wuqmenu::FileResult::ok; });
}
BENCHMARK(BM_MenuFileSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a save costs apart from the disk: building the file's text. A save's
// own time is this plus a commit (write, flush to disk, rename) whose fixed
// part dominates small menus.
void BM_MenuFileText(benchmark::State& state) {
  const long items = static_cast<long>(state.range(0));
  MenuFileFixture f(items);
  per_item(state, items, [&] { return !wuqmenu::menu_text(f.list).empty(); });
}
BENCHMARK(BM_MenuFileText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MenuFileLoad(benchmark::State& state) {
  const long items = static_cast<long>(state.range(0));
  MenuFileFixture f(items);
  f.file.save(f.list);
  wuqmenu::MenuList loaded;
  per_item(state, items,
           [&] { return f.file.load(loaded).status == wuqmenu::FileResult::ok && loaded.row_count() == items; });
}
BENCHMARK(BM_MenuFileLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two main windows on menus of kItems items, alike but for one item whose
// flow holds `huge_bytes`; both shown and painted once before timing.
class PaintLab {
 public:
  explicit PaintLab(std::size_t huge_bytes) {
    short_ = open(short_dir_, {});
    std::string flow = "$\\a1\t";
    flow.append(huge_bytes, 'x');
    huge_ = open(huge_dir_, flow);
  }
  // Seconds one paint of each list takes.
  double paint_short() { return paint(*short_); }
  double paint_huge() { return paint(*huge_); }

 private:
  using clock = std::chrono::steady_clock;
  static std::unique_ptr<wuqmenu::w_main> open(QTemporaryDir& dir, const std::string& huge_flow) {
    wuqmenu::MenuList list;
    for (int i = 1; i <= kItems; ++i) {
      wuqmenu::MenuItem item = sample_item(i);
      if (i == 2 && !huge_flow.empty()) item.progdata = huge_flow;
      list.append(std::move(item));
    }
    wuqmenu::MenuFile(QFile::encodeName(dir.path())).save(list);
    auto win = std::make_unique<wuqmenu::w_main>(
        wuqmenu::w_main::Options{wuq::WuqVariant::wuqmenu(), QFile::encodeName(dir.path())});
    win->show();
    wuqtest::pump(50);
    paint(*win);
    return win;
  }
  static double paint(wuqmenu::w_main& win) {
    auto* view = win.findChild<QTableView*>("dw_1");
    const auto t0 = clock::now();
    const QPixmap shot = view->grab();
    const double s = std::chrono::duration<double>(clock::now() - t0).count();
    return shot.isNull() ? -1 : s;
  }
  QTemporaryDir short_dir_, huge_dir_;
  std::unique_ptr<wuqmenu::w_main> short_, huge_;
};

void BM_ListPaintHugeItemVsShort(benchmark::State& state) {
  PaintLab lab(static_cast<std::size_t>(state.range(0)) << 20);
  Comparison times("huge", "short");
  for (auto _ : state) {
    const double s = lab.paint_short();
    const double h = lab.paint_huge();
    if (s <= 0 || h < 0) {
      state.SkipWithError("a paint failed");
      return;
    }
    times.add(h, s);
  }
  times.report(state);
}
BENCHMARK(BM_ListPaintHugeItemVsShort)->ArgName("MB")->Arg(10)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// `menu_bench --downloads=window|bare [--count=N]` runs N downloads of one
// kind, each between two mark() calls, for bench/menu_syscalls.
int count_downloads(std::string_view mode, int count) {
  DownloadLab lab;
  lab.marking = true;
  for (int i = 0; i < count; ++i) {
    const double s = mode == "window" ? lab.window_download(true) : lab.bare_download();
    if (s < 0) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wuqtest::require_private_network();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::prefer_plain_event_loop();
  QApplication app(argc, argv);
  platform::install_socket_notifications();
  std::string_view mode;
  int count = 10;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.starts_with("--downloads=")) mode = a.substr(12);
    if (a.starts_with("--count=")) count = std::atoi(argv[i] + 8);
  }
  if (mode == "window" || mode == "bare") return count_downloads(mode, count);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
