#include "wuqset/w_main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "link/n_cst_sockhub.h"
#include "link/n_cst_wuqmanager.h"
#include "platform/socket_notify.h"
#include "platform/ui/log_list.h"
#include "platform/ui/message.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/text_filter.h"
#include "platform/ui/units.h"
#include "ui_w_main.h"
#include "wuqset/listening.h"
#include "wuqset/room_drap.h"

namespace wuqset {

namespace {

using platform::ui::from_screen;
using platform::ui::to_screen;

QString utf8(const char* text) { return QString::fromUtf8(text); }
QString utf8(const std::string& text) { return QString::fromStdString(text); }

constexpr int kOctetDigits = 3;

}  // namespace

w_main::w_main(const wuq::WuqVariant& variant, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::w_main>()),
      inv_sockhub(std::make_unique<wuq::n_cst_sockhub>()),
      inv_wuqmanager(std::make_unique<wuq::n_cst_wuqmanager>(variant)) {
  ui_->setupUi(this);
  const Ui::w_main& u = *ui_;
  fields_ = {{u.sle_5, u.sle_6, u.sle_7, u.sle_8, u.sle_9, u.sle_10},
             {u.em_11, u.em_12, u.em_13, u.em_14},
             {u.em_1, u.em_2, u.em_3, u.em_4},
             {u.em_9, u.em_8, u.em_7, u.em_6},
             {u.em_5, u.em_10, u.em_16, u.em_17},
             {u.cbx_1, u.cbx_2, u.cbx_3, u.cbx_4, u.cbx_5, u.cbx_6, u.cbx_7, u.cbx_8, u.cbx_9, u.cbx_10, u.cbx_11,
              u.cbx_12, u.cbx_13, u.cbx_14, u.cbx_15},
             {u.sle_1, u.sle_2, u.sle_3, u.sle_4}};
  inv_wuqmanager->of_registerudp(inv_sockhub.get());
  platform::install_socket_notifications();

  const QString icon_file = QCoreApplication::applicationDirPath() + "/" + kIconFile;
  setWindowIcon(QIcon(icon_file));

  place_log();
  set_up_fields();
  wire();

  timer_ = new QTimer(this);
  timer_->setInterval(static_cast<int>(variant.timer_interval_ms) * variant.countdown_every_ticks);
  connect(timer_, &QTimer::timeout, this, [this] { status_tick(); });

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  lb_1_->setFocus();
}

w_main::~w_main() {
  timer_->stop();
  inv_wuqmanager.reset();
  inv_sockhub.reset();
}

void w_main::place_log() {
  lb_1_ = new platform::ui::LogList(10000, this);
  lb_1_->setObjectName("lb_1");
  lb_1_->setGeometry(platform::ui::urect(37, 1956, 3323, 344));
  lb_1_->setFont(QFont(QStringLiteral("Arial"), 12));

  // The log is first in the tab order, then every other stop in band order.
  QWidget* previous = lb_1_;
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w == lb_1_ || !(w->focusPolicy() & Qt::TabFocus)) continue;
    setTabOrder(previous, w);
    previous = w;
  }
}

void w_main::set_up_fields() {
  // A band's caption sits on its frame's top line, as the window was designed;
  // drawn above the frame instead, the frame's top line would run through the
  // band's first row of fields.
  for (QGroupBox* band : findChildren<QGroupBox*>())
    band->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 7px; }"
                                       "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));

  QPalette red = ui_->st_21->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  ui_->st_21->setPalette(red);
  ui_->st_21->installEventFilter(this);

  // An octet field takes up to three digits with a value up to 255.
  const QRegularExpression octet(QStringLiteral("|[0-9]{1,2}|[01][0-9]{2}|2[0-4][0-9]|25[0-5]"));
  for (const auto* group : {&fields_.server_ip, &fields_.ip, &fields_.gateway, &fields_.netmask})
    for (QLineEdit* e : *group) {
      e->setMaxLength(kOctetDigits);
      e->setValidator(new QRegularExpressionValidator(octet, e));
    }
  ui_->em_15->setText(QString::number(wuq::n_cst_sockhub::sockhub_port));

  for (QLineEdit* e : fields_.mac) platform::ui::refuse_characters(e);
  for (QLineEdit* e : fields_.idle) platform::ui::refuse_characters(e);
  platform::ui::refuse_characters(ui_->ddlb_2->lineEdit());
  // Completed inline, an address typed while a longer one that begins with
  // it is listed would become that one, and every command would go to a
  // switch the user did not type.
  ui_->ddlb_2->setCompleter(nullptr);
}

