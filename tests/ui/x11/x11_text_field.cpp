// A bare X11 text field for the desktop tests, a program of its own so that
// the dialog meets it as it meets any other program: its window (class
// "gedit", an editor the replacement works in) holds one text, all of it selected, which it offers
// as the PRIMARY selection. Ctrl+C (or Ctrl+Shift+C) puts the selection on the clipboard, Ctrl+V
// (or Ctrl+Shift+V) replaces the selection with the clipboard's text. Like the common toolkits, it
// refuses requests for a selection stamped earlier than the moment it took that selection.
//
//   x11_text_field STATE TEXT [--clipboard TEXT]
//
// STATE receives the window's id once it is shown; STATE.text receives
// the field's text whenever it changes (each write replaces the file).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

Display* display;
Window window;
Atom clipboardAtom, utf8Atom, targetsAtom, pasteAtom, timeAtom;
std::string text;
bool selected = true;
std::map<Atom, std::string> offered;  // selection -> text
std::map<Atom, Time> ownedSince;
std::string statePath;

void writeFile(const std::string& path, const std::string& contents) {
    const std::string temporary = path + ".tmp";
    if (FILE* f = std::fopen(temporary.c_str(), "wb")) {
        std::fwrite(contents.data(), 1, contents.size(), f);
        std::fclose(f);
        std::rename(temporary.c_str(), path.c_str());
    }
}

Time serverTime() {
    static const unsigned char nothing = 0;
    XChangeProperty(display, window, timeAtom, XA_STRING, 8, PropModeAppend, &nothing, 0);
    XEvent event;
    XWindowEvent(display, window, PropertyChangeMask, &event);
    return event.xproperty.time;
}

void offer(Atom selection, const std::string& contents, Time time) {
    XSetSelectionOwner(display, selection, window, time);
    if (XGetSelectionOwner(display, selection) != window) {
        std::fprintf(stderr, "could not take selection %lu\n", selection);
        return;
    }
    offered[selection] = contents;
    ownedSince[selection] = time;
}

void answer(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    const auto found = offered.find(request.selection);
    const bool stale = request.time != CurrentTime && found != offered.end() &&
                       request.time < ownedSince[request.selection];
    const Atom property = request.property != None ? request.property : request.target;
    if (found != offered.end() && !stale) {
        if (request.target == targetsAtom) {
            const Atom targets[] = {targetsAtom, utf8Atom, XA_STRING};
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), 3);
            reply.property = property;
        } else if (request.target == utf8Atom || request.target == XA_STRING) {
            XChangeProperty(display, request.requestor, property, request.target, 8,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char*>(found->second.data()),
                            static_cast<int>(found->second.size()));
            reply.property = property;
        }
    }
    std::fprintf(stderr, "request for %lu target %lu at %lu: %s\n", request.selection,
                 request.target, request.time,
                 reply.property != None ? "answered" : (stale ? "stale, refused" : "refused"));
    XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
}

void pasted(const XSelectionEvent& notice) {
    if (notice.property == None) {
        std::fprintf(stderr, "paste refused\n");
        return;
    }
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pasteAtom, 0, 1 << 20, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        const std::string clip(reinterpret_cast<char*>(data), count);
        XFree(data);
        text = selected ? clip : text + clip;
        selected = false;
        writeFile(statePath + ".text", text);
        std::fprintf(stderr, "pasted %zu bytes\n", clip.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    statePath = argv[1];
    text = argv[2];
    display = XOpenDisplay(nullptr);
    if (!display) return 1;
    clipboardAtom = XInternAtom(display, "CLIPBOARD", False);
    utf8Atom = XInternAtom(display, "UTF8_STRING", False);
    targetsAtom = XInternAtom(display, "TARGETS", False);
    pasteAtom = XInternAtom(display, "FIELD_PASTE", False);
    timeAtom = XInternAtom(display, "FIELD_TIME", False);

    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 400, 120, 1,
                                 BlackPixel(display, 0), WhitePixel(display, 0));
    XClassHint hint{const_cast<char*>("gedit"), const_cast<char*>("Gedit")};
    XSetClassHint(display, window, &hint);
    XStoreName(display, window, "text field");
    XSelectInput(display, window, KeyPressMask | PropertyChangeMask | StructureNotifyMask);
    XMapWindow(display, window);
    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify);

    const Time now = serverTime();
    offer(XA_PRIMARY, text, now);
    for (int i = 3; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--clipboard") == 0) offer(clipboardAtom, argv[i + 1], now);
    writeFile(statePath + ".text", text);
    writeFile(statePath, std::to_string(window));
    XFlush(display);

    for (;;) {
        XNextEvent(display, &event);
        switch (event.type) {
            case KeyPress: {
                const KeySym symbol = XLookupKeysym(&event.xkey, 0);
                if (!(event.xkey.state & ControlMask)) break;
                std::fprintf(stderr, "Ctrl+%s\n", XKeysymToString(symbol));
                if (symbol == XK_c && selected)
                    offer(clipboardAtom, text, event.xkey.time);
                else if (symbol == XK_v)
                    XConvertSelection(display, clipboardAtom, utf8Atom, pasteAtom, window,
                                      event.xkey.time);
                break;
            }
            case SelectionRequest:
                answer(event.xselectionrequest);
                break;
            case SelectionNotify:
                pasted(event.xselection);
                break;
            case SelectionClear:
                offered.erase(event.xselectionclear.selection);
                break;
            default:
                break;
        }
    }
}
