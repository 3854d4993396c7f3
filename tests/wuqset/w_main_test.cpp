// The settings window on the offscreen platform, driven by its controls'
// names against simulated switches through real sockets.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/wuq_variant.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/ui/log_list.h"
#include "platform/ui/message.h"
#include "tests/support/program_window.h"
#include "tests/support/simswitch.h"
#include "wuqset/port_field.h"
#include "wuqset/w_main.h"

namespace {

using platform::ui::Icon;
using wuqtest::Frame;
using wuqtest::FrameKind;
using wuqtest::SimSwitch;
using wuqtest::SimSwitchOptions;

// Builds each expected text from a UTF-8 literal, so comparisons with the window's QStrings do not
// depend on how a bare const char* would be converted.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Shared by many tests: the title that guard refusals and command results carry, and the status
// shown while listening with no switch heard.
const QString kInfoTitle = u("提示信息");
const QString kNoneHeardStatus = u("没有发现澜钮宁交换机心跳");

// Short waits, and a registry second (and status tick) of 100 ms.
wuq::WuqVariant quick_variant() {
  // Waits of 800 ms bound how long a command without an answer blocks a test before reporting
  // failure; kRegistrySecondMs below must be checked whenever timer_interval_ms changes.
  wuq::WuqVariant v = wuqtest::short_waits(wuq::WuqVariant::wuqset());
  v.agent_wait_ms = v.reply_wait_ms = 800;
  v.timer_interval_ms = 10;
  return v;
}
// Scales every registry-related wait below, for example the 3-second pumps (300 ms), the 60-second
// expiry bound and the ten-step lifetime check.
constexpr std::uint32_t kRegistrySecondMs = 100;

// Options for one simulated switch at a loopback address; hears_broadcasts defaults to false, so
// only switches made with true receive the listen announcement and broadcast commands, which is
// why `other` in the guard test must end with zero frames.
SimSwitchOptions at(const char* ip, bool hears_broadcasts = false) {
  SimSwitchOptions o;
  o.ip = ip;
  o.listen_broadcast = hears_broadcasts;
  return o;
}

// Each test gets a fresh window built from quick_variant; `messages` is declared before `w`, so
// the recorder exists before the window is built and is destroyed after it.
class WuqsetWindow : public ::testing::Test {
 protected:
  // Shown at once, because the focus checks and the simulated clicks and key presses below act on
  // a visible window.
  WuqsetWindow() : w(std::make_unique<wuqset::w_main>(quick_variant())) { w->show(); }

  template <class T>
  T* get(const char* name) const {
    // Searches the whole widget tree by objectName; throwing instead of returning null makes a
    // renamed or missing control fail the current test with its name, not crash it.
    T* c = w->findChild<T*>(QString::fromUtf8(name));
    if (c == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return c;
  }

  QString text(const char* name) const {
    // A missing control gives a null pointer; every qobject_cast then yields null, so it reaches
    // the throw below. QLineEdit is tried before the spin box, so a line-edit subclass reads
    // through text().
    QObject* c = w->findChild<QObject*>(QString::fromUtf8(name));
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
    if (auto* b = qobject_cast<QComboBox*>(c)) return b->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(c)) return s->text();
    if (auto* a = qobject_cast<QAbstractButton*>(c)) return a->text();
    throw std::runtime_error(std::string("no text control ") + name);
  }

  // Goes through get, so an unknown name throws rather than reading as unchecked.
  bool checked(const char* name) const { return get<QAbstractButton>(name)->isChecked(); }

  using Texts = std::vector<std::pair<const char*, const char*>>;
  void expect_texts(const Texts& want) const {
    // EXPECT rather than ASSERT, so one call reports every mismatching control, each tagged with
    // its name.
    for (const auto& [name, value] : want) EXPECT_EQ(text(name), u(value)) << name;
  }

  // rb_1 "wired" or rb_2, never both.
  void expect_wired(bool wired) const {
    // Both buttons are checked separately, so a state with both or neither checked also fails.
    EXPECT_EQ(checked("rb_1"), wired);
    EXPECT_EQ(checked("rb_2"), !wired);
  }

  // cbx_1 to cbx_15 as the fifteen characters of `flag` say, '1' ticked.
  void expect_polled(const std::string& flag) const {
    // flag.at throws if flag has fewer than 15 characters; for "100000000000001" only cbx_1 and
    // cbx_15 must be ticked, and any failure names its index.
    for (int i = 1; i <= 15; ++i)
      EXPECT_EQ(checked(("cbx_" + std::to_string(i)).c_str()), flag.at(static_cast<std::size_t>(i - 1)) == '1') << i;
  }

  // A real mouse press and release at the widget's centre, so the same handlers run as for a user;
  // the control must be enabled and visible to react.
  void click(const char* name) { QTest::mouseClick(get<QWidget>(name), Qt::LeftButton); }

  // Selects what the control holds and types over it, as a user would.
  void retype(const char* name, const QString& typed) {
    QWidget* c = get<QWidget>(name);
    // Ctrl+A then Delete empties the control first, so retype(name, "") leaves it empty and typed
    // text never mixes with the old value.
    QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(c, Qt::Key_Delete);
    // Key names exist for ASCII only; other text arrives as typed text.
    bool ascii = true;
    // A single character at or above 0x80 sends the whole text as one key event, for example the
    // four characters typed into sle_1.
    for (const QChar ch : typed) ascii = ascii && ch.unicode() < 0x80;
    if (ascii)
      QTest::keyClicks(c, typed);
    else
      QTest::sendKeyEvent(QTest::Click, c, Qt::Key_unknown, typed, Qt::NoModifier);
  }