void w_main::wire() {
  connect(ui_->cb_5, &QPushButton::clicked, this, [this] { listen_or_disconnect(); });
  connect(ui_->ddlb_2, &QComboBox::activated, this, [this](int index) { ui_->cb_1->setEnabled(index >= 0); });
  const std::pair<QPushButton*, Button> buttons[] = {
      {ui_->cb_1, Button::connect},   {ui_->cb_2, Button::mac},       {ui_->cb_3, Button::server},
      {ui_->cb_4, Button::idle_info}, {ui_->cb_6, Button::poll_flag}, {ui_->cb_7, Button::network},
      {ui_->cb_8, Button::comm_type}};
  for (const auto& [button, action] : buttons) {
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, b = action] { click(b); });
  }
  ui_->cb_5->setAutoDefault(false);
}

bool w_main::listening() const { return ui_->cb_5->text() == utf8(kDisconnectCaption); }

void w_main::stop_message(const QString& title, const QString& text) {
  platform::ui::show_message(this, title, platform::ui::Icon::Stop, text);
}

void w_main::listen_or_disconnect() {
  if (listening()) {
    inv_sockhub->of_cleanup();
    ui_->cb_5->setText(utf8(kListenCaption));
    ui_->st_21->setText(QString());
    timer_->stop();
    return;
  }
  // A port beyond 16 bits, or 0, would bind some other port than the one shown.
  const auto port = port_number(from_screen(ui_->em_15->text()));
  if (!port) {
    stop_message(utf8(kMessageTitle), utf8(kPortMessage));
    return;
  }
  if (!inv_sockhub->of_startup(handle(), inv_sockhub->iui_messagenum, *port)) {
    stop_message(utf8(kListenFailedTitle), utf8(kListenFailed));
    return;
  }
  inv_sockhub->of_broadcast(wuq::n_cst_wuqmanager::wuq_port, wuq::n_cst_wuqmanager::listen_announcement);
  ui_->cb_5->setText(utf8(kDisconnectCaption));
  timer_->start();
}

void w_main::status_tick() {
  if (!listening()) return;
  std::vector<std::string> heard;
  ii_agentcnt = inv_wuqmanager->of_getagentlist(heard);
  ui_->st_21->setText(utf8(status_text(ii_agentcnt)));
}

void w_main::list_heard_switches() {
  if (!status_lists_switches(from_screen(ui_->st_21->text()))) return;
  std::vector<std::string> heard;
  const int n = inv_wuqmanager->of_getagentlist(heard);
  // Emptying the list must not empty what the box shows.
  const QString shown = ui_->ddlb_2->currentText();
  ui_->ddlb_2->clear();
  for (const std::string& ip : heard) ui_->ddlb_2->addItem(to_screen(ip));
  ui_->ddlb_2->setEditText(n > 0 ? to_screen(heard.front()) : shown);
  if (n > 0) ui_->cb_1->setEnabled(true);
}

void w_main::on_message(std::uint32_t msg, std::uintptr_t, std::intptr_t) {
  if (msg != inv_sockhub->iui_messagenum) return;
  std::string ip;
  std::uint16_t port = 0;
  const std::string text = inv_sockhub->of_recv(ip, port);
  lb_1_->append(to_screen(text));
  inv_wuqmanager->yvt_process(ip, port, text);
}

