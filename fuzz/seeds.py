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
        "FrontReply", "SelfUpdate", "WebServiceReply", "UpgradeFile", "FileSegments", "DeviceList", "Base64",
        "IniFile", "ParamFile", "Xlsx", "XmlTable", "FtpCommands", "UpgradeStream", "MeterImport", "FrameText",
        "ParamImage")}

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

    out["IniFile"] += ini_seeds()
    out["ParamFile"] += param_seeds()
    out["Xlsx"] += xlsx_seeds()
    out["XmlTable"] += xml_seeds()
    out["FtpCommands"] += ftp_seeds()
    out["UpgradeStream"] += upgrade_stream_seeds()
    out["MeterImport"] += meter_import_seeds()
    out["FrameText"] += frame_text_seeds(frames)
    out["ParamImage"] += param_image_seeds()

    out["Base64"] += [b"", b"TQ==\r\n", b"TWFu\r\n", b"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4\r\nOTo7\r\n"]
    return out


def gbk(text):
    return text.encode("gbk")


# Settings files as the tests write them: comments, CRLF and LF, a BOM, GBK, duplicates.
INI_FILES = [
    b"; comment\r\n[Config]\r\n  Alpha = 1\r\nText=  two words \r\nHex=$1F\r\nHex2=0x10\r\nBad=12abc\r\n"
    b"Big=99999999999\r\nEmpty=\r\nAlpha=2\r\n[ other ]\r\nx=y=z\r\n[config]\r\nLate=1\r\n",
    b"; head\r\n[A]\r\nOne=1\r\n\r\n[B]\r\nTwo=2\r\n",
    gbk("[终端]\r\n名称=采集终端\r\nN=5\r\n\r\n[其它]\r\n说明=不动\r\n"),
    gbk("[终端]\r\n名称=采集终端\r\n") + b"K\xff\xfe\x80\x81=\x81\r\nN=1\r\n",
    "\ufeff[Config]\r\n名称=终端\r\nA3=1\r\n".encode("utf-8"),
    b"[A]\nx=1\r\ny=2",
    b"[S]\nk=1\n",
    b"",
    b"[Config]\n" + b"\xff" * 40 + b"=1\n",
    b"\xff\xfe[\0C\0]\0",
    # UTF-8 text with a value of stray bytes; the same as GBK; UTF-8 and GBK lines mixed.
    "[终端]\r\n名称=采集终端\r\n地址=4101-0A0B\r\n".encode("utf-8") + b"K=\xff\xfe\x80\x81\r\n" + "说明=通讯参数\r\n".encode("utf-8"),
    gbk("[终端]\r\n名称=采集终端\r\n地址=4101-0A0B\r\n") + b"K=\xff\xfe\x80\x81\r\n" + gbk("说明=通讯参数\r\n"),
    "[终端]\r\n".encode("utf-8") + b"K=\xff\xfe\x80\x81\r\n",
    "[Config]\r\n名称=采集终端\r\n".encode("utf-8") + gbk("说明=通讯参数设置\r\n"),
    # GBK names whose bytes read as UTF-8 of no Chinese text; UTF-8 with a damaged byte in a key.
    gbk("[终端]\r\n名称=采集终端\r\n操作员=郑皓喆\r\n地址=順德區\r\n[谢皓彧]\r\n"),
    "[终端]\r\n名称=采集终端\r\n".encode("utf-8") + b"Al\x8dph=1\r\nChan\xe9elType=2\r\n",
    # UTF-8 with a line of GBK names (mixed); UTF-8 with a byte put in a character (UTF-8).
    "[Config]\r\n名称=采集终端\r\n".encode("utf-8") + b"Name=" + gbk("李堃") + b"\r\n",
    "[终端]\r\n名称=采集终端\r\n".encode("utf-8") + b"No=12\xe5\x8f\xf0\xb7\r\n",
]