  // Fills the six address boxes in order; {"0a", "1B", "22", "33", "44", "55"} is later expected
  // on the wire as "0a-1B-22-33-44-55", so case is kept as typed.
  void retype_mac(const std::array<const char*, 6>& parts) {
    const char* const boxes[] = {"sle_5", "sle_6", "sle_7", "sle_8", "sle_9", "sle_10"};
    for (std::size_t k = 0; k < parts.size(); ++k) retype(boxes[k], parts[k]);
  }

  bool wait_for_status(const QString& status) {
    // Polls for up to 5000 ms and returns false on timeout, so callers wrap it in ASSERT_TRUE.
    return wuqtest::pump_until([&] { return text("st_21") == status; }, 5000);
  }

  void listen() {
    // A failed ASSERT here only returns from this helper; the calling test still records the
    // failure but carries on.
    click("cb_5");
    ASSERT_EQ(text("cb_5"), u("断开"));
  }

  // Listening, with `sw` heard and chosen in the switch box.
  void connect_to(SimSwitch& sw) {
    // Requires that no other switch is heard, since the status must read exactly one; the click on
    // st_21 then fills ddlb_2 from the heard switches.
    listen();
    sw.send_heartbeat();
    ASSERT_TRUE(wait_for_status(u("发现交换机心跳:1")));
    click("st_21");
    ASSERT_EQ(text("ddlb_2").toStdString(), sw.ip());
  }

  // `sw`, answering as `script` says, heard and chosen; then cb_1 pressed.
  void connect_answered_by(SimSwitch& sw, const wuqtest::Script& script) {
    // The script is set before connecting, so the first answer to cb_1 already follows it.
    sw.set_script(script);
    connect_to(sw);
    click("cb_1");
  }

  // A switch whose settings reply carries `settings`.
  static wuqtest::Script reporting(const char* settings) {
    // Only the settings reply changes; every other answer keeps the Script defaults.
    wuqtest::Script script;
    script.settings = settings;
    return script;
  }

  // The first frame after the first `after` that is no listen announcement:
  // `head`, its sequence number, the data's length in three digits, `data`.
  static std::optional<Frame> expect_sent(const SimSwitch& sw, std::size_t after, const std::string& head,
                                          const std::string& data) {
    // Listen announcements are skipped and the first `after` frames ignored, so the frame checked
    // is the one caused by the latest click; the wait lasts at most 3000 ms.
    auto f = sw.wait_for([](const Frame& fr) { return fr.kind != FrameKind::Listen; }, 3000, after);
    EXPECT_TRUE(f.has_value());
    if (!f) return f;
    char len[4];
    // The length counts bytes of data: "0\t9600" has 6, so the frame must read "confD3" + seq +
    // "006" + "0\t9600".
    std::snprintf(len, sizeof len, "%03zu", data.size());
    EXPECT_EQ(f->raw, head + f->seq + len + data);
    // Returned so callers can also check how the frame travelled.
    return f;
  }

  void expect_last_message(const QString& title, Icon icon, const QString& message) {
    // Only the most recent message is checked; an empty record stops the check at once.
    ASSERT_FALSE(messages.shown().empty());
    const auto& m = messages.shown().back();
    EXPECT_EQ(m.title, title);
    EXPECT_EQ(m.icon, icon);
    EXPECT_EQ(m.text, message);
  }

  platform::ui::MessageRecorder messages;
  std::unique_ptr<wuqset::w_main> w;
};

TEST_F(WuqsetWindow, OpensWithItsControlsAndStartTexts) {
  EXPECT_EQ(w->windowTitle(), u("澜钮宁设置 V1.00"));
  // Counts only direct children, so widgets nested in containers are not included.
  EXPECT_EQ(w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 92);
  expect_texts({{"em_11", "192"}, {"em_12", "168"}, {"em_13", "1"}, {"em_14", "210"}, {"em_15", "16200"},
                {"st_21", ""}, {"cb_5", "监听"}, {"ddlb_2", ""}, {"cb_1", "连接"},
                {"em_1", "192"}, {"em_2", "168"}, {"em_3", "1"}, {"em_4", "244"},
                {"em_9", "192"}, {"em_8", "168"}, {"em_7", "1"}, {"em_6", "1"},
                {"em_5", "255"}, {"em_10", "255"}, {"em_16", "255"}, {"em_17", "0"},
                {"ddlb_1", "9600"}, {"sle_5", ""}, {"sle_1", ""}});
  expect_wired(true);
  expect_polled("000000000000000");
  EXPECT_TRUE(get<QWidget>("cb_1")->isEnabled());
  // Every label uses plain text format, so texts taken from switches show markup characters
  // literally.
  for (const QLabel* label : w->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(get<platform::ui::LogList>("lb_1")->count(), 0);
  EXPECT_EQ(get<platform::ui::LogList>("lb_1")->capacity(), 10000);
  // At open the focus rests on the log list.
  EXPECT_EQ(w->focusWidget(), get<QWidget>("lb_1"));

  // Typing is limited by the fields themselves.
  retype("em_1", "2567");
  // Of "2567" the field keeps "25"; em_15 drops the letter and stops at five digits, so
  // "1a2345678" gives "12345".
  EXPECT_EQ(text("em_1"), "25");
  retype("em_15", "1a2345678");
  EXPECT_EQ(text("em_15"), "12345");
}

TEST_F(WuqsetWindow, CarriesItsDrawnIcon) {
  const QList<QSize> sizes = w->windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));

