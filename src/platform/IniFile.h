#pragma once
// An ini file as the system's settings files expect it: section and key names are matched
// without regard to ASCII case; a value is everything after the first '=' (leading blanks
// kept); the first of duplicate sections or keys answers. New keys go to the end of their
// section, new sections to the end of the file, and every other line (comments, order, blank
// lines) is left as it was.
//
// The file is read and parsed once, when the first handle of it opens; every handle of the
// same file open at the same time shares that copy, and reads are served from memory. A write
// goes to disk at once unless a Batch is open on the file: then the changes of every handle
// are written together, in one atomic write (temporary file beside it, then rename), when the
// outermost batch ends.
//
// Encodings: a file is read as UTF-8 (a BOM is kept), or as GBK when it is not valid UTF-8, and
// written back in the encoding it was read in; lines nobody changed are written back as the bytes
// they were. A file that is UTF-8 text but for a few bytes that decode in neither (a damaged
// value) stays UTF-8, its stray bytes kept as they are: the reading that leaves clearly fewer
// bytes unexplained wins. A file where neither does, or with words in both encodings however few
// of one (a file edited with two editors: read either way, the keys of the other encoding would
// be missed and written a second time), is left alone like one that is no text. A word is a run
// of non-ASCII bytes read as GBK characters, their ASCII trail bytes (40-7E) included; UTF-8 is
// read strictly. A word of GBK name and address characters whose UTF-8 reading holds no Chinese
// character counts as GBK text in a file with no word of UTF-8 only; it is a word of GBK only
// when it is no UTF-8 and no byte taken out, put in or changed makes it UTF-8 text (李堃 C0 EE
// 88 D2; a damaged UTF-8 character among ASCII is mended so). GBK's symbols are Chinese text in
// a word of two Chinese characters of three bytes.
// A high byte alone among ASCII bytes (a damaged key), or two that read as neither GBK text nor a
// UTF-8 character (a damaged one), count for neither encoding. A byte that decodes to no
// character reads as '?', and a section or key name holding one answers to no name:
// its line is never read, rewritten or deleted through another. A file with nothing but ASCII,
// and a new file, take the handle's encoding. A write that would make the file read in another
// encoding or not at all is refused, and what was not written yet is dropped. A file that is
// neither UTF-8 nor GBK text (binary bytes, a UTF-16 or UTF-32 BOM) or too large is never
// written: reads give their defaults, writes stay in memory, and the reporter hears of it once
// (again when it was taken meanwhile), and of every save that changed it. One that exists but
// cannot be opened (a folder, no permission) gives defaults too, and its writes fail.
//
// A write of text the file cannot hold, in a value or a name, is refused before anything
// changes: a control character (ControlCharRefusal: a line end would split its line, a tab or
// any other would be saved as what no field shows; never written as a blank), or a character the
// file's encoding lacks (a GBK file and "😀", never written as '?'). It raises Unsavable, a
// ConversionError naming the field (the key, or the label the caller gives) and, for a control
// character, carrying its place. Inside a batch the batch's earlier writes are dropped with it,
// so the file stays byte for byte as it was. What the file holds already is no change and is not
// refused: a name that finds its section or key, a value equal to the key's as reads give it (a
// hand-edited value written back as it was read).
//
// A write that fails (a full disk, a folder that cannot be written) raises WriteError, after
// the reporter heard of it: once per failure episode of the file, which ends with the next
// write of it that succeeds. What was written stays in memory while a handle of the file is
// open and goes to disk with its next write; a refused write keeps nothing.
//
// The parser needs nothing but QtCore; its entry point for a file is the constructor.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PubDef/Common/Errors.h"

class IniFile {
public:
    enum class TWriteEncoding { Utf8, Gbk };
    // Why a file is left alone.
    enum class TProblem {
        None,
        NotText,      // neither UTF-8 nor GBK text
        Utf16Or32,    // a UTF-16 or UTF-32 byte-order mark
        TooLarge,     // beyond kMaxFileSize
        CannotRead,   // the file exists but could not be opened: writes raise
        Undecided,    // UTF-8 and GBK text mixed: it cannot be told which it is
        // A write that failed (told by the writes, never at opening).
        CannotWrite,   // the file or its folder refused it (a full disk, no such folder)
        WriteRefused,  // it would have left the file read in another encoding, or not at all
    };

    // Raised by a write that fails. The reporter has been told (see SetReporter), so a handler
    // it passes through ends quietly, as after any message already shown.
    class WriteError : public SilentAbort {
    public:
        WriteError(std::string fileName, TProblem problem);
        const char* what() const noexcept override { return text_.c_str(); }
        const std::string& FileName() const { return fileName_; }
        TProblem Problem() const { return problem_; }

