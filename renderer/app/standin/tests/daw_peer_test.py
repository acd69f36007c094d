#!/usr/bin/env python3
"""A DAW on the computer, written with mido, plays the keyboard on its DAW
group: mido builds what the DAW sends, and mido's parser reads what the
keyboard sends back. The keyboard is the renderer as the stand-in runs it,
behind the bridge program given as the first argument (daw_peer_bridge.cpp
describes its lines); the second is the maker's SysEx manufacturer id, such
as 0x00217F, which the generic DAW protocol's messages begin with.

Without a DAW on the generic DAW protocol the keyboard's transport speaks
Mackie Control, and the MIDI-CI function of the group answers a Discovery and
an identity request. A DAW's hello is answered, the DAW control client takes
the focus, the mixer page shows the DAW's tracks, Play reaches the DAW and
the DAW's tempo becomes the keyboard's. Every byte the keyboard sends must
land in a message mido parsed: a data byte with bit 7 set would cut a
message, and mido drops what it cannot read.
"""

import json
import queue
import subprocess
import sys
import threading
import time
import unittest

import mido

BRIDGE, MAKER_ID = (sys.argv.pop(1), int(sys.argv.pop(1), 16)) if len(sys.argv) > 2 else (None, None)

# Generous: sanitized builds on a loaded machine.
START_TIMEOUT = 120
TIMEOUT = 30

PLAY_BUTTON = 10
# The transport buttons (the coprocessor's button numbers) and their Mackie
# Control notes.
MACKIE_TRANSPORT = [("Play", PLAY_BUTTON, 0x5E), ("Stop", 8, 0x5D), ("Record", 9, 0x5F), ("Cycle", 11, 0x56)]
DAW_CHANNEL = 15
MIDI_CI_DISCOVERY = 0x70
MIDI_CI_DISCOVERY_REPLY = 0x71