  // The icon file is expected next to the test binary, holding exactly two images.
  QImageReader reader(QCoreApplication::applicationDirPath() + "/room_drap.ico");
  ASSERT_EQ(reader.imageCount(), 2);
  for (const int size : {16, 32}) {
    SCOPED_TRACE(size);
    // Image 0 is the 16-pixel one and image 1 the 32-pixel one.
    reader.jumpToImage(size == 16 ? 0 : 1);
    const QImage image = reader.read();
    ASSERT_EQ(image.size(), QSize(size, size));
    // f scales the sample points, so both sizes are sampled at the same relative spots: at 32
    // pixels green is read at (6, 12) and red at (22, 24).
    const int f = size / 16;
    const QColor green = image.pixelColor(3 * f, 6 * f);
    const QColor red = image.pixelColor(11 * f, 12 * f);
    EXPECT_GT(green.green(), 2 * green.red());
    EXPECT_GT(red.red(), 2 * red.green());
    // The top-right corner pixel must be fully transparent.
    EXPECT_EQ(image.pixelColor(size - 1, 0).alpha(), 0);
  }
}

TEST_F(WuqsetWindow, ListensAnnouncesAndDisconnects) {
  SimSwitch sw(at("127.0.0.2", true));
  listen();
  // Only a switch made with hears_broadcasts receives the announcement.
  ASSERT_TRUE(sw.wait_for([](const Frame& f) { return f.kind == FrameKind::Listen; }, 3000));
  EXPECT_EQ(sw.frames().front().raw, "Start Listen......");

  // No switch heard: the status says so, and a click on it changes nothing.
  ASSERT_TRUE(wait_for_status(kNoneHeardStatus));
  // With no switch heard, a click on st_21 neither fills the list nor replaces what was typed.
  retype("ddlb_2", "typed");
  click("st_21");
  EXPECT_EQ(get<QComboBox>("ddlb_2")->count(), 0);
  EXPECT_EQ(text("ddlb_2"), "typed");

  // A second click stops listening; the status is cleared and stays clear for three registry
  // seconds, so no timer still writes it.
  click("cb_5");
  EXPECT_EQ(text("cb_5"), u("监听"));
  EXPECT_EQ(text("st_21"), "");
  wuqtest::pump(3 * kRegistrySecondMs);
  EXPECT_EQ(text("st_21"), "");

  // Again, on another port: announced again, and heartbeats to that port count.
  SimSwitchOptions other = at("127.0.0.3");
  // The second switch sends its heartbeats to 16201, and em_15 is retyped before listening, so the
  // new port is used.
  other.pc_port = 16201;
  SimSwitch sw2(other);
  retype("em_15", "16201");
  listen();
  // after = 1 skips the first announcement, so this waits for the second one.
  EXPECT_TRUE(sw.wait_for([](const Frame& f) { return f.kind == FrameKind::Listen; }, 3000, 1));
  sw2.send_heartbeat();
  EXPECT_TRUE(wait_for_status(u("发现交换机心跳:1")));
  // No message box appeared during the whole sequence.
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(WuqsetWindow, ListenFailsOnAPortInUse) {
  SimSwitch sw(at("127.0.0.2", true));
  // A zeroed address binds UDP port 16200 on all interfaces, so the window's own bind on that port
  // fails.
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(16200);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  click("cb_5");
  expect_last_message(u("提示"), Icon::Stop, u("启动监听失败！"));
  EXPECT_EQ(text("cb_5"), u("监听"));
  wuqtest::pump(3 * kRegistrySecondMs);
  EXPECT_EQ(text("st_21"), "");
  // A failed listen announces nothing.
  EXPECT_EQ(sw.frame_count(), 0U);
  ::close(fd);

  // Once the blocking socket is closed, the same port binds again.
  listen();  // the port is free again
}

TEST_F(WuqsetWindow, ListenRefusesAPortOutside16Bits) {
  SimSwitch sw(at("127.0.0.2", true));
  // Zero, values above 65535 and an empty field get the same refusal; messages are cleared each
  // round, so the check sees this click's message.
  for (const char* port : {"0", "65536", "99999", ""}) {
    SCOPED_TRACE(port);
    messages.clear();
    retype("em_15", u(port));
    click("cb_5");
    expect_last_message(kInfoTitle, Icon::Stop, u("请输入有效的端口号。"));
    EXPECT_EQ(text("cb_5"), u("监听"));
  }
  retype("em_15", "65535");
  listen();
  EXPECT_TRUE(sw.wait_for([](const Frame& f) { return f.kind == FrameKind::Listen; }, 3000));
  // Exactly one frame shows that the refused attempts sent nothing.
  EXPECT_EQ(sw.frame_count(), 1U);
}

TEST_F(WuqsetWindow, CountsAndListsHeardSwitchesInRegistryOrder) {
  // `later` is created first but heard second; the list follows the order switches were heard, not
  // created.
  SimSwitch later(at("127.0.0.2"));
  SimSwitch first(at("127.0.0.3"));
  listen();
  first.send_heartbeat();
  ASSERT_TRUE(wait_for_status(u("发现交换机心跳:1")));
  click("st_21");
  EXPECT_EQ(get<QComboBox>("ddlb_2")->count(), 1);
  EXPECT_EQ(text("ddlb_2"), "127.0.0.3");
  EXPECT_TRUE(get<QWidget>("cb_1")->isEnabled());

  later.send_heartbeat();
  ASSERT_TRUE(wait_for_status(u("发现交换机心跳:2")));
  click("st_21");
  QComboBox* box = get<QComboBox>("ddlb_2");
  ASSERT_EQ(box->count(), 2);
  EXPECT_EQ(box->itemText(0), "127.0.0.3");
  EXPECT_EQ(box->itemText(1), "127.0.0.2");
  // Refilling the box leaves its first entry current.
  EXPECT_EQ(text("ddlb_2"), "127.0.0.3");

  // Every datagram is logged as read: one blank before the text, one after.
  const auto* log = get<platform::ui::LogList>("lb_1");
  // Two heartbeats give two log lines.
  ASSERT_EQ(log->count(), 2);
  EXPECT_EQ(log->line(0).toStdString(), " " + wuqtest::heartbeat_text("V1.02.03", "127.0.0.3") + " ");
}

TEST_F(WuqsetWindow, ASilentSwitchLeavesTheCountAfterItsLife) {
  SimSwitch sw(at("127.0.0.2"));
  listen();
  sw.send_heartbeat();
  ASSERT_TRUE(wait_for_status(u("发现交换机心跳:1")));
  // Taken after the status shows the switch, so the measured span is if anything shorter than its
  // real lifetime.
  const std::uint32_t heard_at = platform::steady_clock().now_ms();
  // Bounded at 60 registry seconds (6000 ms) so the test cannot hang.
  ASSERT_TRUE(wuqtest::pump_until([&] { return text("st_21") == kNoneHeardStatus; }, 60 * kRegistrySecondMs));
  // Listed for ten countdown steps at least (a coarse timer may run a little early).
  EXPECT_GE(platform::steady_clock().now_ms() - heard_at, 10 * kRegistrySecondMs * 95 / 100);
}

TEST_F(WuqsetWindow, GuardsRefuseInTheirOrderAndSendNothing) {
  SimSwitch sw(at("127.0.0.2", true));
  SimSwitch other(at("127.0.0.3"));
  struct Step {
    const char* button;
    const char* message;
  };
  // Each step must show exactly one message, so only the first guard that refuses may report.
  auto run = [&](const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      SCOPED_TRACE(s.button);
      messages.clear();
      click(s.button);
      expect_last_message(kInfoTitle, Icon::Stop, u(s.message));
      EXPECT_EQ(messages.shown().size(), 1U);
    }
  };
  const char* not_listening = "请先启动监听！";
  const char* none_heard = "当前网络里没发现澜钮宁交换机，请接入一台交换机！";

  // Before the first listen, whatever the switch field holds.
  retype("ddlb_2", "127.0.0.2");
  run({{"cb_2", none_heard}, {"cb_7", none_heard}, {"cb_3", not_listening}, {"cb_4", not_listening},
       {"cb_6", not_listening}, {"cb_8", not_listening}});

  // Listening with an empty switch field.
  listen();
  // While listening, the address-based buttons refuse an empty field, and cb_1 gives its own
  // wording.
  retype("ddlb_2", "");
  run({{"cb_3", "请输入一个交换机IP地址。"}, {"cb_4", "请输入一个交换机IP地址。"},
       {"cb_6", "请输入一个交换机IP地址。"}, {"cb_8", "请输入一个交换机IP地址。"},
       {"cb_1", "请选择一个交换机IP地址。"}});
  // The broadcasts are checked only once the status reports no switch heard.
  ASSERT_TRUE(wait_for_status(kNoneHeardStatus));
  run({{"cb_2", none_heard}, {"cb_7", none_heard}});

  // Two switches: the broadcasts refuse, whatever their fields hold.
  sw.send_heartbeat();
  other.send_heartbeat();
  ASSERT_TRUE(wait_for_status(u("发现交换机心跳:2")));
  // An invalid address part does not matter: two switches heard refuse both broadcasts first.
  retype("sle_5", "zz");
  run({{"cb_2", "当前网络里发现多台澜钮宁交换机，不能进行操作！"},
       {"cb_7", "当前网络里发现多台澜钮宁交换机，不能进行操作！"}});

  // One switch: the checks of what would be sent.
  click("st_21");
  retype("ddlb_2", "127.0.0.2");
  // Confirms the count still reads two right after the retype.
  ASSERT_TRUE(wuqtest::pump_until([&] { return text("st_21") == u("发现交换机心跳:2"); }, 100));
  // Thirteen registry seconds without heartbeats exceed the ten-step life, so both entries expire
  // before one switch is heard again.
  wuqtest::pump(13 * kRegistrySecondMs);  // nobody heartbeats: let both expire
  sw.send_heartbeat();
  ASSERT_TRUE(wait_for_status(u("发现交换机心跳:1")));
  run({{"cb_2", "请输入完整的物理地址。"}});
  // A non-hex part ("0G") is refused like empty parts; em_12 and em_8 are emptied for the address
  // checks.
  retype_mac({"0a", "0a", "0a", "0G", "0a", "0a"});
  retype("em_12", "");
  retype("em_8", "");
  // cb_3 checks its address before its port, so the port is only refused once em_12 holds a value
  // again.
  run({{"cb_2", "请输入完整的物理地址。"}, {"cb_3", "请输入完整的IP地址。"}, {"cb_7", "请输入完整的IP地址。"}});
  retype("em_12", "168");
  retype("em_15", "0");
  run({{"cb_3", "请输入有效的端口号。"}});

  // Nothing but the listen announcement reached any switch.
  wuqtest::pump(kRegistrySecondMs);
  ASSERT_EQ(sw.frame_count(), 1U);
  EXPECT_EQ(sw.frames().front().kind, FrameKind::Listen);
  EXPECT_EQ(other.frame_count(), 0U);
}

