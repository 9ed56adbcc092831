// Start-up time of the program as a teacher sees it, measured from outside
// on an X display, so that any build of the program can be measured the same
// way (bench/startup_side_by_side.sh runs two builds in turn):
//   tool_startup_probe PROGRAM [ARGUMENTS...]
// Starts PROGRAM and prints, in milliseconds from the start,
//   shown=<ms> ready=<ms>
// shown: the designer window (the first normal top-level window of the
//   program) is mapped on the screen;
// ready: the program's event loop answers the window manager's ping
//   (_NET_WM_PING) sent once the window is shown, i.e. the start-up's work is
//   done and the program takes input.
// Then ends the program with SIGTERM and waits for it. Exits 1, saying why,
// when the program shows a dialog before its designer (a question or a
// warning at start: the measurement needs a start that asks nothing), exits
// early, or is not ready within 60 s.
// Run it on an X server without a window manager (the script starts one
// Xvfb): a window manager would take the mapping in hand.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

Display* display;
Atom pidAtom, typeAtom, normalAtom, protocolsAtom, pingAtom;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The 32-bit property of a window, as a list; empty when it has none.
std::vector<unsigned long> Property(Window window, Atom property, Atom type)
{
    Atom actualType;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, property, 0, 64, False, type, &actualType, &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return values;
}

bool IsNormalWindow(Window window)
{
    const auto types = Property(window, typeAtom, XA_ATOM);
    return types.empty() || std::find(types.begin(), types.end(), normalAtom) != types.end();
}

void SendPing(Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocolsAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(pingAtom);
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Waits up to `ms` for an X event; false when none came.
bool WaitForEvent(int ms)
{
    if (XPending(display))
        return true;
    pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
    return poll(&descriptor, 1, ms) > 0;
}

int Fail(pid_t child, const char* why)
{
    std::fprintf(stderr, "tool_startup_probe: %s\n", why);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tool_startup_probe PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (!display)
        return Fail(0, "cannot open the display (DISPLAY)");
    pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    normalAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    protocolsAtom = XInternAtom(display, "WM_PROTOCOLS", False);
    pingAtom = XInternAtom(display, "_NET_WM_PING", False);
    const Window root = DefaultRootWindow(display);
    // Maps of top-level windows, and the ping's answer, which goes to the
    // root (Qt sends it with the root's structure-notify mask).
    XSelectInput(display, root, SubstructureNotifyMask | StructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        return Fail(0, "cannot start the program");
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }

    Window designer = 0;
    double shown = -1;
    double ready = -1;
    while (ready < 0) {
        if (MillisecondsSince(start) > 60000)
            return Fail(child, designer ? "the program did not answer the ping within 60 s"
                                        : "the program showed no window within 60 s");
        if (waitpid(child, nullptr, WNOHANG) == child)
            return Fail(0, "the program ended during its start-up");
        if (!WaitForEvent(100))
            continue;
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !designer && !event.xmap.override_redirect) {
            const Window window = event.xmap.window;
            const auto pid = Property(window, pidAtom, XA_CARDINAL);
            if (pid.empty() || static_cast<pid_t>(pid[0]) != child)
                continue;
            if (!IsNormalWindow(window))
                return Fail(child, "the program showed a dialog before its designer; give it a start that asks "
                                   "nothing");
            designer = window;
            shown = MillisecondsSince(start);
            SendPing(designer);
        } else if (event.type == ClientMessage && designer && event.xclient.message_type == protocolsAtom
                   && static_cast<Atom>(event.xclient.data.l[0]) == pingAtom
                   && static_cast<Window>(event.xclient.data.l[2]) == designer) {
            ready = MillisecondsSince(start);
        }
    }
    std::printf("shown=%.1f ready=%.1f\n", shown, ready);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
