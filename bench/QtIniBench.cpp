// The terminal list's file with 1,000, 20,000 and 100,000 entries: loading it (one read of
// TermFile.ini, UTF-8 or GBK: the GBK file is told from UTF-8 by its bytes), closing (the whole
// list written back once, one entry changed), and a turn of logins (ten new entries written
// together). Goal: linear in the entries, and 20,000 entries under 0.5 s each way on an idle
// machine. Instructions an entry of a load, where the machine has no counters:
//   bench/instructions.sh build/bench_QtIniBench 'BM_LoadTermList/entries:20000/gbk:1' LoadTermList
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Format.h"
#include "QtBenchApp.h"
#include "console/Config.h"
#include "console/TermList.h"
#include "platform/ProgramDir.h"

namespace {

// A program folder whose TermFile.ini holds n entries of type 0 and a section of another type,
// in UTF-8 or GBK.
class Folder {
public:
    explicit Folder(int n, bool gbk = false) {
        App();
        SetProgramDir(dir_.path().toStdString() + "/");
        std::string text = "[Hexwell采集终端]\r\n";
        for (int i = 1; i <= n; ++i) text += Format("终端地址%d=%04X-%04X\r\n", i, 0x1000 + i / 0x10000, i % 0x10000);
        text += "\r\n[专变终端]\r\n终端地址1=5678-0001\r\n";
        if (gbk) text = Utf8ToGbk(text);
        QFile f(dir_.filePath(QStringLiteral("TermFile.ini")));
        if (f.open(QIODevice::WriteOnly)) f.write(text.data(), static_cast<qint64>(text.size()));
    }
    ~Folder() { SetProgramDir(""); }

private:
    QTemporaryDir dir_;
};

void BM_LoadTermList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Folder folder(n, state.range(1) != 0);
    TMainStationConfigRecord config;
    for (auto _ : state) {
        TTermList list(config);
        list.LoadTermList(0);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["frames_per_pass"] = n;  // entries a load, for bench/instructions.sh
}
BENCHMARK(BM_LoadTermList)
    ->ArgsProduct({{1000, 20000, 100000}, {0, 1}})
    ->ArgNames({"entries", "gbk"})
    ->Unit(benchmark::kMillisecond);

void BM_CloseTermList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Folder folder(n);
    TMainStationConfigRecord config;
    TTermList list(config);
    list.LoadTermList(0);
    int round = 0;
    for (auto _ : state) {
        list.SetCaption(1, Format("%04X-0001", ++round % 0x10000));
        list.SaveTermList();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CloseTermList)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoginTurn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Folder folder(n);
    TMainStationConfigRecord config;
    TTermList list(config);
    list.LoadTermList(0);
    int next = 0;
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k, ++next)
            list.WriteNewItem(list.Add(Format("*9%03X-%04X", next / 0x10000 % 0x1000, next % 0x10000)));
        list.FlushNewItems();
    }
}
BENCHMARK(BM_LoginTurn)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
