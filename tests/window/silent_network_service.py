#!/usr/bin/env python3
"""A stand-in for the system's network service that never answers.

Usage: silent_network_service.py BUS_ADDRESS

Connects to the bus, owns the network service's name, prints "ready", then
takes every call addressed to it and never replies; each call is printed
as "call INTERFACE.MEMBER". Runs until killed.
"""
import sys

from gi.repository import Gio, GLib

NAME = "org.freedesktop.NetworkManager"
held = []


def swallow(connection, message, incoming):
    if incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL \
            and message.get_destination() == NAME:
        held.append(message)  # never answered
        print("call %s.%s" % (message.get_interface(), message.get_member()), flush=True)
        return None
    return message


connection = Gio.DBusConnection.new_for_address_sync(
    sys.argv[1],
    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None, None)
connection.add_filter(swallow)
connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                     "RequestName", GLib.Variant("(su)", (NAME, 4)), None,
                     Gio.DBusCallFlags.NONE, -1, None)
print("ready", flush=True)
GLib.MainLoop().run()