def ini_seeds():
    """Control byte, the lengths of section, key and value, those texts, then the file."""
    seeds = []
    for i, f in enumerate(INI_FILES):
        for section, key, value in ((b"Config", b"Alpha", b"7"), (b"A", b"New", b" 3"), (b"S", b"k", b""), (b"Z", b"z", b"v")):
            for ctl in (0, 1 | 16, 2, 4 | 8, 1 | 32):
                seeds.append(bytes([ctl, len(section), len(key), len(value)]) + section + key + value + f)
    return seeds


def param_seeds():
    """Control byte (page, sub-page), then a GBK parameter-set file with the sections and keys
    the tests of the parameter manager read and write."""
    text = (ROOT / "tests" / "tools" / "ParamFormTest.cpp").read_text(encoding="utf-8")
    sections = {}
    for m in re.finditer(r'"(F\d+ [^"]+)",\s*"([^"]+)",\s*"([^"]*)"', text):
        sections.setdefault(m.group(1), []).append((m.group(2), m.group(3)))
    source = (ROOT / "src" / "tools" / "ParamFile.cpp").read_text(encoding="utf-8")
    for name in re.findall(r'constexpr const char\* kF\w+ = "([^"]+)";', source):
        sections.setdefault(name, [])
    # Rows of the tables, the capacitor and freeze texts as the writer makes them.
    sections.setdefault("F10 终端电能表/交流采样装置配置参数", []).extend(
        [("序号1", "1"), ("测量点1", "1"), ("端口号1", "2"), ("通讯规约1", "1"), ("通信速率1", "2400"),
         ("485通讯地址1", "000000000012"), ("通信密码1", "0"), ("整数位个数1", "6"), ("小数位个数1", "2"),
         ("电能费率个数1", "4")])
    sections.setdefault("F73 电容器参数", []).append(("测量点1参数值1", "组0,补偿方式:分补A相,补偿数值:1.5"))
    sections.setdefault("F22 终端电能量费率", []).append(("各费率1", "序号1,费率:3,单位:kWh、厘"))
    sections.setdefault("F27 测量点数据冻结参数", []).append(("测量点1-冻结参数1", "FN:25,冻结密度:1,说明:x"))
    sections.setdefault("F44 营业报停控参数", []).append(("总加组1：报停起始时间", "2013-05-01"))
    # The sections of each stored page (0-5, 9, 10) by their Fn.
    pages = [(1, 8), (9, 16), (17, 24), (25, 28), (33, 33), (41, 48), (73, 76), (81, 82)]
    seeds = []
    for index, (low, high) in enumerate(pages):
        own = {s: kvs for s, kvs in sections.items() if low <= int(s[1:s.index(" ")]) <= high}
        text = "".join("[%s]\r\n" % s + "".join("%s=%s\r\n" % kv for kv in kvs) for s, kvs in own.items())
        seeds += [bytes([index | (sub << 3)]) + gbk(text) for sub in (0, 2)] + [bytes([index]) + text.encode("utf-8")]
    return seeds


def zip_file(parts, method):
    """A zip archive of (name, bytes) entries."""
    import zipfile, io
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", method) as z:
        for name, data in parts:
            z.writestr(name, data)
    return buf.getvalue()


SEPARATOR = b"\n=====\n"


def xlsx_seeds():
    """Control byte, then the parts workbook, relations, shared strings, first sheet (or the file)."""
    ns = b'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
         b'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
    workbook = b'<?xml version="1.0"?><workbook ' + ns + b'><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>'
    rels = (b'<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            b'<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/data.xml"/>'
            b'<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>'
            b'</Relationships>')
    shared = ('<sst ' + ns.decode() + ' count="3" uniqueCount="3"><si><t>序号</t></si><si><t>通讯地址</t></si>'
              '<si><r><t>1</t></r><r><t>2</t></r><rPh><t>x</t></rPh></si></sst>').encode("utf-8")
    sheet = (b'<worksheet ' + ns + b'><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
             b'<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2"><v>1.23456789012E+11</v></c></row>'
             b'<row><c t="inlineStr"><is><t>a_x0041_b</t></is></c><c t="b"><v>1</v></c><c t="str"><v>x</v></c></row>'
             b'<row r="5"><c r="XFD5"><v>-5.0</v></c></row></sheetData></worksheet>')
    seeds = []
    for names in (0, 1):
        seeds.append(bytes([names << 1]) + SEPARATOR.join([workbook, rels, shared, sheet]))
    seeds.append(bytes([0]) + SEPARATOR.join([workbook, b"", b"", sheet]))
    import zipfile
    for method in (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED):
        seeds.append(bytes([1]) + zip_file([("xl/workbook.xml", workbook), ("xl/_rels/workbook.xml.rels", rels),
                                            ("xl/strings.xml", shared), ("xl/worksheets/data.xml", sheet)], method))
    seeds.append(bytes([1]) + b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + bytes(56))
    return seeds


