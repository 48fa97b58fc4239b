// The program's own pictures, drawn as vector shapes so that they are sharp
// at every scale: the program icon and the images of the buttons.
#pragma once

#include <QIcon>

namespace orv::icons {

QIcon program();   // a teal tile with a marked syllable over a character stroke
QIcon paste();     // a clipboard with an arrow into it (button 1043)
QIcon copy();      // two sheets (button 1040)
QIcon convert();   // a character turning into a syllable (button 1)
QIcon about();     // an "i" in a circle (button 1041)
QIcon collapse();  // a chevron down: hide the option panel (1069, panel shown)
QIcon expand();    // a chevron up: show the option panel (1069, panel hidden)

}  // namespace orv::icons
