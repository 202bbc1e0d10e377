"""Xlib through ctypes for the tests that watch the X server itself: the
calls they make, and the events they read (maps, unmaps, client messages,
selection answers), so that nothing is polled by sleeping."""

import ctypes

X11 = ctypes.CDLL("libX11.so.6")
X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
X11.XDefaultRootWindow.restype = ctypes.c_ulong
X11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X11.XCreateSimpleWindow.restype = ctypes.c_ulong
X11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
    [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
X11.XInternAtom.restype = ctypes.c_ulong
X11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
X11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.c_void_p]
X11.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 5
X11.XFlush.argtypes = [ctypes.c_void_p]
X11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X11.XPending.argtypes = [ctypes.c_void_p]
X11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
X11.XConnectionNumber.argtypes = [ctypes.c_void_p]
X11.XCloseDisplay.argtypes = [ctypes.c_void_p]
X11.XFree.argtypes = [ctypes.c_void_p]
X11.XDisplayKeycodes.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 2
X11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
X11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                    ctypes.POINTER(ctypes.c_int)]
X11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                       ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
X11.XStringToKeysym.restype = ctypes.c_ulong
X11.XStringToKeysym.argtypes = [ctypes.c_char_p]

STRUCTURE_NOTIFY = 1 << 17
SUBSTRUCTURE_NOTIFY = 1 << 19
DESTROY_NOTIFY, UNMAP_NOTIFY, MAP_NOTIFY = 17, 18, 19
SELECTION_NOTIFY, CLIENT_MESSAGE = 31, 33


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class MapEvent(ctypes.Structure):
    # XMapEvent, XUnmapEvent and XDestroyWindowEvent start alike: the parent,
    # then the window.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", ClientMessage), ("xmap", MapEvent),
                ("pad", ctypes.c_long * 24)]


def bind_spare_keycodes(display, names):
    """Binds each keysym name to a keycode that has none, for good. xdotool
    binds a keysym missing from the keymap for the moment of its key only,
    and a program that reads the key after the binding is gone (a loaded
    machine) sees no key at all."""
    dpy = X11.XOpenDisplay(display.encode())
    assert dpy, "no display"
    try:
        low, high = ctypes.c_int(), ctypes.c_int()
        X11.XDisplayKeycodes(dpy, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        per = ctypes.c_int()
        mapping = X11.XGetKeyboardMapping(dpy, low.value, count, ctypes.byref(per))
        spare = [low.value + i for i in range(count)
                 if not any(mapping[i * per.value + j] for j in range(per.value))]
        X11.XFree(mapping)
        assert len(spare) >= len(names), "no spare keycodes"
        for keycode, name in zip(spare, names):
            keysym = X11.XStringToKeysym(name.encode())
            assert keysym, name
            both = (ctypes.c_ulong * 2)(keysym, keysym)
            X11.XChangeKeyboardMapping(dpy, keycode, 2, both, 1)
        X11.XSync(dpy, 0)
    finally:
        X11.XCloseDisplay(dpy)
