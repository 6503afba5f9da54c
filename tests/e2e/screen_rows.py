#!/usr/bin/env python3
"""Reads a few rows of the X screen, never the whole of it: grabbing a whole screen again and
again would hold up the program being watched. One row in every 12 is read (XGetImage).
Usage:
  screen_rows.py sum                 prints a checksum of the rows
  screen_rows.py still SECONDS LIMIT waits until the rows stay the same for SECONDS; prints
                                     their checksum and when they last changed (seconds since
                                     the epoch); exit status 1 when that takes over LIMIT s"""
import ctypes
import hashlib
import sys
import time

ROW_STEP = 12
Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)
POLL_S = 0.2


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


class Screen:
    def __init__(self):
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("screen_rows.py: cannot open the display")
        self.root = x11.XDefaultRootWindow(self.display)
        self.width = x11.XDisplayWidth(self.display, 0)
        self.height = x11.XDisplayHeight(self.display, 0)

    def checksum(self):
        digest = hashlib.md5()
        for y in range(ROW_STEP // 2, self.height, ROW_STEP):
            image = self.x11.XGetImage(self.display, self.root, 0, y, self.width, 1, ALL_PLANES,
                                       Z_PIXMAP)
            if not image:
                sys.exit("screen_rows.py: cannot read the screen")
            row = image.contents
            digest.update(ctypes.string_at(row.data, row.bytes_per_line))
            self.x11.XFree(row.data)
            self.x11.XFree(image)
        return digest.hexdigest()


def main():
    screen = Screen()
    if sys.argv[1:] == ["sum"]:
        print(screen.checksum())
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "still":
        quiet, limit = float(sys.argv[2]), float(sys.argv[3])
        began = time.time()
        last = screen.checksum()
        changed = time.time()
        while time.time() - changed < quiet:
            if time.time() - began > limit:
                print(last, changed)
                return 1
            time.sleep(POLL_S)
            now = screen.checksum()
            if now != last:
                last, changed = now, time.time()
        print(last, changed)
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
