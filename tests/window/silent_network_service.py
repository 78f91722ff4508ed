#!/usr/bin/env python3
"""A stand-in for the system's network service that never answers.

Usage: silent_network_service.py BUS_ADDRESS [STATE]

Connects to the bus, owns the network service's name, prints "ready", then
takes every call addressed to it and never replies; each call is printed
as "call INTERFACE.MEMBER". Given a STATE, it answers the reading of the
service's State property with that number instead. Runs until killed.
"""
import sys

from gi.repository import Gio, GLib

NAME = "org.freedesktop.NetworkManager"
STATE = int(sys.argv[2]) if len(sys.argv) > 2 else None
held = []


def swallow(connection, message, incoming):
    if incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL \
            and message.get_destination() == NAME:
        print("call %s.%s" % (message.get_interface(), message.get_member()), flush=True)
        if STATE is not None and message.get_member() == "Get" \
                and tuple(message.get_body().unpack()) == (NAME, "State"):
            reply = Gio.DBusMessage.new_method_reply(message)
            reply.set_body(GLib.Variant("(v)", (GLib.Variant("u", STATE),)))
            connection.send_message(reply, Gio.DBusSendMessageFlags.NONE)
        else:
            held.append(message)  # never answered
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
