#!/usr/bin/python3
"""Turns the readable default macro library into the library file's bytes.

Usage: macro_library.py SOURCE OUTPUT

The file is a big-endian Qt data stream: the magic "ZORVIK01", a signed 32-bit group count, then
for each group its name (32-bit byte length, UTF-16BE) and a signed 32-bit macro count, then for
each macro a 32-bit length and the 16471 bytes of its record, whose own fields are little-endian.
"""
import re
import struct
import sys

RECORD_SIZE = 16471
MAX_ENTRIES = 2048
TRIGGERS = {"press": 0, "hold": 1, "toggle": 2}

KEYS = {chr(ord("A") + i): 0x04 + i for i in range(26)}
KEYS.update({str(d): 0x1E + (d - 1) for d in range(1, 10)})
KEYS["0"] = 0x27
KEYS.update({f"F{n}": 0x3A + n - 1 for n in range(1, 13)})
KEYS.update({
    "Enter": 0x28, "Esc": 0x29, "Backspace": 0x2A, "Tab": 0x2B, "Space": 0x2C,
    "Right": 0x4F, "Left": 0x50, "Down": 0x51, "Up": 0x52,
    "Ctrl": 0xE0, "Shift": 0xE1, "Alt": 0xE2,
    "LMB": 240, "RMB": 241, "MMB": 242,
})


def fail(line_no, text):
    sys.exit(f"default macro library, line {line_no}: {text}")


def parse_macro(line_no, text):
    match = re.fullmatch(r"macro\s+(.+?)\s*(?:\((.*)\))?\s*:\s*(.*)", text)
    if not match:
        fail(line_no, "expected 'macro NAME [(OPTIONS)]: STEPS'")
    name, options, steps = match.group(1), match.group(2) or "", match.group(3)
    trigger, repeat = 0, 1
    for option in filter(None, (o.strip() for o in options.split(","))):
        if option in TRIGGERS:
            trigger = TRIGGERS[option]
        elif re.fullmatch(r"repeat \d+", option):
            repeat = int(option.split()[1])
        else:
            fail(line_no, f"unknown option '{option}'")
    entries = []  # [code, kind, delay]
    for step in steps.split():
        if step.isdigit():
            if not entries:
                fail(line_no, "a pause needs a step before it")
            entries[-1][2] += int(step)
        elif step[0] in "+-" and step[1:] in KEYS:
            entries.append([KEYS[step[1:]], 1 if step[0] == "+" else 2, 0])
        else:
            fail(line_no, f"unknown step '{step}'")
    if len(entries) > MAX_ENTRIES:
        fail(line_no, "too many steps")
    encoded = name.encode("utf-8")
    if len(encoded) > 79:
        fail(line_no, "the name is longer than 79 bytes")

    record = bytearray(RECORD_SIZE)
    struct.pack_into("<BHH", record, 0, 1, trigger, repeat)
    record[5:5 + len(encoded)] = encoded
    struct.pack_into("<H", record, 85, len(entries))
    for i, (code, kind, delay) in enumerate(entries):
        struct.pack_into("<BBxxI", record, 87 + 8 * i, code, kind, delay)
    return bytes(record)


def parse(path):
    groups = []
    with open(path, encoding="utf-8") as source:
        for line_no, line in enumerate(source, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            if text.startswith("group "):
                groups.append((text[6:].strip(), []))
            elif text.startswith("macro "):
                if not groups:
                    fail(line_no, "a macro needs a group before it")
                groups[-1][1].append(parse_macro(line_no, text))
            else:
                fail(line_no, "expected 'group' or 'macro'")
    return groups


def encode(groups):
    out = bytearray(b"ZORVIK01")
    out += struct.pack(">i", len(groups))
    for name, records in groups:
        units = name.encode("utf-16-be")
        out += struct.pack(">I", len(units)) + units
        out += struct.pack(">i", len(records))
        for record in records:
            out += struct.pack(">I", len(record)) + record
    return bytes(out)


def main():
    source, output = sys.argv[1:3]
    data = encode(parse(source))
    with open(output, "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
