/* Asks the windows of a process to close, as a window manager does when its close button is
 * pressed: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW, sent to each window whose
 * _NET_WM_PID is the process, or whose _NET_WM_NAME is the title (a message box, which carries no
 * process id). Or takes them away from outside, as another program can: --destroy destroys each
 * such window, --kill-client cuts the process's connection to the display (XKillClient on the
 * window's owner). --shown only looks: whether such a window is on screen; --id raises each one on
 * screen above the others and prints its id (0x..., a line each), for a picture of it.
 *
 * With a window manager running, the windows sit in its frames, so they are looked for in the whole
 * tree, not only among the root's children. Then the manager itself can be asked, as a taskbar or a
 * pager asks it: --wm-close to close the window (_NET_CLOSE_WINDOW; the manager sends the close
 * request), --minimise to iconify it (WM_CHANGE_STATE, IconicState), --activate to bring it back
 * (_NET_ACTIVE_WINDOW). --managed tells whether a manager runs (the root's _NET_SUPPORTING_WM_CHECK
 * names a window naming itself) and holds the window in a frame of its own, printing the manager's
 * name; --state prints the window's WM_STATE as the manager set it: normal, iconic, withdrawn, or
 * none. send_close --manager only tells whether a manager runs, printing its name.
 *
 * Two modes take windows away at the worst moments of their making, whoever's they are, until the
 * helper is ended (SIGTERM): --destroy-new destroys each new top-level window as soon as it is
 * created (its CreateNotify on the root); --destroy-at-map takes the window manager's place (the
 * root's SubstructureRedirect: a program's request to map a window comes to the helper instead)
 * and destroys each window as it is about to be mapped. Each prints "destroyed 0x..." for each
 * window it destroys, so that a test can tell the helper did its part, and "ready" first, once it
 * watches the root (--destroy-at-map: status 1 when a manager holds the root already).
 *
 *     send_close [--destroy | --kill-client | --shown | --id | --wm-close | --minimise | --activate |
 *                 --managed | --state] PID | --name TITLE
 *     send_close --manager | --destroy-new | --destroy-at-map
 *
 * Exit status: 0 when a window was asked (or destroyed, or its client cut off, or is shown, or is
 * managed; or a manager runs), 1 when the process has no window that takes the request (or none
 * shown, or none in a manager's frame; or no manager runs), 2 for a bad command line or no
 * display. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum Mode { CLOSE, DESTROY, KILL_CLIENT, SHOWN, ID, WM_CLOSE, MINIMISE, ACTIVATE, MANAGED, STATE };

static const struct {
    const char* option;
    enum Mode mode;
} kModes[] = {
    {"--destroy", DESTROY},   {"--kill-client", KILL_CLIENT}, {"--shown", SHOWN},
    {"--id", ID},             {"--wm-close", WM_CLOSE},       {"--minimise", MINIMISE},
    {"--activate", ACTIVATE}, {"--managed", MANAGED},         {"--state", STATE},
};

/* A window may go while it is looked at (the game ends, a frame is torn down): its requests fail,
 * and that only means it is not there any more. */