bool w_main::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->st_21 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    list_heard_switches();
  return QWidget::eventFilter(watched, event);
}

void w_main::closeEvent(QCloseEvent* event) {
  if (gate_.defer_close(this)) {
    event->ignore();
    return;
  }
  inv_sockhub->of_cleanup();
  timer_->stop();
  event->accept();
}

void w_main::click(Button button) {
  SettingsForm form = read_form();
  if (const auto refused = refusal(button, form, {listening(), ii_agentcnt})) {
    stop_message(utf8(kMessageTitle), utf8(*refused));
    return;
  }
  // Held until the message is closed, so that a close asked for meanwhile
  // comes after it.
  platform::ui::CommandGate::Scope busy(gate_);
  const Outcome outcome = run(button, form, *inv_wuqmanager);
  if (button == Button::connect && outcome.success) show_read_back(form);
  platform::ui::show_message(this, utf8(kMessageTitle),
                             outcome.success ? platform::ui::Icon::Information : platform::ui::Icon::Stop,
                             utf8(outcome.message));
}

namespace {

template <std::size_t N>
std::array<std::string, N> texts(const std::array<QLineEdit*, N>& boxes) {
  std::array<std::string, N> out;
  for (std::size_t k = 0; k < N; ++k) out[k] = from_screen(boxes[k]->text());
  return out;
}

template <std::size_t N>
void show_texts(const std::array<QLineEdit*, N>& boxes, const std::array<std::string, N>& parts) {
  for (std::size_t k = 0; k < N; ++k) boxes[k]->setText(to_screen(parts[k]));
}

// setText cuts a text to the box's length limit, which is there for typing:
// an octet the switch reported is shown whole, so that what the user sees is
// what the checks before sending see, and refuse.
void show_octets(const std::array<QLineEdit*, 4>& boxes, const Octets& parts) {
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    const QString text = to_screen(parts[k]);
    boxes[k]->setMaxLength(std::max(kOctetDigits, static_cast<int>(text.size())));
    boxes[k]->setText(text);
  }
}

}  // namespace

SettingsForm w_main::read_form() const {
  SettingsForm f;
  f.switch_address = from_screen(ui_->ddlb_2->currentText());
  f.mac = texts(fields_.mac);
  f.server_ip = texts(fields_.server_ip);
  f.server_port = from_screen(ui_->em_15->text());
  f.ip = texts(fields_.ip);
  f.gateway = texts(fields_.gateway);
  f.netmask = texts(fields_.netmask);
  f.wired = ui_->rb_1->isChecked();
  f.baud = from_screen(ui_->ddlb_1->currentText());
  for (std::size_t i = 0; i < f.polled.size(); ++i) f.polled[i] = fields_.polled[i]->isChecked();
  f.idle = texts(fields_.idle);
  return f;
}

void w_main::show_read_back(const SettingsForm& f) {
  show_texts(fields_.mac, f.mac);
  show_octets(fields_.server_ip, f.server_ip);
  ui_->em_15->setText(to_screen(f.server_port));
  show_octets(fields_.ip, f.ip);
  show_octets(fields_.gateway, f.gateway);
  show_octets(fields_.netmask, f.netmask);
  (f.wired ? ui_->rb_1 : ui_->rb_2)->setChecked(true);

  // A rate the list does not hold is added, so the box shows what the
  // switch has rather than a rate it does not use.
  const QString baud = to_screen(f.baud);
  int at = ui_->ddlb_1->findText(baud, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (at < 0) {
    ui_->ddlb_1->addItem(baud);
    at = ui_->ddlb_1->count() - 1;
  }
  ui_->ddlb_1->setCurrentIndex(at);

  for (std::size_t i = 0; i < f.polled.size(); ++i) fields_.polled[i]->setChecked(f.polled[i]);
}

}  // namespace wuqset
