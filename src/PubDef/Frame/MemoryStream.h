#pragma once
// A growable in-memory byte stream with a read/write position, the storage every frame
// stream and received-bytes stream stands on.
#include <cstddef>
#include <cstdint>
#include <vector>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TMemoryStream {
public:
    TMemoryStream() = default;
    virtual ~TMemoryStream() = default;
    TMemoryStream(const TMemoryStream&) = default;
    TMemoryStream& operator=(const TMemoryStream&) = default;
    TMemoryStream(TMemoryStream&&) = default;
    TMemoryStream& operator=(TMemoryStream&&) = default;

    size_t Size() const { return FData.size(); }
    // Cuts or extends (with zero bytes); the position is kept, even past the new end.
    void SetSize(size_t size) { FData.resize(size); }
    size_t Position() const { return FPosition; }
    void SetPosition(size_t pos) { FPosition = pos; }
    // New position from an offset; a result before the start gives 0. Returns the position.
    size_t Seek(int64_t offset, TSeekOrigin origin);

    // Writes at the position and moves it; a position past the end first fills the gap
    // with zero bytes. Returns count.
    size_t Write(const void* buf, size_t count);
    void WriteByte(uint8_t b) { Write(&b, 1); }
    // Reads at most count bytes from the position and moves it; returns the bytes read.
    size_t Read(void* buf, size_t count);

    // Empties the stream; position 0.
    void Clear();
    // Replaces the contents by count bytes of buf; the position is left at the end.
    void Assign(const uint8_t* buf, size_t count);

    uint8_t* Memory() { return FData.data(); }
    const uint8_t* Memory() const { return FData.data(); }
    const std::vector<uint8_t>& Bytes() const { return FData; }

private:
    std::vector<uint8_t> FData;
    size_t FPosition = 0;
};
