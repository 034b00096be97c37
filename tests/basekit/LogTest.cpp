/*
 * Checks the log file byte by byte, along with the queued writer thread, the dumps and the error
 * texts. An entry is a 19-character stamp, CR LF, the text and two more CR LF pairs; a zero byte
 * after it marks where the next entry starts. The path, the size limit and the writer are state of
 * the process, so the logging tests run in a fresh process with a folder of their own and set the
 * path before they write. With a writer running, ThWriteLog only queues its line, so a test must
 * call EndWriteLogThrd or poll the file before it looks for the text.
 */
#include <errno.h>
#include <string.h>

#include <thread>
#include <vector>

#include "Support.h"

using namespace bktest;

namespace {

// "yyyy-mm-dd hh:mm:ss" and CR LF at the given offset.
bool StampAt(const std::string& f, size_t at) {
    // A 'd' stands for a digit and any other character for itself: 19 characters of stamp plus CR
    // LF make the 21 bytes compared.
    static const char shape[] = "dddd-dd-dd dd:dd:dd\r\n";
    if (f.size() < at + 21) return false;
    for (size_t i = 0; i < 21; ++i) {
        // The cast below matters because isdigit is undefined for negative char values.
        const char c = f[at + i];
        if (shape[i] == 'd' ? !isdigit(static_cast<unsigned char>(c)) : c != shape[i]) return false;
    }
    return true;
}

// Bytes of one entry in the file, without the end marker.
size_t EntrySize(const std::string& storedText) { return 21 + storedText.size() + 4; }

// Moves on by one byte after a hit, so overlapping matches count too: "aa" is found twice in
// "aaa".
size_t Count(const std::string& hay, const std::string& needle) {
    size_t n = 0;
    for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}

}  // namespace

TEST(BasekitLog, FirstEntryStartsAtOffsetZeroAndEndsWithTheMarker) {
    InFreshProcess([] {
        TempDir dir;
        const std::string path = dir.file("ring.log");
        SetLogFile(path.c_str());
        EXPECT_EQ(WriteLog("hello %d\nworld", 5), 1);
        std::string f = ReadFile(path);
        const std::string first = "hello 5\r\nworld";  // line feeds are stored as CR LF
        // The stored text has 14 bytes, so the entry takes 21 + 14 + 4 = 39 and the file 40 with
        // its marker.
        ASSERT_EQ(f.size(), EntrySize(first) + 1);
        EXPECT_TRUE(StampAt(f, 0));
        EXPECT_EQ(f.substr(21), first + "\r\n\r\n" + std::string(1, '\0'));

        // The next entry overwrites the marker.
        EXPECT_EQ(WriteLogNP("second"), 1);
        f = ReadFile(path);
        ASSERT_EQ(f.size(), EntrySize(first) + EntrySize("second") + 1);
        EXPECT_TRUE(StampAt(f, EntrySize(first)));
        // The second entry starts at offset 39, where the marker was, and takes 21 + 6 + 4 = 31
        // bytes; with the new marker the file has 71.
        EXPECT_EQ(f.substr(EntrySize(first) + 21), std::string("second\r\n\r\n") + '\0');
    });
}

TEST(BasekitLog, AnExistingFileGoesOnAtItsMarkerOrItsEnd) {
    const std::string tail(64, 't');
    InFreshProcess([&] {
        TempDir dir;
        const std::string path = dir.file("ring.log");
        // 9 bytes of text, the marker at offset 9 and 64 bytes of tail: 74 in all.
        WriteFile(path, std::string("OLD-ENTRY") + '\0' + tail);
        SetLogFile(path.c_str());
        WriteLogNP("n");
        std::string f = ReadFile(path);
        ASSERT_EQ(f.size(), 10 + tail.size());  // written inside the old bytes
        EXPECT_EQ(f.substr(0, 9), "OLD-ENTRY");
        EXPECT_TRUE(StampAt(f, 9));
        const size_t marker = 9 + EntrySize("n");
        EXPECT_EQ(f[marker], '\0');
        // The new entry fills offsets 9 to 34 and its marker sits at 35. The tail began at offset
        // 10, so what follows from offset 36 is the tail from its index 26, which is marker - 9.
        EXPECT_EQ(f.substr(marker + 1), tail.substr(marker - 9));
    });
    InFreshProcess([] {
        TempDir dir;
        const std::string path = dir.file("ring.log");
        WriteFile(path, "no marker here");
        SetLogFile(path.c_str());
        WriteLogNP("n");
        std::string f = ReadFile(path);
        EXPECT_EQ(f.substr(0, 14), "no marker here");
        EXPECT_TRUE(StampAt(f, 14));
        // With no zero byte to find, the entry is appended: 14 + 26 + 1 = 41 bytes.
        EXPECT_EQ(f.size(), 14 + EntrySize("n") + 1);
    });
}

