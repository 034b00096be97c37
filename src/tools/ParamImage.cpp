/*
 * Reads the CRC stored in a parameter image; none is computed over its data.
 */
#include "tools/ParamImage.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <vector>

namespace ParamImage {

std::optional<uint16_t> Crc(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray head = file.read(static_cast<qint64>(kSize));
    // Sized in full even for a short file, so both CRC indexes below stay in range.
    std::vector<uint8_t> buf(kSize, 0);
    std::copy(head.begin(), head.end(), buf.begin());
    // Bytes 12H, 34H give 1234H.
    return static_cast<uint16_t>((buf[kCrcOffset] << 8) | buf[kCrcOffset + 1]);
}

}  // namespace ParamImage
