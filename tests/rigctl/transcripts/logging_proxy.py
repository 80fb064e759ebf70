#!/usr/bin/env python3
"""Logging proxy for the rigctld port: records what a client sends and what it is answered.

    logging_proxy.py LISTEN_PORT TARGET_PORT TRANSCRIPT

Every client line goes to TRANSCRIPT as "> LINE", every reply line as "< LINE", in the order
they pass; a new connection is marked "# connect" and its end "# close". Runs until killed.
"""
import select
import socket
import sys


def main():
    listen_port, target_port, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    out = open(path, "w", buffering=1)
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", listen_port))
    server.listen(8)
    pairs = {}  # socket -> (peer, prefix, pending text)
    pending = {}
    while True:
        ready, _, _ = select.select([server] + list(pairs), [], [])
        for s in ready:
            if s is server:
                client, _ = server.accept()
                upstream = socket.create_connection(("127.0.0.1", target_port))
                pairs[client] = (upstream, ">")
                pairs[upstream] = (client, "<")
                pending[client] = pending[upstream] = b""
                out.write("# connect\n")
                continue
            peer, prefix = pairs[s]
            data = s.recv(65536)
            if not data:
                for end in (s, peer):
                    if pending.get(end):
                        out.write("%s %s\n" % (pairs[end][1], pending[end].decode("latin-1")))
                    pairs.pop(end, None)
                    pending.pop(end, None)
                    end.close()
                out.write("# close\n")
                continue
            peer.sendall(data)
            pending[s] += data
            *lines, pending[s] = pending[s].split(b"\n")
            for line in lines:
                out.write("%s %s\n" % (prefix, line.decode("latin-1")))


main()
