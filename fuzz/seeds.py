#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into OUT/<Target>/, made from the project's own
test cases: the data units of the golden decode corpus (tests/PubDef/golden), as units, as data
areas and as whole uplink frames; the frames written as hex in the tests; and, for the readers
of the program, the messages, replies and files their tests use. Each input is laid out as its
target reads it (see the comment at the head of fuzz/<Target>.cpp).

    python3 fuzz/seeds.py OUT
"""
import hashlib
import os
import re
import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
GOLDEN = ROOT / "tests" / "PubDef" / "golden"


def read_case(path):
    case = {"afn": None, "fn": 0, "pn": 0, "termtype": 0, "data": b""}
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("lines:"):
            break
        if not line.strip() or line.startswith("#") or ":" not in line:
            continue
        key, value = line.split(":", 1)
        value = value.strip()
        if key == "afn":
            case["afn"] = int(value, 16)
        elif key in ("fn", "pn", "termtype"):
            case[key] = int(value)
        elif key == "data":
            case["data"] += bytes.fromhex(value)
    return case


def golden_cases():
    return [read_case(p) for p in sorted(GOLDEN.rglob("*.case"))]


def da(pn):
    if pn == 0:
        return bytes([0, 0])
    return bytes([1 << ((pn - 1) % 8), (pn - 1) // 8 + 1])


def dt(fn):
    return bytes([1 << ((fn - 1) % 8), (fn - 1) // 8])


def uplink_frame(afn, unit, seq=1):
    """An uplink frame (DIR 1, response) from terminal 1234-0001 carrying unit (DA, DT, data)."""
    user = bytes([0x88, 0x34, 0x12, 0x01, 0x00, 0x02, afn, 0x60 | (seq & 0x0F)]) + unit
    length = (len(user) << 2) | 2
    head = bytes([0x68, length & 0xFF, length >> 8, length & 0xFF, length >> 8, 0x68])
    return head + user + bytes([sum(user) & 0xFF, 0x16])


def test_frames():
    """The frames the tests write as hex text: "68 .. 16"."""
    frames = set()
    for path in ROOT.joinpath("tests").rglob("*.cpp"):
        text = path.read_text(encoding="utf-8", errors="replace")
        for m in re.finditer(r'"(68(?: [0-9A-Fa-f]{2}){10,})\s*"', text):
            frames.add(bytes.fromhex(m.group(1)))
    return sorted(frames)


# Families of the unit target: byte 0 bits 0-2.
FAMILY = {0x09: 0, 0x04: 1, 0x0A: 1, 0xAA: 2, 0x05: 3, 0x06: 4, 0x0F: 5, 0x10: 6}
# Event registries: F1-F3, then F130-F136.
EVENT_REGISTRY = {0: 0, 1: 0, 2: 0, 3: 0, 130: 1, 131: 2, 132: 3, 133: 4, 134: 5, 135: 6, 136: 7}


def front_message(c, addr, data):
    m = bytes([0x68]) + bytes(addr).ljust(4, b"\0") + bytes([0, 0, 0x68, c, len(data) & 0xFF, len(data) >> 8]) + bytes(data)
    return m + bytes([sum(m) & 0xFF, 0x16])


def soap(value):
    value = value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return ("<?xml version='1.0' encoding='utf-8'?>"
            '<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body>'
            '<ns:sendSourceFrameByRtuAddressResponse xmlns:ns="http://ws.polder.delegator"><ns:return>'
            + value + "</ns:return></ns:sendSourceFrameByRtuAddressResponse></soapenv:Body></soapenv:Envelope>")


def self_update_exchange(files):
    """Version 3.0.39, then per file its name, size and parts of 2048 bytes, then the end."""
    msgs = [bytes([3, 3, 0, 39])]
    for name, body in files:
        msgs.append(bytes([1]) + name + b"\0")
        msgs.append(bytes([5]) + struct.pack("<Q", len(body)))
        for i in range(0, len(body), 2048):
            msgs.append(bytes([2]) + body[i:i + 2048])
    msgs.append(bytes([4]))
    return b"".join(struct.pack("<H", len(m)) + m for m in msgs)


def pattern(n, seed):
    return bytes((seed + i * 7) & 0xFF for i in range(n))


def seeds():
    cases = golden_cases()
    frames = test_frames()
    out = {name: [] for name in (
        "UnitWalk", "Afn09A4Load", "EventRecords", "FrameAnalyze", "FrameSearch", "ReceiveLoop", "Afn13Replies",
        "FrontReply", "SelfUpdate", "WebServiceReply", "UpgradeFile", "FileSegments", "DeviceList", "Base64")}

    for c in cases:
        afn, data = c["afn"], c["data"]
        if afn in (0x0C, 0x0D, 0x1D):
            view = {0x0C: 0, 0x0D: 1, 0x1D: 2}[afn] | 4
            out["UnitWalk"].append(bytes([view, 0]) + da(c["pn"]) + dt(c["fn"]) + data)
        elif afn in FAMILY:
            ctl = FAMILY[afn] | ((c["termtype"] & 7) << 5)
            out["Afn09A4Load"].append(bytes([ctl, c["fn"] & 0xFF, c["fn"] >> 8, c["pn"] & 0xFF]) + data)
        elif afn == 0x0E and c["fn"] in EVENT_REGISTRY:
            out["EventRecords"].append(bytes([EVENT_REGISTRY[c["fn"]]]) + data)
        frame_afn = 0x0A if afn == 0x04 else afn
        frames.append(uplink_frame(frame_afn, da(c["pn"]) + dt(c["fn"] or 1) + data))

    for f in frames:
        out["FrameAnalyze"].append(bytes([0]) + f)
        out["FrameSearch"].append(bytes([0]) + f)
        out["ReceiveLoop"].append(bytes([0x02, 0, 0]) + f)
    # Frames cut into small reads, and several frames in one read.
    for i in range(0, len(frames) - 2, 37):
        out["FrameSearch"].append(bytes([7]) + frames[i] + frames[i + 1])
        out["ReceiveLoop"].append(bytes([0x02, 0, 0]) + frames[i] + b"\x68\x16" + frames[i + 1])

    # Upgrade status replies and deny items: bit count, highest, bitmap.
    for bits, highest, bitmap in ((100, 100, b"\xff" * 12 + b"\x0f"), (96, 90, b"\xff\xfe" * 6), (65, 3, b"\x07" + b"\0" * 8)):
        out["Afn13Replies"].append(struct.pack("<HH", bits, highest) + bitmap)
    out["Afn13Replies"].append(bytes([0x13, 0, 0, 1, 0, 1]))

    # Front-end processor: notices, an archive answer, online lists, and the console's requests.
    out["FrontReply"] += [
        front_message(0xA1, [0x12, 0x34, 0x01, 0x00], [0x00]),
        front_message(0xE2, [0x12, 0x34, 0x01, 0x00], []),
        front_message(0xC8, [], [0x00, 0x16, 0x01]),
        front_message(0x81, [], [0] * 10 + [1, 0x12, 0x34, 0x01, 0x00, 0, 0, 0] + [1, 0x12, 0x34, 0x02, 0x00, 0, 0, 0]),
        front_message(0x81, [], [0] * 10),
        bytes.fromhex("68 00 00 00 00 40 00 68 01 0A 00 FF 00 00 00 00 00 00 00 00 7F 99 16"),
    ]

    # Self-update: exchanges of the tests (a program of three parts, two files, a declined version).
    out["SelfUpdate"] += [
        bytes([1]) + self_update_exchange([(b"Termbench.exe", pattern(5000, 1))]),
        bytes([1]) + self_update_exchange([(b"termbench.EXE", pattern(2048, 3)), (b"lib.so", pattern(10, 5))]),
        bytes([0]) + struct.pack("<H", 4) + bytes([3, 3, 0, 38]),
        bytes([1]) + self_update_exchange([(b"../x", b"abc")]),
    ]

    # Web service: replies of the tests, as envelopes and as reply texts.
    frame_hex = "68 32 00 32 00 68 4B 34 12 01 00 02 0C 60 00 00 02 00 E1 16"
    replies = [
        '<?xml version="1.0" encoding="gbk" ?><result><frameContent>' + frame_hex + "</frameContent></result>",
        "<result><exception><exceptionContent>终端不在线</exceptionContent></exception></result>",
        "<frameContent>68-32 00 16</frameContent>",
        "<r>nothing</r>",
    ]
    for kind in (0, 1, 2):
        for r in replies:
            out["WebServiceReply"].append(bytes([kind]) + r.encode("utf-8"))
            out["WebServiceReply"].append(bytes([4 | kind]) + soap(r).encode("utf-8"))
    out["WebServiceReply"].append(bytes([4]) + (
        "<?xml version='1.0'?><soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soapenv:Body><soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>relay down</faultstring>"
        "</soapenv:Fault></soapenv:Body></soapenv:Envelope>").encode("utf-8"))

    # Upgrade files of the tests' sizes and block sizes.
    for compress, block, size in ((0, 1000, 2500), (1, 512, 3000), (0, 700, 0), (1, 2995, 6000), (0, 1, 300)):
        out["UpgradeFile"].append(bytes([compress | (3 << 1)]) + struct.pack("<H", block) + pattern(size, block & 0xFF))

    # File segments: segment size, total, number, identifier, instruction, then the file.
    for seg, size, number in ((2000, 5000, 0), (2000, 5000, 2), (100, 100, 0), (512, 1, 0), (300, 0, 0)):
        total = (size + seg - 1) // seg
        out["FileSegments"].append(struct.pack("<qqq", seg, total, number) + bytes([1, 0]) + pattern(size, 9))

    # SecHub device lists as the tests write them.
    out["DeviceList"] += [
        b"; devices\n[Alpha]\npath=/opt/mods/libfake.so\n[beta]\r\n  path = /opt/mods/libfake.so  \r\n"
        b"[nopath]\nother=1\n[BETA]\npath=/nowhere/libother.so\n",
        b"\xef\xbb\xbf[dev]\npath=/opt/mods/libfake.so\n[dev+reject]\npath=/opt/mods/libfake.so\n",
        "".join("[%s]\npath=/m/lib.so\n" % (c * 255) for c in "abcdefgh").encode(),
    ]

    out["Base64"] += [b"", b"TQ==\r\n", b"TWFu\r\n", b"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4\r\nOTo7\r\n"]
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    base = Path(sys.argv[1])
    for target, inputs in seeds().items():
        folder = base / target
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.iterdir():
            old.unlink()
        for data in inputs:
            (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


if __name__ == "__main__":
    main()
