/* Asks the windows of a process to close, as a window manager does when its close button is
 * pressed: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW, sent to each top-level
 * window whose _NET_WM_PID is the process, or whose _NET_WM_NAME is the title (a message box,
 * which carries no process id). Or takes them away from outside, as another program can:
 * --destroy destroys each such window, --kill-client cuts the process's connection to the display
 * (XKillClient on the window's owner). --shown only looks: whether such a window is on screen;
 * --id raises each one on screen above the others and prints its id (0x..., a line each), for a
 * picture of it.
 *
 *     send_close [--destroy | --kill-client | --shown | --id] PID
 *     send_close --name TITLE
 *
 * Exit status: 0 when a window was asked (or destroyed, or its client cut off, or is shown), 1 when
 * the process has no window that takes the request (or none shown), 2 for a bad command line or no
 * display. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static long windowPid(Display* display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1) {
        pid = (long)*(unsigned long*)data;
    }
    if (data) XFree(data);
    return pid;
}

static int hasName(Display* display, Window window, Atom nameAtom, const char* title)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    int same = 0;
    if (XGetWindowProperty(display, window, nameAtom, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        format == 8 && after == 0) {
        same = count == strlen(title) && memcmp(data, title, count) == 0;
    }
    if (data) XFree(data);
    return same;
}

static int takesDeleteWindow(Display* display, Window window, Atom deleteAtom)
{
    Atom* protocols = NULL;
    int count = 0, found = 0;
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        for (int i = 0; i < count; ++i) found |= protocols[i] == deleteAtom;
        XFree(protocols);
    }
    return found;
}

int main(int argc, char** argv)
{
    char* end = NULL;
    const char* title = argc == 3 && strcmp(argv[1], "--name") == 0 ? argv[2] : NULL;
    const int destroy = argc == 3 && strcmp(argv[1], "--destroy") == 0;
    const int killClient = argc == 3 && strcmp(argv[1], "--kill-client") == 0;
    const int printId = argc == 3 && strcmp(argv[1], "--id") == 0;
    const int shown = printId || (argc == 3 && strcmp(argv[1], "--shown") == 0);
    const long pid = argc == 2 || destroy || killClient || shown ? strtol(argv[argc - 1], &end, 10) : 0;
    if (!title && (pid <= 0 || *end)) {
        fprintf(stderr, "usage: send_close [--destroy | --kill-client | --shown | --id] PID | send_close --name TITLE\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "send_close: cannot open the display\n");
        return 2;
    }
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom protocolsAtom = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Window root = 0, parent = 0, *children = NULL;
    unsigned int count = 0;
    int sent = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            if ((title ? !hasName(display, children[i], nameAtom, title)
                       : windowPid(display, children[i], pidAtom) != pid) ||
                !takesDeleteWindow(display, children[i], deleteAtom))
                continue;
            if (shown) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable) {
                    ++sent;
                    if (printId) {
                        XRaiseWindow(display, children[i]);
                        printf("0x%lx\n", (unsigned long)children[i]);
                    }
                }
                continue;
            }
            if (destroy || killClient) {
                if (destroy) XDestroyWindow(display, children[i]);
                else XKillClient(display, children[i]);
                ++sent;
                continue;
            }
            XEvent event = {0};
            event.xclient.type = ClientMessage;
            event.xclient.window = children[i];
            event.xclient.message_type = protocolsAtom;
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long)deleteAtom;
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, children[i], False, NoEventMask, &event);
            ++sent;
        }
        if (children) XFree(children);
    }
    XSync(display, False);
    XCloseDisplay(display);
    if (!sent && shown) return 1;
    if (!sent) {
        if (title) {
            fprintf(stderr, "send_close: no window named \"%s\" takes a close request\n", title);
        } else {
            fprintf(stderr, "send_close: process %ld has no window that takes a close request\n", pid);
        }
        return 1;
    }
    return 0;
}