TEST(BasekitLog, SmallLimitWrapsToTheStart) {
    InFreshProcess([] {
        TempDir dir;
        const std::string path = dir.file("ring.log");
        SetLogFile(path.c_str());
        // The return value is the limit in force; a request of 1 is raised to 1024.
        EXPECT_EQ(SetLogFileSize(1), 1024);
        // Entries of 125 bytes: the ninth ends at 1125, past the limit, and is written whole.
        for (int i = 0; i < 10; ++i) WriteLogNP(std::string(100, static_cast<char>('A' + i)).c_str());
        std::string f = ReadFile(path);
        // The eighth entry ends at 1000, still under 1024, so the ninth starts there and ends at
        // 1125. The marker makes 1126.
        ASSERT_EQ(f.size(), 1126u);
        EXPECT_EQ(f.substr(1000 + 21, 100), std::string(100, 'I'));
        EXPECT_EQ(f[1125], '\0');  // the old marker stays
        // The tenth starts at offset 0; the old second entry's tail stays after its marker.
        EXPECT_TRUE(StampAt(f, 0));
        EXPECT_EQ(f.substr(21, 100), std::string(100, 'J'));
        // The marker replaces the first stamp byte of the old second entry, which spans 125 to
        // 249, so that entry's text from offset 146 is intact.
        EXPECT_EQ(f[125], '\0');
        EXPECT_EQ(f.substr(125 + 21, 100), std::string(100, 'B'));
    });
}

TEST(BasekitLog, OnlyTheFirstSetLogFileCounts) {
    InFreshProcess([] {
        TempDir dir;
        // Both calls come before the first write, so it is the first call, not the first entry,
        // that fixes the path.
        SetLogFile(dir.file("a.log").c_str());
        SetLogFile(dir.file("b.log").c_str());
        WriteLogNP("x");
        EXPECT_TRUE(fs::exists(dir.file("a.log")));
        EXPECT_FALSE(fs::exists(dir.file("b.log")));
    });
}

TEST(BasekitLog, EmptyPathTurnsLoggingOff) {
    InFreshProcess([] {
        TempDir dir;
        char exe[4096];
        BK_GetSelfProcessFileName(exe, sizeof exe);
        const std::string defaultLog = std::string(exe) + ".log";
        // Another test process may write the default log meanwhile: look for this one's own
        // texts and bytes in it, not for the file.
        const std::string marker = "logging off " + std::to_string(getpid());
        // The low 16 bits of the process id make the dump recognisable: id 4660, which is 0x1234,
        // gives "FE ED 12 34 ".
        const unsigned char bytes[4] = {0xFE, 0xED, static_cast<unsigned char>(getpid() >> 8),
                                        static_cast<unsigned char>(getpid())};
        char hex[16];
        std::snprintf(hex, sizeof hex, "%02X %02X %02X %02X ", bytes[0], bytes[1], bytes[2], bytes[3]);
        SetLogFile("");
        EXPECT_EQ(WriteLog("%s %d", marker.c_str(), 1), 0);
        EXPECT_EQ(WriteLogNP(marker.c_str()), 0);
        // The results of these two calls are not looked at, so the search of the default log below
        // is what covers them.
        ThWriteLog("%s", marker.c_str());
        HexDump(bytes, 4);
        SetLogFile(dir.file("a.log").c_str());  // ignored: nothing turns logging on again
        EXPECT_EQ(WriteLog("%s", marker.c_str()), 0);
        EXPECT_FALSE(fs::exists(dir.file("a.log")));
        // A missing default log reads as empty text, which passes both searches.
        const std::string log = fs::exists(defaultLog) ? ReadFile(defaultLog) : std::string();
        EXPECT_EQ(log.find(marker), std::string::npos);
        EXPECT_EQ(log.find(hex), std::string::npos);
    });
}

