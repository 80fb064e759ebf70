#!/usr/bin/env python3
"""A network rig that behaves as an SDR program's remote control does: the rigctl line
protocol with a short \\dump_state, an error for \\get_lock_mode, and one client at a time (a
new client drops the one before). Every line received is logged with the number of the
connection it came on. With --deaf, lines whose first word is one of WORDS (e.g. "L") are
logged but never answered, as by a server that stays silent on what it lacks.

usage: gqrx_like_server.py PORT_FILE LOG [--deaf WORDS]
"""
import socket
import sys
import threading

DUMP_STATE = ("0\n2\n2\n150000.000000 1500000000.000000 0x1ff -1 -1 0x10000003 0x3\n"
              "0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0x1ff 1\n0x1ff 0\n0 0\n0x1e 2400\n0x2 500\n"
              "0x1 8000\n0x1 2400\n0x20 15000\n0x20 8000\n0x40 230000\n0 0\n0\n0\n0\n0\n\n\n"
              "0x0\n0x0\n0x0\n0x0\n0x0\n0x0\n")
# The same server claiming an attenuator and the AGC and ATT levels, as a deaf one does.
DUMP_STATE_LEVELS = DUMP_STATE.replace("0\n\n\n0x0\n0x0\n0x0\n0x0\n", "0\n\n10 0\n0x0\n0x0\n0x20002\n0x20002\n")


def main():
    port_file, log_path = sys.argv[1], sys.argv[2]
    deaf = set(sys.argv[4].split(",")) if sys.argv[3:4] == ["--deaf"] else set()
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    log = open(log_path, "a", buffering=1)
    state = {"freq": 1130000, "mode": "AM", "width": 8000}
    lock = threading.Lock()
    current = {"conn": None, "number": 0}
    with open(port_file + ".tmp", "w") as f:
        f.write(str(listener.getsockname()[1]))
    import os
    os.rename(port_file + ".tmp", port_file)

    def serve(conn, number):
        buffer = b""
        while True:
            try:
                data = conn.recv(4096)
            except OSError:
                return
            if not data:
                return
            buffer += data
            while b"\n" in buffer:
                line, buffer = buffer.split(b"\n", 1)
                text = line.decode("ascii", "replace").strip()
                with lock:
                    if current["conn"] is not conn:
                        return
                    log.write("%d %s\n" % (number, text))
                    reply = "" if text.split()[:1] and text.split()[0] in deaf else answer(text)
                try:
                    conn.sendall(reply.encode("ascii"))
                except OSError:
                    return

    def answer(text):
        words = text.split()
        if not words:
            return "RPRT 1\n"
        if words[0] == "\\dump_state":
            return DUMP_STATE_LEVELS if deaf else DUMP_STATE
        if words[0] == "\\get_lock_mode":
            return "RPRT 1\n"
        if words[0] == "f":
            return "%d\n" % state["freq"]
        if words[0] == "F" and len(words) == 2:
            state["freq"] = int(float(words[1]))
            return "RPRT 0\n"
        if words[0] == "m":
            return "%s\n%d\n" % (state["mode"], state["width"])
        if words[0] == "M" and len(words) == 3:
            state["mode"] = words[1]
            if int(words[2]) > 0:
                state["width"] = int(words[2])
            return "RPRT 0\n"
        return "RPRT 1\n"

    while True:
        conn, _ = listener.accept()
        with lock:
            old = current["conn"]
            current["conn"] = conn
            current["number"] += 1
            number = current["number"]
            if old is not None:
                try:
                    old.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                old.close()
        threading.Thread(target=serve, args=(conn, number), daemon=True).start()


if __name__ == "__main__":
    main()
