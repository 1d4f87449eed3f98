"""Hands the X server of $DISPLAY one piece of input, through the X test
extension where it is a tap.

    x-input.py pointer X Y      moves the pointer to X,Y on the screen
    x-input.py n|left|right     a press and its release at once, of the N
                                key or a mouse button: both reach the
                                engine between two of its frames
"""
import ctypes
import ctypes.util
import sys

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XWarpPointer.argtypes = ([ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong] +
                             [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [ctypes.c_int] * 2)
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XFlush.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
what = sys.argv[1]
if what == "pointer":
    x, y = int(sys.argv[2]), int(sys.argv[3])
    x11.XWarpPointer(display, 0, x11.XDefaultRootWindow(display), 0, 0, 0, 0, x, y)
else:
    xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                          ctypes.c_ulong]
    for down in (1, 0):
        if what == "n":
            xtst.XTestFakeKeyEvent(display, x11.XKeysymToKeycode(display, 0x6E), down, 0)
        else:
            xtst.XTestFakeButtonEvent(display, 1 if what == "left" else 3, down, 0)
x11.XFlush(display)
