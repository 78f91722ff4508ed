#!/usr/bin/env python3
"""A stand-in for the system bus that takes every connection and never answers.

Usage: silent_bus.py SOCKET_PATH

Listens on SOCKET_PATH and prints "ready"; then accepts every connection and
reads whatever comes without ever writing back. Prints "connected" for each
connection and "read" the first time one of them sends something (the bus
library has begun to authenticate and waits for an answer). Runs until killed.
"""
import os
import selectors
import socket
import sys

path = sys.argv[1]
if os.path.exists(path):
    os.unlink(path)
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(path)
listener.listen(16)
selector = selectors.DefaultSelector()
selector.register(listener, selectors.EVENT_READ)
held = set()  # open connections, never answered
print("ready", flush=True)
while True:
    for key, _ in selector.select():
        if key.fileobj is listener:
            connection, _ = listener.accept()
            held.add(connection)
            selector.register(connection, selectors.EVENT_READ, data=[False])
            print("connected", flush=True)
            continue
        connection = key.fileobj
        if not connection.recv(4096):
            selector.unregister(connection)
            held.discard(connection)
            connection.close()
        elif not key.data[0]:
            key.data[0] = True
            print("read", flush=True)
