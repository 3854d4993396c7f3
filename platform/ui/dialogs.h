#pragma once
// The look of every modal dialog of the programs: centred on its parent, not
// resizable, no minimise or maximise box, no default button (Enter in an
// edit presses nothing) and no cancel key (Escape does nothing). Only the
// close box rejects, as Cancel does.
class QDialog;

namespace platform::ui {

// Call once the dialog's controls and layout are in place.
void make_response_window(QDialog* dialog);

}  // namespace platform::ui