TEST(BasekitLog, DefaultFileIsBesideTheProgram) {
    InFreshProcess([] {
        char exe[4096];
        ASSERT_GT(BK_GetSelfProcessFileName(exe, sizeof exe), 0);
        const std::string path = std::string(exe) + ".log";
        // Remembered so that the test removes the log only if it was not there before.
        const bool existed = fs::exists(path);
        const std::string marker = "default path " + std::to_string(getpid());
        EXPECT_EQ(WriteLogNP(marker.c_str()), 1);
        EXPECT_NE(ReadFile(path).find(marker), std::string::npos);
        if (!existed) fs::remove(path);
    });
}

TEST(BasekitLog, LinesKeepPercentSignsAndTheirLimit) {
    InFreshProcess([] {
        TempDir dir;
        const std::string path = dir.file("ring.log");
        SetLogFile(path.c_str());
        // WriteLogNP takes its text as it is, so the percent sequences must reach the file
        // unformatted.
        WriteLogNP("100% %d %s");
        // Here the text is a format, but an argument holding a percent sign must not be formatted
        // a second time.
        ThWriteLog("direct %s", "5%");  // no writer: written at once
        EXPECT_NE(ReadFile(path).find("direct 5%\r\n"), std::string::npos);
        ThWriteLog("%s", std::string(2000, 'L').c_str());

        EXPECT_EQ(CreateWriteLogThrd(), 0);
        ThWriteLog("queued %s", "50% %x");
        // Has to come before the file is read, because the queued line is only certain to be there
        // once the writer has ended.
        EndWriteLogThrd();
        const std::string f = ReadFile(path);
        EXPECT_NE(f.find("\r\n100% %d %s\r\n"), std::string::npos);
        EXPECT_NE(f.find("\r\nqueued 50% %x\r\n"), std::string::npos);
        // The line breaks on both sides pin the 2000 letters to a run of exactly 1023; the next
        // check rules out a longer one.
        EXPECT_NE(f.find("\r\n" + std::string(1023, 'L') + "\r\n"), std::string::npos);
        EXPECT_EQ(f.find(std::string(1024, 'L')), std::string::npos);
        EXPECT_NE(f.find("INFO : ThrdWriteLog exit !"), std::string::npos);
    });
}

TEST(BasekitLog, WriterWritesEveryQueuedLineOnceAndInOrder) {
    InFreshProcess([] {
        TempDir dir;
        const std::string path = dir.file("ring.log");
        SetLogFile(path.c_str());
        CreateWriteLogThrd();
        CreateWriteLogThrd();  // replaces the first writer, which stops its thread
        std::vector<std::thread> producers;
        for (int t = 0; t < 4; ++t)
            producers.emplace_back([t] {
                // Four threads queue 2000 lines in all. That is below the 3000 the queue holds, so
                // nothing is dropped however slowly the writer drains it.
                for (int i = 0; i < 500; ++i) ThWriteLog("t%d-%04d", t, i);
            });
        for (auto& p : producers) p.join();
        EndWriteLogThrd();
        EndWriteLogThrd();  // no writer: nothing happens
        const std::string f = ReadFile(path);
        // One exit line for each of the two writers created.
        EXPECT_EQ(Count(f, "INFO : ThrdWriteLog exit !"), 2u);
        for (int t = 0; t < 4; ++t) {
            size_t last = 0;
            for (int i = 0; i < 500; ++i) {
                char line[32];
                // The zero-padded number and the surrounding line breaks keep one line from
                // matching inside another.
                snprintf(line, sizeof line, "\r\nt%d-%04d\r\n", t, i);
                size_t at = f.find(line);
                ASSERT_NE(at, std::string::npos) << line;
                EXPECT_EQ(f.find(line, at + 1), std::string::npos) << line;
                // Order is checked within one producer only, as lines of different producers may
                // interleave. Starting from 0 works because a stamp precedes the first line's CR
                // LF.
                EXPECT_GT(at, last) << line;
                last = at;
            }
        }
    });
}

