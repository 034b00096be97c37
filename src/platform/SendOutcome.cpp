#include "platform/SendOutcome.h"

#include <QString>

QString StoppedText(const std::string& why, const QString& what) {
    QString said = QString::fromStdString(why).trimmed();
    while (!said.isEmpty() && QStringLiteral("。.！!").contains(said.back())) said.chop(1);
    return said + QStringLiteral("，") + what + QStringLiteral("已停止。");
}
