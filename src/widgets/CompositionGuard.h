#pragma once
// A dialog's fields and the input method's compositions. A composition
// still open when the teacher leaves its field (another tab of the dialog,
// another field, OK, closing) goes into the field it was typed in, once,
// before anything else changes. The input method's late copy of it (see
// widgets/Composition.h) reaches no other field or list: not in the dialog,
// nor in the window that has the keyboard once the dialog is gone.

class QWidget;

namespace tsubasa {

// Guards the fields of window (line edits, spin boxes, the editors of its
// lists) from now until a moment after window is gone; a composition still
// open when window hides goes into its field.
void GuardCompositions(QWidget* window);

// Commits the composition still open in the field of window that has the
// keyboard into that field: for OK, before it reads the fields.
void CommitOpenComposition(QWidget* window);

} // namespace tsubasa