TEST_F(WuqsetWindow, ConnectReadsEveryFieldBack) {
  SimSwitch sw(at("127.0.0.2"));
  // Fields are separated by tabs: address parts by '-', addresses into octets, then port, "1",
  // rate and a 16-character flag whose first 15 characters tick the boxes.
  connect_answered_by(sw, reporting("0A-1B-2C-3D-4E-5F\t10.1.2.3\t10.1.2.254\t255.255.0.0\t10.9.8.7\t17000\t1\t"
                                    "19200\t1000000000000011"));
  expect_last_message(kInfoTitle, Icon::Information, u("连接交换机成功。"));
  const auto frame = sw.wait_for([](const Frame& f) { return f.kind == FrameKind::Conf; }, 3000);
  ASSERT_TRUE(frame.has_value());
  // A connect sends no data, so its length reads "000".
  EXPECT_EQ(frame->raw, "confD6" + frame->seq + "000");

  expect_texts({{"sle_5", "0A"}, {"sle_6", "1B"}, {"sle_7", "2C"}, {"sle_8", "3D"}, {"sle_9", "4E"}, {"sle_10", "5F"},
                {"em_1", "10"}, {"em_2", "1"}, {"em_3", "2"}, {"em_4", "3"},
                {"em_9", "10"}, {"em_8", "1"}, {"em_7", "2"}, {"em_6", "254"},
                {"em_5", "255"}, {"em_10", "255"}, {"em_16", "0"}, {"em_17", "0"},
                {"em_11", "10"}, {"em_12", "9"}, {"em_13", "8"}, {"em_14", "7"}, {"em_15", "17000"},
                {"ddlb_1", "19200"}});
  // The "1" field leaves rb_2 checked.
  expect_wired(false);
  expect_polled("100000000000001");
  // 19200 is already in the list, so nothing is added.
  EXPECT_EQ(get<QComboBox>("ddlb_1")->count(), 8);
}

