#pragma once
// Laying a window out before it is first shown.
class QWidget;

namespace tsubasa {

// Gives window and every widget in it the places its layouts choose now,
// not at the first show: the window's size places it on the screen, and a
// window that is never shown (in the tests) is measured as it would show.
void LayOutNow(QWidget* window);

} // namespace tsubasa
