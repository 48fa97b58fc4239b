// The colour commands: text and background of the dialogs, and the colour of
// polyphonic characters in the result.
#pragma once

#include "dialogs/small_dialogs.h"

namespace orv {

enum class ColourSetting {
    dialogText,        // "TextColor", command 32771
    dialogBackground,  // "BKColor", command 32772
    polyphone,         // "DuoYinZiColor", command 32775
};

// Opens the colour chooser at the current colour. On OK the colour is stored;
// the dialog colours are then re-applied by the window and given to a running
// screen-capture window, a new polyphone colour shows through a new
// conversion.
void runColourCommand(ColourSetting which, SmallDialogHost& host, ConverterCore& core,
                      const DialogServices& services);

}  // namespace orv
