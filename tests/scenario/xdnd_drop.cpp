// A file manager's drag, for the scenario tests: drops one file on an X
// window through the XDND protocol (version 5), as Nautilus or Thunar do.
// It owns XdndSelection and hands the file out as text/uri-list whenever
// the target asks, during the drag as well as after the drop.
// xdnd_drop WINDOW X Y FILE
// WINDOW is the target's top-level window (as xdotool finds it), X Y a
// place in it. Exits 0 once the target has finished with the drop and
// accepted it, 1 when it refused it or did not answer in time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

static Display* dpy;
static Window source, target;
static Atom aAware, aEnter, aPosition, aStatus, aDrop, aFinished, aSelection, aCopy, aUriList, aTypeList;
static char uri[8192];

static void send_message(Atom type, long l1, long l2, long l3, long l4)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)source;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(dpy, target, False, NoEventMask, &e);
    XFlush(dpy);
}

// The file, to whoever asks for the drag's data.
static void answer_request(const XSelectionRequestEvent* r)
{
    XEvent reply;
    memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r->requestor;
    reply.xselection.selection = r->selection;
    reply.xselection.target = r->target;
    reply.xselection.time = r->time;
    reply.xselection.property = None;
    Atom property = r->property != None ? r->property : r->target;
    if (r->target == aUriList) {
        XChangeProperty(dpy, r->requestor, property, aUriList, 8, PropModeReplace, (unsigned char*)uri,
                        (int)strlen(uri));
        reply.xselection.property = property;
    } else if (r->target == aTypeList) {
        XChangeProperty(dpy, r->requestor, property, XA_ATOM, 32, PropModeReplace, (unsigned char*)&aUriList, 1);
        reply.xselection.property = property;
    }
    XSendEvent(dpy, r->requestor, False, NoEventMask, &reply);
    XFlush(dpy);
}

// Serves the selection until a message of type `want` arrives; 0 on time out.
static int wait_for(Atom want, XEvent* got, int seconds)
{
    time_t deadline = time(NULL) + seconds;
    int fd = ConnectionNumber(dpy);
    while (time(NULL) < deadline) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == SelectionRequest)
                answer_request(&e.xselectionrequest);
            else if (e.type == ClientMessage && e.xclient.message_type == want) {
                *got = e;
                return 1;
            }
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {0, 100000};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: xdnd_drop WINDOW X Y FILE\n");
        return 2;
    }
    target = (Window)strtoul(argv[1], NULL, 0);
    int x = atoi(argv[2]), y = atoi(argv[3]);
    // file:// and the path, its bytes beyond the plain ones as %XX.
    size_t n = (size_t)snprintf(uri, sizeof uri, "file://");
    for (const unsigned char* p = (const unsigned char*)argv[4]; *p && n + 4 < sizeof uri; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || strchr("/-_.~", *p))
            uri[n++] = (char)*p;
        else
            n += (size_t)snprintf(uri + n, sizeof uri - n, "%%%02X", *p);
    }
    snprintf(uri + n, sizeof uri - n, "\r\n");
    dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "xdnd_drop: no display\n");
        return 1;
    }
    aAware = XInternAtom(dpy, "XdndAware", False);
    aEnter = XInternAtom(dpy, "XdndEnter", False);
    aPosition = XInternAtom(dpy, "XdndPosition", False);
    aStatus = XInternAtom(dpy, "XdndStatus", False);
    aDrop = XInternAtom(dpy, "XdndDrop", False);
    aFinished = XInternAtom(dpy, "XdndFinished", False);
    aSelection = XInternAtom(dpy, "XdndSelection", False);
    aCopy = XInternAtom(dpy, "XdndActionCopy", False);
    aUriList = XInternAtom(dpy, "text/uri-list", False);
    aTypeList = XInternAtom(dpy, "XdndTypeList", False);

    // The target must say it takes drops, and in which version.
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    if (XGetWindowProperty(dpy, target, aAware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data)
            != Success
        || count < 1) {
        fprintf(stderr, "xdnd_drop: window 0x%lx takes no drops (no XdndAware)\n", target);
        return 1;
    }
    long version = *(long*)data < 5 ? *(long*)data : 5;
    XFree(data);

    source = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XChangeProperty(dpy, source, aTypeList, XA_ATOM, 32, PropModeReplace, (unsigned char*)&aUriList, 1);
    XSetSelectionOwner(dpy, aSelection, source, CurrentTime);

    Window child;
    int rootX, rootY;
    XTranslateCoordinates(dpy, target, DefaultRootWindow(dpy), x, y, &rootX, &rootY, &child);

    XEvent reply;
    send_message(aEnter, version << 24, (long)aUriList, None, None);
    send_message(aPosition, 0, ((long)rootX << 16) | (rootY & 0xffff), CurrentTime, (long)aCopy);
    if (!wait_for(aStatus, &reply, 20)) {
        fprintf(stderr, "xdnd_drop: no XdndStatus from the target\n");
        return 1;
    }
    if (!(reply.xclient.data.l[1] & 1)) {
        fprintf(stderr, "xdnd_drop: the target does not take the file here\n");
        send_message(XInternAtom(dpy, "XdndLeave", False), 0, 0, 0, 0);
        // A file manager's window outlives its drag; a source window gone
        // the moment it left can leave the target still waiting on it.
        XSync(dpy, False);
        sleep(1);
        XCloseDisplay(dpy);
        return 1;
    }
    send_message(aDrop, 0, CurrentTime, 0, 0);
    if (!wait_for(aFinished, &reply, 20)) {
        fprintf(stderr, "xdnd_drop: no XdndFinished from the target\n");
        return 1;
    }
    // Version 5: bit 0 of l[1] says whether the drop was taken.
    int taken = version < 5 || (reply.xclient.data.l[1] & 1);
    XCloseDisplay(dpy);
    if (!taken)
        fprintf(stderr, "xdnd_drop: the target refused the drop\n");
    return taken ? 0 : 1;
}