def xml_seeds():
    """Control byte (bit 0: write back), then the file: the tests' tables and lists."""
    template = ('<?xml version="1.0" encoding="gb2312"?>\n<root>\n<Heads>\n<col name="序号"/>\n<col '
                'name="测量点号"/>\n</Heads>\n<Rows><Row><Cell>1</Cell><Cell>终端</Cell></Row></Rows>\n</root>\n')
    files = [
        template.encode("gbk"),
        template.replace("gb2312", "UTF-8").encode("utf-8"),
        b'<?xml version="1.0"?><root><Heads/><Rows><a><x>1</x><y>2</y></a><b/></Rows></root>',
        b"<root><Heads/></root>",
        b"<root><Rows/></root>",
        b"<root><Heads/><Rows><Row><Cell>1</Cell></Row></Rows>",
        '<?xml version="1.0" encoding="gb2312"?><root><Heads><col name="号"/></Heads></root>'.encode("utf-8"),
        b"\xef\xbb\xbf<?xml version='1.0' encoding='utf-8'?><!-- list --><root><Heads/><Rows>"
        b"<Row><Cell>a &amp; b</Cell><Cell><![CDATA[<x>]]></Cell><Cell/></Row></Rows></root>",
        b"<?xml version=\"1.0\"?><root><Heads/><Rows><Row><Cell>" + b"<a>" * 70,
        b"<!DOCTYPE root [<?pi x?>]><?pi a b?><root><?xm?><Heads/><Rows><Row><Cell>1</Cell></Row></Rows></root>",
    ]
    return [bytes([ctl]) + f for f in files for ctl in (0, 1)]


def ftp_seeds():
    """Control byte (how the data side fails), the size of the reads, then the client's lines."""
    sessions = [
        b"USER anonymous\r\nPASS me@x\r\nSYST\r\nPWD\r\nTYPE I\r\nPASV\r\nLIST\r\nPASV\r\nRETR upgrade.bin\r\n"
        b"SIZE upgrade.bin\r\nSIZE sub/b.txt\r\nCWD /x\r\nNLST\r\nQUIT\r\nNOOP\r\n",
        b"RETR fw.bin\r\nPASS qm417k\r\nUSER qm417k\r\nPASS qm417k\r\nRETR ../secret\r\nRETR out\r\nRETR up/secret\r\n"
        b"SIZE /upgrade.bin\r\nPORT 127,0,0,1,8,1\r\nRETR //sub/../upgrade.bin\r\nPORT 10,0,0,1,8,1\r\nSTOR x\r\n\r\n",
        b"USER ftp\nPASS\nPORT 127,0,0,1,300,1\nPORT 127,0,0,1,1,1x\nLIST\nnoop\n" + b"A" * 5000 + b"\r\n",
    ]
    return [bytes([ctl, cut]) + s for s in sessions for ctl, cut in ((0, 0), (0, 6), (2 | 8, 1), (4 | 16, 63))]


def upgrade_frame(afn, fn, data=b"", c=0x88, seq=1):
    """An uplink frame from terminal 1234-0001 (DIR 1) with data unit Pn 0, Fn."""
    user = bytes([c, 0x34, 0x12, 0x01, 0x00, 0x02, afn, 0x60 | (seq & 0x0F)]) + da(0) + dt(fn) + data
    length = (len(user) << 2) | 2
    head = bytes([0x68, length & 0xFF, length >> 8, length & 0xFF, length >> 8, 0x68])
    return head + user + bytes([sum(user) & 0xFF, 0x16])