TEST_F(WuqsetWindow, ConnectWithAShortReplyEmptiesWhatItLacks) {
  SimSwitch sw(at("127.0.0.2"));
  // cbx_3 is ticked beforehand to show the short reply clears it.
  click("cbx_3");
  // Only three address parts and one address arrive; every field the reply lacks is emptied, not
  // left as it was.
  connect_answered_by(sw, reporting("00-11-22\t10.1.2.3"));
  expect_last_message(kInfoTitle, Icon::Information, u("连接交换机成功。"));
  // The blank that ends every received text is no part of the last field.
  expect_texts({{"sle_5", "00"}, {"sle_6", "11"}, {"sle_7", "22"}, {"sle_8", ""},  {"sle_9", ""},  {"sle_10", ""},
                {"em_1", "10"},  {"em_2", "1"},   {"em_3", "2"},   {"em_4", "3"},  {"em_9", ""},   {"em_6", ""},
                {"em_5", ""},    {"em_17", ""},   {"em_11", ""},   {"em_14", ""},  {"em_15", ""},  {"ddlb_1", ""}});
  // With no field for it, rb_2 ends up checked.
  expect_wired(false);
  expect_polled("000000000000000");  // cbx_3 was ticked before
}

TEST_F(WuqsetWindow, TheReceivedTextsLastBlankIsNoPartOfTheLastField) {
  SimSwitch sw(at("127.0.0.2", true));
  // Eight fields: the rate is the last.
  connect_answered_by(sw, reporting("00-11-22-33-44-55\t10.1.2.3\t10.1.2.1\t255.0.0.0\t10.9.8.7\t16200\t0\t9600"));
  expect_last_message(kInfoTitle, Icon::Information, u("连接交换机成功。"));
  EXPECT_EQ(text("ddlb_1"), "9600");
  EXPECT_EQ(get<QComboBox>("ddlb_1")->count(), 8);
  std::size_t before = sw.frame_count();
  click("cb_8");
  expect_last_message(kInfoTitle, Icon::Information, u("设置通讯类型成功。"));
  // The rate goes out exactly as read, with "0" for rb_1 checked.
  expect_sent(sw, before, "confD3", "0\t9600");

  // Four fields: the mask's last octet is the last, and goes out as shown.
  sw.set_script(reporting("00-11-22-33-44-55\t10.1.2.3\t10.1.2.1\t255.0.0.0"));
  click("cb_1");
  expect_last_message(kInfoTitle, Icon::Information, u("连接交换机成功。"));
  EXPECT_EQ(text("em_17"), "0");
  before = sw.frame_count();
  click("cb_7");
  expect_last_message(kInfoTitle, Icon::Information, u("设置IP地址成功。"));
  expect_sent(sw, before, "confD1", "10.1.2.3\t10.1.2.1\t255.0.0.0");
}

