#pragma once
// The settings program's one window: it listens for switch heartbeats on the
// port of em_15, counts the switches it hears once a second, lists them on a
// click on the status, logs every datagram, and connects to the chosen
// switch and sets its settings group by group with the seven buttons.
//
// The window owns its messenger and terminal manager; the manager goes
// first when the window is destroyed, since it sends through the messenger.
// Closing while a command waits for its answer happens once it has returned.
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

#include "link/wuq_variant.h"
#include "platform/ui/command_gate.h"
#include "platform/window.h"
#include "wuqset/setting_buttons.h"

class QCheckBox;
class QLineEdit;
class QTimer;

namespace Ui {
class w_main;
}

namespace wuq {
class n_cst_sockhub;
class n_cst_wuqmanager;
}  // namespace wuq

namespace platform::ui {
class LogList;
}

namespace wuqset {

class w_main : public QWidget, private platform::Window {
 public:
  // The status is counted once per countdown step of the variant's switch
  // registry: once a second with the program's own variant.
  explicit w_main(const wuq::WuqVariant& variant = wuq::WuqVariant::wuqset(), QWidget* parent = nullptr);
  ~w_main() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void on_message(std::uint32_t msg, std::uintptr_t wparam, std::intptr_t lparam) override;

  void place_log();
  void set_up_fields();
  void wire();

  bool listening() const;
  void listen_or_disconnect();   // cb_5
  void status_tick();            // the window's timer
  void list_heard_switches();    // a click on st_21
  void click(Button button);     // the seven command buttons

  SettingsForm read_form() const;
  void show_read_back(const SettingsForm& form);
  void stop_message(const QString& title, const QString& text);

  // The form's controls by group, in the order of the parts they hold.
  struct Fields {
    std::array<QLineEdit*, 6> mac;
    std::array<QLineEdit*, 4> server_ip, ip, gateway, netmask;
    std::array<QCheckBox*, 15> polled;
    std::array<QLineEdit*, 4> idle;
  };

  std::unique_ptr<Ui::w_main> ui_;
  Fields fields_{};
  platform::ui::LogList* lb_1_ = nullptr;  // child widget
  QTimer* timer_ = nullptr;                // child object
  std::unique_ptr<wuq::n_cst_sockhub> inv_sockhub;
  std::unique_ptr<wuq::n_cst_wuqmanager> inv_wuqmanager;
  int ii_agentcnt = 0;  // switches heard at the last status tick
  platform::ui::CommandGate gate_;
};

}  // namespace wuqset