    private:
        std::string fileName_;
        TProblem problem_;
        std::string text_;
    };
    static constexpr int64_t kMaxFileSize = 64ll * 1024 * 1024;

    // Raised by a write of text the file cannot hold, before anything changes (within a batch,
    // the batch's earlier writes are dropped too): a control character, "APN：第6个字符是换行符",
    // or a character its encoding lacks, "APN：字符“😀”(U+1F600)不能用GBK编码保存到
    // CanShuConfig.ini". The refusal of a typed value, which the slot guard shows as it is.
    class Unsavable : public ConversionError {
    public:
        // place: the control character's (ConversionError::Place), 0 for a character the
        // encoding lacks.
        Unsavable(std::string field, std::string why, size_t place = 0);
        // The field as the refusal names it, and why alone.
        const std::string& Field() const { return field_; }
        const std::string& Why() const { return why_; }

    private:
        std::string field_;
        std::string why_;
    };

    // Encoding: the one a new or ASCII-only file is written in.
    explicit IniFile(std::string fileName, TWriteEncoding encoding = TWriteEncoding::Utf8);

    const std::string& FileName() const { return fileName_; }
    // Why the file is not used, or None.
    TProblem Problem() const;
    // The encoding the file is written in.
    TWriteEncoding Encoding() const;

    // The value, or def when the file, the section or the key is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // The value as a decimal or hexadecimal ("$1F", "0x1F") 32-bit integer; def when the key is
    // missing or its value is no such number.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    // The key names of the section in file order; empty for a missing section.
    std::vector<std::string> ReadSection(std::string_view section) const;
    bool SectionExists(std::string_view section) const;
    bool KeyExists(std::string_view section, std::string_view key) const;

    // Outside a batch each of these writes the file; they raise WriteError when it cannot be
    // written, and Unsavable when the file cannot hold the text (a control character, a
    // character its encoding lacks), naming the field by label (a form's caption for a typed
    // value), or by the key when label is empty.
    void WriteString(std::string_view section, std::string_view key, std::string_view value,
                     std::string_view label = {});
    // Raises the Unsavable a WriteString of the same would, and writes nothing: a form checks
    // so, before it closes, a value that others write into the file after it.
    void CheckString(std::string_view section, std::string_view key, std::string_view value,
                     std::string_view label = {}) const;
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void DeleteKey(std::string_view section, std::string_view key);
    // Removes the section header and every line up to the next section.
    void EraseSection(std::string_view section);
    // Writes what is not written yet (also inside a batch). Raises as the writes do.
    void Flush();

    // Holds back the writes to the file (through any handle) until the outermost batch
    // commits. Commit raises when the file cannot be written; a batch left without Commit (an
    // exception passing) writes what it has and keeps quiet about a failure.
    class Batch {
    public:
        explicit Batch(IniFile& file);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void Commit();

    private:
        IniFile& file_;
        bool open_ = true;
    };

    // What a report tells of its file.
    enum class TReport {
        // The file is left alone (told once, when it is opened), or a write of it failed (told
        // once per failure episode): problem says why.
        Problem,
        // A save of a file left alone found changes: they stay in memory only (problem: why the
        // file is left alone). Told at every such save: a batch, or a write outside one. A key
        // written the value reads of it gave (their default) is no change.
        Unsaved,
        // A file told left alone was opened again and is taken now (problem None).
        Taken,
    };
    // Told on the thread that opened the file (Problem of a file left alone, Taken) or wrote it
    // (a failed write, before WriteError is raised; Unsaved); always outside any lock, with the
    // file's full path. Files left alone before a reporter is set are told to the next one set;
    // a write that fails with no reporter set is told by the next failure after one is; Unsaved
    // is told only to a reporter set. Nullptr stops the reports.
    using TReporter = std::function<void(const std::string& fileName, TProblem problem, TReport report)>;
    static void SetReporter(TReporter reporter);
    // A sentence for the operator about the problem, in Chinese.
    static std::string ProblemText(TProblem problem);
    // What the operator is told of a file and its problem, in Chinese: the file named, the
    // problem, and what becomes of the file. Ending: a write that failed while the program
    // ends, whose change is lost.
    static std::string ReportText(const std::string& fileName, TProblem problem, bool ending = false);
    // What the operator is told of a change to a file left alone (problem: why), in Chinese.
    static std::string UnsavedText(const std::string& fileName, TProblem problem);
    // Whether the problem is a failed write (CannotWrite, WriteRefused, or a write of a file
    // that could not be read).
    static bool IsWriteProblem(TProblem problem);

    struct Doc;

private:
    std::string fileName_;
    std::shared_ptr<Doc> doc_;
};
