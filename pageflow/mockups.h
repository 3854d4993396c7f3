#pragma once
// The terminal's eight screens as pictures, 320 x 240, one per page type,
// drawn by our own code the first time one is asked for and then kept for
// the rest of the run. The page editors load them by name.
#include <QImage>
#include <QString>

namespace pageflow {

// The picture's name for page type 1 ... 8 ("选服务项目UI.gif" ...); the empty
// text for any other number.
QString mockup_name(int type);

// The picture with that name; a null image for a name that names none.
// Needs a QGuiApplication (text is drawn with the system's fonts).
const QImage& mockup(const QString& name);

}  // namespace pageflow