TEST(BasekitLog, FullQueueDropsTheExtraLine) {
    InFreshProcess([] {
        TempDir dir;
        const std::string path = dir.file("ring.log");
        SetLogFile(path.c_str());
        CreateWriteLogThrd();
        ThWriteLog("sync");
        // Seeing this line in the file proves that the writer thread has started and has taken its
        // first entry.
        ASSERT_TRUE(WaitUntil([&] { return ReadFile(path).find("sync") != std::string::npos; }));
        // A fork copies locks in their current state but not the threads holding them, so the
        // writer must be idle or the child could inherit a lock that nobody releases.
        ASSERT_TRUE(WaitUntilOthersBlocked());  // the writer thread sleeps on its signal
        // A forked copy has the writer but not its thread: nothing drains the queue there.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1; i <= 3001; ++i) ThWriteLog("line %04d", i);
            EndWriteLogThrd();  // writes what was queued
            // _exit skips the destructor of dir, which would otherwise delete the folder that the
            // parent is about to read.
            _exit(0);
        }
        ASSERT_EQ(WaitChild(child), 0);
        const std::string f = ReadFile(path);
        // Of the 3001 lines the queue took 3000, and the one refused is the newest, not the
        // oldest.
        EXPECT_EQ(Count(f, "\r\nline "), 3000u);
        EXPECT_NE(f.find("\r\nline 3000\r\n"), std::string::npos);
        EXPECT_EQ(f.find("\r\nline 3001\r\n"), std::string::npos);
        EndWriteLogThrd();
    });
}

TEST(BasekitLog, DumpsWriteBytesAsText) {
    InFreshProcess([] {
        TempDir dir;
        const std::string path = dir.file("ring.log");
        SetLogFile(path.c_str());
        unsigned char bytes[18];
        for (int i = 0; i < 18; ++i) bytes[i] = static_cast<unsigned char>(i);
        bytes[17] = 0xFF;
        HexDump(bytes, 18);
        std::string f = ReadFile(path);
        // Cuts off the 21 bytes of stamp and, at the end, two CR LF pairs and the marker. Sixteen
        // bytes fill a row, so the last two stand on a second one.
        EXPECT_EQ(f.substr(21, f.size() - 21 - 5), "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \r\n10 FF ");

        const std::string before = ReadFile(path);
        DataDump(bytes, 18, 2);  // unknown mode: nothing
        EXPECT_EQ(ReadFile(path), before);

        // Mode 1 prints three-digit decimals and mode 0 two-digit hex, so 15, 16 and 255 appear as
        // "015 016 255" and then "0F 10 FF".
        DataDump(bytes + 15, 3, 1);
        f = ReadFile(path);
        EXPECT_NE(f.find("\r\n015 016 255 \r\n\r\n"), std::string::npos);
        DataDump(bytes + 15, 3, 0);
        f = ReadFile(path);
        EXPECT_NE(f.find("\r\n0F 10 FF \r\n\r\n"), std::string::npos);
    });
}

TEST(BasekitLog, SystemErrorGoesToLogAndBuffer) {
    InFreshProcess([] {
        TempDir dir;
        const std::string path = dir.file("ring.log");
        SetLogFile(path.c_str());
        const std::string expected = std::string("open x.ini 系统错误号:2, 错误:") + strerror(ENOENT);

        char buf[256];
        // A first argument of 1 asks for a log entry as well as the text in the buffer.
        BK_LogSysError(1, buf, sizeof buf, ENOENT, "open %s", "x.ini");
        EXPECT_EQ(std::string(buf), expected);
        EXPECT_NE(ReadFile(path).find("\r\n" + expected + "\r\n"), std::string::npos);

        char small[10];
        BK_LogSysError(0, small, sizeof small, ENOENT, "open %s", "x.ini");
        // Ten bytes hold nine characters and the terminator, so the text is cut to "open x.in".
        EXPECT_EQ(std::string(small), expected.substr(0, 9));

        // Without a system text the buffer is only cleared and nothing is logged.
        const std::string before = ReadFile(path);
        // Filled first so that the clearing shows; all 256 bytes are compared, not just the text
        // up to a terminator.
        memset(buf, 'z', sizeof buf);
        BK_LogSysError(1, buf, sizeof buf, 987654, "x");
        EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, '\0'));
        BK_LogSysError(0, nullptr, 0, ENOENT, "x");  // asks for nothing
        EXPECT_EQ(ReadFile(path), before);
    });
}

TEST(BasekitLog, ErrorTextOfACode) {
    char* text = BK_GetErrStr(ECONNREFUSED);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, strerror(ECONNREFUSED));
    // The text belongs to the caller, who returns it through BK_FreeMem.
    BK_FreeMem(text);
    EXPECT_EQ(BK_GetErrStr(987654), nullptr);
    errno = EPIPE;
    EXPECT_EQ(BK_GetNetErrno(), EPIPE);
    // Set again because the calls in between may have changed errno.
    errno = EPIPE;
    EXPECT_EQ(GetNetError(), EPIPE);
}
