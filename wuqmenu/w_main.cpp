#include "wuqmenu/w_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "link/n_cst_sockhub.h"
#include "link/n_cst_wuqmanager.h"
#include "platform/socket_notify.h"
#include "platform/ui/fonts.h"
#include "platform/ui/log_list.h"
#include "platform/ui/message.h"
#include "platform/ui/row_table.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/text_filter.h"
#include "platform/ui/units.h"
#include "wuqmenu/menu_file.h"
#include "wuqmenu/menu_item_dialog.h"
#include "wuqmenu/menu_list.h"

namespace wuqmenu {

namespace {

using platform::ui::ux;
using platform::ui::uy;

const QString kTitle = QStringLiteral("提示信息");

// Places `w` at a design position given in layout units.
template <class W>
W* placed(W* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(platform::ui::urect(x, y, width, height));
  return w;
}

QString file_failure(const QString& headline, const QString& path, const QString& reason) {
  return headline + QLatin1Char('\n') + QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

}  // namespace

w_main::w_main() : w_main(Options{}) {}

w_main::w_main(Options options) : list_(std::make_unique<MenuList>()) {
  setObjectName(QStringLiteral("w_main"));
  setWindowTitle(QStringLiteral("澜钮宁菜单设置"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  setFont(platform::ui::song_font(9));
  build_controls();
  display_timer_.setSingleShot(true);
  display_timer_.setInterval(display_refresh_ms);
  connect(&display_timer_, &QTimer::timeout, this, [this] {
    if (display_stale_) apply_display();
  });

  // Open: the menu file first, then the messenger and the manager, then
  // listening and the announcement (sent whether or not the bind worked).
  // The folder (the working directory unless given) is opened once, here.
  file_ = std::make_unique<MenuFile>(options.dir);
  const FileResult loaded = file_->load(*list_);
  if (loaded.status == FileResult::failed) {
    // Shown once the window is up, over it.
    const QString text = file_failure(QStringLiteral("读取菜单文件失败！"), file_->name(), loaded.reason);
    QTimer::singleShot(0, this, [this, text] { platform::ui::show_message(this, kTitle, platform::ui::Icon::Stop, text); });
  }

  platform::install_socket_notifications();  // datagrams arrive as message 1024
  inv_sockhub_ = std::make_unique<wuq::n_cst_sockhub>();
  inv_wuqmanager_ = std::make_unique<wuq::n_cst_wuqmanager>(options.variant);
  inv_wuqmanager_->of_registerudp(inv_sockhub_.get());
  inv_sockhub_->of_startup(handle(), inv_sockhub_->iui_messagenum, wuq::n_cst_sockhub::sockhub_port);
  inv_sockhub_->of_broadcast(wuq::n_cst_wuqmanager::wuq_port, wuq::n_cst_wuqmanager::listen_announcement);
}

w_main::~w_main() {
  // A window destroyed without being closed still lets go of its socket.
  if (inv_wuqmanager_) inv_wuqmanager_->of_registerudp(nullptr);
  if (inv_sockhub_) inv_sockhub_->of_cleanup();
}

void w_main::build_controls() {
  // The window is designed in layout units; resizing it moves nothing.
  resize(ux(4571), uy(2400));

  // Created in the design's control order, which is also the order of the
  // keyboard's round: the first control to take the keyboard when the window
  // opens is the address field.
  st_2_ = placed(new QLabel(QStringLiteral("指定包厢号："), this), "st_2", 878, 2248, 366, 84);
  sle_1_ = placed(new QLineEdit(QStringLiteral("192.168.1.66"), this), "sle_1", 366, 2240, 480, 100);
  // As high as the room field, so that it hides the field wholly.
  st_1_ = placed(new QLabel(this), "st_1", 1243, 2240, 1500, 100);
  hpb_1_ = placed(new QProgressBar(this), "hpb_1", 347, 2240, 530, 100);
  cb_7_ = placed(new QPushButton(QStringLiteral("下载（&L）"), this), "cb_7", 18, 2240, 320, 100);
  cb_6_ = placed(new QPushButton(QStringLiteral("退出（&X）"), this), "cb_6", 4233, 2240, 320, 100);
  cb_5_ = placed(new QPushButton(QStringLiteral("导出（&E）"), this), "cb_5", 3886, 2240, 320, 100);
  cb_3_ = placed(new QPushButton(QStringLiteral("删除（&D）"), this), "cb_3", 3539, 2240, 320, 100);
  cb_2_ = placed(new QPushButton(QStringLiteral("编辑（&E）"), this), "cb_2", 3192, 2240, 320, 100);
  cb_1_ = placed(new QPushButton(QStringLiteral("添加（&A）"), this), "cb_1", 2845, 2240, 320, 100);
  dw_1_ = placed(new platform::ui::RowTable(this), "dw_1", 18, 16, 4535, 2200);
  em_1_ = placed(new QLineEdit(this), "em_1", 1262, 2240, 457, 100);
  lb_1_ = placed(new platform::ui::LogList(10000, this), "lb_1", 1200, 600, 2200, 1000);
  // Behind the list, which covers it wholly: keys sent there would go
  // nowhere the user can see.
  lb_1_->lower();
  lb_1_->setFocusPolicy(Qt::NoFocus);

  // The status line is drawn over the room field while a download runs;
  // the field's text must not show through it.
  st_1_->setTextFormat(Qt::PlainText);
  st_1_->setBackgroundRole(QPalette::Window);
  st_1_->setAutoFillBackground(true);
  st_1_->hide();
  hpb_1_->setRange(0, 100);
  hpb_1_->setValue(0);
  hpb_1_->setTextVisible(false);
  hpb_1_->hide();
  platform::ui::refuse_characters(sle_1_, QString());
  platform::ui::refuse_characters(em_1_, QString());
  cb_2_->setEnabled(false);
  cb_3_->setEnabled(false);

  dw_1_->setModel(list_.get());
  const int widths[] = {133, 210, 210, 512, 3397};
  for (int c = 0; c < MenuList::view_columns; ++c) dw_1_->setColumnWidth(c, ux(widths[c]));

  connect(dw_1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { list_->set_current_row(current.isValid() ? current.row() + 1 : 0); });
  connect(list_.get(), &MenuList::current_row_changed, this, [this](long row) { current_row_changed(row); });
  connect(cb_1_, &QPushButton::clicked, this, [this] { add_clicked(); });
  connect(cb_2_, &QPushButton::clicked, this, [this] { edit_clicked(); });
  connect(cb_3_, &QPushButton::clicked, this, [this] { delete_clicked(); });
  connect(cb_6_, &QPushButton::clicked, this, [this] { close(); });
  connect(cb_7_, &QPushButton::clicked, this, [this] { download_clicked(); });
  // cb_5 has no action.

  // Centred on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void w_main::on_message(std::uint32_t msg, std::uintptr_t, std::intptr_t) {
  if (inv_sockhub_ && msg == inv_sockhub_->iui_messagenum) ue_messager();
}

void w_main::ue_messager() {
  std::string ip;
  std::uint16_t port = 0;
  const std::string text = inv_sockhub_->of_recv(ip, port);
  lb_1_->append(platform::ui::to_screen(text));
  inv_wuqmanager_->yvt_process(ip, port, text);
}

void w_main::current_row_changed(long row) {
  // The view follows the list; the list's own choice of current row wins.
  {
    const QSignalBlocker quiet(dw_1_->selectionModel());
    if (row > 0) {
      const QModelIndex at = list_->index(static_cast<int>(row - 1), 0);
      dw_1_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
      dw_1_->selectionModel()->clear();
    }
  }
  dw_1_->viewport()->update();
  update_row_buttons();
}

void w_main::update_row_buttons() {
  const bool row = list_->current_row() > 0;
  cb_1_->setEnabled(!downloading_);
  cb_7_->setEnabled(!downloading_);
  cb_2_->setEnabled(row && !downloading_);
  cb_3_->setEnabled(row && !downloading_);
}

void w_main::add_clicked() { run_dialog(dialog_for_add(*list_)); }

void w_main::edit_clicked() {
  if (list_->current_row() == 0) return;
  run_dialog(dialog_for_edit(*list_));
}

void w_main::run_dialog(MenuDialog which) {
  menu_item_dialog dialog(which, *list_, this);
  dialog.exec();
  save_menu();
}

void w_main::delete_clicked() {
  if (list_->delete_row(list_->current_row()) != 1) return;
  save_menu();
}

void w_main::save_menu() {
  const FileResult saved = file_->save(*list_);
  if (saved.status == FileResult::ok) return;
  platform::ui::show_message(this, kTitle, platform::ui::Icon::Stop,
                             file_failure(QStringLiteral("保存菜单文件失败！"), file_->name(), saved.reason));
}

void w_main::download_clicked() {
  // The list must not change, no second download start and the window not
  // close (taking the messenger with it) while the commands wait.
  const platform::ui::CommandGate::Scope running(gate_);
  // Wherever the keyboard was, a second press of Space (nothing seemed to
  // happen) must not act there: disabling the focused button would hand it to
  // 退出, which Space would press, and a download started by its mnemonic
  // leaves it on 退出 or in the address or room field, where the blanks would
  // silently change the next download under the display that covers them.
  // The list takes it meanwhile: Space there only marks the current row.
  dw_1_->setFocus();
  downloading_ = true;
  update_row_buttons();

  MenuDownload download(*inv_wuqmanager_, *list_);
  const DownloadOutcome outcome =
      download.run(platform::ui::from_screen(sle_1_->text()), platform::ui::from_screen(em_1_->text()), *this);
  display_timer_.stop();
  if (display_stale_) apply_display();
  switch (outcome) {
    case DownloadOutcome::clear_refused:
      platform::ui::show_message(this, kTitle, platform::ui::Icon::Stop, QStringLiteral("复位菜单失败！"));
      break;
    case DownloadOutcome::failure:
      platform::ui::show_message(this, kTitle, platform::ui::Icon::Stop, QStringLiteral("下载菜单项目失败！"));
      break;
    case DownloadOutcome::success:
      platform::ui::show_message(this, kTitle, platform::ui::Icon::Information,
                                 QStringLiteral("下载菜单项目成功完成"));
      break;
  }
  downloading_ = false;
  update_row_buttons();
  cb_7_->setFocus();
}

void w_main::show_progress(int maximum) {
  maximum_ = maximum;
  apply_display();
  hpb_1_->show();
  hpb_1_->raise();
  st_1_->show();
  st_1_->raise();
}

void w_main::set_position(int position) {
  position_ = position;
  refresh_display();
}

void w_main::set_status(const std::string& gbk) {
  status_ = gbk;
  refresh_display();
}

void w_main::refresh_display() {
  display_stale_ = true;
  if (!display_timer_.isActive()) display_timer_.start();
}

void w_main::apply_display() {
  display_stale_ = false;
  // Qt's bar drops a value above its maximum, and with no range at all turns
  // into a busy indicator; the range grows to hold the position kept from the
  // last download (drawn full, as a position past the end is) and is never
  // empty.
  hpb_1_->setRange(0, std::max({maximum_, position_, 1}));
  hpb_1_->setValue(position_);
  st_1_->setText(platform::ui::to_screen(status_));
}

void w_main::hide_progress() {
  hpb_1_->hide();
  st_1_->hide();
  apply_display();  // hidden: nothing to paint
}

void w_main::closeEvent(QCloseEvent* event) {
  if (gate_.defer_close(this)) {
    event->ignore();
    return;
  }
  if (inv_sockhub_) {
    inv_wuqmanager_->of_registerudp(nullptr);
    inv_sockhub_->of_cleanup();
    inv_sockhub_.reset();
  }
  event->accept();
}

}  // namespace wuqmenu