TEST_F(WuqsetWindow, AReadBackIsShownWholeAndRefusedWhenSent) {
  SimSwitch sw(at("127.0.0.2", true));
  // An octet of 1000, a first octet of 1000 and port 123456 are all shown in full, beyond the
  // fields' typing limits.
  connect_answered_by(sw, reporting("00-11-22-33-44-55\t10.1.2.1000\t10.1.2.1\t255.0.0.0\t1000.9.8.7\t123456\t0\t"
                                    "9600\t0"));
  expect_last_message(kInfoTitle, Icon::Information, u("连接交换机成功。"));
  expect_texts({{"em_4", "1000"}, {"em_11", "1000"}, {"em_15", "123456"}});

  const std::size_t sent = sw.frame_count();
  struct Step {
    std::function<void()> first;
    const char* button;
    const char* message;
  };
  const Step steps[] = {
      {[] {}, "cb_7", "请输入完整的IP地址。"},
      {[] {}, "cb_3", "请输入完整的IP地址。"},
      {[&] { retype("em_11", "10"); }, "cb_3", "请输入有效的端口号。"},
      {[&] { click("cb_5"); }, "cb_5", "请输入有效的端口号。"},  // disconnected, then listening on the port shown
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.button);
    s.first();
    messages.clear();
    click(s.button);
    expect_last_message(kInfoTitle, Icon::Stop, u(s.message));
  }
  EXPECT_EQ(text("cb_5"), u("监听"));
  wuqtest::pump(kRegistrySecondMs);
  // None of the refused buttons sent a frame.
  EXPECT_EQ(sw.frame_count(), sent);

  // A read-back that fits gives the boxes their typing limit back.
  sw.set_script(reporting("00-11-22-33-44-55\t10.1.2.3\t10.1.2.1\t255.0.0.0\t10.9.8.7\t16200\t0\t9600\t0"));
  retype("em_15", "16200");
  listen();
  click("cb_1");
  expect_last_message(kInfoTitle, Icon::Information, u("连接交换机成功。"));
  expect_texts({{"em_4", "3"}, {"em_11", "10"}, {"em_15", "16200"}});
  // After a read-back that fits, the octet fields again accept at most three characters.
  EXPECT_EQ(get<QLineEdit>("em_4")->maxLength(), 3);
  EXPECT_EQ(get<QLineEdit>("em_11")->maxLength(), 3);
}

