#pragma once
// The real dialogs behind Prompts: message boxes, the file, font, colour
// and print dialogs of Qt and the program's own, the desktop's links.
#include "widgets/Prompts.h"

namespace tsubasa {

// One for the whole program, holding nothing.
Prompts& SystemPrompts();

} // namespace tsubasa
