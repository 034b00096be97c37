#pragma once
// A file read whole but never beyond a limit, in storage that follows the file's size: asking
// QIODevice::read for the limit itself allocates the limit (tens of MB) for every small file.
#include <QByteArray>
#include <QFileDevice>
#include <algorithm>

// The file's bytes from its position, at most Limit + 1 of them (more than Limit: too large).
// A file that grows while it is read, or reports no size (a device, a pipe), is read on in
// pieces up to that bound. Errors are left in the device.
inline QByteArray ReadUpTo(QFileDevice& File, qint64 Limit) {
    qint64 asked = std::clamp<qint64>(File.size() - File.pos(), 0, Limit) + 1;
    QByteArray bytes = File.read(asked);
    // A read that gave less than it asked for has met the end.
    while (bytes.size() == asked && bytes.size() <= Limit) {
        const qint64 piece = std::min<qint64>(Limit + 1 - bytes.size(), 64 * 1024);
        const QByteArray more = File.read(piece);
        bytes += more;
        if (more.size() < piece) break;
        asked = bytes.size();
    }
    return bytes;
}