class Keyboard:
    """The bridge and what came out of it: answers in order, and the
    keyboard's MIDI read by mido."""

    def __init__(self):
        self.process = subprocess.Popen([BRIDGE], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.answers = queue.Queue()
        self.parser = mido.Parser()
        self.messages = []
        self.bytes_received = 0
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.expect_answer("ready", START_TIMEOUT)

    def _read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n")
            if line.startswith("midi "):
                data = bytes.fromhex(line[5:])
                with self.changed:
                    self.bytes_received += len(data)
                    self.parser.feed(data)
                    self.messages.extend(self.parser)
                    self.changed.notify_all()
            else:
                self.answers.put(line)
        self.answers.put(None)

    def close(self):
        self.process.stdin.close()
        try:
            return self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None
        finally:
            self.reader.join(TIMEOUT)
            self.process.stdout.close()

    def answer(self, timeout=TIMEOUT):
        try:
            return self.answers.get(timeout=timeout)
        except queue.Empty:
            return None

    def expect_answer(self, expected, timeout=TIMEOUT):
        got = self.answer(timeout)
        if got != expected:
            raise AssertionError(f"bridge answered {got!r}, expected {expected!r}")

    def command(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        return self.answer()

    def send(self, message):
        """One mido message from the DAW."""
        answer = self.command("midi " + message.hex())
        if answer != "sent":
            raise AssertionError(f"{message} not sent: {answer!r}")

    def press(self, button):
        if self.command(f"press {button}") != "pressed":
            raise AssertionError(f"button {button} not pressed")

    def report(self, what):
        answer = self.command("report " + what) or ""
        prefix = what + " "
        if not answer.startswith(prefix) and answer != what:
            raise AssertionError(f"report {what}: {answer!r}")
        return answer[len(prefix):]

    def reports(self, what, accept, timeout=TIMEOUT):
        """Asks again until the report is accepted; the last report."""
        deadline = time.monotonic() + timeout
        value = self.report(what)
        while not accept(value) and time.monotonic() < deadline:
            time.sleep(0.02)
            value = self.report(what)
        return value

    def receives(self, accept, timeout=TIMEOUT):
        """The first message the keyboard sent that is accepted, waiting for
        it; None when none came."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for message in self.messages:
                    if accept(message):
                        return message
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.changed.wait(left)

    def all_bytes_parsed(self):
        with self.changed:
            parsed = sum(len(message.bytes()) for message in self.messages)
            return parsed == self.bytes_received, self.messages[:]


def control_change(control, value):
    return mido.Message("control_change", channel=DAW_CHANNEL, control=control, value=value)


def daw_sysex(message_id, value, index, payload):
    """A generic DAW protocol message: the maker's id, two bytes, "DC",
    format version 1, id, value, index, payload."""
    maker = [0, (MAKER_ID >> 8) & 0x7F, MAKER_ID & 0x7F]
    return mido.Message("sysex", data=maker + [0, 0, 0x44, 0x43, 1, 0, message_id, value, index] + list(payload))


def tempo_payload(bpm):
    """6 000 000 000 / bpm, seven bits a byte, the lowest group first."""
    number = 6_000_000_000 // bpm
    return [(number >> (7 * group)) & 0x7F for group in range(5)]


def is_identity_reply(message):
    return message.type == "sysex" and message.data[:4] == (0x7E, 0x7F, 0x06, 0x02)


class DawPeer(unittest.TestCase):
    def setUp(self):
        self.keyboard = Keyboard()

    def tearDown(self):
        self.assertEqual(self.keyboard.close(), 0, "the bridge did not end cleanly")

    def assertAllParsed(self):
        whole, messages = self.keyboard.all_bytes_parsed()
        self.assertTrue(whole, f"bytes the parser dropped among {messages}")

    def test_without_a_generic_daw_the_transport_speaks_mackie_control_and_midi_ci_answers(self):
        keyboard = self.keyboard
        # A press and a release (a note-on of velocity 0) on channel 1.
        for name, button, note in MACKIE_TRANSPORT:
            keyboard.press(button)
            for velocity in (127, 0):
                sent = keyboard.receives(lambda m: m.type == "note_on" and m.note == note and m.velocity == velocity)
                self.assertIsNotNone(sent, f"no Mackie Control {name} with velocity {velocity}")
                self.assertEqual(sent.channel, 0)

        # An identity request to any device.
        keyboard.send(mido.Message("sysex", data=[0x7E, 0x7F, 0x06, 0x01]))
        identity = keyboard.receives(is_identity_reply)
        self.assertIsNotNone(identity, "no identity reply")
        manufacturer = list(identity.data[4:7])
        self.assertEqual(manufacturer[0], 0, "a three-byte manufacturer id")

        # A MIDI-CI Discovery (version 1) to all functions: source MUID,
        # broadcast destination, the computer's identity (manufacturer,
        # family, model, version), categories, largest message.
        source = [0x56, 0x34, 0x12, 0x01]
        discovery = [0x7E, 0x7F, 0x0D, MIDI_CI_DISCOVERY, 0x01] + source + [0x7F] * 4
        discovery += [0x00, 0x20, 0x30] + [0x01, 0x00] + [0x02, 0x00] + [0x00] * 4 + [0x0E] + [0x00, 0x02, 0x00, 0x00]
        keyboard.send(mido.Message("sysex", data=discovery))
        reply = keyboard.receives(lambda m: m.type == "sysex" and m.data[:4] == (0x7E, 0x7F, 0x0D, MIDI_CI_DISCOVERY_REPLY))
        self.assertIsNotNone(reply, "no MIDI-CI Discovery Reply")
        self.assertEqual(list(reply.data[9:13]), source, "the reply goes to the asking MUID")
        self.assertEqual(list(reply.data[13:16]), manufacturer, "the board's manufacturer id")
        self.assertAllParsed()

    def test_a_daws_hello_takes_the_focus_shows_its_tracks_and_the_keyboard_plays_it(self):
        keyboard = self.keyboard
        keyboard.send(control_change(1, 4))
        hello = keyboard.receives(lambda m: m.type == "control_change" and m.channel == DAW_CHANNEL and m.control == 1)
        self.assertIsNotNone(hello, "the DAW's hello was not answered")
        self.assertEqual(hello.value, 4)

        keyboard.send(daw_sysex(0x48, 0, 0, b"Drums"))
        keyboard.send(daw_sysex(0x48, 0, 1, b"Bass"))
        # A DAW so named is followed at once.
        keyboard.send(daw_sysex(7, 5, 0, b"Bitwig"))
        self.assertEqual(keyboard.reports("focus", lambda focus: focus == "genericdaw"), "genericdaw")
        self.assertEqual(keyboard.reports("page", lambda page: page == "mixer"), "mixer")
        tracks = json.loads(keyboard.reports("tracks", lambda text: json.loads(text)[:2] == ["Drums", "Bass"]))
        self.assertEqual(tracks[:2], ["Drums", "Bass"])

        keyboard.press(PLAY_BUTTON)
        play = keyboard.receives(lambda m: m.type == "control_change" and m.channel == DAW_CHANNEL and m.control == 16)
        self.assertIsNotNone(play, "Play did not reach the DAW")
        self.assertEqual(play.value, 1)

        keyboard.send(daw_sysex(25, 0, 0, tempo_payload(100)))
        self.assertEqual(float(keyboard.reports("tempo", lambda tempo: float(tempo) == 100.0)), 100.0)
        self.assertAllParsed()

    def send_chain(self, text, chunks):
        """A plug-in chain text in `chunks` messages 0x71 (value the number of
        chunks, index the chunk's), as a DAW sends a long one."""
        size = -(-len(text) // chunks)
        for index in range(chunks):
            self.keyboard.send(daw_sysex(0x71, chunks, index, text[index * size:(index + 1) * size]))

    def test_a_daws_plugin_chain_of_real_size_reaches_the_screen_and_a_deep_one_cannot_break_it(self):
        keyboard = self.keyboard
        keyboard.send(control_change(1, 4))
        self.assertIsNotNone(keyboard.receives(lambda m: m.type == "control_change" and m.control == 1),
                             "the DAW's hello was not answered")
        keyboard.send(daw_sysex(7, 5, 0, b"Bitwig"))
        self.assertEqual(keyboard.reports("focus", lambda focus: focus == "genericdaw"), "genericdaw")

        # 64 entries of a rack, well past one rpmsg message in each chunk.
        names = [f"Plugin {number:02} with a long name" for number in range(63)]
        rack = {"n": "Rack", "c": [{"n": name} for name in names]}
        self.send_chain(json.dumps(rack).encode() + b"\0", 4)
        chain = json.loads(keyboard.reports("chain", lambda text: len(json.loads(text)) == 64))
        self.assertEqual(chain, ["Rack"] + names)

        # 200 KB of nested arrays in four chunks of less than 64 KiB each.
        depth = 100_000
        deep = b'{"n":"Deep","c":[' + b"[" * depth + b"]" * depth + b']}\0Tail\0'
        self.send_chain(deep, 4)
        chain = json.loads(keyboard.reports("chain", lambda text: json.loads(text)[:1] == ["Deep"]))
        self.assertEqual(chain, ["Deep", "INVALID", "Tail"])

        # The keyboard still answers.
        keyboard.send(daw_sysex(25, 0, 0, tempo_payload(100)))
        self.assertEqual(float(keyboard.reports("tempo", lambda tempo: float(tempo) == 100.0)), 100.0)
        self.assertAllParsed()


if __name__ == "__main__":
    if BRIDGE is None:
        sys.exit("usage: daw_peer_test.py <bridge program> <maker's manufacturer id>")
    unittest.main()
