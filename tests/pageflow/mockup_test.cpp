/*
 * Checks the eight 320×240 mockup pictures that pageflow::mockup returns by file name. It tests
 * that each name maps to one cached image, and that an unknown name or type number gives a null
 * image or an empty name. It also tests that sampled pixels show the frame all pictures share and
 * each page's coloured areas. The at helper goes from a type number through mockup_name to the
 * picture, so every pixel check also rests on that mapping.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "pageflow/mockups.h"

namespace {

// Body colour expected at (5,25) on every picture, and in the spot table for the gaps between
// coloured areas.
const QColor kBody(15, 109, 57);
// Band colour that the spot table expects on pages 4 to 7.
const QColor kOrange(222, 146, 24);

// Looks the picture up on every call; AreKeptByNameAndSized shows the same image object comes back
// each time, so these calls do not redraw it.
QColor at(int type, int x, int y) { return pageflow::mockup(pageflow::mockup_name(type)).pixelColor(x, y); }

// One expected pixel: a picture type, a point in it, the colour there, and a label printed when
// the colour differs.
struct Spot {
  const char* what;
  int type;
  int x, y;
  QColor colour;
};

}  // namespace

TEST(Mockups, AreKeptByNameAndSized) {
  for (int t = 1; t <= 8; ++t) {
    const QImage& image = pageflow::mockup(pageflow::mockup_name(t));
    EXPECT_EQ(image.size(), QSize(320, 240)) << t;
    // Comparing addresses shows the second lookup hands back the very image the first one made,
    // not an equal one.
    EXPECT_EQ(&pageflow::mockup(pageflow::mockup_name(t)), &image) << "drawn once";
  }
  EXPECT_EQ(pageflow::mockup_name(6), QStringLiteral("按排人数UI.GIF"));
  EXPECT_TRUE(pageflow::mockup(QStringLiteral("nothing.gif")).isNull());
  // Type 9 is one past the last picture, so the name list ends at 8.
  EXPECT_TRUE(pageflow::mockup_name(9).isEmpty());
}

TEST(Mockups, FrameOfEveryPicture) {
  // Indexed by type minus one: types 4, 7 and 8 have no soft-key bar, so rows 218 and 236 still
  // hold the body colour there.
  const bool soft_keys[8] = {true, true, true, false, true, true, false, false};
  for (int t = 1; t <= 8; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(at(t, 160, 23), QColor(150, 152, 152)) << "status line";
    // The status bar darkens from row 1 to row 22, where red drops below 20.
    EXPECT_GT(at(t, 190, 1).red(), at(t, 190, 22).red()) << "status bar shades downwards";
    EXPECT_LT(at(t, 190, 22).red(), 20);
    EXPECT_EQ(at(t, 5, 25), kBody);
    if (soft_keys[t - 1]) {
      EXPECT_GT(at(t, 160, 218).red(), 150) << "light line over the soft keys";
      EXPECT_LT(at(t, 160, 236).red(), 30);
      EXPECT_NE(at(t, 160, 226), kBody);
    } else {
      EXPECT_EQ(at(t, 160, 218), kBody);
      EXPECT_EQ(at(t, 160, 236), kBody) << "body runs to the bottom edge";
    }
  }
}

TEST(Mockups, AreasAndColoursOfEachPage) {
  // Spots come in pairs at both ends of a band, or just outside it (rows 154 and 205 around page
  // 4's band of 155 to 204), so a band moved or resized by one row fails.
  const Spot spots[] = {
      {"list row 1", 1, 300, 90, QColor(18, 120, 64)},
      {"list row 2", 2, 300, 110, kBody},
      {"list rule", 3, 38, 150, QColor(187, 189, 188)},
      {"entry box", 1, 200, 40, Qt::white},
      {"search line", 2, 3, 55, QColor(187, 189, 188)},
      {"card band top", 4, 5, 155, kOrange},
      {"card band bottom", 4, 315, 204, kOrange},
      {"above card band", 4, 5, 154, kBody},
      {"below card band", 4, 5, 205, kBody},
      {"input band", 5, 5, 136, kOrange},
      {"input band end", 5, 5, 185, kOrange},
      {"input box frame", 5, 109, 160, QColor(21, 151, 212)},
      {"input box", 5, 200, 160, Qt::white},
      {"people band 1", 6, 300, 32, QColor(26, 167, 89)},
      {"people band 1 end", 6, 300, 86, QColor(26, 167, 89)},
      {"between bands", 6, 300, 90, kBody},
      {"people band 2", 6, 300, 94, QColor(30, 120, 185)},
      {"people band 2 end", 6, 300, 148, QColor(30, 120, 185)},
      {"people band 3", 6, 300, 157, kOrange},
      {"people band 3 end", 6, 300, 211, kOrange},
      {"submit band", 7, 5, 156, kOrange},
      {"submit band end", 7, 5, 205, kOrange},
      {"result frame", 8, 17, 150, QColor(194, 192, 192)},
      {"result frame corner", 8, 302, 221, QColor(194, 192, 192)},
      {"inside result frame", 8, 290, 210, kBody},
  };
  for (const Spot& s : spots) EXPECT_EQ(at(s.type, s.x, s.y), s.colour) << s.what;
}
