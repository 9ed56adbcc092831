#pragma once
// The input method's composition (the preedit: text typed but not yet
// converted and committed) in the program's line edits.
//
// A composition lives in the input method until it commits it. When the
// program closes an editor or moves to another cell while one is under
// way, it commits the composition into the editor first, as the user would
// with Enter. Some input methods (ibus with Mozc) then commit the same text
// a second time, a moment later, into whatever has the keyboard by then;
// that late copy is dropped, so it cannot land in the next cell.
#include <QString>

class QInputMethodEvent;
class QWidget;

namespace tsubasa {

// Follows the compositions of edit (a line edit, or a spin box, whose own
// edit never has the keyboard); the edits the program commits into.
void WatchComposition(QWidget* edit);
// The composition under way in edit (empty when none).
QString CompositionOf(const QWidget* edit);
// Commits the composition under way in edit into its text: asks the input
// method to commit, and does it itself when the input method did not.
// False when no composition was under way.
bool CommitComposition(QWidget* edit);
// For an edit that loses the keyboard or closes: commits the composition
// under way, or, when the input method has just committed it because the
// keyboard moves, expects the input method's late copy.
void LeaveComposition(QWidget* edit);
// Whether event is the input method's late copy of a composition
// committed by CommitComposition; it is then used up. `composing` tells
// whether the receiver has a composition of its own under way.
bool IsLateCommit(const QInputMethodEvent& event, bool composing);

} // namespace tsubasa