def upgrade_stream_seeds():
    """Control byte, then steps: reads (0, length, bytes), passes of the clock, console commands."""
    def read(b):
        if len(b) < 256:
            return bytes([0, len(b)]) + b
        return bytes([1 | (len(b) % 64) << 2, len(b) // 64]) + b

    def tick(sec):
        return bytes([2 | sec << 2])

    def command(n):
        return bytes([3 | n << 2])

    login = upgrade_frame(0x02, 1, c=0xC9)
    version = upgrade_frame(0x09, 1, (b"TBSM" + b"00000001" + b"0.99").ljust(41, b"\0"))
    confirm = upgrade_frame(0x00, 1)
    deny = upgrade_frame(0x00, 3, bytes([0x13, 0, 0, 1, 0, 1]))
    deny2 = upgrade_frame(0x00, 3, bytes([0x13, 0, 0, 2, 0, 5]))
    status = upgrade_frame(0x13, 3, bytes([12, 0, 12, 0, 0xF7, 0x0F]))
    full = upgrade_frame(0x13, 3, bytes([12, 0, 12, 0, 0xFF, 0x0F]))
    switch_check = upgrade_frame(0x0A, 3, bytes(28))
    run = (read(login) + tick(6) + read(version) + command(0) + read(confirm) + tick(1) * 4 + read(status) +
           tick(1) * 3 + read(full) + tick(1) * 10 + read(confirm))
    cut = read(login[:5]) + read(login[5:] + version[:9]) + read(version[9:]) + command(4) + read(confirm) + read(switch_check)
    return [
        bytes([0]) + run,
        bytes([0x20 | 0x08]) + run,
        bytes([0]) + cut,
        bytes([0x80]) + read(login) + tick(6) + read(version) + command(0) + read(deny) + read(deny2) + command(1) + command(2) +
        command(3) + tick(1) + command(5),
        bytes([1 | 2 | 4]) + tick(1) + tick(6) + read(version) + command(0) + read(b"\x68\x16" + confirm + confirm),
        bytes([1 | 2]) + read(b"ATCT0002") + read(b"ATCT00") + tick(6),
        bytes([0x40]) + read(b"\x68" * 300 + login) + read(bytes(1000) + version * 40) + tick(63),
    ]


def meter_import_seeds():
    """Import files of the meter list as the tests write them: a header, then lines of thirteen
    fields, in UTF-8 and GBK, CRLF and LF."""
    header = "序号 类型 地址 常数 采集器 端子 户 功能 状态 规约 数据项 间隔 位数"
    lines = ["1 2 000000000123 1200 5 3 1 2 1 0 FF 15 6", "2 1 456 800 0 1 0 0 1 0 3 60 8",
             "3 1 789 800 0 1 0 0 1 0 3 60", "4 1 789 800 0 1 0 0 1 0 3 60 8"]
    text = "\r\n".join([header] + lines) + "\r\n"
    return [text.encode("utf-8"), gbk(text), "\n".join([header] + lines[:2]).encode("utf-8"), b""]


def frame_text_seeds(frames):
    """Control byte (the tool's radio buttons), then the hex text: frames of the tests as typed,
    with separators, lines, an odd digit and pairs that are no hex."""
    texts = [" ".join("%02X" % b for b in f) for f in frames[:40]]
    texts += ["68 32-00\r\n32 00", "6816 1", "68 G1 00", "68 0G", "*4B 34 12 01 00 02\n0C 70 00 00 02 00*", ""]
    return [bytes([ctl]) + t.encode("ascii") for t in texts for ctl in (1, 2, 4)]


def param_image_seeds():
    """Parameter images of the tests' sizes, the CRC 1234H at its place where the file reaches."""
    size, at = 61568, 61526
    seeds = []
    for n in (size, size + 100, at + 1, 100):
        image = bytearray(b"\x55" * n)
        if at + 1 < n:
            image[at:at + 2] = b"\x12\x34"
        elif at < n:
            image[at] = 0x12
        seeds.append(bytes(image))
    return seeds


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
