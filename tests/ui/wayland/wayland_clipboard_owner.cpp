// Another Wayland program for the tests, over the program's own data-control
// client:
//   wayland_clipboard_owner TEXT STATE            puts TEXT on the clipboard
//   wayland_clipboard_owner --primary TEXT STATE  offers TEXT as the selection
//   wayland_clipboard_owner --read STATE          reads the clipboard
// The first two write "offered" to STATE and keep offering until stopped;
// the last writes the clipboard's text, or "<none>", and ends.
#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "platform/desktop/wayland/wayland_desktop.h"

namespace {

void writeState(const char* file, const std::string& text) {
    if (FILE* state = std::fopen(file, "w")) {
        std::fwrite(text.data(), 1, text.size(), state);
        std::fclose(state);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    orv::WaylandOpening opening = orv::openWaylandDesktop();
    if (!opening.services) return 1;
    orv::Clipboard& clipboard = *opening.services->clipboard;
    if (mode == "--read" && argc == 3) {
        writeState(argv[2], clipboard.text().value_or("<none>"));
        return 0;
    }
    const bool primary = mode == "--primary";
    if (argc != (primary ? 4 : 3)) return 2;
    const std::string text = argv[primary ? 2 : 1];
    const bool offered = primary ? clipboard.offerSelection(text) : clipboard.setText(text);
    writeState(argv[primary ? 3 : 2], offered ? "offered" : "refused");
    return offered ? app.exec() : 1;
}
