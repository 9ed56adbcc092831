#pragma once
// Layout files keep the Windows face names; these substitutions let Qt draw
// them with the Japanese faces installed here.
void InstallFontSubstitutions();
