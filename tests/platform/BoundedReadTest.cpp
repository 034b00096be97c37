// Files read whole up to a limit: all of a small file, one byte past the limit of a larger
// one (so that the caller sees it is too large), and the same bound for a device without size.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/BoundedRead.h"

TEST(BoundedRead, GivesTheFileOrOneBytePastTheLimit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr qint64 kLimit = 200000;  // more than one piece of a read that goes on
    const struct {
        qint64 size;
        qint64 read;
    } cases[] = {{0, 0}, {5, 5}, {kLimit, kLimit}, {kLimit + 1, kLimit + 1}, {3 * kLimit, kLimit + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        QFile f(dir.filePath(QString::number(c.size)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes(c.size, '\0');
        for (qint64 i = 0; i < c.size; ++i) bytes[i] = static_cast<char>(i * 7);
        f.write(bytes);
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(ReadUpTo(f, kLimit), bytes.left(c.read));
    }
    // A device that reports no size and never ends.
    QFile zero(QStringLiteral("/dev/zero"));
    ASSERT_TRUE(zero.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadUpTo(zero, kLimit).size(), kLimit + 1);
}