// The port's spin keys step from whatever a read-back left in the field,
// however far outside 0 to 99999, and never overflow on the way.
TEST_F(WuqsetWindow, ThePortStepsWithinItsRangeFromAnyReadBack) {
  SimSwitch sw(at("127.0.0.2", true));
  // The largest 32-bit value is shown unchanged until a key steps it.
  connect_answered_by(sw, reporting("00-11-22-33-44-55\t10.1.2.3\t10.1.2.1\t255.0.0.0\t10.9.8.7\t2147483647\t0\t"
                                    "9600\t0"));
  expect_last_message(kInfoTitle, Icon::Information, u("连接交换机成功。"));
  ASSERT_EQ(text("em_15"), "2147483647");
  auto* port = get<wuqset::PortField>("em_15");
  QTest::keyClick(port, Qt::Key_Up);
  // Up first clamps to 99999, the top of the range, and stays there.
  EXPECT_EQ(text("em_15"), "99999");

  struct Case {
    const char* shown;
    Qt::Key key;
    const char* want;
  };
  // Out-of-range values clamp before the step, so -2147483648 with Down gives 0 and with Up gives
  // 1; twenty-digit values clamp the same way without overflow. PageUp steps by ten, so 16200
  // gives 16210, and an empty field or "1.5" with Up gives 1.
  const Case cases[] = {
      {"2147483647", Qt::Key_Up, "99999"},   {"-2147483648", Qt::Key_Down, "0"},
      {"-2147483648", Qt::Key_Up, "1"},      {"9999999999", Qt::Key_Down, "99998"},
      {"99999999999999999999", Qt::Key_Down, "99998"}, {"-99999999999999999999", Qt::Key_Up, "1"},
      {"123456", Qt::Key_Down, "99998"},     {"99999", Qt::Key_PageUp, "99999"},
      {"16200", Qt::Key_PageUp, "16210"},    {"0", Qt::Key_Down, "0"},
      {"", Qt::Key_Up, "1"},                 {"1.5", Qt::Key_Up, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // setText puts each case straight into the field, as a read-back would.
    port->setText(QString::fromLatin1(c.shown));
    QTest::keyClick(port, c.key);
    EXPECT_EQ(text("em_15"), QString::fromLatin1(c.want));
  }
}

TEST_F(WuqsetWindow, AScrollThatMakesNoStepLeavesThePortAsShown) {
  SimSwitch sw(at("127.0.0.2", true));
  connect_answered_by(sw, reporting("00-11-22-33-44-55\t10.1.2.3\t10.1.2.1\t255.0.0.0\t10.9.8.7\t+80\t0\t9600\t0"));
  expect_last_message(kInfoTitle, Icon::Information, u("连接交换机成功。"));
  auto* port = get<wuqset::PortField>("em_15");
  // A synthetic wheel event with no pixel delta, only an angle delta, sent straight to the port
  // field.
  const auto scroll = [port](QPoint angle) {
    const QPointF at = QPointF(port->rect().center());
    QWheelEvent wheel(at, port->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(port, &wheel);
  };
  // A read-back the port checks refuse stays refused after a sideways
  // scroll: nothing is sent.
  ASSERT_EQ(text("em_15"), "+80");
  // A sideways scroll leaves "+80" in place, so cb_3 still refuses it.
  scroll({120, 0});
  const std::size_t sent = sw.frame_count();
  messages.clear();
  click("cb_3");
  expect_last_message(kInfoTitle, Icon::Stop, u("请输入有效的端口号。"));
  wuqtest::pump(kRegistrySecondMs);
  EXPECT_EQ(sw.frame_count(), sent);

  // Sideways, a tilt, and a touchpad's part of a notch each way (so the
  // parts add up to nothing): no step, so the text stays, also one that the
  // port checks refuse.
  const QPoint no_step[] = {{120, 0}, {-120, 0}, {0, 30}, {0, -30}};
  for (const char* shown : {"+80", "", "abc", "80", "123456"}) {
    SCOPED_TRACE(shown);
    port->setText(QString::fromLatin1(shown));
    for (const QPoint angle : no_step) {
      scroll(angle);
      EXPECT_EQ(text("em_15"), QString::fromLatin1(shown));
    }
  }
  // A whole notch still steps.
  port->setText(QStringLiteral("80"));
  // 120 units of angle make one step: 80 becomes 81.
  scroll({0, 120});
  EXPECT_EQ(text("em_15"), "81");
}

TEST_F(WuqsetWindow, TheSwitchBoxUsesExactlyWhatIsTyped) {
  // .22 is heard and listed; .2 never sends a heartbeat, yet it receives the commands.
  SimSwitch listed(at("127.0.0.22"));
  SimSwitch typed(at("127.0.0.2"));
  connect_to(listed);
  // The listed address begins with the typed one: nothing completes it.
  // Typed into the box with the focus, in the active window, as by a user.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  click("ddlb_2");
  ASSERT_TRUE(get<QWidget>("ddlb_2")->hasFocus());
  retype("ddlb_2", "127.0.0.2");
  // Typing a prefix of the listed address must not be completed to it.
  EXPECT_EQ(text("ddlb_2"), "127.0.0.2");
  click("cb_1");
  expect_last_message(kInfoTitle, Icon::Information, u("连接交换机成功。"));
  click("cb_6");
  expect_last_message(kInfoTitle, Icon::Information, u("设置轮询标志成功。"));

  // One frame from cb_1 and one from cb_6, both to the typed address; the listed switch gets none.
  ASSERT_EQ(typed.frame_count(), 2U);
  EXPECT_EQ(typed.frames()[0].func, "6");
  EXPECT_EQ(typed.frames()[1].func, "4");
  EXPECT_EQ(listed.frame_count(), 0U);
}

TEST_F(WuqsetWindow, ConnectShowsARateTheListLacks) {
  SimSwitch sw(at("127.0.0.2"));
  // 115200 is not among the eight rates, so it is added and shown; the "0" field leaves rb_1
  // checked.
  connect_answered_by(sw, reporting("00-11-22-33-44-55\t10.1.2.3\t10.1.2.1\t255.0.0.0\t10.9.8.7\t16200\t0\t115200\t0"));
  EXPECT_EQ(text("ddlb_1"), "115200");
  expect_wired(true);
  click("cb_1");  // the same rate again is not added twice
  // The second connect finds 115200 already listed, so the count stays at nine.
  EXPECT_EQ(get<QComboBox>("ddlb_1")->count(), 9);
}

TEST_F(WuqsetWindow, ConnectWithoutReplyLeavesTheForm) {
  SimSwitch sw(at("127.0.0.2"));
  wuqtest::Script script;
  // The switch never answers the connect, so failure is reported after the reply wait.
  script.conf_answer = false;
  connect_answered_by(sw, script);
  expect_last_message(kInfoTitle, Icon::Stop, u("连接交换机失败！"));
  // The defaults from opening remain in the fields.
  EXPECT_EQ(text("em_4"), "244");
  EXPECT_EQ(text("em_15"), "16200");
  expect_wired(true);
}

TEST_F(WuqsetWindow, SettingButtonsSendTheirGroupAndReport) {
  SimSwitch sw(at("127.0.0.2", true));
  connect_to(sw);
  retype("em_11", "10");
  retype("em_12", "0");
  retype("em_13", "0");
  retype("em_14", "1");
  retype("em_15", "16201");  // only read when sent: the window keeps listening on 16200
  retype_mac({"0a", "1B", "22", "33", "44", "55"});
  click("cbx_1");
  click("cbx_15");
  click("rb_2");
  // Index 3 selects from the list instead of typing.
  get<QComboBox>("ddlb_1")->setCurrentIndex(3);  // "19200", chosen from the list
  retype("sle_1", u("欢迎光临"));
  retype("sle_2", "L1");
  retype("sle_3", "");
  retype("sle_4", "L3");

  struct Case {
    const char* button;
    std::string head;  // the frame up to its sequence number
    std::string data;
    bool broadcast;
    const char* ok;
    const char* failed;
  };
  // The welcome text is sent GBK-encoded: four characters make eight bytes, so cb_4's data is 2 +
  // 8 + 7 = 17 bytes, length "017".
  const std::string welcome = platform::codec::utf8_to_gbk("欢迎光临");
  const std::vector<Case> cases = {
      {"cb_2", "confD0", "0a-1B-22-33-44-55", true, "0a-1B-22-33-44-55 物理地址设置成功。",
       "0a-1B-22-33-44-55 物理地址设置失败！"},
      {"cb_3", "confD2", "10.0.0.1\t16201", false, "设置管理程序IP和端口成功。", "设置管理程序IP和端口失败！"},
      {"cb_4", "work0?", "2\t" + welcome + "\tL1\n\nL3", false, "设置欢迎信息成功。", "设置欢迎信息失败！"},
      {"cb_6", "confD4", "100000000000001", false, "设置轮询标志成功。", "设置轮询标志失败！"},
      {"cb_7", "confD1", "192.168.1.244\t192.168.1.1\t255.255.255.0", true, "设置IP地址成功。", "设置IP地址失败！"},
      {"cb_8", "confD3", "1\t19200", false, "设置通讯类型成功。", "设置通讯类型失败！"},
  };
  // The first round answers every command positively; the second makes the reply and
  // acknowledgement texts "no", so each button must report failure.
  for (const bool answer_ok : {true, false}) {
    wuqtest::Script script;
    if (!answer_ok) script.conf_reply = script.ack_text = "no";
    sw.set_script(script);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.button) + (answer_ok ? " ok" : " refused"));
      const std::size_t before = sw.frame_count();
      messages.clear();
      click(c.button);
      expect_last_message(kInfoTitle, answer_ok ? Icon::Information : Icon::Stop, u(answer_ok ? c.ok : c.failed));
      const auto f = expect_sent(sw, before, c.head, c.data);
      ASSERT_TRUE(f.has_value());
      // cb_2 and cb_7 are the only ones sent by broadcast.
      EXPECT_EQ(f->via, c.broadcast ? wuqtest::Via::Broadcast : wuqtest::Via::Unicast);
    }
  }
}

