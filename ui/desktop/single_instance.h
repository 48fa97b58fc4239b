// One running program per session: the first one started owns a well-known
// name on the session bus; a later start hands its request to it over
// D-Bus and ends, instead of fighting over the hotkey. The commands
// `orvalis --replace-selection` and `orvalis --show-reading` are such
// requests, for desktops where the user binds a key to a command.
#pragma once

#include <QObject>

namespace orv {

class MainDialog;

enum class InstanceRequest { activate, replaceSelection, showReading };

// The name, object path and interface the running program serves.
inline constexpr const char* kInstanceService = "org.orvalis.Orvalis";
inline constexpr const char* kInstancePath = "/org/orvalis/Orvalis";
inline constexpr const char* kInstanceInterface = "org.orvalis.Orvalis";

enum class InstanceClaim {
    // This process is the program (also when there is no session bus).
    first,
    // The running program took the request: this one ends.
    handedOver,
    // The running program did not answer.
    noAnswer,
};

// Claims the name, or hands `request` to the program that owns it.
InstanceClaim claimInstance(InstanceRequest request);

// Does what a request asks of the program: brings the dialog to the front,
// replaces the selection under the pointer as the hotkey does, or shows the
// reading of the selection as the Ctrl key does.
void carryOut(MainDialog& dialog, InstanceRequest request);

// Answers the requests of later starts for `dialog` (which must outlive the
// bus connection's use of it: the object is a child of the dialog).
void serveInstance(MainDialog& dialog);

}  // namespace orv
