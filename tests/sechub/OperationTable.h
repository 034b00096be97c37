// The device operations as data for the tests, built from the library's own table.
#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "SecHubFixture.h"

enum class Kind {
    OPEN,
    OPEN_SHORT,
    ENSURE,
    ENSURE_TEXT,
    ACTIVE,
    ACTIVE_VOID,
    ANY,
    STATUS,
    DEVNUM,
    CLOSE,
    REMOVE,
    RELEASE
};

struct OpResult {
    enum { Int, Text, Void } type = Int;
    int code = 0;
    const char* text = nullptr;
};

struct Operation {
    int slot;
    const char* name;
    Kind kind;
    // Calls the export with arguments of its own (distinct per slot and position,
    // wider than 32 bits where the type allows) and gives the call line a fake
    // device of that name records for it.
    std::function<OpResult(SHB_HANDLE, const std::string& dvc, std::string* expectedCall)> call;
};

std::vector<Operation> Operations(const SecHubApi& hub);
