#!/usr/bin/env python3
"""Prints the one msgpack value of a file in the canonical text form of the
settings file tests, read by Python's msgpack: nil, true, false, integers,
floats (%.17g), s:<hex> for str, b:<hex> for bin, [a,b] and {k:v}.
With --strict the str values are decoded as UTF-8 first, as strict readers do."""
import sys

import msgpack


def dump(value):
    if value is None:
        return "nil"
    if value is True:
        return "true"
    if value is False:
        return "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return "%.17g" % value
    if isinstance(value, str):
        return "s:" + value.encode("utf-8", "surrogateescape").hex()
    if isinstance(value, bytes):
        return "b:" + value.hex()
    if isinstance(value, list):
        return "[" + ",".join(dump(v) for v in value) + "]"
    if isinstance(value, dict):
        return "{" + ",".join(dump(k) + ":" + dump(v) for k, v in value.items()) + "}"
    raise TypeError(type(value))


def main():
    strict = sys.argv[1] == "--strict"
    with open(sys.argv[-1], "rb") as file:
        data = file.read()
    errors = "strict" if strict else "surrogateescape"
    try:
        value = msgpack.unpackb(data, raw=False, unicode_errors=errors, strict_map_key=False)
    except ValueError as error:
        print("refused:", type(error).__name__)
        return
    print(dump(value))


main()
