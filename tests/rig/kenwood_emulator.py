#!/usr/bin/env python3
"""A Kenwood-style receiver on a serial line for the tests: commands end with ';', a command
with no argument is a query answered with the setting, one with an argument sets it and gets
no answer, an unknown command gets '?;'. Every command received is logged on a line of its own,
exactly as it came; with --delay each answer waits that many milliseconds, as a slow rig does.

usage: kenwood_emulator.py DEVICE LOG [--delay MS] [--id ID] [--mode N]
"""
import os
import sys
import termios
import time
import tty


def main():
    device, log_path = sys.argv[1], sys.argv[2]
    delay = 0.0
    ident = "020"  # TS-480
    mode = "5"  # AM
    args = sys.argv[3:]
    while args:
        if args[0] == "--delay":
            delay = int(args[1]) / 1000.0
            args = args[2:]
        elif args[0] == "--id":
            ident = args[1]
            args = args[2:]
        elif args[0] == "--mode":
            mode = args[1]
            args = args[2:]
        else:
            sys.exit("unknown argument " + args[0])

    state = {
        "FA": "00001130000", "FB": "00001130000", "MD": mode, "GT": "003", "RA": "00",
        "AI": "0", "PS": "1", "FR": "0", "FT": "0", "SH": "00", "SL": "00", "FW": "0000",
        "NB": "0", "NR": "0", "PA": "00", "RT": "0", "XT": "0", "RX": "", "TX": "0",
    }

    def if_answer():
        # IF: frequency, step, RIT offset and flags, memory channel, TX, mode, VFO, scan,
        # split, tone, tone number, shift.
        return ("IF" + state["FA"] + "     " + "+0000" + "0" + "0" + "0" + "00" + "0" +
                state["MD"] + state["FR"] + "0" + "0" + "0" + "00" + " " + ";")

    fd = os.open(device, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    attrs = termios.tcgetattr(fd)
    attrs[3] &= ~termios.ECHO
    termios.tcsetattr(fd, termios.TCSANOW, attrs)
    log = open(log_path, "a", buffering=1)
    pending = b""
    while True:
        try:
            data = os.read(fd, 256)
        except OSError:
            time.sleep(0.05)
            continue
        if not data:
            time.sleep(0.01)
            continue
        pending += data
        while b";" in pending:
            raw, pending = pending.split(b";", 1)
            command = raw.decode("ascii", "replace").strip("\r\n ")
            log.write(command + ";\n")
            name, arg = command[:2], command[2:]
            answer = None
            if name == "ID" and not arg:
                answer = "ID" + ident + ";"
            elif name == "IF" and not arg:
                answer = if_answer()
            elif name == "FV" and not arg:
                answer = "FV1.00;"
            elif name in state:
                if arg:
                    state[name] = arg
                else:
                    answer = name + state[name] + ";"
            else:
                answer = "?;"
            if answer is not None:
                if delay:
                    time.sleep(delay)
                os.write(fd, answer.encode("ascii"))


if __name__ == "__main__":
    main()
