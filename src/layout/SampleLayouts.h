#pragma once
// Two finished certificates to start from: the familiar landscape form and
// a traditional vertical one on portrait paper. Both are set in Mincho and
// write their numbers in kanji; they are meant to be printed on the frame
// pictures that come with the program.
#include "layout/CertificateLayout.h"

namespace tsubasa {

// The built-in landscape form with room for the frame's title: the name in
// Mincho on the certificate's middle line (for a name of five characters,
// 「山田　太郎」), the body, the school and the principal centred beneath it.
CertificateLayout LandscapeSampleLayout();

// The vertical portrait form, read right to left: the term with the grade
// and class, the name, the body, the date, the school and the principal,
// the seal over the end of the principal's name.
CertificateLayout PortraitSampleLayout();

} // namespace tsubasa
