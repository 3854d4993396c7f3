// screenshots: grabs the real windows on the offscreen platform into PNG
// files for the documentation (tools/screenshot runs it). One line in
// `shots` per window.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "pageflow/w_setpd.h"
#include "platform/codec.h"
#include "platform/eventloop.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"
#include "platform/ui/program.h"
#include "tests/support/netguard.h"
#include "tests/support/program_window.h"
#include "tests/support/simswitch.h"
#include "wuqmenu/menu_file.h"
#include "wuqmenu/w_main.h"
#include "wuqset/w_main.h"

namespace {

std::string gbk(const char* utf8) { return platform::codec::utf8_to_gbk(utf8); }

// The menu editor on a small sample menu, its third row current.
std::unique_ptr<QWidget> menu_main(const QString& folder) {
  wuqmenu::MenuList list;
  const auto add = [&](const char* fn1, const char* fn2, const char* name, const char* flow) {
    list.append({platform::null, fn1, fn2, gbk(name), *flow ? platform::Nullable<std::string>(gbk(flow)) : platform::null});
  };
  add("A", "+", "客房服务", "");
  add("A", "1", "送餐服务", "$\\a1\t请选择送餐项目$\\a7\t提交成功\t请稍候");
  add("A", "2", "清洁服务", "$\\a3\t请选择呼叫项目$\\a7\t已呼叫\t服务员马上就到");
  add("B", "!", "酒水点单", "$\\a2\t请选择商品$\\a6\t请选择人数$\\a7\t点单成功\t请稍候");
  add("C", "!", "结账", "$\\a4\t请刷卡\t刷卡结账$\\a7\t结账请求已提交\t谢谢光临");
  wuqmenu::MenuFile(QFile::encodeName(folder)).save(list);
  auto win = std::make_unique<wuqmenu::w_main>(
      wuqmenu::w_main::Options{wuq::WuqVariant::wuqmenu(), QFile::encodeName(folder)});
  win->menu_list().set_current_row(3);
  return win;
}

// The settings window listening, after a click on its status and a connect
// that read a simulated switch's settings back.
std::unique_ptr<QWidget> settings_main(const QString&) {
  static std::unique_ptr<wuqtest::SimSwitch> sw;
  wuqtest::SimSwitchOptions opt;
  opt.script.settings = "00-1A-2B-3C-4D-5E\t192.168.1.66\t192.168.1.1\t255.255.255.0\t192.168.1.210\t16200\t0\t19200"
                        "\t111100000000000";
  sw = std::make_unique<wuqtest::SimSwitch>(opt);
  auto win = std::make_unique<wuqset::w_main>();
  platform::ui::MessageRecorder no_boxes;
  const auto click = [&](const char* name) { win->findChild<QAbstractButton*>(name)->click(); };
  auto* status = win->findChild<QLabel*>("st_21");
  click("cb_5");
  sw->send_heartbeat();
  wuqtest::pump_until([&] { return status->text().endsWith(u':' + QString::number(1)); }, 3000);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(status, &release);
  click("cb_1");
  return win;
}

// The page-flow window on a three-page flow, its card-swipe page in hand.
std::unique_ptr<QWidget> page_flow(const QString&) {
  auto win = std::make_unique<pageflow::w_setpd>(
      gbk("$\\a1\t请选择服务项目$\\a4\t刷卡结账\t请刷员工卡...$\\a7\t结账\t正在处理数据，请稍等"));
  auto* list = win->findChild<QTableView*>(QStringLiteral("dw_1"));
  list->setCurrentIndex(list->model()->index(1, 1));
  return win;
}

struct Shot {
  const char* file;  // in docs/
  std::function<std::unique_ptr<QWidget>(const QString& folder)> make;  // a scratch folder of its own
};

const Shot shots[] = {
    {"wuqmenu-main.png", menu_main},
    {"wuqset-main.png", settings_main},
    {"w_setpd.png", page_flow},
};

}  // namespace

int main(int argc, char** argv) {
  wuqtest::require_private_network();  // the programs' windows listen and broadcast when they open
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::prefer_plain_event_loop();
  QApplication app(argc, argv);
  platform::ui::install_font_substitutions();
  platform::ui::install_qt_translations();
  const QDir out(QString::fromLocal8Bit(argv[1]));
  int failed = 0;
  for (const Shot& shot : shots) {
    QTemporaryDir scratch;
    std::unique_ptr<QWidget> window = shot.make(scratch.path());
    window->show();
    wuqtest::pump(200);  // laid out and painted
    const QString path = out.filePath(QString::fromLatin1(shot.file));
    if (window->grab().save(path)) {
      std::printf("%s\n", qPrintable(path));
    } else {
      std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