static int ignoreError(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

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

/* The window a property of `window` names (of type WINDOW), or None. */
static Window windowProperty(Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    Window named = None;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
        named = (Window)*(unsigned long*)data;
    }
    if (data) XFree(data);
    return named;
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

/* The manager's name when one runs: the root names its check window, which names itself (a manager
 * that went leaves the root's property behind, naming a window that is gone). NULL when none runs. */
static char* runningManager(Display* display, Atom checkAtom, Atom nameAtom)
{
    const Window check = windowProperty(display, DefaultRootWindow(display), checkAtom);
    if (check == None || windowProperty(display, check, checkAtom) != check) return NULL;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    char* name = NULL;
    if (XGetWindowProperty(display, check, nameAtom, 0, 256, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        format == 8) {
        name = malloc(count + 1);
        if (name) {
            memcpy(name, data, count);
            name[count] = '\0';
        }
    }
    if (data) XFree(data);
    if (!name && (name = malloc(sizeof "(no name)"))) memcpy(name, "(no name)", sizeof "(no name)");
    return name;
}

static const char* wmState(Display* display, Window window, Atom stateAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    const char* state = "none";
    if (XGetWindowProperty(display, window, stateAtom, 0, 2, False, stateAtom, &type, &format, &count, &after,
                           &data) == Success &&
        type == stateAtom && format == 32 && count >= 1) {
        switch (*(unsigned long*)data) {
        case NormalState: state = "normal"; break;
        case IconicState: state = "iconic"; break;
        case WithdrawnState: state = "withdrawn"; break;
        default: state = "unknown"; break;
        }
    }
    if (data) XFree(data);
    return state;
}

/* A client message to the root, as the window manager's conventions have a program ask it. */
static void askManager(Display* display, Window window, Atom messageType, long first, long second)
{
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = messageType;
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

struct Found {
    Window* windows;
    size_t count, capacity;
};

/* Every window below `parent` that is the process's (or has the title) and takes a close request;
 * the windows inside one that matches are not looked at. */
static void findWindows(Display* display, Window parent, long pid, const char* title, struct Found* found)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Window root = 0, above = 0, *children = NULL;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &above, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        const Window child = children[i];
        const int matches = title ? hasName(display, child, nameAtom, title) : windowPid(display, child, pidAtom) == pid;
        if (!matches || !takesDeleteWindow(display, child, deleteAtom)) {
            findWindows(display, child, pid, title, found);
            continue;
        }
        if (found->count == found->capacity) {
            const size_t capacity = found->capacity ? 2 * found->capacity : 8;
            Window* grown = realloc(found->windows, capacity * sizeof *grown);
            if (!grown) break;
            found->windows = grown;
            found->capacity = capacity;
        }
        found->windows[found->count++] = child;
    }
    if (children) XFree(children);
}

/* Set by the error handler while the root is taken: another client holds it already. */
static int s_refused = 0;

static int noteRefusal(Display* display, XErrorEvent* error)
{
    (void)display;
    if (error->error_code == BadAccess) s_refused = 1;
    return 0;
}

/* Destroys every new top-level window (atMap: at its map request instead) until SIGTERM. */
static int destroyWindows(Display* display, int atMap)
{
    const Window root = DefaultRootWindow(display);
    if (atMap) {
        XSetErrorHandler(noteRefusal);
        XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(display, False);
        if (s_refused) {
            fprintf(stderr, "send_close: another client (a window manager) holds the root's map requests\n");
            return 1;
        }
        XSetErrorHandler(ignoreError);
    } else {
        XSelectInput(display, root, SubstructureNotifyMask);
        XSync(display, False);
    }
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        Window gone = None;
        if (!atMap && event.type == CreateNotify && event.xcreatewindow.parent == root) {
            gone = event.xcreatewindow.window;
        } else if (atMap && event.type == MapRequest) {
            gone = event.xmaprequest.window;
        } else if (atMap && event.type == ConfigureRequest) {
            /* As a manager that lets every window be as it asks. */
            const XConfigureRequestEvent* asked = &event.xconfigurerequest;
            XWindowChanges changes = {asked->x, asked->y, asked->width, asked->height, asked->border_width,
                                      asked->above, asked->detail};
            XConfigureWindow(display, asked->window, (unsigned int)asked->value_mask, &changes);
        }
        if (gone != None) {
            XDestroyWindow(display, gone);
            XSync(display, False);
            printf("destroyed 0x%lx\n", (unsigned long)gone);
            fflush(stdout);
        }
    }
}

