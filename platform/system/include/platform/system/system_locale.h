// What the user's locale says about the dictionaries to read.
#pragma once

namespace orv {

// True when the user's locale is Traditional Chinese (zh_TW, zh_HK, zh_MO),
// the case in which the traditional-script tables are read.
bool isBig5System();

}  // namespace orv
