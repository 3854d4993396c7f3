#pragma once
// The menu editor's main window: the menu list (dw_1) loaded from the menu
// file, the switch address (sle_1) and room filter (em_1) of the download,
// the buttons, and the hidden datagram log (lb_1). It listens on the PC's
// port from the moment it opens and hands every datagram to its terminal
// manager.
//
// Owns: the messenger and the terminal manager, the menu list, the menu
// file. The manager is given the messenger at open and loses it at close.
#include <QByteArray>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

#include "link/wuq_variant.h"
#include "platform/ui/command_gate.h"
#include "platform/window.h"
#include "wuqmenu/menu_dialogs.h"
#include "wuqmenu/menu_download.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace platform::ui {
class LogList;
class RowTable;
}
namespace wuq {
class n_cst_sockhub;
class n_cst_wuqmanager;
}  // namespace wuq

namespace wuqmenu {

class MenuFile;
class MenuList;

class w_main : public QWidget, private platform::Window, private DownloadDisplay {
 public:
  struct Options {
    wuq::WuqVariant variant = wuq::WuqVariant::wuqmenu();
    QByteArray dir;  // folder of the menu file, as the system names it; empty: the working directory at open
  };

  w_main();
  explicit w_main(Options options);
  ~w_main() override;

  MenuList& menu_list() { return *list_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build_controls();
  void on_message(std::uint32_t msg, std::uintptr_t wparam, std::intptr_t lparam) override;
  void ue_messager();

  void add_clicked();
  void edit_clicked();
  void delete_clicked();
  void download_clicked();
  void current_row_changed(long row);
  void update_row_buttons();
  // Opens the menu-item dialog `which` modally on the list, then saves the
  // menu file whether it closed by OK or by Cancel.
  void run_dialog(MenuDialog which);
  void save_menu();

  // DownloadDisplay
  void show_progress(int maximum) override;
  void set_position(int position) override;
  void set_status(const std::string& gbk) override;
  void hide_progress() override;
  // The bar and the status line change once per record; the screen shows
  // their latest values every display_refresh_ms while they change, so
  // repainting never paces a download. apply_display() shows them at once.
  static constexpr int display_refresh_ms = 50;
  void refresh_display();
  void apply_display();

  std::unique_ptr<MenuList> list_;
  std::unique_ptr<MenuFile> file_;
  std::unique_ptr<wuq::n_cst_sockhub> inv_sockhub_;
  std::unique_ptr<wuq::n_cst_wuqmanager> inv_wuqmanager_;
  platform::ui::CommandGate gate_;
  bool downloading_ = false;
  QTimer display_timer_;
  bool display_stale_ = false;
  // The latest values, kept from one download to the next as the screen
  // keeps them: a new download shows the last one's until it has its own.
  std::string status_;  // the status line's text (GBK)
  int position_ = 0;    // the bar's position
  int maximum_ = 0;     // the number of room-list entries of the download

  // Controls (children of the window), named as the design names them.
  QLabel* st_2_ = nullptr;
  QLineEdit* sle_1_ = nullptr;
  QLabel* st_1_ = nullptr;
  QProgressBar* hpb_1_ = nullptr;
  QPushButton* cb_7_ = nullptr;
  QPushButton* cb_6_ = nullptr;
  QPushButton* cb_5_ = nullptr;
  QPushButton* cb_3_ = nullptr;
  QPushButton* cb_2_ = nullptr;
  QPushButton* cb_1_ = nullptr;
  platform::ui::RowTable* dw_1_ = nullptr;
  QLineEdit* em_1_ = nullptr;
  platform::ui::LogList* lb_1_ = nullptr;
};

}  // namespace wuqmenu