int main(int argc, char** argv)
{
    if (argc == 2 && (strcmp(argv[1], "--destroy-new") == 0 || strcmp(argv[1], "--destroy-at-map") == 0)) {
        Display* display = XOpenDisplay(NULL);
        if (!display) {
            fprintf(stderr, "send_close: cannot open the display\n");
            return 2;
        }
        XSetErrorHandler(ignoreError);
        signal(SIGTERM, SIG_DFL);
        return destroyWindows(display, strcmp(argv[1], "--destroy-at-map") == 0);
    }
    char* end = NULL;
    enum Mode mode = CLOSE;
    int first = 1; /* the first argument after the mode */
    for (size_t i = 0; argc >= 3 && i < sizeof kModes / sizeof kModes[0]; ++i) {
        if (strcmp(argv[1], kModes[i].option) == 0) {
            mode = kModes[i].mode;
            first = 2;
        }
    }
    const char* title = argc == first + 2 && strcmp(argv[first], "--name") == 0 ? argv[first + 1] : NULL;
    const int managerOnly = argc == 2 && strcmp(argv[1], "--manager") == 0;
    const long pid = !title && !managerOnly && argc == first + 1 ? strtol(argv[first], &end, 10) : 0;
    if (!title && !managerOnly && (pid <= 0 || *end)) {
        fprintf(stderr, "usage: send_close [--destroy | --kill-client | --shown | --id | --wm-close | --minimise | "
                        "--activate | --managed | --state] PID | --name TITLE\n"
                        "       send_close --manager | --destroy-new | --destroy-at-map\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "send_close: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignoreError);
    if (managerOnly) {
        char* manager = runningManager(display, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False),
                                       XInternAtom(display, "_NET_WM_NAME", False));
        if (manager) printf("%s\n", manager);
        free(manager);
        XCloseDisplay(display);
        return manager ? 0 : 1;
    }
    const Atom protocolsAtom = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    const Atom checkAtom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom stateAtom = XInternAtom(display, "WM_STATE", False);
    struct Found found = {NULL, 0, 0};
    findWindows(display, DefaultRootWindow(display), pid, title, &found);
    char* manager = mode == MANAGED ? runningManager(display, checkAtom, nameAtom) : NULL;
    int sent = 0;
    for (size_t i = 0; i < found.count; ++i) {
        const Window window = found.windows[i];
        XWindowAttributes attributes;
        Window root = 0, parent = 0, *children = NULL;
        unsigned int count = 0;
        switch (mode) {
        case SHOWN:
        case ID:
            if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
                ++sent;
                if (mode == ID) {
                    XRaiseWindow(display, window);
                    printf("0x%lx\n", (unsigned long)window);
                }
            }
            break;
        case MANAGED:
            /* In the manager's frame: reparented away from the root. */
            if (manager && XQueryTree(display, window, &root, &parent, &children, &count) && parent != root) {
                printf("%s\n", manager);
                ++sent;
            }
            if (children) XFree(children);
            break;
        case STATE:
            printf("%s\n", wmState(display, window, stateAtom));
            ++sent;
            break;
        case DESTROY:
            XDestroyWindow(display, window);
            ++sent;
            break;
        case KILL_CLIENT:
            XKillClient(display, window);
            ++sent;
            break;
        case WM_CLOSE:
            /* Source 2: a pager or taskbar, which the manager obeys at once. */
            askManager(display, window, XInternAtom(display, "_NET_CLOSE_WINDOW", False), CurrentTime, 2);
            ++sent;
            break;
        case MINIMISE:
            askManager(display, window, XInternAtom(display, "WM_CHANGE_STATE", False), IconicState, 0);
            ++sent;
            break;
        case ACTIVATE:
            askManager(display, window, XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 2, CurrentTime);
            ++sent;
            break;
        case CLOSE: {
            XEvent event = {0};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocolsAtom;
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long)deleteAtom;
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, window, False, NoEventMask, &event);
            ++sent;
            break;
        }
        }
    }
    free(found.windows);
    free(manager);
    XSync(display, False);
    XCloseDisplay(display);
    if (!sent && (mode == SHOWN || mode == ID || mode == MANAGED)) return 1;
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
