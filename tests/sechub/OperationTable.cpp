/*
 * Turns the library's operation table into a list of callable test entries. Operations expands the
 * table, Caller wraps each export in a closure, and Invoke makes the arguments, writes the
 * expected call line and sorts the result by return type.
 */
#include "OperationTable.h"

namespace {

// Slot 0, position 0 gives 4294967297; cut to 32 bits it is 1, so narrow arguments tell positions
// apart but not slots. Pointers made here address no real object and must not be dereferenced.
template <typename A>
A MakeArg(int slot, size_t pos) {
    long long v = (static_cast<long long>(slot + 1) << 32) + static_cast<long long>(pos) + 1;
    if constexpr (std::is_pointer_v<A>) {
        return reinterpret_cast<A>(static_cast<intptr_t>(v));
    } else {
        return static_cast<A>(v);
    }
}

template <typename R, typename... A, size_t... I>
OpResult Invoke(R (*fn)(SHB_HANDLE, A...), SHB_HANDLE h, int slot, const std::string& dvc, const char* op,
                std::string* expectedCall, std::index_sequence<I...>) {
    (void)slot;  // unused by operations without arguments
    auto args = std::make_tuple(MakeArg<A>(slot, I)...);
    if (expectedCall) {
        *expectedCall = fake::CallText(dvc, op, std::get<I>(args)...);
    }
    OpResult r;
    if constexpr (std::is_void_v<R>) {
        r.type = OpResult::Void;
        fn(h, std::get<I>(args)...);
    } else if constexpr (std::is_pointer_v<R>) {
        r.type = OpResult::Text;
        // Keeps the export's own pointer, not a copy of the text.
        r.text = fn(h, std::get<I>(args)...);
    } else {
        r.code = fn(h, std::get<I>(args)...);
    }
    return r;
}

template <typename R, typename... A>
std::function<OpResult(SHB_HANDLE, const std::string&, std::string*)> Caller(R (*fn)(SHB_HANDLE, A...), int slot,
                                                                             const char* op) {
    return [fn, slot, op](SHB_HANDLE h, const std::string& dvc, std::string* expectedCall) {
        return Invoke(fn, h, slot, dvc, op, expectedCall, std::index_sequence_for<A...>{});
    };
}

}  // namespace

std::vector<Operation> Operations(const SecHubApi& hub) {
    std::vector<Operation> ops;
// The size is read before the push, so slot equals the entry's index. Function pointers are copied
// now, so hub must already be loaded.
#define SHB_TEST_OPERATION(kind, ret, name, params, args) \
    ops.push_back(                                        \
        {static_cast<int>(ops.size()), #name, Kind::kind, Caller(hub.name, static_cast<int>(ops.size()), #name)});
    SHB_SECDVC_OPERATIONS(SHB_TEST_OPERATION)
#undef SHB_TEST_OPERATION
    return ops;
}