TEST_F(WuqsetWindow, IdleTextsToAllTerminalsKnowOnlySuccessAndFailure) {
  SimSwitch sw(at("127.0.0.2"));
  connect_to(sw);
  // Terminal 0: the first answer ends the wait, so the switch's refusal
  // ("busy" for a single terminal) and silence both read as a failure.
  for (const bool ack : {true, false}) {
    wuqtest::Script script;
    // ack false leaves the switch silent; ack true answers with the refusal text.
    script.ack = ack;
    script.ack_text = "isbusy";
    sw.set_script(script);
    messages.clear();
    click("cb_4");
    expect_last_message(kInfoTitle, Icon::Stop, u("设置欢迎信息失败！"));
  }
}

TEST_F(WuqsetWindow, BroadcastsActOnTheLastCountAfterListeningStops) {
  SimSwitch sw(at("127.0.0.2", true));
  connect_to(sw);
  retype_mac({"0f", "0f", "0f", "0f", "0f", "0f"});
  // Stops listening after one switch was counted.
  click("cb_5");
  // Send failure arrives only after the reply wait.
  click("cb_2");  // passes its guard; no answer can arrive
  expect_last_message(kInfoTitle, Icon::Stop, u("0f-0f-0f-0f-0f-0f 物理地址设置失败！"));
  // cb_1 likewise fails, as no reply can be read.
  click("cb_1");
  expect_last_message(kInfoTitle, Icon::Stop, u("连接交换机失败！"));
}

TEST_F(WuqsetWindow, ClosingDuringACommandWaitsForIt) {
  SimSwitch sw(at("127.0.0.2"));
  wuqtest::Script script;
  // The connect answer is delayed by 300 ms, so the close at 50 ms lands inside the command.
  script.conf_delay_ms = 300;
  sw.set_script(script);
  connect_to(sw);
  bool visible_after_close = false;
  QTimer::singleShot(50, w.get(), [&] {
    w->close();
    // Read right after close(): the window must still be visible while the command runs.
    visible_after_close = w->isVisible();
  });
  click("cb_1");
  EXPECT_TRUE(visible_after_close);
  expect_last_message(kInfoTitle, Icon::Information, u("连接交换机成功。"));
  // Once the command has reported, the window hides within 2000 ms.
  EXPECT_TRUE(wuqtest::pump_until([&] { return !w->isVisible(); }, 2000));

  // The socket is closed: nothing more is read.
  const int logged = get<platform::ui::LogList>("lb_1")->count();
  sw.send_heartbeat();
  wuqtest::pump(2 * kRegistrySecondMs);
  EXPECT_EQ(get<platform::ui::LogList>("lb_1")->count(), logged);
}

// Without a recorder: the message box as the user sees it, and a line
// edit's context menu, in the window's language.
TEST(WuqsetWindowLanguage, StandardTextsAreChinese) {
  // No MessageRecorder here, so a real modal QMessageBox appears.
  wuqset::w_main w(quick_variant());
  w.show();
  QString ok;
  // Polls every 10 ms for the modal box, reads its OK text and clicks it; without this the click
  // below would not return.
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    answer.stop();
    ok = box->button(QMessageBox::Ok)->text();
    box->button(QMessageBox::Ok)->click();
  });
  answer.start();
  // Returns only after the timer has closed the box.
  QTest::mouseClick(w.findChild<QWidget*>("cb_2"), Qt::LeftButton);  // no switch heard: refused
  EXPECT_EQ(ok, u("确定"));

  // createStandardContextMenu hands ownership to the caller, hence the unique_ptr.
  const std::unique_ptr<QMenu> menu(w.findChild<QLineEdit*>("sle_1")->createStandardContextMenu());
  ASSERT_FALSE(menu->actions().isEmpty());
  // The first action is undo, and its text carries the shortcut after it, so only the start is
  // compared.
  const QString undo = menu->actions().front()->text();  // followed by its shortcut
  EXPECT_TRUE(undo.startsWith(u("撤消(&U)"))) << undo.toStdString();
}

}  // namespace
